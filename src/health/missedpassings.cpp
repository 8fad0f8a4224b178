/*
 * Marks laps much longer than the usual lap of their run, grouping passings by tpid and sno and
 * taking the median over the run's laps not struck out.
 */
#include "health/missedpassings.h"

#include "health/median.h"

#include <QHash>

#include <algorithm>
#include <utility>

namespace MissedPassings {

QSet<int> marked(const QList<RunLap> &laps, qint64 maxLapMs)
{
    QHash<std::pair<QString, int>, QList<const RunLap *>> runs;
    for (const RunLap &l : laps) {
        if (l.lap > 0 && l.lapMs > 0)
            runs[{l.tpid, l.run}].append(&l);
    }
    QSet<int> out;
    for (const QList<const RunLap *> &run : std::as_const(runs)) {
        QList<qint64> counted;
        for (const RunLap *l : run) {
            if (!l->struck)
                counted.append(l->lapMs);
        }
        if (counted.size() < kRunLaps)
            continue;
        const double median = Health::median(counted);
        for (const RunLap *l : run) {
            if (l->struck || l->lap < kFirstMarked || (maxLapMs > 0 && l->lapMs > maxLapMs))
                continue;
            // E.g. counted laps 60000, 61000, 62000, 130000 ms: median 61500, limit 110700, so
            // 130000 is marked if it is lap 3 or later.
            if (double(l->lapMs) > kFactor * median)
                out.insert(l->uc);
        }
    }
    return out;
}

} // namespace MissedPassings
