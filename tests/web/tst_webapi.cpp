/*
 * Tests the phones' web server from end to end. Each test builds a Fixture, which seeds a results
 * day into a test database and starts a WebServer on a free local port. The server's WebSource
 * gives fixed answers, except the members-only flag, which it reads from the fixture on every
 * request. Tests ask over HTTP or WebSocket and compare status, content type and JSON with the
 * seeded rows and with what the desktop screens' own statements return. Requests go either through
 * QNetworkAccessManager (get) or byte for byte over a QTcpSocket (raw), for headers, paths and
 * sizes a client library would alter. Server and client share one thread, so every wait runs the
 * event loop to let the server answer.
 */
#include "db/sql.h"
#include "queries/displayqueries.h"
#include "queries/resultsqueries.h"
#include "resultsday.h"
#include "testdb.h"
#include "timing/standings.h"
#include "web/webserver.h"
#include "web/webview.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>
#include <QTranslator>
#include <QWebSocket>

#include <functional>

namespace {

// The day the server's source reports as today; the seeded rows and the inserted ones carry it as
// '2026-12-11', and the screens' statements are built for it too.
const QDate kDay(2026, 12, 11);

// One HTTP answer as either helper collects it. The status is 0 when no status line was read.
struct Answer {
    int status = 0;
    QByteArray contentType;
    QByteArray body;
    // Parsed on each call. A body that is not JSON gives a null document, so lookups on it yield
    // empty values and the comparisons fail instead of crashing.
    QJsonDocument json() const { return QJsonDocument::fromJson(body); }
};

// The results day, plus a 2-lap run of the hidden rider C: the best-run list
// of the standings table carries him, the web view must not.
class Fixture {
public:
    // The order matters: the day is seeded, C's extra row goes in, and only then does the server
    // open the database.
    Fixture()
    {
        seedResultsDay(m_db);
        // C is tpid 1000003, and this is his third passing of the day (uc 15), which day_data
        // counts among the 15 stored. Its l2time of 18500 is the 2-lap run the bests test expects
        // to be left out.
        m_db.exec(QStringLiteral("insert into practice (uc,tpid,pdate,ptime,ptimev,ltime,ltimev,ttime,ttimev,uname,lap,"
                                 "clas,sno,period,del,delpe,l2time,l2timev) values (15,'1000003','2026-12-11',"
                                 "'36015000',36015000,'9500',9500,'18500',18500,'C',2,'GP',1,'0','0','0','18500',"
                                 "18500)"));
        // Called after C's row is in and before the server starts, so his run is among the rows it
        // works on.
        setsanka(m_db.db());
        // Every answer the server asks of its surroundings comes from these lambdas. membersOnly
        // captures the fixture, so a test may set the flag after construction and the next request
        // sees it.
        WebSource source;
        source.today = [] { return kDay; };
        source.membersOnly = [this] { return membersOnly; };
        source.decoderConnected = [] { return true; };
        source.msSinceLastRecord = [] { return qint64(1234); };
        m_server = std::make_unique<WebServer>(m_db.dir(), source);
        // Port 0 lets the system choose a free port. listen returns it, and every URL and raw
        // connection uses it.
        m_port = m_server->listen(QHostAddress::LocalHost, 0);
    }

    // A phone asking for Japanese unless told otherwise: Qt's client would
    // ask for its system's language ("en" under the C locale).
    Answer get(const QString &pathAndQuery, const QByteArray &password = {}, const QByteArray &verb = "GET",
               const QByteArray &acceptLanguage = "ja")
    {
        // The path and query go in as given, so tests can pass percent-encodings of their own,
        // such as the encoded class name.
        QNetworkRequest req(QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(pathAndQuery)));
        req.setRawHeader("Accept-Language", acceptLanguage);
        // A null password means no header at all. An empty but non-null one would still send the
        // header with an empty value.
        if (!password.isNull())
            req.setRawHeader("X-Rider-Password", password);
        // sendCustomRequest sends any verb, so POST and DELETE go out without a body. The
        // unique_ptr deletes the reply when get returns.
        std::unique_ptr<QNetworkReply> reply(m_nam.sendCustomRequest(req, verb));
        // QTRY macros return from the function they are in on failure. Wrapping the macro in a
        // lambda that returns void lets it be used here, where get returns an Answer. On a timeout
        // the test is marked failed and whatever the reply holds is read.
        [&] { QTRY_VERIFY_WITH_TIMEOUT(reply->isFinished(), 10000); }();
        // A reply that never got an HTTP status gives an invalid attribute, read as 0.
        return {reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(),
                reply->header(QNetworkRequest::ContentTypeHeader).toByteArray(), reply->readAll()};
    }

    // Requests written as they are, one after the other on one connection,
    // past anything a client library would tidy up; each waits for the
    // answer before it. Stops when the server closes; `closed` says whether
    // it did after the last answer.
    QList<Answer> raw(const QList<QByteArray> &requests, bool *closed = nullptr,
                      const QHostAddress &from = QHostAddress::LocalHost)
    {
        QTcpSocket socket;
        socket.bind(from);
        // The server answers on this thread: every wait runs the event loop.
        socket.connectToHost(QHostAddress::LocalHost, m_port);
        // An empty list tells the caller no connection was made. Callers then fail on the size
        // they compare.
        if (!QTest::qWaitFor([&] { return socket.state() == QAbstractSocket::ConnectedState; }, 5000))
            return {};
        QByteArray in;
        QList<Answer> out;
        for (const QByteArray &request : requests) {
            // Stops when the server has closed between answers, as it does after a 413.
            if (socket.state() != QAbstractSocket::ConnectedState)
                break;
            socket.write(request);
            // Each answer gets 10 seconds of its own.
            QDeadlineTimer deadline(10000);
            for (;;) {
                // An answer is complete once its header block has ended and Content-Length bytes
                // of body follow it.
                const qsizetype end = in.indexOf("\r\n\r\n");
                if (end >= 0) {
                    const QString head = QString::fromLatin1(in.left(end));
                    // The pattern is case-insensitive and multi-line. It captures what follows
                    // "name:" and any spaces up to the line's \r. A missing header yields an empty
                    // string, whose number is 0.
                    const auto field = [&head](const char *name) {
                        return QRegularExpression(QStringLiteral("(?im)^%1: *([^\r]*)").arg(QLatin1String(name)))
                            .match(head)
                            .captured(1);
                    };
                    const qsizetype size = field("content-length").toLongLong();
                    // For example, a header end at 100 with Content-Length 30 needs 134 bytes: 100
                    // + 4 for the blank line + 30.
                    if (in.size() >= end + 4 + size) {
                        // "HTTP/1.1 " is nine characters, so mid(9, 3) is the status code, for
                        // example "200".
                        out.append({head.mid(9, 3).toInt(), field("content-type").toLatin1(), in.mid(end + 4, size)});
                        // Only the bytes of this answer are dropped. Anything already read past it
                        // stays for the next answer's parse.
                        in.remove(0, end + 4 + size);
                        break;
                    }
                }
                // Gives up with what it has when time runs out, or when the server has closed and
                // nothing is left unread.
                if (deadline.hasExpired() ||
                    (socket.state() != QAbstractSocket::ConnectedState && !socket.bytesAvailable()))
                    return out;
                // The wait runs the event loop, so the server can accept, read and answer.
                QTest::qWait(5);
                in += socket.readAll();
            }
        }
        // A close right after the last answer takes a moment to show. Up to a second is allowed
        // before the connection counts as kept open.
        if (closed) {
            (void)QTest::qWaitFor([&] { return socket.state() != QAbstractSocket::ConnectedState; }, 1000);
            *closed = socket.state() != QAbstractSocket::ConnectedState;
        }
        return out;
    }

    // How many of `count` GETs of /api/day are answered 200, one after another.
    int dayAnswers(int count)
    {
        // Each GET is separate and waits for its own answer. Failures simply add nothing.
        int ok = 0;
        for (int i = 0; i < count; ++i)
            ok += get(QStringLiteral("/api/day")).status == 200;
        return ok;
    }

    // Today's passings uc from..to of the rider 1000001, all at once, under
    // a name as long as a rider's name and team may be.
    void storePassings(int from, int to)
    {
        // The recursive CTE makes one row per k from `from` to `to`, with k as both uc and lap.
        // ptime is padded to eight digits: k = 100 gives '36100100'. The third bound value, 60
        // copies of one CJK character, makes every message as large as a long name can make it.
        m_db.exec(QStringLiteral("insert into practice (uc,tpid,pdate,ptime,ltime,ltimev,lap,uname,clas,del) with "
                                 "recursive n(k) as (select ? union all select k+1 from n where k<?) select k,"
                                 "'1000001','2026-12-11',printf('%08d',36100000+k),'11.000',11000,k,?,'GP','0' "
                                 "from n"),
                  {from, to, QString(60, QChar(0x5c71))});
    }

    // The values of one key in each object of a JSON array answer.
    QStringList column(const QString &pathAndQuery, const QString &key)
    {
        // A non-200 answer becomes the single item "status N". An expected list, even an empty
        // one, then shows the status on failure rather than passing or failing silently.
        const Answer a = get(pathAndQuery);
        QStringList out;
        if (a.status != 200)
            return {QStringLiteral("status %1").arg(a.status)};
        // Values go through QVariant to text, so the number 7 becomes "7" and compares with the
        // string lists in the data rows.
        for (const QJsonValue &v : a.json().array())
            out << v.toObject().value(key).toVariant().toString();
        return out;
    }

    TestDb &db() { return m_db; }
    WebServer &server() { return *m_server; }
    quint16 port() const { return m_port; }
    // Read by the server through the source's lambda on each request, not copied at construction.
    bool membersOnly = false;

private:
    // Members are destroyed in reverse order of declaration, so the server goes before the
    // database it reads.
    TestDb m_db;
    std::unique_ptr<WebServer> m_server;
    quint16 m_port = 0;
    QNetworkAccessManager m_nam;
};

// Opens /live and closes it again, `times` times, one after another as a
// phone waking and roaming does; how many of them the server took.
int liveSessions(quint16 port, int times)
{
    // Each socket is opened only after the previous one has disconnected, so at most one session
    // is open at a time.
    const QUrl url(QStringLiteral("ws://127.0.0.1:%1/live").arg(port));
    // Parent of every socket, so any left when the function returns are deleted with it.
    QObject owner;
    QEventLoop loop;
    int taken = 0;
    int opened = 0;
    // The disconnected handler calls `next` by reference to start the following session. `next`
    // lives on the stack until loop.exec returns.
    std::function<void()> next = [&] {
        if (opened == times) {
            loop.quit();
            return;
        }
        ++opened;
        // Counted as opened before it connects. `taken` counts only the sockets that reached
        // connected, so it can fall short of `times`.
        auto *ws = new QWebSocket(QString(), QWebSocketProtocol::VersionLatest, &owner);
        QObject::connect(ws, &QWebSocket::connected, ws, [&taken, ws] {
            ++taken;
            ws->close();
        });
        QObject::connect(ws, &QWebSocket::disconnected, ws, [ws, &next] {
            ws->deleteLater();
            next();
        });
        ws->open(url);
    };
    // The first session starts once loop.exec is running.
    QTimer::singleShot(0, &owner, next);
    // The loop ends after 180 seconds even if the chain has not finished, and the count reached so
    // far is returned.
    QTimer::singleShot(180000, &loop, &QEventLoop::quit);
    loop.exec();
    return taken;
}

bool hasJapanese(const QString &text)
{
    // The ranges are CJK punctuation with kana (3000–30ff), CJK ideographs (3400–9fff) and
    // full-width forms (ff00–ffef). The expression is static, so it is compiled once.
    static const QRegularExpression japanese(
        QStringLiteral("[\\x{3000}-\\x{30ff}\\x{3400}-\\x{9fff}\\x{ff00}-\\x{ffef}]"));
    return text.contains(japanese);
}

// The program as started in a language: English is its translation
// installed, as the program installs it; Japanese, none.
class ProgramLanguage {
public:
    // Only "en" loads and installs a translation. m_loaded records whether the file was found.
    explicit ProgramLanguage(const QString &language)
    {
        if (language == u"en") {
            m_loaded = m_english.load(QStringLiteral(":/i18n/kyte_en.qm"));
            QCoreApplication::installTranslator(&m_english);
        }
    }
    // Removing a translator that was never installed does nothing, so the Japanese case needs no
    // test of its own here.
    ~ProgramLanguage() { QCoreApplication::removeTranslator(&m_english); }
    // Lets a test stop early when English was asked for but its translation failed to load,
    // instead of comparing Japanese texts against English expectations.
    bool ready(const QString &language) const { return language != u"en" || m_loaded; }

private:
    QTranslator m_english;
    bool m_loaded = false;
};

// What keeps the view busy in a row of viewStaysOpen.
enum class Load { LiveSessions, IdleFromOneAddress, SlowFromOneAddress };

// One column of a screen's statement, rows in its order.
QStringList screenColumn(const QSqlDatabase &db, const QueryText &q, const QString &field)
{
    // Runs the statement exactly as the desktop screen would and reads one field from each row in
    // the model's order, as text.
    DisplayQuery d(db);
    d.setText(q);
    d.open();
    QStringList out;
    for (int r = 0; r < d.model()->rowCount(); ++r)
        out << d.model()->record(r).value(field).toString();
    return out;
}

} // namespace

// Registers the enum with Qt's meta-type system, which QTest::addColumn<Load> and QFETCH require.
Q_DECLARE_METATYPE(Load)

class TestWebApi : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The QR code shows the first address: the track's Wi-Fi before a
    // container's bridge or a link-local one nobody's phone is on.
    void addressOrder_data()
    {
        QTest::addColumn<QString>("interfaceName");
        QTest::addColumn<QString>("address");
        QTest::addColumn<int>("rank");
        // clang-format off
        QTest::newRow("home router") << "wlan0" << "192.168.1.20" << 0;
        QTest::newRow("10/8") << "eth0" << "10.1.2.3" << 0;
        QTest::newRow("172.16/12") << "eth0" << "172.31.255.1" << 0;
        QTest::newRow("172.32 is public") << "eth0" << "172.32.0.1" << 1;
        QTest::newRow("public") << "eth0" << "203.0.113.5" << 1;
        QTest::newRow("docker bridge") << "docker0" << "172.17.0.1" << 2;
        QTest::newRow("libvirt bridge") << "virbr0" << "192.168.122.1" << 2;
        QTest::newRow("link-local") << "eth1" << "169.254.10.10" << 2;
        // clang-format on
    }
    void addressOrder()
    {
        QFETCH(QString, interfaceName);
        QFETCH(QString, address);
        QFETCH(int, rank);
        // addressRank is static, so no server is needed.
        QCOMPARE(WebView::addressRank(interfaceName, QHostAddress(address)), rank);
    }

    void day_data()
    {
        // Only the members-only flag varies. The count comes from the seeded passings.
        QTest::addColumn<bool>("membersOnly");
        QTest::addColumn<int>("passings");
        // 15 stored; C's three are hidden; B_1's three are not a member's.
        QTest::newRow("everyone") << false << 12;
        QTest::newRow("members only") << true << 9;
    }
    // The decoder's state in the answer is the source's: connected, and 1234 ms since the last
    // record.
    void day()
    {
        QFETCH(bool, membersOnly);
        Fixture f;
        f.membersOnly = membersOnly;
        // Asks as a Japanese phone, which is get's default.
        const Answer a = f.get(QStringLiteral("/api/day"));
        QCOMPARE(a.status, 200);
        QVERIFY(a.contentType.startsWith("application/json"));
        const QJsonObject o = a.json().object();
        QCOMPARE(o.value("date").toString(), QStringLiteral("2026-12-11"));
        QTEST(o.value("passings").toInt(), "passings");
        QCOMPARE(o.value("decoder").toObject().value("connected").toBool(), true);
        QCOMPARE(o.value("decoder").toObject().value("lastRecordMs").toInt(), 1234);
    }

    void passings_data()
    {
        // The full list leaves out 9, 10 and 15, C's passings. Members only also drops 6–8, B_1's.
        // after=14 answers an empty list because 15, the only later passing, is hidden.
        QTest::addColumn<bool>("membersOnly");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("ucs");
        // clang-format off
        QTest::newRow("all, oldest first") << false << "" << QStringList{"1", "2", "3", "4", "5", "6", "7", "8", "11", "12", "13", "14"};
        QTest::newRow("members only") << true << "" << QStringList{"1", "2", "3", "4", "5", "11", "12", "13", "14"};
        QTest::newRow("after and limit") << false << "?after=5&limit=3" << QStringList{"6", "7", "8"};
        QTest::newRow("after the last") << false << "?after=14" << QStringList{};
        // clang-format on
    }
    // The measurement screen's passing list, the other way round.
    void passings()
    {
        QFETCH(bool, membersOnly);
        QFETCH(QString, query);
        Fixture f;
        f.membersOnly = membersOnly;
        const QStringList got = f.column(QStringLiteral("/api/passings") + query, QStringLiteral("uc"));
        QTEST(got, "ucs");
        // Compared with the measurement screen only without a query, because the screen applies no
        // after or limit. The screen lists newest first, hence the reverse.
        if (query.isEmpty()) {
            QStringList screen =
                screenColumn(f.db().db(), MeasurementQueries::passingList(membersOnly, kDay), QStringLiteral("uc"));
            std::reverse(screen.begin(), screen.end());
            QCOMPARE(got, screen);
        }
    }

    void passingFields()
    {
        // after=6&limit=1 picks exactly uc 7, B_1's first lap.
        Fixture f;
        const QJsonArray rows = f.get(QStringLiteral("/api/passings?after=6&limit=1")).json().array();
        QCOMPARE(rows.size(), 1);
        const QJsonObject o = rows.first().toObject();
        QCOMPARE(o.value("uc").toInt(), 7);
        QCOMPARE(o.value("tpid").toString(), QStringLiteral("1000002"));
        QCOMPARE(o.value("name").toString(), QStringLiteral("B_1"));
        QCOMPARE(o.value("class").toString(), QStringLiteral("GP"));
        QCOMPARE(o.value("lap").toInt(), 1);
        // ltime is text as stored, and ltimev is its number.
        QCOMPARE(o.value("ltime").toString(), QStringLiteral("10000"));
        QCOMPARE(o.value("ltimev").toInt(), 10000);
        QCOMPARE(o.value("ttime").toString(), QStringLiteral("10000"));
        QCOMPARE(o.value("ptime").toString(), QStringLiteral("36007000"));
        QCOMPARE(o.value("period").toString(), QStringLiteral("0"));
        QCOMPARE(o.value("del").toString(), QStringLiteral("0"));
    }

    // A day longer than the cap answers the cap; the default is smaller.
    void limits()
    {
        // Adds ucs 100–1199, 1100 rows, to the 12 visible seeded passings. That makes 1112 visible
        // ones, more than either limit.
        Fixture f;
        f.db().exec(QStringLiteral("insert into practice (uc,tpid,pdate,ltimev,del,uname) with recursive n(k) as "
                                   "(select 100 union all select k+1 from n where k<1199) select k,'1000001',"
                                   "'2026-12-11',10000+k,'0','A' from n"));
        QCOMPARE(f.column(QStringLiteral("/api/passings"), QStringLiteral("uc")).size(), WebApi::kDefaultLimit);
        const QStringList capped = f.column(QStringLiteral("/api/passings?limit=5000"), QStringLiteral("uc"));
        QCOMPARE(capped.size(), WebApi::kMaxLimit);
        // Even past the cap, the answer starts from the oldest passing.
        QCOMPARE(capped.first(), QStringLiteral("1"));
        // After 1190, only 1191–1199 are left, so nine rows come back under the cap.
        QCOMPARE(f.column(QStringLiteral("/api/passings?after=1190&limit=5000"), QStringLiteral("uc")).size(), 9);
    }

    void rankings_data()
    {
        // timeKey names the JSON field that holds each row's time, since it differs by kind:
        // ltime, ttime, laps or timev.
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("timeKey");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("times");
        // clang-format off
        QTest::newRow("lap") << "/api/rankings?kind=lap" << "ltime" << QStringList{"A", "A", "D12", "D12", "D12", "A", "A"} << QStringList{"11000", "11500", "11700", "11800", "11900", "12000", "13000"};
        QTest::newRow("lap, class TC") << "/api/rankings?kind=lap&class=TC" << "ltime" << QStringList{"D12", "D12", "D12"} << QStringList{"11700", "11800", "11900"};
        QTest::newRow("lap, every class by name") << "/api/rankings?kind=lap&class=%E5%85%A8%E8%A1%A8%E7%A4%BA" << "ltime" << QStringList{"A", "A", "D12", "D12", "D12", "A", "A"} << QStringList{"11000", "11500", "11700", "11800", "11900", "12000", "13000"};
        // A quote in the class is taken as a value, not as statement text. The expected empty list
        // also proves status 200, since column() would otherwise return "status N".
        QTest::newRow("lap, a class with a quote") << "/api/rankings?kind=lap&class=O'Brien" << "ltime" << QStringList{} << QStringList{};
        QTest::newRow("period") << "/api/rankings?kind=period" << "ttime" << QStringList{"D12", "A"} << QStringList{"35400", "34500"};
        QTest::newRow("period, class GP") << "/api/rankings?kind=period&class=GP" << "ttime" << QStringList{"A"} << QStringList{"34500"};
        QTest::newRow("3 laps") << "/api/rankings?kind=clap3" << "laps" << QStringList{"A", "D12", "A"} << QStringList{"1-3", "1-3", "2-4"};
        QTest::newRow("best laps") << "/api/bests?kind=lap" << "ltime" << QStringList{"B_1", "A", "D12"} << QStringList{"10000", "11000", "11700"};
        QTest::newRow("period results") << "/api/bests?kind=period" << "ttime" << QStringList{"D12", "B_1"} << QStringList{"35400", "20500"};
        // The standings table holds C's run; he is hidden.
        QTest::newRow("2-lap bests, hidden rider left out") << "/api/bests?kind=clap2" << "timev" << QStringList{"A", "D12"} << QStringList{"22500", "23600"};
        // clang-format on
    }
    // The results screen's grids, for the ranking choices of the page.
    void rankings()
    {
        // Two requests are made per row, one for the names and one for the times.
        QFETCH(QString, query);
        QFETCH(QString, timeKey);
        Fixture f;
        QTEST(f.column(query, QStringLiteral("name")), "names");
        QTEST(f.column(query, timeKey), "times");
    }

    // Each upper grid as the screen's statement has it, row for row.
    void rankingsMatchTheScreen()
    {
        using namespace ResultsQueries;
        // The API's keys differ from the screen's fields: "name" against uname, and "time" against
        // l2time…l5time.
        Fixture f;
        const QSqlDatabase db = f.db().db();
        QCOMPARE(f.column(QStringLiteral("/api/rankings?kind=lap"), QStringLiteral("ltime")),
                 screenColumn(db, chosenRanking(Ranking::LapTime, kDay, kAllClasses), QStringLiteral("ltime")));
        QCOMPARE(f.column(QStringLiteral("/api/rankings?kind=period"), QStringLiteral("name")),
                 screenColumn(db, chosenRanking(Ranking::PeriodTime, kDay, kAllClasses), QStringLiteral("uname")));
        // One comparison for each consecutive-lap kind from clap2 to clap5.
        for (int n = 2; n <= 5; ++n)
            QCOMPARE(
                f.column(QStringLiteral("/api/rankings?kind=clap%1").arg(n), QStringLiteral("time")),
                screenColumn(db, consecutiveRanking(runOf(n), kDay, kAllClasses), QStringLiteral("l%1time").arg(n)));
        QCOMPARE(f.column(QStringLiteral("/api/bests?kind=lap"), QStringLiteral("name")),
                 screenColumn(db, bestLaps(false, kAllClasses), QStringLiteral("uname")));
        // The 3-lap bests' averages come from the two riders' 3-lap totals, 34500 and 35400,
        // through the same text function the screen uses.
        QCOMPARE(f.column(QStringLiteral("/api/bests?kind=clap3"), QStringLiteral("average")),
                 (QStringList{averageLapText(34500, 3), averageLapText(35400, 3)}));
    }

    void membersOnlyBests()
    {
        // With members only, B_1, who is not a member, drops out of both lists.
        Fixture f;
        f.membersOnly = true;
        QCOMPARE(f.column(QStringLiteral("/api/bests?kind=lap"), QStringLiteral("name")), (QStringList{"A", "D12"}));
        QCOMPARE(f.column(QStringLiteral("/api/bests?kind=period"), QStringLiteral("name")), QStringList{"D12"});
    }

    void badRequests_data()
    {
        // Every row is answered as a refusal. 400 is a bad parameter, 404 an unknown path or
        // rider, and 405 a verb other than GET.
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("verb");
        QTest::addColumn<int>("status");
        // clang-format off
        QTest::newRow("after negative") << "/api/passings?after=-1" << QByteArray("GET") << 400;
        QTest::newRow("after not a number") << "/api/passings?after=abc" << QByteArray("GET") << 400;
        QTest::newRow("limit zero") << "/api/passings?limit=0" << QByteArray("GET") << 400;
        // 1e3 is refused, so only plain digits count as a number.
        QTest::newRow("limit not a number") << "/api/passings?limit=1e3" << QByteArray("GET") << 400;
        QTest::newRow("no kind") << "/api/rankings" << QByteArray("GET") << 400;
        QTest::newRow("kind clap6") << "/api/bests?kind=clap6" << QByteArray("GET") << 400;
        QTest::newRow("kind in capitals") << "/api/rankings?kind=LAP" << QByteArray("GET") << 400;
        // 200 characters of class name are refused before any query runs.
        QTest::newRow("class too long") << "/api/rankings?kind=lap&class=" + QString(200, u'x') << QByteArray("GET") << 400;
        QTest::newRow("unknown api") << "/api/nothing" << QByteArray("GET") << 404;
        QTest::newRow("unknown page") << "/index.php" << QByteArray("GET") << 404;
        QTest::newRow("no rider") << "/api/riders//laps" << QByteArray("GET") << 404;
        QTest::newRow("a path in the tpid") << "/api/riders/a%2Fb/laps" << QByteArray("GET") << 404;
        QTest::newRow("dot dot") << "/../../etc/passwd" << QByteArray("GET") << 404;
        QTest::newRow("encoded dot dot") << "/%2e%2e/%2e%2e/etc/passwd" << QByteArray("GET") << 404;
        QTest::newRow("resource path") << "/:/web/app.js" << QByteArray("GET") << 404;
        QTest::newRow("post") << "/api/day" << QByteArray("POST") << 405;
        QTest::newRow("delete") << "/api/passings" << QByteArray("DELETE") << 405;
        // clang-format on
    }
    // Every refusal says why, as JSON, in the language the phone asks for.
    void badRequests()
    {
        QFETCH(QString, path);
        QFETCH(QByteArray, verb);
        Fixture f;
        const Answer a = f.get(path, {}, verb);
        QTEST(a.status, "status");
        QVERIFY(a.contentType.startsWith("application/json"));
        const QString message = a.json().object().value("error").toString();
        QVERIFY2(message.contains(QRegularExpression(QStringLiteral("[\\x{3040}-\\x{30ff}]"))), qPrintable(message));
        const Answer english = f.get(path, {}, verb, "en");
        QTEST(english.status, "status");
        const QString said = english.json().object().value("error").toString();
        QVERIFY2(!said.isEmpty() && !hasJapanese(said), qPrintable(said));
    }

    // The language of a phone's page and of the API's refusals: the page's
    // switch (?lang=), else the first of Japanese and English the browser
    // asks for by its weights, else the program's.
    void language_data()
    {
        // Rows read left to right: the program's language, the Accept-Language header, the ?lang=
        // switch, and the language expected in the answers.
        QTest::addColumn<QString>("program");
        QTest::addColumn<QByteArray>("acceptLanguage"); // null: no header
        QTest::addColumn<QString>("switched");          // ?lang=
        QTest::addColumn<QString>("language");
        // clang-format off
        QTest::newRow("ja, nothing asked") << "ja" << QByteArray() << "" << "ja";
        QTest::newRow("en, nothing asked") << "en" << QByteArray() << "" << "en";
        QTest::newRow("ja, empty header") << "ja" << QByteArray("") << "" << "ja";
        QTest::newRow("ja, browser en") << "ja" << QByteArray("en") << "" << "en";
        QTest::newRow("en, browser ja") << "en" << QByteArray("ja") << "" << "ja";
        QTest::newRow("ja, browser en-US in capitals") << "ja" << QByteArray("EN-US,en;q=0.9") << "" << "en";
        QTest::newRow("ja, browser ja-JP") << "ja" << QByteArray("ja-JP,ja;q=0.9,en;q=0.8") << "" << "ja";
        // The weights decide, not the order: ja at 0.8 beats en at 0.2.
        QTest::newRow("en, weights before order") << "en" << QByteArray("en;q=0.2, ja;q=0.8") << "" << "ja";
        QTest::newRow("ja, others first") << "ja" << QByteArray("fr-FR, de;q=0.9, en;q=0.5, ja;q=0.3") << "" << "en";
        QTest::newRow("ja, neither") << "ja" << QByteArray("de, fr;q=0.8") << "" << "ja";
        QTest::newRow("en, neither") << "en" << QByteArray("de, fr;q=0.8") << "" << "en";
        // q=0 refuses ja, so nothing is chosen from the header and the program's English stands.
        QTest::newRow("en, ja refused") << "en" << QByteArray("ja;q=0") << "" << "en";
        // A weight that does not parse is not taken as 1, so en is not chosen and the program's
        // Japanese stands.
        QTest::newRow("ja, no weight that is one") << "ja" << QByteArray("en;q=abc, de") << "" << "ja";
        QTest::newRow("ja, any") << "ja" << QByteArray("*") << "" << "ja";
        QTest::newRow("en, any before ja") << "en" << QByteArray("*;q=0.5, ja;q=0.1") << "" << "en";
        // "eng" and "enx-y" are other tags, not English.
        QTest::newRow("ja, english-ish") << "ja" << QByteArray("eng, enx-y") << "" << "ja";
        QTest::newRow("switched to ja over browser en") << "ja" << QByteArray("en") << "ja" << "ja";
        QTest::newRow("en, switched to ja over browser en") << "en" << QByteArray("en") << "ja" << "ja";
        QTest::newRow("ja, switched to en over browser ja") << "ja" << QByteArray("ja") << "en" << "en";
        QTest::newRow("en, switched to en, nothing asked") << "en" << QByteArray() << "en" << "en";
        // An unknown switch counts as none, and the browser's ja decides.
        QTest::newRow("unknown switch is none") << "en" << QByteArray("ja") << "fr" << "ja";
        // clang-format on
    }
    void language()
    {
        QFETCH(QString, program);
        QFETCH(QByteArray, acceptLanguage);
        QFETCH(QString, switched);
        QFETCH(QString, language);
        // The translator stays installed until `started` goes out of scope at the end of the row.
        const ProgramLanguage started(program);
        QVERIFY(started.ready(program));
        Fixture f;
        // With no switch the query is empty, so the first path ends in a bare '?' and the second
        // in '&'.
        const QByteArray query = switched.isEmpty() ? QByteArray() : "lang=" + switched.toLatin1();
        const QByteArray headers =
            "Host: localhost\r\n" +
            (acceptLanguage.isNull() ? QByteArray() : "Accept-Language: " + acceptLanguage + "\r\n") + "\r\n";
        // As they come, without a client's own Accept-Language.
        const QList<Answer> a = f.raw({"GET /api/texts?" + query + " HTTP/1.1\r\n" + headers,
                                       "GET /api/passings?after=-1&" + query + " HTTP/1.1\r\n" + headers});
        QCOMPARE(a.size(), 2);
        const QJsonObject page = a[0].json().object();
        QCOMPARE(page.value("lang").toString(), language);
        const QString title = page.value("texts").toObject().value("title").toString();
        const QString refusal = a[1].json().object().value("error").toString();
        QCOMPARE(a[1].status, 400);
        if (language == u"ja") {
            // In Japanese both texts are compared exactly.
            QCOMPARE(title, QStringLiteral("ライブ計測"));
            QCOMPARE(refusal, QStringLiteral("after には 0 以上の整数 (通過番号) を指定してください。"));
        } else {
            QVERIFY2(!title.isEmpty() && !hasJapanese(title), qPrintable(title));
            QVERIFY2(!refusal.isEmpty() && !hasJapanese(refusal), qPrintable(refusal));
        }
    }

    // Under English the page says nothing in Japanese: its files hold no
    // words, and every word it is given is English. The switch names each
    // language in its own.
    void englishPageHasNoJapanese()
    {
        // The program runs in Japanese without a translator, so anything English in the answers
        // must come from the phone's "en" alone.
        const ProgramLanguage started(QStringLiteral("ja"));
        Fixture f;
        for (const char *file : {"/", "/app.js", "/app.css"}) {
            const Answer a = f.get(QString::fromLatin1(file), {}, "GET", "en");
            QCOMPARE(a.status, 200);
            QVERIFY2(!hasJapanese(QString::fromUtf8(a.body)), file);
        }
        const QJsonObject english = f.get(QStringLiteral("/api/texts"), {}, "GET", "en").json().object();
        const QJsonObject japanese = f.get(QStringLiteral("/api/texts"), {}, "GET", "ja").json().object();
        const QJsonObject words = english.value("texts").toObject();
        // Both languages must carry the same keys, and more than ten of them, so an empty or short
        // table cannot pass.
        QCOMPARE(words.keys(), japanese.value("texts").toObject().keys());
        QVERIFY(words.size() > 10);
        for (auto it = words.begin(); it != words.end(); ++it) {
            const QString word = it.value().toString();
            QVERIFY2(!word.isEmpty() && !hasJapanese(word), qPrintable(it.key() + u' ' + word));
            // Its placeholders kept: the page fills them.
            const QString source = japanese.value("texts").toObject().value(it.key()).toString();
            // A placeholder must be in the English word exactly when it is in the Japanese one.
            for (const char *p : {"%1", "%2"})
                QCOMPARE(word.contains(QLatin1String(p)), source.contains(QLatin1String(p)));
        }
        for (const QJsonObject &o : {english, japanese}) {
            QCOMPARE(o.value("languages").toObject().value("ja").toString(), QStringLiteral("日本語"));
            QCOMPARE(o.value("languages").toObject().value("en").toString(), QStringLiteral("English"));
        }
    }

    // Paths as a client sends them on the wire, none tidied: nothing outside
    // the page's three files is served, however it is spelt.
    void pathsOnTheWire_data()
    {
        // Only /app.js, the last row, is served. Every other spelling answers 404, including
        // /api/../app.js, which would lead to a page file if tidied.
        QTest::addColumn<QByteArray>("target");
        QTest::addColumn<int>("status");
        QTest::newRow("dot dot") << QByteArray("/../../../../etc/passwd") << 404;
        QTest::newRow("dot dot to a page file") << QByteArray("/api/../app.js") << 404;
        QTest::newRow("encoded dots") << QByteArray("/%2e%2e/%2e%2e/etc/passwd") << 404;
        QTest::newRow("encoded dots, capitals") << QByteArray("/%2E%2E/%2E%2E/etc/passwd") << 404;
        QTest::newRow("encoded slash") << QByteArray("/..%2f..%2fetc%2fpasswd") << 404;
        QTest::newRow("encoded slash, capital") << QByteArray("/..%2F..%2Fetc%2Fpasswd") << 404;
        QTest::newRow("double-encoded dots") << QByteArray("/%252e%252e/%252e%252e/etc/passwd") << 404;
        QTest::newRow("double-encoded slash") << QByteArray("/..%252f..%252fetc%252fpasswd") << 404;
        QTest::newRow("backslashes") << QByteArray("/..\\..\\etc\\passwd") << 404;
        QTest::newRow("encoded backslash") << QByteArray("/..%5c..%5cetc%5cpasswd") << 404;
        QTest::newRow("overlong utf-8 dot") << QByteArray("/%c0%ae%c0%ae/etc/passwd") << 404;
        QTest::newRow("nul") << QByteArray("/app.js%00.html") << 404;
        QTest::newRow("resource path") << QByteArray("/:/web/index.html") << 404;
        QTest::newRow("encoded resource path") << QByteArray("/%3a/web/index.html") << 404;
        QTest::newRow("the source tree") << QByteArray("/page/app.js") << 404;
        QTest::newRow("dot dot in the api") << QByteArray("/api/riders/../../etc/passwd/laps") << 404;
        QTest::newRow("the page itself") << QByteArray("/app.js") << 200;
    }
    void pathsOnTheWire()
    {
        QFETCH(QByteArray, target);
        Fixture f;
        // raw sends the target byte for byte, with no normalising by a client.
        const QList<Answer> a = f.raw({"GET " + target + " HTTP/1.1\r\nHost: localhost\r\n\r\n"});
        QCOMPARE(a.size(), 1);
        QTEST(a[0].status, "status");
        // No row may leak the start of a passwd file, whatever its status.
        QVERIFY(!a[0].body.contains("root:"));
        if (a[0].status == 404)
            QCOMPARE(a[0].json().object().value("error").toString(), QStringLiteral("ページが見つかりません。"));
    }

    // Qt HttpServer 6.4 would read a request of any length; past the cap the
    // answer is 413 and the connection is closed.
    void requestSize_data()
    {
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("closed");
        // The request lines are built here so each row shows only what changes.
        const QByteArray host = "Host: localhost\r\n";
        QByteArray manyHeaders;
        // Each filler line is 22–24 bytes, so 1000 of them make about 24,000 bytes of headers,
        // while 40 of them stay under 1,000.
        for (int i = 0; i < 1000; ++i)
            manyHeaders += "X-Filler-" + QByteArray::number(i) + ": abcdefgh\r\n";
        QByteArray someHeaders;
        for (int i = 0; i < 40; ++i)
            someHeaders += "X-Filler-" + QByteArray::number(i) + ": abcdefgh\r\n";
        // clang-format off
        QTest::newRow("a long address") << "GET /api/day?x=" + QByteArray(20000, 'a') + " HTTP/1.1\r\n" + host + "\r\n" << 413 << true;
        QTest::newRow("one long header") << "GET /api/day HTTP/1.1\r\n" + host + "X-Long: " + QByteArray(20000, 'a') + "\r\n\r\n" << 413 << true;
        QTest::newRow("many headers") << "GET /api/day HTTP/1.1\r\n" + host + manyHeaders + "\r\n" << 413 << true;
        QTest::newRow("a large body") << "POST /api/day HTTP/1.1\r\n" + host + "Content-Length: 100000\r\n\r\n" + QByteArray(100000, 'b') << 413 << true;
        // The chunk header gives, in hex, the length of the 20000 bytes that follow, so the body
        // is too large even without a Content-Length.
        QTest::newRow("a large chunked body") << "POST /api/day HTTP/1.1\r\n" + host + "Transfer-Encoding: chunked\r\n\r\n" + QByteArray("4e20\r\n") + QByteArray(20000, 'c') + "\r\n0\r\n\r\n" << 413 << true;
        // A short POST is refused as 405, without closing, so size rather than verb is what
        // decides 413.
        QTest::newRow("a small post") << "POST /api/day HTTP/1.1\r\n" + host + "Content-Length: 5\r\n\r\nhello" << 405 << false;
        QTest::newRow("forty headers") << "GET /api/day HTTP/1.1\r\n" + host + someHeaders + "\r\n" << 200 << false;
        // clang-format on
    }
    void requestSize()
    {
        QFETCH(QByteArray, request);
        QFETCH(bool, closed);
        Fixture f;
        bool wasClosed = false;
        const QList<Answer> a = f.raw({request}, &wasClosed);
        QCOMPARE(a.size(), 1);
        QTEST(a[0].status, "status");
        QVERIFY(a[0].contentType.startsWith("application/json"));
        // Every refusal names its reason, and a 200 needs no error field.
        QVERIFY(!a[0].json().object().value("error").toString().isEmpty() || a[0].status == 200);
        QCOMPARE(wasClosed, closed);
        // The server goes on answering.
        QCOMPARE(f.get(QStringLiteral("/api/day")).status, 200);
    }

    // The cap is per request: one connection may carry many requests, each
    // below it, more than it altogether.
    void requestSizeIsPerRequest()
    {
        Fixture f;
        // Each request carries just over 10,000 bytes of padding, so three of them together make
        // more than 30,000 bytes on one connection.
        const QByteArray one =
            "GET /api/day HTTP/1.1\r\nHost: localhost\r\nX-Pad: " + QByteArray(10000, 'p') + "\r\n\r\n";
        // Starts at true, so a raw() that never reports would fail the check below.
        bool closed = true;
        const QList<Answer> a = f.raw({one, one, one}, &closed);
        QCOMPARE(a.size(), 3);
        for (const Answer &x : a)
            QCOMPARE(x.status, 200);
        QVERIFY(!closed);
    }

    // A request that does not come whole in time is answered 408; a
    // connection left idle is closed; beyond the number open, a new one is
    // closed at once and the others are kept.
    void slowAndIdleConnections()
    {
        // Short limits keep the test quick: 300 ms for a whole request, 600 ms of idleness, and
        // room for three connections.
        Fixture f;
        RequestLimits limits;
        limits.requestWithinMs = 300;
        limits.idleMs = 600;
        limits.maxConnections = 3;
        limits.reserve = 0; // one client here: the block's share is not what is tried
        f.server().setRequestLimits(limits);
        bool closed = false;
        // The request stops inside a header, without the blank line, so it can never finish. raw
        // waits up to 10 seconds for the 408.
        QList<Answer> a = f.raw({"GET /api/day HTTP/1.1\r\nHost: local"}, &closed);
        QCOMPARE(a.size(), 1);
        QCOMPARE(a[0].status, 408);
        QVERIFY(!a[0].json().object().value("error").toString().isEmpty());
        QVERIFY(closed);
        // The timed-out connection must also leave the server's count.
        QTRY_COMPARE(f.server().openConnections(), 0);

        QList<std::shared_ptr<QTcpSocket>> held;
        for (int i = 0; i < 4; ++i) {
            held << std::make_shared<QTcpSocket>();
            held.last()->connectToHost(QHostAddress::LocalHost, f.port());
            // The first three must be accepted before the next is tried. The fourth is not waited
            // for, since it is expected to close.
            if (i < 3)
                QTRY_COMPARE(held.last()->state(), QAbstractSocket::ConnectedState);
        }
        QTRY_COMPARE(held[3]->state(), QAbstractSocket::UnconnectedState); // the fourth, at once
        QCOMPARE(f.server().openConnections(), 3);
        // The first connection is still open, because less than 600 ms has passed since it
        // connected.
        QCOMPARE(held[0]->state(), QAbstractSocket::ConnectedState);
        held[0]->write("GET /api/day HTTP/1.1\r\nHost: localhost\r\n\r\n");
        QByteArray answer;
        // Bytes may arrive in pieces, so they are gathered until the status line is whole.
        QTRY_VERIFY2((answer += held[0]->readAll()).startsWith("HTTP/1.1 200"), answer.constData());
        // Nothing more on any of them: all three are closed in time.
        for (int i = 0; i < 3; ++i)
            QTRY_COMPARE(held[i]->state(), QAbstractSocket::UnconnectedState);
        QTRY_COMPARE(f.server().openConnections(), 0);
        QCOMPARE(f.get(QStringLiteral("/api/day")).status, 200);
    }

    // Whatever one client does, or however many phones came and went, a
    // phone still gets its answers.
    void viewStaysOpen_data()
    {
        QTest::addColumn<Load>("load");
        QTest::newRow("720 /live sessions one after another") << Load::LiveSessions;
        QTest::newRow("700 idle connections from one address") << Load::IdleFromOneAddress;
        QTest::newRow("700 unfinished requests from one address") << Load::SlowFromOneAddress;
    }
    void viewStaysOpen()
    {
        // `held` is declared outside the branches, so the sockets stay alive through the answers
        // counted below.
        QFETCH(Load, load);
        Fixture f;
        QList<std::shared_ptr<QTcpSocket>> held;
        if (load == Load::LiveSessions) {
            QCOMPARE(liveSessions(f.port(), 720), 720);
            QTRY_COMPARE_WITH_TIMEOUT(f.server().openConnections(), 0, 10000);
        } else {
            const QHostAddress other(QStringLiteral("127.0.0.2"));
            const auto unconnected = [&held] {
                return int(std::count_if(held.begin(), held.end(), [](const auto &s) {
                    return s->state() == QAbstractSocket::UnconnectedState;
                }));
            };
            for (int i = 0; i < 700; ++i) {
                auto s = std::make_shared<QTcpSocket>();
                QVERIFY(s->bind(other));
                // In the slow case each socket writes half a request as soon as it connects, then
                // never finishes it.
                if (load == Load::SlowFromOneAddress)
                    connect(s.get(), &QTcpSocket::connected, s.get(),
                            [p = s.get()] { p->write("GET /api/day HTTP/1.1\r\nHost: loc"); });
                s->connectToHost(QHostAddress::LocalHost, f.port());
                held << s;
                // A few at a time, within what the listening socket queues.
                if (held.size() % 50 == 0)
                    QVERIFY(QTest::qWaitFor(
                        [&held] {
                            return std::none_of(held.begin(), held.end(), [](const auto &h) {
                                return h->state() == QAbstractSocket::ConnectingState ||
                                       h->state() == QAbstractSocket::HostLookupState;
                            });
                        },
                        30000));
            }
            // The server has seen every one: open there, or closed by it.
            QVERIFY(QTest::qWaitFor([&] { return f.server().openConnections() + unconnected() == int(held.size()); },
                                    30000));
        }
        // All 40 answers must be 200 while the load is held.
        QCOMPARE(f.dayAnswers(40), 40);
        if (!held.isEmpty()) {
            const qsizetype open = std::count_if(
                held.begin(), held.end(), [](const auto &s) { return s->state() == QAbstractSocket::ConnectedState; });
            // Compared with a default RequestLimits, the server's own limits in this fixture,
            // which this test leaves unchanged.
            QVERIFY2(open <= RequestLimits{}.maxPerAddress, qPrintable(QStringLiteral("%1 held open").arg(open)));
        }
    }

    void riderLaps_data()
    {
        // A hidden rider, an unknown one, and a non-member under members only all answer 404
        // alike.
        QTest::addColumn<bool>("membersOnly");
        QTest::addColumn<QString>("tpid");
        QTest::addColumn<int>("status");
        QTest::addColumn<QStringList>("ucs");
        QTest::newRow("a rider without password") << false << "1000004" << 200 << QStringList{"11", "12", "13", "14"};
        QTest::newRow("not a member, everyone shown") << false << "1000002" << 200 << QStringList{"6", "7", "8"};
        QTest::newRow("not a member, members only") << true << "1000002" << 404 << QStringList{};
        QTest::newRow("hidden") << false << "1000003" << 404 << QStringList{};
        QTest::newRow("unknown") << false << "9999999" << 404 << QStringList{};
        // The quote is part of the tpid's value, so it matches no rider.
        QTest::newRow("quote in the tpid") << false << "1'or'1" << 404 << QStringList{};
    }
    void riderLaps()
    {
        QFETCH(bool, membersOnly);
        QFETCH(QString, tpid);
        QFETCH(QStringList, ucs);
        Fixture f;
        f.membersOnly = membersOnly;
        const Answer a = f.get(QStringLiteral("/api/riders/%1/laps").arg(tpid));
        QTEST(a.status, "status");
        QStringList got;
        // A 404's body is an object, not an array, so `got` stays empty and matches the empty
        // expected list.
        for (const QJsonValue &v : a.json().array())
            got << QString::number(v.toObject().value("uc").toInt());
        QCOMPARE(got, ucs);
    }

    // A rider's own password: without it or wrong, 403; the third wrong try
    // locks his laps for a while, even against the right one.
    void riderPassword()
    {
        Fixture f;
        // Gives rider 1000001 a password. The other riders keep none and are shown without one.
        f.db().exec(QStringLiteral("update puser set passw='ab1' where tpid='1000001'"));
        const QString path = QStringLiteral("/api/riders/1000001/laps");
        QCOMPARE(f.get(path).status, 403);
        QCOMPARE(f.get(path, "ab1").status, 200);
        QCOMPARE(f.get(path, "ab1").json().array().size(), 5);
        QCOMPARE(f.get(path, "xx").status, 403);
        // A wrong try followed by a right one resets the count: three more wrong tries are needed
        // before the lock.
        QCOMPARE(f.get(path, "ab1").status, 200); // a right one starts the count again
        QCOMPARE(f.get(path, "x1").status, 403);
        QCOMPARE(f.get(path, "x2").status, 403);
        // The third wrong try in a row is still answered 403. The lock shows on the next request,
        // as 429 even with the right password.
        QCOMPARE(f.get(path, "x3").status, 403);
        const Answer locked = f.get(path, "ab1");
        QCOMPARE(locked.status, 429);
        QVERIFY(!locked.json().object().value("error").toString().isEmpty());
        // Other riders are not locked.
        QCOMPARE(f.get(QStringLiteral("/api/riders/1000004/laps")).status, 200);
        // With the wait set to zero, the same right password opens again, showing that the 429
        // came from the lock's wait.
        f.server().api().setWaitMs(0);
        QCOMPARE(f.get(path, "ab1").status, 200);
    }

    // Someone else's wrong guesses lock the rider's page for that someone
    // only: from his own phone the right password still opens it.
    void riderLockoutIsPerAddress_data()
    {
        QTest::addColumn<QString>("riderFrom");
        QTest::addColumn<int>("status");
        QTest::newRow("from where the guesses came") << "127.0.0.1" << 429;
        QTest::newRow("from another address") << "127.0.0.2" << 200;
    }
    void riderLockoutIsPerAddress()
    {
        QFETCH(QString, riderFrom);
        Fixture f;
        f.db().exec(QStringLiteral("update puser set passw='ab1' where tpid='1000001'"));
        // Each question is one raw request from the given source address, and it gives 0 when no
        // answer came.
        const auto ask = [&f](const QByteArray &password, const QString &from) {
            const QList<Answer> a = f.raw({"GET /api/riders/1000001/laps HTTP/1.1\r\nHost: localhost\r\n"
                                           "X-Rider-Password: " +
                                           password + "\r\n\r\n"},
                                          nullptr, QHostAddress(from));
            return a.isEmpty() ? 0 : a[0].status;
        };
        const QString guesser = QStringLiteral("127.0.0.1");
        for (const char *wrong : {"x1", "x2", "x3"})
            QCOMPARE(ask(wrong, guesser), 403);
        QTEST(ask("ab1", riderFrom), "status");
        // The one who guessed still waits, whoever got in meanwhile.
        QCOMPARE(ask("ab1", guesser), 429);
    }

    // Guesses spread over many addresses add up for the rider: the tenth
    // wrong one locks his page from everywhere, the right password too,
    // until the wait is over.
    void riderTriesCountPerRider()
    {
        Fixture f;
        f.db().exec(QStringLiteral("update puser set passw='ab1' where tpid='1000001'"));
        // Each host number becomes a source address 127.0.0.host.
        const auto ask = [&f](const QByteArray &password, int host) {
            const QList<Answer> a = f.raw({"GET /api/riders/1000001/laps HTTP/1.1\r\nHost: localhost\r\n"
                                           "X-Rider-Password: " +
                                           password + "\r\n\r\n"},
                                          nullptr, QHostAddress(QStringLiteral("127.0.0.%1").arg(host)));
            return a.isEmpty() ? 0 : a[0].status;
        };
        QList<int> statuses;
        // Six addresses, 2 to 7, each guess three times: 18 wrong tries, but never more than three
        // from one address.
        for (int host = 2; host <= 7; ++host)
            for (const char *wrong : {"x1", "x2", "x3"})
                statuses << ask(wrong, host);
        // Addresses 2–4 make tries 1–9, and the first try from address 5 is the tenth. Every try
        // after it, eight of them, is answered 429.
        QCOMPARE(statuses, QList<int>(10, 403) + QList<int>(8, 429));
        // Address 8 has never guessed, yet the rider's lock holds against it.
        QCOMPARE(ask("ab1", 8), 429);
        // Other riders are not locked.
        QCOMPARE(f.get(QStringLiteral("/api/riders/1000004/laps")).status, 200);
        f.server().api().setWaitMs(0);
        QCOMPARE(ask("ab1", 8), 200);
    }

    // Who gets one more connection: the address's share, its block's share
    // (/24, /64), and the reserve kept for blocks holding few.
    void connectionShares_data()
    {
        // open is the connections open in all, fromAddress those from the newcomer's address, and
        // fromBlock those from its block.
        QTest::addColumn<int>("open");
        QTest::addColumn<int>("fromAddress");
        QTest::addColumn<int>("fromBlock");
        QTest::addColumn<bool>("admitted");
        // 10 at most, 3 per address, the last 4 kept: a block holds 6 at most.
        QTest::newRow("first") << 0 << 0 << 0 << true;
        // The address already holds three, its whole share.
        QTest::newRow("address full") << 2 << 3 << 3 << false;
        QTest::newRow("block of many addresses full") << 6 << 0 << 6 << false;
        // At six open the reserve begins. A block that already holds three is refused, while one
        // holding none or two (next rows) gets in.
        QTest::newRow("reserve: a block holding many") << 6 << 0 << 3 << false;
        QTest::newRow("reserve: a newcomer's block") << 6 << 0 << 0 << true;
        QTest::newRow("reserve: a block holding few") << 9 << 1 << 2 << true;
        QTest::newRow("all open") << 10 << 0 << 0 << false;
    }
    void connectionShares()
    {
        QFETCH(int, open);
        QFETCH(int, fromAddress);
        QFETCH(int, fromBlock);
        RequestLimits limits;
        limits.maxConnections = 10;
        limits.maxPerAddress = 3;
        limits.reserve = 4;
        // admits is static and decides from the counts alone, with no server or socket.
        QTEST(GuardedTcpServer::admits(limits, open, fromAddress, fromBlock), "admitted");
    }

    void addressBlocks_data()
    {
        QTest::addColumn<QString>("peer");
        QTest::addColumn<QString>("block");
        // IPv4 peers fall into their /24 and IPv6 peers into their /64.
        QTest::newRow("IPv4") << "192.168.1.77"
                              << "192.168.1.0";
        // A mapped IPv4 address from a dual-stack socket is read as plain IPv4 before its block is
        // taken.
        QTest::newRow("IPv4 on a dual-stack socket") << "::ffff:192.168.1.77"
                                                     << "192.168.1.0";
        QTest::newRow("IPv6, one /64") << "2001:db8:1:2:aaaa:bbbb:cccc:dddd"
                                       << "2001:db8:1:2::";
        QTest::newRow("IPv6 link-local") << "fe80::1:2:3:4"
                                         << "fe80::";
    }
    void addressBlocks()
    {
        QFETCH(QString, peer);
        // The peer is first turned into the client's address, then into its block.
        QTEST(GuardedTcpServer::blockOf(GuardedTcpServer::clientAddress(QHostAddress(peer))).toString(), "block");
    }

    // Addresses of one block (127.0.0.x) fill its share; another block
    // (127.0.1.x) still gets in.
    void oneBlockCannotTakeEveryConnection()
    {
        Fixture f;
        RequestLimits limits;
        // With 12 at most and 4 kept in reserve, one block holds at most 8.
        limits.maxConnections = 12;
        limits.maxPerAddress = 3;
        limits.reserve = 4;
        f.server().setRequestLimits(limits);
        QList<std::shared_ptr<QTcpSocket>> held;
        const auto connectFrom = [&held, &f](const QString &from) {
            auto s = std::make_shared<QTcpSocket>();
            if (!s->bind(QHostAddress(from)))
                return false;
            s->connectToHost(QHostAddress::LocalHost, f.port());
            held << s;
            // A connect can succeed at the client before the server closes it, so this only proves
            // the attempt was made. The check below counts the closed ones.
            return s->waitForConnected(5000);
        };
        // Five addresses of 127.0.0.x try three connections each: 15 tries, every address within
        // its own share of three.
        for (int host = 2; host <= 6; ++host)
            for (int i = 0; i < 3; ++i)
                QVERIFY(connectFrom(QStringLiteral("127.0.0.%1").arg(host)));
        // The server has seen every one.
        QTRY_VERIFY(
            f.server().openConnections() +
                int(std::count_if(held.begin(), held.end(),
                                  [](const auto &s) { return s->state() == QAbstractSocket::UnconnectedState; })) ==
            int(held.size()));
        // The block is held at its share of 8, even though no single address is over its limit.
        QCOMPARE(f.server().openConnections(), 8);
        const QList<Answer> other = f.raw({"GET /api/day HTTP/1.1\r\nHost: localhost\r\n\r\n"}, nullptr,
                                          QHostAddress(QStringLiteral("127.0.1.2")));
        // value(0) returns a default Answer, with status 0, when nothing came back, so an empty
        // list fails the comparison instead of indexing out of range.
        QCOMPARE(other.value(0).status, 200);
    }

    // After the answers, no statement of the web connection holds a snapshot:
    // a checkpoint can reset the write-ahead log.
    void answersHoldNoSnapshot()
    {
        Fixture f;
        // 1901 more rows (ucs 100–2000) make the answers read well past their first rows.
        f.db().exec(QStringLiteral("insert into practice (uc,tpid,pdate,ltimev,del,uname) with recursive n(k) as "
                                   "(select 100 union all select k+1 from n where k<2000) select k,'1000001',"
                                   "'2026-12-11',10000+k,'0','A' from n"));
        for (const char *p : {"/api/day", "/api/passings?limit=3", "/api/rankings?kind=lap", "/api/bests?kind=clap2",
                              "/api/riders/1000001/laps"})
            QCOMPARE(f.get(QString::fromLatin1(p)).status, 200);
        // A write after the answers gives the write-ahead log something for the checkpoint to
        // take.
        f.db().exec(QStringLiteral("insert into practice (uc,tpid,pdate,ltimev,del) values (5000,'1000001',"
                                   "'2026-12-11',1,'0')"));
        // A truncating checkpoint cannot finish while a read transaction still holds an older
        // snapshot.
        QSqlQuery q = execSql(f.db().db(), QStringLiteral("pragma wal_checkpoint(truncate)"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 0); // not busy
        QCOMPARE(q.value(1).toInt(), 0); // the log is empty again
    }

    // One message per passing stored, then one for the rankings; a hidden
    // rider's passing is not one of them.
    void liveMessages()
    {
        // One socket on /live, counted by the server before anything is written.
        Fixture f;
        QWebSocket ws;
        QStringList messages;
        connect(&ws, &QWebSocket::textMessageReceived, &ws, [&](const QString &m) { messages << m; });
        ws.open(QUrl(QStringLiteral("ws://127.0.0.1:%1/live").arg(f.port())));
        QTRY_COMPARE(f.server().liveClients(), 1);
        // uc 20 is D12's lap, a visible rider. uc 21 is C's, who is hidden, so only uc 20 may
        // produce a passing message.
        f.db().exec(QStringLiteral("insert into practice (uc,tpid,pdate,ltime,ltimev,lap,uname,clas,del) values "
                                   "(20,'1000004','2026-12-11','11.600',11600,4,'D12','TC','0'),"
                                   "(21,'1000003','2026-12-11','9.100',9100,3,'C','GP','0')"));
        // Exactly two messages: uc 20's passing, then the rankings. None comes for C.
        QTRY_COMPARE(messages.size(), 2);
        const QJsonObject passing = QJsonDocument::fromJson(messages[0].toUtf8()).object();
        QCOMPARE(passing.value("type").toString(), QStringLiteral("passing"));
        QCOMPARE(passing.value("uc").toInt(), 20);
        QCOMPARE(passing.value("name").toString(), QStringLiteral("D12"));
        QCOMPARE(passing.value("ltime").toString(), QStringLiteral("11.600"));
        QCOMPARE(QJsonDocument::fromJson(messages[1].toUtf8()).object().value("type").toString(),
                 QStringLiteral("rankings"));
        // Nothing new, nothing sent.
        f.server().publishPassings();
        QCOMPARE(messages.size(), 2);
        ws.close();
        QTRY_COMPARE(f.server().liveClients(), 0);
    }

    // A batch bigger than a phone takes in one go (a decoder handing over
    // what it kept while unplugged) reaches every phone whole, in order;
    // none is taken for slow by it.
    void liveBigBatchReachesEveryPhone()
    {
        Fixture f;
        // kBatch passings with 60-character names, sent at once to three phones.
        constexpr int kPhones = 3;
        constexpr int kFirst = 100;
        constexpr int kBatch = 3000;
        std::vector<std::unique_ptr<QWebSocket>> phones;
        QList<QList<qint64>> heard(kPhones);
        for (int i = 0; i < kPhones; ++i) {
            phones.push_back(std::make_unique<QWebSocket>());
            connect(phones.back().get(), &QWebSocket::textMessageReceived, phones.back().get(),
                    [&heard, i](const QString &m) {
                        const QJsonObject o = QJsonDocument::fromJson(m.toUtf8()).object();
                        // Only passing messages are kept, so rankings messages do not shift the
                        // order being compared.
                        if (o.value("type").toString() == u"passing")
                            heard[i] << o.value("uc").toInteger();
                    });
            phones.back()->open(QUrl(QStringLiteral("ws://127.0.0.1:%1/live").arg(f.port())));
        }
        QTRY_COMPARE(f.server().liveClients(), kPhones);
        // ucs 100–3099 are stored in one statement, so they all appear at once.
        f.storePassings(kFirst, kFirst + kBatch - 1);
        f.server().publishPassings();
        QList<qint64> all;
        for (int uc = kFirst; uc < kFirst + kBatch; ++uc)
            all << uc;
        for (int i = 0; i < kPhones; ++i) {
            QTRY_COMPARE_WITH_TIMEOUT(heard[i].size(), kBatch, 60000);
            // The heard list must equal 100…3099 exactly: every passing, none twice, in order.
            QCOMPARE(heard[i], all);
            // Each phone is still connected after taking the whole batch.
            QCOMPARE(phones[i]->state(), QAbstractSocket::ConnectedState);
        }
        QCOMPARE(f.server().liveClients(), kPhones);
    }

    // A phone that takes nothing at all is dropped, and the phones that
    // read get every passing.
    void liveDropsAPhoneThatTakesNothing()
    {
        Fixture f;
        QWebSocket reading;
        int heard = 0;
        connect(&reading, &QWebSocket::textMessageReceived, &reading,
                [&heard](const QString &m) { heard += m.contains(QLatin1String(R"("type":"passing")")); });
        reading.open(QUrl(QStringLiteral("ws://127.0.0.1:%1/live").arg(f.port())));
        QTcpSocket stalled;
        // Once Qt's buffer holds 1024 bytes it stops reading from the system. With a 4096-byte
        // receive buffer as well, unread data backs up at the server.
        stalled.setReadBufferSize(1024); // what the kernel holds stays there
        stalled.setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, 4096);
        stalled.connectToHost(QHostAddress::LocalHost, f.port());
        QTRY_COMPARE(stalled.state(), QAbstractSocket::ConnectedState);
        // A hand-written upgrade request makes the socket a live client, which then never reads a
        // byte.
        stalled.write("GET /live HTTP/1.1\r\nHost: localhost\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                      "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n");
        // Both phones must be counted before the passings go out.
        QTRY_COMPARE(f.server().liveClients(), 2);
        constexpr int kPassings = 20000;
        f.storePassings(100, 100 + kPassings - 1);
        f.server().publishPassings();
        // The stalled phone is the one dropped. The count falls from 2 to 1 within a minute.
        QTRY_COMPARE_WITH_TIMEOUT(f.server().liveClients(), 1, 60000);
        // The reading phone still gets every one of the 20000 passings.
        QTRY_COMPARE_WITH_TIMEOUT(heard, kPassings, 60000);
        QCOMPARE(reading.state(), QAbstractSocket::ConnectedState);
        QCOMPARE(f.server().liveClients(), 1);
    }

    // Beyond the cap, and on any other path, a socket is closed at once.
    void liveTurnsAway()
    {
        Fixture f;
        // The cap of one makes the second /live socket one too many.
        f.server().setMaxLiveClients(1);
        QWebSocket first, second, elsewhere;
        first.open(QUrl(QStringLiteral("ws://127.0.0.1:%1/live").arg(f.port())));
        QTRY_COMPARE(first.state(), QAbstractSocket::ConnectedState);
        QTRY_COMPARE(f.server().liveClients(), 1);
        second.open(QUrl(QStringLiteral("ws://127.0.0.1:%1/live").arg(f.port())));
        // A socket on a path other than /live is turned away, whatever the cap.
        elsewhere.open(QUrl(QStringLiteral("ws://127.0.0.1:%1/other").arg(f.port())));
        QTRY_COMPARE(second.state(), QAbstractSocket::UnconnectedState);
        QTRY_COMPARE(elsewhere.state(), QAbstractSocket::UnconnectedState);
        // The first socket is neither counted twice nor disturbed by the others.
        QCOMPARE(f.server().liveClients(), 1);
        QCOMPARE(first.state(), QAbstractSocket::ConnectedState);
    }

    // A phone's messages are not read; a big one closes its socket, and
    // the others keep theirs.
    void liveClosesOnABigMessage()
    {
        Fixture f;
        QWebSocket small, big;
        small.open(QUrl(QStringLiteral("ws://127.0.0.1:%1/live").arg(f.port())));
        big.open(QUrl(QStringLiteral("ws://127.0.0.1:%1/live").arg(f.port())));
        QTRY_COMPARE(f.server().liveClients(), 2);
        // The server counts a phone once it has answered the upgrade; a client
        // drops what it is asked to send until it has read that answer.
        QTRY_COMPARE(small.state(), QAbstractSocket::ConnectedState);
        QTRY_COMPARE(big.state(), QAbstractSocket::ConnectedState);
        // "hello" is small and is ignored. The big message is one character over the request cap.
        small.sendTextMessage(QStringLiteral("hello"));
        big.sendTextMessage(QString(WebServer::kMaxRequestBytes + 1, u'x'));
        // Only the sender of the big message is closed.
        QTRY_COMPARE(big.state(), QAbstractSocket::UnconnectedState);
        QTRY_COMPARE(f.server().liveClients(), 1);
        QCOMPARE(small.state(), QAbstractSocket::ConnectedState);
    }

    void page_data()
    {
        // Each of the three page files is paired with its content type and a text it must contain.
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("type");
        QTest::addColumn<QString>("contains");
        QTest::newRow("page") << "/" << QByteArray("text/html") << "data-text=\"title\"";
        // The script must call the passings API.
        QTest::newRow("script") << "/app.js" << QByteArray("text/javascript") << "/api/passings";
        QTest::newRow("style") << "/app.css" << QByteArray("text/css") << "prefers-color-scheme: dark";
    }
    void page()
    {
        QFETCH(QString, path);
        QFETCH(QByteArray, type);
        QFETCH(QString, contains);
        Fixture f;
        const Answer a = f.get(path);
        QCOMPARE(a.status, 200);
        QVERIFY(a.contentType.startsWith(type));
        QVERIFY(QString::fromUtf8(a.body).contains(contains));
        // Nothing in the files points to another site.
        QVERIFY(!a.body.contains("http://") && !a.body.contains("https://")); // nothing from elsewhere
    }
};

// Creates the application object that the sockets, timers and event loops need, then runs every
// slot of the test class.
QTEST_MAIN(TestWebApi)
#include "tst_webapi.moc"
