#include "riders/readonlyquery.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>

namespace ReadOnlyQuery {

QString run(const QSqlDatabase &db, const QString &sql, QSqlQueryModel &model)
{
    QSqlQuery guard(db);
    guard.exec(QStringLiteral("pragma query_only=1"));
    model.setQuery(QSqlQuery(sql, db));
    while (model.canFetchMore())
        model.fetchMore();
    const QSqlError error = model.lastError();
    guard.exec(QStringLiteral("pragma query_only=0"));
    if (!error.isValid())
        return {};
    model.clear();
    if (error.nativeErrorCode() == QStringLiteral("8")) // SQLITE_READONLY
        return QStringLiteral("この欄では読み出し (select) だけを実行できます。");
    return QStringLiteral("実行できませんでした。\n") + error.text();
}

} // namespace ReadOnlyQuery
