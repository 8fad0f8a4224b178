#pragma once

#include "announce/openjtalk.h"
#include "announce/wavaudio.h"

#include <QAudioDevice>
#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QObject>
#include <QProcess>
#include <QStringList>

#include <atomic>
#include <memory>
#include <optional>

class QAudioSink;
class QTimer;

// One text on its way: what to synthesise, with which options, where to play.
struct SpeechJob {
    quint64 generation = 0;
    QString text;
    QString prepared;
    QStringList arguments;
    QAudioDevice device; // null: make the audio and drop it
};

// Lives on the engine's thread. Synthesises one text at a time and plays the
// finished audio strictly in order; the next text is made while one plays.
class SpeechWorker : public QObject {
    Q_OBJECT
public:
    SpeechWorker(OpenJTalkSetup setup, std::shared_ptr<std::atomic<quint64>> generation);
    ~SpeechWorker() override;

    void enqueue(const SpeechJob &job);
    // Stops the process and the sound; drops everything waiting.
    void stopAll();
    void clearCache();
    // Last call on the worker's own thread: nothing of it may outlive the thread.
    void shutdown();

Q_SIGNALS:
    void audioReady(const QString &text, qint64 audioMs, bool fromCache);
    void finished(const QString &text);
    void failed(const QString &text, const QString &reason);

private:
    struct Ready {
        SpeechJob job;
        std::shared_ptr<const WavAudio> audio;
    };

    bool current(const SpeechJob &job) const;
    void synthesizeNext();
    void processDone();
    void fail(const QString &reason);
    void audioMade(const SpeechJob &job, std::shared_ptr<const WavAudio> audio, bool fromCache);
    void playNext();
    void feed();
    void currentDone();
    void dropSink();
    void remember(const QString &key, const std::shared_ptr<const WavAudio> &audio);

    OpenJTalkSetup m_setup;
    std::shared_ptr<std::atomic<quint64>> m_generation;
    QList<SpeechJob> m_waiting;
    QList<Ready> m_toPlay;

    QProcess *m_process = nullptr;
    QTimer *m_processGuard = nullptr;
    SpeechJob m_making;
    bool m_busy = false;

    // One output stream for every text: each text's samples follow the last
    // one's, so two texts never sound at once and no ending is cut short.
    QAudioSink *m_sink = nullptr;
    QIODevice *m_out = nullptr;
    QAudioDevice m_sinkDevice;
    QTimer *m_feed = nullptr;
    std::optional<Ready> m_current;
    qsizetype m_written = 0;
    QElapsedTimer m_sinceTaken;

    // Least recently used at the front.
    QHash<QString, std::shared_ptr<const WavAudio>> m_cache;
    QStringList m_cacheOrder;
    qint64 m_cacheBytes = 0;
};
