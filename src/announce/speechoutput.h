#pragma once

#include "announce/announcementqueue.h"
#include "announce/speechengine.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <optional>

class QTimer;
class SoundPlayers;
struct Settings;

// The playback delay typed into its field: a whole number of milliseconds,
// 0 or more. Returns an empty string when taken, else the message to show;
// the delay in force then stays as it was.
QString applyDelayText(const QString &text, Settings &settings);

// Everything that makes a noise. The queued announcements go to the speech
// engine one at a time, each when the one before has been heard: a best first,
// else the oldest; a plain announcement that could not start within
// SpeechMaxLag seconds of its passing is dropped and counted. A best's sounds
// play once its words have ended, each after the playback delay; sounds
// raised without a text play after the next text handed over. Nothing here
// waits: a new announcement starts at once, Timer2 picks up anything left.
class SpeechOutput : public QObject {
    Q_OBJECT
public:
    // The timers may be null. A non-null timer2 drives Timer2Timer().
    // Settings are read at the moment of use (DelayTime, SpeechMaxLag, the
    // voice at start()).
    SpeechOutput(AnnouncementQueue &queue, SpeechEngine &engine, SoundPlayers &players, const Settings &settings,
                 QTimer *timer1, QTimer *timer2, QObject *parent = nullptr);
    ~SpeechOutput() override;

    // When the timing window is shown: the voice, no sound requests, both
    // timers running, the sound files opened.
    void start();

    // The speech output tick.
    void Timer2Timer();
    // "閉じる": nothing more is handed over and no timer is started again.
    void stop();

    // "音声ストップ": while on, queued texts are dropped unspoken.
    void setSpeechStop(bool on) { m_speechStop = on; }
    bool speechStop() const { return m_speechStop; }

    // Off: an announcement waits for the next Timer2 tick instead of starting
    // at once (how it used to be; the speech bench compares both).
    void setStartAtOnce(bool on) { m_startAtOnce = on; }

    // Announcements dropped for being too late, since start.
    int droppedCount() const { return m_dropped; }

    static inline const QString kTalkFalse = QStringLiteral("talk false");
    // An announcement whose audio never ends is given up after this long.
    static constexpr qint64 kGiveUpMs = 60000;

Q_SIGNALS:
    // A message for the operator.
    void message(const QString &text);
    // The first audio of an announcement plays, lagMs after its passing.
    void announcementStarted(const QString &text, qint64 lagMs, bool best);
    void droppedChanged(int total);

private:
    struct InFlight {
        quint64 number = 0; // the engine's number for it
        QString text;
        qint64 passedAtMs = -1;
        qint64 handedAtMs = 0;
        bool best = false;
        QList<SoundRequest> sounds;
        bool ended = false; // its sounds are due
    };

    bool speakOne(const QString &text);
    void progress(quint64 number, SpeechEngine::Progress p);
    void wordsEnded();
    void playAfterWords(quint64 number, qsizetype i);
    void done();
    void dropStale();
    void playRequestedSounds();
    void enableTimers();

    AnnouncementQueue &m_queue;
    SpeechEngine &m_engine;
    SoundPlayers &m_players;
    const Settings &m_settings;
    QPointer<QTimer> m_timer1;
    QPointer<QTimer> m_timer2;
    QTimer *m_soon = nullptr;
    std::optional<InFlight> m_inFlight;
    int m_depth = 0; // ticks running, nested ones included
    bool m_speechStop = false;
    bool m_startAtOnce = true;
    bool m_stopped = false;
    int m_dropped = 0;
};
