// The missed-passing rule: a lap much longer than the run's usual one, not
// among its first laps, within the lap limits and not struck out.
#include "health/missedpassings.h"

#include <QTest>

namespace {

// One rider's run: lap times in seconds, the first passing (lap 0) first.
QList<RunLap> run(const QList<double> &laps, int sno = 1, int firstUc = 1, const QString &tpid = QStringLiteral("1"))
{
    QList<RunLap> out{{firstUc, tpid, sno, 0, 0, false}};
    for (qsizetype i = 0; i < laps.size(); ++i)
        out.append({firstUc + int(i) + 1, tpid, sno, int(i) + 1, qint64(laps[i] * 1000), false});
    return out;
}

} // namespace

class TestMissedPassings : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void marks_data()
    {
        QTest::addColumn<QList<double>>("laps");
        QTest::addColumn<QList<int>>("marked"); // lap numbers
        QTest::newRow("a doubled lap") << QList<double>{12, 12.2, 11.9, 24.1, 12} << QList<int>{4};
        QTest::newRow("just under 1.8 times") << QList<double>{12, 12, 12, 21.5, 12} << QList<int>{};
        QTest::newRow("a slow lap") << QList<double>{12, 12, 12, 17, 12} << QList<int>{};
        QTest::newRow("out laps at the start of a run") << QList<double>{25, 24, 12, 12, 12, 12} << QList<int>{};
        QTest::newRow("a doubled third lap") << QList<double>{12, 12, 25} << QList<int>{3};
        QTest::newRow("too short a run") << QList<double>{12, 25} << QList<int>{};
        QTest::newRow("above the maximum lap") << QList<double>{12, 12, 12, 41, 12} << QList<int>{};
        QTest::newRow("two in a run") << QList<double>{12, 12, 24, 12, 12, 36, 12} << QList<int>{3, 6};
    }
    void marks()
    {
        QFETCH(QList<double>, laps);
        QFETCH(QList<int>, marked);
        QSet<int> ucs;
        for (int lap : marked)
            ucs.insert(1 + lap);
        QCOMPARE(MissedPassings::marked(run(laps), 40000), ucs);
    }

    // Each run has its usual lap: a slow run after a restart is not marked
    // against the fast one before it, and riders do not mix.
    void runsAndRidersApart()
    {
        QList<RunLap> day = run({10, 10, 10, 10}, 1, 1);
        day += run({19, 19, 19, 19}, 2, 10);
        day += run({30, 30, 30, 30}, 1, 20, QStringLiteral("2"));
        QVERIFY(MissedPassings::marked(day, 0).isEmpty());
    }

    // A struck-out lap neither counts for the usual lap nor keeps a mark.
    void struckOutLaps()
    {
        QList<RunLap> day = run({12, 12, 12, 24, 12});
        day[4].struck = true;
        QVERIFY(MissedPassings::marked(day, 40000).isEmpty());
        // Struck-out short laps leave too few to judge by.
        QList<RunLap> few = run({12, 12, 25});
        few[1].struck = true;
        QVERIFY(MissedPassings::marked(few, 40000).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestMissedPassings)
#include "tst_missedpassings.moc"
