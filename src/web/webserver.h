#pragma once

#include "web/requestguard.h"
#include "web/webapi.h"

#include <QAbstractHttpServer>
#include <QElapsedTimer>
#include <QList>
#include <QTimer>

class QWebSocket;

// The LAN web view: the page from the program's resources and the JSON API.
// Only GET; nothing outside the resources is ever read from disk. The page's
// words and the refusals are in the phone's language: "?lang=ja|en", else
// its Accept-Language, else the program's.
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
    // A phone that has left more than this untaken for kSlowClientMs is
    // dropped: timing never waits. What one batch of passings adds counts
    // only once Qt had the time to hand it over.
    static constexpr qint64 kSlowClientBytes = 256 * 1024;
    static constexpr int kSlowClientMs = 10000;
    // Untaken beyond this, a phone is dropped at once: memory is bounded.
    static constexpr qint64 kMaxUntakenBytes = 4 * 1024 * 1024;
    // A batch that is not the last waits until the phones have taken the one
    // before, looking this often; a phone behind for longer than
    // kPaceWaitMs holds the others back no more.
    static constexpr int kPaceEveryMs = 10;
    static constexpr int kPaceWaitMs = 1000;
    // How often the passings are looked for while phones follow /live. Only
    // a fallback: the timing calls publishPassings as soon as it stored some.
    static constexpr int kLiveEveryMs = 1000;
    int liveClients() const { return int(m_live.size()); }
    void setMaxLiveClients(int n) { m_maxLive = n; }
    void setSlowClientMs(int ms) { m_slowClientMs = ms; }
    // Sends the passings stored since the last one sent, one message each,
    // and then one saying the rankings changed; at most WebApi::kMaxLimit
    // at a time, the rest right after Qt has handed those over. Runs by
    // itself every kLiveEveryMs while phones follow.
    void publishPassings();

protected:
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override;
    void missingHandler(const QHttpServerRequest &request, QTcpSocket *socket) override;

private:
    struct LiveClient {
        QWebSocket *socket = nullptr;
        QElapsedTimer behindSince; // invalid: it takes what it is sent
    };

    void acceptLive();
    // Drops the phones that have been too slow; they are gone at once.
    void dropSlowClients();
    void dropLive(QWebSocket *socket);
    // The rest of a long catch-up, once the phones have taken what went.
    void continueCatchUp();
    QString languageOf(const QHttpServerRequest &request) const;

    WebApi m_api;
    QString m_programLanguage;
    QList<LiveClient> m_live;
    int m_maxLive = kMaxLiveClients;
    int m_slowClientMs = kSlowClientMs;
    RequestLimits m_limits;
    qint64 m_lastPublished = -1; // -1: not known yet
    QTimer m_liveTimer;
    QTimer m_catchUp;
};
