#pragma once

#include <QObject>

class QSocketNotifier;

// SIGTERM, SIGINT and SIGHUP (a system shutdown, Ctrl+C, the terminal
// closed) turned into a signal on the event loop, where it is safe to archive
// the day and save.
class SignalWatcher : public QObject {
    Q_OBJECT
public:
    // Catches the signals from here on, before any window or event loop
    // exists; what arrives early waits until a watcher reads it. Call first
    // thing in main().
    static void catchEarly();

    explicit SignalWatcher(QObject *parent = nullptr);
    ~SignalWatcher() override;

Q_SIGNALS:
    void terminationRequested(int signalNumber);

private:
    void readSignal();

    QSocketNotifier *m_notifier = nullptr;
};
