#pragma once

#include <QDate>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QThread>

#include <mutex>

class Handoff;
class QHostAddress;
class WebServer;

// What the timing tells the web view. Pushed from the timing's thread, read
// by the server's.
struct WebState {
    QDate today;
    bool membersOnly = true;
    bool decoderConnected = false;
    qint64 lastRecordAtMs = -1; // ms since the epoch of the decoder's last line; -1: none yet
    qint64 maxLapMs = 0;        // 最大ラップ; 0: none
};

// The LAN web view as the running day owns it: the server on a thread of its
// own, so no phone ever holds up the passing processor or the screens.
class WebView : public QObject {
    Q_OBJECT
public:
    explicit WebView(QString dataDir, QObject *parent = nullptr);
    ~WebView() override;

    // Serves on the port (again, if it was on). Empty on success, else why
    // in words; the view is then off.
    QString start(quint16 port);
    void stop();

    bool isOn() const { return m_port != 0; }
    quint16 port() const { return m_port; }
    // The page's addresses on this PC's LAN; empty when off.
    QStringList addresses() const;
    // The one a QR code shows; empty when off.
    QString pageUrl() const;
    // Where an address comes in that list: a private network first (a phone
    // on the track's Wi-Fi), then others, then bridges and link-local.
    static int addressRank(const QString &interfaceName, const QHostAddress &address);

    void setState(const WebState &state);
    WebState state() const;
    // Passings were stored: phones hear of them now, not at the next look.
    void passingsStored();
    // Phones following /live, as last counted by the server.
    int liveClients() const;

Q_SIGNALS:
    // Turned on or off; the address changed with it.
    void switched(bool on);

private:
    QString m_dataDir;
    QThread m_thread;
    Handoff *m_context = nullptr;  // lives in m_thread
    WebServer *m_server = nullptr; // lives in m_thread
    quint16 m_port = 0;
    mutable std::mutex m_mutex;
    WebState m_state;
};
