/*
 * Tests of the day archive. DayArchive::archive stores the rows of practice in practice2.
 * loadAtStart refills practice for a day and reports the uc counter and whether the day has
 * passings. DayChangeCheck starts a new day once the clock passes midnight. Each test builds a
 * Track, times passings through its processor, and checks row counts in practice, practice2, sanka
 * and clapdata along with the timing state.
 */
#include "db/dayarchive.h"
#include "timing/daychange.h"
#include "track.h"

#include <QTest>

namespace {
const QString kId = QStringLiteral("1000001");

// A start of the timing window as the program does it.
void start(Track &t, const QDate &day)
{
    // This mirrors the program's start: the counter and the day flag come from what was loaded,
    // and then the timing day is set.
    const DayArchive::Loaded l = DayArchive::loadAtStart(t.db.db(), day);
    t.state.ucCounter = l.ucCounter;
    t.state.dayHasPassings = l.dayHasPassings;
    t.state.timingDay = day;
}
} // namespace

class TestDayArchive : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void startOnADayWithArchivedRows()
    {
        Track t;
        t.rider(kId);
        // Three passings, uc 1 to 3.
        t.laps(kId, 100000, {12000, 11000});
        DayArchive::archive(t.db.db());
        t.db.exec(QStringLiteral("delete from practice"));
        // This row has a later uc on another date. The expected counter of 90 shows that the
        // counter follows practice2 as a whole, not only today's rows.
        t.db.exec(QStringLiteral("insert into practice2 (uc, pdate) values (90, '2026-12-01')"));

        start(t, Track::day());
        // Only today's three rows come back into practice; the row dated 2026-12-01 does not.
        QCOMPARE(t.count(QStringLiteral("select count(*) from practice")), 3);
        QCOMPARE(t.state.ucCounter, 90);
        QVERIFY(t.state.dayHasPassings);
        // 135000 is 12 s after the last passing at 123000, and its uc follows the counter, 91.
        QCOMPARE(t.pass(kId, 135000).uc, 91);
        QCOMPARE(t.row(91)[QStringLiteral("lap")].toInt(), 3); // continues the run
    }

    void startOnANewDay()
    {
        Track t;
        // The archive holds only an earlier day, so practice must start empty.
        t.db.exec(QStringLiteral("insert into practice2 (uc, pdate) values (5, '2026-12-10')"));
        start(t, Track::day());
        QCOMPARE(t.count(QStringLiteral("select count(*) from practice")), 0);
        QVERIFY(!t.state.dayHasPassings);
        // practice is rebuilt with the column layout of practice2.
        QCOMPARE(t.db.columns(QStringLiteral("practice")), t.db.columns(QStringLiteral("practice2")));
        QCOMPARE(
            t.count(QStringLiteral("select count(*) from sqlite_master where type='index' and tbl_name='practice'")),
            3); // the hot-path indexes survive the reload
    }

    void closingAndStartingAgainKeepsEachPassingOnce()
    {
        Track t;
        t.rider(kId);
        qint64 at = 100000;
        for (int session = 0; session < 4; ++session) {
            // There are four start, pass and archive rounds with two passings each. Eight rows
            // with eight distinct uc values show that no archive stored a row twice.
            start(t, Track::day());
            t.pass(kId, at += 60000);
            t.pass(kId, at += 12000);
            DayArchive::archive(t.db.db());
        }
        QCOMPARE(t.count(QStringLiteral("select count(*) from practice2")), 8);
        QCOMPARE(t.count(QStringLiteral("select count(distinct uc) from practice2")), 8);
    }

    // The program ended without closing (crash, power cut): the next start
    // must not throw away what was timed.
    void rowsNeverArchivedSurviveTheNextStart()
    {
        Track t;
        t.rider(kId);
        start(t, Track::day());
        t.laps(kId, 100000, {12000});
        DayArchive::archive(t.db.db());
        t.pass(kId, 124000); // not archived: the program dies here
        start(t, Track::day());
        // All three rows are kept. Because practice2 also holds 3, the start stored the unarchived
        // row as well.
        QCOMPARE(t.count(QStringLiteral("select count(*) from practice")), 3);
        QCOMPARE(t.count(QStringLiteral("select count(*) from practice2")), 3);

        // Passings of yesterday left in practice go to yesterday's archive.
        t.state.timingDay = Track::day().addDays(-1);
        // This passing is timed on yesterday's day, so it is dated 2026-12-10. The next start
        // moves it to that day's archive and leaves practice with today's 3 rows.
        t.pass(kId, 50000);
        start(t, Track::day());
        QCOMPARE(t.count(QStringLiteral("select count(*) from practice2 where pdate='2026-12-10'")), 1);
        QCOMPARE(t.count(QStringLiteral("select count(*) from practice")), 3);
    }

    void closingOnALaterDateDoesNotDuplicate()
    {
        Track t;
        t.rider(kId);
        start(t, Track::day());
        t.laps(kId, 100000, {12000});
        DayArchive::archive(t.db.db()); // first close
        start(t, Track::day());
        t.pass(kId, 124000);
        DayArchive::archive(t.db.db()); // the window stayed open past midnight and closes the next day
        // The second archive adds only the uc written since the first, so 2+1 gives 3 rows.
        QCOMPARE(t.count(QStringLiteral("select count(*) from practice2")), 3);
        QCOMPARE(t.count(QStringLiteral("select count(distinct uc) from practice2")), 3);
    }

    void dayChange_data()
    {
        QTest::addColumn<QDateTime>("previousTick");
        QTest::addColumn<QDateTime>("tick");
        QTest::addColumn<bool>("changes");
        const QDate d = Track::day();
        // Each pair of ticks is ten minutes apart: one pair crosses midnight and one stays within
        // the day.
        QTest::newRow("past midnight") << QDateTime(d, QTime(23, 55)) << QDateTime(d.addDays(1), QTime(0, 5)) << true;
        QTest::newRow("same day") << QDateTime(d, QTime(10, 0)) << QDateTime(d, QTime(10, 10)) << false;
    }
    void dayChange()
    {
        QFETCH(QDateTime, previousTick);
        QFETCH(QDateTime, tick);
        QFETCH(bool, changes);
        Track t;
        t.rider(kId);
        t.settings.Clapsu = 2;
        t.laps(kId, 100000, {12000, 11000});
        // A nonzero claptv lets the test see the day change set it back to 0.
        t.db.exec(QStringLiteral("update clapdata set claptv=5 where uc=1"));
        // Two laps set a best lap in the state, which the day change must reset.
        QVERIFY(t.state.overallBestLap > 0);
        DayChangeCheck check(previousTick, Track::day());

        QCOMPARE(check.tick(t.db.db(), t.state, tick), changes);
        if (!changes) {
            QCOMPARE(t.count(QStringLiteral("select count(*) from practice")), 3);
            return;
        }
        QCOMPARE(t.count(QStringLiteral("select count(*) from practice2 where pdate='2026-12-11'")), 3);
        QCOMPARE(t.count(QStringLiteral("select count(*) from practice")), 0);
        QCOMPARE(t.count(QStringLiteral("select count(*) from sanka")), 0);
        QCOMPARE(t.count(QStringLiteral("select count(*) from clapdata where claptv<>0")), 0);
        QCOMPARE(t.state.overallBestLap, 0);
        QCOMPARE(t.state.overallBestRun, 0);
        QCOMPARE(check.storedDay(), tick.date());
        // The next passing starts the new day.
        QCOMPARE(t.pass(kId, 400000).kind, PassingResult::Kind::First);
        // uc continues at 4 after the archived 1 to 3, and the row is dated the new day.
        QCOMPARE(t.row(4)[QStringLiteral("pdate")].toString(), QStringLiteral("2026-12-12"));
        // A tick ten minutes later on the same new day does not change the day again.
        QVERIFY(!check.tick(t.db.db(), t.state, tick.addSecs(600)));
    }
};

QTEST_GUILESS_MAIN(TestDayArchive)
#include "tst_dayarchive.moc"
