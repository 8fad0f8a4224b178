#include "queries/displayqueries.h"

#include "db/datekey.h"
#include "db/sql.h"
#include "riders/riderregistry.h"

#include <QSqlError>

namespace {

QueryText dayQuery(const QString &select, bool membersOnly, const QDate &day, const QString &tail)
{
    const QString sql = select + QStringLiteral(" from practice a, ") + RiderRegistry::visibleRidersTable() +
                        QStringLiteral(" where pdate=? and ") + RiderRegistry::visibleRidersCondition(membersOnly);
    return {sql + tail, {DateKey::stored(day)}};
}

} // namespace

namespace MeasurementQueries {

QueryText passingList(bool membersOnly, const QDate &day)
{
    return dayQuery(QStringLiteral("select uc,a.tpid,a.tpno,a.uname,ltime,a.clas,sno,pdate,ltimev,lap,ttime,ptime,"
                                   "period,del,delpe"),
                    membersOnly, day, QStringLiteral(" order by uc desc"));
}

QueryText fastLaps(bool membersOnly, const QDate &day)
{
    return dayQuery(QStringLiteral("select uc,a.tpid,a.tpno,a.uname,ltime,ltimev,lap,del"), membersOnly, day,
                    QStringLiteral(" and ltimev<>0 order by del,ltimev"));
}

QueryText unregistered()
{
    return {RiderRegistry::unregisteredRidersSql(), {}};
}

QueryText riders()
{
    return {RiderRegistry::allRidersSql(), {}};
}

} // namespace MeasurementQueries

void DisplayQuery::open()
{
    m_model.setQuery(execSql(m_db, m_text.sql, m_text.binds, Rows::Scrollable));
    if (m_model.lastError().isValid())
        throw DbError::fromSql(m_model.lastError(), m_text.sql);
}
