#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>

#include <optional>

// Whole seconds subtracted from every decoder time. Empty until the first
// decoded record sets it; cleared when the program sets the decoder's clock.
class TimeBase {
public:
    bool isEmpty() const { return !m_seconds.has_value(); }
    qint64 seconds() const { return m_seconds.value_or(0); }
    void set(qint64 seconds) { m_seconds = seconds; }
    void clear() { m_seconds.reset(); }

private:
    std::optional<qint64> m_seconds;
};

// What the decoder says of a passing besides its time: how often the loop
// heard the transponder (field 6) and how strongly (field 7).
struct PassingSignal {
    int hits = 0;
    int strength = 0;
};

struct DecodedPassing {
    QString tpid;  // at most 7 characters
    qint64 ms = 0; // passing time on the day's time base
    // Both numbers, when the record carries them (each followed by a TAB).
    std::optional<PassingSignal> signal;
};

// Whether `code` is a transponder code as the decoder sends it: digits only,
// 7 or more of them, or "9991". Other text never matches a passing.
bool isTransponderCode(const QByteArray &code);
// The rider's transponder id for a code: its first 7 characters.
QString transponderId(const QByteArray &code);

// Whether a queued record carries a transponder code the decode would time
// (7 digits or more, or "9991"); status lines and line noise do not.
bool isPassingRecord(const QByteArray &record);

// Takes one queued record apart. No value means the record is no passing
// (a status line, a code shorter than 7 characters other than "9991", a
// time that is empty or not a number): the caller drops it.
// The first record decoded with an empty base sets the base: 0 for a decoder
// whose clock was set to the time of day; for one on an absolute clock (GPS)
// local midnight of `day`, the timing day (without one, of the record's own date).
std::optional<DecodedPassing> decodeRecord(QByteArray record, TimeBase &base, const QDate &day = {});

// Local midnight of `day` in the seconds of a decoder on an absolute clock.
qint64 absoluteDayBase(const QDate &day);
