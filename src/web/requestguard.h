#pragma once

#include <QTcpServer>

class QTcpSocket;

// Qt HttpServer 6.4 reads a request of any length into memory (request line,
// headers and body alike). The listening side of the web view: every
// connection it hands over counts what arrives for the request being read
// and, past the cap, answers 413 and closes before the server parses more.
class GuardedTcpServer : public QTcpServer {
public:
    explicit GuardedTcpServer(qint64 maxRequestBytes, QObject *parent = nullptr);

    // A request on `socket` was answered: what arrives from now on belongs
    // to the next one.
    static void requestAnswered(QTcpSocket *socket);
    // The connection became a WebSocket: its frames are no request.
    static void release(QTcpSocket *socket);

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    qint64 m_maxRequestBytes;
};
