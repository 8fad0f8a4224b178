#include "decoder/recorddecode.h"

#include "decoder/recordreader.h"

#include <cmath>
#include <cstdio>

namespace {

constexpr qsizetype kCodeLength = 7;
constexpr qint64 kSecondsPerDay = 86400;
// Decoders on an absolute clock count from midnight UTC; the day we time is
// the local one, nine hours ahead.
constexpr qint64 kLocalOffset = 32400;
constexpr long double kAbsoluteClockAbove = 100000;
constexpr long double kMaxMs = 9.0e18L;

// Digits with an optional decimal point and fraction; empty counts as 0.
bool isTimeText(const QByteArray &t)
{
    int points = 0;
    for (const char c : t) {
        if (c == '.')
            ++points;
        else if (c < '0' || c > '9')
            return false;
    }
    return points <= 1;
}

long double number(const QByteArray &t)
{
    return t.isEmpty() || t == "." ? 0.0L : std::strtold(t.constData(), nullptr);
}

// What the decoder's numbers become as text: up to 15 significant digits.
QByteArray text15(long double v)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15Lg", v);
    return QByteArray(buf);
}

qint64 wholePart(const QByteArray &t)
{
    const qsizetype p = t.indexOf('.');
    return (p < 0 ? t : t.left(p)).toLongLong();
}

} // namespace

bool isPassingRecord(const QByteArray &record)
{
    QByteArray rest = record;
    RecordReader::nextField(rest);
    const QByteArray code = RecordReader::nextField(rest);
    return code.size() >= kCodeLength || code == "9991";
}

std::optional<DecodedPassing> decodeRecord(QByteArray record, TimeBase &base)
{
    RecordReader::nextField(record);
    QByteArray code = RecordReader::nextField(record);
    QByteArray time = RecordReader::nextField(record);
    if (code.size() < kCodeLength && code != "9991")
        return std::nullopt;
    // Garbage long enough to overflow a whole number of milliseconds must
    // not reach the time base either.
    if (!isTimeText(time) || number(time) >= kMaxMs / 1000)
        return std::nullopt;

    if (!base.isEmpty()) {
        const qsizetype p = time.indexOf('.');
        if (p < 0)
            time = text15(number(time) - base.seconds());
        else
            time = QByteArray::number(wholePart(time) - base.seconds()) + time.mid(p);
    }
    if (time.isEmpty())
        time = "0";
    if (base.isEmpty()) {
        if (number(time) > kAbsoluteClockAbove) {
            qint64 b = wholePart(time);
            b -= b % kSecondsPerDay;
            b -= kLocalOffset;
            base.set(b);
            time = text15(number(time) - b);
        } else {
            base.set(0);
        }
    }
    const long double ms = std::trunc(number(text15(number(time) * 1000)));
    if (!std::isfinite(ms) || std::fabs(ms) >= kMaxMs)
        return std::nullopt;
    return DecodedPassing{QString::fromLatin1(code.left(kCodeLength)), static_cast<qint64>(ms)};
}
