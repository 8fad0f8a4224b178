#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class AnnouncementQueue;
class QTimer;
class SoundPlayers;
class SpeechEngine;
struct Settings;

// The playback delay typed into its field: a whole number of milliseconds,
// 0 or more. Returns an empty string when taken, else the message to show;
// the delay in force then stays as it was.
QString applyDelayText(const QString &text, Settings &settings);

// Everything that makes a noise, driven by Timer2: each tick hands the queued
// texts to the speech engine and plays the requested sounds after the first of
// them. Nothing here waits: the playback delay runs on a timer, so the window
// and the passing processor keep going while sounds are due.
class SpeechOutput : public QObject {
    Q_OBJECT
public:
    // The timers may be null. A non-null timer2 drives Timer2Timer().
    // Settings are read at the moment of use (DelayTime, the voice at start()).
    SpeechOutput(AnnouncementQueue &queue, SpeechEngine &engine, SoundPlayers &players, const Settings &settings,
                 QTimer *timer1, QTimer *timer2, QObject *parent = nullptr);

    // When the timing window is shown: the voice, no sound requests, both
    // timers running, the sound files opened.
    void start();

    // The speech output tick.
    void Timer2Timer();

    // "音声ストップ": while on, queued texts are dropped unspoken.
    void setSpeechStop(bool on) { m_speechStop = on; }
    bool speechStop() const { return m_speechStop; }

    static inline const QString kTalkFalse = QStringLiteral("talk false");

Q_SIGNALS:
    // A message for the operator.
    void message(const QString &text);

private:
    bool speakOne(const QString &text);
    void playRequestedSounds();
    void enableTimers();

    AnnouncementQueue &m_queue;
    SpeechEngine &m_engine;
    SoundPlayers &m_players;
    const Settings &m_settings;
    QPointer<QTimer> m_timer1;
    QPointer<QTimer> m_timer2;
    bool m_speechStop = false;
};
