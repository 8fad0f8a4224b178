/*
 * Folds stored passings, in uc order, into per-rider standings and day-wide overall bests. add()
 * keeps one RiderStanding per transponder and a participant list keyed by transponder, name and
 * class. previous() turns a standing into what decidePassing() judges the next passing against,
 * and storedPassing() builds the row that add() takes. signRuns() must get one rider's rows oldest
 * first, because each run time's sign depends on the rows before it.
 */
#include "timing/dayfold.h"

#include "timing/periodrule.h"
#include "timing/timetext.h"

#include <cstdlib>

size_t qHash(const DayFold::Participant &p, size_t seed)
{
    return qHashMulti(seed, p.tpid, p.uname, p.clas);
}

LapBest RiderStanding::shownBest() const
{
    if (best.ms > 0)
        return best;
    if (struckBest.ms > 0)
        return struckBest;
    // A rider without a number never gets a best lap, so no time of one either.
    return {0, 0, QStringLiteral("0.000"), last.number.isEmpty() ? QString() : firstClock};
}

bool DayFold::add(const StoredPassing &p)
{
    ++m_passings;
    const auto found = m_riders.find(p.tpid);
    const bool first = found == m_riders.end();
    RiderStanding &s = first ? m_riders[p.tpid] : *found;
    // Most passings come under the name and class of the rider's last one.
    bool newParticipant = false;
    // A new name or class under a known transponder makes another participant, so one transponder
    // can appear in the list more than once.
    if (first || s.last.uname != p.uname || s.last.clas != p.clas) {
        const Participant who{p.tpid, p.uname, p.clas};
        newParticipant = !m_seen.contains(who);
        if (newParticipant) {
            m_seen.insert(who);
            m_participants.append(who);
        }
    }
    // firstMs is the earliest passing time seen, which need not be the first passing added.
    if (first || p.passingMs < s.firstMs) {
        s.firstMs = p.passingMs;
        s.firstClock = p.clock;
    }
    // Lap 0 begins a run, so the run's section best and its struck-out flag start over.
    if (p.lap == 0) {
        s.sectionBest = 0;
        s.runStruck = false;
    }
    if (p.lapStruckOut)
        s.runStruck = true;

    // Only a period-closing passing (mark "1") that is not struck out can become the rider's
    // period result.
    if (p.period == u'1' && !p.periodStruckOut &&
        periodResultReplaces(p.lap, p.totalMs, s.period.laps, s.period.totalMs))
        s.period = {p.totalText, p.clock, p.totalMs, p.lap};

    if (p.lapMs > 0 && !p.number.isEmpty())
        ++m_numberedLaps;
    if (p.lapMs > 0 && p.lapStruckOut && !p.number.isEmpty()) {
        if (s.struckBest.ms == 0 || p.lapMs < s.struckBest.ms)
            s.struckBest = {p.lap, p.lapMs, p.lapText, p.clock};
    } else if (p.lapMs > 0 && !p.lapStruckOut && !p.number.isEmpty()) {
        // An equal lap is no personal best, but it is an overall best, and
        // that one takes the rider's best over.
        const bool personal = s.best.ms == 0 || p.lapMs < s.best.ms;
        // Equality counts as overall: A sets 41000, then B equals it, and A's next 41000 is not
        // personal but is overall, so A's best moves to the newer lap and clock.
        const bool overall = m_overallBestLap == 0 || p.lapMs <= m_overallBestLap;
        if (overall)
            m_overallBestLap = p.lapMs;
        if (personal || overall)
            s.best = {p.lap, p.lapMs, p.lapText, p.clock};
        if (s.sectionBest == 0 || p.lapMs < s.sectionBest)
            s.sectionBest = p.lapMs;
    }

    // Of equal runs the first stays; a run holding a struck-out lap is negative.
    for (int i = 0; i < 4; ++i) {
        const int v = p.runMs[i];
        if (v <= 0)
            continue;
        RunBest &r = s.runs[i];
        if (r.ms == 0 || v < r.ms)
            r = {QStringLiteral("%1-%2").arg(p.lap - (i + 1)).arg(p.lap), p.runText[i], v};
        if (m_overallBestRuns[i] == 0 || v < m_overallBestRuns[i])
            m_overallBestRuns[i] = v;
    }
    s.last = p;
    return newParticipant;
}

const RiderStanding *DayFold::rider(const QString &tpid) const
{
    const auto it = m_riders.constFind(tpid);
    return it == m_riders.cend() ? nullptr : &*it;
}

std::optional<PreviousPassing> DayFold::previous(const QString &tpid) const
{
    const RiderStanding *s = rider(tpid);
    if (!s)
        return std::nullopt;
    const StoredPassing &l = s->last;
    PreviousPassing p;
    p.passingMs = l.passingMs;
    p.totalMs = l.totalMs;
    p.lap = l.lap;
    p.run = l.run;
    p.period = l.period;
    // The personal best is the counted best only; a struck-out best is never judged against.
    p.personalBest = s->best.ms;
    p.sectionBest = s->sectionBest;
    p.laps.lapMs = l.lapMs;
    p.laps.lapStruckOut = l.lapStruckOut;
    // Only the first three consecutive times carry over, signs and all; decideLap() hands them to
    // consecutiveTimes() for the next lap.
    for (int i = 0; i < 3; ++i)
        p.laps.ms[i] = l.runMs[i];
    for (int i = 0; i < 4; ++i) {
        p.bestRunText[i] = s->runs[i].text;
        p.bestRunMs[i] = s->runs[i].ms;
    }
    p.periodTotal = s->period.totalMs;
    p.periodLaps = s->period.laps;
    p.runStruck = s->runStruck;
    return p;
}

StoredPassing storedPassing(const PassingDecision &d, const QString &tpid, const QString &uname, const QString &clas,
                            qint64 passingMs)
{
    const AnnouncedPassing &a = d.announced;
    StoredPassing p;
    p.uc = d.uc;
    p.tpid = tpid;
    p.uname = uname;
    p.clas = clas;
    p.clock = d.clock;
    p.lapText = a.lapText;
    p.totalText = a.totalText;
    p.number = a.number;
    p.period = a.periodMark;
    p.passingMs = passingMs;
    p.totalMs = d.totalMs;
    p.lapMs = d.lapMs;
    p.lap = a.lap;
    p.run = a.run;
    p.periodStruckOut = d.periodStruckOut;
    for (int i = 0; i < 4; ++i) {
        p.runText[i] = d.laps.text(i);
        p.runMs[i] = d.laps.ms[i];
    }
    return p;
}

// For each run time of n = i + 2 laps, looks at the row itself and up to n - 1 earlier rows of the
// same run; any struck-out lap among them makes the time negative.
void signRuns(QList<StoredPassing> &rows)
{
    for (qsizetype r = 0; r < rows.size(); ++r) {
        StoredPassing &row = rows[r];
        for (int i = 0; i < 4; ++i) {
            if (row.runMs[i] == 0)
                continue;
            const int n = i + 2;
            bool struck = false;
            // With n = 3 at row r, rows r, r-1 and r-2 are checked while they share row.run; the
            // walk also stops at index 0.
            for (qsizetype back = 0; back < n && r - back >= 0 && rows[r - back].run == row.run; ++back)
                struck = struck || rows[r - back].lapStruckOut;
            const int ms = std::abs(row.runMs[i]);
            row.runMs[i] = struck ? -ms : ms;
            row.runText[i] = timeText(ms);
        }
    }
}
