/*
 * Merges passings over a date range from `practice` and `practice2`, as a subselect with binds, as
 * a copy into a named table, or as a refilled temporary table. Each form uses columns(), so unions
 * and inserts line up column by column. An archived row is left out when `practice` holds one with
 * the same tpid and pdate and an equal ptimev, with two nulls counting as equal.
 */
#include "db/daypassings.h"

#include "db/bulkcopy.h"
#include "db/datekey.h"
#include "db/sql.h"

namespace DayPassings {

namespace {

const QString kRange = QStringLiteral("pdate>=? and pdate<=?");

QVariantList range(const QDate &start, const QDate &end)
{
    // Stored form, so text comparison is chronological: 2011-01-05 to 2011-01-07 binds
    // "2011-01-05" and "2011-01-07".
    return {DateKey::stored(start), DateKey::stored(end)};
}

// Archived rows the running day's table also holds.
const QString kAlsoLive = QStringLiteral("exists (select 1 from practice p where p.tpid=a.tpid and p.pdate=a.pdate "
                                         "and p.ptimev is a.ptimev)");

} // namespace

const QString &columns()
{
    static const QString list =
        QStringLiteral("uc,tpid,pdate,ptime,ptimev,ltime,ltimev,ttime,ttimev,uname,tpno,lap,rank,clas,kbest,ksbest,"
                       "sno,srank,period,del,delpe,l2time,l2timev,l3time,l3timev,l4time,l4timev,l5time,l5timev");
    return list;
}

Source of(const QDate &start, const QDate &end)
{
    const QString cols = columns();
    // The binds follow the placeholder order: the first pair belongs to the `practice` half, the
    // second pair to the archive half.
    return {QStringLiteral("(select ") + cols + QStringLiteral(" from practice where ") + kRange +
                QStringLiteral(" union all select ") + cols + QStringLiteral(" from practice2 a where ") + kRange +
                QStringLiteral(" and not ") + kAlsoLive + QStringLiteral(") as passings"),
            range(start, end) + range(start, end)};
}

void copyInto(const QSqlDatabase &db, const QString &target, const QDate &start, const QDate &end)
{
    BulkCopy::replace(db, target, QStringLiteral("practice2"), kRange, range(start, end));
    // Archived rows that `practice` also holds are deleted before `practice`'s rows are appended,
    // so each passing is in the target once.
    execSql(db,
            QStringLiteral("delete from ") + target + QStringLiteral(" as a where ") + kRange +
                QStringLiteral(" and ") + kAlsoLive,
            range(start, end));
    BulkCopy::append(db, target, QStringLiteral("practice"), kRange, range(start, end));
}

QString gather(const QSqlDatabase &db, const QDate &start, const QDate &end)
{
    const QString table = QStringLiteral("temp.daypassings");
    // `where 0` creates an empty table with `practice`'s column layout; together with the delete
    // below, the table is reused by later calls on the same connection.
    execSql(db, QStringLiteral("create temp table if not exists daypassings as select ") + columns() +
                    QStringLiteral(" from practice where 0"));
    execSql(db, QStringLiteral("delete from ") + table);
    const Source source = of(start, end);
    execSql(db,
            QStringLiteral("insert into ") + table + QStringLiteral(" (") + columns() + QStringLiteral(") select ") +
                columns() + QStringLiteral(" from ") + source.sql,
            source.binds);
    return table;
}

} // namespace DayPassings
