// A PC shut down while timing: the program itself, on a decoder pty, gets
// SIGTERM (or Ctrl+C) and must archive the day and save the settings.
#include "datafolder.h"
#include "ptypair.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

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
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGINT") << int(SIGINT);
    }
    void signalArchivesTheDay()
    {
        QFETCH(int, signal);
        QTemporaryDir dir;
        registerRiders(dir.path(), {{QStringLiteral("1000001"), QStringLiteral("山田"), QStringLiteral("ﾔﾏﾀﾞ"), {}}});
        Pty decoder;
        QProcess p;
        p.setProcessChannelMode(QProcess::ForwardedChannels);
        p.start(QStringLiteral(KYTE_BIN), {QStringLiteral("--data-dir"), dir.path(), QStringLiteral("--port"),
                                           decoder.path, QStringLiteral("--start")});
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
};

QTEST_GUILESS_MAIN(TestShutdown)
#include "tst_shutdown.moc"
