#include "settings/datadirlock.h"

#include <QDir>

QString DataDirLock::acquire(const QString &dataDir)
{
    m_lock = std::make_unique<QLockFile>(QDir(dataDir).filePath(QStringLiteral("Lapdesk.lock")));
    m_lock->setStaleLockTime(0); // only a lock whose program is gone is stale
    if (m_lock->tryLock(0))
        return {};
    qint64 pid = 0;
    QString host, app;
    m_lock->getLockInfo(&pid, &host, &app);
    const QString why = m_lock->error() == QLockFile::LockFailedError
                            ? QStringLiteral("データフォルダ %1 は別の Kyte Practice (プロセス %2) が使用中です。"
                                             "同じフォルダで二つ同時には計測できません。")
                                  .arg(QDir::toNativeSeparators(dataDir))
                                  .arg(pid)
                            : QStringLiteral("データフォルダ %1 をロックできません。書き込みできるか確認してください。")
                                  .arg(QDir::toNativeSeparators(dataDir));
    m_lock.reset();
    return why;
}
