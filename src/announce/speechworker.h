#pragma once

#include "announce/synthesizer.h"
#include "announce/wavaudio.h"

#include <QAudioDevice>
#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QObject>
#include <QStringList>

#include <atomic>
#include <memory>
#include <optional>

class QAudioSink;
class QTimer;
class Synthesizer;

// One text on its way: what to synthesise, with which options, where to play.
struct SpeechJob {
    quint64 generation = 0;
    quint64 number = 0; // the engine's number for the text
    QString text;
    QStringList phrases; // prepared, made and played in this order; none: nothing to hear
    QStringList arguments;
    QAudioDevice device;    // null: make the audio and drop it
    bool wholeText = false; // made as one piece (the old way, for comparison)
};

// Lives on the engine's thread. Synthesises one phrase at a time and plays
// the finished audio strictly in order; the next phrase is made while one
// plays, so a text's first phrase is heard while its rest is being made.
class SpeechWorker : public QObject {
    Q_OBJECT
public:
    SpeechWorker(std::shared_ptr<const VoiceBackend> backend, std::shared_ptr<std::atomic<quint64>> generation);
    ~SpeechWorker() override;

    void enqueue(const SpeechJob &job);
    // Phrases made ahead, when nothing else is to be made, and kept.
    void warm(const QStringList &phrases, const QStringList &arguments);
    // Stops the process and the sound; drops everything waiting.
    void stopAll();
    void clearCache();
    // Last call on the worker's own thread: nothing of it may outlive the thread.
    void shutdown();

Q_SIGNALS:
    void audioReady(const QString &text, qint64 audioMs, bool fromCache);
    // The first audio of a text plays (or would, without an output).
    void started(quint64 number, const QString &text);
    void finished(quint64 number, const QString &text);
    void failed(const QString &text, const QString &reason);
    // Every phrase asked to be made ahead is made.
    void warmed();

private:
    // One phrase of a job.
    struct Piece {
        SpeechJob job;
        int index = 0;
        bool last() const { return index >= job.phrases.size() - 1; }
        QString key() const;
    };
    struct Ready {
        Piece piece;
        std::shared_ptr<const WavAudio> audio; // null: nothing to hear
    };

    bool current(const SpeechJob &job) const;
    void synthesizeNext();
    void start(const QStringList &arguments, const QString &text);
    void synthesized(std::optional<WavAudio> audio, const QString &error, bool cannotStart);
    void made(const Piece &piece, std::shared_ptr<const WavAudio> audio, bool fromCache);
    void playNext();
    void feed();
    void currentDone();
    void pieceBegins(const Piece &piece);
    void pieceEnds(const Piece &piece);
    void dropSink();
    std::shared_ptr<const WavAudio> cached(const QString &key);
    void remember(const QString &key, const std::shared_ptr<const WavAudio> &audio);

    std::shared_ptr<const VoiceBackend> m_backend;
    std::shared_ptr<std::atomic<quint64>> m_generation;
    QList<Piece> m_waiting;
    QList<Ready> m_toPlay;
    QStringList m_toWarm;                                   // cache keys
    QHash<QString, QPair<QStringList, QString>> m_warmJobs; // key: arguments, phrase

    Synthesizer *m_synthesizer = nullptr;
    std::optional<Piece> m_making; // empty while warming
    QString m_warming;             // the key being made ahead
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
    // Made ahead: kept until the voice changes.
    QHash<QString, std::shared_ptr<const WavAudio>> m_pinned;
};
