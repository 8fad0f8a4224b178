#pragma once

#include "announce/flite.h"
#include "announce/phrasespeechengine.h"

#include <atomic>
#include <thread>

// English speech through Flite (see PhraseSpeechEngine); its audio is kept
// apart from the Japanese voice's.
class FliteEngine : public PhraseSpeechEngine {
    Q_OBJECT
public:
    explicit FliteEngine(QObject *parent = nullptr);
};

// Flite as a voice of the phrase engine.
class FliteBackend : public VoiceBackend {
public:
    QString problem() const override { return {}; }
    QString prepareText(const QString &text) const override { return Flite::prepareText(text); }
    QStringList phrases(const QString &text) const override { return Flite::phrases(text); }
    QStringList arguments(const VoiceProperties &voice) const override { return Flite::arguments(voice); }
    WavAudio forPlaying(const WavAudio &audio, bool first, bool last) const override
    {
        return Flite::forPlaying(audio, first, last);
    }
    Synthesizer *makeSynthesizer(QObject *parent) const override;
    SynthesisResult synthesize(const VoiceProperties &voice, const QString &text) const override
    {
        return Flite::synthesize(Flite::arguments(voice), text);
    }
};

// Makes each phrase on a thread of its own, so the speech worker's thread
// goes on feeding the sound system meanwhile.
class FliteSynthesizer : public Synthesizer {
public:
    explicit FliteSynthesizer(QObject *parent) : Synthesizer(parent) {}
    ~FliteSynthesizer() override;

    void start(const QStringList &arguments, const QString &text) override;
    void cancel() override {} // a phrase takes a fraction of a second: its result is dropped
    void shutdown() override;

private:
    void join();

    std::thread m_thread;
    std::shared_ptr<std::atomic<bool>> m_shutDown = std::make_shared<std::atomic<bool>>(false);
};
