#pragma once

#include <QList>
#include <QtGlobal>

#include <optional>

// What the health page shows of the decoder, at one moment.
struct DecoderHealthView {
    int linesPerMinute = 0;
    qint64 records = 0;
    qint64 noise = 0;
    double noiseRate = 0; // of the last minute
    bool noiseWarning = false;
    int heldBeforeClock = 0;
    qint64 refused = 0;    // records with a transponder code and no readable time
    qint64 duplicates = 0; // a passing the day held already, sent again
    int resets = 0;
    qint64 lastRecordAgeMs = -1;
};

// How the decoder and its loop are doing, counted as its lines come: what
// staff look at before a rider complains. Times are the caller's monotonic
// milliseconds, so tests need no clock.
class DecoderHealth {
public:
    static constexpr qint64 kWindowMs = 60000;
    // Above this share of noise lines in the last minute the loop or its
    // cable picks up interference (a decoder sends none on a quiet line).
    static constexpr double kNoiseWarning = 0.05;
    // Too few lines to speak of a rate.
    static constexpr int kNoiseMinLines = 20;

    // A receive event's lines: `lines` in all, of them `noise` that are no
    // record (fragments included), `records` passings.
    void linesReceived(qint64 nowMs, int lines, int noise, int records);
    // A passing's decoder time; an earlier time than the one before is a
    // decoder that was reset (powered off and on).
    void passingTime(qint64 decoderMs);
    // The clock was set or the day changed: times start afresh, no reset.
    void timesRestart() { m_lastMs.reset(); }
    void setHeldBeforeClock(int held) { m_held = held; }
    void recordsRefused(int n) { m_refused += n; }
    void duplicatesDropped(int n) { m_duplicates += n; }

    qint64 lines() const { return m_lines; }
    qint64 records() const { return m_records; }
    qint64 noise() const { return m_noise; }
    int heldBeforeClock() const { return m_held; }
    qint64 refused() const { return m_refused; }
    qint64 duplicates() const { return m_duplicates; }
    int resets() const { return m_resets; }
    // -1: no record yet.
    qint64 lastRecordAgeMs(qint64 nowMs) const { return m_lastRecordMs < 0 ? -1 : nowMs - m_lastRecordMs; }
    int linesPerMinute(qint64 nowMs);
    // Share of noise among the last minute's lines; 0 with too few lines.
    double noiseRate(qint64 nowMs);
    bool noiseWarning(qint64 nowMs) { return noiseRate(nowMs) > kNoiseWarning; }
    DecoderHealthView view(qint64 nowMs);

private:
    struct Batch {
        qint64 atMs;
        int lines;
        int noise;
    };
    void forget(qint64 nowMs);

    qint64 m_lines = 0;
    qint64 m_records = 0;
    qint64 m_noise = 0;
    int m_held = 0;
    qint64 m_refused = 0;
    qint64 m_duplicates = 0;
    int m_resets = 0;
    qint64 m_lastRecordMs = -1;
    std::optional<qint64> m_lastMs;
    QList<Batch> m_minute;
};
