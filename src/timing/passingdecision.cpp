/*
 * Decides one registered rider's passing against the previous one without writing anything. It
 * settles whether the passing is first, lap or restart, its times, bests and period mark, the
 * composed announcement and the TimingState that follows. decisionInputs() turns the settings into
 * plain values. decidePassing() calls decideLap() for a lap inside the limits and decideRunBests()
 * for the announced run length, all working on a copy of the state that the caller commits.
 */
#include "timing/passingdecision.h"

#include "settings/settings.h"
#include "timing/periodrule.h"
#include "timing/timetext.h"

namespace {

// Seconds become milliseconds, rounded: "12.5" gives 12500, and an unusable text uses the
// fallback, e.g. 5 gives 5000.
qint64 limitMs(const QString &seconds, double fallback)
{
    // A limit typed or loaded as "nan" or "1e308" must not turn every lap into a restart.
    return qRound64((SettingsFile::isUsableLapLimit(seconds) ? seconds.trimmed().toDouble() : fallback) * 1000.0);
}

// Lap, total, bests and consecutive times of a passing within the lap limits.
void decideLap(PassingDecision &d, const RiderInfo &rider, const PreviousPassing &prev, qint64 lap)
{
    AnnouncedPassing &a = d.announced;
    d.kind = PassingKind::Lap;
    a.lap = prev.lap + 1;
    a.run = prev.run;
    d.lapMs = int(lap);
    d.totalMs = lap + prev.totalMs;
    d.laps = consecutiveTimes(d.lapMs, a.lap, prev.laps);
    d.personalBest = prev.personalBest;
    d.sectionBest = prev.sectionBest;
    if (rider.number.isEmpty())
        return; // bests are kept for numbered riders only
    // The flags rank overall over personal over section, so at most one stays set, while
    // d.sectionBest and d.personalBest still update on their own.
    if (prev.sectionBest == 0 || d.lapMs < prev.sectionBest) {
        d.sectionBest = d.lapMs;
        a.sectionBest = true;
    }
    if (prev.personalBest == 0 || d.lapMs < prev.personalBest) {
        d.personalBest = d.lapMs;
        a.personalBest = true;
        a.sectionBest = false;
    }
    if (d.state.overallBestLap == 0 || d.lapMs <= d.state.overallBestLap) {
        d.state.overallBestLap = d.lapMs;
        a.overallBest = true;
        a.personalBest = false;
        a.sectionBest = false;
    }
}

// The run bests said for the announced length; the rider's stored bests of
// every length follow from the fold.
void decideRunBests(PassingDecision &d, const std::optional<PreviousPassing> &previous, int n)
{
    AnnouncedPassing &a = d.announced;
    const int v = d.laps.forLength(n);
    if (v > 0) {
        const int stored = previous ? previous->bestRunMs[n - 2] : 0;
        // With a stored run best of 125000, a time of 124000 is personal and 125000 is not; with
        // none stored, any time is personal.
        a.personalRunBest = !(stored != 0 && stored <= v);
        if (d.state.overallBestRun == 0 || v < d.state.overallBestRun) {
            d.state.overallBestRun = v;
            a.overallRunBest = true;
            a.personalRunBest = false;
        }
        a.runTimeText = timeText(v);
        a.overallRunTimeText = timeText(d.state.overallBestRun);
    }
}

} // namespace

DecisionInputs decisionInputs(const Settings &settings, const TimingState &state, SpokenLanguage language)
{
    return {.announce = settings,
            .minLapMs = limitMs(settings.Mint, 5),
            .maxLapMs = limitMs(settings.Maxt, 15),
            .membersOnly = settings.membersOnly(),
            .periodSeconds = settings.PeriodTime,
            .runLength = runLength(settings.Clapsu),
            .language = language,
            .state = state};
}

PassingDecision decidePassing(const RiderInfo &rider, const std::optional<PreviousPassing> &previous,
                              const DecisionInputs &in, qint64 passingMs)
{
    PassingDecision d;
    // Only a first counted passing is refused here; process() passes no previous for an unpaid
    // rider, so that rider always lands here.
    if (!previous && in.membersOnly && rider.payd != u'Y')
        return d; // not counted: nothing stored, nothing said

    d.state = in.state;
    AnnouncedPassing &a = d.announced;
    a.reading = rider.unamek;
    a.englishName = rider.englishName;
    a.number = rider.number;
    QString incomingMark = QStringLiteral("0");
    QString totalText = QStringLiteral("0.000");

    if (!previous) {
        d.kind = PassingKind::First;
        a.status = LapStatus::Max;
        a.run = 1;
        totalText = QStringLiteral("0");
    } else {
        const qint64 lap = passingMs - previous->passingMs;
        // The limits are inclusive: with 5000 and 15000, a 4200 lap is Min and a 16000 lap is Max,
        // and both count as restarts.
        if (in.minLapMs > lap)
            a.status = LapStatus::Min;
        else
            a.status = in.maxLapMs >= lap ? LapStatus::Ok : LapStatus::Max;

        if (a.status != LapStatus::Ok) {
            d.kind = PassingKind::Restart;
            a.run = previous->run + 1;
            // A restart keeps the personal best, while the section best stays 0 for the new run.
            d.personalBest = previous->personalBest;
        } else {
            decideLap(d, rider, *previous, lap);
            totalText = timeText(d.totalMs);
            // Only a lap inside the limits carries the period mark on; a first passing or a
            // restart starts from "0".
            incomingMark = previous->period;
        }
    }
    a.lapText = d.lapMs == 0 ? QStringLiteral("0.000") : timeText(d.lapMs);
    a.totalText = totalText;
    d.clock = clockText(passingMs);
    // uc advances on the decision's copy of the state and counts only once the caller takes
    // d.state.
    d.uc = ++d.state.ucCounter;

    const PeriodDecision period = periodRule(in.periodSeconds, d.totalMs, a.lap, incomingMark,
                                             previous ? previous->periodTotal : 0, previous ? previous->periodLaps : 0);
    a.periodMark = period.mark;
    // A period that closes on a run holding a struck-out lap is marked struck and never replaces
    // the stored period result.
    d.periodStruckOut = period.mark == u'1' && previous && previous->runStruck;
    d.replacesPeriodResult = period.replacesStored && !d.periodStruckOut;

    decideRunBests(d, previous, in.runLength);
    d.replacesBestLap = a.personalBest || a.overallBest || d.kind == PassingKind::First;

    d.said = compose(a, in.announce, d.state.totalInterval, d.state.dayHasPassings, in.language);
    if (d.said.firstOverallBest)
        d.state.dayHasPassings = true;
    const bool first = d.kind == PassingKind::First;
    // A first passing is always queued; a later one is queued only when syori is "Y" and ksound is
    // not "1".
    d.queued = (first || rider.syori == u'Y') && (first || rider.ksound != u'1');
    return d;
}
