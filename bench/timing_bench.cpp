// Start-up and passing throughput of the timing engine on a year of data.
// Prints its figures; asserts nothing.
#include "db/database.h"
#include "db/datekey.h"
#include "db/sql.h"
#include "db/tableupdate.h"
#include "seed.h"
#include "settings/settings.h"
#include "timing/standings.h"
#include "timing/timingsession.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

// 300 riders, so the ids processed below (1000001 plus i modulo 300) are all seeded in `puser`.
// seedYear counts today's 20000 rows inside the 1000000, so 980000 fall on older days.
constexpr int kRiders = 300;
constexpr int kArchiveRows = 1000000;
constexpr int kTodayRows = 20000;

// Mean cost in ms of one single-row insert with no Transaction around it, the baseline that a
// passing's cost is compared with; for example, 1000 rows in 400 ms give 0.4.
double bareDurableInsertMs(const QSqlDatabase &db, int count)
{
    execSql(db, QStringLiteral("create table if not exists bare (a integer, b text)"));
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < count; ++i)
        execSql(db, QStringLiteral("insert into bare values (?, ?)"), {i, QStringLiteral("x")});
    return t.nsecsElapsed() / 1e6 / count;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The database lives in a fresh directory under the current working directory rather than in
    // the system's temporary location, and is removed with `dir` at the end.
    QTemporaryDir dir(QDir::currentPath() + QStringLiteral("/timing-bench-XXXXXX"));
    // A fixed day, so the seeded dates and every figure come from the same data on each run.
    const QDate today(2026, 12, 11);
    Settings settings;
    settings.Pay = 1;
    settings.Name = settings.ALap = settings.Best = settings.ABest = settings.Clapbest = 1;

    {
        QSqlDatabase db = Database::open(dir.path());
        tableupdate(db);
        QElapsedTimer t;
        t.start();
        seedYear(db, today, kRiders, kArchiveRows, kTodayRows);
        // The seeding time printed below includes building the indexes.
        Database::ensureIndexes(db);
        std::printf("seeded %d archive rows (%d of today), %d riders in %.1f s\n", kArchiveRows, kTodayRows, kRiders,
                    t.elapsed() / 1000.0);

        TimingSession session(db, settings);
        t.restart();
        // Only start() is timed; the `practice` row count printed next is read after it has run.
        session.start(today);
        const double startMs = t.nsecsElapsed() / 1e6;
        std::printf("start-up steps: %.1f ms (practice %d rows, uc counter %d)\n", startMs,
                    selectValue(db, QStringLiteral("select count(*) from practice")).toInt(),
                    session.state().ucCounter);

        // The standings rebuild that every strike-out, restore and ranking
        // choice runs: the day's passings read and folded, `sanka` written.
        const int dayRows = selectValue(db, QStringLiteral("select count(*) from practice")).toInt();
        // Starts far above any real time, so the first round's result always replaces it and the
        // best of three is kept.
        double rebuildMs = 1e9;
        for (int round = 0; round < 3; ++round) {
            t.restart();
            setsanka(db);
            rebuildMs = std::min(rebuildMs, t.nsecsElapsed() / 1e6);
        }
        std::printf("standings rebuild over %d passings: %.1f ms (best of 3; target < 200)\n", dayRows, rebuildMs);

        // Batches with and without the decoder's readings in turn, so both
        // see the day grow alike: the readings add one insert (passinghealth).
        constexpr int kPassings = 3000;
        constexpr int kBatch = 250;
        qint64 clock = 60000000;
        qint64 withNs = 0;
        qint64 withoutNs = 0;
        // 6000 passings in batches of 250 that take turns, so 3000 go each way: i 0..249 with
        // readings, 250..499 without, and so on. Only the process() call is inside the timer.
        for (int i = 0; i < kPassings * 2; ++i) {
            // 300 riders × 37 ms gives each rider a lap of about 11.1 s.
            clock += 37; // a passing every 37 ms over 300 riders: laps of ~11 s
            const bool readings = (i / kBatch) % 2 == 0;
            t.restart();
            session.processor().process(QString::number(1000001 + i % kRiders), clock,
                                        readings ? std::optional(PassingSignal{30, 100}) : std::nullopt);
            (readings ? withNs : withoutNs) += t.nsecsElapsed();
        }
        // Divided by kPassings because each half got exactly 3000 passings.
        const double perPassingMs = withNs / 1e6 / kPassings;
        const double withoutMs = withoutNs / 1e6 / kPassings;
        std::printf("passings without readings: %.3f ms each\n", withoutMs);
        std::printf("passings with readings (passinghealth insert): %.3f ms each, %+.1f %%\n", perPassingMs,
                    (perPassingMs / withoutMs - 1) * 100);
        // Measured on the same database after the passings, so both figures see the same file.
        const double bareMs = bareDurableInsertMs(db, 1000);
        std::printf("passings: %.3f ms each, %.0f per second\n", perPassingMs, 1000.0 / perPassingMs);
        std::printf("bare durable single-row insert: %.3f ms\n", bareMs);
        // Compares a passing with readings against the bare insert; 2 means a passing costs twice
        // one insert.
        std::printf("ratio passing / bare insert: %.2f (target <= 2)\n", perPassingMs / bareMs);

        // A registered passing right after something that wrote beside the
        // day: an unregistered car's passing, and a rider edit at the desk.
        constexpr int kPairs = 40;
        qint64 afterRegisteredNs = 0, afterUnregisteredNs = 0, afterEditNs = 0;
        // Each round times three passings of a registered rider. The first follows another
        // registered rider, the second follows an id from 9000001 that is never seeded, and the
        // third follows an update to that rider's `puser` row. The clock moves 37 ms before each
        // passing.
        for (int i = 0; i < kPairs; ++i) {
            const QString rider = QString::number(1000001 + i % kRiders);
            session.processor().process(rider, clock += 37);
            t.restart();
            session.processor().process(QString::number(1000002 + i % kRiders), clock += 37);
            afterRegisteredNs += t.nsecsElapsed();
            session.processor().process(QString::number(9000001 + i), clock += 37);
            t.restart();
            session.processor().process(rider, clock += 37);
            afterUnregisteredNs += t.nsecsElapsed();
            execSql(db, QStringLiteral("update puser set passw=? where tpid=?"), {QString::number(i), rider});
            t.restart();
            session.processor().process(rider, clock += 37);
            afterEditNs += t.nsecsElapsed();
        }
        std::printf("a passing after a registered one: %.3f ms; after an unregistered car's: %.3f ms; after a rider "
                    "edit: %.3f ms\n",
                    afterRegisteredNs / 1e6 / kPairs, afterUnregisteredNs / 1e6 / kPairs, afterEditNs / 1e6 / kPairs);

        // Prints SQLite's plan for the two lookups a passing runs, with sample binds.
        printPlan(db, "rider", QStringLiteral("select * from puser where tpid=?"), {QStringLiteral("1000001")});
        printPlan(db, "standings update", QStringLiteral("update sanka set blap=1 where tpid=?"),
                  {QStringLiteral("1")});
    }
    // Runs after the block has ended, so its `db` handle no longer exists when the connection is
    // closed.
    Database::close();
    return 0;
}
