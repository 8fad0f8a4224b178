// The command line as typed on a server with no display: help, version and
// mistakes answer in Japanese and never need a screen.
#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>

class TestCommandLine : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void answersWithoutAScreen_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("says");
        QTest::addColumn<QString>("neverSays");
        QTest::newRow("--help") << QStringList{"--help"} << 0 << "この使い方を表示する。"
                                << "Displays";
        QTest::newRow("-h with the window options") << QStringList{"--start", "-h"} << 0 << "--data-dir <DIR>"
                                                    << "Displays";
        QTest::newRow("--version") << QStringList{"--version"} << 0 << "kyte-practice 0.1"
                                   << "Displays";
        QTest::newRow("unknown option") << QStringList{"--bogus"} << 1 << "未知のオプション"
                                        << "Unknown option";
    }

    void answersWithoutAScreen()
    {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QString, says);
        QFETCH(QString, neverSays);
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(KYTE_BIN), args);
        QVERIFY(p.waitForFinished(20000));
        const QString out = QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
        QCOMPARE(p.exitCode(), exitCode);
        QVERIFY2(out.contains(says), qPrintable(out));
        QVERIFY2(!out.contains(neverSays), qPrintable(out));
    }
};

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
