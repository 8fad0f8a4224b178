/*
 * Checks the track model behind the simulator and the wire pieces around it. session() pulls
 * events from a TrackModel in time order until one falls past a limit. The tests compare such
 * sessions for repeatability, a fading signal, dropped passings and lap spread. Separate tests
 * cover how milliseconds become seconds text, how DecoderClock follows a clock command, how
 * passing and status lines are laid out, and how CommandReader assembles commands that arrive in
 * pieces.
 */
#include "sim/tracksim.h"

#include <QTest>

#include <QHash>
#include <QSet>

namespace {
// next() is called until an event's time passes untilMs. That event is discarded, so the list ends
// at the last event at or before the limit.
QList<TrackEvent> session(const TrackOptions &o, qint64 untilMs)
{
    TrackModel m(o);
    QList<TrackEvent> out;
    for (TrackEvent e = m.next(); e.atMs <= untilMs; e = m.next())
        out.append(e);
    return out;
}
} // namespace

class TestTrackSim : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void seedRepeatsTheSession()
    {
        // The same seed must give the same times and transponders, and a different seed must
        // change at least one time or the count.
        TrackOptions o;
        o.seed = 42;
        const QList<TrackEvent> a = session(o, 600000);
        const QList<TrackEvent> b = session(o, 600000);
        QCOMPARE(a.size(), b.size());
        for (qsizetype i = 0; i < a.size(); ++i) {
            QCOMPARE(a[i].atMs, b[i].atMs);
            QCOMPARE(a[i].tpid, b[i].tpid);
        }
        o.seed = 43;
        const QList<TrackEvent> c = session(o, 600000);
        bool differs = c.size() != a.size();
        for (qsizetype i = 0; !differs && i < a.size(); ++i)
            differs = a[i].atMs != c[i].atMs;
        QVERIFY(differs);
    }

    // A weak transponder fades from its tenth passing to a fifth of what it
    // had; the others keep theirs, each about the same every passing.
    void weakTransponderFades()
    {
        TrackOptions o;
        o.seed = 5;
        o.weak = "1000003";
        QHash<QByteArray, QList<TrackEvent>> byCar;
        for (const TrackEvent &e : session(o, 1800000))
            if (e.kind == TrackEvent::Passing)
                byCar[e.tpid].append(e);
        const QList<TrackEvent> &weak = byCar.value(o.weak);
        // Over 30 minutes the weak car passes more than 40 times. Its first eight passings are at
        // 60 or more and from the thirty-first on at most 26, while hits stay at least 1.
        QVERIFY(weak.size() > 40);
        for (int i = 0; i < 8; ++i)
            QVERIFY(weak[i].strength >= 60);
        for (qsizetype i = 30; i < weak.size(); ++i) {
            QVERIFY2(weak[i].strength <= 26, qPrintable(QString::number(weak[i].strength)));
            QVERIFY(weak[i].hits >= 1);
        }
        for (const TrackEvent &e : byCar.value("1000001")) {
            QVERIFY(e.strength >= 60 && e.strength <= 130);
            // Example: if the first passing had 30 hits, every later one needs at least 30 * 2 / 3
            // - 2 = 18.
            QVERIFY(e.hits >= byCar.value("1000001").first().hits * 2 / 3 - 2);
        }
    }

    // Every dropEvery-th passing is missing; the rest are as without it.
    void droppedPassings()
    {
        TrackOptions o;
        o.seed = 9;
        // Status events are turned off so that the list holds only passings and the index counts
        // passings. With dropEvery at 10, the 10th, 20th and so on are gone.
        o.statusEveryMs = 0;
        const QList<TrackEvent> all = session(o, 900000);
        o.dropEvery = 10;
        const QList<TrackEvent> dropped = session(o, 900000);
        QList<TrackEvent> expected;
        for (qsizetype i = 0; i < all.size(); ++i)
            if ((i + 1) % 10 != 0)
                expected.append(all[i]);
        QCOMPARE(dropped.size(), expected.size());
        for (qsizetype i = 0; i < dropped.size(); ++i) {
            QCOMPARE(dropped[i].atMs, expected[i].atMs);
            QCOMPARE(dropped[i].tpid, expected[i].tpid);
        }
    }

    // An hour of practice: laps in the range with some spread, a few pit
    // stops, status lines, and the unregistered car out there too.
    void sessionLooksLikePractice()
    {
        TrackOptions o;
        o.seed = 7;
        const QList<TrackEvent> events = session(o, 3600000);
        QHash<QByteArray, qint64> last;
        QHash<QByteArray, QSet<qint64>> laps;
        int pitStops = 0;
        int status = 0;
        qint64 previous = 0;
        for (const TrackEvent &e : events) {
            QVERIFY(e.atMs >= previous);
            previous = e.atMs;
            if (e.kind == TrackEvent::Status) {
                ++status;
                continue;
            }
            if (last.contains(e.tpid)) {
                const qint64 lap = e.atMs - last[e.tpid];
                // Laps may be up to 4% shorter than lapMinMs. A gap of lapMaxMs plus 5 s or more
                // counts as a pit stop, and any gap between lapMaxMs and that fails.
                QVERIFY2(lap >= o.lapMinMs * 96 / 100, qPrintable(QString::number(lap)));
                if (lap >= o.lapMaxMs + 5000) {
                    ++pitStops;
                } else {
                    // Slow laps too stay inside the lap limits: a lap, not a restart.
                    QVERIFY2(lap <= o.lapMaxMs, qPrintable(QString::number(lap)));
                    laps[e.tpid].insert(lap);
                }
            }
            last[e.tpid] = e.atMs;
        }
        // There is one entry per registered transponder plus the unregistered car.
        QCOMPARE(last.size(), o.transponders.size() + 1);
        QVERIFY(last.contains(o.unregistered));
        for (const QSet<qint64> &l : laps)
            QVERIFY(l.size() > 50); // jitter: not the same lap over and over
        QVERIFY(pitStops >= 5);
        // Over the hour, the number of status lines must fall between 60 and 180.
        QVERIFY(status >= 60 && status <= 180);
    }

    void secondsText_data()
    {
        QTest::addColumn<qint64>("ms");
        QTest::addColumn<QByteArray>("text");
        // Milliseconds become seconds with exactly three decimals, zero-padded.
        QTest::newRow("zero") << 0LL << QByteArray("0.000");
        QTest::newRow("leading zeros in the fraction") << 7005LL << QByteArray("7.005");
        QTest::newRow("time of day") << 27545678LL << QByteArray("27545.678");
        QTest::newRow("epoch") << 1324712345500LL << QByteArray("1324712345.500");
    }
    void secondsText()
    {
        QFETCH(qint64, ms);
        QFETCH(QByteArray, text);
        QCOMPARE(DecoderWire::secondsText(ms), text);
    }

    void clockFollowsTheClockCommand()
    {
        DecoderClock c = DecoderClock::powerOn();
        QCOMPARE(c.textAt(1500), QByteArray("1.500"));
        // From 2000 ms on, the clock reads 36000 s and counts on from there: 14321 ms is 12.321 s
        // later, so the reading becomes "36012.321".
        c.setTimeOfDay(2000, 36000);
        QCOMPARE(c.textAt(2000), QByteArray("36000.000"));
        QCOMPARE(c.textAt(14321), QByteArray("36012.321"));

        DecoderClock g = DecoderClock::gps(1324712345500);
        g.setTimeOfDay(2000, 36000); // a GPS decoder keeps its own clock
        // The GPS clock ignores setTimeOfDay, so 1000 ms after start it reads the epoch
        // 1324712345.500 plus 1 s.
        QCOMPARE(g.textAt(1000), QByteArray("1324712346.500"));
    }

    void wireLines()
    {
        QCOMPARE(DecoderWire::passing("101", 5, "1234567", "27545.678", 12, 80),
                 QByteArray("\x01@\t101\t5\t1234567\t27545.678\t12\t80\t\r\n"));
        // Each field is followed by a tab, and the line ends with CR LF.
        QCOMPARE(DecoderWire::status("101", 6, "27546.000", 3), QByteArray("\x01#\t101\t6\t0\t27546.000\t3\t\r\n"));
    }

    void commands_data()
    {
        QTest::addColumn<QList<QByteArray>>("chunks");
        QTest::addColumn<int>("kind"); // -1: no command
        QTest::addColumn<QByteArray>("id");
        QTest::addColumn<qint64>("seconds");
        // clang-format off
        QTest::newRow("clock before any line: empty ID") << QList<QByteArray>{"\x01?,,0,9,32707,\r\n"} << int(DecoderCommand::Clock) << QByteArray() << 32707LL;
        // The pieces split the fields mid-number and between CR and LF. Nothing counts until the
        // line end arrives, and the ID and seconds come out whole.
        QTest::newRow("clock with the decoder ID, in pieces") << QList<QByteArray>{"\x01?,101,0", ",9,468", "00,\r", "\n"} << int(DecoderCommand::Clock) << QByteArray("101") << 46800LL;
        QTest::newRow("protocol command") << QList<QByteArray>{"\x01?,101,0,37,0,\r\n"} << int(DecoderCommand::Protocol) << QByteArray("101") << 0LL;
        QTest::newRow("noise before SOH") << QList<QByteArray>{"zz\x01?,101,0,9,5,\r\n"} << int(DecoderCommand::Clock) << QByteArray("101") << 5LL;
        // A clock command with missing or negative seconds is still returned, as Unknown, with its
        // ID. The seconds are compared only for Clock.
        QTest::newRow("clock without seconds") << QList<QByteArray>{"\x01?,101,0,9,,\r\n"} << int(DecoderCommand::Unknown) << QByteArray("101") << 0LL;
        QTest::newRow("negative seconds") << QList<QByteArray>{"\x01?,101,0,9,-5,\r\n"} << int(DecoderCommand::Unknown) << QByteArray("101") << -5LL;
        // Without a line end, or without a start byte, no command comes out at all.
        QTest::newRow("no line end yet") << QList<QByteArray>{"\x01?,101,0,9,5,"} << -1 << QByteArray() << 0LL;
        QTest::newRow("not a command") << QList<QByteArray>{"hello\r\n"} << -1 << QByteArray() << 0LL;
        // clang-format on
    }
    void commands()
    {
        QFETCH(QList<QByteArray>, chunks);
        QFETCH(int, kind);
        QFETCH(QByteArray, id);
        QFETCH(qint64, seconds);
        CommandReader r;
        for (const QByteArray &c : chunks)
            r.receive(c);
        const std::optional<DecoderCommand> c = r.next();
        QCOMPARE(c.has_value(), kind >= 0);
        if (c) {
            QCOMPARE(int(c->kind), kind);
            QCOMPARE(c->decoderId, id);
            if (c->kind == DecoderCommand::Clock)
                QCOMPARE(c->seconds, seconds);
        }
        // Each test input holds at most one command, so a second next() must come back empty.
        QVERIFY(!r.next());
    }

    void endlessNoiseStaysBounded()
    {
        CommandReader r;
        for (int i = 0; i < 100; ++i) {
            // A hundred thousand bytes of noise give no command, and a command sent after them is
            // still found whole.
            r.receive(QByteArray(1000, 'x'));
            QVERIFY(!r.next());
        }
        r.receive("\r\n\x01?,101,0,9,7,\r\n");
        const std::optional<DecoderCommand> c = r.next();
        QVERIFY(c);
        QCOMPARE(c->seconds, 7LL);
    }
};

QTEST_APPLESS_MAIN(TestTrackSim)
#include "tst_tracksim.moc"
