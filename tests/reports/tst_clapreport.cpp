#include "archive.h"
#include "db/daypassings.h"
#include "reports/clapreport.h"
#include "timing/standings.h"

#include <QTest>

namespace {

const QString kA = QStringLiteral("1000001");
const QString kB = QStringLiteral("1000002");
const QDate kDay(2011, 12, 24);
const QDate kToday(2012, 1, 10);

QStringList laps(const ClapRow &r, int n)
{
    QStringList out;
    for (int j = 0; j < n; ++j)
        out << r.lapNo[j] + u'=' + r.lapText[j].trimmed();
    return out;
}

} // namespace

class TestClapReport : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Every passing that closes three laps, fastest first, each with its laps
    // from the newest back; passings with fewer laps behind them are left out.
    void oneRiderRuns()
    {
        Archive a;
        a.run(kA, kDay, 1, {12000, 11000, 13000, 10500, 11500, 12500, 10000});
        const ClapReport r = ClapReportData::riderReport(a.db.db(), kA, kDay, 3);
        QCOMPARE(r.rows.size(), 5); // laps 3 to 7
        QCOMPARE(r.uname, QStringLiteral("山田 太郎"));
        const ClapRow &best = r.rows.constFirst(); // laps 5-7: 11500+12500+10000
        QCOMPARE(best.claptv, 34000);
        QCOMPARE(laps(best, 3), (QStringList{"7=10.000", "6=12.500", "5=11.500"}));
        const ClapCells c = clapCells(best, 3);
        QCOMPARE(c.range, QStringLiteral("5-7"));
        QCOMPARE(c.average, QStringLiteral("11.333"));
        QCOMPARE(c.clapt, QStringLiteral("34.000"));
        QVERIFY(c.laps[3].isEmpty());
        for (int i = 1; i < r.rows.size(); ++i)
            QVERIFY(r.rows[i - 1].claptv <= r.rows[i].claptv);
    }

    // The running day: `practice` holds every passing so far, the archive
    // those up to the last close (and under the name they had then). Each
    // run is reported once, under today's name.
    void runningDayReadsLiveAndArchive()
    {
        Archive a;
        a.run(kA, kToday, 1, {12000, 11000, 13000, 10000}, QStringLiteral("山田 太郎"), QStringLiteral("practice"));
        a.db.exec(QStringLiteral("insert into practice2 (%1) select %1 from practice where lap<=2")
                      .arg(DayPassings::columns()));
        a.db.exec(QStringLiteral("update practice2 set uname='旧名'"));
        const ClapReport r = ClapReportData::riderReport(a.db.db(), kA, kToday, 2);
        QCOMPARE(r.rows.size(), 3); // laps 2, 3, 4 close a run of two
        QCOMPARE(r.rows[0].claptv, 23000);
        QCOMPARE(r.uname, QStringLiteral("山田 太郎"));
        const ClapReport all = ClapReportData::allRidersReport(a.db.db(), kToday, kAllClasses, 2);
        QCOMPARE(all.rows.size(), 1);
        QCOMPARE(all.rows[0].claptv, 23000);
        QCOMPARE(all.rows[0].uname, QStringLiteral("山田 太郎"));
    }

    // Four hours of 14-second laps: no passing is cut off at row 1000.
    void longDayKeepsEveryPassing()
    {
        Archive a;
        QList<qint64> lapTimes(1200, 14000);
        lapTimes[1150] = 13000;
        a.run(kA, kDay, 1, lapTimes);
        const ClapReport r = ClapReportData::riderReport(a.db.db(), kA, kDay, 2);
        QCOMPARE(r.rows.size(), 1199);
        QCOMPARE(r.rows[0].claptv, 27000);
        QCOMPARE(r.rows[0].lapNo[0], QStringLiteral("1151"));
        QVERIFY(a.db.count(QStringLiteral("select count(*) from clapdata")) >= 1201);
    }

    // Each rider's row is that rider's best run of n laps, not the newest.
    void allRidersShowTheirBestRun_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<QStringList>("bestA");
        QTest::newRow("n = 2") << 2 << QStringList{"3=10.000", "2=10.500"};
        QTest::newRow("n = 5") << 5 << QStringList{"5=12.000", "4=12.000", "3=10.000", "2=10.500", "1=12.000"};
    }
    void allRidersShowTheirBestRun()
    {
        QFETCH(int, n);
        QFETCH(QStringList, bestA);
        Archive a;
        a.run(kA, kDay, 1, {12000, 10500, 10000, 12000, 12000, 13000, 14000});
        a.run(kB, kDay, 1, {15000, 15000, 15000, 15000, 15000}, QStringLiteral("佐藤"));
        const ClapReport r = ClapReportData::allRidersReport(a.db.db(), kDay, kAllClasses, n);
        QVERIFY(r.allRiders);
        QCOMPARE(r.rows.size(), 2);
        QCOMPARE(r.rows[0].tpid, kA);
        QCOMPARE(laps(r.rows[0], n), bestA);
        QCOMPARE(r.rows[1].uname, QStringLiteral("佐藤"));
        QCOMPARE(r.rows[1].claptv, 15000 * n);
    }

    void aClassNarrowsTheField()
    {
        Archive a;
        a.run(kA, kDay, 1, {12000, 10500});
        a.run(kB, kDay, 1, {15000, 15000}, QStringLiteral("佐藤"));
        a.db.exec(QStringLiteral("update practice2 set clas='B' where tpid=?"), {kB});
        const ClapReport r = ClapReportData::allRidersReport(a.db.db(), kDay, QStringLiteral("B"), 2);
        QCOMPARE(r.rows.size(), 1);
        QCOMPARE(r.rows[0].tpid, kB);
    }

    void ensureRowsNumbersOn()
    {
        Archive a;
        ClapReportData::ensureRows(a.db.db(), 1003);
        QCOMPARE(a.db.count(QStringLiteral("select count(distinct uc) from clapdata where uc between 1 and 1003")),
                 1003);
        ClapReportData::ensureRows(a.db.db(), 10);
        QCOMPARE(a.db.count(QStringLiteral("select count(*) from clapdata")), 1003);
    }
};

QTEST_GUILESS_MAIN(TestClapReport)
#include "tst_clapreport.moc"
