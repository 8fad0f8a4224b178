// The write-ahead log over a day of 50,000 passings fed through the decoder
// pty at full speed: with the start page shown (no grid open), and with the
// measurement screen and then the results screen with every list open.
// Prints the largest and the final size of Lapdesk.db-wal for each.
#include "announce/recordingengine.h"
#include "common/clock.h"
#include "db/database.h"
#include "live/decoderlink.h"
#include "live/timingcontroller.h"
#include "settings/settings.h"
#include "sim/tracksim.h"
#include "ui/fonts.h"
#include "ui/tfprac.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <pty.h>
#include <unistd.h>

namespace {

// 50,000 / 500 gives 100 chunks, and the half-way point 25,000 falls on a chunk start, so `then`
// runs exactly once.
constexpr int kPassings = 50000;
constexpr int kChunk = 500;
constexpr int kCars = 40;

// A day that stops early returns these zeros, so it prints 0.0 MB and 0 passings.
struct Figures {
    qint64 maxWal = 0, finalWal = 0, stored = 0;
    double seconds = 0;
};

// The master end is non-blocking, so a full pty gives EAGAIN or a zero-length write. Processing
// events then lets the program read its side and make room. Any other error returns false.
bool writeAll(int fd, const QByteArray &bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n > 0)
            done += n;
        else if (n < 0 && errno != EAGAIN)
            return false;
        else
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// `then` is called half-way through the day (a page change).
Figures runDay(const QString &dir, TFprac::Page first, const std::function<void(TFprac &)> &then)
{
    Figures f;
    int master = -1, slave = -1;
    char name[256] = {};
    // A failed openpty returns zero figures. O_NONBLOCK on the master keeps writeAll from blocking
    // the one thread that also runs the program's event loop.
    if (::openpty(&master, &slave, name, nullptr, nullptr) != 0)
        return f;
    ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);
    const SystemClock clock;
    Settings settings;
    settings.Pay = 1; // everyone timed: the cars register themselves
    TimingOptions options;
    options.portDevice = QString::fromLocal8Bit(name);
    options.makeEngine = [] { return std::make_unique<RecordingEngine>(); };
    const QString wal = dir + QStringLiteral("/Lapdesk.db-wal");
    {
        TFprac w(settings, dir, clock, options);
        w.show();
        w.showPage(TFprac::Measurement); // starts the timing and opens the port
        w.showPage(first);
        ::close(slave);
        // Without an open link no passing could be read, so the day stops with zero figures.
        if (!w.decoderLink() || !w.decoderLink()->isOpen()) {
            std::fprintf(stderr, "the port did not open\n");
            return f;
        }
        // The fixed seed makes every run, and both days, write the same cars and times.
        QRandomGenerator rng(5);
        double seconds = 36000;
        QElapsedTimer wall;
        wall.start();
        for (int i = 0; i < kPassings; i += kChunk) {
            if (i == kPassings / 2 && then)
                then(w);
            QByteArray chunk;
            for (int k = 0; k < kChunk; ++k) {
                // Each passing comes 0.05 to 0.6 s of decoder time after the last, for one of the
                // cars 2000001 to 2000040.
                seconds += 0.05 + rng.bounded(0.55);
                chunk +=
                    DecoderWire::passing("101", quint32(i + k + 1), QByteArray::number(2000001 + rng.bounded(kCars)),
                                         QByteArray::number(seconds, 'f', 3), 20, 80);
            }
            if (!writeAll(master, chunk))
                return f;
            RecordReader &reader = w.controller()->reader();
            QElapsedTimer waiting;
            waiting.start();
            // A chunk is done once the reader has taken every line written so far, e.g. 1,000
            // after the second chunk, and holds no record still waiting. 30 s without that ends
            // the day.
            while (reader.lineCount() < i + kChunk || !reader.records().isEmpty()) {
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
                if (waiting.elapsed() > 30000) {
                    std::fprintf(stderr, "the passings were not processed\n");
                    return f;
                }
            }
            // The log is measured only at chunk ends, so maxWal is the largest of 100 samples.
            f.maxWal = std::max(f.maxWal, QFileInfo(wal).size());
        }
        f.seconds = wall.nsecsElapsed() / 1e9;
        f.stored = w.controller()->session().state().ucCounter;
        // This is read before closeTiming, so it is the size while timing is still open.
        f.finalWal = QFileInfo(wal).size();
        w.closeTiming();
    }
    ::close(master);
    return f;
}

void print(const char *what, const Figures &f)
{
    // Sizes are in units of 1,048,576 bytes, e.g. 67,108,864 bytes prints 64.0.
    std::printf("%-58s %6.1f MB max, %6.1f MB at the end; %lld passings stored in %.1f s\n", what, f.maxWal / 1048576.0,
                f.finalWal / 1048576.0, qlonglong(f.stored), f.seconds);
}

} // namespace

int main(int argc, char **argv)
{
    // Offscreen is used unless a platform is already set, so the windows open without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    installFontSubstitutes();
    std::printf("write-ahead log over a day of %d passings of %d cars (target: under 64 MB)\n", kPassings, kCars);
    {
        // Each day gets a fresh folder under the working directory, removed when the block ends,
        // so the second day starts without the first one's database.
        QTemporaryDir dir(QDir::currentPath() + QStringLiteral("/wal-bench-XXXXXX"));
        print("start page shown, no grid open:", runDay(dir.path(), TFprac::Start, {}));
    }
    {
        QTemporaryDir dir(QDir::currentPath() + QStringLiteral("/wal-bench-XXXXXX"));
        print("measurement screen, then results screen with every list:",
              runDay(dir.path(), TFprac::Measurement, [](TFprac &w) {
                  w.showPage(TFprac::Results);
                  // A run-length choice opens the consecutive lists as well.
                  w.findChild<QComboBox *>(QStringLiteral("CBoxsentaku"))->setCurrentIndex(2);
              }));
    }
    return 0;
}
