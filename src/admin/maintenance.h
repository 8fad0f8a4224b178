#pragma once

#include <QDate>
#include <QSqlDatabase>
#include <QString>

// The maintenance tools' statements. Values are bound; only `executeTyped`
// runs text as the operator typed it. The tools make their backup
// (DatabaseBackup) before calling these.
namespace Maintenance {

// Whether every statement of the text only reads, as the database compiles
// it (a "delete … returning" writes). Text that does not compile counts as
// reading: running it says what is wrong.
bool readsOnly(const QSqlDatabase &db, const QString &sql);

// The statement box's "実行": the text handed to the database unchanged.
// Returns the rows it changed (-1 when the engine does not say). Throws DbError.
int executeTyped(const QSqlDatabase &db, const QString &sql);

// Day deletion: every passing of that day leaves `practice`, `practice2` and
// `pracwork`, all three or none. The standings stay until their next rebuild.
void deleteDay(const QSqlDatabase &db, const QDate &day);

// Past day to today: the archived passings of `picked` carry `today` from now
// on, in one statement. Returns how many rows moved; picking today moves none.
int moveDayToToday(const QSqlDatabase &db, const QDate &picked, const QDate &today);

// How many archived passings carry that day.
qint64 archivedRows(const QSqlDatabase &db, const QDate &day);

// Texts of the confirmations.
QString moveQuestion(const QDate &picked);  // "yyyy/mm/dd のデータを当日のデータに変更します。…"
QString deleteQuestion(const QDate &day);   // "yyyy/mm/dd のデータを削除します。"
QString restoreQuestion(const QDate &day);  // "mm/dd/yyyy の無効処理をしたデータを…"
QString conversionQuestion(qint64 records); // "データ数はN 件有ります。…"
QString conversionProgress(qint64 k, qint64 n); // "k/n レコードを処理中"

} // namespace Maintenance
