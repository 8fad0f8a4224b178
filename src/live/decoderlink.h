#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <functional>

class Clock;
class DecoderJournal;
class TCommX;
struct Settings;

// The decoder's serial port `CommAMB` as the timing window uses it: opened
// without flow control (the decoder line has none), its bytes handed on, the
// start-up commands on every connection, the close. An adapter that
// disappears — or was not there at the start — is looked for again every few
// seconds, and staff can reopen the port by hand. What it receives it hands
// on as a signal; it knows nothing of the timing.
//
// Every connection — at the start, after an automatic reconnect, after
// "ポート再接続" — gets the start-up commands unless the decoder keeps GPS
// time: the protocol command (with a decoder ID), 500 ms for the decoder to
// take it, then the clock command. Until the clock command has gone out the
// decoder still counts on its old clock; `connected` and `clockSent` tell the
// owner where that stretch begins and ends. Nothing here waits in a nested
// event loop except the close sequence, so no handler can pull the link away
// under a start or a reconnect.
//
// The link owns the port: every byte that goes to the decoder goes through it
// and into the journal, so a replay of the journal sees what the decoder saw.
class DecoderLink : public QObject {
    Q_OBJECT
public:
    static constexpr int kReconnectEveryMs = 3000;
    static constexpr int kProtocolToClockMs = 500;

    // `device`: a device file that replaces the port number of the settings.
    DecoderLink(const Settings &settings, const Clock &clock, const QString &device, QObject *parent = nullptr);
    ~DecoderLink() override;

    // Where received bytes, sent commands and connection marks are written;
    // may be null. Not owned.
    void setJournal(DecoderJournal *journal) { m_journal = journal; }
    // The decoder the clock command is addressed to, asked when it is sent.
    void setDecoderIdSource(std::function<QByteArray()> source) { m_decoderId = std::move(source); }

    // Opens the port at once; on success the start-up commands follow. False
    // (the reason in `lastError` and `lastReason`) when it cannot; the link
    // then keeps trying every few seconds.
    bool open();
    // The close sequence's port steps; the port stays closed afterwards.
    void close();
    // Reopens the port by hand ("ポート再接続").
    bool reopen();
    // A command typed or pressed by hand, journalled like the start-up ones.
    bool send(const QByteArray &command);
    // "デコーダー プロトコルチェンジ": the protocol command with `value`;
    // false when there is nothing to send (no decoder ID) or no port.
    bool changeProtocol(const QString &value);
    // "Time set": the clock command now, as a connection's own; the times
    // start from a new base (`clockSent`).
    bool setClock();

    bool isOpen() const;
    // A connection whose clock command has not gone out yet.
    bool awaitingClock() const { return m_awaitingClock; }
    // Whether the port has ever been open, so "lost" differs from "never there".
    bool wasOpen() const { return m_wasOpen; }
    QString deviceName() const;
    // The fixed message of the serial component and, in words, why.
    QString lastError() const { return m_lastError; }
    QString lastReason() const { return m_lastReason; }

Q_SIGNALS:
    // `CommAMBReceive`: bytes as the port delivered them.
    void received(const QByteArray &bytes);
    // A connection began; with `clockFollows` its clock command is still to
    // come and what arrives before it is on the decoder's old clock.
    void connected(bool clockFollows);
    // The decoder's clock was set: times start from a new base.
    void clockSent();
    // The adapter went away; the link keeps trying to open it again.
    void portLost();
    void portReopened();

private:
    // --port, else the adapter or port number chosen on "管理１".
    void applyPortChoice();
    bool openPort();
    void beginConnection();
    void sendClock();
    bool sendClockNow();
    bool sendCommand(const QByteArray &what, const QByteArray &bytes);
    void receive(int size);
    void lost();
    void tryReconnect();

    const Settings &m_settings;
    const Clock &m_clock;
    QString m_deviceOverride;
    TCommX *m_port;
    DecoderJournal *m_journal = nullptr;
    std::function<QByteArray()> m_decoderId;
    QTimer m_reconnect;
    QTimer m_clockTimer;
    bool m_awaitingClock = false;
    bool m_wasOpen = false;
    QString m_lastError;
    QString m_lastReason;
};
