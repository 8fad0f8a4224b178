/*
 * Reads, writes and edits 16-bit PCM WAVE audio, held as raw sample bytes together with its
 * format. parse walks the RIFF chunks into a WavAudio, and toWav writes a 44-byte header back.
 * trimmed, append and appendSilence edit the pcm bytes in whole frames, keeping the sampleRate and
 * channels of the receiving audio.
 */
#include "announce/wavaudio.h"

#include <QtEndian>

namespace {

quint32 u32(const char *p)
{
    return qFromLittleEndian<quint32>(p);
}
quint16 u16(const char *p)
{
    return qFromLittleEndian<quint16>(p);
}

void put32(QByteArray &b, quint32 v)
{
    char c[4];
    qToLittleEndian(v, c);
    b.append(c, 4);
}

void put16(QByteArray &b, quint16 v)
{
    char c[2];
    qToLittleEndian(v, c);
    b.append(c, 2);
}

} // namespace

qint64 WavAudio::frames() const
{
    // A frame is one sample per channel, so 2 channels of 16 bits are 4 bytes; a zero format gives
    // no frames rather than a division by zero.
    const int frameBytes = channels * bitsPerSample / 8;
    return frameBytes > 0 ? pcm.size() / frameBytes : 0;
}

qint64 WavAudio::durationMs() const
{
    return sampleRate > 0 ? frames() * 1000 / sampleRate : 0;
}

QByteArray WavAudio::toWav() const
{
    QByteArray b;
    b.reserve(44 + pcm.size());
    b.append("RIFF");
    // The RIFF size counts everything after its own field: the 36 header bytes that follow plus
    // the data.
    put32(b, quint32(36 + pcm.size()));
    b.append("WAVEfmt ");
    put32(b, 16);
    put16(b, 1); // PCM
    put16(b, quint16(channels));
    put32(b, quint32(sampleRate));
    // Byte rate and block align: 22050 Hz mono 16-bit gives 44100 bytes a second and 2 bytes a
    // frame.
    put32(b, quint32(sampleRate * channels * bitsPerSample / 8));
    put16(b, quint16(channels * bitsPerSample / 8));
    put16(b, quint16(bitsPerSample));
    b.append("data");
    put32(b, quint32(pcm.size()));
    b.append(pcm);
    return b;
}

namespace {

// Below this a 16-bit sample is not heard (about -54 dB).
constexpr int kQuiet = 64;

} // namespace

WavAudio WavAudio::trimmed(int leadMs, int tailMs) const
{
    const qint64 n = frames();
    if (n == 0 || channels <= 0)
        return *this;
    const auto *s = reinterpret_cast<const qint16 *>(pcm.constData());
    // A frame counts as sound when any channel exceeds kQuiet in magnitude.
    auto loud = [&](qint64 f) {
        for (int c = 0; c < channels; ++c) {
            if (qAbs(int(s[f * channels + c])) > kQuiet)
                return true;
        }
        return false;
    };
    qint64 first = 0;
    while (first < n && !loud(first))
        ++first;
    if (first == n)
        return *this;
    qint64 last = n - 1;
    while (last > first && !loud(last))
        --last;
    // The margins are converted to frames and clamped to the audio: at 16000 Hz a 30 ms lead keeps
    // 480 frames before the first loud one.
    const qint64 from = qMax<qint64>(0, first - qint64(leadMs) * sampleRate / 1000);
    const qint64 to = qMin<qint64>(n, last + 1 + qint64(tailMs) * sampleRate / 1000);
    WavAudio t = *this;
    const int frameBytes = channels * 2;
    t.pcm = pcm.mid(from * frameBytes, (to - from) * frameBytes);
    return t;
}

void WavAudio::append(const WavAudio &other)
{
    if (other.sampleRate == sampleRate && other.channels == channels) {
        pcm.append(other.pcm);
        return;
    }
    const qint64 inFrames = other.frames();
    if (inFrames == 0 || other.sampleRate <= 0 || other.channels <= 0)
        return;
    const auto *in = reinterpret_cast<const qint16 *>(other.pcm.constData());
    auto mono = [&](qint64 f) {
        int sum = 0;
        for (int c = 0; c < other.channels; ++c)
            sum += in[f * other.channels + c];
        return double(sum) / other.channels;
    };
    // Otherwise the other audio is averaged to mono and resampled linearly. From 16000 Hz into
    // 24000 Hz, output frame 1 reads at 0.667, two thirds of the way from input frame 0 to frame
    // 1. The value goes to every channel, clamped to 16 bits.
    const qint64 outFrames = inFrames * sampleRate / other.sampleRate;
    QByteArray out(outFrames * channels * 2, Qt::Uninitialized);
    auto *o = reinterpret_cast<qint16 *>(out.data());
    for (qint64 f = 0; f < outFrames; ++f) {
        const double at = double(f) * other.sampleRate / sampleRate;
        const qint64 i = qMin<qint64>(qint64(at), inFrames - 1);
        const qint64 j = qMin<qint64>(i + 1, inFrames - 1);
        const double v = mono(i) + (mono(j) - mono(i)) * (at - double(i));
        for (int c = 0; c < channels; ++c)
            o[f * channels + c] = qint16(qBound(-32768.0, v, 32767.0));
    }
    pcm.append(out);
}

void WavAudio::appendSilence(int ms)
{
    // Zero bytes for whole frames: 250 ms at 22050 Hz mono is 5512 frames, which is 11024 bytes.
    pcm.append(QByteArray(qint64(ms) * sampleRate / 1000 * channels * 2, '\0'));
}

std::optional<WavAudio> WavAudio::parse(const QByteArray &bytes)
{
    if (bytes.size() < 12 || !bytes.startsWith("RIFF") || bytes.mid(8, 4) != "WAVE")
        return std::nullopt;
    WavAudio a;
    bool haveFormat = false;
    qsizetype pos = 12;
    while (pos + 8 <= bytes.size()) {
        const char *h = bytes.constData() + pos;
        const QByteArray id(h, 4);
        const qint64 size = u32(h + 4);
        const qsizetype body = pos + 8;
        if (id == "fmt ") {
            // The fmt chunk must be at least 16 bytes, fully present, and format 1 (PCM).
            if (size < 16 || body + 16 > bytes.size() || u16(h + 8) != 1)
                return std::nullopt;
            a.channels = u16(h + 10);
            a.sampleRate = int(u32(h + 12));
            a.bitsPerSample = u16(h + 22);
            haveFormat = true;
        } else if (id == "data") {
            // A data chunk before any fmt chunk makes the file unreadable, as does reaching the
            // end without a data chunk.
            if (!haveFormat)
                return std::nullopt;
            // A writer that could not seek back leaves the size open; take what is there.
            a.pcm = bytes.mid(body, qMin<qint64>(size, bytes.size() - body));
            if (a.channels <= 0 || a.sampleRate <= 0 || a.bitsPerSample != 16)
                return std::nullopt;
            return a;
        }
        // Chunks are padded to an even length, so an odd size skips one extra byte; unknown chunks
        // are passed over this way.
        pos = body + size + (size & 1);
    }
    return std::nullopt;
}
