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
    put32(b, quint32(36 + pcm.size()));
    b.append("WAVEfmt ");
    put32(b, 16);
    put16(b, 1); // PCM
    put16(b, quint16(channels));
    put32(b, quint32(sampleRate));
    put32(b, quint32(sampleRate * channels * bitsPerSample / 8));
    put16(b, quint16(channels * bitsPerSample / 8));
    put16(b, quint16(bitsPerSample));
    b.append("data");
    put32(b, quint32(pcm.size()));
    b.append(pcm);
    return b;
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
            if (size < 16 || body + 16 > bytes.size() || u16(h + 8) != 1)
                return std::nullopt;
            a.channels = u16(h + 10);
            a.sampleRate = int(u32(h + 12));
            a.bitsPerSample = u16(h + 22);
            haveFormat = true;
        } else if (id == "data") {
            if (!haveFormat)
                return std::nullopt;
            // A writer that could not seek back leaves the size open; take what is there.
            a.pcm = bytes.mid(body, qMin<qint64>(size, bytes.size() - body));
            if (a.channels <= 0 || a.sampleRate <= 0 || a.bitsPerSample != 16)
                return std::nullopt;
            return a;
        }
        pos = body + size + (size & 1);
    }
    return std::nullopt;
}
