/*
 * Reads a day's stored passings back for the health views: signal readings per passing,
 * transponder assessments with rider names, and laps to mark as possibly missed passings. Each
 * function runs its SQL through execSql with the day as its stored key and hands the rows to the
 * rules in signalhealth and missedpassings, which do the judging.
 */
#include "health/healthqueries.h"

#include "db/datekey.h"
#include "db/sql.h"
#include "health/missedpassings.h"

#include <QHash>
#include <QMap>

namespace HealthQueries {

QList<QPair<QString, PassingSignal>> daySignals(const QSqlDatabase &db, const QDate &day)
{
    // Rows come in uc order, the order assessTransponder expects passings in.
    QSqlQuery q =
        execSql(db, QStringLiteral("select tpid, hits, strength from passinghealth where pdate=? order by uc"),
                {DateKey::stored(day)});
    QList<QPair<QString, PassingSignal>> out;
    while (q.next())
        out.append({q.value(0).toString(), PassingSignal{q.value(1).toInt(), q.value(2).toInt()}});
    return out;
}

QList<TransponderHealth> transponders(const QSqlDatabase &db, const QDate &day, const WeakLimits &limits)
{
    // A QMap keeps the result sorted by transponder code; each list keeps the uc order of
    // daySignals.
    QMap<QString, QList<PassingSignal>> byTpid;
    for (const auto &[tpid, signal] : daySignals(db, day))
        byTpid[tpid].append(signal);
    QHash<QString, QString> names;
    QSqlQuery q = execSql(db,
                          QStringLiteral("select tpid, uname from puser where tpid in"
                                         " (select tpid from passinghealth where pdate=?)"),
                          {DateKey::stored(day)});
    while (q.next())
        names.insert(q.value(0).toString(), q.value(1).toString());
    QList<TransponderHealth> out;
    for (auto it = byTpid.cbegin(); it != byTpid.cend(); ++it) {
        out.append(assessTransponder(it.key(), it.value(), limits));
        // A transponder with no puser row gets an empty name, the default of QHash::value.
        out.last().name = names.value(it.key());
    }
    return out;
}

QSet<int> missedPassings(const QSqlDatabase &db, const QDate &day, qint64 maxLapMs, const QString &tpid)
{
    const QString sql = QStringLiteral("select uc, tpid, sno, lap, ltimev, del from practice where pdate=?");
    // An empty tpid reads every rider of the day; marked groups rows into runs itself, so no order
    // is needed.
    QSqlQuery q = tpid.isEmpty() ? execSql(db, sql, {DateKey::stored(day)})
                                 : execSql(db, sql + QStringLiteral(" and tpid=?"), {DateKey::stored(day), tpid});
    QList<RunLap> laps;
    while (q.next()) {
        laps.append({q.value(0).toInt(), q.value(1).toString(), q.value(2).toInt(), q.value(3).toInt(),
                     q.value(4).toLongLong(), q.value(5).toString() == u"1"});
    }
    return MissedPassings::marked(laps, maxLapMs);
}

} // namespace HealthQueries
