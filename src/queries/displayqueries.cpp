/*
 * Builds the measurement screen's statements and runs the timing window's display queries one
 * bounded page at a time. dayQuery joins one day's passings in `practice` to the visible riders
 * and appends a tail of filters and order. DisplayQuery::open runs the text it holds with a
 * trailing `limit ?` bound to the model's current limit, then reads every returned row so the
 * statement ends. When a grid reaches the end of a full page, BoundedQueryModel raises the limit
 * by 256 and asks the query to run again. setText resets the limit only when the statement or its
 * values change.
 */
#include "queries/displayqueries.h"

#include "db/datekey.h"
#include "db/sql.h"
#include "riders/riderregistry.h"

#include <QSqlError>

namespace {

// The stored day key is the only value bound, so the tail must bring no placeholders of its own
// and must fit after the visible-riders condition, e.g. " and ltimev<>0 order by del,ltimev".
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

// A page cut off by the limit has exactly m_limit rows. With limit 256, 256 rows read means more
// may follow, but 200 rows means the result was complete. Only the flat top level ever fetches
// more.
bool BoundedQueryModel::canFetchMore(const QModelIndex &parent) const
{
    // A full page may have more behind it; what was read is all there is otherwise.
    return !parent.isValid() && rowCount() >= m_limit;
}

void BoundedQueryModel::fetchMore(const QModelIndex &parent)
{
    if (!canFetchMore(parent))
        return;
    // The whole statement runs again with the larger limit (256, then 512, …) and replaces the
    // rows.
    m_limit += kPage;
    try {
        m_reopen(m_limit);
    } catch (const DbError &) {
        // The next refresh says it; scrolling must not throw.
    }
}

void DisplayQuery::setText(QueryText text)
{
    // Setting the same statement and values again keeps the pages already scrolled in, while any
    // other statement starts over at one page.
    if (text.sql != m_text.sql || text.binds != m_text.binds)
        m_model.resetLimit();
    m_text = std::move(text);
}

void DisplayQuery::open()
{
    openWithLimit(m_model.limit());
}

void DisplayQuery::openWithLimit(int limit)
{
    // The limit is appended as the last bound value because `limit ?` is the last placeholder in
    // the text.
    m_model.setQuery(
        execSql(m_db, m_text.sql + QStringLiteral(" limit ?"), m_text.binds + QVariantList{limit}, Rows::Scrollable));
    if (m_model.lastError().isValid())
        throw DbError::fromSql(m_model.lastError(), m_text.sql, m_db);
    // Read to the end, so the statement is done and holds no snapshot.
    while (m_model.QSqlQueryModel::canFetchMore())
        m_model.QSqlQueryModel::fetchMore();
}
