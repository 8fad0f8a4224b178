#pragma once

#include <QHash>
#include <QHostAddress>
#include <QTcpServer>

class QTcpSocket;

// What one connection to the web view may take. Qt HttpServer 6.4 has no
// limit of its own: it reads a request of any length into memory and keeps
// every connection open as long as the peer likes.
struct RequestLimits {
    qint64 maxRequestBytes = 16 * 1024; // request line, headers and body together
    int requestWithinMs = 20000;        // from a request's first byte to its last
    int idleMs = 60000;                 // a connection with no request under way
    int maxConnections = 700;           // open at once, /live included; below the usual 1024 files
    int maxPerAddress = 32;             // of those, from one client address
    // The last ones open go only to address blocks (/24, /64) holding fewer
    // than maxPerAddress: one host with many addresses, or aliases, cannot
    // take them from a newcomer.
    int reserve = 64;
};

// The listening side of the web view. Every connection it hands over counts
// what arrives for the request being read; past the cap it answers 413, a
// request that takes too long 408, and closes before the server parses
// more. An idle connection is closed; one beyond the number open is closed
// at once, and so is one beyond the number open from its address.
class GuardedTcpServer : public QTcpServer {
public:
    explicit GuardedTcpServer(const RequestLimits &limits, QObject *parent = nullptr);

    void setLimits(const RequestLimits &limits) { m_limits = limits; }
    int openConnections() const { return m_open; }
    // The address a connection counts against: an IPv4 peer on a dual-stack
    // socket is the same client either way.
    static QHostAddress clientAddress(const QHostAddress &peer);
    // The block a client address belongs to: its /24 (IPv4) or /64 (IPv6).
    static QHostAddress blockOf(const QHostAddress &client);
    // Whether one more connection may open, with `open` open in all,
    // `fromAddress` from its address and `fromBlock` from its block.
    static bool admits(const RequestLimits &limits, int open, int fromAddress, int fromBlock);

    // A request on `socket` was answered: what arrives from now on belongs
    // to the next one.
    static void requestAnswered(QTcpSocket *socket);
    // The connection became a WebSocket: its frames are no request.
    static void release(QTcpSocket *socket);

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    friend class ConnectionSlot;
    void slotGivenBack(const QHostAddress &address);

    RequestLimits m_limits;
    int m_open = 0;
    QHash<QHostAddress, int> m_openFrom;
    QHash<QHostAddress, int> m_openFromBlock;
};
