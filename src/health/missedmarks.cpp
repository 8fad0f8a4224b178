/*
 * Keeps the day's missed-passing marks current by reading only passings with a uc above the last
 * one seen and judging again just the runs they belong to; another day or limit starts over from
 * the whole day.
 */
#include "health/missedmarks.h"

#include "db/datekey.h"
#include "db/sql.h"

#include <QSqlQuery>

void MissedMarks::read(const QSqlDatabase &db, const QDate &day, qint64 maxLapMs)
{
    // Built aside and moved in only at the end, so a DbError from the query leaves the old marks
    // in place.
    MissedMarks fresh;
    fresh.m_day = day;
    fresh.m_maxLapMs = maxLapMs;
    fresh.readAfter(db, -1);
    *this = std::move(fresh);
}

void MissedMarks::update(const QSqlDatabase &db, const QDate &day, qint64 maxLapMs)
{
    if (m_lastUc < 0 || day != m_day || maxLapMs != m_maxLapMs)
        read(db, day, maxLapMs);
    else
        readAfter(db, m_lastUc);
}

void MissedMarks::readAfter(const QSqlDatabase &db, qint64 after)
{
    // Through the day's index from `after` on.
    QSqlQuery q = execSql(db,
                          QStringLiteral("select uc, tpid, sno, lap, ltimev, del from practice"
                                         " where pdate=? and uc>? order by uc"),
                          {DateKey::stored(m_day), after});
    QSet<Run> touched;
    // At least 0, so even a day with no passings yet leaves nothing-read behind and the next
    // update reads on.
    qint64 last = std::max<qint64>(after, 0);
    while (q.next()) {
        RunLap l{q.value(0).toInt(), q.value(1).toString(),   q.value(2).toInt(),
                 q.value(3).toInt(), q.value(4).toLongLong(), q.value(5).toString() == u"1"};
        last = std::max<qint64>(last, l.uc);
        const Run run{l.tpid, l.run};
        m_runs[run].append(std::move(l));
        touched.insert(run);
    }
    q.finish();
    m_lastUc = last;
    for (const Run &run : std::as_const(touched)) {
        // A new lap moves its run's median, so the run's old marks are dropped before it is judged
        // whole again.
        for (const int uc : m_runMarks.value(run))
            m_marked.remove(uc);
        const QSet<int> marks = MissedPassings::marked(m_runs.value(run), m_maxLapMs);
        m_marked.unite(marks);
        m_runMarks.insert(run, marks);
    }
}
