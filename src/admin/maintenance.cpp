/*
 * Runs the maintenance tools' work on the archive through the SQLite connection behind a
 * QSqlDatabase. readsOnly and executeTyped reach the raw handle through sqliteHandle: the first
 * has the engine compile each statement of a text to judge whether it writes, and the second runs
 * the text and undoes any transaction it leaves open. The day tools bind DateKey::stored(day) as
 * pdate, and the remaining functions only build confirmation texts.
 */
#include "admin/maintenance.h"

#include "admin/sqlitehandle.h"
#include "db/database.h"
#include "db/datekey.h"
#include "db/sql.h"
#include "db/transaction.h"

#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>

#include <sqlite3.h>

namespace Maintenance {

bool readsOnly(const QSqlDatabase &db, const QString &sql)
{
    sqlite3 *handle = sqliteHandle(db);
    // Without a SQLite handle, the text counts as writing.
    if (!handle)
        return false;
    const QByteArray text = sql.toUtf8();
    const char *next = text.constData();
    const char *const end = next + text.size();
    while (next < end) {
        sqlite3_stmt *statement = nullptr;
        const char *tail = nullptr;
        // Compiles one statement starting at next, and tail comes back just past it. For "select
        // 1; delete from t", the first pass reads and the second finds a write, so the function
        // returns false.
        if (sqlite3_prepare_v2(handle, next, int(end - next), &statement, &tail) != SQLITE_OK)
            return true;
        // Text holding only spaces or comments compiles to a null statement, so it counts as
        // reading.
        const bool reads = !statement || sqlite3_stmt_readonly(statement);
        sqlite3_finalize(statement);
        if (!reads)
            return false;
        // A tail that does not move on would loop forever.
        if (!tail || tail <= next)
            break;
        next = tail;
    }
    return true;
}

int executeTyped(const QSqlDatabase &db, const QString &sql)
{
    QSqlQuery q(db);
    if (!q.exec(sql))
        throw DbError::fromSql(q.lastError(), sql, db);
    // Taken before finish() releases the result.
    const int changed = q.isSelect() ? -1 : q.numRowsAffected();
    q.finish();
    // A transaction left open here would take every passing stored after it
    // down with it at the next rollback or crash.
    sqlite3 *handle = sqliteHandle(db);
    // Autocommit being off after the statement means the text opened a transaction, as "begin;
    // delete …" does. The rollback also undoes what the text changed inside it.
    if (handle && !sqlite3_get_autocommit(handle)) {
        execSql(db, QStringLiteral("rollback"));
        throw DbError(QCoreApplication::translate("Maintenance",
                                                  "トランザクションを始める文は実行できません。変更は元に戻しました。"),
                      sql);
    }
    return changed;
}

void deleteDay(const QSqlDatabase &db, const QDate &day)
{
    const QString stored = DateKey::stored(day);
    // The three deletes commit together, and only after all of them have run.
    Transaction tx(db);
    for (const char *table : {"practice", "practice2", "pracwork"}) {
        // A folder never upgraded has no archive or work table yet.
        if (Database::tableExists(db, QLatin1String(table)))
            execSql(db, QStringLiteral("delete from %1 where pdate=?").arg(QLatin1String(table)), {stored});
    }
    tx.commit();
}

int moveDayToToday(const QSqlDatabase &db, const QDate &picked, const QDate &today)
{
    // Returns 0 without writing when the picked day is today or the folder has no archive.
    if (picked == today || !Database::tableExists(db, QStringLiteral("practice2")))
        return 0;
    return execSql(db, QStringLiteral("update practice2 set pdate=? where pdate=?"),
                   {DateKey::stored(today), DateKey::stored(picked)})
        .numRowsAffected();
}

qint64 archivedRows(const QSqlDatabase &db, const QDate &day)
{
    if (!Database::tableExists(db, QStringLiteral("practice2")))
        return 0;
    return selectValue(db, QStringLiteral("select count(*) from practice2 where pdate=?"), {DateKey::stored(day)})
        .toLongLong();
}

QString moveQuestion(const QDate &picked)
{
    return QCoreApplication::translate("Maintenance", "%1 のデータを当日のデータに変更します。よろしいですか？")
        .arg(DateKey::dateText(picked));
}

QString deleteQuestion(const QDate &day)
{
    return QCoreApplication::translate("Maintenance", "%1 のデータを削除します。").arg(DateKey::dateText(day));
}

QString restoreQuestion(const QDate &day)
{
    // Formats the day with DateKey::key, not dateText.
    return QCoreApplication::translate("Maintenance", "%1 の無効処理をしたデータを正規のデータとして復活させます。")
        .arg(DateKey::key(day));
}

QString conversionQuestion(qint64 records)
{
    return QCoreApplication::translate("Maintenance", "データ数は%1 件有ります。処理を実行してよろしいですか？")
        .arg(records);
}

QString conversionProgress(qint64 k, qint64 n)
{
    return QCoreApplication::translate("Maintenance", "%1/%2 レコードを処理中").arg(k).arg(n);
}

} // namespace Maintenance
