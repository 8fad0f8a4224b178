#include "admin/databasebackup.h"

#include "admin/sqlitehandle.h"
#include "common/ownfiles.h"
#include "db/database.h"
#include "db/sql.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QPromise>
#include <QThread>
#include <QtConcurrent/QtConcurrentRun>

#include <sqlite3.h>

namespace {

QString freeName(const QDir &dir, const QDateTime &now)
{
    const QString stem = QStringLiteral("Lapdesk-") + now.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString name = stem + QStringLiteral(".db");
    for (int n = 2; dir.exists(name); ++n)
        name = QStringLiteral("%1-%2.db").arg(stem).arg(n);
    return dir.filePath(name);
}

// A copy is written under this suffix and renamed when whole; SQLite adds
// its journal's suffix to the name.
const QString kPartial = QStringLiteral(".part");

void removePartials(const QDir &dir)
{
    const QStringList partials =
        dir.entryList({QStringLiteral("Lapdesk-*.db") + kPartial + u'*'}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : partials)
        QFile::remove(dir.filePath(name));
}

// About 4 MB a step: a few steps a second show on a label.
constexpr int kPagesPerStep = 1024;

int copyPages(sqlite3 *source, sqlite3 *target, const DatabaseBackup::Progress &progress,
              const DatabaseBackup::Stop &stop)
{
    sqlite3_backup *b = sqlite3_backup_init(target, "main", source, "main");
    if (!b)
        return sqlite3_errcode(target);
    int rc = SQLITE_OK;
    if (!progress && !stop) {
        rc = sqlite3_backup_step(b, -1);
    } else {
        // One read snapshot over all the steps: otherwise every passing the
        // timing stores meanwhile would start the copy over.
        const bool snapshot =
            sqlite3_exec(source, "begin; select count(*) from sqlite_master", nullptr, nullptr, nullptr) == SQLITE_OK;
        do {
            rc = sqlite3_backup_step(b, kPagesPerStep);
            const int total = sqlite3_backup_pagecount(b);
            if (total > 0 && progress)
                progress(int(100LL * (total - sqlite3_backup_remaining(b)) / total));
            if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED)
                sqlite3_sleep(5);
            if (rc != SQLITE_DONE && stop && stop())
                rc = SQLITE_INTERRUPT;
        } while (rc == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED);
        if (snapshot)
            sqlite3_exec(source, "commit", nullptr, nullptr, nullptr);
    }
    sqlite3_backup_finish(b);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

void keepNewest(const QDir &dir, int kept)
{
    QFileInfoList copies = dir.entryInfoList({QStringLiteral("Lapdesk-*.db")}, QDir::Files);
    // The stem orders them by time; "-2" of the same second comes after.
    std::sort(copies.begin(), copies.end(),
              [](const QFileInfo &a, const QFileInfo &b) { return a.completeBaseName() < b.completeBaseName(); });
    for (qsizetype i = 0; i + kept < copies.size(); ++i)
        QFile::remove(copies[i].filePath());
}

} // namespace

namespace DatabaseBackup {

QString folder(const QString &dataDir)
{
    return QDir(dataDir).filePath(QStringLiteral("backup"));
}

QString dayFolder(const QString &dataDir)
{
    return QDir(folder(dataDir)).filePath(QStringLiteral("day"));
}

void removeLeftovers(const QString &dataDir)
{
    for (const QString &path : {folder(dataDir), dayFolder(dataDir)}) {
        const QDir dir(path);
        if (dir.exists()) {
            removePartials(dir);
            // Copies an earlier version left readable by others.
            OwnFiles::tightenFolder(dir.path(), {QStringLiteral("Lapdesk-*.db*")});
        }
    }
}

namespace {

QString makeIn(const QSqlDatabase &db, const QString &folderPath, int kept, const QDateTime &now,
               const Progress &progress, const Stop &stop)
{
    // A partial copy in the folder is then never one still being written.
    static QMutex oneAtATime;
    const QMutexLocker locked(&oneAtATime);
    const QString failed =
        QCoreApplication::translate("DatabaseBackup", "バックアップを作成できませんでした。処理は行っていません。");
    sqlite3 *source = sqliteHandle(db);
    if (!source)
        throw DbError(failed, QStringLiteral("not an open SQLite connection"));
    QDir dir(folderPath);
    if (!OwnFiles::makeFolder(dir.path()))
        throw DbError(failed, QStringLiteral("cannot create ") + dir.path());

    removePartials(dir);
    const QString path = freeName(dir, now);
    const QString partial = path + kPartial;
    // Made 0600 before SQLite opens it: it gives its journal the same mode,
    // and the rename keeps it.
    if (!OwnFiles::makeFile(partial))
        throw DbError(failed, QStringLiteral("cannot create ") + partial);
    sqlite3 *target = nullptr;
    int rc = sqlite3_open_v2(QFile::encodeName(partial).constData(), &target,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc == SQLITE_OK)
        rc = copyPages(source, target, progress, stop);
    const QString reason = rc == SQLITE_INTERRUPT
                               ? QStringLiteral("stopped")
                               : QString::fromUtf8(target ? sqlite3_errmsg(target) : sqlite3_errstr(rc));
    sqlite3_close(target);
    // Renamed only when whole, so a copy in the folder is always a complete one.
    if (rc != SQLITE_OK || !QFile::rename(partial, path)) {
        QFile::remove(partial);
        throw DbError(failed, reason + QStringLiteral(" [") + partial + u']');
    }
    keepNewest(dir, kept);
    return path;
}

} // namespace

QString make(const QSqlDatabase &db, const QString &dataDir, const QDateTime &now, const Progress &progress,
             const Stop &stop)
{
    return makeIn(db, folder(dataDir), kKept, now, progress, stop);
}

namespace {

// A copy through a connection of its own, for a worker thread.
QString makeAside(const QString &dataDir, const QString &folderPath, int kept, const QDateTime &now,
                  const Progress &progress, const Stop &stop)
{
    const QString name = QStringLiteral("backup-%1").arg(quintptr(QThread::currentThread()));
    const DatabaseConnection connection(dataDir, name);
    // The timing's own short writes may hold the lock a moment.
    execSql(connection.db(), QStringLiteral("pragma busy_timeout=30000"));
    return makeIn(connection.db(), folderPath, kept, now, progress, stop);
}

} // namespace

QString makeOnOwnConnection(const QString &dataDir, const QDateTime &now, const Progress &progress, const Stop &stop)
{
    return makeAside(dataDir, folder(dataDir), kKept, now, progress, stop);
}

QString makeDayCopy(const QString &dataDir, const QDateTime &now)
{
    return makeAside(dataDir, dayFolder(dataDir), kDaysKept, now, {}, {});
}

QFuture<QString> makeInBackground(const QString &dataDir, const QDateTime &now)
{
    return QtConcurrent::run([dataDir, now](QPromise<QString> &promise) {
        promise.setProgressRange(0, 100);
        promise.addResult(makeOnOwnConnection(
            dataDir, now, [&promise](int percent) { promise.setProgressValue(percent); },
            [&promise] { return promise.isCanceled(); }));
    });
}

} // namespace DatabaseBackup
