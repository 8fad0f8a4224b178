/*
 * Serves the LAN view over HTTP and pushes live passings over WebSockets. handleRequest routes
 * each GET: a WebSocket upgrade for /live is handed back to the base server and then admitted by
 * acceptLive, /api/texts goes to the page texts, other /api/ paths go to WebApi, and anything else
 * must match one of a fixed set of resource files. Live phones share one mark, m_lastPublished:
 * publishPassings sends what was stored after it in batches of at most WebApi::kMaxLimit, and when
 * a batch is full m_catchUp sends the rest once the phones have taken the earlier batches.
 * dropSlowClients runs before every send, so a lagging phone is cut off rather than buffered
 * without limit.
 */
#include "web/webserver.h"

#include "db/sql.h"
#include "web/pagetexts.h"
#include "web/requestguard.h"
#include "web/weblanguage.h"

#include <QFile>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpSocket>
#include <QWebSocket>

// Q_INIT_RESOURCE cannot be used inside a namespace, so it has a free function of its own, which
// the constructor calls to register the resources the page files are read from.
static void initPageResources()
{
    Q_INIT_RESOURCE(web);
}

namespace {

// The only files ever served: a fixed list, never a path taken from the URL.
const QHash<QString, std::pair<QString, QByteArray>> &pageFiles()
{
    // Keyed by the decoded URL path; each value is the resource path and the Content-Type sent
    // with it. Any other path, such as "/index.html", misses here and is answered 404.
    static const QHash<QString, std::pair<QString, QByteArray>> files{
        {QStringLiteral("/"), {QStringLiteral(":/web/index.html"), "text/html; charset=utf-8"}},
        {QStringLiteral("/app.js"), {QStringLiteral(":/web/app.js"), "text/javascript; charset=utf-8"}},
        {QStringLiteral("/app.css"), {QStringLiteral(":/web/app.css"), "text/css; charset=utf-8"}},
    };
    return files;
}

void reply(QHttpServerResponder &responder, const WebReply &r)
{
    // Every answer carries no-store, so no phone is shown a cached ranking, and nosniff, so the
    // browser keeps to the declared type.
    responder.write(
        r.body, {{"Content-Type", r.contentType}, {"Cache-Control", "no-store"}, {"X-Content-Type-Options", "nosniff"}},
        QHttpServerResponder::StatusCode(r.status));
}

// Builds a body such as {"error":"…"}; the message is the Japanese source marked under `context`,
// and WebLanguage::translate gives it in English when that is asked for and known.
WebReply refusal(int status, const QString &language, const char *context, const char *message)
{
    return {status,
            QJsonDocument(QJsonObject{{QStringLiteral("error"), WebLanguage::translate(language, context, message)}})
                .toJson(QJsonDocument::Compact)};
}

WebReply notFound(const QString &language)
{
    return refusal(404, language, "WebApi", QT_TRANSLATE_NOOP("WebApi", "ページが見つかりません。"));
}

// A header by its name in any case; an empty one counts as none given.
QByteArray header(const QHttpServerRequest &request, const char *name)
{
    // The first non-empty match wins, so a repeated header whose first copy is empty still yields
    // the later value.
    for (const auto &[key, value] : request.headers())
        if (key.compare(name, Qt::CaseInsensitive) == 0 && !value.isEmpty())
            return value;
    return {};
}

} // namespace

// The timers are only wired here. m_liveTimer starts with the first /live phone, and both timers
// stop when the last phone leaves.
WebServer::WebServer(const QString &dataDir, WebSource source, QObject *parent)
    : QAbstractHttpServer(parent), m_api(dataDir, std::move(source)), m_programLanguage(WebLanguage::ofProgram())
{
    initPageResources();
    connect(this, &QAbstractHttpServer::newWebSocketConnection, this, &WebServer::acceptLive);
    m_liveTimer.setInterval(kLiveEveryMs);
    connect(&m_liveTimer, &QTimer::timeout, this, &WebServer::publishPassings);
    m_catchUp.setInterval(kPaceEveryMs);
    connect(&m_catchUp, &QTimer::timeout, this, &WebServer::continueCatchUp);
}

quint16 WebServer::listen(const QHostAddress &address, quint16 port)
{
    // Ownership passes to the base server through bind() only after a successful listen, so a
    // failed listen frees the listener and returns 0. serverPort gives the port actually taken
    // when 0 was asked.
    auto server = std::make_unique<GuardedTcpServer>(m_limits);
    if (!server->listen(address, port))
        return 0;
    const quint16 listening = server->serverPort();
    bind(server.release());
    return listening;
}

void WebServer::setRequestLimits(const RequestLimits &limits)
{
    m_limits = limits;
    // Listeners that are already bound get the new limits too. m_limits serves later listen calls,
    // and dynamic_cast skips any server that is not guarded.
    for (QTcpServer *server : servers())
        if (auto *guarded = dynamic_cast<GuardedTcpServer *>(server))
            guarded->setLimits(limits);
}

int WebServer::openConnections() const
{
    int n = 0;
    for (QTcpServer *server : servers())
        if (auto *guarded = dynamic_cast<GuardedTcpServer *>(server))
            n += guarded->openConnections();
    return n;
}

void WebServer::acceptLive()
{
    // Drains every pending upgrade in one call. The path and the cap are checked again here; a
    // refused socket is closed with a policy-violation code and deleted later.
    while (hasPendingWebSocketConnections()) {
        std::unique_ptr<QWebSocket> s = nextPendingWebSocketConnection();
        if (!s)
            continue;
        if (s->requestUrl().path() != u"/live" || m_live.size() >= m_maxLive) {
            s->close(QWebSocketProtocol::CloseCodePolicyViolated);
            s.release()->deleteLater();
            continue;
        }
        QWebSocket *socket = s.release();
        // Parented to the server, so it is deleted along with it.
        socket->setParent(this);
        // Nothing a phone sends is read; a big message is no phone's.
        socket->setMaxAllowedIncomingFrameSize(quint64(kMaxRequestBytes));
        socket->setMaxAllowedIncomingMessageSize(quint64(kMaxRequestBytes));
        // An invalid behindSince marks a phone that is keeping up.
        m_live.append(LiveClient{socket, {}});
        connect(socket, &QWebSocket::disconnected, this, [this, socket] { dropLive(socket); });
        // The first phone sets the mark to the newest passing now, so phones hear only of passings
        // stored after they join. On a database error the mark stays -1, and the first tick sets
        // it instead.
        if (!m_liveTimer.isActive()) {
            try {
                m_lastPublished = m_api.newestPassing();
            } catch (const DbError &) {
                m_lastPublished = -1;
            }
            m_liveTimer.start();
        }
    }
}

void WebServer::dropLive(QWebSocket *socket)
{
    // The lookup makes a second call for the same socket do nothing. disconnect(this) comes before
    // abort, so the abort's disconnected signal does not call back here.
    const auto it =
        std::find_if(m_live.begin(), m_live.end(), [socket](const LiveClient &c) { return c.socket == socket; });
    if (it == m_live.end())
        return;
    m_live.erase(it);
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater();
    if (m_live.isEmpty()) {
        m_liveTimer.stop();
        m_catchUp.stop();
    }
}

void WebServer::dropSlowClients()
{
    QList<QWebSocket *> slow;
    // behindSince starts the first time a phone's unsent bytes pass kSlowClientBytes and is reset
    // once they fall back to that or below. With the defaults, 300 KiB left for 10 s drops a
    // phone, and 5 MiB drops it at once. Sockets are collected first because dropLive erases from
    // m_live.
    for (LiveClient &c : m_live) {
        const qint64 untaken = c.socket->bytesToWrite();
        if (untaken <= kSlowClientBytes) {
            c.behindSince.invalidate();
            continue;
        }
        if (!c.behindSince.isValid())
            c.behindSince.start();
        if (untaken > kMaxUntakenBytes || c.behindSince.elapsed() >= m_slowClientMs)
            slow << c.socket;
    }
    for (QWebSocket *socket : slow)
        dropLive(socket);
}

void WebServer::continueCatchUp()
{
    dropSlowClients();
    // Returns, to look again at the next kPaceEveryMs tick, while any phone is over
    // kSlowClientBytes and has been behind for less than kPaceWaitMs. m_catchUp must stop before
    // publishPassings runs, because publishPassings returns at once while m_catchUp is active.
    for (const LiveClient &c : std::as_const(m_live))
        if (c.socket->bytesToWrite() > kSlowClientBytes && c.behindSince.isValid() &&
            c.behindSince.elapsed() < kPaceWaitMs)
            return;
    m_catchUp.stop();
    publishPassings();
}

void WebServer::publishPassings()
{
    dropSlowClients();
    if (m_live.isEmpty()) {
        m_catchUp.stop();
        return;
    }
    // A catch-up under way sends these too.
    if (m_catchUp.isActive())
        return;
    try {
        // The newest first, through the day's index: a look costs the same
        // however long the day is.
        const qint64 newest = m_api.newestPassing();
        // Known from now on; and after a new day numbers may start lower.
        if (m_lastPublished < 0 || newest < m_lastPublished) {
            // Only the mark is set, and nothing is sent. A newest value below the mark means the
            // numbering started again, and keeping the old mark would hide every new passing.
            m_lastPublished = newest;
            return;
        }
        if (newest == m_lastPublished)
            return;
        QStringList messages;
        // The mark moves to the largest "uc" in the batch, so the next call starts after it.
        const QJsonArray fresh = m_api.passingsAfter(m_lastPublished, WebApi::kMaxLimit);
        for (const QJsonValue &v : fresh) {
            QJsonObject o = v.toObject();
            o.insert(QStringLiteral("type"), QStringLiteral("passing"));
            m_lastPublished = std::max<qint64>(m_lastPublished, o.value(QStringLiteral("uc")).toInteger());
            messages << QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
        }
        // A full batch means more may be waiting, so the rankings message is held back until a
        // short batch. For example, with 2.5 batches waiting, the first two go without it and
        // m_catchUp starts.
        const bool more = fresh.size() >= WebApi::kMaxLimit;
        if (!more)
            messages << QStringLiteral(R"({"type":"rankings"})");
        // Sends from a copy, so the loop never walks m_live while dropLive could be erasing from
        // it.
        const QList<LiveClient> clients = m_live;
        for (const LiveClient &c : clients)
            for (const QString &m : messages)
                c.socket->sendTextMessage(m);
        if (more)
            m_catchUp.start();
    } catch (const DbError &) {
        // Tried again on the next tick.
    }
}

bool WebServer::handleRequest(const QHttpServerRequest &request, QTcpSocket *socket)
{
    // An upgrade is taken (true, nothing written) only for /live below the
    // cap; refused, the server answers 404 and closes.
    if (header(request, "Upgrade").compare("websocket", Qt::CaseInsensitive) == 0) {
        const bool taken = request.url().path() == u"/live" && m_live.size() < m_maxLive;
        if (taken)
            GuardedTcpServer::release(socket);
        return taken;
    }
    // An upgrade never gets this far; only plain requests are reported answered, and this happens
    // before the reply is made.
    GuardedTcpServer::requestAnswered(socket);
    QHttpServerResponder responder = makeResponder(request, socket);
    // Chosen before the method check, so even the 405 is in the phone's language.
    const QString language = languageOf(request);
    if (request.method() != QHttpServerRequest::Method::Get) {
        reply(responder,
              refusal(405, language, "WebServer", QT_TRANSLATE_NOOP("WebServer", "GET だけを受け付けます。")));
        return true;
    }
    // Decoded before matching. /api/texts is tested before the general /api/ prefix, which would
    // otherwise take it.
    const QString path = request.url().path(QUrl::FullyDecoded);
    if (path == u"/api/texts") {
        reply(responder, {200, PageTexts::json(language)});
        return true;
    }
    if (path.startsWith(u"/api/")) {
        reply(responder, m_api.get(path, request.query(), header(request, "X-Rider-Password"),
                                   GuardedTcpServer::clientAddress(socket->peerAddress()).toString(), language));
        return true;
    }
    const auto file = pageFiles().constFind(path);
    if (file == pageFiles().constEnd()) {
        reply(responder, notFound(language));
        return true;
    }
    // A listed resource that cannot be opened is answered 404, the same as an unknown path.
    QFile f(file->first);
    if (!f.open(QIODevice::ReadOnly)) {
        reply(responder, notFound(language));
        return true;
    }
    reply(responder, {200, f.readAll(), file->second});
    return true;
}

void WebServer::missingHandler(const QHttpServerRequest &request, QTcpSocket *socket)
{
    QHttpServerResponder responder = makeResponder(request, socket);
    // Whatever the base server hands here gets the same translated 404.
    reply(responder, notFound(languageOf(request)));
}

QString WebServer::languageOf(const QHttpServerRequest &request) const
{
    // For example, "?lang=en" wins over an Accept-Language of ja.
    return WebLanguage::choose(request.query().queryItemValue(QStringLiteral("lang")),
                               header(request, "Accept-Language"), m_programLanguage);
}
