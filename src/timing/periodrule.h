#pragma once

#include <QString>

// A run is rated like a heat: laps and total at the first passing whose total
// passes the period length. Marks: "0" before, "1" on that passing, "2" after.
struct PeriodDecision {
    QString mark;
    bool replacesStored = false; // this passing's result becomes the rider's period result
};

// Whether a period result beats the rider's stored one (0 and 0 = none):
// most laps; of equal laps the smaller total; a full tie takes the later one.
bool periodResultReplaces(int laps, qint64 totalMs, int storedLaps, qint64 storedTotal);

// storedTotal/storedLaps: the rider's period result so far (0 and 0 = none).
PeriodDecision periodRule(int periodSeconds, qint64 totalMs, int laps, const QString &incomingMark, qint64 storedTotal,
                          int storedLaps);
