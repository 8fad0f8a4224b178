#pragma once

#include <QObject>

class QSocketNotifier;

// SIGTERM and SIGINT (a system shutdown, Ctrl+C) turned into a signal on
// the event loop, where it is safe to archive the day and save.
class SignalWatcher : public QObject {
    Q_OBJECT
public:
    explicit SignalWatcher(QObject *parent = nullptr);
    ~SignalWatcher() override;

Q_SIGNALS:
    void terminationRequested(int signalNumber);

private:
    void readSignal();

    QSocketNotifier *m_notifier = nullptr;
};
