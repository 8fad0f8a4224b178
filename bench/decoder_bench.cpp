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
// decoded and taken off the queue as the passing processor does. Returns
// seconds; `decoded` counts the passings that came out.
double pass(const QByteArray &bytes, qsizetype chunk, int *decoded)
{
    QElapsedTimer t;
    t.start();
    RecordReader reader;
    TimeBase base;
    *decoded = 0;
    for (qsizetype at = 0; at < bytes.size(); at += chunk) {
        const QByteArray event = bytes.mid(at, chunk);
        reader.receive(event);
        while (!reader.records().isEmpty()) {
            if (decodeRecord(reader.records().first(), base))
                ++*decoded;
            reader.records().removeFirst();
        }
    }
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

    // The receive path with the decoder journal on: each receive event is
    // appended to the day's file before its records are timed. At the
    // decoder's pace (at most 24 lines a second) what counts is the cost of
    // one event, so each is timed on its own.
    QTemporaryDir dir(QDir::currentPath() + QStringLiteral("/decoder-bench-XXXXXX"));
    const SystemClock clock;
    constexpr int kJournalLines = 1500;
    constexpr int kLinesPerSecond = 24;
    QByteArray lines = bytes.left(static_cast<qsizetype>(kJournalLines * bytesPerRecord * 1.2));
    std::printf("\nwith the decoder journal on (file in %s), %d lines:\n", qPrintable(dir.path()), kJournalLines);
    std::printf("%-22s %10s %10s %10s %10s %16s\n", "receive events of", "median ms", "p99 ms", "max ms", "lines/s",
                "ms per s at 24/s");
    int day = 0;
    for (const qsizetype chunk : {qsizetype(8), qsizetype(-1)}) {
        DecoderJournal journal(dir.path(), QDate(2026, 1, 1).addDays(day++), clock, qint64(1) << 40);
        journal.open();
        QList<double> costs; // ms per line: the events that make up one line together
        QElapsedTimer all;
        all.start();
        qsizetype at = 0;
        for (int n = 0; n < kJournalLines; ++n) {
            const qsizetype end = lines.indexOf('\n', at) + 1;
            const QByteArray line = lines.mid(at, end - at);
            at = end;
            QElapsedTimer t;
            t.start();
            const qsizetype step = chunk < 0 ? line.size() : chunk;
            for (qsizetype i = 0; i < line.size(); i += step)
                journal.received(line.mid(i, step));
            costs.append(double(t.nsecsElapsed()) / 1e6);
        }
        QElapsedTimer last;
        last.start();
        journal.flush();
        const double flushMs = double(last.nsecsElapsed()) / 1e6;
        const double total = double(all.nsecsElapsed()) / 1e9;
        std::sort(costs.begin(), costs.end());
        double sum = 0;
        for (const double c : std::as_const(costs))
            sum += c;
        std::printf("%-22s %10.3f %10.3f %10.3f %10.0f %16.2f\n",
                    qPrintable(chunk < 0 ? QStringLiteral("one line") : QStringLiteral("%1 bytes").arg(chunk)),
                    costs[costs.size() / 2], costs[costs.size() * 99 / 100], costs.constLast(), kJournalLines / total,
                    sum / kJournalLines * kLinesPerSecond);
        std::printf("%-22s %10.3f ms (what was still buffered)\n", "  flush at the end", flushMs);
    }
    return 0;
}
