/*
 * Checks decidePassing and decisionInputs on their own, with no stored rows involved. Each case
 * builds a RiderInfo, an optional PreviousPassing and DecisionInputs made from Settings and a
 * TimingState, then calls decidePassing with the passing's time in ms and compares fields of the
 * returned PassingDecision. The previous passing is built by hand with previousAt, so each case
 * sets the lap, run, totals, stored bests and period mark the new passing is judged against. The
 * decision carries the new TimingState, so a case can check the counters and bests that would be
 * kept and that the inputs it was given stay unchanged.
 */
#include "settings/settings.h"
#include "timing/passingdecision.h"

#include <QTest>

// Registering both enums as metatypes lets them be QTest data columns and be compared with QTEST.
Q_DECLARE_METATYPE(PassingKind)
Q_DECLARE_METATYPE(LapStatus)

namespace {

// The default number "7" makes the rider numbered, so lap bests apply; bests() passes an empty
// number to show that an unnumbered rider gets none.
RiderInfo rider(const QString &number = QStringLiteral("7"))
{
    return {QStringLiteral("ﾗｲﾀﾞｰ"), number, QStringLiteral("Y"), QStringLiteral("Y"), QStringLiteral("0")};
}

// The rider's previous passing at 100.000 s after `lap` laps of run `run`.
PreviousPassing previousAt(int lap, int run = 1, qint64 totalMs = 0)
{
    PreviousPassing p;
    // Fixed at 100000 so that a case passes at 100000 + gap and the gap is the lap time; for
    // example, 112000 gives a 12.000 s lap.
    p.passingMs = 100000;
    p.lap = lap;
    p.run = run;
    p.totalMs = totalMs;
    // "0" is the mark of a passing still inside its period, the same mark that periodMark's first
    // row feeds in.
    p.period = QStringLiteral("0");
    // "0.000" is the text for a run length with no stored best, the same text consecutiveTimes
    // uses when storedThreeLap is 0.
    p.bestRunText.fill(QStringLiteral("0.000"));
    return p;
}

} // namespace

class TestPassingDecision : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void lapLimits_data()
    {
        // gap is the ms between the previous passing at 100000 and this one; the columns after it
        // are the decision expected for that gap.
        QTest::addColumn<int>("gap");
        QTest::addColumn<PassingKind>("kind");
        QTest::addColumn<LapStatus>("status");
        QTest::addColumn<int>("lap");
        QTest::addColumn<int>("run");
        QTest::addColumn<qint64>("totalMs");
        QTest::addColumn<QString>("totalText");
        // Limits 5.000 ... 15.000 s; the previous passing closed lap 4 of run 2 at a total of 40 s.
        // clang-format off
        QTest::newRow("below the minimum: shortcut, next run") << 4999 << PassingKind::Restart << LapStatus::Min << 0 << 3 << qint64(0) << "0.000";
        // Both limits are inclusive. A 5000 ms gap is a lap, and the total 40000 + 5000 = 45000 is
        // shown right-aligned in 12 characters.
        QTest::newRow("the minimum counts") << 5000 << PassingKind::Lap << LapStatus::Ok << 5 << 2 << qint64(45000) << "      45.000";
        QTest::newRow("the maximum counts") << 15000 << PassingKind::Lap << LapStatus::Ok << 5 << 2 << qint64(55000) << "      55.000";
        // A gap of 15001 ms is past the maximum, so the passing becomes the start of run 3 with
        // status Max, lap 0 and total 0.
        QTest::newRow("above the maximum: a restart after a long gap") << 15001 << PassingKind::Restart << LapStatus::Max << 0 << 3 << qint64(0) << "0.000";
        // A negative gap falls below the minimum. It is handled like a shortcut, with status Min
        // and a restart.
        QTest::newRow("decoder clock set back") << -2000 << PassingKind::Restart << LapStatus::Min << 0 << 3 << qint64(0) << "0.000";
        // clang-format on
    }
    void lapLimits()
    {
        QFETCH(int, gap);
        // Default Settings give the 5 to 15 s limits; an empty state has no overall bests.
        const Settings s;
        const DecisionInputs in = decisionInputs(s, {});
        const PassingDecision d = decidePassing(rider(), previousAt(4, 2, 40000), in, 100000 + gap);
        QTEST(d.kind, "kind");
        QTEST(d.announced.status, "status");
        QTEST(d.announced.lap, "lap");
        QTEST(d.announced.run, "run");
        QTEST(d.totalMs, "totalMs");
        QTEST(d.announced.totalText, "totalText");
        // Only a counted lap stores its gap as lapMs; a restart stores 0.
        QCOMPARE(d.lapMs, d.kind == PassingKind::Lap ? gap : 0);
        // uc is the state's counter plus one, so a default state gives 1, just as 41 gives 42 in
        // firstAndNotCounted.
        QCOMPARE(d.uc, 1);
    }

    void firstAndNotCounted_data()
    {
        QTest::addColumn<bool>("membersOnly");
        QTest::addColumn<QString>("payd");
        QTest::addColumn<PassingKind>("kind");
        QTest::newRow("everyone timed") << false << "N" << PassingKind::First;
        QTest::newRow("members only, paid") << true << "Y" << PassingKind::First;
        // Only the combination of members-only timing and an unpaid rider stops the passing from
        // being counted.
        QTest::newRow("members only, not paid") << true << "N" << PassingKind::NotCounted;
    }
    void firstAndNotCounted()
    {
        QFETCH(bool, membersOnly);
        QFETCH(QString, payd);
        const Settings s;
        TimingState state;
        state.ucCounter = 41;
        DecisionInputs in = decisionInputs(s, state);
        in.membersOnly = membersOnly;
        RiderInfo r = rider();
        r.payd = payd;
        // std::nullopt for the previous passing makes this the rider's first passing of the day.
        const PassingDecision d = decidePassing(r, std::nullopt, in, 250000);
        QTEST(d.kind, "kind");
        if (d.kind == PassingKind::NotCounted) {
            // A passing that is not counted is not said and takes no uc, so the case returns
            // before the counter checks.
            QVERIFY(!d.queued);
            QCOMPARE(d.uc, 0);
            return;
        }
        QCOMPARE(d.uc, 42);
        QCOMPARE(d.state.ucCounter, 42);
        QCOMPARE(d.announced.run, 1);
        // A first passing shows its total as "0", unlike the "0.000" of a restart.
        QCOMPARE(d.announced.totalText, QStringLiteral("0"));
        // 250000 ms is 250 s, which is 4 min 10 s after midnight on the passing clock.
        QCOMPARE(d.clock, QStringLiteral("00:04:10.000"));
        // A first passing always sets the rider's best-lap row, even though it carries no lap
        // time.
        QVERIFY(d.replacesBestLap);
        QVERIFY(d.queued); // the first passing is always said
    }

    void bests_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<int>("sectionBest");
        QTest::addColumn<int>("personalBest");
        QTest::addColumn<int>("overallBest");
        QTest::addColumn<int>("lapMs");
        QTest::addColumn<QString>("flags"); // S, P, O
        QTest::addColumn<int>("kbest");
        QTest::addColumn<int>("ksbest");
        QTest::addColumn<int>("newOverall");
        // clang-format off
        QTest::newRow("slower than everything") << "7" << 9500 << 9000 << 8000 << 12000 << "" << 9000 << 9500 << 8000;
        // At 12000 the lap beats the section best of 12500 only. S is set, ksbest drops to 12000
        // and kbest stays at 9000.
        QTest::newRow("section best only") << "7" << 12500 << 9000 << 8000 << 12000 << "S" << 9000 << 12000 << 8000;
        // The lap beats both 12500 values, so only P is said. ksbest still becomes 12000 even
        // though S is hidden.
        QTest::newRow("personal best hides the section best") << "7" << 12500 << 12500 << 8000 << 12000 << "P" << 12000 << 12000 << 8000;
        // Only a strictly faster lap is a personal best, so equal times leave every flag off.
        QTest::newRow("equal to own best is none") << "7" << 12000 << 12000 << 8000 << 12000 << "" << 12000 << 12000 << 8000;
        // Equal to the overall best counts, and O hides P and S. Even so, the personal and section
        // bests both drop to 12000.
        QTest::newRow("equal to the overall best is one") << "7" << 12500 << 12500 << 12000 << 12000 << "O" << 12000 << 12000 << 12000;
        // Stored zeros mean there is no best yet, so the day's first lap becomes all three bests
        // and only O is said.
        QTest::newRow("first lap of the day is every best") << "7" << 0 << 0 << 0 << 12000 << "O" << 12000 << 12000 << 12000;
        // With no number, no flag is set and every stored best stays at 0, including the overall
        // best.
        QTest::newRow("no number: no bests") << "" << 0 << 0 << 0 << 12000 << "" << 0 << 0 << 0;
        // clang-format on
    }
    void bests()
    {
        QFETCH(QString, number);
        QFETCH(int, lapMs);
        QFETCH(QString, flags);
        const Settings s;
        TimingState state;
        QFETCH(int, overallBest);
        state.overallBestLap = overallBest;
        // Lap 3 is the previous passing, so a gap inside the limits makes this passing lap 4.
        PreviousPassing p = previousAt(3);
        QFETCH(int, sectionBest);
        QFETCH(int, personalBest);
        p.sectionBest = sectionBest;
        p.personalBest = personalBest;
        const PassingDecision d = decidePassing(rider(number), p, decisionInputs(s, state), 100000 + lapMs);
        QCOMPARE(d.kind, PassingKind::Lap);
        QCOMPARE(d.announced.sectionBest, flags.contains(u'S'));
        QCOMPARE(d.announced.personalBest, flags.contains(u'P'));
        QCOMPARE(d.announced.overallBest, flags.contains(u'O'));
        // Only P or O makes the passing replace the rider's best-lap row; a section best alone
        // does not.
        QCOMPARE(d.replacesBestLap, flags.contains(u'P') || flags.contains(u'O'));
        QTEST(d.personalBest, "kbest");
        QTEST(d.sectionBest, "ksbest");
        QTEST(d.state.overallBestLap, "newOverall");
    }

    void periodMark_data()
    {
        QTest::addColumn<QString>("incoming");
        QTest::addColumn<int>("gap");
        QTest::addColumn<qint64>("storedTotal");
        QTest::addColumn<QString>("mark");
        QTest::addColumn<bool>("replaces");
        // 300 s period; the previous passing is at 295 s of run time.
        QTest::newRow("still inside the period") << "0" << 5000 << qint64(0) << "0" << false;
        // 295 s + 10 s = 305 s is past the 300 s period, so this passing gets mark 1. It replaces
        // the result because none is stored.
        QTest::newRow("the lap that passes it") << "0" << 10000 << qint64(0) << "1" << true;
        // Both results have 30 laps, and 305000 is slower than the stored 301000, so the passing
        // is marked but does not replace it.
        QTest::newRow("passes it slower than the stored result") << "0" << 10000 << qint64(301000) << "1" << false;
        // The passing after the closing one gets mark 2 and never competes.
        QTest::newRow("after the passing that passed it") << "1" << 10000 << qint64(305000) << "2" << false;
        // A 20 s gap is past the 15 s maximum, so it restarts and the mark goes back to 0 whatever
        // came before.
        QTest::newRow("a restart starts over") << "2" << 20000 << qint64(305000) << "0" << false;
    }
    void periodMark()
    {
        QFETCH(QString, incoming);
        QFETCH(int, gap);
        QFETCH(qint64, storedTotal);
        const Settings s;
        PreviousPassing p = previousAt(29, 1, 295000);
        p.period = incoming;
        p.periodTotal = storedTotal;
        // A stored result holds 30 laps, the same as this passing (29 + 1), so only the totals
        // decide.
        p.periodLaps = storedTotal ? 30 : 0;
        const PassingDecision d = decidePassing(rider(), p, decisionInputs(s, {}), 100000 + gap);
        QTEST(d.announced.periodMark, "mark");
        QTEST(d.replacesPeriodResult, "replaces");
    }

    // Run lengths over a run whose previous passing closed lap 4 with lap 10 s,
    // 2-lap 21 s and 3-lap 33 s; this lap is 12 s.
    void consecutiveTimes_data()
    {
        QTest::addColumn<bool>("struckOut");     // the previous lap is struck out
        QTest::addColumn<int>("storedThreeLap"); // sanka L3Timev, 0 = none
        QTest::addColumn<int>("dayThreeLap");    // overall best run, 0 = none
        QTest::addColumn<QList<int>>("times");   // 2-, 3-, 4-, 5-lap
        QTest::addColumn<QString>("flags");      // p, o: run bests said
        // clang-format off
        QTest::newRow("first run times of the day") << false << 0 << 0 << QList<int>{22000, 33000, 45000, 0} << "o";
        // 33000 beats the stored 34000 but not the day's 30000, so only p is set.
        QTest::newRow("own best, not the day's") << false << 34000 << 30000 << QList<int>{22000, 33000, 45000, 0} << "p";
        QTest::newRow("slower than both") << false << 32000 << 30000 << QList<int>{22000, 33000, 45000, 0} << "";
        // A struck-out previous lap makes every window that holds it negative, and negative times
        // set no flag.
        QTest::newRow("struck-out lap inside every window") << true << 34000 << 30000 << QList<int>{-22000, -33000, -45000, 0} << "";
        // clang-format on
    }
    void consecutiveTimes()
    {
        QFETCH(bool, struckOut);
        QFETCH(int, storedThreeLap);
        QFETCH(int, dayThreeLap);
        QFETCH(QList<int>, times);
        QFETCH(QString, flags);
        const Settings s;
        TimingState state;
        state.overallBestRun = dayThreeLap;
        PreviousPassing p = previousAt(4, 1, 40000);
        // This is lap 10000 with its struck flag and the stored run times. The new 12000 lap adds
        // to each: 2-lap 12000 + 10000 = 22000, 3-lap 12000 + 21000 = 33000, 4-lap 12000 + 33000 =
        // 45000. The 5-lap is 0 because the previous passing has no 4-lap time.
        p.laps = {10000, struckOut, {struckOut ? -21000 : 21000, struckOut ? -33000 : 33000, 0}};
        p.bestRunMs = {21000, storedThreeLap, 0, 0};
        p.bestRunText = {QStringLiteral("      21.000"), storedThreeLap ? QStringLiteral("x") : QStringLiteral("0.000"),
                         QStringLiteral("0.000"), QStringLiteral("0.000")};
        const PassingDecision d = decidePassing(rider(), p, decisionInputs(s, state), 112000);
        QCOMPARE(QList<int>(d.laps.ms.begin(), d.laps.ms.end()), times);
        // This passing is lap 5, so the 4-lap window covers laps 2 to 5.
        QCOMPARE(d.laps.range[2], QStringLiteral("2-5"));
        QCOMPARE(d.announced.personalRunBest, flags.contains(u'p'));
        QCOMPARE(d.announced.overallRunBest, flags.contains(u'o'));
        // The day's best run changes only when o is set, and then to the 3-lap time of 33000; the
        // flags are judged on the 3-lap time.
        QCOMPARE(d.state.overallBestRun, flags.contains(u'o') ? 33000 : dayThreeLap);
    }

    void announcement_data()
    {
        QTest::addColumn<QString>("syori");
        QTest::addColumn<QString>("ksound");
        QTest::addColumn<bool>("queued");
        // clang-format off
        QTest::newRow("announced rider") << "Y" << "0" << true;
        QTest::newRow("voice processing off") << "N" << "0" << false;
        // A rider with a silent ksound or with syori off is not queued, although the decision is
        // still made.
        QTest::newRow("rider chose silence") << "Y" << "1" << false;
        // clang-format on
    }
    void announcement()
    {
        QFETCH(QString, syori);
        QFETCH(QString, ksound);
        Settings s;
        s.Best = s.ABest = 1;
        // Best and ABest turn the bests on, and Sndchoice3 chooses a sound for the overall best.
        s.Sndchoice3 = 1; // the overall best as a sound
        TimingState state;
        // With dayHasPassings set, this overall best is not the day's opening one, which would be
        // silent as firstOverallBestOpensTheDay shows.
        state.dayHasPassings = true;
        RiderInfo r = rider();
        r.syori = syori;
        r.ksound = ksound;
        const PassingDecision d = decidePassing(r, previousAt(1), decisionInputs(s, state), 112000);
        QTEST(d.queued, "queued");
        // The sound list is the same whether or not the passing is queued.
        QVERIFY(d.said.sounds == QList<SoundRequest>{SoundRequest::OverallBest});
    }

    void firstOverallBestOpensTheDay()
    {
        Settings s;
        s.ABest = 1;
        TimingState state;
        const DecisionInputs in = decisionInputs(s, state);
        const PassingDecision d = decidePassing(rider(), previousAt(1), in, 112000);
        QVERIFY(d.announced.overallBest);
        // The first overall best of the day is flagged but plays no sound. The flag that the day
        // has begun comes back in d.state, while in.state stays false.
        QVERIFY(d.said.sounds.isEmpty());
        QVERIFY(d.state.dayHasPassings);
        QVERIFY(!in.state.dayHasPassings);
    }

    // Clock and total past 2^31 ms keep their value in the texts stored.
    void timesBeyond32Bits()
    {
        const Settings s;
        // 3,000,000,000 ms is 3,000,000 s, which is 833 h 20 min, well past the 2^31 ms an int can
        // hold.
        const qint64 first = qint64(3000000000);
        const PassingDecision d = decidePassing(rider(), std::nullopt, decisionInputs(s, {}), first);
        QCOMPARE(d.clock, QStringLiteral("833:20:00.000"));
        PreviousPassing prev;
        prev.passingMs = first;
        // A total of 2^31 ms does not fit in an int, so adding 10000 checks that the sum stays
        // 64-bit.
        prev.totalMs = qint64(1) << 31;
        prev.lap = 1;
        prev.run = 1;
        const PassingDecision next = decidePassing(rider(), prev, decisionInputs(s, {}), first + 10000);
        QCOMPARE(next.kind, PassingKind::Lap);
        QCOMPARE(next.totalMs, (qint64(1) << 31) + 10000);
        QCOMPARE(next.clock, QStringLiteral("833:20:10.000"));
    }

    void lapLimitsFromSettings_data()
    {
        QTest::addColumn<QString>("mint");
        QTest::addColumn<QString>("maxt");
        QTest::addColumn<qint64>("minMs");
        QTest::addColumn<qint64>("maxMs");
        // clang-format off
        QTest::newRow("decimals") << "3.5" << "15.5" << qint64(3500) << qint64(15500);
        QTest::newRow("not numbers keep the defaults") << "x" << "" << qint64(5000) << qint64(15000);
        // Text that is not a number, negative, infinite, NaN or too large leaves the 5000 and
        // 15000 ms defaults in place.
        QTest::newRow("nan and huge keep the defaults") << "nan" << "1e308" << qint64(5000) << qint64(15000);
        QTest::newRow("negative and infinite keep the defaults") << "-3" << "inf" << qint64(5000) << qint64(15000);
        // clang-format on
    }
    void lapLimitsFromSettings()
    {
        Settings s;
        QFETCH(QString, mint);
        QFETCH(QString, maxt);
        s.Mint = mint;
        s.Maxt = maxt;
        // A run length of 9 is outside 2 to 5, and decisionInputs brings it down to 5.
        s.Clapsu = 9;
        const DecisionInputs in = decisionInputs(s, {});
        QTEST(in.minLapMs, "minMs");
        QTEST(in.maxLapMs, "maxMs");
        QCOMPARE(in.runLength, 5);
    }
};

QTEST_GUILESS_MAIN(TestPassingDecision)
#include "tst_passingdecision.moc"
