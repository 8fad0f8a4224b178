#include "timing/consecutivelaps.h"

#include "timing/timetext.h"

#include <cstdlib>

QString ConsecutiveTimes::text(int i) const
{
    // The sign marks a struck-out lap inside; the text always shows the time.
    return ms[i] == 0 ? QStringLiteral("0.000") : timeText(std::abs(ms[i]));
}

ConsecutiveTimes consecutiveTimes(int lapMs, int k, const PreviousLaps &previous)
{
    ConsecutiveTimes c;
    if (lapMs == 0 || previous.lapMs == 0)
        return c;
    // Shorter times of the previous passing: its lap, then its 2-, 3-, 4-lap times.
    const std::array<int, 4> shorter = {previous.lapMs, previous.ms[0], previous.ms[1], previous.ms[2]};
    const std::array<bool, 4> struck = {previous.lapStruckOut, previous.ms[0] < 0, previous.ms[1] < 0,
                                        previous.ms[2] < 0};
    for (int i = 0; i < 4; ++i) {
        if (shorter[i] == 0)
            break; // the run is not long enough for this and longer times
        const int sum = lapMs + std::abs(shorter[i]);
        c.ms[i] = struck[i] ? -sum : sum;
        c.range[i] = QStringLiteral("%1-%2").arg(k - (i + 1)).arg(k);
    }
    return c;
}

int runLength(int clapsu)
{
    return qBound(2, clapsu, 5);
}
