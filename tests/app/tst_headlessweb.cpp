// The program timing without a window, as in the timing hut: a decoder line
// written into its pty reaches the phones, over the JSON API and /live.
#include "datafolder.h"
#include "headlessprogram.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTemporaryDir>
#include <QTest>
#include <QWebSocket>

namespace {

const QString kShown = QStringLiteral("1000001");
const QString kHidden = QStringLiteral("1000002");

QJsonDocument getJson(QNetworkAccessManager &nam, const QString &url, int *status = nullptr)
{
    std::unique_ptr<QNetworkReply> reply(nam.get(QNetworkRequest(QUrl(url))));
    QDeadlineTimer deadline(10000);
    while (!reply->isFinished() && !deadline.hasExpired())
        QTest::qWait(10);
    if (status)
        *status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    return QJsonDocument::fromJson(reply->readAll());
}

int stored(const QString &dir)
{
    return peekRows(dir, QStringLiteral("select count(*) from practice")).value(0).toInt();
}

void registerTwo(const QString &dir)
{
    RiderRow hidden{kHidden, QStringLiteral("隠れ"), QStringLiteral("ｶｸﾚ"), {}};
    hidden.kdp = QStringLiteral("1");
    registerRiders(dir, {{kShown, QStringLiteral("山田"), QStringLiteral("ﾔﾏﾀﾞ"), {}}, hidden});
}

} // namespace

class TestHeadlessWeb : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // --headless --port PTY --web PORT: the day is served while it is timed.
    void servesTheDayWhileTiming()
    {
        QTemporaryDir dir;
        registerTwo(dir.path());
        HeadlessProgram program;
        QVERIFY(program.start(QStringLiteral(KYTE_BIN), dir.path()));
        QNetworkAccessManager nam;
        int status = 0;
        QJsonObject day = getJson(nam, program.url(QStringLiteral("/api/day")), &status).object();
        QCOMPARE(status, 200);
        QCOMPARE(day.value("date").toString(), QDate::currentDate().toString(Qt::ISODate));
        QCOMPARE(day.value("passings").toInt(), 0);

        QVERIFY(program.decoder.send(decoderLine(kShown.toLatin1(), 100) + decoderLine(kShown.toLatin1(), 112.5, 2) +
                                     decoderLine(kHidden.toLatin1(), 113, 3)));
        QTRY_COMPARE_WITH_TIMEOUT(stored(dir.path()), 3, 10000);
        // The decoder state comes over at most every half second.
        QTRY_VERIFY_WITH_TIMEOUT(getJson(nam, program.url(QStringLiteral("/api/day")))
                                         .object()
                                         .value("decoder")
                                         .toObject()
                                         .value("lastRecordMs")
                                         .toInt(-1) >= 0,
                                 5000);
        day = getJson(nam, program.url(QStringLiteral("/api/day"))).object();
        QCOMPARE(day.value("passings").toInt(), 2); // the hidden rider's is not counted
        QCOMPARE(day.value("decoder").toObject().value("connected").toBool(), true);
        QCOMPARE(program.stop(), 0);
    }

    // A decoder line written into the pty comes to a phone on /live as one
    // message with the fields of /api/passings, then "rankings"; a hidden
    // rider's passing never does.
    void liveMessageAfterADecoderLine()
    {
        QTemporaryDir dir;
        registerTwo(dir.path());
        HeadlessProgram program;
        QVERIFY(program.start(QStringLiteral(KYTE_BIN), dir.path()));
        QWebSocket ws;
        QList<QJsonObject> messages;
        connect(&ws, &QWebSocket::textMessageReceived, &ws,
                [&](const QString &m) { messages << QJsonDocument::fromJson(m.toUtf8()).object(); });
        ws.open(QUrl(QStringLiteral("ws://127.0.0.1:%1/live").arg(program.webPort)));
        QTRY_COMPARE_WITH_TIMEOUT(ws.state(), QAbstractSocket::ConnectedState, 5000);

        QVERIFY(program.decoder.send(decoderLine(kShown.toLatin1(), 100)));
        QTRY_COMPARE_WITH_TIMEOUT(messages.size(), 2, 5000);
        QCOMPARE(messages[0].value("type").toString(), QStringLiteral("passing"));
        QCOMPARE(messages[0].value("tpid").toString(), kShown);
        QCOMPARE(messages[0].value("name").toString(), QStringLiteral("山田"));
        QCOMPARE(messages[1], (QJsonObject{{"type", "rankings"}}));

        // The hidden rider passes between two laps of the shown one.
        QVERIFY(program.decoder.send(decoderLine(kHidden.toLatin1(), 105, 2)));
        QTRY_COMPARE_WITH_TIMEOUT(stored(dir.path()), 2, 5000);
        QVERIFY(program.decoder.send(decoderLine(kShown.toLatin1(), 112.5, 3)));
        QTRY_VERIFY_WITH_TIMEOUT(messages.size() >= 4 && messages.last().value("type").toString() == u"rankings", 5000);
        // The view sends in the order passings were stored: a message about
        // the hidden rider would have come before the last lap's.
        QList<QJsonObject> passings;
        for (const QJsonObject &m : messages) {
            QVERIFY2(m.value("tpid").toString() != kHidden, "a hidden rider's passing was sent");
            if (m.value("type").toString() == u"passing")
                passings << m;
        }
        QCOMPARE(passings.size(), 2);
        QCOMPARE(passings[1].value("lap").toInt(), 1);
        QCOMPARE(passings[1].value("ltimev").toInt(), 12500);

        // Field for field what /api/passings answers, and "type" besides.
        QNetworkAccessManager nam;
        const QJsonArray api = getJson(nam, program.url(QStringLiteral("/api/passings"))).array();
        QCOMPARE(api.size(), 2);
        for (int i = 0; i < 2; ++i) {
            QJsonObject m = passings[i];
            m.remove(QStringLiteral("type"));
            QCOMPARE(m, api[i].toObject());
        }
        QCOMPARE(QStringList(api[0].toObject().keys()),
                 (QStringList{"class", "del", "lap", "ltime", "ltimev", "name", "period", "ptime", "tpid", "tpno",
                              "ttime", "uc"}));
        ws.close();
        QCOMPARE(program.stop(), 0);
    }
};

QTEST_GUILESS_MAIN(TestHeadlessWeb)
#include "tst_headlessweb.moc"
