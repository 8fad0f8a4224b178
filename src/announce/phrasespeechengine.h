#pragma once

#include "announce/speechengine.h"
#include "announce/synthesizer.h"

#include <QObject>
#include <QSet>
#include <QStringList>
#include <QThread>

#include <atomic>
#include <memory>

class Handoff;
class SpeechWorker;

// Speech through one voice (a VoiceBackend). speak() returns at once:
// synthesis and playback run on a thread of their own, one text after
// another, and audio made once is kept for texts that come again with the
// same voice. A text's first phrase is made and played first, its rest made
// meanwhile; the phrases given to warm() are made ahead, and made again after
// a voice change. Without an audio output the audio is made and dropped,
// with one warning. Each engine keeps its own audio.
class PhraseSpeechEngine : public QObject, public SpeechEngine {
    Q_OBJECT
public:
    explicit PhraseSpeechEngine(std::shared_ptr<const VoiceBackend> backend, QObject *parent = nullptr);
    ~PhraseSpeechEngine() override;

    bool speak(const QString &text) override;
    void stopAndClear() override;
    void reset() override;
    void warm(const QStringList &phrases) override;

    // Off: each text is made whole before any of it plays (how it used to be;
    // the speech bench compares both). On by default.
    void setFirstPhraseFirst(bool on) { m_firstPhraseFirst = on; }

    // Off: audio is made but never played (benches, machines that must stay
    // quiet). On by default.
    void setPlaybackEnabled(bool on) { m_playback = on; }

    // The WAV this engine plays for a text with its current voice, its
    // phrases joined as they are heard; blocks.
    SynthesisResult renderWav(const QString &text) const;

    const VoiceBackend &backend() const { return *m_backend; }

Q_SIGNALS:
    // The audio of a text is ready to be played (fromCache: made earlier).
    void audioReady(const QString &text, qint64 audioMs, bool fromCache);
    // A text is done with: played, dropped or failed.
    void finished(const QString &text);
    void failed(const QString &text, const QString &reason);
    // Every phrase given to warm() is made.
    void warmed();

private:
    void ensureWorker();
    void startedPlaying(quint64 number);
    void endedPlaying(quint64 number, const QString &text);
    void warmNow();

    std::shared_ptr<const VoiceBackend> m_backend;
    bool m_playback = true;
    bool m_firstPhraseFirst = true;
    QStringList m_warmPhrases;
    QSet<quint64> m_outstanding; // taken, not ended
    bool m_checked = false;
    QString m_problem;
    std::shared_ptr<std::atomic<quint64>> m_generation;
    QThread m_thread;
    SpeechWorker *m_worker = nullptr; // lives in m_thread
    Handoff *m_handoff = nullptr;     // lives in m_thread: every call to the worker goes through it
};
