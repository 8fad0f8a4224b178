#include "web/webserver.h"

#include <QFile>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QTcpSocket>

static void initPageResources()
{
    Q_INIT_RESOURCE(web);
}

namespace {

// The only files ever served: a fixed list, never a path taken from the URL.
const QHash<QString, std::pair<QString, QByteArray>> &pageFiles()
{
    static const QHash<QString, std::pair<QString, QByteArray>> files{
        {QStringLiteral("/"), {QStringLiteral(":/web/index.html"), "text/html; charset=utf-8"}},
        {QStringLiteral("/app.js"), {QStringLiteral(":/web/app.js"), "text/javascript; charset=utf-8"}},
        {QStringLiteral("/app.css"), {QStringLiteral(":/web/app.css"), "text/css; charset=utf-8"}},
    };
    return files;
}

void reply(QHttpServerResponder &responder, const WebReply &r)
{
    responder.write(
        r.body, {{"Content-Type", r.contentType}, {"Cache-Control", "no-store"}, {"X-Content-Type-Options", "nosniff"}},
        QHttpServerResponder::StatusCode(r.status));
}

WebReply notFound()
{
    return {404, QByteArray(R"({"error":"ページが見つかりません。"})"), "application/json; charset=utf-8"};
}

// The header's name in any case; an empty one counts as none given.
QByteArray riderPassword(const QHttpServerRequest &request)
{
    for (const auto &[name, value] : request.headers())
        if (name.compare("X-Rider-Password", Qt::CaseInsensitive) == 0 && !value.isEmpty())
            return value;
    return {};
}

} // namespace

WebServer::WebServer(const QString &dataDir, WebSource source, QObject *parent)
    : QAbstractHttpServer(parent), m_api(dataDir, std::move(source))
{
    initPageResources();
}

bool WebServer::handleRequest(const QHttpServerRequest &request, QTcpSocket *socket)
{
    QHttpServerResponder responder = makeResponder(request, socket);
    if (request.method() != QHttpServerRequest::Method::Get) {
        reply(responder,
              {405, QByteArray(R"({"error":"GET だけを受け付けます。"})"), "application/json; charset=utf-8"});
        return true;
    }
    const QString path = request.url().path(QUrl::FullyDecoded);
    if (path.startsWith(u"/api/")) {
        reply(responder, m_api.get(path, request.query(), riderPassword(request)));
        return true;
    }
    const auto file = pageFiles().constFind(path);
    if (file == pageFiles().constEnd()) {
        reply(responder, notFound());
        return true;
    }
    QFile f(file->first);
    if (!f.open(QIODevice::ReadOnly)) {
        reply(responder, notFound());
        return true;
    }
    reply(responder, {200, f.readAll(), file->second});
    return true;
}

void WebServer::missingHandler(const QHttpServerRequest &request, QTcpSocket *socket)
{
    QHttpServerResponder responder = makeResponder(request, socket);
    reply(responder, notFound());
}
