// The riders' display on a PC with a second screen (a TV at the driver
// stand): it opens there, never over the timing window, whatever a day with
// one screen remembered.
#include "settings/settings.h"
#include "ui/fonts.h"
#include "ui/ridersdisplay.h"
#include "ui/tfprac.h"

#include "windowtest.h"

#include <QScreen>
#include <QTemporaryDir>
#include <QTemporaryFile>

class TestDisplayScreen : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        installFontSubstitutes();
        QCOMPARE(QGuiApplication::screens().size(), 2);
    }
    void cleanup() { takeMessages(); }

    // remembered: the screen index the settings hold (-1 none).
    void opensOnTheOtherScreen_data()
    {
        QTest::addColumn<int>("remembered");
        QTest::addColumn<int>("shownOn");
        QTest::newRow("nothing remembered") << -1 << 1;
        QTest::newRow("the timing window's screen remembered") << 0 << 1;
        QTest::newRow("the other screen remembered") << 1 << 1;
        QTest::newRow("a screen no longer there") << 5 << 1;
    }
    void opensOnTheOtherScreen()
    {
        QFETCH(int, remembered);
        QTemporaryDir dir;
        Settings settings;
        settings.BigScreen = remembered;
        TFprac w(settings, dir.path(), kMorning, recordedSpeech());
        w.show();
        takeMessages();
        QCOMPARE(w.screen(), QGuiApplication::screens().at(0));
        RidersDisplay *display = w.openRidersDisplay();
        QVERIFY(display);
        QTEST(int(QGuiApplication::screens().indexOf(display->screen())), "shownOn");
        w.closeTiming();
    }
};

int main(int argc, char *argv[])
{
    // Two screens side by side: the track laptop and the TV.
    QTemporaryFile config;
    if (!config.open())
        return 1;
    config.write(R"({"screens": [
        {"name": "laptop", "x": 0, "y": 0, "width": 1366, "height": 768},
        {"name": "tv", "x": 1366, "y": 0, "width": 1920, "height": 1080}]})");
    config.flush();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(config.fileName()));
    QApplication app(argc, argv);
    TestDisplayScreen test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_displayscreen.moc"
