// The simulator against the record reader through a real pseudo-terminal:
// what it says it sent is exactly what the reader decodes.
#include "ptyreading.h"
#include "sim/ptydecoder.h"

#include "decoder/decodercommands.h"
#include "decoder/recorddecode.h"
#include "decoder/recordreader.h"

#include <QBuffer>
#include <QDeadlineTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

#include <functional>

namespace {

// One decoded or expected passing. The defaulted == lets QCOMPARE compare whole lists of them.
struct Passing {
    QByteArray tpid;
    qint64 ms = 0;
    bool operator==(const Passing &) const = default;
};

// Lets QTest print a Passing as "tpid ms" when a list comparison fails.
char *toString(const Passing &p)
{
    return QTest::toString(p.tpid + ' ' + QByteArray::number(p.ms));
}

// "27545.678" as whole milliseconds, without going through floating point.
qint64 textMs(const QByteArray &seconds)
{
    // The fraction is padded on the right, so "7.5" gives 7000 + 500 = 7500 and "27545.678" gives
    // 27545678. With no dot, parts.value(1) is empty and pads to "000".
    const QList<QByteArray> parts = seconds.split('.');
    return parts[0].toLongLong() * 1000 + parts.value(1).leftJustified(3, '0').toLongLong();
}

// Counts read back from the simulator's log of what it sent and received.
struct Log {
    QList<QPair<QByteArray, QByteArray>> passings; // transponder, seconds as sent
    int status = 0;
    int commands = 0;
};

Log parseLog(const QByteArray &text)
{
    Log log;
    // Fields are tab-separated, and a passing line has the transponder in the third field and the
    // seconds text in the fourth. Lines of any other kind are skipped, as is the empty piece after
    // the final newline.
    for (const QByteArray &line : text.split('\n')) {
        const QList<QByteArray> f = line.split('\t');
        if (f[0] == "passing")
            log.passings.append({f[2], f[3]});
        else if (f[0] == "status")
            ++log.status;
        else if (f[0] == "command")
            ++log.commands;
    }
    return log;
}

QList<Passing> decodeAll(const RecordReader &reader)
{
    QList<Passing> out;
    // One TimeBase serves every record in order, so decodeRecord can carry what it learned from
    // earlier records over to later ones.
    TimeBase base;
    for (const QByteArray &record : reader.records())
        if (const std::optional<DecodedPassing> p = decodeRecord(record, base))
            out.append({p->tpid.toLatin1(), p->ms});
    return out;
}

// Milliseconds of the local day (nine hours ahead of UTC) the first passing
// fell on: what the reader makes of an absolute clock.
qint64 localDayStartMs(qint64 epochMs)
{
    // This is a fixed offset of 32400 seconds, nine hours, with no daylight saving. Example: a
    // clock at 1797087570 s is 14:59:30 UTC and 23:59:30 local, so its day started 86370000 ms
    // earlier.
    const QTimeZone local = QTimeZone(32400);
    const QDateTime t = QDateTime::fromMSecsSinceEpoch(epochMs, local);
    return QDateTime(t.date(), QTime(0, 0), local).toMSecsSinceEpoch();
}

} // namespace

class TestDecoderSim : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void minuteOnTheTrack_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<bool>("setClock");
        QTest::addColumn<bool>("gps");
        // clang-format off
        QTest::newRow("clock from power-on") << QStringList{} << false << false;
        // The test sends a clock command for 10:00:00 once the reader has seen the decoder's ID.
        QTest::newRow("clock set to 10:00:00") << QStringList{} << true << false;
        QTest::newRow("gps") << QStringList{"--gps", "--gps-start", "1324712345"} << false << true;
        // 14:59:30 UTC: the local day changes half a minute in.
        QTest::newRow("gps across local midnight") << QStringList{"--gps", "--gps-start", "1797087570"} << false << true;
        // clang-format on
    }
    // A minute of simulated practice at twenty times real speed.
    void minuteOnTheTrack()
    {
        QFETCH(QStringList, args);
        QFETCH(bool, setClock);
        QFETCH(bool, gps);
        QTemporaryDir dir;
        const QString logPath = dir.filePath(QStringLiteral("sent.log"));
        QProcess sim;
        sim.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // Seed 11 fixes the session. At speed 20 the 60 simulated seconds take about three real
        // seconds, with a status line every 10 simulated seconds.
        sim.start(QStringLiteral(KYTE_DECODER_SIM), args + QStringList{"--seed", "11", "--speed", "20", "--duration",
                                                                       "60", "--status-every", "10", "--log", logPath});
        // The simulator's first line of output names the pseudo-terminal it opened.
        QVERIFY(sim.waitForReadyRead(10000));
        const QString path = QString::fromLocal8Bit(sim.readLine().trimmed());
        QVERIFY2(path.startsWith(QLatin1String("/dev/pts/")), qPrintable(path));
        PtyEnd port(path);
        QVERIFY(port.isOpen());

        RecordReader reader;
        bool gone = false;
        bool clockSent = false;
        QDeadlineTimer deadline(30000);
        // Reading stops when the device reports closed, when the deadline passes, or when the
        // process has exited and a read brought nothing. Because of that last condition, bytes
        // still buffered after exit are drained first.
        while (!gone && !deadline.hasExpired()) {
            const QByteArray bytes = port.read(50, &gone);
            if (!bytes.isEmpty())
                reader.receive(bytes);
            // The clock command needs the decoder ID, which the reader only knows after its first
            // record; it is sent only once.
            if (setClock && !clockSent && !reader.lastDecoderId().isEmpty()) {
                QVERIFY(port.write(DecoderCommands::clock(reader.lastDecoderId(), QTime(10, 0, 0))));
                clockSent = true;
            }
            if (sim.state() == QProcess::NotRunning && bytes.isEmpty())
                break;
        }
        QVERIFY(sim.waitForFinished(10000));
        QCOMPARE(sim.exitCode(), 0);

        QFile logFile(logPath);
        QVERIFY(logFile.open(QIODevice::ReadOnly));
        const Log log = parseLog(logFile.readAll());
        QVERIFY(log.passings.size() >= 15);
        QVERIFY(log.status >= 2);
        // Every line got through, status lines included.
        QCOMPARE(reader.records().size(), log.passings.size() + log.status);
        QCOMPARE(reader.lastDecoderId(), QByteArray("101"));

        QList<Passing> expected;
        // Without GPS, the seconds sent already equal milliseconds of the decoder's day. With GPS
        // they are epoch seconds, and the reader's output is relative to the start of the local
        // day of the first passing.
        const qint64 dayStart = gps ? localDayStartMs(textMs(log.passings.first().second)) : 0;
        for (const auto &[tpid, seconds] : log.passings)
            expected.append({tpid, textMs(seconds) - dayStart});
        QCOMPARE(decodeAll(reader), expected);
        QVERIFY(std::any_of(expected.begin(), expected.end(), [](const Passing &p) { return p.tpid == "7777777"; }));

        if (setClock) {
            QCOMPARE(log.commands, 1);
            // Power-on seconds first, then the time of day from 10:00:00 on.
            QVERIFY(expected.first().ms < 60000);
            QVERIFY(expected.last().ms >= 36000000 && expected.last().ms < 36000000 + 60000);
        }
        // Measured from the midnight of the first passing's day, passings after local midnight
        // must come out at 86400000 or more rather than restarting from zero.
        if (QTest::currentDataTag() == QLatin1String("gps across local midnight"))
            QVERIFY(expected.last().ms >= 86400000);
    }

    // In-process, as the program's --simulate runs it: a generated session
    // sent as fast as possible, then its capture replayed byte for byte.
    void inProcessRunAndReplay()
    {
        SimOptions o;
        o.track.seed = 5;
        // Twenty simulated minutes sent without pacing; the check below expects more than 300
        // passings in them.
        o.durationMs = 1200000;
        o.fast = true;
        QBuffer capture;
        capture.open(QIODevice::WriteOnly);
        QBuffer log;
        log.open(QIODevice::WriteOnly);
        RecordReader first;
        {
            PtyDecoder sim(o);
            sim.setCapture(&capture);
            sim.setLog(&log);
            QVERIFY(run(sim, first));
        }
        const Log sent = parseLog(log.data());
        QVERIFY2(sent.passings.size() > 300, qPrintable(QString::number(sent.passings.size())));
        QCOMPARE(first.records().size(), sent.passings.size() + sent.status);

        SimOptions r;
        r.fast = true;
        PtyDecoder replay(r);
        // The replay gets only the captured bytes, with default options apart from fast, so its
        // records must match the first run's byte for byte.
        replay.setReplay(capture.data());
        RecordReader second;
        QVERIFY(run(replay, second));
        QCOMPARE(second.records(), first.records());
        QCOMPARE(decodeAll(second).size(), sent.passings.size());
    }

    void clockCommand_data()
    {
        QTest::addColumn<QByteArray>("command");
        QTest::addColumn<bool>("gps");
        QTest::addColumn<bool>("taken");
        QTest::newRow("start-up form, no ID yet") << QByteArray("\x01?,,0,9,46800,\r\n") << false << true;
        QTest::newRow("our decoder ID") << QByteArray("\x01?,101,0,9,46800,\r\n") << false << true;
        QTest::newRow("another decoder's ID") << QByteArray("\x01?,202,0,9,46800,\r\n") << false << false;
        QTest::newRow("protocol command") << QByteArray("\x01?,101,0,37,0,\r\n") << false << false;
        QTest::newRow("gps keeps its own clock") << QByteArray("\x01?,101,0,9,46800,\r\n") << true << false;
    }
    // The command goes in after the first line; the passings after it are on
    // the time of day it set, or still on the decoder's own clock.
    void clockCommand()
    {
        QFETCH(QByteArray, command);
        QFETCH(bool, gps);
        QFETCH(bool, taken);
        SimOptions o;
        o.track.seed = 9;
        // The run uses speed 100 and 90 simulated seconds. The command is written once, as soon as
        // the first record has arrived.
        o.speed = 100;
        o.durationMs = 90000;
        o.gps = gps;
        o.gpsEpochMs = 1324712345000;
        PtyDecoder sim(o);
        QBuffer log;
        log.open(QIODevice::WriteOnly);
        sim.setLog(&log);
        RecordReader reader;
        bool sent = false;
        QVERIFY(run(sim, reader, [&](PtyEnd &port) {
            if (!sent && !reader.records().isEmpty())
                sent = port.write(command);
        }));
        QVERIFY(sent);
        const Log l = parseLog(log.data());
        // The simulator logs the command whether or not it acts on it, so every row expects
        // exactly one command line.
        QCOMPARE(l.commands, 1);
        const qint64 last = textMs(l.passings.last().second);
        // Without a taken command, the last passing can be no later than the decoder's own clock
        // after 90 s: 90000 ms from power-on, or the GPS start plus 90000. A taken command puts it
        // between 46800000 and 46800000 plus 90000.
        const qint64 ownClock = gps ? 1324712345000 + 90000 : 90000;
        QVERIFY2(taken ? last >= 46800000 && last <= 46800000 + 90000 : last <= ownClock,
                 qPrintable(l.passings.last().second));
        QCOMPARE(decodeAll(reader).size(), l.passings.size());
    }

    // The program's --replay and --speed: a capture with its pauses, shortened.
    void replayThroughTheProgram()
    {
        QByteArray capture;
        // Six passings 1.5 s apart on the decoder's clock, from "10.000" to "17.500", give 7.5 s
        // of pauses, about 0.75 s at speed 10.
        for (int i = 0; i < 6; ++i)
            capture += DecoderWire::passing("202", i + 1, "1000001", DecoderWire::secondsText(10000 + i * 1500), 9, 90);
        // These two unterminated lines check that the replay sends partial lines exactly as they
        // were captured.
        capture += "\x01#\t202\t7\t0\t\r"; // a CR without its LF
        capture += "\x01@\t202\t8\t12";    // cut off mid-line when the capture ended
        QTemporaryDir dir;
        QFile file(dir.filePath(QStringLiteral("capture.bin")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(capture);
        file.close();

        QProcess sim;
        sim.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        sim.start(QStringLiteral(KYTE_DECODER_SIM), {"--replay", file.fileName(), "--speed", "10"});
        QVERIFY(sim.waitForReadyRead(10000));
        PtyEnd port(QString::fromLocal8Bit(sim.readLine().trimmed()));
        QVERIFY(port.isOpen());
        QByteArray received;
        bool gone = false;
        QDeadlineTimer deadline(20000);
        // Reading stops as soon as as many bytes as the capture holds have arrived.
        while (!gone && !deadline.hasExpired() && received.size() < capture.size())
            received += port.read(50, &gone);
        QVERIFY(sim.waitForFinished(10000));
        QCOMPARE(sim.exitCode(), 0);
        QCOMPARE(received, capture);
    }

    void replayPacing()
    {
        const QByteArray capture = QByteArray("\x01@\t101\t1\t1000001\t10.000\t5\t90\t\r\n") +
                                   "\x01#\t101\t2\t0\t\r\n" + // no time: right after the one before
                                   "\x01@\t101\t3\t1000002\t12.500\t5\t90\t\r\n" +
                                   "\x01@\t101\t4\t1000003\t36000.250\t5\t90\t\r\n" + // clock set: jump
                                   "\x01@\t101\t5\t1000001\t11.000\t5\t90\t\r\n" +    // backwards: no wait
                                   "\x01@\t101\t6\t1000002\t13.000\t5\t90\t\r\n" +
                                   // A huge time, then a GPS clock: no reason to wait days or ages.
                                   "\x01@\t101\t7\t1000002\t99999999999999999999.000\t5\t90\t\r\n" +
                                   "\x01@\t101\t8\t1000002\t9999999999999.000\t5\t90\t\r\n" +
                                   "\x01@\t101\t9\t1000002\t1324712345.500\t5\t90\t\r\n" +
                                   "\x01@\t101\t10\t1000002\t1324712346.000\t5\t90\t\r\n" + "tail";
        // replaySchedule gives, for each piece of the capture, the milliseconds after the start at
        // which it is sent. Joining the pieces must give back every byte.
        const QList<QPair<qint64, QByteArray>> s = replaySchedule(capture);
        QList<qint64> at;
        QByteArray joined;
        for (const auto &[ms, line] : s) {
            at.append(ms);
            joined += line;
        }
        QCOMPARE(joined, capture);
        // Traced: 10.000 is 0, and the status line has no time so it keeps 0. 12.500 adds 2500,
        // and 36000.250 adds 35987750, giving 35990250. 11.000 goes back and adds nothing, then
        // 13.000 adds 2000 from 11.000, giving 35992250. The huge time and the two after it, each
        // earlier than the one before, add nothing. 1324712346.000 adds 500 from 1324712345.500,
        // and the unterminated "tail" keeps the last time.
        QCOMPARE(at, (QList<qint64>{0, 0, 2500, 35990250, 35990250, 35992250, 35992250, 35992250, 35992250, 35992750,
                                    35992750}));
    }

private:
    // Reads the simulator's device until it says it is done.
    bool run(PtyDecoder &sim, RecordReader &reader, const std::function<void(PtyEnd &)> &afterRead = {})
    {
        QString error;
        // The error text is not used; a failed open simply fails the run.
        if (!sim.open(&error))
            return false;
        PtyEnd port(sim.devicePath());
        if (!port.isOpen())
            return false;
        bool finished = false;
        // The loop below processes events itself, so the simulator's queued work and its finished
        // signal can only arrive through processEvents there.
        connect(&sim, &PtyDecoder::finished, this, [&finished] { finished = true; });
        sim.start();
        QDeadlineTimer deadline(30000);
        while (!finished && !deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            const QByteArray bytes = port.read(5);
            if (!bytes.isEmpty())
                reader.receive(bytes);
            // The callback runs on every pass, with or without new bytes, so it can react to the
            // reader's state between reads.
            if (afterRead)
                afterRead(port);
        }
        // A run counts only if the simulator finished in time and nothing more arrives within 50
        // ms afterwards.
        return finished && port.read(50).isEmpty();
    }
};

QTEST_GUILESS_MAIN(TestDecoderSim)
#include "tst_decodersim.moc"
