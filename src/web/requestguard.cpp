#include "web/requestguard.h"

#include <QTcpSocket>
#include <QTimer>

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
            refuse(413, "Content Too Large", "リクエストが大きすぎます。");
        else if (before == 0 && m_bytes > 0)
            m_timer.start(m_limits.requestWithinMs);
    }

    void timedOut()
    {
        if (m_bytes > 0) {
            refuse(408, "Request Timeout", "リクエストが時間内に届きませんでした。");
        } else {
            m_socket->disconnectFromHost();
            QTimer::singleShot(5000, m_socket, [s = m_socket] { s->abort(); });
        }
    }

    void refuse(int status, const char *reason, const char *message)
    {
        QTcpSocket *socket = m_socket;
        // Nobody parses this connection any more; what still comes is dropped.
        disconnect(socket, &QTcpSocket::readyRead, nullptr, nullptr);
        if (socket->isTransactionStarted())
            socket->commitTransaction();
        socket->readAll();
        connect(socket, &QTcpSocket::readyRead, socket, [socket] { socket->readAll(); });
        const QByteArray body = R"({"error":")" + QByteArray(message) + R"("})";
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
    if (m_open >= m_limits.maxConnections) {
        // Files are what the timing needs most; no phone may use them up.
        socket->abort();
        delete socket;
        return;
    }
    ++m_open;
    connect(socket, &QObject::destroyed, this, [this] { --m_open; });
    new RequestGuard(socket, m_limits);
    addPendingConnection(socket);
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
