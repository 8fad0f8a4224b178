// A setting changed on a page is on disk within a second: the program killed
// outright (kill -9, a crash, a power cut) keeps it, as does the launcher
// closed with its window frame.
#include "settings/datadir.h"
#include "settings/settings.h"
#include "ui/tfprmain.h"
#include "windowtest.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <csignal>
#include <cstdio>
#include <cstring>

namespace {

// The program's side of the kill: the launcher and the timing window on the
// folder, "名前" ticked on "設定", then waiting to be killed.
int changeAndWait(const QString &dataDir)
{
    Settings settings = SettingsFile::load(DataDir::settingsPath(dataDir));
    TFprmain launcher(settings, dataDir, kMorning);
    TFprac w(settings, dataDir, kMorning, recordedSpeech());
    openPage(w, TFprac::Setup);
    w.findChild<QAbstractButton *>("CBname")->click();
    std::printf("changed\n");
    std::fflush(stdout);
    return QApplication::exec();
}

} // namespace

class TestSettingsAutosave : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void killedRightAfterAChangeKeepsIt()
    {
        QTemporaryDir dir;
        const QString ini = DataDir::settingsPath(dir.path());
        QCOMPARE(SettingsFile::load(ini).Name, 0);
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--change-and-wait"), dir.path()});
        QVERIFY(child.waitForStarted());
        QByteArray said;
        QTRY_VERIFY2_WITH_TIMEOUT((said += child.readAllStandardOutput()).contains("changed"), said.constData(), 30000);
        QElapsedTimer sinceChange;
        sinceChange.start();
        // Nothing is closed or saved by hand: the file has it, or it never will.
        QTRY_VERIFY_WITH_TIMEOUT(SettingsFile::load(ini).Name == 1, 10000);
        qInfo("on disk %lld ms after the change", qint64(sinceChange.elapsed()));
        ::kill(pid_t(child.processId()), SIGKILL);
        QVERIFY(child.waitForFinished(10000));
        QCOMPARE(SettingsFile::load(ini).Name, 1);
    }

    // Closing the launcher with the frame writes what the pages changed.
    void frameCloseWrites()
    {
        QTemporaryDir dir;
        Settings settings;
        TFprmain launcher(settings, dir.path(), kMorning);
        launcher.show();
        settings.Keisyo = QStringLiteral("くん");
        launcher.close();
        QCOMPARE(SettingsFile::load(DataDir::settingsPath(dir.path())).Keisyo, QStringLiteral("くん"));
    }
};

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (argc == 3 && std::strcmp(argv[1], "--change-and-wait") == 0)
        return changeAndWait(QString::fromLocal8Bit(argv[2]));
    TestSettingsAutosave test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_settingsautosave.moc"
