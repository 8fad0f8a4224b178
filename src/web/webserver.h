#pragma once

#include "web/requestguard.h"
#include "web/webapi.h"

#include <QAbstractHttpServer>
#include <QList>
#include <QTimer>

class QWebSocket;

// The LAN web view: the page from the program's resources and the JSON API.
// Only GET; nothing outside the resources is ever read from disk.
class WebServer : public QAbstractHttpServer {
    Q_OBJECT
public:
    WebServer(const QString &dataDir, WebSource source, QObject *parent = nullptr);

    WebApi &api() { return m_api; }

    // Serves on the address and port (0: any free one); the port, or 0 when
    // it cannot be used.
    quint16 listen(const QHostAddress &address, quint16 port);
    // The longest request taken, request line, headers and body together;
    // a longer one is answered 413 and its connection closed. Also the
    // longest message taken from a phone on /live.
    static constexpr qint64 kMaxRequestBytes = RequestLimits{}.maxRequestBytes;
    // For connections from now on.
    void setRequestLimits(const RequestLimits &limits);
    // Connections open at this moment, /live included.
    int openConnections() const;

    // Phones following /live at most; more are turned away.
    static constexpr int kMaxLiveClients = 300;
    // A phone that has not taken this much yet is dropped: timing never waits.
    static constexpr qint64 kSlowClientBytes = 256 * 1024;
    // How often the passings are looked for while phones follow /live. Only
    // a fallback: the timing calls publishPassings as soon as it stored some.
    static constexpr int kLiveEveryMs = 1000;
    int liveClients() const { return int(m_live.size()); }
    void setMaxLiveClients(int n) { m_maxLive = n; }
    // Sends the passings stored since the last call, one message each, and
    // then one saying the rankings changed. Runs by itself every
    // kLiveEveryMs while phones follow.
    void publishPassings();

protected:
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override;
    void missingHandler(const QHttpServerRequest &request, QTcpSocket *socket) override;

private:
    void acceptLive();
    void send(QWebSocket *socket, const QByteArray &message);

    WebApi m_api;
    QList<QWebSocket *> m_live;
    int m_maxLive = kMaxLiveClients;
    RequestLimits m_limits;
    qint64 m_lastPublished = -1; // -1: not known yet
    QTimer m_liveTimer;
};
