#pragma once

#include <QObject>
#include <QTimer>

class Clock;
class TCommX;
struct Settings;

// The decoder's serial port `CommAMB` as the timing window uses it: opened
// with the waits the adapters need, its bytes handed to the record reader,
// the start-up commands, the close. An adapter that disappears is looked for
// again every few seconds, and staff can reopen the port by hand. What it
// receives it hands on as a signal; it knows nothing of the timing.
class DecoderLink : public QObject {
    Q_OBJECT
public:
    // `device`: a device file that replaces the port number of the settings.
    DecoderLink(const Settings &settings, const Clock &clock, const QString &device, QObject *parent = nullptr);
    ~DecoderLink() override;

    // Opens the port; false (and the reason in `lastError`) when it cannot.
    bool open();
    // Protocol and clock commands, unless the decoder keeps GPS time.
    // `decoderId`: the decoder the clock command is addressed to.
    void sendStartupCommands(const QByteArray &decoderId);
    // The close sequence's port steps; the port stays closed afterwards.
    void close();
    // Reopens a closed port by hand ("ポート再接続").
    bool reopen();

    bool isOpen() const;
    QString deviceName() const;
    QString lastError() const { return m_lastError; }
    TCommX &port() { return *m_port; }

Q_SIGNALS:
    // `CommAMBReceive`: bytes as the port delivered them.
    void received(const QByteArray &bytes);
    // The decoder's clock was set: times start from a new base.
    void clockSent();
    // The adapter went away; the link keeps trying to open it again.
    void portLost();
    void portReopened();

private:
    void receive(int size);
    void tryReconnect();

    const Settings &m_settings;
    const Clock &m_clock;
    TCommX *m_port;
    QTimer m_reconnect;
    QString m_lastError;
};
