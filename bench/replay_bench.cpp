// `--replay` of a 50,000-passing capture of 40 cars (everyone timed), run by
// the program itself: the first run into an empty folder, then the same
// capture again over the same folder (everything stored already). Prints
// the wall time of each run and the rows stored.
#include "db/database.h"
#include "db/sql.h"
#include "sim/tracksim.h"

#include <QCoreApplication>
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
    const QString folder = dir.filePath(QStringLiteral("data"));
    QDir().mkpath(folder);
    {
        QFile ini(folder + QStringLiteral("/Lapdesk.ini"));
        if (!ini.open(QIODevice::WriteOnly))
            return 1;
        ini.write("[Env]\r\nPay=1\r\n");
    }
    const double first = replaySeconds(folder, capture);
    const qint64 rowsFirst = storedRows(folder);
    const double again = replaySeconds(folder, capture);
    const qint64 rowsAgain = storedRows(folder);
    std::printf("--replay of %d passings of %d cars\n", kPassings, kCars);
    std::printf("  first run:                   %6.1f s, %lld rows stored\n", first, qlonglong(rowsFirst));
    std::printf("  again over the same folder:  %6.1f s, %lld rows stored (unchanged: %s)\n", again,
                qlonglong(rowsAgain), rowsAgain == rowsFirst ? "yes" : "NO");
    return 0;
}
