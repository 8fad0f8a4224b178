// The marks kept passing by passing: after every passing they are the marks
// of the whole day read at once; a new day or a new limit reads it all again.
#include "db/datekey.h"
#include "db/tableupdate.h"
#include "health/healthqueries.h"
#include "health/missedmarks.h"
#include "testdb.h"

#include <QTest>

namespace {

const QDate kDay(2026, 12, 11);

struct Passing {
    QString tpid;
    int run;
    int lap;
    qint64 lapMs;
    bool struck = false;
};

QList<Passing> runOf(const QString &tpid, int run, const QList<double> &laps, int struckLap = -1)
{
    QList<Passing> out{{tpid, run, 0, 0}};
    for (int i = 0; i < laps.size(); ++i)
        out.append({tpid, run, i + 1, qint64(laps[i] * 1000), i + 1 == struckLap});
    return out;
}

// The riders pass in turn: 1 doubles a lap in his first run and restarts
// slower with another; 2 has a struck-out lap and one over 40 s; 3's run is
// too short to judge.
QList<Passing> day()
{
    const QList<QList<Passing>> riders{
        runOf(QStringLiteral("1"), 1, {12, 12.1, 11.9, 24.2, 12, 12}) +
            runOf(QStringLiteral("1"), 2, {19, 19, 38.5, 19}),
        runOf(QStringLiteral("2"), 1, {10, 10, 10, 21, 10, 45, 10}, 4),
        runOf(QStringLiteral("3"), 1, {12, 30}),
    };
    QList<Passing> out;
    for (int i = 0; i < 12; ++i)
        for (const QList<Passing> &r : riders)
            if (i < r.size())
                out.append(r[i]);
    return out;
}

void store(const TestDb &t, int uc, const Passing &p, const QDate &on = kDay)
{
    t.exec(
        QStringLiteral("insert into practice (uc,pdate,tpid,sno,lap,ltimev,del) values (?,?,?,?,?,?,?)"),
        {uc, DateKey::stored(on), p.tpid, p.run, p.lap, p.lapMs, p.struck ? QStringLiteral("1") : QStringLiteral("0")});
}

} // namespace

class TestMissedMarks : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void followsPassings_data()
    {
        QTest::addColumn<qint64>("maxLapMs");
        QTest::newRow("no limit") << qint64(0);
        QTest::newRow("40 s") << qint64(40000);
    }
    void followsPassings()
    {
        QFETCH(qint64, maxLapMs);
        TestDb t;
        tableupdate(t.db());
        MissedMarks marks;
        marks.update(t.db(), kDay, maxLapMs);
        QVERIFY(marks.marked().isEmpty());
        int uc = 0;
        for (const Passing &p : day()) {
            store(t, ++uc, p);
            marks.update(t.db(), kDay, maxLapMs);
            QCOMPARE(marks.marked(), HealthQueries::missedPassings(t.db(), kDay, maxLapMs));
        }
        QVERIFY(!marks.marked().isEmpty());
    }

    // What was read before is read again only when asked, when the limit
    // changes or on another day.
    void readAgain()
    {
        TestDb t;
        tableupdate(t.db());
        int uc = 0;
        for (const Passing &p : day())
            store(t, ++uc, p);
        MissedMarks marks;
        marks.update(t.db(), kDay, 40000);
        const QSet<int> before = marks.marked();
        QVERIFY(!before.isEmpty());

        // A lap struck out: the marks say so once read again.
        const int struck = *before.cbegin();
        t.exec(QStringLiteral("update practice set del='1' where uc=?"), {struck});
        marks.read(t.db(), kDay, 40000);
        QVERIFY(!marks.marked().contains(struck));
        QCOMPARE(marks.marked(), HealthQueries::missedPassings(t.db(), kDay, 40000));

        marks.update(t.db(), kDay, 0);
        QCOMPARE(marks.marked(), HealthQueries::missedPassings(t.db(), kDay, 0));
        QVERIFY(marks.marked() != HealthQueries::missedPassings(t.db(), kDay, 40000));

        // The next day starts unmarked, its numbers from 1 again.
        const QDate next = kDay.addDays(1);
        marks.update(t.db(), next, 0);
        QVERIFY(marks.marked().isEmpty());
        int nextUc = 0;
        for (const Passing &p : day()) {
            store(t, ++nextUc, p, next);
            marks.update(t.db(), next, 0);
        }
        QCOMPARE(marks.marked(), HealthQueries::missedPassings(t.db(), next, 0));
        QVERIFY(!marks.marked().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestMissedMarks)
#include "tst_missedmarks.moc"
