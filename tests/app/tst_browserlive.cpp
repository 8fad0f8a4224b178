// A phone's browser on the live view: headless Chromium opens the page of
// the program timing without a window with its web view on, driven over its
// DevTools protocol. Each passing stored shows in the page's list within two
// seconds, carried by /live and not by the page's polling; a rider's own laps
// are the API's.
//
// The page itself notes when each passing first shows (its clock is this
// machine's), so a slow answer from a loaded Chromium is never taken for a
// late passing; and the laps of the bookmark are played on the decoder line
// by the test, so nothing changes while the page is compared with the API.
#include "datafolder.h"
#include "headlessprogram.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QWebSocket>

#include <algorithm>

namespace {

// What the tests allow a loaded machine for a step that has no time limit of
// its own: they go on as soon as it is done.
constexpr int kPatienceMs = 60000;

QByteArray getBody(QNetworkAccessManager &nam, const QString &url)
{
    std::unique_ptr<QNetworkReply> reply(nam.get(QNetworkRequest(QUrl(url))));
    QDeadlineTimer deadline(kPatienceMs);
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

    // `acceptLanguage`: what the browser asks for, as a phone set to it does.
    bool open(const QString &binary, const QString &url, const QString &acceptLanguage = QStringLiteral("ja"))
    {
        m_process.setStandardOutputFile(QProcess::nullDevice());
        m_process.setStandardErrorFile(QProcess::nullDevice()); // its complaints about D-Bus
        m_process.start(
            binary, {QStringLiteral("--headless=new"), QStringLiteral("--no-sandbox"), QStringLiteral("--disable-gpu"),
                     QStringLiteral("--no-first-run"), QStringLiteral("--remote-debugging-port=0"),
                     QStringLiteral("--remote-allow-origins=*"), QStringLiteral("--user-data-dir=") + m_profile.path(),
                     QStringLiteral("--window-size=390,844"), QStringLiteral("--accept-lang=") + acceptLanguage, url});
        if (!m_process.waitForStarted())
            return false;
        // Chromium writes the port it took into the profile, the port's line
        // first: only a whole line is the port.
        QFile portFile(m_profile.filePath(QStringLiteral("DevToolsActivePort")));
        QDeadlineTimer deadline(kPatienceMs);
        int port = 0;
        while (port <= 0) {
            if (portFile.open(QIODevice::ReadOnly)) {
                const QByteArray text = portFile.readAll();
                portFile.close();
                if (text.contains('\n'))
                    port = text.left(text.indexOf('\n')).trimmed().toInt();
            }
            if (port > 0)
                break;
            if (deadline.hasExpired() || m_process.state() != QProcess::Running)
                return false;
            QTest::qWait(50);
        }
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

    // The value of a JavaScript expression in the page (Runtime.evaluate);
    // undefined when Chromium does not answer at all.
    QJsonValue evaluate(const QString &expression)
    {
        const int id = ++m_lastId;
        m_devtools.sendTextMessage(QString::fromUtf8(
            QJsonDocument(QJsonObject{{"id", id},
                                      {"method", "Runtime.evaluate"},
                                      {"params", QJsonObject{{"expression", expression}, {"returnByValue", true}}}})
                .toJson(QJsonDocument::Compact)));
        QDeadlineTimer deadline(kPatienceMs);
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

// Notes in the page, on its own clock (ms since the epoch): when each row of
// the passing list first showed (by its text), every look at /api/passings,
// and the /live socket open now, to tell later whether it ever closed.
const char *const kWatchPage = R"(
(() => {
  const w = { since: Date.now(), socket: socket, polls: [], shown: {} };
  window.watched = w;
  const f = window.fetch;
  window.fetch = (u, o) => {
    if (String(u).startsWith('/api/passings')) w.polls.push(Date.now());
    return f(u, o);
  };
  const note = () => {
    const now = Date.now();
    for (const li of document.querySelectorAll('#passings li'))
      if (!(li.textContent in w.shown)) w.shown[li.textContent] = now;
  };
  note();
  new MutationObserver(note).observe(document.getElementById('passings'), { childList: true, subtree: true });
  return true;
})()
)";

// When a row holding `text` first showed, on the page's clock; -1: not yet.
qint64 shownAt(const QJsonObject &shown, const QString &text)
{
    qint64 at = -1;
    for (auto it = shown.begin(); it != shown.end(); ++it)
        if (it.key().contains(text) && (at < 0 || it.value().toInteger() < at))
            at = it.value().toInteger();
    return at;
}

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

    // The simulated decoder's cars, as a demo shows them.
    void passingShowsWithinTwoSeconds()
    {
        QTemporaryDir dir;
        HeadlessProgram program;
        QVERIFY(program.start(QStringLiteral(KYTE_BIN), dir.path(), true, kPatienceMs));
        Browser browser;
        QVERIFY(browser.open(chromium, program.url(QStringLiteral("/"))));
        QTRY_VERIFY_WITH_TIMEOUT(
            browser.evaluate(QStringLiteral("typeof following === 'function' && following()")).toBool(), kPatienceMs);
        QVERIFY(browser.evaluate(QString::fromLatin1(kWatchPage)).toBool());

        QNetworkAccessManager nam;
        qint64 after = 0;
        {
            const QJsonArray known =
                QJsonDocument::fromJson(getBody(nam, program.url(QStringLiteral("/api/passings?limit=1000")))).array();
            for (const QJsonValue &p : known)
                after = std::max<qint64>(after, p[u"uc"].toInteger());
        }
        // Each passing from the moment the test sees it stored, to the
        // moment the page showed it.
        struct Waiting {
            QString ptime;
            qint64 seenAt; // ms since the epoch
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
            const qint64 seenAt = QDateTime::currentMSecsSinceEpoch();
            for (const QJsonValue &p : fresh) {
                after = std::max<qint64>(after, p[u"uc"].toInteger());
                waiting.append({p[u"ptime"].toString(), seenAt});
            }
            const QJsonObject page =
                browser.evaluate(QStringLiteral("({ now: Date.now(), shown: watched.shown })")).toObject();
            QVERIFY2(page.contains(u"now"), "Chromium did not answer");
            const qint64 pageNow = page[u"now"].toInteger();
            for (qsizetype i = waiting.size() - 1; i >= 0; --i) {
                const qint64 at = shownAt(page[u"shown"].toObject(), waiting[i].ptime);
                if (at >= 0) {
                    delays << at - waiting[i].seenAt;
                    waiting.removeAt(i);
                } else {
                    // Judged on the page's clock when it was looked at, not
                    // when its answer came.
                    QVERIFY2(pageNow - waiting[i].seenAt <= 2000,
                             qPrintable(QStringLiteral("passing at %1 not shown after %2 ms")
                                            .arg(waiting[i].ptime)
                                            .arg(pageNow - waiting[i].seenAt)));
                }
            }
            QTest::qWait(20);
        }
        QCOMPARE(delays.size(), kPassings);
        std::sort(delays.begin(), delays.end());
        QStringList figures;
        for (const qint64 d : delays)
            figures << QString::number(d);
        qInfo("stored (seen on /api/passings) to shown in the page, ms (below 0: shown before the test saw it): %s; "
              "%d s watched",
              qPrintable(figures.join(u' ')), int(clock.elapsed() / 1000));
        QVERIFY(delays.last() <= 2000);
        // Carried by /live: its socket stayed open all along, and the page
        // looked at /api/passings only every 10 s meanwhile.
        const QJsonObject watched =
            browser
                .evaluate(QStringLiteral("({ polls: watched.polls.length, ms: Date.now() - watched.since, "
                                         "same: socket === watched.socket && following() })"))
                .toObject();
        const qint64 polls = watched[u"polls"].toInteger(-1);
        const qint64 watchedMs = watched[u"ms"].toInteger();
        qInfo("the page looked at /api/passings %lld times in %lld ms", polls, watchedMs);
        QVERIFY(watched[u"same"].toBool());
        QVERIFY(polls >= 0);
        QVERIFY2(polls <= watchedMs / 10000 + 1, qPrintable(QString::number(polls)));
        QVERIFY(polls < kPassings);
        QCOMPARE(program.stop(), 0);
    }

    // "My laps" opened from a bookmark: the rider is chosen in the list, his
    // laps are those the API gives, newest first, the fastest marked, his
    // place among the best laps said.
    void myLapsFromABookmark()
    {
        QTemporaryDir dir;
        const QString tpid = QStringLiteral("1000002");
        registerRiders(dir.path(), {{tpid, QStringLiteral("南 翔"), QStringLiteral("ﾐﾅﾐ"), QStringLiteral("7")},
                                    {QStringLiteral("1000003"), QStringLiteral("北 光"), QStringLiteral("ｷﾀ"),
                                     QStringLiteral("8")}});
        HeadlessProgram program;
        QVERIFY(program.start(QStringLiteral(KYTE_BIN), dir.path(), false, kPatienceMs));
        // His fastest lap in the middle, the other rider's slower.
        struct Passing {
            QByteArray tpid;
            double at;
        };
        const QList<Passing> played{{"1000002", 36000.000}, {"1000003", 36001.000}, {"1000002", 36012.345},
                                    {"1000003", 36012.700}, {"1000002", 36024.221}, {"1000003", 36024.600},
                                    {"1000002", 36035.723}, {"1000003", 36036.700}, {"1000002", 36048.624},
                                    {"1000002", 36060.824}};
        quint32 record = 0;
        for (const Passing &p : played)
            QVERIFY(program.decoder.send(decoderLine(p.tpid, p.at, ++record)));
        QNetworkAccessManager nam;
        const QString lapsUrl = program.url(QStringLiteral("/api/riders/%1/laps").arg(tpid));
        QJsonArray laps;
        QTRY_COMPARE_WITH_TIMEOUT((laps = QJsonDocument::fromJson(getBody(nam, lapsUrl)).array()).size(), qsizetype(6),
                                  kPatienceMs);
        QTRY_COMPARE_WITH_TIMEOUT(
            QJsonDocument::fromJson(getBody(nam, program.url(QStringLiteral("/api/day"))))[u"passings"].toInteger(),
            qint64(played.size()), kPatienceMs);
        qint64 fastest = 0;
        QString fastestText;
        QStringList newestFirst;
        for (const QJsonValue &p : laps) {
            newestFirst.prepend(p[u"ptime"].toString());
            const qint64 v = p[u"ltimev"].toInteger();
            if (v > 0 && p[u"del"].toString() != u"1" && (fastest == 0 || v < fastest)) {
                fastest = v;
                fastestText = p[u"ltime"].toString().trimmed();
            }
        }
        QCOMPARE(fastestText, QStringLiteral("11.502"));

        Browser browser;
        QVERIFY(browser.open(chromium, program.url(QStringLiteral("/?rider=%1#mine").arg(tpid))));
        QTRY_COMPARE_WITH_TIMEOUT(
            browser.evaluate(QStringLiteral("[...document.querySelectorAll('#laps li .sub')].map(e => e.textContent)"))
                .toVariant()
                .toStringList(),
            newestFirst, kPatienceMs);
        QTRY_COMPARE_WITH_TIMEOUT(browser.evaluate(QStringLiteral("document.getElementById('rider').value")).toString(),
                                  tpid, kPatienceMs);
        QCOMPARE(browser.evaluate(QStringLiteral("document.querySelectorAll('#laps li.best').length")).toInt(), 1);
        QCOMPARE(
            browser.evaluate(QStringLiteral("document.querySelector('#laps li.best .time').textContent")).toString(),
            fastestText);
        QVERIFY(browser.evaluate(QStringLiteral("!document.getElementById('chart').hidden")).toBool());
        QTRY_VERIFY_WITH_TIMEOUT(browser.evaluate(QStringLiteral("document.getElementById('standing').textContent"))
                                     .toString()
                                     .startsWith(QStringLiteral("ベストラップ 1位 / 2人")),
                                 kPatienceMs);
        QCOMPARE(program.stop(), 0);
    }

    // The page speaks the program's language, or the one the browser asks
    // for, or the one its switch chose: remembered on the phone, across a
    // reload. Under English no word of it is Japanese.
    void pageLanguage_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("browser");  // its Accept-Language
        QTest::addColumn<QString>("switchTo"); // empty: the switch left alone
        QTest::addColumn<QString>("language");
        QTest::newRow("ja, browser ja") << "ja"
                                        << "ja"
                                        << ""
                                        << "ja";
        QTest::newRow("ja, browser en") << "ja"
                                        << "en-US,en"
                                        << ""
                                        << "en";
        QTest::newRow("en, browser ja") << "en"
                                        << "ja-JP,ja"
                                        << ""
                                        << "ja";
        QTest::newRow("en, browser neither") << "en"
                                             << "fr-FR,fr"
                                             << ""
                                             << "en";
        QTest::newRow("ja, browser ja, switched to en") << "ja"
                                                        << "ja"
                                                        << "en"
                                                        << "en";
        QTest::newRow("en, browser en, switched to ja") << "en"
                                                        << "en-US"
                                                        << "ja"
                                                        << "ja";
    }
    void pageLanguage()
    {
        QFETCH(QString, program);
        QFETCH(QString, browser);
        QFETCH(QString, switchTo);
        QFETCH(QString, language);
        QTemporaryDir dir;
        HeadlessProgram timing;
        timing.moreArguments = {QStringLiteral("--lang"), program};
        QVERIFY(timing.start(QStringLiteral(KYTE_BIN), dir.path(), false, kPatienceMs));
        Browser phone;
        QVERIFY(phone.open(chromium, timing.url(QStringLiteral("/")), browser));
        const QString spoken =
            QStringLiteral("document.querySelector('h1').textContent && document.documentElement.lang");
        if (!switchTo.isEmpty()) {
            QTRY_VERIFY_WITH_TIMEOUT(!phone.evaluate(spoken).toString().isEmpty(), kPatienceMs);
            QVERIFY(phone
                        .evaluate(QStringLiteral("document.querySelector('#languages button[lang=%1]').click(); true")
                                      .arg(switchTo))
                        .toBool());
            QTRY_COMPARE_WITH_TIMEOUT(phone.evaluate(spoken).toString(), switchTo, kPatienceMs);
            QVERIFY(phone.evaluate(QStringLiteral("location.reload(); true")).toBool());
            QTest::qWait(500);
        }
        QTRY_COMPARE_WITH_TIMEOUT(phone.evaluate(spoken).toString(), language, kPatienceMs);
        QTRY_VERIFY_WITH_TIMEOUT(
            !phone.evaluate(QStringLiteral("document.getElementById('status').textContent")).toString().isEmpty(),
            kPatienceMs);
        // Every word, the tabs not shown included; the switch names each
        // language in its own.
        const QString words =
            phone
                .evaluate(QStringLiteral(
                    "(() => { const b = document.body.cloneNode(true); b.querySelector('#languages').remove();"
                    " return [document.title, b.textContent,"
                    " ...[...document.querySelectorAll('[placeholder]')].map((e) => e.placeholder)].join('\\n'); })()"))
                .toString();
        QVERIFY(words.contains(u'\n'));
        const bool japanese =
            words.contains(QRegularExpression(QStringLiteral("[\\x{3040}-\\x{30ff}\\x{4e00}-\\x{9fff}]")));
        QVERIFY2(japanese == (language == u"ja"), qPrintable(words.simplified()));
        QCOMPARE(phone.evaluate(QStringLiteral("document.querySelector('#languages button[lang=ja]').textContent"))
                     .toString(),
                 QStringLiteral("日本語"));
        QCOMPARE(phone.evaluate(QStringLiteral("document.querySelector('#languages button[aria-pressed=true]').lang"))
                     .toString(),
                 language);
        QCOMPARE(timing.stop(), 0);
    }
};

QTEST_GUILESS_MAIN(TestBrowserLive)
#include "tst_browserlive.moc"
