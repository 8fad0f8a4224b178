// How long the command-line reports take for a rider with a year of archive:
// 1 M rows in `practice2`, the whole program run as staff would run it
// (start, database, report, PDF or file written).
#include "db/database.h"
#include "db/tableupdate.h"
#include "seed.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

// Median wall time of a few runs, in milliseconds.
double wallMs(const QStringList &args)
{
    QList<qint64> times;
    for (int i = 0; i < 3; ++i) {
        QProcess p;
        QElapsedTimer t;
        t.start();
        p.start(QStringLiteral(KYTE_BIN), args);
        p.waitForFinished(-1);
        times << t.elapsed();
        if (p.exitCode() != 0) {
            std::fprintf(stderr, "%s\n", p.readAllStandardError().constData());
            return -1;
        }
    }
    std::sort(times.begin(), times.end());
    return double(times[1]);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // One rider who owns the whole archive (a passing every 12 s all day long,
    // every day), and a field of 50 sharing it.
    for (int riders : {1, 50}) {
        QTemporaryDir dir;
        const QDate today = QDate::currentDate();
        {
            QSqlDatabase db = Database::open(dir.path(), QStringLiteral("seed"));
            tableupdate(db);
            seedYear(db, today, riders, 1000000, 2000);
        }
        Database::close(QStringLiteral("seed"));
        const QString day = today.addDays(-1).toString(Qt::ISODate);
        const QString from = today.addDays(-7).toString(Qt::ISODate);
        const QStringList data{QStringLiteral("--data-dir"), dir.path()};
        const QString tpid = QStringLiteral("1000001");
        const QString pdf = dir.filePath(QStringLiteral("r.pdf"));

        std::printf("archive of 1000000 rows, %d rider(s):\n", riders);
        std::printf("  --report laps, one day:        %6.0f ms\n",
                    wallMs(data + QStringList{"--report", "laps", "--tpid", tpid, "--from", day, "--pdf", pdf}));
        std::printf(
            "  --report laps, a week:         %6.0f ms\n",
            wallMs(data + QStringList{"--report", "laps", "--tpid", tpid, "--from", from, "--to", day, "--pdf", pdf}));
        std::printf(
            "  --report clap, one rider:      %6.0f ms\n",
            wallMs(data + QStringList{"--report", "clap", "--laps", "3", "--date", day, "--tpid", tpid, "--pdf", pdf}));
        std::printf("  --report clap, all riders:     %6.0f ms\n",
                    wallMs(data + QStringList{"--report", "clap", "--laps", "5", "--date", day, "--pdf", pdf}));
        std::printf("  --export-results, one day:     %6.0f ms\n",
                    wallMs(data + QStringList{"--export-results", "--tpid", tpid, "--from", day, "--csv",
                                              dir.filePath(QStringLiteral("r.csv"))}));
        std::printf("  --report laps, a day without data: %6.0f ms\n",
                    wallMs(data + QStringList{"--report", "laps", "--tpid", tpid, "--from",
                                              today.addYears(-3).toString(Qt::ISODate), "--pdf", pdf}));
    }
    return 0;
}
