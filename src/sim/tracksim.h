#pragma once

#include <QByteArray>
#include <QList>
#include <QRandomGenerator>

#include <optional>

// What a practice session on the track looks like to the decoder: cars
// passing the line with realistic lap times, pit stops, status lines now and
// then and one car nobody registered. Pure logic; no clock, no device.
struct TrackOptions {
    quint32 seed = 1;
    QList<QByteArray> transponders{"1000001", "1000002", "1000003", "1000004", "1000005"};
    QByteArray unregistered = "7777777"; // empty: none on the track
    qint64 lapMinMs = 11000;             // inside the program's default lap limits, 5 to 15 s
    qint64 lapMaxMs = 14500;             // slow laps too stay below this
    double restartChance = 0.05;         // per lap: the car stops in the pits
    qint64 pitMinMs = 20000;
    qint64 pitMaxMs = 90000;
    qint64 statusEveryMs = 30000; // on average; 0: never
    // A transponder going weak (badly mounted, wet, flat): from its
    // weakFromPassing-th passing on its hits and strength fall by a
    // twentieth each passing, down to a fifth. Empty: none.
    QByteArray weak;
    int weakFromPassing = 10;
    // Every dropEvery-th passing is not sent, as a loop that missed it; 0: none.
    int dropEvery = 0;
};

struct TrackEvent {
    enum Kind { Passing, Status };
    qint64 atMs = 0; // simulated time since power-on
    Kind kind = Passing;
    QByteArray tpid;
    int hits = 0;
    int strength = 0; // for a status line: the noise level
};

class TrackModel {
public:
    explicit TrackModel(const TrackOptions &options);

    // Events in time order, for ever; equal seeds give equal sequences.
    TrackEvent next();

private:
    struct Car {
        QByteArray tpid;
        qint64 paceMs = 0;
        qint64 nextMs = 0;
        int hitsAround = 0; // each transponder is heard about as often every time
        int passings = 0;
    };
    TrackEvent passing(Car &car);
    qint64 lapMs(const Car &car);
    qint64 between(qint64 lo, qint64 hi);

    TrackOptions m_options;
    QRandomGenerator m_random;
    QList<Car> m_cars;
    qint64 m_nextStatusMs = -1;
    int m_passings = 0;
};

// The decoder's own clock. Counts from 0 at power-on until a clock command
// sets the time of day; in GPS mode it counts seconds since the epoch and
// ignores clock commands.
class DecoderClock {
public:
    static DecoderClock powerOn() { return DecoderClock(0, false); }
    static DecoderClock gps(qint64 epochMsAtStart) { return DecoderClock(epochMsAtStart, true); }

    bool isGps() const { return m_gps; }
    // A clock command with `seconds` arrived at simulated time `atMs`.
    void setTimeOfDay(qint64 atMs, qint64 seconds);
    qint64 msAt(qint64 atMs) const { return atMs + m_offsetMs; }
    // Seconds with three decimals, as the decoder writes them.
    QByteArray textAt(qint64 atMs) const;

private:
    DecoderClock(qint64 offsetMs, bool gps) : m_offsetMs(offsetMs), m_gps(gps) {}
    qint64 m_offsetMs;
    bool m_gps;
};

// The decoder's lines: SOH and a kind letter, then TAB-terminated fields,
// then CR LF. Field 2 is the decoder ID, 3 the record number, 4 the
// transponder and 5 the time.
namespace DecoderWire {
QByteArray passing(const QByteArray &decoderId, quint32 recordNo, const QByteArray &tpid, const QByteArray &seconds,
                   int hits, int strength);
// A status line: its short code in field 4 makes the reader drop it.
QByteArray status(const QByteArray &decoderId, quint32 recordNo, const QByteArray &seconds, int noise);
QByteArray secondsText(qint64 ms);
} // namespace DecoderWire

// A command the program sent the decoder: SOH "?," fields CR LF.
struct DecoderCommand {
    enum Kind { Clock, Protocol, Unknown };
    Kind kind = Unknown;
    QByteArray decoderId;
    qint64 seconds = 0; // Clock only
    QByteArray line;    // as received, without SOH and CR LF
};

// Collects bytes from the program and takes complete command lines out.
class CommandReader {
public:
    static constexpr qsizetype kMaxLineBytes = 256;
    void receive(const QByteArray &bytes) { m_buffer += bytes; }
    std::optional<DecoderCommand> next();

private:
    QByteArray m_buffer;
};
