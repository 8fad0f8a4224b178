#pragma once

#include "decoder/recorddecode.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

// A transponder is weak below these ([Kyte] WeakHits, WeakStrength) or below
// kOwnShare of its own median of the day.
struct WeakLimits {
    // A well mounted transponder is heard tens of times per passing; under 5
    // hits the loop barely caught it and the next passing may be lost.
    int hits = 5;
    // Decoders put their loop's noise at 0 to 30 in their status lines; a
    // transponder under 40 is hardly above it.
    int strength = 40;
};

struct TransponderHealth {
    static constexpr int kRecent = 10; // passings the median and lowest are taken over
    static constexpr int kJudged = 3;  // passings the weak mark is judged on
    static constexpr double kOwnShare = 0.6;
    // A day's median means something from this many passings on.
    static constexpr int kOwnFrom = 10;

    QString tpid;
    QString name; // the rider's, where the reading came from the tables
    int passings = 0;
    int medianHits = 0; // of the last kRecent passings
    int lowestHits = 0;
    int medianStrength = 0;
    int lowestStrength = 0;
    int dayMedianHits = 0;
    int dayMedianStrength = 0;
    bool weak = false;
    QString reason; // why weak, in words; empty otherwise
};

// The rule, over one transponder's passings of the day, oldest first. The
// mark follows the median of the last kJudged passings, so one bad reading
// marks nothing and a falling signal is marked within kJudged passings.
TransponderHealth assessTransponder(const QString &tpid, const QList<PassingSignal> &day, const WeakLimits &limits);

// The day's readings per transponder, kept as the passings come, so the
// moment a transponder turns weak is known. A weak transponder stays marked
// until kRecovery passings in a row are sound again: one that hovers at the
// limit is said once, not at every other passing.
class TransponderWatch {
public:
    static constexpr int kRecovery = 5;

    // Adds a passing's reading; true when it turned the transponder weak.
    bool add(const QString &tpid, PassingSignal signal, const WeakLimits &limits);
    void clear();
    bool isWeak(const QString &tpid) const { return m_weak.contains(tpid); }
    const QSet<QString> &weak() const { return m_weak; }
    TransponderHealth health(const QString &tpid, const WeakLimits &limits) const;

private:
    QHash<QString, QList<PassingSignal>> m_day;
    QSet<QString> m_weak;
    QHash<QString, int> m_soundSince; // sound passings in a row of a weak transponder
};
