#pragma once

#include "announce/composition.h"
#include "timing/consecutivelaps.h"
#include "timing/timingstate.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <array>
#include <optional>

struct Settings;

// What one passing is, measured against the rider's previous passing.
enum class PassingKind { NotCounted, Unregistered, First, Lap, Restart };

// The registry values of the rider that decide and announce a passing.
struct RiderInfo {
    QString unamek; // the reading that is said
    QString number; // tpno as text, empty when the rider has none
    QString payd;
    QString syori;
    QString ksound;
    QString englishName = {}; // what the English voice says (englishName())
};

// The rider's newest passing of the day with the rider's `sanka` row.
struct PreviousPassing {
    qint64 passingMs = 0;
    qint64 totalMs = 0;
    int lap = 0;
    int run = 0;
    QString period;
    int personalBest = 0; // kbest
    int sectionBest = 0;  // ksbest
    PreviousLaps laps;
    std::array<QString, 4> bestRunText; // sanka L2Time ... L5Time
    std::array<int, 4> bestRunMs{};     // sanka L2Timev ... L5Timev
    qint64 periodTotal = 0;             // sanka periodtv
    int periodLaps = 0;                 // sanka lap
    bool runStruck = false;             // the run holds a struck-out lap
};

// The settings a passing is decided with, as plain values.
struct DecisionInputs {
    const Settings &announce; // what compose() says and plays
    qint64 minLapMs = 5000;   // Mint
    qint64 maxLapMs = 15000;  // Maxt
    bool membersOnly = false; // Settings::membersOnly()
    int periodSeconds = 300;  // PeriodTime, 0 = off
    int runLength = 3;        // Clapsu kept to 2 ... 5
    SpokenLanguage language = SpokenLanguage::Japanese;
    TimingState state;
};

// Reads the settings once per passing: a lap limit that is not a number keeps
// its default.
DecisionInputs decisionInputs(const Settings &settings, const TimingState &state,
                              SpokenLanguage language = SpokenLanguage::Japanese);

struct PassingDecision {
    PassingKind kind = PassingKind::NotCounted;
    AnnouncedPassing announced; // lap, run, texts, bests and period mark
    int uc = 0;
    QString clock; // ptime
    int lapMs = 0;
    qint64 totalMs = 0;
    int personalBest = 0; // kbest of the new row
    int sectionBest = 0;  // ksbest of the new row
    ConsecutiveTimes laps;
    bool replacesPeriodResult = false;
    bool periodStruckOut = false; // the period closes on a run holding a struck-out lap
    bool replacesBestLap = false; // sanka blap ... blappt
    TimingState state;            // the in-memory state once the rows are committed
    Composition said;
    bool queued = false; // the text goes to the announcement queue
};

// `ambdataset`'s rules for a registered rider's passing; stores nothing.
PassingDecision decidePassing(const RiderInfo &rider, const std::optional<PreviousPassing> &previous,
                              const DecisionInputs &in, qint64 passingMs);
