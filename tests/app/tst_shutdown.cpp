// A PC shut down while timing: the program itself, on a decoder pty, gets
// SIGTERM (or Ctrl+C) and must archive the day and save the settings.
#include "datafolder.h"
#include "ptypair.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <csignal>

namespace {

int count(const QString &dir, const QString &sql)
{
    return peekRows(dir, sql).value(0).toInt();
}

} // namespace

class TestShutdown : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void signalArchivesTheDay_data()
    {
        QTest::addColumn<int>("signal");
        QTest::addColumn<QString>("mode"); // with the timing window, or without a screen
        QTest::newRow("SIGTERM") << int(SIGTERM) << "--start";
        QTest::newRow("SIGINT") << int(SIGINT) << "--start";
        QTest::newRow("SIGHUP") << int(SIGHUP) << "--start";                // the terminal it ran in was closed
        QTest::newRow("SIGTERM, headless") << int(SIGTERM) << "--headless"; // systemctl stop
        QTest::newRow("SIGINT, headless") << int(SIGINT) << "--headless";
    }
    void signalArchivesTheDay()
    {
        QFETCH(int, signal);
        QFETCH(QString, mode);
        QTemporaryDir dir;
        registerRiders(dir.path(), {{QStringLiteral("1000001"), QStringLiteral("山田"), QStringLiteral("ﾔﾏﾀﾞ"), {}}});
        Pty decoder;
        QProcess p;
        p.setProcessChannelMode(QProcess::ForwardedChannels);
        p.start(QStringLiteral(KYTE_BIN),
                {QStringLiteral("--data-dir"), dir.path(), QStringLiteral("--port"), decoder.path, mode});
        QVERIFY(p.waitForStarted());
        // The clock command says the timing window is up and the port open.
        QByteArray sent;
        QTRY_VERIFY_WITH_TIMEOUT((sent += decoder.readAvailable()).contains(",0,9,"), 20000);
        decoder.releaseSlave();
        QVERIFY(decoder.send(decoderLine("1000001", 100) + decoderLine("1000001", 112.5)));
        QTRY_COMPARE_WITH_TIMEOUT(count(dir.path(), QStringLiteral("select count(*) from practice")), 2, 10000);

        ::kill(static_cast<pid_t>(p.processId()), signal);
        QVERIFY(p.waitForFinished(20000));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 0);
        QVERIFY(QFile::exists(dir.filePath(QStringLiteral("Lapdesk.ini"))));
        QCOMPARE(count(dir.path(), QStringLiteral("select count(*) from practice2")), 2);
        QCOMPARE(count(dir.path(), QStringLiteral("pragma integrity_check")), 0); // "ok" reads as 0
    }

    void signalDuringTheStart_data()
    {
        QTest::addColumn<int>("signal");
        QTest::addColumn<int>("afterMs"); // after main() took the data folder
        for (const int ms : {0, 30, 100, 200, 350, 500, 700, 900, 1200, 1600, 2200})
            QTest::addRow("SIGTERM at %d ms", ms) << int(SIGTERM) << ms;
        for (const int ms : {0, 250, 700})
            QTest::addRow("SIGINT at %d ms", ms) << int(SIGINT) << ms;
        for (const int ms : {0, 250, 700})
            QTest::addRow("SIGHUP at %d ms", ms) << int(SIGHUP) << ms;
    }
    // A signal at any moment of the start, with the decoder sending all the
    // while: no crash, exit 0, the settings saved, nothing of the day left
    // unarchived.
    void signalDuringTheStart()
    {
        QFETCH(int, signal);
        QFETCH(int, afterMs);
        QTemporaryDir dir;
        registerRiders(dir.path(), {{QStringLiteral("1000001"), QStringLiteral("山田"), QStringLiteral("ﾔﾏﾀﾞ"), {}}});
        Pty decoder;
        int sent = 0;
        QTimer passings;
        passings.setInterval(40);
        QObject::connect(&passings, &QTimer::timeout, [&] {
            decoder.send(decoderLine("1000001", 36000 + 12.5 * sent, quint32(sent + 1)));
            ++sent;
        });
        QProcess p;
        p.setProcessChannelMode(QProcess::ForwardedChannels);
        p.start(QStringLiteral(KYTE_BIN), {QStringLiteral("--data-dir"), dir.path(), QStringLiteral("--port"),
                                           decoder.path, QStringLiteral("--start")});
        QVERIFY(p.waitForStarted());
        passings.start();
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(dir.filePath(QStringLiteral("Lapdesk.lock"))), 20000);
        QTest::qWait(afterMs);
        ::kill(static_cast<pid_t>(p.processId()), signal);
        QVERIFY(p.waitForFinished(20000));
        passings.stop();
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 0);
        QVERIFY(QFile::exists(dir.filePath(QStringLiteral("Lapdesk.ini"))));
        QCOMPARE(count(dir.path(), QStringLiteral("pragma integrity_check")), 0);
        QCOMPARE(count(dir.path(), QStringLiteral("select count(*) from practice where uc not in "
                                                  "(select uc from practice2)")),
                 0);
        qInfo("%d passings stored", count(dir.path(), QStringLiteral("select count(*) from practice2")));
    }
};

QTEST_GUILESS_MAIN(TestShutdown)
#include "tst_shutdown.moc"
