// A phone's browser on the live view: headless Chromium opens the page of
// a running --headless --simulate --web, driven over its DevTools protocol;
// each passing stored shows in the page's list within two seconds, carried
// by /live and not by the page's polling.
#include "headlessprogram.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QWebSocket>

#include <algorithm>

namespace {

QByteArray getBody(QNetworkAccessManager &nam, const QString &url)
{
    std::unique_ptr<QNetworkReply> reply(nam.get(QNetworkRequest(QUrl(url))));
    QDeadlineTimer deadline(10000);
    while (!reply->isFinished() && !deadline.hasExpired())
        QTest::qWait(5);
    return reply->readAll();
}

// Headless Chromium with one page, and its DevTools connection.
class Browser {
public:
    ~Browser()
    {
        m_devtools.abort();
        if (m_process.state() != QProcess::NotRunning) {
            m_process.terminate();
            if (!m_process.waitForFinished(5000)) {
                m_process.kill();
                m_process.waitForFinished();
            }
        }
        // Its helpers may still write into the profile a moment longer.
        QDir profile(m_profile.path());
        (void)QTest::qWaitFor([&profile] { return profile.removeRecursively(); }, 5000);
        QTest::qWait(1000);
        profile.removeRecursively();
    }

    bool open(const QString &binary, const QString &url)
    {
        m_process.setStandardOutputFile(QProcess::nullDevice());
        m_process.setStandardErrorFile(QProcess::nullDevice()); // its complaints about D-Bus
        m_process.start(
            binary, {QStringLiteral("--headless=new"), QStringLiteral("--no-sandbox"), QStringLiteral("--disable-gpu"),
                     QStringLiteral("--no-first-run"), QStringLiteral("--remote-debugging-port=0"),
                     QStringLiteral("--remote-allow-origins=*"), QStringLiteral("--user-data-dir=") + m_profile.path(),
                     QStringLiteral("--window-size=390,844"), url});
        if (!m_process.waitForStarted())
            return false;
        // Chromium writes the port it took into the profile.
        QFile portFile(m_profile.filePath(QStringLiteral("DevToolsActivePort")));
        QDeadlineTimer deadline(30000);
        while (!portFile.open(QIODevice::ReadOnly) || portFile.size() == 0) {
            portFile.close();
            if (deadline.hasExpired())
                return false;
            QTest::qWait(50);
        }
        const int port = portFile.readLine().trimmed().toInt();
        QNetworkAccessManager nam;
        QString pageSocket;
        while (pageSocket.isEmpty() && !deadline.hasExpired()) {
            for (const QJsonValue &t :
                 QJsonDocument::fromJson(getBody(nam, QStringLiteral("http://127.0.0.1:%1/json/list").arg(port)))
                     .array())
                if (t[u"type"].toString() == u"page")
                    pageSocket = t[u"webSocketDebuggerUrl"].toString();
            if (pageSocket.isEmpty())
                QTest::qWait(50);
        }
        if (pageSocket.isEmpty())
            return false;
        QObject::connect(&m_devtools, &QWebSocket::textMessageReceived, &m_devtools, [this](const QString &m) {
            const QJsonObject o = QJsonDocument::fromJson(m.toUtf8()).object();
            if (o.contains(u"id"))
                m_answers.insert(o[u"id"].toInt(), o);
        });
        m_devtools.open(QUrl(pageSocket));
        while (m_devtools.state() != QAbstractSocket::ConnectedState && !deadline.hasExpired())
            QTest::qWait(20);
        return m_devtools.state() == QAbstractSocket::ConnectedState;
    }

    // The value of a JavaScript expression in the page (Runtime.evaluate).
    QJsonValue evaluate(const QString &expression)
    {
        const int id = ++m_lastId;
        m_devtools.sendTextMessage(QString::fromUtf8(
            QJsonDocument(QJsonObject{{"id", id},
                                      {"method", "Runtime.evaluate"},
                                      {"params", QJsonObject{{"expression", expression}, {"returnByValue", true}}}})
                .toJson(QJsonDocument::Compact)));
        QDeadlineTimer deadline(5000);
        while (!m_answers.contains(id) && !deadline.hasExpired())
            QTest::qWait(2);
        return m_answers.take(id)[u"result"][u"result"][u"value"];
    }

private:
    QTemporaryDir m_profile;
    QProcess m_process;
    QWebSocket m_devtools;
    QHash<int, QJsonObject> m_answers;
    int m_lastId = 0;
};

} // namespace

class TestBrowserLive : public QObject {
    Q_OBJECT
    QString chromium;
private Q_SLOTS:
    void initTestCase()
    {
        chromium = QStandardPaths::findExecutable(QStringLiteral("chromium"));
        if (chromium.isEmpty())
            QSKIP("chromium is not installed (Debian package chromium; scripts/setup.sh installs it)");
    }

    void passingShowsWithinTwoSeconds()
    {
        QTemporaryDir dir;
        HeadlessProgram program;
        QVERIFY(program.start(QStringLiteral(KYTE_BIN), dir.path(), true));
        Browser browser;
        QVERIFY(browser.open(chromium, program.url(QStringLiteral("/"))));
        QTRY_VERIFY_WITH_TIMEOUT(
            browser.evaluate(QStringLiteral("typeof following === 'function' && following()")).toBool(), 15000);
        // From here on every look at /api/passings the page makes is counted.
        QVERIFY(browser
                    .evaluate(QStringLiteral("window.passingPolls = 0; { const f = window.fetch; window.fetch = (u, o) "
                                             "=> { if (String(u).startsWith('/api/passings')) ++window.passingPolls; "
                                             "return f(u, o); }; } true"))
                    .toBool());

        QNetworkAccessManager nam;
        qint64 after = 0;
        {
            const QJsonArray known =
                QJsonDocument::fromJson(getBody(nam, program.url(QStringLiteral("/api/passings?limit=1000")))).array();
            for (const QJsonValue &p : known)
                after = std::max<qint64>(after, p[u"uc"].toInteger());
        }
        struct Waiting {
            QString ptime;
            qint64 storedAt;
        };
        QList<Waiting> waiting;
        QList<qint64> delays;
        QElapsedTimer clock;
        clock.start();
        constexpr int kPassings = 6;
        while (delays.size() < kPassings && clock.elapsed() < 120000) {
            const QJsonArray fresh =
                QJsonDocument::fromJson(getBody(nam, program.url(QStringLiteral("/api/passings?after=%1").arg(after))))
                    .array();
            for (const QJsonValue &p : fresh) {
                after = std::max<qint64>(after, p[u"uc"].toInteger());
                waiting.append({p[u"ptime"].toString(), clock.elapsed()});
            }
            const QString shown =
                browser.evaluate(QStringLiteral("document.getElementById('passings').textContent")).toString();
            for (qsizetype i = waiting.size() - 1; i >= 0; --i) {
                const qint64 waited = clock.elapsed() - waiting[i].storedAt;
                if (shown.contains(waiting[i].ptime)) {
                    delays << waited;
                    waiting.removeAt(i);
                } else {
                    QVERIFY2(
                        waited <= 2000,
                        qPrintable(
                            QStringLiteral("passing at %1 not shown after %2 ms").arg(waiting[i].ptime).arg(waited)));
                }
            }
            QTest::qWait(20);
        }
        QCOMPARE(delays.size(), kPassings);
        std::sort(delays.begin(), delays.end());
        QStringList figures;
        for (const qint64 d : delays)
            figures << QString::number(d);
        qInfo("stored (seen on /api/passings) to shown in the page, ms: %s; %d s watched",
              qPrintable(figures.join(u' ')), int(clock.elapsed() / 1000));
        QVERIFY(delays.last() <= 2000);
        // Carried by /live: the page polls only every 10 s while it follows.
        const int polls = browser.evaluate(QStringLiteral("window.passingPolls")).toInt();
        qInfo("the page looked at /api/passings %d times meanwhile", polls);
        QVERIFY(browser.evaluate(QStringLiteral("following()")).toBool());
        QVERIFY2(polls <= clock.elapsed() / 10000 + 1, qPrintable(QString::number(polls)));
        QVERIFY(polls < kPassings);
        QCOMPARE(program.stop(), 0);
    }

    // "My laps" opened from a bookmark: the rider is chosen in the list, his
    // laps are those the API gives, newest first, the fastest marked, his
    // place among the best laps said.
    void myLapsFromABookmark()
    {
        QTemporaryDir dir;
        HeadlessProgram program;
        QVERIFY(program.start(QStringLiteral(KYTE_BIN), dir.path(), true));
        const QString tpid = QStringLiteral("1000002");
        QNetworkAccessManager nam;
        QJsonArray laps;
        // Enough laps for the chart and a best.
        QTRY_VERIFY_WITH_TIMEOUT(
            (laps = QJsonDocument::fromJson(getBody(nam, program.url(QStringLiteral("/api/riders/%1/laps").arg(tpid))))
                        .array())
                    .size() >= 3,
            90000);
        Browser browser;
        QVERIFY(browser.open(chromium, program.url(QStringLiteral("/?rider=%1#mine").arg(tpid))));
        QTRY_VERIFY_WITH_TIMEOUT(
            browser.evaluate(QStringLiteral("document.querySelectorAll('#laps li').length")).toInt() >= laps.size(),
            15000);
        QTRY_COMPARE_WITH_TIMEOUT(browser.evaluate(QStringLiteral("document.getElementById('rider').value")).toString(),
                                  tpid, 5000);
        laps =
            QJsonDocument::fromJson(getBody(nam, program.url(QStringLiteral("/api/riders/%1/laps").arg(tpid)))).array();
        qint64 fastest = 0;
        QString fastestText;
        for (const QJsonValue &p : laps) {
            const qint64 v = p[u"ltimev"].toInteger();
            if (v > 0 && p[u"del"].toString() != u"1" && (fastest == 0 || v < fastest)) {
                fastest = v;
                fastestText = p[u"ltime"].toString().trimmed();
            }
        }
        QVERIFY(fastest > 0);
        QTRY_COMPARE_WITH_TIMEOUT(
            browser.evaluate(QStringLiteral("document.querySelector('#laps li.best .time').textContent")).toString(),
            fastestText, 5000);
        const QString newest = laps.last()[u"ptime"].toString();
        QTRY_VERIFY_WITH_TIMEOUT(
            browser.evaluate(QStringLiteral("document.querySelector('#laps li .sub').textContent")).toString() >=
                newest,
            5000);
        QVERIFY(browser.evaluate(QStringLiteral("!document.getElementById('chart').hidden")).toBool());
        const QString standing =
            browser.evaluate(QStringLiteral("document.getElementById('standing').textContent")).toString();
        QVERIFY2(standing.startsWith(QStringLiteral("ベストラップ ")) && standing.contains(QStringLiteral("位 / ")),
                 qPrintable(standing));
        QCOMPARE(program.stop(), 0);
    }
};

QTEST_GUILESS_MAIN(TestBrowserLive)
#include "tst_browserlive.moc"
