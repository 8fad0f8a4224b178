#pragma once

#include <QDate>

// What the timing window keeps in memory between passings; everything else
// lives in the tables. Rebuilt from the tables at every start.
struct TimingState {
    int ucCounter = 0;      // `uc` of the newest stored passing
    int overallBestLap = 0; // ms, 0 = none yet today
    int overallBestRun = 0; // ms over the announced run length, 0 = none yet
    bool dayHasPassings = false;
    QDate timingDay;       // `pdate` of new passings
    int totalInterval = 1; // say the total every that many laps ("Edsyu")
};
