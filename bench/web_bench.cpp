// The live view under load: the program timing without a window on a
// decoder pty, its web view on, a decoder line every 100 ms. Three parts,
// chosen by the first argument (all of them when none is given):
//
//  compare  rounds without and with 200 phones on /live, alternating. Prints,
//           for the rounds with phones, the time from writing a decoder line
//           to its message at the phones (every phone, every passing: median,
//           p95, max); and for each round the CPU time the program spent per
//           passing: its main thread (the passing processor), its web thread
//           and the whole process.
//  churn    200 phones open /live and leave again, 10,000 times in all (or as
//           many as the second argument says), while
//           the passings come; then whether the view still answers /api/day
//           and a new /live, and the program's files and memory before and
//           after.
//  stored   the CPU per passing with 200 phones on /live, and without, on a
//           day that already holds 1,000, 10,000 and 100,000 passings (or
//           the numbers that follow "stored").
//
// Each phone comes from an address of its own on the loopback network
// (127.0.0.2 and up), as phones on the track's LAN do: the view takes at most
// 32 connections from one address.
#include "datafolder.h"
#include "db/database.h"
#include "db/tableupdate.h"
#include "headlessprogram.h"
#include "localhttp.h"
#include "seed.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <unistd.h>

namespace {

constexpr int kRiders = 20;
constexpr int kPassingsPerRound = 150;
constexpr int kEveryMs = 100;
constexpr int kClients = 200;

QByteArray rider(int i)
{
    return QByteArray::number(2000001 + i);
}

// A phone following /live: a WebSocket client of its own over a TCP socket
// bound to its address (QWebSocket cannot choose one). It reads the text
// messages and answers nothing; leaving, it sends a close frame and waits for
// the view to close the connection.
class Phone {
public:
    Phone(const QHostAddress &from, quint16 port) : m_from(from), m_port(port) {}

    std::function<void(const QByteArray &)> onText;
    std::function<void()> onOpened;
    std::function<void(bool wasOpen)> onClosed;

    bool isOpen() const { return m_open; }
    bool isIdle() const { return !m_socket; }
    // Context of what is timed on the phone's behalf: gone with it.
    QObject guard;

    void open()
    {
        m_socket = std::make_unique<QTcpSocket>();
        m_open = false;
        m_buffer.clear();
        m_message.clear();
        QTcpSocket *s = m_socket.get();
        QObject::connect(s, &QTcpSocket::connected, s, [this, s] {
            s->write("GET /live HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(m_port) +
                     "\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                     "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n");
        });
        QObject::connect(s, &QTcpSocket::readyRead, s, [this] { read(); });
        QObject::connect(s, &QTcpSocket::disconnected, s, [this] { ended(); });
        QObject::connect(s, &QTcpSocket::errorOccurred, s, [this](QAbstractSocket::SocketError e) {
            if (e != QAbstractSocket::RemoteHostClosedError)
                ended();
        });
        if (!s->bind(m_from, 0)) {
            QTimer::singleShot(0, s, [this] { ended(); });
            return;
        }
        s->connectToHost(QHostAddress::LocalHost, m_port);
    }

    void close()
    {
        if (!m_socket)
            return;
        if (!m_open) {
            m_socket->abort();
            ended();
            return;
        }
        // A masked close frame, code 1000.
        const char frame[] = {char(0x88), char(0x82), 1, 2, 3, 4, char(0x03 ^ 1), char(0xe8 ^ 2)};
        m_socket->write(frame, sizeof frame);
        QTcpSocket *s = m_socket.get();
        QTimer::singleShot(5000, s, [s] { s->abort(); });
    }

private:
    void read()
    {
        m_buffer += m_socket->readAll();
        if (!m_open) {
            const qsizetype end = m_buffer.indexOf("\r\n\r\n");
            if (end < 0)
                return;
            if (!m_buffer.startsWith("HTTP/1.1 101")) {
                m_socket->abort();
                return;
            }
            m_buffer.remove(0, end + 4);
            m_open = true;
            if (onOpened)
                onOpened();
            if (!m_socket)
                return;
        }
        qsizetype at = 0;
        for (;;) {
            const qsizetype left = m_buffer.size() - at;
            if (left < 2)
                break;
            const auto *b = reinterpret_cast<const uchar *>(m_buffer.constData() + at);
            qint64 length = b[1] & 0x7f;
            qsizetype head = 2;
            if (length == 126) {
                if (left < 4)
                    break;
                length = (qint64(b[2]) << 8) | b[3];
                head = 4;
            } else if (length == 127) {
                if (left < 10)
                    break;
                length = 0;
                for (int i = 2; i < 10; ++i)
                    length = (length << 8) | b[i];
                head = 10;
            }
            if (left < head + length)
                break;
            const int opcode = b[0] & 0x0f;
            const bool last = b[0] & 0x80;
            if (opcode == 1 || opcode == 0) {
                m_message += m_buffer.mid(at + head, length);
                if (last) {
                    if (onText)
                        onText(m_message);
                    m_message.clear();
                }
            } else if (opcode == 8) {
                m_socket->disconnectFromHost();
                return;
            }
            at += head + length;
        }
        m_buffer.remove(0, at);
    }

    void ended()
    {
        if (!m_socket)
            return;
        const bool wasOpen = m_open;
        m_open = false;
        m_socket.release()->deleteLater();
        if (onClosed)
            onClosed(wasOpen);
    }

    QHostAddress m_from;
    quint16 m_port;
    std::unique_ptr<QTcpSocket> m_socket;
    bool m_open = false;
    QByteArray m_buffer;
    QByteArray m_message;
};

QHostAddress phoneAddress(int i)
{
    return QHostAddress(quint32((127u << 24) | quint32(2 + i)));
}

// CPU time in ns a thread has run (the scheduler's own count).
qint64 threadNs(qint64 pid, const QString &tid)
{
    QFile f(QStringLiteral("/proc/%1/task/%2/schedstat").arg(pid).arg(tid));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    return f.readAll().split(' ').value(0).toLongLong();
}

// The process's user and system time from /proc/<pid>/stat, in ns.
qint64 processNs(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray text = f.readAll();
    // Fields after the command name in parentheses; utime and stime are the
    // 14th and 15th of the line.
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    const qint64 ticks = fields.value(11).toLongLong() + fields.value(12).toLongLong();
    return ticks * (1000000000 / ::sysconf(_SC_CLK_TCK));
}

struct Cpu {
    qint64 main = 0, web = 0, all = 0, stat = 0;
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
    c.stat = processNs(pid);
    return c;
}

Cpu operator-(const Cpu &a, const Cpu &b)
{
    return {a.main - b.main, a.web - b.web, a.all - b.all, a.stat - b.stat};
}

int openFiles(qint64 pid)
{
    return int(QDir(QStringLiteral("/proc/%1/fd").arg(pid)).entryList(QDir::NoDotAndDotDot | QDir::System).size());
}

// Resident memory in KiB.
qint64 residentKiB(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/status").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    return 0;
}

double percentile(QList<double> v, double p)
{
    if (v.isEmpty())
        return -1;
    std::sort(v.begin(), v.end());
    return v[std::min<qsizetype>(v.size() - 1, qsizetype(p * (v.size() - 1) + 0.5))];
}

bool isPassing(const QByteArray &m)
{
    return m.contains(R"("type":"passing")");
}

// Writes the decoder lines of passings, one every kEveryMs, for riders
// `firstRider`.. in turn, each lapping in 12 s of decoder time.
class DecoderPlayer {
public:
    DecoderPlayer(HeadlessProgram &program, QByteArray (*riderOf)(int), double startSeconds)
        : m_program(program), m_riderOf(riderOf), m_seconds(startSeconds)
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(kEveryMs);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { sendOne(); });
    }
    // Plays `n` lines (0: until stopped).
    void play(int n)
    {
        m_left = n;
        m_timer.start();
    }
    void stop() { m_timer.stop(); }
    bool playing() const { return m_timer.isActive(); }
    void sendOne()
    {
        m_seconds += 12.0 / kRiders;
        const QByteArray line = decoderLine(m_riderOf(m_record % kRiders), m_seconds, quint32(m_record + 1));
        ++m_record;
        if (onWritten)
            onWritten();
        m_program.decoder.send(line);
        if (m_left > 0 && --m_left == 0)
            m_timer.stop();
    }
    int written() const { return m_record; }
    std::function<void()> onWritten;

private:
    HeadlessProgram &m_program;
    QByteArray (*m_riderOf)(int);
    double m_seconds;
    int m_record = 0;
    int m_left = 0;
    QTimer m_timer;
};

struct Round {
    int clients = 0;
    Cpu cpu;
    int passings = 0;
    QList<double> latencies; // ms
    int missing = 0;         // messages that did not come
    int connected = 0;
};

// `clients` phones on /live, then kPassingsPerRound passings; the program's
// CPU from the first line to the program at rest again.
Round runRound(HeadlessProgram &program, DecoderPlayer &player, int clients)
{
    Round r;
    r.clients = clients;
    std::vector<std::unique_ptr<Phone>> phones;
    QList<int> heard(clients, 0);
    QList<qint64> writtenAt; // ns on `clock`, one per line
    QElapsedTimer clock;
    clock.start();
    for (int c = 0; c < clients; ++c) {
        auto phone = std::make_unique<Phone>(phoneAddress(c), program.webPort);
        phone->onText = [&, c](const QByteArray &m) {
            const qint64 at = clock.nsecsElapsed();
            if (!isPassing(m))
                return;
            const int k = heard[c]++;
            if (k < writtenAt.size())
                r.latencies << (at - writtenAt[k]) / 1e6;
        };
        phone->open();
        phones.push_back(std::move(phone));
    }
    QDeadlineTimer connecting(30000);
    while (!connecting.hasExpired() &&
           !std::all_of(phones.begin(), phones.end(), [](const auto &p) { return p->isOpen(); }))
        QTest::qWait(20);
    r.connected = int(std::count_if(phones.begin(), phones.end(), [](const auto &p) { return p->isOpen(); }));
    QTest::qWait(500); // the server's side of the last ones, and a quiet start

    const Cpu before = cpuOf(program.process.processId());
    player.onWritten = [&] { writtenAt << clock.nsecsElapsed(); };
    const int first = player.written();
    player.play(kPassingsPerRound);
    while (player.playing())
        QTest::qWait(10);
    player.onWritten = nullptr;
    // The last messages, then the program at rest again.
    QDeadlineTimer settling(5000);
    while (!settling.hasExpired() && clients &&
           !std::all_of(heard.begin(), heard.end(), [](int n) { return n >= kPassingsPerRound; }))
        QTest::qWait(10);
    QTest::qWait(clients ? 200 : 1000);
    r.cpu = cpuOf(program.process.processId()) - before;
    r.passings = player.written() - first;
    for (const int n : heard)
        r.missing += std::max(0, kPassingsPerRound - n);
    for (auto &p : phones)
        p->close();
    QDeadlineTimer closing(10000);
    while (!closing.hasExpired() &&
           !std::all_of(phones.begin(), phones.end(), [](const auto &p) { return p->isIdle(); }))
        QTest::qWait(20);
    QTest::qWait(500);
    return r;
}

void printRoundHeader()
{
    std::printf("%-8s %9s %8s %13s %13s %13s %13s %9s %9s %9s %8s\n", "clients", "connected", "passings",
                "main us/pass", "web us/pass", "all us/pass", "stat us/pass", "median ms", "p95 ms", "max ms",
                "missing");
}

void printRound(const Round &r)
{
    const double n = r.passings;
    std::printf("%-8d %9d %8d %13.0f %13.0f %13.0f %13.0f %9.1f %9.1f %9.1f %8d\n", r.clients, r.connected, r.passings,
                r.cpu.main / n / 1000, r.cpu.web / n / 1000, r.cpu.all / n / 1000, r.cpu.stat / n / 1000,
                percentile(r.latencies, 0.5), percentile(r.latencies, 0.95), percentile(r.latencies, 1.0), r.missing);
    std::fflush(stdout);
}

QList<RiderRow> benchRiders()
{
    QList<RiderRow> riders;
    for (int i = 0; i < kRiders; ++i)
        riders.append({QString::fromLatin1(rider(i)), QStringLiteral("R%1").arg(i + 1), QStringLiteral("ｱ"),
                       QString::number(i + 1)});
    return riders;
}

int compare()
{
    QTemporaryDir dir(QDir::currentPath() + QStringLiteral("/web-bench-XXXXXX"));
    registerRiders(dir.path(), benchRiders());
    HeadlessProgram program;
    if (!program.start(QStringLiteral(KYTE_BIN), dir.path())) {
        std::fprintf(stderr, "the program did not start\n");
        return 1;
    }
    QTest::qWait(1000);
    DecoderPlayer player(program, rider, 36000);
    std::printf("compare: %d passings a round, one every %d ms, %d riders; program pid %lld\n", kPassingsPerRound,
                kEveryMs, kRiders, qint64(program.process.processId()));
    printRoundHeader();
    QList<Round> rounds;
    for (const int clients : {0, kClients, 0, kClients, 0, kClients}) {
        rounds << runRound(program, player, clients);
        printRound(rounds.last());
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
    std::printf("passings written %d, stored %s\n\n", player.written(), qPrintable(stored));
    return program.stop() == 0 ? 0 : 1;
}

// The status line and the day's passing count of GET /api/day.
QString dayAnswer(quint16 port)
{
    const QByteArray answer = httpGet(port, "/api/day");
    if (answer.isEmpty())
        return QStringLiteral("no answer");
    return QString::fromLatin1(answer.left(answer.indexOf('\r'))) + QStringLiteral(", passings ") +
           QString::number(QJsonDocument::fromJson(httpBody(answer))[u"passings"].toInteger(-1));
}

int churn(int sessions)
{
    QTemporaryDir dir(QDir::currentPath() + QStringLiteral("/web-bench-XXXXXX"));
    registerRiders(dir.path(), benchRiders());
    HeadlessProgram program;
    if (!program.start(QStringLiteral(KYTE_BIN), dir.path())) {
        std::fprintf(stderr, "the program did not start\n");
        return 1;
    }
    const qint64 pid = program.process.processId();
    DecoderPlayer player(program, rider, 36000);
    // A first passing opens what storing passings keeps open.
    player.sendOne();
    QTest::qWait(1000);
    const int filesBefore = openFiles(pid);
    const qint64 memoryBefore = residentKiB(pid);
    std::printf("churn: %d phones open /live and leave again, %d sessions in all, each held 0 to 100 ms; "
                "a passing every %d ms meanwhile; program pid %lld\n",
                kClients, sessions, kEveryMs, pid);
    std::printf("  before: %d files open, %lld KiB resident; /api/day: %s\n", filesBefore, memoryBefore,
                qPrintable(dayAnswer(program.webPort)));
    std::fflush(stdout);

    int started = 0, opened = 0, refused = 0, open = 0, mostOpen = 0;
    qint64 messages = 0;
    std::vector<std::unique_ptr<Phone>> phones;
    std::function<void(Phone *)> next = [&](Phone *p) {
        if (started >= sessions)
            return;
        ++started;
        p->open();
    };
    for (int c = 0; c < kClients; ++c) {
        auto phone = std::make_unique<Phone>(phoneAddress(c), program.webPort);
        Phone *p = phone.get();
        p->onText = [&](const QByteArray &m) { messages += isPassing(m); };
        p->onOpened = [&, p] {
            ++opened;
            mostOpen = std::max(mostOpen, ++open);
            QTimer::singleShot(QRandomGenerator::global()->bounded(101), &p->guard, [p] { p->close(); });
        };
        p->onClosed = [&, p](bool wasOpen) {
            if (wasOpen)
                --open;
            else
                ++refused;
            QTimer::singleShot(0, &p->guard, [&next, p] { next(p); });
        };
        phones.push_back(std::move(phone));
    }
    const Cpu before = cpuOf(pid);
    QElapsedTimer clock;
    clock.start();
    player.play(0);
    for (auto &p : phones)
        next(p.get());
    QElapsedTimer report;
    report.start();
    while (clock.elapsed() < 600000 &&
           !(started >= sessions &&
             std::all_of(phones.begin(), phones.end(), [](const auto &p) { return p->isIdle(); }))) {
        QTest::qWait(20);
        if (report.elapsed() >= 10000) {
            report.restart();
            std::printf("  %6.1f s: %d sessions opened, %d refused, %d open now\n", clock.elapsed() / 1000.0, opened,
                        refused, open);
            std::fflush(stdout);
        }
    }
    player.stop();
    const qint64 wall = clock.elapsed();
    const Cpu used = cpuOf(pid) - before;
    std::printf("  %d sessions opened, %d refused, in %.1f s (%.0f a second); at most %d open at once; %lld passing "
                "messages taken; %d passings written\n",
                opened, refused, wall / 1000.0, opened * 1000.0 / wall, mostOpen, messages, player.written());
    std::printf("  program CPU meanwhile: %.1f s (stat), web thread %.1f s, main %.1f s\n", used.stat / 1e9,
                used.web / 1e9, used.main / 1e9);
    // The view's side of the last ones closes on its own event loop.
    QDeadlineTimer settling(10000);
    while (!settling.hasExpired() && openFiles(pid) > filesBefore)
        QTest::qWait(100);
    std::printf("  after: %d files open, %lld KiB resident; /api/day: %s\n", openFiles(pid), residentKiB(pid),
                qPrintable(dayAnswer(program.webPort)));

    // A phone arriving now: it is taken and hears the next passing.
    Phone late(QHostAddress::LocalHost, program.webPort);
    bool lateOpen = false;
    qint64 heardAt = -1;
    QElapsedTimer lateClock;
    late.onOpened = [&] { lateOpen = true; };
    late.onText = [&](const QByteArray &m) {
        if (isPassing(m) && heardAt < 0)
            heardAt = lateClock.elapsed();
    };
    late.open();
    QDeadlineTimer waiting(10000);
    while (!lateOpen && !waiting.hasExpired())
        QTest::qWait(10);
    if (lateOpen) {
        lateClock.start();
        player.sendOne();
        while (heardAt < 0 && !waiting.hasExpired())
            QTest::qWait(5);
    }
    std::printf("  a new /live at the end: %s; its first passing %s\n", lateOpen ? "taken" : "NOT TAKEN",
                heardAt >= 0 ? qPrintable(QStringLiteral("came %1 ms after its line").arg(heardAt)) : "never came");
    late.close();
    std::printf("  passings written %d, stored %s\n\n", player.written(),
                qPrintable(peekRows(dir.path(), QStringLiteral("select count(*) from practice")).value(0)));
    std::fflush(stdout);
    const bool sound = lateOpen && heardAt >= 0 && refused == 0;
    return program.stop() == 0 && sound ? 0 : 1;
}

QByteArray seededRider(int i)
{
    return QByteArray::number(1000001 + i);
}

int stored(const QList<int> &sizes)
{
    std::printf("stored: the same %d riders lap on a day that already holds N passings (theirs); %d passings a "
                "round, one every %d ms; CPU per passing without phones and with %d on /live\n",
                kRiders, kPassingsPerRound, kEveryMs, kClients);
    std::printf("%-8s ", "N");
    printRoundHeader();
    struct Line {
        int n;
        Round without, with;
    };
    QList<Line> lines;
    for (const int n : sizes) {
        QTemporaryDir dir(QDir::currentPath() + QStringLiteral("/web-bench-XXXXXX"));
        const QDate today = QDate::currentDate();
        {
            QSqlDatabase db = Database::open(dir.path(), QStringLiteral("seed"));
            tableupdate(db);
            seedYear(db, today, kRiders, n, n);
        }
        Database::close(QStringLiteral("seed"));
        HeadlessProgram program;
        if (!program.start(QStringLiteral(KYTE_BIN), dir.path(), false, 120000)) {
            std::fprintf(stderr, "the program did not start\n");
            return 1;
        }
        QTest::qWait(1000);
        // The seeded passings run from 10:00 one every 100 ms; these follow.
        DecoderPlayer player(program, seededRider, 36000 + n / 10.0 + 60);
        Line line{n, runRound(program, player, 0), runRound(program, player, kClients)};
        lines << line;
        for (const Round *r : {&line.without, &line.with}) {
            std::printf("%-8d ", n);
            printRound(*r);
        }
        std::printf("%-8s /api/day: %s\n", "", qPrintable(dayAnswer(program.webPort)));
        std::fflush(stdout);
        if (program.stop() != 0)
            return 1;
    }
    std::printf("\nprocess CPU per passing (/proc/<pid>/stat), us:\n%-10s", "stored");
    for (const Line &l : lines)
        std::printf(" %10d", l.n);
    std::printf("\n%-10s", "no phones");
    for (const Line &l : lines)
        std::printf(" %10.0f", l.without.cpu.stat / double(l.without.passings) / 1000);
    std::printf("\n%-10s", "200 phones");
    for (const Line &l : lines)
        std::printf(" %10.0f", l.with.cpu.stat / double(l.with.passings) / 1000);
    std::printf("\n%-10s", "web thread");
    for (const Line &l : lines)
        std::printf(" %10.0f", l.with.cpu.web / double(l.with.passings) / 1000);
    std::printf("  (with phones, from the scheduler's count)\n");
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString part = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("all");
    if (!QStringList{"all", "compare", "churn", "stored"}.contains(part)) {
        std::fprintf(stderr, "usage: web_bench [compare|churn [sessions]|stored [N...]|all]\n");
        return 2;
    }
    int failed = 0;
    if (part == u"all" || part == u"compare")
        failed |= compare();
    if (part == u"all" || part == u"churn")
        failed |= churn(argc > 2 && part == u"churn" ? std::max(1, atoi(argv[2])) : 10000);
    if (part == u"all" || part == u"stored") {
        // Fewer sizes while trying something; the figures stay comparable.
        QList<int> sizes;
        for (int i = 2; part == u"stored" && i < argc; ++i)
            sizes << std::max(1, atoi(argv[i]));
        failed |= stored(sizes.isEmpty() ? QList<int>{1000, 10000, 100000} : sizes);
    }
    return failed;
}
