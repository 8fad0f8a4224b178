#include "admin/databasebackup.h"

#include "admin/sqlitehandle.h"
#include "db/sql.h"

#include <QDir>
#include <QFileInfo>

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

void keepNewest(const QDir &dir)
{
    QFileInfoList copies = dir.entryInfoList({QStringLiteral("Lapdesk-*.db")}, QDir::Files);
    // The stem orders them by time; "-2" of the same second comes after.
    std::sort(copies.begin(), copies.end(),
              [](const QFileInfo &a, const QFileInfo &b) { return a.completeBaseName() < b.completeBaseName(); });
    for (qsizetype i = 0; i + DatabaseBackup::kKept < copies.size(); ++i)
        QFile::remove(copies[i].filePath());
}

} // namespace

namespace DatabaseBackup {

QString folder(const QString &dataDir)
{
    return QDir(dataDir).filePath(QStringLiteral("backup"));
}

QString make(const QSqlDatabase &db, const QString &dataDir, const QDateTime &now)
{
    const QString failed = QStringLiteral("バックアップを作成できませんでした。処理は行っていません。");
    sqlite3 *source = sqliteHandle(db);
    if (!source)
        throw DbError(failed, QStringLiteral("not an open SQLite connection"));
    QDir dir(folder(dataDir));
    if (!dir.mkpath(QStringLiteral(".")))
        throw DbError(failed, QStringLiteral("cannot create ") + dir.path());

    const QString path = freeName(dir, now);
    const QString partial = path + QStringLiteral(".part");
    sqlite3 *target = nullptr;
    int rc = sqlite3_open_v2(QFile::encodeName(partial).constData(), &target,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_backup *b = sqlite3_backup_init(target, "main", source, "main");
        if (b) {
            rc = sqlite3_backup_step(b, -1);
            sqlite3_backup_finish(b);
            rc = rc == SQLITE_DONE ? SQLITE_OK : rc;
        } else {
            rc = sqlite3_errcode(target);
        }
    }
    const QString reason = QString::fromUtf8(target ? sqlite3_errmsg(target) : sqlite3_errstr(rc));
    sqlite3_close(target);
    // Renamed only when whole, so a copy in the folder is always a complete one.
    if (rc != SQLITE_OK || !QFile::rename(partial, path)) {
        QFile::remove(partial);
        throw DbError(failed, reason + QStringLiteral(" [") + partial + u']');
    }
    keepNewest(dir);
    return path;
}

} // namespace DatabaseBackup
