#include "settings/datadirlock.h"

#include "common/ownfiles.h"

#include <QDir>
#include <QStorageInfo>

namespace {
// Less than this left is a full disk as far as the lock file is concerned.
constexpr qint64 kNearlyFull = 1024 * 1024;
} // namespace

QString DataDirLock::acquire(const QString &dataDir)
{
    const QString path = QDir(dataDir).filePath(QStringLiteral("Lapdesk.lock"));
    m_lock = std::make_unique<QLockFile>(path);
    m_lock->setStaleLockTime(0); // only a lock whose program is gone is stale
    if (m_lock->tryLock(0)) {
        // Made under the umask: the data folder's files are the user's alone.
        OwnFiles::tighten(path);
        return {};
    }
    qint64 pid = 0;
    QString host, app;
    m_lock->getLockInfo(&pid, &host, &app);
    const QString folder = QDir::toNativeSeparators(dataDir);
    QString why;
    if (m_lock->error() == QLockFile::LockFailedError)
        why = tr("データフォルダ %1 は別の Kyte Practice (プロセス %2) が使用中です。"
                 "同じフォルダで二つ同時には計測できません。")
                  .arg(folder)
                  .arg(pid);
    else if (m_lock->error() == QLockFile::PermissionError)
        why = tr("データフォルダ %1 に書き込む権限がありません。フォルダの権限を確認するか、"
                 "--data-dir で別のフォルダを指定してください。")
                  .arg(folder);
    else if (QStorageInfo(dataDir).bytesAvailable() < kNearlyFull)
        why =
            tr("データフォルダ %1 のディスクがいっぱいです。不要なファイルを消して空きを作ってください。").arg(folder);
    else
        why = tr("データフォルダ %1 をロックできません。書き込みできるか確認してください。").arg(folder);
    m_lock.reset();
    return why;
}
