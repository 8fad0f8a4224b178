#include "web/requestguard.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>

// A connection's place in the counts, given back when its socket goes. A
// child of the socket, not a slot on its destroyed(): the server hands the
// socket of a WebSocket upgrade on with every connection to its signals cut.
class ConnectionSlot : public QObject {
public:
    ConnectionSlot(QTcpSocket *socket, GuardedTcpServer *server, QHostAddress address)
        : QObject(socket), m_server(server), m_address(std::move(address))
    {
    }
    ~ConnectionSlot() override
    {
        if (m_server)
            m_server->slotGivenBack(m_address);
    }

private:
    QPointer<GuardedTcpServer> m_server;
    QHostAddress m_address;
};

namespace {

// Lives on the socket; connected to readyRead before the HTTP server is, so
// it sees each arrival before the server reads it.
class RequestGuard : public QObject {
public:
    RequestGuard(QTcpSocket *socket, const RequestLimits &limits) : QObject(socket), m_socket(socket), m_limits(limits)
    {
        setObjectName(QStringLiteral("requestGuard"));
        connect(socket, &QTcpSocket::readyRead, this, &RequestGuard::arrived);
        m_timer.setSingleShot(true);
        connect(&m_timer, &QTimer::timeout, this, &RequestGuard::timedOut);
        m_timer.start(m_limits.idleMs);
    }

    void answered()
    {
        m_bytes = m_socket->bytesAvailable();
        m_timer.start(m_bytes > 0 ? m_limits.requestWithinMs : m_limits.idleMs);
    }

private:
    void arrived()
    {
        if (!m_watchingServer) {
            // Connected now, after the server's own slot: what it left unread
            // is not new the next time.
            m_watchingServer = true;
            connect(m_socket, &QTcpSocket::readyRead, this, [this] { m_unread = m_socket->bytesAvailable(); });
        }
        const qint64 before = m_bytes;
        m_bytes += std::max<qint64>(0, m_socket->bytesAvailable() - m_unread);
        m_unread = 0;
        if (m_bytes > m_limits.maxRequestBytes)
            refuse(413, "Content Too Large", QT_TRANSLATE_NOOP("GuardedTcpServer", "リクエストが大きすぎます。"));
        else if (before == 0 && m_bytes > 0)
            m_timer.start(m_limits.requestWithinMs);
    }

    void timedOut()
    {
        if (m_bytes > 0) {
            refuse(408, "Request Timeout",
                   QT_TRANSLATE_NOOP("GuardedTcpServer", "リクエストが時間内に届きませんでした。"));
        } else {
            m_socket->disconnectFromHost();
            QTimer::singleShot(5000, m_socket, [s = m_socket] { s->abort(); });
        }
    }

    // The request is not read: the message is in the program's language.
    void refuse(int status, const char *reason, const char *message)
    {
        QTcpSocket *socket = m_socket;
        // Nobody parses this connection any more; what still comes is dropped.
        disconnect(socket, &QTcpSocket::readyRead, nullptr, nullptr);
        if (socket->isTransactionStarted())
            socket->commitTransaction();
        socket->readAll();
        connect(socket, &QTcpSocket::readyRead, socket, [socket] { socket->readAll(); });
        const QByteArray body = QJsonDocument(QJsonObject{{QStringLiteral("error"),
                                                           QCoreApplication::translate("GuardedTcpServer", message)}})
                                    .toJson(QJsonDocument::Compact);
        socket->write("HTTP/1.1 " + QByteArray::number(status) + ' ' + reason +
                      "\r\nContent-Type: application/json; charset=utf-8\r\nConnection: close\r\n"
                      "Content-Length: " +
                      QByteArray::number(body.size()) + "\r\n\r\n" + body);
        socket->disconnectFromHost();
        // A peer that never reads its answer is not waited for.
        QTimer::singleShot(5000, socket, [socket] { socket->abort(); });
        deleteLater();
    }

    QTcpSocket *m_socket;
    RequestLimits m_limits;
    QTimer m_timer;
    qint64 m_bytes = 0;  // of the request being read
    qint64 m_unread = 0; // left unread by the server after the last arrival
    bool m_watchingServer = false;
};

RequestGuard *guardOf(QTcpSocket *socket)
{
    return socket ? static_cast<RequestGuard *>(
                        socket->findChild<QObject *>(QStringLiteral("requestGuard"), Qt::FindDirectChildrenOnly))
                  : nullptr;
}

} // namespace

GuardedTcpServer::GuardedTcpServer(const RequestLimits &limits, QObject *parent) : QTcpServer(parent), m_limits(limits)
{
}

void GuardedTcpServer::incomingConnection(qintptr descriptor)
{
    auto *socket = new QTcpSocket(this);
    if (!socket->setSocketDescriptor(descriptor)) {
        delete socket;
        return;
    }
    const QHostAddress address = clientAddress(socket->peerAddress());
    const QHostAddress block = blockOf(address);
    if (!admits(m_limits, m_open, m_openFrom.value(address), m_openFromBlock.value(block))) {
        // Files are what the timing needs most; no phone may use them up,
        // and no one client may take them from the others.
        socket->abort();
        delete socket;
        return;
    }
    ++m_open;
    ++m_openFrom[address];
    ++m_openFromBlock[block];
    new ConnectionSlot(socket, this, address);
    new RequestGuard(socket, m_limits);
    addPendingConnection(socket);
}

QHostAddress GuardedTcpServer::clientAddress(const QHostAddress &peer)
{
    bool v4 = false;
    const quint32 ip = peer.toIPv4Address(&v4);
    return v4 ? QHostAddress(ip) : peer;
}

QHostAddress GuardedTcpServer::blockOf(const QHostAddress &client)
{
    bool v4 = false;
    const quint32 ip = client.toIPv4Address(&v4);
    if (v4)
        return QHostAddress(ip & 0xffffff00u);
    Q_IPV6ADDR bytes = client.toIPv6Address();
    std::fill(std::begin(bytes.c) + 8, std::end(bytes.c), quint8(0));
    return QHostAddress(bytes);
}

bool GuardedTcpServer::admits(const RequestLimits &limits, int open, int fromAddress, int fromBlock)
{
    // A small cap keeps at least half of it shared.
    const int shared = limits.maxConnections - std::min(limits.reserve, limits.maxConnections / 2);
    if (open >= limits.maxConnections || fromAddress >= limits.maxPerAddress || fromBlock >= shared)
        return false;
    return open < shared || fromBlock < limits.maxPerAddress;
}

void GuardedTcpServer::slotGivenBack(const QHostAddress &address)
{
    --m_open;
    const auto it = m_openFrom.find(address);
    if (it != m_openFrom.end() && --*it <= 0)
        m_openFrom.erase(it);
    const auto b = m_openFromBlock.find(blockOf(address));
    if (b != m_openFromBlock.end() && --*b <= 0)
        m_openFromBlock.erase(b);
}

void GuardedTcpServer::requestAnswered(QTcpSocket *socket)
{
    if (RequestGuard *g = guardOf(socket))
        g->answered();
}

void GuardedTcpServer::release(QTcpSocket *socket)
{
    if (RequestGuard *g = guardOf(socket)) {
        g->setObjectName(QString());
        QObject::disconnect(socket, nullptr, g, nullptr);
        g->deleteLater();
    }
}
