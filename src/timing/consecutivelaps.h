#pragma once

#include <QString>
#include <array>

// Times of the last 2, 3, 4 and 5 laps of a run, ending with one passing.
// Index 0 is the 2-lap time ... index 3 the 5-lap time.
struct ConsecutiveTimes {
    std::array<int, 4> ms{};      // 0 = the run is not long enough; negative = a struck-out lap lies inside
    std::array<QString, 4> range; // "4-6"; empty where the time is 0

    int forLength(int n) const { return ms[n - 2]; }
    QString text(int i) const; // time text, "0.000" for 0
};

// What the previous passing of the same run holds.
struct PreviousLaps {
    int lapMs = 0;             // its lap time
    bool lapStruckOut = false; // its lap is struck out
    std::array<int, 3> ms{};   // its 2-, 3- and 4-lap times as stored (negative when they hold a struck-out lap)
};

// The consecutive times of a lap of lapMs that makes lap count k. Each is the
// previous passing's time one lap shorter plus this lap, so sums never cross
// a restart (lap-0 rows hold zeros). The sign says whether a struck-out lap
// lies inside: negative exactly then.
ConsecutiveTimes consecutiveTimes(int lapMs, int k, const PreviousLaps &previous);

// The announced run length, kept to the lengths that have columns.
int runLength(int clapsu);
