#pragma once

#include <QDateTime>
#include <QFuture>
#include <QSqlDatabase>
#include <QString>

#include <functional>

// A copy of the whole database taken before a maintenance tool changes it, so
// a slip on a busy day can be undone: DATA_DIR/backup/Lapdesk-YYYYMMDD-HHMMSS.db,
// made with SQLite's online backup (a consistent copy while the program runs).
// Only the newest ten are kept.
namespace DatabaseBackup {

inline constexpr int kKept = 10;
// Copies made when a day closes, kept apart: the newest fourteen.
inline constexpr int kDaysKept = 14;

QString folder(const QString &dataDir);
QString dayFolder(const QString &dataDir);

// Copies the database `db` is open on. Returns the copy's path; throws DbError
// when it cannot be written (then no tool may go on). One copy is made at a
// time; whatever a copy cut off earlier left is removed first.
// `progress` hears the share copied, 0 ... 100, as the copy goes on.
// `stop`, asked between steps, ends the copy early: what was written is
// removed and DbError thrown.
using Progress = std::function<void(int percent)>;
using Stop = std::function<bool()>;
QString make(const QSqlDatabase &db, const QString &dataDir, const QDateTime &now, const Progress &progress = {},
             const Stop &stop = {});

// The same copy of the folder's database through a connection of its own,
// for a worker thread: timing goes on meanwhile.
QString makeOnOwnConnection(const QString &dataDir, const QDateTime &now, const Progress &progress = {},
                            const Stop &stop = {});

// makeOnOwnConnection() on the thread pool: the future's progress is the
// share copied, 0 ... 100; cancelling it stops the copy and leaves no file.
// Its result is the copy's path, or DbError (Background::resultOf).
QFuture<QString> makeInBackground(const QString &dataDir, const QDateTime &now);

// The copy made when a day closes, in `dayFolder`, through a connection of
// its own: for a worker thread (the window goes on meanwhile). Returns the
// copy's path; throws DbError like make().
QString makeDayCopy(const QString &dataDir, const QDateTime &now);

// Removes the partial copies of backups that were cut off (the program was
// killed, the power went): as large as the database, and never complete.
// For the start of the program, which owns the folder from then on; copies
// an earlier version left readable by others are closed to them.
void removeLeftovers(const QString &dataDir);

} // namespace DatabaseBackup
