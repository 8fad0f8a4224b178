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

    // Empty when the bytes are not a PCM WAVE file.
    static std::optional<WavAudio> parse(const QByteArray &bytes);
};
