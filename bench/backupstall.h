#pragma once

// The window's longest stall while a backup of a database of a given size is
// made: the copy on the window's own thread, and the copy made aside (on a
// thread of its own) while the window's thread goes on with its events.
#include "admin/databasebackup.h"
#include "common/background.h"
#include "db/database.h"
#include "db/tableupdate.h"

#include "seed.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

// Ticks every 10 ms on the calling thread and keeps the longest gap.
class StallMeter {
public:
    StallMeter()
    {
        QObject::connect(&m_tick, &QTimer::timeout, [this] { m_longest = std::max(m_longest, m_since.restart()); });
    }
    void start()
    {
        m_longest = 0;
        m_since.start();
        m_tick.start(10);
    }
    qint64 stop()
    {
        m_tick.stop();
        return std::max(m_longest, m_since.elapsed());
    }

private:
    QTimer m_tick;
    QElapsedTimer m_since;
    qint64 m_longest = 0;
};

inline void backupStall(double megabytes)
{
    QTemporaryDir dir;
    const QDate today(2026, 12, 11);
    const QDateTime now(today, QTime(10, 0));
    {
        DatabaseConnection connection(dir.path(), QStringLiteral("seed"));
        tableupdate(connection.db());
        // About 250 bytes a passing with its indexes.
        const int rows = int(megabytes * 1e6 / 250);
        seedYear(connection.db(), today, 200, rows, 2000);
        Database::ensureIndexes(connection.db());
    }
    const double size = QFileInfo(dir.filePath(QStringLiteral("Lapdesk.db"))).size() / 1e6;
    DatabaseConnection connection(dir.path());
    StallMeter meter;

    for (int round = 1; round <= 2; ++round) {
        QElapsedTimer t;
        meter.start();
        QTimer::singleShot(20, [&] {
            t.start();
            DatabaseBackup::make(connection.db(), dir.path(), now.addSecs(round));
            QCoreApplication::exit();
        });
        QCoreApplication::exec();
        const qint64 took = t.elapsed();
        std::printf("backup of %.0f MB on the window's thread: %lld ms, longest stall %lld ms\n", size, took,
                    meter.stop());

        int updates = 0;
        meter.start();
        QObject owner;
        QTimer::singleShot(20, [&] {
            t.start();
            Background::watch<QString>(
                &owner, DatabaseBackup::makeInBackground(dir.path(), now.addSecs(10 + round)),
                [](const QFuture<QString> &) { QCoreApplication::exit(); }, [&updates](int) { ++updates; });
        });
        QCoreApplication::exec();
        std::printf("backup of %.0f MB made in the background: %lld ms, longest stall %lld ms, %d progress updates\n",
                    size, qint64(t.elapsed()), meter.stop(), updates);
    }
}
