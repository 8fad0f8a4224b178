#include "db/sql.h"
#include "db/tableupdate.h"
#include "queries/displayqueries.h"
#include "testdb.h"

#include <QSqlQuery>
#include <QTest>

namespace {

const QDate kDay(2026, 12, 11);

QStringList ucs(DisplayQuery &q)
{
    q.open();
    QStringList out;
    for (int r = 0; r < q.model()->rowCount(); ++r)
        out << q.model()->index(r, 0).data().toString();
    return out;
}

} // namespace

class TestDisplayQueries : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void listsOfTheDay_data()
    {
        QTest::addColumn<bool>("membersOnly");
        QTest::addColumn<QStringList>("passings");
        QTest::addColumn<QStringList>("fastLaps");
        // uc 1..6: member first passing, member laps 12.0 and 11.5 (struck),
        // a non-member's lap 10.0, a hidden rider's lap 9.0, yesterday's 8.0.
        QTest::newRow("members only") << true << QStringList{"3", "2", "1"} << QStringList{"2", "3"};
        QTest::newRow("everyone") << false << QStringList{"4", "3", "2", "1"} << QStringList{"4", "2", "3"};
    }
    // Newest first; the fast laps without run starts, struck laps last; the
    // hidden rider and other days never.
    void listsOfTheDay()
    {
        QFETCH(bool, membersOnly);
        TestDb t;
        tableupdate(t.db());
        t.exec(QStringLiteral("insert into puser (tpid,uname,payd,kdp) values ('1000001','A','Y','0'),"
                              "('1000002','B','N','0'),('1000003','C','Y','1')"));
        const QString day = QStringLiteral("2026-12-11");
        const auto row = [&](int uc, const char *tpid, int ltimev, const char *del, const QString &pdate) {
            t.exec(QStringLiteral("insert into practice (uc,tpid,pdate,ltimev,del) values (?,?,?,?,?)"),
                   {uc, QString::fromLatin1(tpid), pdate, ltimev, QString::fromLatin1(del)});
        };
        row(1, "1000001", 0, "0", day);
        row(2, "1000001", 12000, "0", day);
        row(3, "1000001", 11500, "1", day);
        row(4, "1000002", 10000, "0", day);
        row(5, "1000003", 9000, "0", day);
        row(6, "1000001", 8000, "0", QStringLiteral("2026-12-10"));

        DisplayQuery qtime(t.db()), qtop(t.db());
        qtime.setText(MeasurementQueries::passingList(membersOnly, kDay));
        qtop.setText(MeasurementQueries::fastLaps(membersOnly, kDay));
        QTEST(ucs(qtime), "passings");
        QTEST(ucs(qtop), "fastLaps");
    }
};

QTEST_GUILESS_MAIN(TestDisplayQueries)
#include "tst_displayqueries.moc"
