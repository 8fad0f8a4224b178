#pragma once

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>

// A copy of the whole database taken before a maintenance tool changes it, so
// a slip on a busy day can be undone: DATA_DIR/backup/Lapdesk-YYYYMMDD-HHMMSS.db,
// made with SQLite's online backup (a consistent copy while the program runs).
// Only the newest ten are kept.
namespace DatabaseBackup {

inline constexpr int kKept = 10;

QString folder(const QString &dataDir);

// Copies the database `db` is open on. Returns the copy's path; throws DbError
// when it cannot be written (then no tool may go on).
QString make(const QSqlDatabase &db, const QString &dataDir, const QDateTime &now);

} // namespace DatabaseBackup
