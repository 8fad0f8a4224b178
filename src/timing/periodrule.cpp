#include "timing/periodrule.h"

bool periodResultReplaces(int laps, qint64 totalMs, int storedLaps, qint64 storedTotal)
{
    if (storedLaps == 0 && storedTotal == 0)
        return true;
    return laps > storedLaps || (laps == storedLaps && totalMs <= storedTotal);
}

PeriodDecision periodRule(int periodSeconds, qint64 totalMs, int laps, const QString &incomingMark, qint64 storedTotal,
                          int storedLaps)
{
    // A run closes its period once: whatever the period length became since,
    // a later passing of a closed run is "2", never a closing again.
    if (incomingMark != u'0')
        return {QStringLiteral("2"), false};
    if (periodSeconds <= 0 || totalMs <= qint64(periodSeconds) * 1000)
        return {incomingMark, false};
    return {QStringLiteral("1"), periodResultReplaces(laps, totalMs, storedLaps, storedTotal)};
}
