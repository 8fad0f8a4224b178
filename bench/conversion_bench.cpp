// The old data conversion over a year's archive of 1 M passings, as
// "旧データの変換" runs it: the backup, then reading and computing (other
// connections keep writing), then the changed rows written in one transaction
// (the only time the timing's own writes have to wait).
#include "admin/databasebackup.h"
#include "admin/oldconversion.h"
#include "db/database.h"
#include "db/tableupdate.h"

#include "seed.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The row count comes from the first argument through toInt, so an argument that is not a
    // number gives 0 rows; without an argument a year of 1,000,000 passings is seeded.
    const int rows = argc > 1 ? QByteArray(argv[1]).toInt() : 1000000;
    QTemporaryDir dir;
    const QDate today(2026, 12, 11);
    DatabaseConnection connection(dir.path());
    const QSqlDatabase db = connection.db();
    tableupdate(db);
    // The indexes exist before seeding, so the seed time printed below includes keeping them up to
    // date row by row.
    Database::ensureIndexes(db);
    QElapsedTimer t;
    t.start();
    seedYear(db, today, 200, rows, 2000);
    std::printf("seeded %d archived passings in %.1f s (database %.0f MB)\n", rows, t.elapsed() / 1000.0,
                QFileInfo(dir.filePath("Lapdesk.db")).size() / 1e6);

    t.restart();
    // The backup is timed on its own, ahead of the conversion; the copy's path is kept only to
    // print its size at the end.
    const QString copy = DatabaseBackup::make(db, dir.path(), QDateTime(today, QTime(10, 0)));
    const double backupS = t.elapsed() / 1000.0;

    t.restart();
    const qint64 n = OldDataConversion::recordCount(db);
    const double countMs = double(t.elapsed());

    // Both passes run over the same database, so the second finds the rows the first already
    // rewrote and times the path with nothing to change.
    for (const char *pass : {"first run (old times everywhere)", "second run (nothing to change)"}) {
        QElapsedTimer all;
        all.start();
        qint64 readMs = -1;
        qint64 stagedMs = -1;
        // Two marks are taken from the progress reports: when the reading side reports done equal
        // to total, and when the writing side does.
        const auto result = OldDataConversion::run(db, [&](const OldDataConversion::Progress &p) {
            if (!p.writing && p.done == p.total)
                readMs = all.elapsed();
            if (p.writing && p.done == p.total)
                stagedMs = all.elapsed();
            return true;
        });
        const qint64 totalMs = all.elapsed();
        // A phase that never reported completion collapses onto the next mark: with no reports at
        // all, reading takes the whole wall time and staging and the locked write take 0 s.
        if (readMs < 0)
            readMs = totalMs;
        if (stagedMs < 0)
            stagedMs = readMs;
        std::printf("%s: %lld rows, %lld changed\n", pass, result.rows, result.changed);
        // The three parts add up to the wall time; for example, marks at 8 s and 10 s of 12 s give
        // reading 8 s, staging 2 s and the locked write 2 s.
        std::printf("  wall time %.1f s: read and compute %.1f s, new times staged %.1f s,"
                    " archive locked for the write %.1f s\n",
                    totalMs / 1000.0, readMs / 1000.0, (stagedMs - readMs) / 1000.0, (totalMs - stagedMs) / 1000.0);
    }
    std::printf("backup before it: %.1f s (%.0f MB)\n", backupS, QFileInfo(copy).size() / 1e6);
    std::printf("count for the question (%lld): %.0f ms\n", n, countMs);
    return 0;
}
