// The live view under load: the program timing without a window on a
// decoder pty, its web view on, a decoder line every 100 ms. Rounds without
// and with 200 WebSocket clients on /live, alternating. Prints, for the
// rounds with clients, the time from writing a decoder line to its message
// at the clients (every client, every passing: median, p95, max); and for
// each round the CPU time the program spent per passing: its main thread
// (the passing processor), its web thread and the whole process.
#include "datafolder.h"
#include "headlessprogram.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTimer>
#include <QWebSocket>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

constexpr int kRiders = 20;
constexpr int kPassingsPerRound = 150;
constexpr int kEveryMs = 100;
constexpr int kClients = 200;

QByteArray rider(int i)
{
    return QByteArray::number(2000001 + i);
}

// CPU time in ns a thread has run (the scheduler's own count).
qint64 threadNs(qint64 pid, const QString &tid)
{
    QFile f(QStringLiteral("/proc/%1/task/%2/schedstat").arg(pid).arg(tid));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    return f.readAll().split(' ').value(0).toLongLong();
}

struct Cpu {
    qint64 main = 0, web = 0, all = 0;
};

Cpu cpuOf(qint64 pid)
{
    Cpu c;
    for (const QString &tid :
         QDir(QStringLiteral("/proc/%1/task").arg(pid)).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const qint64 ns = threadNs(pid, tid);
        c.all += ns;
        QFile comm(QStringLiteral("/proc/%1/task/%2/comm").arg(pid).arg(tid));
        comm.open(QIODevice::ReadOnly);
        if (tid.toLongLong() == pid)
            c.main = ns;
        else if (comm.readAll().trimmed() == "web")
            c.web = ns;
    }
    return c;
}

double percentile(QList<double> v, double p)
{
    if (v.isEmpty())
        return -1;
    std::sort(v.begin(), v.end());
    return v[std::min<qsizetype>(v.size() - 1, qsizetype(p * (v.size() - 1) + 0.5))];
}

struct Round {
    int clients = 0;
    Cpu cpu;
    int passings = 0;
    QList<double> latencies; // ms
    int missing = 0;         // messages that did not come
};

Round runRound(HeadlessProgram &program, int clients, int &record, double &decoderSeconds)
{
    Round r;
    r.clients = clients;
    std::vector<std::unique_ptr<QWebSocket>> sockets;
    QList<int> heard(clients, 0);
    QList<qint64> writtenAt; // ns on `clock`, one per line
    QElapsedTimer clock;
    clock.start();
    for (int c = 0; c < clients; ++c) {
        auto ws = std::make_unique<QWebSocket>();
        QObject::connect(ws.get(), &QWebSocket::textMessageReceived, ws.get(), [&, c](const QString &m) {
            const qint64 at = clock.nsecsElapsed();
            if (!m.contains(QLatin1String(R"("type":"passing")")))
                return;
            const int k = heard[c]++;
            if (k < writtenAt.size())
                r.latencies << (at - writtenAt[k]) / 1e6;
        });
        ws->open(QUrl(QStringLiteral("ws://127.0.0.1:%1/live").arg(program.webPort)));
        sockets.push_back(std::move(ws));
    }
    QDeadlineTimer connecting(30000);
    while (!connecting.hasExpired() && !std::all_of(sockets.begin(), sockets.end(), [](const auto &s) {
        return s->state() == QAbstractSocket::ConnectedState;
    }))
        QTest::qWait(20);
    QTest::qWait(500); // the server's side of the last ones, and a quiet start

    const Cpu before = cpuOf(program.process.processId());
    QTimer lines;
    lines.setTimerType(Qt::PreciseTimer);
    lines.setInterval(kEveryMs);
    int sent = 0;
    QObject::connect(&lines, &QTimer::timeout, [&] {
        const int i = record % kRiders;
        decoderSeconds += 12.0 / kRiders; // each rider laps in 12 s of decoder time
        const QByteArray line = decoderLine(rider(i), decoderSeconds, quint32(++record));
        writtenAt << clock.nsecsElapsed();
        program.decoder.send(line);
        if (++sent == kPassingsPerRound)
            lines.stop();
    });
    lines.start();
    while (lines.isActive())
        QTest::qWait(10);
    // The last messages, then the program at rest again.
    QDeadlineTimer settling(5000);
    while (!settling.hasExpired() && clients &&
           !std::all_of(heard.begin(), heard.end(), [](int n) { return n >= kPassingsPerRound; }))
        QTest::qWait(10);
    QTest::qWait(clients ? 200 : 1000);
    const Cpu after = cpuOf(program.process.processId());
    r.cpu = {after.main - before.main, after.web - before.web, after.all - before.all};
    r.passings = sent;
    for (const int n : heard)
        r.missing += std::max(0, kPassingsPerRound - n);
    for (auto &s : sockets)
        s->close();
    QTest::qWait(500);
    return r;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir(QDir::currentPath() + QStringLiteral("/web-bench-XXXXXX"));
    QList<RiderRow> riders;
    for (int i = 0; i < kRiders; ++i)
        riders.append({QString::fromLatin1(rider(i)), QStringLiteral("R%1").arg(i + 1), QStringLiteral("ｱ"),
                       QString::number(i + 1)});
    registerRiders(dir.path(), riders);
    HeadlessProgram program;
    if (!program.start(QStringLiteral(KYTE_BIN), dir.path())) {
        std::fprintf(stderr, "the program did not start\n");
        return 1;
    }
    QTest::qWait(1000);
    int record = 0;
    double decoderSeconds = 36000;
    std::printf("%d passings a round, one every %d ms, %d riders; program pid %lld\n", kPassingsPerRound, kEveryMs,
                kRiders, qint64(program.process.processId()));
    std::printf("%-8s %8s %14s %14s %14s %10s %10s %10s %8s\n", "clients", "passings", "main us/pass", "web us/pass",
                "all us/pass", "median ms", "p95 ms", "max ms", "missing");
    QList<Round> rounds;
    for (const int clients : {0, kClients, 0, kClients, 0, kClients}) {
        const Round r = runRound(program, clients, record, decoderSeconds);
        rounds << r;
        const double n = r.passings;
        std::printf("%-8d %8d %14.0f %14.0f %14.0f %10.1f %10.1f %10.1f %8d\n", r.clients, r.passings,
                    r.cpu.main / n / 1000, r.cpu.web / n / 1000, r.cpu.all / n / 1000, percentile(r.latencies, 0.5),
                    percentile(r.latencies, 0.95), percentile(r.latencies, 1.0), r.missing);
        std::fflush(stdout);
    }
    Cpu without, with;
    QList<double> latencies;
    int passings = 0;
    for (const Round &r : rounds) {
        Cpu &c = r.clients ? with : without;
        c.main += r.cpu.main;
        c.web += r.cpu.web;
        c.all += r.cpu.all;
        latencies += r.latencies;
        passings += r.clients ? 0 : r.passings;
    }
    const double n = passings; // the same number both ways
    std::printf("\nwithout clients: main %.0f us, web %.0f us, process %.0f us per passing\n", without.main / n / 1000,
                without.web / n / 1000, without.all / n / 1000);
    std::printf("with %d clients: main %.0f us, web %.0f us, process %.0f us per passing\n", kClients,
                with.main / n / 1000, with.web / n / 1000, with.all / n / 1000);
    std::printf("main thread (passing processor) with clients: %+.1f %%; whole process: %+.1f %%\n",
                100.0 * (with.main - without.main) / without.main, 100.0 * (with.all - without.all) / without.all);
    std::printf("decoder line to message at %d clients, %lld messages: median %.1f ms, p95 %.1f ms, max %.1f ms\n",
                kClients, qint64(latencies.size()), percentile(latencies, 0.5), percentile(latencies, 0.95),
                percentile(latencies, 1.0));
    const QString stored = peekRows(dir.path(), QStringLiteral("select count(*) from practice")).value(0);
    std::printf("passings written %d, stored %s\n", record, qPrintable(stored));
    return program.stop() == 0 ? 0 : 1;
}
