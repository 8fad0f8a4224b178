#include "decoder/recorddecode.h"

#include "decoder/recordreader.h"

#include <QDateTime>

#include <algorithm>
#include <cmath>

namespace {

constexpr qsizetype kCodeLength = 7;
constexpr qint64 kSecondsPerDay = 86400;
// Decoders on an absolute clock count from midnight UTC; the day we time is
// the local one, nine hours ahead.
constexpr qint64 kLocalOffset = 32400;
constexpr long double kAbsoluteClockAbove = 100000;
constexpr long double kMaxMs = 9.0e18L;

bool isDigits(const QByteArray &t)
{
    return std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Digits with an optional decimal point and fraction. An empty field (a
// record cut short of its TAB) is no time: timed at 0 it would break the run.
bool isTimeText(const QByteArray &t)
{
    if (t.isEmpty() || t == ".")
        return false;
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
    return std::strtold(t.constData(), nullptr);
}

qint64 wholePart(const QByteArray &t)
{
    const qsizetype p = t.indexOf('.');
    return (p < 0 ? t : t.left(p)).toLongLong();
}

} // namespace

// Decoders send digits only; anything else is line noise, and must not
// become a rider.
bool isTransponderCode(const QByteArray &code)
{
    return (code.size() >= kCodeLength || code == "9991") && isDigits(code);
}

QString transponderId(const QByteArray &code)
{
    return QString::fromLatin1(code.left(kCodeLength));
}

bool isPassingRecord(const QByteArray &record)
{
    QByteArray rest = record;
    RecordReader::nextField(rest);
    return isTransponderCode(RecordReader::nextField(rest));
}

qint64 absoluteDayBase(const QDate &day)
{
    return QDateTime(day, QTime(0, 0), Qt::UTC).toSecsSinceEpoch() - kLocalOffset;
}

std::optional<DecodedPassing> decodeRecord(QByteArray record, TimeBase &base, const QDate &day)
{
    RecordReader::nextField(record);
    QByteArray code = RecordReader::nextField(record);
    QByteArray time = RecordReader::nextField(record);
    const QByteArray hits = RecordReader::nextField(record);
    const QByteArray strength = RecordReader::nextField(record);
    if (!isTransponderCode(code))
        return std::nullopt;
    // Garbage long enough to overflow a whole number of milliseconds must
    // not reach the time base either.
    if (!isTimeText(time) || number(time) >= kMaxMs / 1000)
        return std::nullopt;

    // Exact decimal arithmetic on the text: whole seconds minus the base, the
    // fraction kept as sent (through floating point the first record of an
    // absolute clock lost a millisecond that later records kept).
    const qsizetype point = time.indexOf('.');
    const qint64 whole = wholePart(time);
    const qint64 millis = point < 0 ? 0 : time.mid(point + 1).leftJustified(3, '0', true).toLongLong();
    if (base.isEmpty()) {
        // The timing day, not the record's UTC date: before 09:00 local time
        // that is yesterday, and a restart then would shift the day by 24 h.
        if (number(time) > kAbsoluteClockAbove)
            base.set(day.isValid() ? absoluteDayBase(day) : whole - whole % kSecondsPerDay - kLocalOffset);
        else
            base.set(0);
    }
    const qint64 seconds = whole - base.seconds();
    // "-5.250" is what the text says when the base lies above the whole seconds.
    const qint64 ms = seconds < 0 ? seconds * 1000 - millis : seconds * 1000 + millis;
    DecodedPassing passing{transponderId(code), ms, std::nullopt};
    // The readings are only shown: a record without them is timed all the same.
    if (!hits.isEmpty() && !strength.isEmpty() && isDigits(hits) && isDigits(strength) && hits.size() <= 6 &&
        strength.size() <= 6)
        passing.signal = PassingSignal{hits.toInt(), strength.toInt()};
    return passing;
}
