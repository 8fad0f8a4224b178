#pragma once

#include "timing/timingstate.h"

#include <QDateTime>
#include <QSqlDatabase>

// Notices that the clock passed midnight between two checks and starts a new
// timing day: the finished day is archived, the day tables emptied and the
// day's bests in memory forgotten. Passings between midnight and the check
// still belong to the finished day.
class DayChangeCheck {
public:
    // The window was opened at `opened`; `storedDay` is the day `practice` holds.
    DayChangeCheck(const QDateTime &opened, const QDate &storedDay);

    // One tick of the check timer; true when the day changed.
    bool tick(const QSqlDatabase &db, TimingState &state, const QDateTime &now);

    QDate storedDay() const { return m_storedDay; }

private:
    QTime m_lastTick;
    QDate m_storedDay;
};
