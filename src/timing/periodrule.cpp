#include "timing/periodrule.h"

PeriodDecision periodRule(int periodSeconds, qint64 totalMs, int laps, const QString &incomingMark, qint64 storedTotal,
                          int storedLaps)
{
    if (periodSeconds <= 0 || totalMs <= qint64(periodSeconds) * 1000)
        return {incomingMark, false};
    if (incomingMark != u'0')
        return {QStringLiteral("2"), false};
    const bool replaces = (storedTotal >= totalMs && storedLaps <= laps) || (storedTotal == 0 && storedLaps == 0);
    return {QStringLiteral("1"), replaces};
}
