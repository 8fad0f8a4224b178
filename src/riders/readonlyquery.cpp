#include "riders/readonlyquery.h"

#include "admin/sqlitehandle.h"

#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>

#include <sqlite3.h>

#include <cstring>

namespace ReadOnlyQuery {

namespace {

// Riders' own passwords read as NULL, whatever the statement names them by:
// the database decides, not a look at the typed text.
int hidePasswords(void *, int action, const char *table, const char *column, const char *, const char *)
{
    if (action == SQLITE_READ && table && column && sqlite3_stricmp(table, "puser") == 0 &&
        sqlite3_stricmp(column, "passw") == 0)
        return SQLITE_IGNORE;
    return SQLITE_OK;
}

} // namespace

QString run(const QSqlDatabase &db, const QString &sql, QSqlQueryModel &model)
{
    sqlite3 *handle = sqliteHandle(db);
    if (!handle)
        return QCoreApplication::translate("ReadOnlyQuery", "実行できませんでした。");
    QSqlQuery guard(db);
    guard.exec(QStringLiteral("pragma query_only=1"));
    sqlite3_set_authorizer(handle, hidePasswords, nullptr);
    model.setQuery(QSqlQuery(sql, db));
    // QSqlQueryModel fetches rows lazily; reading them all here keeps every later step inside the
    // guards, which are lifted right after.
    while (model.canFetchMore())
        model.fetchMore();
    sqlite3_set_authorizer(handle, nullptr, nullptr);
    const QSqlError error = model.lastError();
    guard.exec(QStringLiteral("pragma query_only=0"));
    if (!error.isValid())
        return {};
    model.clear();
    if (error.nativeErrorCode() == QStringLiteral("8")) // SQLITE_READONLY
        return QCoreApplication::translate("ReadOnlyQuery", "この欄では読み出し (select) だけを実行できます。");
    return QCoreApplication::translate("ReadOnlyQuery", "実行できませんでした。\n%1").arg(error.text());
}

} // namespace ReadOnlyQuery
