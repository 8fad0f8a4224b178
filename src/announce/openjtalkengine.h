/*
 * Connects Open JTalk to PhraseSpeechEngine. OpenJTalkEngine passes the engine a backend that
 * forwards each VoiceBackend call to the OpenJTalk free functions, using the backend's own copy of
 * the setup. The engine keeps a second copy only to answer setup(). makeSynthesizer hands out a
 * ProcessSynthesizer for the worker's per-phrase process runs.
 */
#pragma once

#include "announce/openjtalk.h"
#include "announce/phrasespeechengine.h"

// Japanese speech through Open JTalk (see PhraseSpeechEngine).
class OpenJTalkEngine : public PhraseSpeechEngine {
    Q_OBJECT
public:
    explicit OpenJTalkEngine(const OpenJTalkSetup &setup = {}, QObject *parent = nullptr);

    const OpenJTalkSetup &setup() const { return m_setup; }

private:
    OpenJTalkSetup m_setup;
};

// Open JTalk as a voice of the phrase engine: run as a program per phrase.
class OpenJTalkBackend : public VoiceBackend {
public:
    explicit OpenJTalkBackend(OpenJTalkSetup setup) : m_setup(std::move(setup)) {}

    QString problem() const override { return m_setup.problem(); }
    QString prepareText(const QString &text) const override { return OpenJTalk::prepareText(text); }
    QStringList phrases(const QString &text) const override { return OpenJTalk::phrases(text); }
    QStringList arguments(const VoiceProperties &voice) const override { return OpenJTalk::arguments(m_setup, voice); }
    WavAudio forPlaying(const WavAudio &audio, bool first, bool last) const override
    {
        return OpenJTalk::forPlaying(audio, first, last);
    }
    Synthesizer *makeSynthesizer(QObject *parent) const override;
    // The blocking path that renderWav uses, with synthesize's default 30-second timeout.
    SynthesisResult synthesize(const VoiceProperties &voice, const QString &text) const override
    {
        return OpenJTalk::synthesize(m_setup, voice, text);
    }

private:
    OpenJTalkSetup m_setup;
};
