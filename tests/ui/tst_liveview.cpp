// The live view from the operator's side: the switch on "管理２", and the QR
// code on the start page and the riders' display. Offscreen, with the real
// server on free ports of this machine.
#include "live/runningday.h"
#include "settings/settings.h"
#include "ui/fonts.h"
#include "ui/ridersdisplay.h"
#include "ui/tfprac.h"
#include "web/webview.h"

#include "localhttp.h"
#include "qrread.h"
#include "windowtest.h"

#include <QCheckBox>
#include <QLabel>
#include <QTcpServer>
#include <QTemporaryDir>

namespace {

// Round-trips the settings through a file in a temporary folder. A non-empty return from save is
// taken as an error and stops the run. The folder is removed only after load has read the file
// back.
Settings savedAndLoaded(const Settings &settings)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(SettingsFile::kFileName);
    if (!SettingsFile::save(settings, file).isEmpty())
        qFatal("settings not saved");
    return SettingsFile::load(file);
}

// The timing window on "管理２", its password passed.
struct Admin2 {
    // Declared before settings and w because w's constructor reads the folder path. Members are
    // destroyed in reverse order, so the window goes before the folder is removed.
    QTemporaryDir dir;
    Settings settings;
    // The window writes its choices into this settings object, which is why tests read WebOn and
    // WebPort from here.
    TFprac w{settings, dir.path(), kMorning, recordedSpeech()};
    // Each test starts on the 管理２ page, where the web box and the port field live.
    Admin2() { openPage(w, TFprac::Admin2); }
    // Timing is closed before the members are destroyed, so the server and the window's data are
    // shut while the folder still exists.
    ~Admin2() { w.closeTiming(); }
    WebView &web() { return w.day()->web(); }
    QCheckBox *box() { return w.findChild<QCheckBox *>("CkBweb"); }
    QString port() { return w.findChild<QLineEdit *>("EdWebPort")->text(); }
    QString addresses() { return w.findChild<QLabel *>("LBweb")->text(); }
    // The port typed, then the box clicked.
    void switchOn(const QString &port)
    {
        typeAndLeave(&w, "EdWebPort", port);
        // The box must still be unchecked so that the click switches the view on rather than off.
        QVERIFY(!box()->isChecked());
        box()->click();
    }
};

} // namespace

class TestLiveView : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { installFontSubstitutes(); }
    void cleanup() { takeMessages(); }

    void switchOnAndOff()
    {
        Admin2 a;
        // The field shows 8080 before anything is typed, and the refusal tests expect to return to
        // it.
        QCOMPARE(a.port(), QStringLiteral("8080"));
        // A port found free on this machine, so the listen is expected to succeed.
        const quint16 port = freeTcpPort();
        a.switchOn(QString::number(port));
        // An empty message list means switching on raised no error.
        QCOMPARE(takeMessages(), QStringList());
        QVERIFY(a.box()->isChecked());
        QVERIFY(a.web().isOn());
        // The raw response, so both the status line and the JSON body can be checked.
        const QByteArray day = httpGet(port, "/api/day");
        QVERIFY2(day.startsWith("HTTP/1.1 200") && day.contains("\"date\":\"2026-12-11\""), day.constData());
        // The address label names each address with the port followed by a slash.
        QVERIFY2(a.addresses().contains(QStringLiteral(":%1/").arg(port)), qPrintable(a.addresses()));
        QCOMPARE(a.settings.WebOn, 1);
        QCOMPARE(a.settings.WebPort, int(port));
        // Saving and loading proves that both values reach the settings file, not just memory.
        Settings saved = savedAndLoaded(a.settings);
        QCOMPARE(saved.WebOn, 1);
        QCOMPARE(saved.WebPort, int(port));

        // Another port while on: served there at once, and only there.
        const quint16 next = freeTcpPort();
        typeAndLeave(&a.w, "EdWebPort", QString::number(next));
        QVERIFY(httpGet(next, "/api/day").startsWith("HTTP/1.1 200"));
        // An empty reply means nothing answers on the old port any more.
        QCOMPARE(httpGet(port, "/api/day"), QByteArray());
        QCOMPARE(a.settings.WebPort, int(next));
        // Nonsense while on: said, and the view stays where it is.
        typeAndLeave(&a.w, "EdWebPort", QStringLiteral("80a"));
        // One message for the bad text. The port field is put back to the port in force.
        QCOMPARE(takeMessages().size(), 1);
        QCOMPARE(a.port(), QString::number(next));
        QVERIFY(httpGet(next, "/api/day").startsWith("HTTP/1.1 200"));

        // Clicking again turns the view off. The port is kept for the next start.
        a.box()->click();
        QVERIFY(!a.box()->isChecked());
        QVERIFY(!a.web().isOn());
        QCOMPARE(httpGet(next, "/api/day"), QByteArray());
        QVERIFY(!a.addresses().contains(QStringLiteral("http")));
        saved = savedAndLoaded(a.settings);
        QCOMPARE(saved.WebOn, 0);
        QCOMPARE(saved.WebPort, int(next));
        QCOMPARE(takeMessages(), QStringList());
    }

    // A port chosen elsewhere (--web) is the one the box turns on again.
    void offKeepsThePortServed()
    {
        Admin2 a;
        const quint16 port = freeTcpPort();
        // An empty string from serveWeb means the server started. The box and the port field
        // follow without a click.
        QCOMPARE(a.w.day()->serveWeb(port), QString());
        QVERIFY(a.box()->isChecked());
        QCOMPARE(a.port(), QString::number(port));
        // Off and on again without typing anything, which must reuse the port set by serveWeb.
        a.box()->click();
        QCOMPARE(a.port(), QString::number(port));
        QCOMPARE(a.settings.WebPort, int(port));
        a.box()->click();
        QVERIFY(httpGet(port, "/api/day").startsWith("HTTP/1.1 200"));
        QCOMPARE(takeMessages(), QStringList());
    }

    void refused_data()
    {
        // "taken" is replaced by the port of a server this test is holding open.
        QTest::addColumn<QString>("port"); // "taken": one this test holds
        QTest::addColumn<QString>("message");
        QTest::newRow("taken") << "taken" << QStringLiteral("を開けません");
        QTest::newRow("zero") << "0" << QStringLiteral("1〜65535");
        QTest::newRow("too big") << "65536" << QStringLiteral("1〜65535");
        QTest::newRow("letters") << "http" << QStringLiteral("1〜65535");
        QTest::newRow("empty") << "" << QStringLiteral("1〜65535");
    }
    void refused()
    {
        QFETCH(QString, port);
        QFETCH(QString, message);
        // Declared before Admin2 so it is destroyed after it. The port therefore stays occupied
        // for the whole test.
        QTcpServer holder;
        if (port == QStringLiteral("taken")) {
            // Port 0 lets the system choose any free port.
            QVERIFY(holder.listen(QHostAddress::Any, 0));
            port = QString::number(holder.serverPort());
        }
        Admin2 a;
        a.switchOn(port);
        const QStringList said = takeMessages();
        QCOMPARE(said.size(), 1);
        QVERIFY2(said[0].contains(message), qPrintable(said[0]));
        QVERIFY(!a.box()->isChecked());
        QVERIFY(!a.web().isOn());
        QCOMPARE(a.port(), QStringLiteral("8080")); // the port in force again
        QCOMPARE(a.settings.WebOn, 0);
        QCOMPARE(savedAndLoaded(a.settings).WebOn, 0);
    }

    // Moved to a port that is taken while on: said, and off, also for the next start.
    void takenWhileOn()
    {
        QTcpServer holder;
        QVERIFY(holder.listen(QHostAddress::Any, 0));
        Admin2 a;
        // The view is on at a good port first, so the failure happens during a move.
        a.switchOn(QString::number(freeTcpPort()));
        QCOMPARE(a.settings.WebOn, 1);
        typeAndLeave(&a.w, "EdWebPort", QString::number(holder.serverPort()));
        const QStringList said = takeMessages();
        QCOMPARE(said.size(), 1);
        QVERIFY2(said[0].contains(QStringLiteral("を開けません")), qPrintable(said[0]));
        QVERIFY(!a.box()->isChecked());
        QVERIFY(!a.web().isOn());
        QCOMPARE(savedAndLoaded(a.settings).WebOn, 0);
    }

    // The start page shows the code while the view is on, whoever switched it.
    void startPageFollows()
    {
        Admin2 a;
        a.w.showPage(TFprac::Start);
        auto *panel = a.w.findChild<QWidget *>("PLweb");
        auto *code = a.w.findChild<QWidget *>("IMwebqr");
        QVERIFY(panel && code);
        QVERIFY(!panel->isVisible());
        // Switched on through the day rather than the box, so the page must follow either route.
        QCOMPARE(a.w.day()->serveWeb(freeTcpPort()), QString());
        QVERIFY(panel->isVisible());
        const QString url = a.web().pageUrl();
        QVERIFY(url.startsWith(QStringLiteral("http://")));
        // The code widget alone decodes to exactly the page URL.
        QCOMPARE(readQrCodes(code->grab().toImage()), QStringList{url});
        QVERIFY(a.w.findChild<QLabel *>("LBwebaddr")->text().contains(url));
        // The whole window is grabbed as well, to show the code is actually drawn on screen.
        QVERIFY(readQrCodes(a.w.grab().toImage()).contains(url));
        // Port 0 turns the view off, as the hidden panel below shows.
        a.w.day()->serveWeb(0);
        QVERIFY(!panel->isVisible());
        // No code is left anywhere on the window.
        QCOMPARE(readQrCodes(a.w.grab().toImage()), QStringList());
    }

    void ridersDisplayFollows()
    {
        Admin2 a;
        RidersDisplay *display = a.w.openRidersDisplay();
        QVERIFY(display);
        // A fixed full-HD size gives every grab the same layout.
        display->resize(1920, 1080);
        // There is no code while the view is off.
        QCOMPARE(readQrCodes(display->grab().toImage()), QStringList());
        QCOMPARE(a.w.day()->serveWeb(freeTcpPort()), QString());
        QCOMPARE(readQrCodes(display->grab().toImage()), QStringList{a.web().pageUrl()});
        a.w.day()->serveWeb(0);
        QCOMPARE(readQrCodes(display->grab().toImage()), QStringList());
    }
};

QTEST_MAIN(TestLiveView)
#include "tst_liveview.moc"
