#pragma once

#include <QList>
#include <QSet>
#include <QString>

// One stored passing as the missed-passing rule sees it.
struct RunLap {
    int uc = 0;
    QString tpid;
    int run = 0;      // sno
    int lap = 0;      // 0: a first or restart passing, no lap
    qint64 lapMs = 0; // ltimev
    bool struck = false;
};

// A lap that looks like two: the loop missed the passing in between. Staff
// decide; nothing is changed by the mark.
namespace MissedPassings {

constexpr double kFactor = 1.8; // times the run's median lap
constexpr int kRunLaps = 3;     // a run shorter than this has no usual lap yet
constexpr int kFirstMarked = 3; // the first laps of a run are warm-up laps

// The `uc`s of the laps to mark among `laps` (any order, any riders): longer
// than kFactor times the median of the counted laps of their run, at most
// `maxLapMs` (0: no limit), neither struck out nor among a run's first laps.
QSet<int> marked(const QList<RunLap> &laps, qint64 maxLapMs);

} // namespace MissedPassings
