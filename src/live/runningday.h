#pragma once

#include "live/timingoptions.h"

#include <QFuture>
#include <QObject>
#include <QSqlDatabase>
#include <QString>

#include <memory>
#include <optional>

class Clock;
class DatabaseConnection;
class DecoderJournal;
class DecoderLink;
class LiveLists;
class QTimer;
class SoundPlayers;
class SpeechOutput;
class TimingController;
class WebView;
struct Settings;

// The running day: everything between "実行" and "閉じる" that is not a
// widget — the database connection "DB", the timing controller, the decoder
// port, the voice and the sound players. Built in that order by `start` and
// torn down in the reverse order by the destructor, so nothing is left
// holding a query or feeding a part that is gone.
class RunningDay : public QObject {
    Q_OBJECT
public:
    // A copy of the database made as a day closed: its path, or why there is none.
    struct DayCopy {
        QString path;
        QString error;
    };

    RunningDay(Settings &settings, QString dataDir, const Clock &clock, TimingOptions options = {},
               QObject *parent = nullptr);
    ~RunningDay() override;

    // The start-up steps: the database, the decoder journal, the port (its
    // start-up commands follow on every connection; timing goes on without
    // it), the day's tables and state, the voice. Nothing in here runs a
    // nested event loop. Throws DbError, and then holds nothing.
    void start();
    // "閉じる": the port closed, the voice silenced, the day archived.
    // Throws DbError; the day's rows stay for the next start to archive.
    void close();
    // Waits for the copy of the database that the day's close began (the
    // window's close, the day change) and returns it; none when there is none.
    std::optional<DayCopy> finishDayCopy();

    // "ポート再接続": false when the port would not open (see `link()`).
    bool reopenPort();

    bool isStarted() const { return m_controller != nullptr; }
    // The language this day's announcements are made in.
    SpokenLanguage language() const { return m_language; }
    // Whether there is a sound output to speak through.
    bool hasAudioOutput() const;
    // Valid once `start` succeeded.
    TimingController &controller() { return *m_controller; }
    // What the screens show of the day; made when first asked for, so a run
    // without a window reads no lists at all. Once started.
    LiveLists &lists();
    // The connection "DB" the timing and the screens share; once started.
    QSqlDatabase db() const;
    DecoderLink &link() { return *m_link; }
    // The decoder journal; its `lastError` says why when it cannot write.
    DecoderJournal &journal() { return *m_journal; }
    SpeechEngine &engine() { return *m_engine; }
    SpeechOutput &speech() { return *m_speech; }
    const Clock &clock() const { return m_clock; }
    Settings &settings() { return m_settings; }
    SoundPlayers &players() { return *m_players; }
    QString dataDir() const { return m_dataDir; }
    // The live view for phones; on while timing runs when the settings (or
    // --web) say so.
    WebView &web() { return *m_web; }
    // Why the view is not on after its last start; empty when it is on or off by choice.
    QString webProblem() const { return m_webProblem; }
    // Turns the view on at the port, or off with 0; empty or why not.
    QString serveWeb(quint16 port);

Q_SIGNALS:
    // A day closed and its copy was made (off the window's thread), or not.
    void dayCopied(const RunningDay::DayCopy &copy);

private:
    // Each day's close leaves a copy of the database beside the archive.
    void copyDay();
    void startSpeech();
    void startWeb();
    void tellWeb();
    void teardown();

    Settings &m_settings;
    QString m_dataDir;
    const Clock &m_clock;
    TimingOptions m_options;
    SpokenLanguage m_language;
    // In the order they are built; the destructor goes backwards.
    std::unique_ptr<DatabaseConnection> m_connection;
    std::unique_ptr<TimingController> m_controller;
    std::unique_ptr<LiveLists> m_lists;
    std::unique_ptr<DecoderJournal> m_journal;
    std::unique_ptr<DecoderLink> m_link;
    std::unique_ptr<SpeechEngine> m_engine;
    std::unique_ptr<SoundPlayers> m_players;
    QTimer *m_timer2 = nullptr;
    std::unique_ptr<SpeechOutput> m_speech;
    std::unique_ptr<WebView> m_web;
    QTimer *m_webTimer = nullptr;
    QString m_webProblem;
    QFuture<DayCopy> m_dayCopy;
    bool m_dayCopyTold = true; // its result was handed out
};
