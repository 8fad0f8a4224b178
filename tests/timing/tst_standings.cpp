/*
 * Tests the per-rider standings table `sanka` and its strike-out rules. Each test builds a fresh
 * Track, registers riders, feeds passings or lap lists, and reads results back by SQL. Several
 * tests compare what live passings wrote with what a full rebuild by setsanka writes. Strikeout
 * tests strike and restore laps, periods and whole days. They expect every multi-lap time whose
 * window holds a struck lap to turn negative, and the period row's flag to follow. The last test
 * builds one day's consecutive-lap standings into `sankawork` and the report table `clapdata`,
 * both from `practice` and from `practice2`.
 */
#include "timing/standings.h"
#include "timing/strikeout.h"
#include "track.h"

#include <QTest>

namespace {

const QString kId = QStringLiteral("1000001");

// A rider's run of laps 1..8 with a period of 55 s ending at lap 6 (60.0 s).
void eightLaps(Track &t)
{
    t.rider(kId);
    t.settings.PeriodTime = 55;
    t.settings.Maxt = QStringLiteral("20");
    t.laps(kId, 100000, {10000, 10000, 10000, 10000, 10000, 10000, 10000, 10000});
}

// Relies on t.count giving the single value its query returns, here the uc key of the lap; tests
// also use it to read a lap number or a flag count.
int ucOfLap(Track &t, int lap)
{
    return t.count(QStringLiteral("select uc from practice where lap=%1").arg(lap));
}

// Collects the first column of every result row as int, in the query's own order.
QList<int> column(Track &t, const QString &sql)
{
    QSqlQuery q = execSql(t.db.db(), sql);
    QList<int> out;
    while (q.next())
        out << q.value(0).toInt();
    return out;
}

} // namespace

class TestStandings : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void singlePassing()
    {
        Track t;
        t.rider(kId);
        t.pass(kId, 27545678);
        setsanka(t.db.db());
        const QVariantMap s = t.sanka(kId);
        // 27545678 ms is 7 h (25200000), 39 min (2340000) and 5.678 s, hence the time of day
        // checked on blappt below.
        QCOMPARE(s[QStringLiteral("ptimev")].toInt(), 27545678);
        QCOMPARE(s[QStringLiteral("blap")].toInt(), 0);
        // What live timing writes at a first passing, so a restart changes nothing.
        QCOMPARE(s[QStringLiteral("blapt")].toString(), QStringLiteral("0.000"));
        QCOMPARE(s[QStringLiteral("blappt")].toString(), QStringLiteral("07:39:05.678"));
        QCOMPARE(s[QStringLiteral("periodt")].toString(), QString());
        QCOMPARE(s[QStringLiteral("lap")].toInt(), 0);
        QCOMPARE(s[QStringLiteral("l5lap")].toString(), QStringLiteral("0"));
        QCOMPARE(s[QStringLiteral("l5time")].toString(), QStringLiteral("0.000"));
        QCOMPARE(s[QStringLiteral("payd")].toString(), QStringLiteral("Y"));
        QCOMPARE(s[QStringLiteral("kdisp")].toString(), QStringLiteral("0"));
    }

    // The rebuild gives what the passings gave, lap by lap.
    void rebuildMatchesLiveUpdates()
    {
        Track t;
        t.rider(kId);
        // With 45 s, the running times 10.4, 20.7, 31.2, 41.4, 52.0 s put the period's end at lap
        // 5.
        t.settings.PeriodTime = 45;
        t.settings.Maxt = QStringLiteral("20");
        t.laps(kId, 100000, {10400, 10300, 10500, 10200, 10600, 10100, 10700, 10800});
        const QVariantMap live = t.sanka(kId);
        setsanka(t.db.db());
        const QVariantMap rebuilt = t.sanka(kId);
        // Only the numeric value columns and lap numbers are compared, not the formatted strings.
        for (const char *c : {"blapv", "blap", "periodtv", "lap", "l2timev", "l3timev", "l4timev", "l5timev", "l5lap"})
            QCOMPARE(rebuilt[QLatin1String(c)], live[QLatin1String(c)]);
    }

    // Ties go the way they went live, so a restart changes nothing a rider can
    // see. Passings are "rider@ms"; both riders are numbered.
    void rebuildKeepsLiveTies_data()
    {
        QTest::addColumn<QStringList>("passings");
        QTest::addColumn<int>("period");
        // Builds one passing at `at` and one more per lap at the running sum; e.g. A at 100000
        // with {10000, 11000, 10000} gives passings at 100000, 110000, 121000 and 131000.
        const auto run = [](const QString &rider, qint64 at, QList<int> laps) {
            QStringList out{rider + u'@' + QString::number(at)};
            for (int l : laps)
                out << rider + u'@' + QString::number(at += l);
            return out;
        };
        // An equal lap that equals the day's best takes the rider's best over.
        // clang-format off
        QTest::newRow("equal lap is the overall best") << run(QStringLiteral("A"), 100000, {10000, 11000, 10000}) << 0;
        // Another rider went faster in between: the first of the equal laps stays.
        QTest::newRow("equal lap behind another's best") << run(QStringLiteral("A"), 100000, {10000, 11000}) + run(QStringLiteral("B"), 105000, {9000}) + run(QStringLiteral("A"), 200000, {10000}) << 0;
        // Two equal three-lap sums, 10000+10500+12000 and 12000+10500+10000, each 32500.
        QTest::newRow("equal runs keep the first") << run(QStringLiteral("A"), 100000, {10000, 10500, 12000, 10500, 10000, 12000}) << 0;
        // With a 35 s period both runs end it at lap 4 with 40 s, so the two period results are
        // equal.
        QTest::newRow("equal period results keep the later") << run(QStringLiteral("A"), 100000, {10000, 10000, 10000, 10000}) + run(QStringLiteral("A"), 200000, {10000, 10000, 10000, 10000}) << 35;
        // clang-format on
    }
    void rebuildKeepsLiveTies()
    {
        QFETCH(QStringList, passings);
        QFETCH(int, period);
        Track t;
        t.settings.PeriodTime = period;
        t.settings.Maxt = QStringLiteral("20");
        const auto tpid = [](QStringView rider) {
            // The last digit is the letter's code mod 10: A (65) gives 1000005, B (66) gives
            // 1000006.
            return QStringLiteral("100000") + QString::number(rider[0].unicode() % 10);
        };
        t.rider(tpid(u"A"));
        t.rider(tpid(u"B"));
        for (const QString &p : passings) {
            const qsizetype at = p.indexOf(u'@');
            // The text before the first '@' is the rider letter, the rest the passing time in ms.
            t.pass(tpid(QStringView(p).left(at)), p.mid(at + 1).toLongLong());
        }
        const auto table = [&t] {
            QSqlQuery q = execSql(t.db.db(), QStringLiteral("select * from sanka order by tpid"));
            QList<QVariantMap> rows;
            // Reads rows until Track::map hands back an empty map.
            for (QVariantMap m = Track::map(q); !m.isEmpty(); m = Track::map(q))
                rows << m;
            return rows;
        };
        const QList<QVariantMap> live = table();
        setsanka(t.db.db());
        const QList<QVariantMap> rebuilt = table();
        QCOMPARE(rebuilt.size(), live.size());
        // Each group of columns where live timing stored a value (a rider
        // without a lap keeps the first passing's placeholders live).
        const QList<QStringList> groups = {
            {QStringLiteral("blapv"), QStringLiteral("blap"), QStringLiteral("blapt"), QStringLiteral("blappt")},
            {QStringLiteral("periodtv"), QStringLiteral("periodt"), QStringLiteral("periptime"), QStringLiteral("lap")},
            {QStringLiteral("l2timev"), QStringLiteral("l2lap"), QStringLiteral("l2time")},
            {QStringLiteral("l3timev"), QStringLiteral("l3lap"), QStringLiteral("l3time")},
            {QStringLiteral("l4timev"), QStringLiteral("l4lap"), QStringLiteral("l4time")},
            {QStringLiteral("l5timev"), QStringLiteral("l5lap"), QStringLiteral("l5time")}};
        for (qsizetype i = 0; i < live.size(); ++i) {
            for (const QStringList &g : groups) {
                // A group is compared only where live timing stored a positive value in its first
                // column; otherwise the rebuilt row may differ there.
                if (live[i][g.first()].toInt() <= 0)
                    continue;
                for (const QString &c : g) {
                    if (rebuilt[i][c] != live[i][c])
                        QFAIL(qPrintable(QStringLiteral("%1 of %2: live \"%3\", rebuilt \"%4\"")
                                             .arg(c, live[i][QStringLiteral("tpid")].toString(), live[i][c].toString(),
                                                  rebuilt[i][c].toString())));
                }
            }
        }
    }

    void bestLapLeavesStruckOutLaps()
    {
        Track t;
        t.rider(kId);
        t.laps(kId, 100000, {12000, 11000, 9000, 13000});
        // Strikes the 9000 ms lap, so the best falls back to the next fastest lap, 11000.
        Strikeout::strikeLap(t.db.db(), ucOfLap(t, 3));
        QCOMPARE(t.sanka(kId)[QStringLiteral("blapv")].toInt(), 11000);
        // Every lap struck out: the fastest of them is shown.
        for (int lap : {1, 2, 4})
            Strikeout::strikeLap(t.db.db(), ucOfLap(t, lap));
        QCOMPARE(t.sanka(kId)[QStringLiteral("blapv")].toInt(), 9000);
        // Struck laps keep their ltimev; ordered by del then time, all four still show in
        // ascending order.
        QCOMPARE(column(t, QStringLiteral("select ltimev from practice where ltimev>0 order by del,ltimev")),
                 (QList<int>{9000, 11000, 12000, 13000}));
    }

    void strikeOutAndRestoreALap()
    {
        Track t;
        eightLaps(t);
        // The period row is the lap at which the period ended, lap 6 here.
        QCOMPARE(t.count(QStringLiteral("select lap from practice where period='1'")), 6);
        Strikeout::strikeLap(t.db.db(), ucOfLap(t, 5));
        QCOMPARE(t.count(QStringLiteral("select del from practice where lap=5")), 1);
        // Lap 5 lies before the period row at lap 6, so the period itself is struck out and
        // periodtv drops to 0.
        QCOMPARE(t.count(QStringLiteral("select delpe from practice where period='1'")), 1);
        // Negative exactly where lap 5 lies inside: 2-lap at 5,6; 3-lap 5..7; 4- and 5-lap 5..8.
        QCOMPARE(column(t, QStringLiteral("select lap from practice where l2timev<0 order by lap")),
                 (QList<int>{5, 6}));
        QCOMPARE(column(t, QStringLiteral("select lap from practice where l3timev<0 order by lap")),
                 (QList<int>{5, 6, 7}));
        QCOMPARE(column(t, QStringLiteral("select lap from practice where l5timev<0 order by lap")),
                 (QList<int>{5, 6, 7, 8}));
        QCOMPARE(t.sanka(kId)[QStringLiteral("periodtv")].toInt(), 0);

        // Restoring clears every negative window and both flags, and the period again reads 60 s.
        Strikeout::restoreLap(t.db.db(), ucOfLap(t, 5));
        QCOMPARE(t.count(QStringLiteral("select count(*) from practice where l2timev<0 or l3timev<0 or l4timev<0 "
                                        "or l5timev<0 or del='1' or delpe='1'")),
                 0);
        QCOMPARE(t.sanka(kId)[QStringLiteral("periodtv")].toInt(), 60000);
    }

    void lapAfterThePeriodLeavesItValid()
    {
        Track t;
        eightLaps(t);
        // Lap 7 comes after the period's last lap, so no period flag is set.
        Strikeout::strikeLap(t.db.db(), ucOfLap(t, 7));
        QCOMPARE(t.count(QStringLiteral("select delpe from practice where period='1'")), 0);
    }

    void twoStruckLapsInOneWindow()
    {
        Track t;
        eightLaps(t);
        Strikeout::strikeLap(t.db.db(), ucOfLap(t, 3));
        Strikeout::strikeLap(t.db.db(), ucOfLap(t, 5));
        // The 3-lap time of lap 5 holds both: still negative.
        QVERIFY(t.row(ucOfLap(t, 5))[QStringLiteral("l3timev")].toInt() < 0);
        Strikeout::restoreLap(t.db.db(), ucOfLap(t, 3));
        QVERIFY(t.row(ucOfLap(t, 5))[QStringLiteral("l3timev")].toInt() < 0); // lap 5 still inside
        // Lap 4's window covers laps 2 to 4, which now hold no struck lap.
        QVERIFY(t.row(ucOfLap(t, 4))[QStringLiteral("l3timev")].toInt() > 0);
        // Lap 5 is still struck out up to the period row: the period stays struck out.
        QCOMPARE(t.count(QStringLiteral("select delpe from practice where period='1'")), 1);
        // The archive carries the same signs.
        QCOMPARE(column(t, QStringLiteral("select uc from practice2 where l3timev<0 order by uc")).size(), 0);
    }

    void passingAfterAStrikeOutGetsTheRightSign()
    {
        Track t;
        t.rider(kId);
        t.settings.Maxt = QStringLiteral("20");
        // Passings at 100000, 110000, 120000 and 130000; lap 2 is then struck before more passings
        // arrive.
        t.laps(kId, 100000, {10000, 10000, 10000});
        Strikeout::strikeLap(t.db.db(), ucOfLap(t, 2));
        t.pass(kId, 140000); // lap 4: 2-lap holds laps 3-4 (valid), 3-lap laps 2-4 (struck)
        t.pass(kId, 150000); // lap 5: 3-lap holds 3-5 (valid), 4-lap 2-5 (struck)
        const QVariantMap lap4 = t.row(ucOfLap(t, 4));
        // The new passing must work out each window's sign itself: laps 3 and 4 give 20000 with no
        // struck lap.
        QCOMPARE(lap4[QStringLiteral("l2timev")].toInt(), 20000);
        QCOMPARE(lap4[QStringLiteral("l3timev")].toInt(), -30000);
        QCOMPARE(lap4[QStringLiteral("l4timev")].toInt(), -40000);
        const QVariantMap lap5 = t.row(ucOfLap(t, 5));
        QCOMPARE(lap5[QStringLiteral("l3timev")].toInt(), 30000);
        QCOMPARE(lap5[QStringLiteral("l4timev")].toInt(), -40000);
        // The text form is right-aligned to 12 characters.
        QCOMPARE(lap5[QStringLiteral("l3time")].toString(), QStringLiteral("      30.000"));
        // Struck-out runs are no bests.
        QCOMPARE(t.sanka(kId)[QStringLiteral("l4timev")].toInt(), 0);
        Strikeout::restoreLap(t.db.db(), ucOfLap(t, 2));
        QCOMPARE(t.row(ucOfLap(t, 5))[QStringLiteral("l4timev")].toInt(), 40000);
    }

    void periodResults()
    {
        Track t;
        t.rider(kId);
        t.settings.PeriodTime = 30;
        t.settings.Maxt = QStringLiteral("20");
        qint64 at = 100000;
        // Three runs: 3 laps past 30 s at 30.5 s and at 29.8+... and one with 4 laps.
        const QList<QList<int>> runs = {{10000, 10000, 10500}, {10000, 10000, 10100}, {7600, 7600, 7600, 7600}};
        for (const QList<int> &run : runs) {
            // Each run starts 60 s after the previous passing.
            t.pass(kId, at += 60000);
            for (int l : run)
                t.pass(kId, at += l);
        }
        // Run 3 has 4 laps but ends past 30 s only at lap 4 (30.4 s).
        setsanka(t.db.db());
        QCOMPARE(t.sanka(kId)[QStringLiteral("lap")].toInt(), 4);
        // Run 3 ranks first on laps (4 against 3), even though 30.4 s is slower than run 2's 30.1
        // s.
        QCOMPARE(t.sanka(kId)[QStringLiteral("periodtv")].toInt(), 30400);
        const QString ptime = t.sanka(kId)[QStringLiteral("periptime")].toString();
        // The period is named by its periptime text read from the standings row.
        Strikeout::strikePeriod(t.db.db(), kId, ptime);
        QCOMPARE(t.sanka(kId)[QStringLiteral("lap")].toInt(), 3);
        // With run 3 struck, run 2's 30.1 s beats run 1's 30.5 s.
        QCOMPARE(t.sanka(kId)[QStringLiteral("periodtv")].toInt(), 30100);
        Strikeout::restorePeriod(t.db.db(), kId, ptime);
        QCOMPARE(t.sanka(kId)[QStringLiteral("periodtv")].toInt(), 30400);
    }

    void restoreADate()
    {
        Track t;
        eightLaps(t);
        Strikeout::strikeLap(t.db.db(), ucOfLap(t, 5));
        Strikeout::strikeLap(t.db.db(), ucOfLap(t, 6));
        // Copies the struck rows into the archive so restoreDate can be checked on both tables.
        t.db.exec(QStringLiteral("insert into practice2 select * from practice"));
        // A day with no struck laps changes nothing: both laps of the test day stay struck.
        Strikeout::restoreDate(t.db.db(), Track::day().addDays(1));
        QVERIFY(t.count(QStringLiteral("select count(*) from practice where del='1'")) == 2);
        // Restoring the test day clears every flag and negative window in both tables.
        Strikeout::restoreDate(t.db.db(), Track::day());
        for (const char *table : {"practice", "practice2"}) {
            QCOMPARE(t.count(QStringLiteral("select count(*) from %1 where l2timev<0 or l3timev<0 or l4timev<0 or "
                                            "l5timev<0 or del<>'0' or delpe<>'0'")
                                 .arg(QLatin1String(table))),
                     0);
        }
    }

    void bestRunRange()
    {
        Track t;
        t.rider(kId);
        t.settings.Maxt = QStringLiteral("20");
        // The four 10 s laps are laps 6 to 9, giving the only 40 s four-lap run.
        t.laps(kId, 100000, {12000, 12000, 12000, 12000, 12000, 10000, 10000, 10000, 10000, 12000});
        setsanka(t.db.db());
        QCOMPARE(t.sanka(kId)[QStringLiteral("l4lap")].toString(), QStringLiteral("6-9"));
        QCOMPARE(t.sanka(kId)[QStringLiteral("l4timev")].toInt(), 40000);
    }

    void consecutiveStandingsOfADate_data()
    {
        QTest::addColumn<bool>("archivedDay");
        QTest::newRow("today, from practice") << false;
        QTest::newRow("a past day, from practice2") << true;
    }
    void consecutiveStandingsOfADate()
    {
        QFETCH(bool, archivedDay);
        Track t;
        t.rider(kId);
        t.rider(QStringLiteral("1000002"));
        // Puts the second rider in class B, so the class filter below can tell the riders apart.
        t.db.exec(QStringLiteral("update puser set clas='B' where tpid='1000002'"));
        t.settings.Maxt = QStringLiteral("20");
        t.laps(kId, 100000, {12000, 11000, 10000, 13000});
        t.laps(QStringLiteral("1000002"), 100000, {12000, 12000}); // too short for 3 laps
        QDate day = Track::day();
        if (archivedDay) {
            t.db.exec(QStringLiteral("insert into practice2 select * from practice"));
            t.db.exec(QStringLiteral("delete from practice"));
        }
        // Builds 3-lap standings for the day over all classes; 3-lap sums are 33000 (laps 1 to 3)
        // and 34000 (laps 2 to 4).
        setsankawork(t.db.db(), day, kAllClasses, 3);

        // Both riders get a standings row, even the one with only two laps.
        QCOMPARE(t.count(QStringLiteral("select count(*) from sankawork")), 2);
        QSqlQuery q =
            execSql(t.db.db(), QStringLiteral("select l3lap, l3timev, payd, pdate from sankawork where tpid=?"), {kId});
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("1-3"));
        QCOMPARE(q.value(1).toInt(), 33000);
        QCOMPARE(q.value(2).toString(), QStringLiteral("Y"));
        QCOMPARE(q.value(3).toString(), QStringLiteral("2026-12-11"));

        // One report row, holding the best run with its laps newest first.
        QCOMPARE(t.count(QStringLiteral("select count(*) from clapdata where claptv>0")), 1);
        QSqlQuery r = execSql(t.db.db(), QStringLiteral("select tpid, claptv, l1v, l1p, l2v, l2p, l3v, l3p, l4v, l4p, "
                                                        "pdate from clapdata where claptv>0"));
        QVERIFY(r.next());
        QCOMPARE(r.value(0).toString(), kId);
        QCOMPARE(r.value(1).toInt(), 33000);
        QCOMPARE((QList<int>{r.value(2).toInt(), r.value(3).toInt(), r.value(4).toInt(), r.value(5).toInt(),
                             r.value(6).toInt(), r.value(7).toInt(), r.value(8).toInt()}),
                 (QList<int>{10000, 3, 11000, 2, 12000, 1, 0}));
        QCOMPARE(r.value(10).toString(), QStringLiteral("2026-12-11"));

        // Only class B: the rider of class A is left out.
        setsankawork(t.db.db(), day, QStringLiteral("B"), 3);
        QCOMPARE(t.count(QStringLiteral("select count(*) from sankawork")), 1);
        QCOMPARE(t.count(QStringLiteral("select count(*) from clapdata where claptv>0")), 0);
        // The report table still holds 1000 rows, none with a positive time.
        QCOMPARE(t.count(QStringLiteral("select count(*) from clapdata")), 1000);
    }
};

// Runs the tests without a GUI application object.
QTEST_GUILESS_MAIN(TestStandings)
#include "tst_standings.moc"
