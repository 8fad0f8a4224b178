#pragma once

#include <QCoreApplication>
#include <QLockFile>
#include <QString>

#include <memory>

// One program per data folder: two would hand out the same `uc` and archive
// over each other. Held from start to end; a lock left by a program that
// died is taken over.
class DataDirLock {
    Q_DECLARE_TR_FUNCTIONS(DataDirLock)

public:
    // Empty message: the folder is ours. Otherwise the reason.
    QString acquire(const QString &dataDir);

private:
    std::unique_ptr<QLockFile> m_lock;
};
