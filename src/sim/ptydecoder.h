#pragma once

#include "sim/tracksim.h"

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>

#include <optional>

class QIODevice;
class QSocketNotifier;
class QTimer;

struct SimOptions {
    TrackOptions track;
    QByteArray decoderId = "101";
    double speed = 1.0;    // simulated seconds per real second
    qint64 durationMs = 0; // 0: until stopped
    bool fast = false;     // no pauses at all
    bool gps = false;
    qint64 gpsEpochMs = -1; // GPS clock at power-on; -1: now
};

// A decoder on a pseudo-terminal. The program opens `devicePath()` as its
// serial port; the simulator writes passing records to it and listens for
// clock commands. Runs on the Qt event loop of the thread that owns it, so
// the program can host it in-process.
class PtyDecoder : public QObject {
    Q_OBJECT
public:
    explicit PtyDecoder(const SimOptions &options, QObject *parent = nullptr);
    ~PtyDecoder() override;

    // Sends this capture, bytes as recorded, instead of a generated session;
    // pauses follow the passing times in it (none with `fast`).
    void setReplay(const QByteArray &capture);
    // One line per passing, status line and command: what was sent, when.
    void setLog(QIODevice *log) { m_log = log; }
    // Every byte sent, as a capture `setReplay` can play again.
    void setCapture(QIODevice *capture) { m_capture = capture; }

    bool open(QString *error);
    QString devicePath() const { return m_path; }
    void start();
    void stop();

Q_SIGNALS:
    void commandReceived(const DecoderCommand &command);
    // Everything was sent and the far end has read it (or gave up reading).
    void finished();

private:
    struct Pending {
        qint64 atMs = 0;
        QByteArray raw;   // replay: the bytes as recorded
        TrackEvent event; // generated session
    };

    qint64 simNowMs() const;
    std::optional<Pending> peek();
    void sendDue();
    void send(const Pending &p);
    void flush();
    void readCommands();
    void waitForReader();
    void writeLog(const QByteArray &line);

    SimOptions m_options;
    TrackModel m_track;
    DecoderClock m_clock;
    CommandReader m_commands;
    QList<Pending> m_replay;
    bool m_replaying = false;
    std::optional<Pending> m_next;
    quint32 m_recordNo = 0;
    qint64 m_lastSentMs = 0;
    qint64 m_clockSetMs = 0;

    int m_master = -1;
    int m_slave = -1;
    QString m_path;
    QByteArray m_out;
    QSocketNotifier *m_readable = nullptr;
    QSocketNotifier *m_writable = nullptr;
    QTimer *m_timer = nullptr;
    QElapsedTimer m_elapsed;
    QElapsedTimer m_draining;
    bool m_done = false;
    QIODevice *m_log = nullptr;
    QIODevice *m_capture = nullptr;
};

// Splits a capture into lines with the simulated time each is due, taken
// from the gaps between their passing times.
QList<QPair<qint64, QByteArray>> replaySchedule(const QByteArray &capture);
