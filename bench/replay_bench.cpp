// `--replay` of a 50,000-passing capture of 40 cars (everyone timed), run by
// the program itself: the first run into an empty folder, then the same
// capture again over the same folder (everything stored already). Then the
// same passings as a decoder journal: into an empty folder, again over it
// (what a start-up's heal pays when nothing is missing), and into a folder
// that lacks only the first passing (the worst heal: every row timed again).
// Prints the wall time of each run and the rows stored.
#include "common/clock.h"
#include "db/database.h"
#include "db/sql.h"
#include "live/decoderjournal.h"
#include "sim/tracksim.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <cstdio>

namespace {

constexpr int kPassings = 50000;
constexpr int kCars = 40;

double replaySeconds(const QString &dir, const QString &capture)
{
    QProcess p;
    QElapsedTimer t;
    t.start();
    p.start(QStringLiteral(KYTE_BIN), {QStringLiteral("--data-dir"), dir, QStringLiteral("--replay"), capture});
    if (!p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        std::fprintf(stderr, "replay failed: %s\n", p.readAllStandardError().constData());
        return -1;
    }
    return t.nsecsElapsed() / 1e9;
}

qint64 storedRows(const QString &dir)
{
    qint64 n = 0;
    {
        const QSqlDatabase db = Database::open(dir, QStringLiteral("peek"));
        n = selectValue(db, QStringLiteral("select count(*) from practice2")).toLongLong();
    }
    Database::close(QStringLiteral("peek"));
    return n;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir(QDir::currentPath() + QStringLiteral("/replay-bench-XXXXXX"));
    const QString capture = dir.filePath(QStringLiteral("capture.txt"));
    {
        QFile f(capture);
        if (!f.open(QIODevice::WriteOnly))
            return 1;
        QRandomGenerator rng(5);
        double seconds = 36000;
        for (int i = 0; i < kPassings; ++i) {
            seconds += 0.05 + rng.bounded(0.55);
            f.write(DecoderWire::passing("101", quint32(i + 1), QByteArray::number(2000001 + rng.bounded(kCars)),
                                         QByteArray::number(seconds, 'f', 3), 20, 80));
        }
    }
    const auto makeFolder = [&dir](const QString &name) {
        const QString folder = dir.filePath(name);
        QDir().mkpath(folder);
        QFile ini(folder + QStringLiteral("/Lapdesk.ini"));
        if (ini.open(QIODevice::WriteOnly))
            ini.write("[Env]\r\nPay=1\r\n");
        return folder;
    };
    const QString folder = makeFolder(QStringLiteral("data"));
    const double first = replaySeconds(folder, capture);
    const qint64 rowsFirst = storedRows(folder);
    const double again = replaySeconds(folder, capture);
    const qint64 rowsAgain = storedRows(folder);
    std::printf("--replay of %d passings of %d cars\n", kPassings, kCars);
    std::printf("  first run:                   %6.1f s, %lld rows stored\n", first, qlonglong(rowsFirst));
    std::printf("  again over the same folder:  %6.1f s, %lld rows stored (unchanged: %s)\n", again,
                qlonglong(rowsAgain), rowsAgain == rowsFirst ? "yes" : "NO");

    // The journal of a run that died: every line one receive event.
    const auto journalOf = [&](const QString &name, bool withFirst) {
        const QString where = dir.filePath(name);
        const FixedClock clock(QDateTime(QDate(2026, 12, 11), QTime(10, 0)));
        DecoderJournal journal(where, QDate(2026, 12, 11), clock);
        journal.open();
        journal.started();
        journal.connected(QStringLiteral("/dev/ttyUSB0"), false);
        QFile f(capture);
        if (f.open(QIODevice::ReadOnly)) {
            for (bool firstLine = true; !f.atEnd(); firstLine = false) {
                const QByteArray line = f.readLine();
                if (!firstLine || withFirst)
                    journal.received(line);
            }
        }
        return journal.path();
    };
    const QString whole = journalOf(QStringLiteral("journal-whole"), true);
    const QString lacking = journalOf(QStringLiteral("journal-lacking"), false);
    const QString fresh = makeFolder(QStringLiteral("fresh"));
    const double journalFirst = replaySeconds(fresh, whole);
    const double journalAgain = replaySeconds(fresh, whole);
    const QString healed = makeFolder(QStringLiteral("healed"));
    replaySeconds(healed, lacking);
    const double healAll = replaySeconds(healed, whole);
    std::printf("--replay of the same passings as a decoder journal\n");
    std::printf("  into an empty folder:        %6.1f s, %lld rows stored\n", journalFirst,
                qlonglong(storedRows(fresh)));
    std::printf("  again (nothing missing):     %6.1f s\n", journalAgain);
    std::printf("  first passing missing:       %6.1f s, %lld rows stored (all timed again)\n", healAll,
                qlonglong(storedRows(healed)));
    return 0;
}
