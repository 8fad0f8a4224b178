#include "web/requestguard.h"

#include <QTcpSocket>
#include <QTimer>

namespace {

// Lives on the socket; connected to readyRead before the HTTP server is, so
// it sees each arrival before the server reads it.
class RequestGuard : public QObject {
public:
    RequestGuard(QTcpSocket *socket, qint64 maxBytes) : QObject(socket), m_socket(socket), m_max(maxBytes)
    {
        setObjectName(QStringLiteral("requestGuard"));
        connect(socket, &QTcpSocket::readyRead, this, &RequestGuard::arrived);
    }

    void answered() { m_bytes = m_socket->bytesAvailable(); }

private:
    void arrived()
    {
        if (!m_watchingServer) {
            // Connected now, after the server's own slot: what it left unread
            // is not new the next time.
            m_watchingServer = true;
            connect(m_socket, &QTcpSocket::readyRead, this, [this] { m_unread = m_socket->bytesAvailable(); });
        }
        m_bytes += std::max<qint64>(0, m_socket->bytesAvailable() - m_unread);
        m_unread = 0;
        if (m_bytes > m_max)
            refuse();
    }

    void refuse()
    {
        QTcpSocket *socket = m_socket;
        // Nobody parses this connection any more; what still comes is dropped.
        disconnect(socket, &QTcpSocket::readyRead, nullptr, nullptr);
        if (socket->isTransactionStarted())
            socket->commitTransaction();
        socket->readAll();
        connect(socket, &QTcpSocket::readyRead, socket, [socket] { socket->readAll(); });
        const QByteArray body(R"({"error":"リクエストが大きすぎます。"})");
        socket->write("HTTP/1.1 413 Content Too Large\r\n"
                      "Content-Type: application/json; charset=utf-8\r\n"
                      "Connection: close\r\n"
                      "Content-Length: " +
                      QByteArray::number(body.size()) + "\r\n\r\n" + body);
        socket->disconnectFromHost();
        // A peer that never reads its answer is not waited for.
        QTimer::singleShot(5000, socket, [socket] { socket->abort(); });
        deleteLater();
    }

    QTcpSocket *m_socket;
    qint64 m_max;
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

GuardedTcpServer::GuardedTcpServer(qint64 maxRequestBytes, QObject *parent)
    : QTcpServer(parent), m_maxRequestBytes(maxRequestBytes)
{
}

void GuardedTcpServer::incomingConnection(qintptr descriptor)
{
    auto *socket = new QTcpSocket(this);
    if (!socket->setSocketDescriptor(descriptor)) {
        delete socket;
        return;
    }
    new RequestGuard(socket, m_maxRequestBytes);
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
