#pragma once

#include <QByteArray>

#include <optional>

// 16-bit PCM audio as read from or written to a RIFF WAVE file.
struct WavAudio {
    int sampleRate = 0;
    int channels = 0;
    int bitsPerSample = 0;
    QByteArray pcm;

    qint64 frames() const;
    qint64 durationMs() const;
    QByteArray toWav() const;

    // The same audio with the silence before and after the sound cut down to
    // at most leadMs and tailMs. All silence: unchanged.
    WavAudio trimmed(int leadMs, int tailMs) const;
    // The samples of another audio of the same format appended; a different
    // rate or channel count is converted (linear, good enough for a chime).
    void append(const WavAudio &other);
    void appendSilence(int ms);

    // Empty when the bytes are not a PCM WAVE file.
    static std::optional<WavAudio> parse(const QByteArray &bytes);
};
