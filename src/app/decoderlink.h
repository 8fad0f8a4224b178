#pragma once

#include <QObject>
#include <QTimer>

class Clock;
class TCommX;
class TimingController;
struct Settings;

// The decoder's serial port `CommAMB` as the timing window uses it: opened
// with the waits the adapters need, its bytes handed to the record reader,
// the start-up commands, the close. An adapter that disappears is looked for
// again every few seconds, and staff can reopen the port by hand.
class DecoderLink : public QObject {
    Q_OBJECT
public:
    // `device`: a device file that replaces the port number of the settings.
    DecoderLink(const Settings &settings, TimingController &controller, const Clock &clock, const QString &device,
                QObject *parent = nullptr);
    ~DecoderLink() override;

    // Opens the port; false (and the reason in `lastError`) when it cannot.
    bool open();
    // Protocol and clock commands, unless the decoder keeps GPS time.
    void sendStartupCommands();
    // The close sequence's port steps; the port stays closed afterwards.
    void close();
    // Reopens a closed port by hand ("ポート再接続").
    bool reopen();

    bool isOpen() const;
    QString deviceName() const;
    QString lastError() const { return m_lastError; }
    TCommX &port() { return *m_port; }

Q_SIGNALS:
    // The adapter went away; the link keeps trying to open it again.
    void portLost();
    void portReopened();

private:
    void receive(int size);
    void tryReconnect();

    const Settings &m_settings;
    TimingController &m_controller;
    const Clock &m_clock;
    TCommX *m_port;
    QTimer m_reconnect;
    QString m_lastError;
};
