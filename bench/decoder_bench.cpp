// Record reader throughput: a burst of decoder lines through receive and
// decode, next to what the serial line itself can carry. Prints its figures;
// asserts nothing.
#include "common/clock.h"
#include "decoder/recorddecode.h"
#include "decoder/recordreader.h"
#include "live/decoderjournal.h"
#include "sim/tracksim.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kRecords = 200000;
// 9600 bit/s, 8N1: ten bits on the wire per byte.
constexpr double kLineBytesPerSecond = 9600.0 / 10.0;

QByteArray burst(int records, int *passings)
{
    TrackOptions o;
    o.seed = 3;
    o.transponders.clear();
    for (int i = 1; i <= 50; ++i)
        o.transponders.append(QByteArray::number(1000000 + i));
    TrackModel track(o);
    QByteArray out;
    *passings = 0;
    for (quint32 n = 1; n <= static_cast<quint32>(records); ++n) {
        const TrackEvent e = track.next();
        const QByteArray seconds = DecoderWire::secondsText(36000000 + e.atMs);
        if (e.kind == TrackEvent::Passing) {
            out += DecoderWire::passing("101", n, e.tpid, seconds, e.hits, e.strength);
            ++*passings;
        } else {
            out += DecoderWire::status("101", n, seconds, e.strength);
        }
    }
    return out;
}

// One pass: the bytes in receive events of `chunk` bytes, every record
// decoded and taken off the queue as the passing processor does; with a
// journal, every receive event is written to it first, as the link does.
// Returns seconds (the journal's last flush and close included); `decoded`
// counts the passings that came out.
double pass(const QByteArray &bytes, qsizetype chunk, int *decoded, DecoderJournal *journal = nullptr)
{
    QElapsedTimer t;
    t.start();
    RecordReader reader;
    TimeBase base;
    *decoded = 0;
    for (qsizetype at = 0; at < bytes.size(); at += chunk) {
        const QByteArray event = bytes.mid(at, chunk);
        if (journal)
            journal->received(event);
        reader.receive(event);
        while (!reader.records().isEmpty()) {
            if (decodeRecord(reader.records().first(), base))
                ++*decoded;
            reader.records().removeFirst();
        }
    }
    if (journal)
        journal->flush();
    return static_cast<double>(t.nsecsElapsed()) / 1e9;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    int passings = 0;
    const QByteArray bytes = burst(kRecords, &passings);
    const double bytesPerRecord = static_cast<double>(bytes.size()) / kRecords;
    const double lineRecords = kLineBytesPerSecond / bytesPerRecord;
    std::printf("burst: %d lines (%d passings), %lld bytes, %.1f bytes per line\n", kRecords, passings,
                static_cast<long long>(bytes.size()), bytesPerRecord);
    std::printf("serial line ceiling: 9600 bit/s 8N1 = %.0f bytes/s = %.1f lines/s\n", kLineBytesPerSecond,
                lineRecords);
    std::printf("%-28s %14s %12s %s\n", "receive events of", "lines/s", "x line", "passings decoded");
    for (const qsizetype chunk : {qsizetype(1), qsizetype(8), qsizetype(64), qsizetype(4096)}) {
        double best = 1e9;
        int decoded = 0;
        for (int run = 0; run < 3; ++run)
            best = std::min(best, pass(bytes, chunk, &decoded));
        const double rate = kRecords / best;
        std::printf("%-28s %14.0f %12.0f %d\n", qPrintable(QStringLiteral("%1 bytes").arg(chunk)), rate,
                    rate / lineRecords, decoded);
    }
    // Everything in one receive event, as after the program was busy and a
    // long burst waited in the port.
    for (const int wanted : {1000, 10000, 50000}) {
        QByteArray part = bytes.left(static_cast<qsizetype>(wanted * bytesPerRecord));
        part.truncate(part.lastIndexOf('\n') + 1);
        const auto lines = static_cast<int>(part.count('\n'));
        int decoded = 0;
        const double s = pass(part, part.size(), &decoded);
        const double rate = lines / s;
        std::printf("%-28s %14.0f %12.0f %d\n", qPrintable(QStringLiteral("one event of %1 lines").arg(lines)), rate,
                    rate / lineRecords, decoded);
    }

    // The receive path with the decoder journal on: every receive event is
    // appended to the day's file (buffered, written out in blocks).
    QTemporaryDir dir(QDir::currentPath() + QStringLiteral("/decoder-bench-XXXXXX"));
    const SystemClock clock;
    std::printf("\nwith the decoder journal on (file in %s):\n", qPrintable(dir.path()));
    std::printf("%-28s %14s %12s %s\n", "receive events of", "lines/s", "x line", "journal bytes per line byte");
    int day = 0;
    for (const qsizetype chunk : {qsizetype(1), qsizetype(8), qsizetype(40), qsizetype(4096)}) {
        double best = 1e9;
        int decoded = 0;
        qint64 written = 0;
        for (int run = 0; run < 3; ++run) {
            DecoderJournal journal(dir.path(), QDate(2026, 1, 1).addDays(day++), clock, qint64(1) << 40);
            journal.open();
            best = std::min(best, pass(bytes, chunk, &decoded, &journal));
            written = QFileInfo(journal.path()).size();
        }
        const double rate = kRecords / best;
        std::printf("%-28s %14.0f %12.0f %.2f%s\n", qPrintable(QStringLiteral("%1 bytes").arg(chunk)), rate,
                    rate / lineRecords, double(written) / double(bytes.size()),
                    rate / lineRecords >= 1000 ? "" : "   (below 1000x the line)");
    }
    return 0;
}
