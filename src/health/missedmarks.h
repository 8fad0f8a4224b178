#pragma once

#include "health/missedpassings.h"

#include <QDate>
#include <QHash>
#include <QSet>
#include <QSqlDatabase>

#include <utility>

// The day's "通過漏れ?" marks kept as passings come: a passing changes only
// the run it belongs to, so only the passings stored since the last look are
// read and only their runs judged again — a look costs the same however long
// the day is. `read` takes the whole day again, for changes to passings
// already read (a lap struck out) and for a new limit.
class MissedMarks {
public:
    // Throws DbError; the marks stay as they were then.
    void read(const QSqlDatabase &db, const QDate &day, qint64 maxLapMs);
    // The passings stored since the last look; the whole day when the day or
    // the limit is another. Throws DbError.
    void update(const QSqlDatabase &db, const QDate &day, qint64 maxLapMs);
    const QSet<int> &marked() const { return m_marked; }

private:
    using Run = std::pair<QString, int>; // tpid, sno
    // The day's passings with `uc` above `after`, added to their runs; the runs
    // they touched are judged again.
    void readAfter(const QSqlDatabase &db, qint64 after);

    QDate m_day;
    qint64 m_maxLapMs = -1;
    qint64 m_lastUc = -1; // -1: nothing read
    QHash<Run, QList<RunLap>> m_runs;
    QHash<Run, QSet<int>> m_runMarks;
    QSet<int> m_marked;
};
