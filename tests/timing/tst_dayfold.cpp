#include "settings/settings.h"
#include "timing/consecutivelaps.h"
#include "timing/dayfold.h"
#include "timing/periodrule.h"

#include <QRandomGenerator>
#include <QTest>

namespace {

DayFold foldOf(const QList<StoredPassing> &rows)
{
    DayFold f;
    for (const StoredPassing &p : rows)
        f.add(p);
    return f;
}

// Everything a fold decides, as text, so two folds compare with a readable difference.
QString dump(const DayFold &f)
{
    QStringList out{QStringLiteral("overall lap %1 runs %2 %3 %4 %5")
                        .arg(f.overallBestLap())
                        .arg(f.overallBestRun(2))
                        .arg(f.overallBestRun(3))
                        .arg(f.overallBestRun(4))
                        .arg(f.overallBestRun(5))};
    for (const DayFold::Participant &who : f.participants()) {
        const RiderStanding &s = *f.rider(who.tpid);
        const LapBest b = s.shownBest();
        QString line = QStringLiteral("%1/%2/%3 first %4 best %5 %6 %7 %8 period %9 %10 %11 %12 section %13 struck %14")
                           .arg(who.tpid, who.uname, who.clas)
                           .arg(s.firstMs)
                           .arg(b.lap)
                           .arg(b.ms)
                           .arg(b.text, b.clock)
                           .arg(s.period.laps)
                           .arg(s.period.totalMs)
                           .arg(s.period.text, s.period.clock)
                           .arg(s.sectionBest)
                           .arg(s.runStruck);
        for (const RunBest &r : s.runs)
            line += QStringLiteral(" run %1 %2 %3").arg(r.range, r.text).arg(r.ms);
        out << line;
    }
    return out.join(u'\n');
}

QString flags(const AnnouncedPassing &a)
{
    return QStringLiteral("s%1 p%2 o%3 pr%4 or%5 %6 %7")
        .arg(a.sectionBest)
        .arg(a.personalBest)
        .arg(a.overallBest)
        .arg(a.personalRunBest)
        .arg(a.overallRunBest)
        .arg(a.runTimeText, a.overallRunTimeText);
}

// A day run without tables: live timing keeps its fold passing by passing,
// strike-outs and restores change the stored rows as the results screen does
// and make the fold be read again, as a restart of the program does.
struct Day {
    Settings settings;
    TimingState state;
    QList<StoredPassing> rows;
    DayFold live;
    QStringList announced; // best flags of every passing, as decided live

    Day()
    {
        settings.Pay = 1;
        settings.Mint = QStringLiteral("5");
        settings.Maxt = QStringLiteral("15");
    }

    static RiderInfo rider(const QString &tpid)
    {
        // Riders 4 and 5 have no number.
        const bool numbered = !tpid.endsWith(u'4') && !tpid.endsWith(u'5');
        return {QStringLiteral("ﾗｲﾀﾞｰ"), numbered ? tpid.right(1) : QString(), QStringLiteral("Y"), QStringLiteral("Y"),
                QStringLiteral("0")};
    }

    TimingState judged(const DayFold &f) const
    {
        TimingState s = state;
        s.overallBestLap = f.overallBestLap();
        s.overallBestRun = f.overallBestRun(runLength(settings.Clapsu));
        s.dayHasPassings = f.hadOverallBest();
        return s;
    }

    // The passing decided by the live fold and by a fold rebuilt from the rows; both must agree.
    void pass(const QString &tpid, qint64 ms)
    {
        const RiderInfo r = rider(tpid);
        const PassingDecision d = decidePassing(r, live.previous(tpid), decisionInputs(settings, judged(live)), ms);
        const DayFold rebuilt = foldOf(rows);
        const PassingDecision again =
            decidePassing(r, rebuilt.previous(tpid), decisionInputs(settings, judged(rebuilt)), ms);
        QCOMPARE(flags(d.announced), flags(again.announced));
        QCOMPARE(d.said.text, again.said.text);
        QCOMPARE(d.announced.periodMark, again.announced.periodMark);
        QCOMPARE(d.periodStruckOut, again.periodStruckOut);
        announced << flags(d.announced);
        const StoredPassing row = storedPassing(d, tpid, QStringLiteral("Rider ") + tpid, QStringLiteral("A"), ms);
        live.add(row);
        rows << row;
        state = d.state;
    }

    QList<qsizetype> riderRows(const QString &tpid) const
    {
        QList<qsizetype> out;
        for (qsizetype i = 0; i < rows.size(); ++i)
            if (rows[i].tpid == tpid)
                out << i;
        return out;
    }

    void resign(const QString &tpid)
    {
        const QList<qsizetype> at = riderRows(tpid);
        QList<StoredPassing> mine;
        for (qsizetype i : at)
            mine << rows[i];
        signRuns(mine);
        for (qsizetype k = 0; k < at.size(); ++k)
            rows[at[k]] = mine[k];
    }

    // The period row of the run of row i, or -1.
    qsizetype periodRow(qsizetype i) const
    {
        for (qsizetype k : riderRows(rows[i].tpid))
            if (rows[k].run == rows[i].run && rows[k].period == u'1')
                return k;
        return -1;
    }

    void strike(qsizetype i)
    {
        StoredPassing &row = rows[i];
        if (row.lapStruckOut || row.lapMs == 0)
            return;
        row.lapStruckOut = true;
        const qsizetype p = periodRow(i);
        if (p >= 0 && rows[p].lap >= row.lap)
            rows[p].periodStruckOut = true;
        resign(row.tpid);
        live = foldOf(rows);
    }

    void restore(qsizetype i)
    {
        StoredPassing &row = rows[i];
        if (!row.lapStruckOut)
            return;
        row.lapStruckOut = false;
        const qsizetype p = periodRow(i);
        bool stillStruck = false;
        for (qsizetype k : riderRows(row.tpid))
            stillStruck =
                stillStruck || (p >= 0 && rows[k].run == row.run && rows[k].lapStruckOut && rows[k].lap <= rows[p].lap);
        if (p >= 0 && !stillStruck)
            rows[p].periodStruckOut = false;
        resign(row.tpid);
        live = foldOf(rows);
    }
};

// The figures worked out from the rows by their definitions, without a fold.
void checkDefinitions(const Day &day)
{
    const DayFold &f = day.live;
    int overall = 0;
    std::array<int, 4> runs{};
    for (const StoredPassing &p : day.rows) {
        if (p.lapMs > 0 && !p.lapStruckOut && !p.number.isEmpty() && (overall == 0 || p.lapMs < overall))
            overall = p.lapMs;
        for (int i = 0; i < 4; ++i)
            if (p.runMs[i] > 0 && (runs[i] == 0 || p.runMs[i] < runs[i]))
                runs[i] = p.runMs[i];
    }
    QCOMPARE(f.overallBestLap(), overall);
    for (int n = 2; n <= 5; ++n)
        QCOMPARE(f.overallBestRun(n), runs[n - 2]);

    for (const DayFold::Participant &who : f.participants()) {
        int best = 0, struck = 0, periodLaps = 0;
        qint64 periodTotal = 0;
        for (qsizetype i : day.riderRows(who.tpid)) {
            const StoredPassing &p = day.rows[i];
            if (p.lapMs > 0 && !p.number.isEmpty()) {
                int &b = p.lapStruckOut ? struck : best;
                if (b == 0 || p.lapMs < b)
                    b = p.lapMs;
            }
            if (p.period == u'1' && !p.periodStruckOut &&
                (periodLaps == 0 || p.lap > periodLaps || (p.lap == periodLaps && p.totalMs <= periodTotal))) {
                periodLaps = p.lap;
                periodTotal = p.totalMs;
            }
            // A period closed on a run holding a struck-out lap never counts.
            if (p.period == u'1' && !p.periodStruckOut) {
                for (qsizetype k : day.riderRows(who.tpid)) {
                    const StoredPassing &q = day.rows[k];
                    QVERIFY(!(q.run == p.run && q.lapStruckOut && q.lap <= p.lap));
                }
            }
            // A run time is negative exactly while a struck-out lap lies inside.
            for (int r = 0; r < 4; ++r) {
                if (p.runMs[r] == 0)
                    continue;
                bool inside = false;
                for (qsizetype k : day.riderRows(who.tpid)) {
                    const StoredPassing &q = day.rows[k];
                    inside = inside || (q.run == p.run && q.lap <= p.lap && q.lap > p.lap - (r + 2) && q.lapStruckOut);
                }
                QCOMPARE(p.runMs[r] < 0, inside);
                QVERIFY(!p.runText[r].contains(u'-'));
            }
        }
        const RiderStanding &s = *f.rider(who.tpid);
        QCOMPARE(s.shownBest().ms, best ? best : struck);
        QCOMPARE(s.period.laps, periodLaps);
        QCOMPARE(s.period.totalMs, periodTotal);
    }
}

} // namespace

class TestDayFold : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void periodResult_data()
    {
        QTest::addColumn<int>("laps");
        QTest::addColumn<int>("total");
        QTest::addColumn<int>("storedLaps");
        QTest::addColumn<int>("storedTotal");
        QTest::addColumn<bool>("replaces");
        QTest::newRow("none stored") << 6 << 60600 << 0 << 0 << true;
        QTest::newRow("more laps, more time") << 7 << 60900 << 6 << 60600 << true;
        QTest::newRow("fewer laps, less time") << 6 << 60100 << 7 << 60900 << false;
        QTest::newRow("same laps, less time") << 6 << 60100 << 6 << 60600 << true;
        QTest::newRow("same laps, more time") << 6 << 60700 << 6 << 60600 << false;
        QTest::newRow("full tie: the later") << 6 << 60600 << 6 << 60600 << true;
    }
    void periodResult()
    {
        QFETCH(int, laps);
        QFETCH(int, total);
        QFETCH(int, storedLaps);
        QFETCH(int, storedTotal);
        QFETCH(bool, replaces);
        QCOMPARE(periodResultReplaces(laps, total, storedLaps, storedTotal), replaces);
    }

    // The same day, whatever the order of events around it, judged passing by
    // passing: the live fold equals the fold rebuilt from the rows, and both
    // equal the figures worked out by their definitions.
    void liveEqualsRebuild_data()
    {
        QTest::addColumn<quint32>("seed");
        QTest::addColumn<int>("periodSeconds");
        for (quint32 seed = 1; seed <= 24; ++seed)
            QTest::newRow(qPrintable(QStringLiteral("day %1").arg(seed))) << seed << int(seed % 3 == 0 ? 0 : 40);
    }
    void liveEqualsRebuild()
    {
        QFETCH(quint32, seed);
        QFETCH(int, periodSeconds);
        QRandomGenerator rnd(seed);
        Day day;
        day.settings.PeriodTime = periodSeconds;
        std::array<qint64, 6> clock{};
        for (int r = 0; r < 6; ++r)
            clock[r] = 36000000 + r * 1300;
        for (int event = 0; event < 400; ++event) {
            const int what = rnd.bounded(100);
            if (what < 80) {
                const int r = rnd.bounded(6);
                // Laps from a few values, so ties happen; now and then a shortcut or a long stop.
                static constexpr int kLaps[] = {9000, 9000, 9500, 9800, 10000, 10000, 10300, 4000, 20000};
                clock[r] += kLaps[rnd.bounded(int(std::size(kLaps)))];
                day.pass(QStringLiteral("100000") + QString::number(r), clock[r]);
            } else if (what < 88 && !day.rows.isEmpty()) {
                day.strike(rnd.bounded(day.rows.size()));
            } else if (what < 94 && !day.rows.isEmpty()) {
                day.restore(rnd.bounded(day.rows.size()));
            } else if (what < 97) {
                day.settings.Clapsu = 2 + rnd.bounded(4);
            } else {
                day.live = foldOf(day.rows); // the program restarts
            }
            if (QTest::currentTestFailed())
                QFAIL(qPrintable(QStringLiteral("event %1").arg(event)));
            QCOMPARE(dump(day.live), dump(foldOf(day.rows)));
            checkDefinitions(day);
            if (QTest::currentTestFailed())
                QFAIL(qPrintable(QStringLiteral("event %1").arg(event)));
        }
    }

    // A day with a period of 6 laps in 60.6 s and later one of 7 laps in 60.9 s.
    void morePeriodLapsWin()
    {
        Day day;
        day.settings.PeriodTime = 60;
        day.settings.Maxt = QStringLiteral("20");
        const QString id = QStringLiteral("1000001");
        qint64 t = 100000;
        day.pass(id, t);
        for (int i = 0; i < 6; ++i)
            day.pass(id, t += 10100); // closes at 60.6 s after 6 laps
        day.pass(id, t += 30000);     // restart
        day.pass(id, t += 1);
        for (int i = 0; i < 6; ++i)
            day.pass(id, t += 8700); // 52.2 s
        day.pass(id, t += 8700);     // 7 laps in 60.9 s
        const RiderStanding &s = *day.live.rider(id);
        QCOMPARE(s.period.laps, 7);
        QCOMPARE(s.period.totalMs, 60900);
    }

    // An unnumbered car's lap sets no bar for the riders with a number.
    void unnumberedRiderMakesNoBest()
    {
        Day day;
        const QString numbered = QStringLiteral("1000001"), walkIn = QStringLiteral("1000004");
        day.pass(walkIn, 100000);
        day.pass(walkIn, 108000);
        day.pass(numbered, 100500);
        day.pass(numbered, 110500);
        QCOMPARE(day.live.overallBestLap(), 10000);
        QVERIFY(day.announced.last().contains(QStringLiteral("o1")));
        QCOMPARE(day.live.rider(walkIn)->shownBest().ms, 0);
        QCOMPARE(day.live.overallBestRun(2), 0);
    }

    // Striking out the fastest lap: the next lap faster than the rest is the
    // rider's and the day's best again, and the figures no longer hold it.
    void struckLapStopsCounting()
    {
        Day day;
        const QString id = QStringLiteral("1000001");
        qint64 t = 100000;
        day.pass(id, t);
        day.pass(id, t += 10000);
        day.pass(id, t += 9000); // the cut lap
        day.pass(id, t += 10000);
        day.strike(2);
        QCOMPARE(day.live.overallBestLap(), 10000);
        QCOMPARE(day.live.rider(id)->shownBest().ms, 10000);
        day.pass(id, t += 9500);
        QCOMPARE(day.announced.last().left(11), QStringLiteral("s0 p0 o1 pr"));
        QCOMPARE(day.live.rider(id)->shownBest().ms, 9500);
        day.restore(2);
        QCOMPARE(day.live.overallBestLap(), 9000);
    }

    // Only when every lap is struck out does the fastest of them show.
    void everyLapStruckShowsTheFastest()
    {
        Day day;
        const QString id = QStringLiteral("1000001");
        day.pass(id, 100000);
        day.pass(id, 110000);
        day.pass(id, 119000);
        day.strike(1);
        day.strike(2);
        QCOMPARE(day.live.rider(id)->shownBest().ms, 9000);
        QCOMPARE(day.live.overallBestLap(), 0);
    }

    // A lap struck before its period closes: the period closes struck out.
    void periodOfARunWithAStruckLap()
    {
        Day day;
        day.settings.PeriodTime = 25;
        const QString id = QStringLiteral("1000001");
        day.pass(id, 100000);
        day.pass(id, 110000);
        day.strike(1);
        day.pass(id, 120000);
        day.pass(id, 130000); // closes the period
        QCOMPARE(day.rows.last().period, QStringLiteral("1"));
        QVERIFY(day.rows.last().periodStruckOut);
        QCOMPARE(day.live.rider(id)->period.laps, 0);
        day.restore(1);
        QVERIFY(!day.rows.last().periodStruckOut);
        QCOMPARE(day.live.rider(id)->period.laps, 3);
    }

    // The run length changes: the day's best run is the one of the new length.
    void runLengthChange()
    {
        Day day;
        const QString a = QStringLiteral("1000001"), b = QStringLiteral("1000002");
        qint64 t = 100000;
        day.pass(a, t);
        for (int i = 0; i < 3; ++i)
            day.pass(a, t += 10000); // 2-lap 20 s, 3-lap 30 s
        day.settings.Clapsu = 2;
        t = 200000;
        day.pass(b, t);
        day.pass(b, t += 10500);
        day.pass(b, t += 10500); // 21 s over 2 laps: not the day's best of 2 laps
        QVERIFY(day.announced.last().contains(QStringLiteral("or0")));
        QVERIFY(day.announced.last().contains(QStringLiteral("pr1")));
    }

    // Passings stored while a lap was struck keep no sign in their texts once it is restored.
    void restoreLeavesNoNegativeText()
    {
        Day day;
        const QString id = QStringLiteral("1000001");
        qint64 t = 100000;
        day.pass(id, t);
        day.pass(id, t += 10000);
        day.pass(id, t += 10000);
        day.strike(2);
        day.pass(id, t += 10000);
        QVERIFY(day.rows.last().runMs[1] < 0);
        QCOMPARE(day.rows.last().runText[1], QStringLiteral("      30.000"));
        day.restore(2);
        QCOMPARE(day.rows.last().runMs[1], 30000);
        QCOMPARE(day.rows.last().runText[1], QStringLiteral("      30.000"));
    }
};

QTEST_GUILESS_MAIN(TestDayFold)
#include "tst_dayfold.moc"
