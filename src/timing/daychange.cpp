/*
 * Starts a new timing day when a tick's clock time is earlier than the last tick's, e.g. 23:59:58
 * then 00:00:03: the finished day is archived and the in-memory bests are cleared.
 */
#include "timing/daychange.h"

#include "db/dayarchive.h"

DayChangeCheck::DayChangeCheck(const QDateTime &opened, const QDate &storedDay)
    : m_lastTick(opened.time()), m_storedDay(storedDay)
{
}

bool DayChangeCheck::tick(const QSqlDatabase &db, TimingState &state, const QDateTime &now)
{
    bool changed = false;
    if (now.time() < m_lastTick) {
        DayArchive::closeDay(db);
        m_storedDay = now.date();
        state.overallBestLap = 0;
        state.overallBestRun = 0;
        state.timingDay = now.date();
        changed = true;
    }
    m_lastTick = now.time();
    return changed;
}
