// The running day without a window: what it builds, in which order it lets
// go, and that a failed start leaves nothing behind.
#include "admin/databasebackup.h"
#include "announce/recordingengine.h"
#include "common/clock.h"
#include "db/database.h"
#include "db/sql.h"
#include "live/decoderlink.h"
#include "live/runningday.h"
#include "live/simulation.h"
#include "live/timingcontroller.h"
#include "riders/riderregistry.h"
#include "settings/settings.h"
#include "sim/ptydecoder.h"
#include "timing/strikeout.h"
#include "web/webview.h"

#include "datafolder.h"
#include "localhttp.h"
#include "ptypair.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

namespace {

TimingOptions quietOn(const QString &device)
{
    TimingOptions o;
    o.portDevice = device;
    o.makeEngine = [] { return std::make_unique<RecordingEngine>(); };
    return o;
}

bool connectionRegistered()
{
    return QSqlDatabase::contains(QLatin1String(Database::kConnectionName));
}

// Waits until the decoder has received a command containing `what`; returns
// everything it received meanwhile.
QByteArray awaitCommand(Pty &decoder, const QByteArray &what, QByteArray &sent, int waitMs = 10000)
{
    QDeadlineTimer deadline(waitMs);
    while (!sent.contains(what) && !deadline.hasExpired()) {
        sent += decoder.readAvailable();
        QTest::qWait(5);
    }
    return sent;
}

// A rider's passings handed to the running day as its port would, and timed.
void pass(RunningDay &day, double seconds)
{
    day.controller().receive(decoderLine("1000001", seconds));
    day.controller().processRecords();
}

QString valueOf(RunningDay &day, const QString &sql)
{
    const QVariant v = selectValue(day.db(), sql);
    return v.isNull() ? QStringLiteral("(none)") : v.toString();
}

} // namespace

class TestRunningDay : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A correction staff make on the running day, and then the program dies
    // (power, kill) — before or after the next passing: at the next start
    // the correction is there.
    void correctionSurvivesACrash_data()
    {
        QTest::addColumn<QString>("correction");
        QTest::addColumn<bool>("passingAfter"); // another passing came before the crash
        QTest::addColumn<QString>("check");     // read on the day after the crash
        QTest::addColumn<QString>("expected");
        const QString lap2 = QStringLiteral("select %1 from practice where lap=2 and sno=1");
        const QString period = QStringLiteral("select delpe from practice where period='1' and sno=1");
        const QList<std::tuple<const char *, QString, QString>> rows{
            {"lap strike", lap2.arg(QStringLiteral("del")), QStringLiteral("1")},
            {"lap restore", lap2.arg(QStringLiteral("del")), QStringLiteral("0")},
            {"period strike", period, QStringLiteral("1")},
            {"period restore", period, QStringLiteral("0")},
            {"rename", QStringLiteral("select group_concat(distinct uname) from practice"),
             QStringLiteral("新しい名前")},
            {"class change", QStringLiteral("select group_concat(distinct clas) from practice"), QStringLiteral("B")},
        };
        for (const auto &[name, check, expected] : rows)
            for (const bool after : {false, true})
                QTest::addRow("%s, %s", name, after ? "after the next passing" : "right after it")
                    << QString::fromLatin1(name) << after << check << expected;
    }
    void correctionSurvivesACrash()
    {
        QFETCH(QString, correction);
        QFETCH(bool, passingAfter);
        QFETCH(QString, check);
        QTemporaryDir dir;
        registerRiders(dir.path(), {{"1000001", "山田", "ﾔﾏﾀﾞ", "1"}});
        Settings s;
        s.Pay = 1;
        s.PeriodTime = 20;
        s.Maxt = QStringLiteral("15");
        const FixedClock clock(QDateTime(QDate(2026, 12, 11), QTime(10, 0)));
        const TimingOptions options = quietOn(dir.filePath(QStringLiteral("no-decoder")));
        const QString lap2 = QStringLiteral("select uc from practice where lap=2 and sno=1");
        const QString periodTime = QStringLiteral("select ptime from practice where period='1' and sno=1");
        double t = 36000;
        {
            // The morning, closed as usual: every row is archived.
            RunningDay day(s, dir.path(), clock, options);
            day.start();
            for (int i = 0; i <= 6; ++i)
                pass(day, t += 5.5);
            QCOMPARE(valueOf(day, QStringLiteral("select count(*) from practice where period='1'")),
                     QStringLiteral("1"));
            if (correction == QStringLiteral("lap restore"))
                Strikeout::strikeLap(day.db(), valueOf(day, lap2).toInt());
            if (correction == QStringLiteral("period restore"))
                Strikeout::strikePeriod(day.db(), QStringLiteral("1000001"), valueOf(day, periodTime));
            day.close();
        }
        {
            // Started again; staff correct, and the power goes.
            RunningDay day(s, dir.path(), clock, options);
            day.start();
            const QString tpid = QStringLiteral("1000001");
            if (correction == QStringLiteral("lap strike"))
                Strikeout::strikeLap(day.db(), valueOf(day, lap2).toInt());
            else if (correction == QStringLiteral("lap restore"))
                Strikeout::restoreLap(day.db(), valueOf(day, lap2).toInt());
            else if (correction == QStringLiteral("period strike"))
                Strikeout::strikePeriod(day.db(), tpid, valueOf(day, periodTime));
            else if (correction == QStringLiteral("period restore"))
                Strikeout::restorePeriod(day.db(), tpid, valueOf(day, periodTime));
            else
                QVERIFY(RiderRegistry(day.db()).save(
                    {tpid,
                     correction == QStringLiteral("rename") ? QStringLiteral("新しい名前") : QStringLiteral("山田"),
                     QStringLiteral("ﾔﾏﾀﾞ"), QStringLiteral("1"),
                     correction == QStringLiteral("class change") ? QStringLiteral("B") : QString(), QString(), true,
                     true},
                    {clock.today()}));
            QTEST(valueOf(day, check), "expected");
            if (passingAfter)
                pass(day, t += 5.5);
            // No close: the running day just ends, as in a crash.
        }
        RunningDay day(s, dir.path(), clock, options);
        day.start();
        QTEST(valueOf(day, check), "expected");
        QTEST(valueOf(day, check.replace(QStringLiteral("from practice"), QStringLiteral("from practice2"))),
              "expected");
    }

    // Each day's close leaves a copy of the database — at "閉じる" and at
    // the day change past midnight — made off the window's thread; the
    // newest fourteen are kept.
    void dayCloseLeavesACopy()
    {
        QTemporaryDir dir;
        registerRiders(dir.path(), {{"1000001", "山田", "ﾔﾏﾀﾞ", "1"}});
        Settings s;
        s.Pay = 1;
        FixedClock clock(QDateTime(QDate(2026, 12, 11), QTime(23, 50)));
        const TimingOptions options = quietOn(dir.filePath(QStringLiteral("no-decoder")));
        const QDir copies(DatabaseBackup::dayFolder(dir.path()));
        {
            RunningDay day(s, dir.path(), clock, options);
            day.start();
            pass(day, 85800);
            std::optional<RunningDay::DayCopy> copy;
            connect(&day, &RunningDay::dayCopied, this, [&copy](const RunningDay::DayCopy &c) { copy = c; });
            day.controller().checkDay();
            clock.set(QDateTime(QDate(2026, 12, 12), QTime(0, 5)));
            day.controller().checkDay();
            QTRY_VERIFY_WITH_TIMEOUT(copy.has_value(), 10000);
            QVERIFY2(copy->error.isEmpty(), qPrintable(copy->error));
            // The copy holds the finished day as the day change archived it.
            {
                QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("copy"));
                db.setDatabaseName(copy->path);
                QVERIFY(db.open());
                QCOMPARE(
                    selectValue(db, QStringLiteral("select count(*) from practice2 where pdate='2026-12-11'")).toInt(),
                    1);
            }
            QSqlDatabase::removeDatabase(QStringLiteral("copy"));
            QCOMPARE(copies.entryList({QStringLiteral("Lapdesk-*.db")}, QDir::Files).size(), 1);
            day.close();
            const std::optional<RunningDay::DayCopy> atClose = day.finishDayCopy();
            QVERIFY(atClose && atClose->error.isEmpty());
        }
        for (int n = 0; n < 15; ++n) {
            clock.set(clock.now().addSecs(60));
            RunningDay day(s, dir.path(), clock, options);
            day.start();
            day.close();
            QVERIFY(day.finishDayCopy());
        }
        QCOMPARE(copies.entryList({QStringLiteral("Lapdesk-*.db")}, QDir::Files).size(), DatabaseBackup::kDaysKept);
    }

    // A database file that is no database: the start says so and holds
    // nothing, so the next start on a sound folder is not in its way.
    void failedStartHoldsNothing()
    {
        QTemporaryDir bad;
        QFile f(bad.filePath(QLatin1String(Database::kFileName)));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(4096, 'x'));
        f.close();
        Settings s;
        const FixedClock clock(QDateTime(QDate(2026, 12, 11), QTime(10, 0)));
        {
            RunningDay day(s, bad.path(), clock, quietOn(QStringLiteral("/dev/no-such-decoder")));
            QVERIFY_THROWS_EXCEPTION(DbError, day.start());
            QVERIFY(!day.isStarted());
            QVERIFY(!connectionRegistered());
        }
        QTemporaryDir good;
        RunningDay day(s, good.path(), clock, quietOn(QStringLiteral("/dev/no-such-decoder")));
        day.start();
        QVERIFY(day.isStarted());
        QVERIFY(!day.link().isOpen()); // timing goes on without the port
        day.close();
    }

    // The web view is served while the day runs when the settings or --web
    // say so, tells the day the timing runs, and lets its port go on close. A
    // port another program holds is said, and timing starts all the same.
    void webViewServesWhileTheDayRuns_data()
    {
        QTest::addColumn<int>("webOn");
        QTest::addColumn<bool>("byOption");
        QTest::addColumn<bool>("taken");
        QTest::addColumn<bool>("snapshot");
        QTest::addColumn<bool>("served");
        QTest::newRow("off") << 0 << false << false << false << false;
        QTest::newRow("settings") << 1 << false << false << false << true;
        QTest::newRow("--web over settings off") << 0 << true << false << false << true;
        QTest::newRow("port taken") << 1 << false << true << false << false;
        QTest::newRow("a picture of the pages") << 1 << false << false << true << false;
    }
    void webViewServesWhileTheDayRuns()
    {
        QFETCH(int, webOn);
        QFETCH(bool, byOption);
        QFETCH(bool, taken);
        QFETCH(bool, snapshot);
        QFETCH(bool, served);
        QTemporaryDir dir;
        const quint16 port = freeTcpPort();
        QVERIFY(port);
        QTcpServer other;
        if (taken)
            QVERIFY(other.listen(QHostAddress::Any, port));
        Settings s;
        s.WebOn = webOn;
        s.WebPort = byOption ? 1 : port; // the option wins over whatever the settings hold
        const FixedClock clock(QDateTime(QDate(2026, 12, 11), QTime(10, 0)));
        TimingOptions o = quietOn(QStringLiteral("/dev/no-such-decoder"));
        o.webPort = byOption ? port : 0;
        o.snapshot = snapshot;
        {
            RunningDay day(s, dir.path(), clock, o);
            day.start();
            QVERIFY(day.isStarted());
            QCOMPARE(day.web().isOn(), served);
            QCOMPARE(day.webProblem().isEmpty(), !taken);
            if (taken)
                QVERIFY2(day.webProblem().contains(QString::number(port)), qPrintable(day.webProblem()));
            if (served) {
                QVERIFY(day.web().pageUrl().endsWith(QStringLiteral(":%1/").arg(port)));
                const QByteArray body = httpBody(httpGet(port, "/api/day"));
                QVERIFY2(body.startsWith(R"({"date":"2026-12-11","decoder":{"connected":false)"), body.constData());
                // Turned off and on again by hand, as the operator may.
                QCOMPARE(day.serveWeb(0), QString());
                QVERIFY(httpBody(httpGet(port, "/api/day")).isEmpty());
                QCOMPARE(day.serveWeb(port), QString());
                QVERIFY(!httpBody(httpGet(port, "/api/day")).isEmpty());
            }
            if (taken) {
                // The other program let the port go: the operator tries again.
                other.close();
                QCOMPARE(day.serveWeb(port), QString());
                QVERIFY(day.webProblem().isEmpty());
                QVERIFY(!httpBody(httpGet(port, "/api/day")).isEmpty());
            }
            day.close();
            QVERIFY(!day.web().isOn());
            QVERIFY(httpBody(httpGet(port, "/api/day")).isEmpty());
        }
        QTcpServer again;
        QVERIFY(again.listen(QHostAddress::Any, port)); // nothing holds the port after the day
    }

    // Decoder bytes reach the controller through the link's signal, the clock
    // command clears the time base, the close archives, and the connection is
    // gone with the day.
    void decoderToArchiveAndLetGo()
    {
        QTemporaryDir dir;
        registerRiders(dir.path(), {{QStringLiteral("1000001"), QStringLiteral("山田"), QStringLiteral("ﾔﾏﾀﾞ"),
                                     QStringLiteral("1")}});
        Settings s;
        const FixedClock clock(QDateTime(QDate(2026, 12, 11), QTime(10, 0)));
        Pty decoder;
        QVERIFY(!decoder.path.isEmpty());
        {
            RunningDay day(s, dir.path(), clock, quietOn(decoder.path));
            day.start();
            QVERIFY(day.link().isOpen());
            decoder.releaseSlave();
            QByteArray sent;
            QTRY_VERIFY((sent += decoder.readAvailable()).contains("\x01?,,0,9,36000,\r\n"));
            QVERIFY(decoder.send(decoderLine("1000001", 36000.5) + decoderLine("1000001", 36012.25)));
            // Processed as soon as they are received, without waiting for Timer1.
            QTRY_COMPARE(day.controller().linesReceived(), 2);
            QTRY_VERIFY(day.controller().reader().records().isEmpty());
            day.close();
            QVERIFY(connectionRegistered());
        }
        QVERIFY(!connectionRegistered());
        QCOMPARE(peekRows(dir.path(), QStringLiteral("select trim(ltime) from practice2 order by uc")),
                 (QStringList{"0.000", "11.750"}));
    }

    // The demo: its cars are registered where the folder had only seen their
    // transponders (rows without a name); a real rider's row is not touched.
    // A new demo folder announces name, lap count and lap time.
    void demoCarsAreRegistered()
    {
        QTemporaryDir dir;
        registerRiders(dir.path(), {{QStringLiteral("1000001"), QString(), QString(), QString(), QStringLiteral("N")},
                                    {QStringLiteral("1000002"), QStringLiteral("山田"), QStringLiteral("ﾔﾏﾀﾞ"),
                                     QStringLiteral("7")}});
        QString why;
        {
            const std::unique_ptr<PtyDecoder> sim = startSimulation(dir.path(), &why);
            QVERIFY2(sim, qPrintable(why));
        }
        QCOMPARE(peekRows(dir.path(), QStringLiteral("select tpid, uname, tpno, payd from puser where tpid<'1000004' "
                                                     "order by tpid")),
                 (QStringList{"1000001|デモ1|1|Y", "1000002|山田|7|Y", "1000003|デモ3|3|Y"}));
        Settings s;
        demoAnnouncements(s);
        QCOMPARE((QList<int>{s.Name, s.Syuu, s.ALap}), (QList<int>{1, 1, 1}));
    }

    // Unplugged and plugged in again under the same name, and reopened by
    // hand: every connection gets the protocol and the clock command, and a
    // passing sent on the decoder's old clock before it is shown but never
    // stored (at 00:00:05 it would make a lap of ten hours).
    void decoderThatComesBackGetsTheClock()
    {
        QTemporaryDir dir;
        registerRiders(dir.path(), {{QStringLiteral("1000001"), QStringLiteral("山田"), QStringLiteral("ﾔﾏﾀﾞ"),
                                     QStringLiteral("1")}});
        Settings s;
        s.DcID = QStringLiteral("101");
        const FixedClock clock(QDateTime(QDate(2026, 12, 11), QTime(10, 0)));
        const QString name = dir.filePath(QStringLiteral("decoder"));
        auto decoder = std::make_unique<Pty>();
        QVERIFY(QFile::link(decoder->path, name));
        RunningDay day(s, dir.path(), clock, quietOn(name));
        day.start();
        QVERIFY(day.link().isOpen());
        decoder->releaseSlave();
        TimingController &c = day.controller();

        // The protocol command is out, the clock not yet: the decoder's
        // power-on seconds are shown, counted, not timed.
        QByteArray sent;
        awaitCommand(*decoder, "\x01?,101,0,37,0,\r\n", sent);
        QVERIFY2(!sent.contains(",0,9,"), sent.constData());
        QVERIFY(decoder->send(decoderLine("1000001", 5.107)));
        awaitCommand(*decoder, "\x01?,101,0,9,36000,\r\n", sent);
        QCOMPARE(c.untimedPassings(), 1);
        QVERIFY(c.reader().rawMonitor().constLast().contains("5.107"));
        QVERIFY(decoder->send(decoderLine("1000001", 36000.5) + decoderLine("1000001", 36012.25)));
        QTRY_COMPARE(c.linesReceived(), 3);

        // Out and back in under the same name: the commands again, and the
        // old clock is not timed on this connection either.
        decoder.reset();
        QTRY_VERIFY(!day.link().isOpen());
        Pty back;
        QVERIFY(QFile::remove(name));
        QVERIFY(QFile::link(back.path, name));
        QTRY_VERIFY_WITH_TIMEOUT(day.link().isOpen(), 10000);
        back.releaseSlave();
        sent.clear();
        awaitCommand(back, "\x01?,101,0,37,0,\r\n", sent);
        QVERIFY(back.send(decoderLine("1000001", 2.5)));
        awaitCommand(back, "\x01?,101,0,9,36000,\r\n", sent);
        QCOMPARE(sent, QByteArray("\x01?,101,0,37,0,\r\n\x01?,101,0,9,36000,\r\n"));
        QCOMPARE(c.untimedPassings(), 2);
        QVERIFY(back.send(decoderLine("1000001", 36024.5)));
        QTRY_COMPARE(c.linesReceived(), 5);

        // "ポート再接続": the same again; a passing arriving while it reopens
        // is counted, not lost without a word.
        QVERIFY(day.reopenPort());
        sent.clear();
        awaitCommand(back, "\x01?,101,0,37,0,\r\n", sent);
        QVERIFY(back.send(decoderLine("1000001", 1.25)));
        awaitCommand(back, "\x01?,101,0,9,36000,\r\n", sent);
        QCOMPARE(c.untimedPassings(), 3);
        QVERIFY(back.send(decoderLine("1000001", 36036.75)));
        QTRY_COMPARE(c.linesReceived(), 7);

        c.processRecords();
        day.close();
        QCOMPARE(
            peekRows(dir.path(), QStringLiteral("select ptime, trim(ltime) from practice2 order by uc")),
            (QStringList{"10:00:00.500|0.000", "10:00:12.250|11.750", "10:00:24.500|12.250", "10:00:36.750|12.250"}));
    }
};

QTEST_GUILESS_MAIN(TestRunningDay)
#include "tst_runningday.moc"
