#pragma once

#include "announce/speechengine.h"
#include "announce/wavaudio.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QProcess;
class QTimer;

struct SynthesisResult {
    QByteArray wav;
    QString error; // empty on success
};

// Makes the audio of one phrase at a time without holding up the thread it
// lives on (the speech worker's, which also feeds the sound system).
class Synthesizer : public QObject {
public:
    // The audio, or the reason there is none; cannotStart: no phrase will be
    // made at all (the synthesiser is missing).
    using Done = std::function<void(std::optional<WavAudio> audio, const QString &error, bool cannotStart)>;

    explicit Synthesizer(QObject *parent) : QObject(parent) {}
    void setOnDone(Done done) { m_done = std::move(done); }

    // One phrase; the result follows later, on this object's thread.
    virtual void start(const QStringList &arguments, const QString &text) = 0;
    // The phrase under way is no longer wanted: its result comes all the same.
    virtual void cancel() = 0;
    // Last call, on this object's thread: no result follows.
    virtual void shutdown() = 0;

protected:
    void finish(std::optional<WavAudio> audio, const QString &error, bool cannotStart = false)
    {
        if (m_done)
            m_done(std::move(audio), error, cannotStart);
    }

private:
    Done m_done;
};

// A synthesiser run as a program: the text on standard input, the WAV on
// standard output.
class ProcessSynthesizer : public Synthesizer {
public:
    ProcessSynthesizer(QString program, QObject *parent);

    void start(const QStringList &arguments, const QString &text) override;
    void cancel() override;
    void shutdown() override;

private:
    void processDone();

    QString m_program;
    QProcess *m_process;
    QTimer *m_guard;
    bool m_running = false;
};

// One voice as a phrase engine uses it: how a text is cut into phrases, the
// options that make its sound (they are part of every cache key), how its
// audio is trimmed for playing, and how a phrase is made.
class VoiceBackend {
public:
    virtual ~VoiceBackend() = default;

    // Empty when the voice can speak, else what is missing (for the staff).
    virtual QString problem() const = 0;
    // The text as the voice should get it; empty: nothing to say.
    virtual QString prepareText(const QString &text) const = 0;
    // The prepared text's first phrase up to its first comma, then the rest.
    virtual QStringList phrases(const QString &text) const = 0;
    virtual QStringList arguments(const VoiceProperties &voice) const = 0;
    virtual WavAudio forPlaying(const WavAudio &audio, bool first, bool last) const = 0;
    // Made on the engine's thread and moved with the worker to its own.
    virtual Synthesizer *makeSynthesizer(QObject *parent) const = 0;
    // Blocks: for the command line and tests.
    virtual SynthesisResult synthesize(const VoiceProperties &voice, const QString &text) const = 0;
};

// The first phrase of a prepared text up to its first comma, then the rest
// prepared again; a text without a comma, or with nothing after it, is one.
QStringList splitFirstPhrase(const QString &prepared, const std::function<QString(const QString &)> &prepare);

// A phrase's audio as it is played: the silence a voice leaves around a text
// cut short; before the first phrase it would only delay the words, between
// phrases a comma's pause is left.
WavAudio phraseForPlaying(const WavAudio &audio, bool first, bool last);
