#pragma once

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QVariantList>

// The passings of a range of days as every report and list sees them: the
// archive (`practice2`) together with the running day's table (`practice`),
// each passing once. A passing is the same when transponder, day and time
// agree; the running day's copy wins, as it carries the day's corrections
// (names, struck-out laps) that reach the archive only at the close.
namespace DayPassings {

// The columns every passing table shares, in one order.
const QString &columns();

// A subselect to use in place of a table name: `(select ... ) as passings`,
// with the values its placeholders take, to put before the statement's own.
struct Source {
    QString sql;
    QVariantList binds;
};
Source of(const QDate &start, const QDate &end);

// `target` (a passing table such as `pracwork`) is left with exactly the
// passings of the range.
void copyInto(const QSqlDatabase &db, const QString &target, const QDate &start, const QDate &end);

// The passings of the range in the connection's temporary table, which is
// named in return: for work that reads them many times over.
QString gather(const QSqlDatabase &db, const QDate &start, const QDate &end);

} // namespace DayPassings
