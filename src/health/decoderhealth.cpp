/*
 * Keeps running totals of lines, noise, records and resets, plus per-event batches that forget()
 * trims to the last minute. The rate queries trim first, then sum what remains, so view() gives a
 * sliding one-minute picture.
 */
#include "health/decoderhealth.h"

void DecoderHealth::linesReceived(qint64 nowMs, int lines, int noise, int records)
{
    if (lines <= 0 && noise <= 0)
        return;
    m_lines += lines;
    m_noise += noise;
    m_records += records;
    if (records > 0)
        m_lastRecordMs = nowMs;
    m_minute.append({nowMs, lines, noise});
    forget(nowMs);
}

void DecoderHealth::passingTime(qint64 decoderMs)
{
    if (m_lastMs && decoderMs < *m_lastMs)
        ++m_resets;
    m_lastMs = decoderMs;
}

void DecoderHealth::forget(qint64 nowMs)
{
    qsizetype old = 0;
    // Batches arrive in time order, so dropping leading ones suffices: at now 70000, a batch at
    // 10000 goes and one at 10001 stays.
    while (old < m_minute.size() && m_minute[old].atMs <= nowMs - kWindowMs)
        ++old;
    m_minute.remove(0, old);
}

int DecoderHealth::linesPerMinute(qint64 nowMs)
{
    forget(nowMs);
    int n = 0;
    for (const Batch &b : std::as_const(m_minute))
        n += b.lines;
    return n;
}

double DecoderHealth::noiseRate(qint64 nowMs)
{
    forget(nowMs);
    int lines = 0;
    int noise = 0;
    for (const Batch &b : std::as_const(m_minute)) {
        lines += b.lines;
        noise += b.noise;
    }
    // 2 noise lines among 40 give 0.05.
    return lines < kNoiseMinLines ? 0.0 : double(noise) / lines;
}

DecoderHealthView DecoderHealth::view(qint64 nowMs)
{
    DecoderHealthView v;
    v.linesPerMinute = linesPerMinute(nowMs);
    v.records = m_records;
    v.noise = m_noise;
    v.noiseRate = noiseRate(nowMs);
    v.noiseWarning = v.noiseRate > kNoiseWarning;
    v.heldBeforeClock = m_held;
    v.refused = m_refused;
    v.duplicates = m_duplicates;
    v.resets = m_resets;
    v.lastRecordAgeMs = lastRecordAgeMs(nowMs);
    return v;
}
