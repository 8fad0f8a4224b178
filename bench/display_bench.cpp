// From a decoder line written into the pty to its row on top of DBGrid1,
// then on the results screen with every list open, with a day of 20,000
// passings already in the tables. Prints median,
// p95 and worst over 200 passings, and the plans of the live queries.
#include "announce/recordingengine.h"
#include "common/clock.h"
#include "db/database.h"
#include "db/tableupdate.h"
#include "live/decoderlink.h"
#include "live/livelists.h"
#include "live/timingcontroller.h"
#include "queries/displayqueries.h"
#include "queries/resultsqueries.h"
#include "seed.h"
#include "settings/settings.h"
#include "sim/tracksim.h"
#include "timing/standings.h"
#include "ui/fonts.h"
#include "ui/tfprac.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <pty.h>
#include <unistd.h>

namespace {

constexpr int kRiders = 300;
constexpr int kTodayRows = 20000;
constexpr int kPassings = 200;

// Keeps the event loop turning for about ms milliseconds in slices of at most 5 ms, so timers,
// port reads and model refreshes run while the benchmark waits.
void runEvents(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// Times every event the UI thread handles (outermost only): the share of the
// wall-clock time it is busy rather than waiting for the next event.
class TimedApplication : public QApplication {
public:
    using QApplication::QApplication;
    // Only the outermost dispatch is timed: an event sent from inside a handler re-enters notify
    // with m_depth above 0 and goes straight through, so its time is not counted twice.
    bool notify(QObject *receiver, QEvent *event) override
    {
        if (!counting || m_depth > 0)
            return QApplication::notify(receiver, event);
        ++m_depth;
        QElapsedTimer t;
        t.start();
        const bool done = QApplication::notify(receiver, event);
        busyNs += t.nsecsElapsed();
        --m_depth;
        return done;
    }
    bool counting = false;
    qint64 busyNs = 0;

private:
    int m_depth = 0;
};

} // namespace

int main(int argc, char **argv)
{
    // An empty QT_QPA_PLATFORM falls back to the offscreen platform, so the window can be built
    // without a display; a platform that is already set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TimedApplication app(argc, argv);
    installFontSubstitutes();
    QTemporaryDir dir(QDir::currentPath() + QStringLiteral("/display-bench-XXXXXX"));
    const QDate today = QDate::currentDate();
    const FixedClock clock(QDateTime(today, QTime(10, 0)));
    {
        // The seeding handle lives in its own scope, so no QSqlDatabase copy is left when
        // Database::close removes the connection.
        QSqlDatabase db = Database::open(dir.path());
        tableupdate(db);
        seedYear(db, today, kRiders, kTodayRows, kTodayRows);
        Database::ensureIndexes(db);
    }
    Database::close();

    int master = -1, slave = -1;
    char name[256] = {};
    // The window opens the slave side by its name as its serial port, and the benchmark writes
    // decoder lines into the master side.
    if (::openpty(&master, &slave, name, nullptr, nullptr) != 0) {
        std::perror("openpty");
        return 1;
    }
    Settings settings;
    settings.Pay = 1;
    TimingOptions options;
    options.portDevice = QString::fromLocal8Bit(name);
    options.makeEngine = [] { return std::make_unique<RecordingEngine>(); };
    TFprac w(settings, dir.path(), clock, options);
    w.show();
    w.showPage(TFprac::Measurement);
    ::close(slave);
    // The slave descriptor has already been closed here, so an open port means the window holds
    // its own handle on the pty.
    if (!w.decoderLink() || !w.decoderLink()->isOpen()) {
        std::fprintf(stderr, "the port did not open\n");
        return 1;
    }
    auto *measurementGrid = w.findChild<QTableView *>(QStringLiteral("DBGrid1"));
    QAbstractItemModel *model = measurementGrid->model();
    std::printf("day in the grid: %d rows loaded of %d\n", model->rowCount(), kTodayRows);
    runEvents(300);

    QRandomGenerator rng(11);
    // The first column of the grid's top row is the newest passing's uc; each line written is
    // expected to come back on top with the next number.
    int uc = model->index(0, 0).data().toInt();
    quint32 record = 0;
    // Passings of the riders in turn, one at a time, timed from the line
    // written into the pty until the grid's top row is that passing.
    const auto measure = [&](QAbstractItemModel *grid, int ucColumn, bool shown, const char *what, int targetMs) {
        QList<double> ms, received;
        qint64 receivedAt = -1;
        // The signal handler only sets the mark to 0, and the polling loop below replaces it with
        // the elapsed time, so the reader time is accurate to one 2 ms slice; a passing the reader
        // never reported stays negative and sorts first.
        const QMetaObject::Connection seen =
            QObject::connect(w.controller(), &TimingController::rawMonitorChanged, [&] {
                if (receivedAt < 0)
                    receivedAt = 0; // marked below by the loop's timer
            });
        for (int i = 0; i < kPassings; ++i, ++record) {
            // The transponder cycles through the kRiders ids from 1000001, and the time grows by
            // 0.7 s per record, so every line is later than the one before.
            const QByteArray line = DecoderWire::passing("101", record, QByteArray::number(1000001 + record % kRiders),
                                                         QByteArray::number(40000 + record * 0.7, 'f', 3), 12, 80);
            QElapsedTimer t;
            t.start();
            if (::write(master, line.constData(), line.size()) != line.size())
                return false;
            ++uc;
            receivedAt = -1;
            // With shown false there is no grid to read, so the first cell of the passings list's
            // model stands in for the top row.
            const auto top = [&] {
                return shown ? grid->index(0, ucColumn).data().toInt()
                             : w.lists()->list(LiveLists::List::Passings).model()->index(0, 0).data().toInt();
            };
            while (top() != uc && t.elapsed() < 5000) {
                QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
                if (receivedAt == 0)
                    receivedAt = t.nsecsElapsed();
            }
            ms.append(t.nsecsElapsed() / 1e6);
            received.append(receivedAt / 1e6);
            // A random pause of 0 to 199 ms moves each write to a different point in the refresh
            // timer's cycle, so the spread covers both early and late arrivals.
            runEvents(int(rng.bounded(200))); // out of step with Timer1
        }
        QObject::disconnect(seen);
        std::sort(ms.begin(), ms.end());
        std::sort(received.begin(), received.end());
        // The percentile is taken by index: with 200 samples, p95 is element int(190.0), the
        // eleventh largest.
        std::printf("line written -> record reader: median %.1f ms, p95 %.1f ms, worst %.1f ms\n",
                    received[received.size() / 2], received[int(received.size() * 0.95)], received.last());
        std::printf("line written -> %s, %d passings: median %.1f ms, p95 %.1f ms, worst %.1f ms "
                    "(target p95 <= %d ms)\n",
                    what, kPassings, ms[ms.size() / 2], ms[int(ms.size() * 0.95)], ms.last(), targetMs);
        return true;
    };
    if (!measure(model, 0, true, "row on top of DBGrid1 (measurement screen)", 100))
        return 1;

    // The results screen with every list open: a run-length choice opens the
    // consecutive lists besides the passings, ranking, participants and bests.
    w.showPage(TFprac::Results);
    QElapsedTimer choosing;
    choosing.start();
    // Only the synchronous work of setCurrentIndex is timed; anything queued by the change runs in
    // the runEvents call that follows.
    w.findChild<QComboBox *>(QStringLiteral("CBoxsentaku"))->setCurrentIndex(2);
    std::printf("results screen: ranking choice with the standings rebuilt: %.1f ms\n", choosing.nsecsElapsed() / 1e6);
    runEvents(300);
    // The counter is read again from the passings list, which the measurement below polls instead
    // of a grid.
    uc = w.lists()->list(LiveLists::List::Passings).model()->index(0, 0).data().toInt();
    for (const char *g : {"DBGrid7", "DBGrid15", "DBGrid16", "DBGrid9", "DBGrid12", "DBGrid13"})
        std::printf("  %s: %d rows loaded\n", g,
                    w.findChild<QTableView *>(QString::fromLatin1(g))->model()->rowCount());
    if (!measure(nullptr, 0, false, "refreshed results screen (DBGrid7 and every list)", 250))
        return 1;

    // A burst at the line's ceiling, 24 records a second for ten seconds:
    // how much of the time the UI thread is busy (not waiting for events).
    {
        QElapsedTimer wall;
        constexpr int kBurstPerSecond = 24;
        constexpr int kBurstSeconds = 10;
        // The top row's uc before the burst; its difference from the top after the burst is the
        // number of rows that reached the grid.
        const int before = model->index(0, 0).data().toInt();
        app.busyNs = 0;
        app.counting = true;
        wall.start();
        for (int i = 0; i < kBurstPerSecond * kBurstSeconds; ++i) {
            const QByteArray line =
                DecoderWire::passing("101", quint32(kPassings + i), QByteArray::number(1000001 + i % kRiders),
                                     QByteArray::number(50000 + i * 0.7, 'f', 3), 12, 80);
            if (::write(master, line.constData(), line.size()) != line.size())
                return 1;
            // Idle until the next line is due, as the program would be.
            const qint64 due = qint64(i + 1) * 1000 / kBurstPerSecond - wall.elapsed();
            if (due > 0) {
                // Waiting inside a nested event loop lets the program handle the port while it
                // waits, and time spent blocked for the next event falls outside notify, so it
                // counts as idle.
                QEventLoop loop;
                QTimer::singleShot(int(due), Qt::PreciseTimer, &loop, &QEventLoop::quit);
                loop.exec();
            }
        }
        {
            // 300 ms more lets the last lines' work run before counting stops.
            QEventLoop loop;
            QTimer::singleShot(300, &loop, &QEventLoop::quit);
            loop.exec();
        }
        app.counting = false;
        const double seconds = wall.nsecsElapsed() / 1e9;
        const qint64 busyNs = app.busyNs;
        // The busy share is busy seconds over wall seconds; for example, 2.5 s busy in a 10.3 s
        // burst prints 24.3%.
        std::printf("burst of %d records/s for %d s: %d rows reached the grid; UI thread busy %.1f%% of the time "
                    "(target < 50%%)\n",
                    kBurstPerSecond, kBurstSeconds, model->index(0, 0).data().toInt() - before,
                    100.0 * busyNs / 1e9 / seconds);
    }

    {
        // The plans are printed on the window's own "DB" connection, the one the live queries run
        // on.
        const QSqlDatabase db = QSqlDatabase::database(QStringLiteral("DB"));
        for (const auto &[what, q] : {std::pair{"Qtime", MeasurementQueries::passingList(false, today)},
                                      std::pair{"Qtop", MeasurementQueries::fastLaps(false, today)},
                                      std::pair{"Qmi", MeasurementQueries::unregistered()}})
            printPlan(db, what, q.sql, q.binds);
        std::printf("results screen:\n");
        const QString all = kAllClasses;
        for (const auto &[what, q] :
             {std::pair{"Qtime", ResultsQueries::passingList(false, today, all)},
              std::pair{"Qtop", ResultsQueries::lapRanking(false, today, all)},
              std::pair{"Qtop (period choice)",
                        ResultsQueries::chosenRanking(ResultsQueries::Ranking::PeriodTime, today, all)},
              std::pair{"Qprt", ResultsQueries::participants(false, all)},
              std::pair{"Qperiod", ResultsQueries::periodResults(false, all)},
              std::pair{"Qbest", ResultsQueries::bestLaps(false, all)},
              std::pair{"Qclap", ResultsQueries::consecutiveRanking(ResultsQueries::Ranking::Run2, today, all)},
              std::pair{"QBClap", ResultsQueries::consecutiveBests(ResultsQueries::Ranking::Run2, all)},
              std::pair{"Qtime (ranking row clicked)", ResultsQueries::riderPassings(today, "1000001", "Rider 1")},
              std::pair{"Qprt (search)", ResultsQueries::search(QStringLiteral("12"), false)},
              std::pair{"class list", ResultsQueries::classes()}})
            printPlan(db, what, q.sql, q.binds);
    }
    // Timing is closed while the master side is still open, before the pty is torn down.
    w.closeTiming();
    ::close(master);
    return 0;
}
