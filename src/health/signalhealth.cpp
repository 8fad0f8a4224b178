/*
 * Judges transponder signal health from per-passing hits and strength: assessTransponder takes
 * medians and lowest values over recent passings and tests the last few against fixed limits and
 * the transponder's own day. TransponderWatch feeds it one passing at a time, keeping each
 * transponder's day, so a change to weak is reported once.
 */
#include "health/signalhealth.h"

#include "health/median.h"

#include <algorithm>

#include <QCoreApplication>

namespace {

// Hits or strength of each passing, in order.
QList<int> valuesOf(const QList<PassingSignal> &s, int PassingSignal::*field)
{
    QList<int> v;
    v.reserve(s.size());
    for (const PassingSignal &p : s)
        v.append(p.*field);
    return v;
}

// Truncates toward zero: a median of 42.5 becomes 42.
int median(QList<int> values)
{
    return int(Health::median(std::move(values)));
}

enum class Reading { Strength, Hits };

// Why `judged` is weak against its limit and the day's median, or empty.
QString weakness(Reading what, int judged, int limit, int dayMedian)
{
    const bool strength = what == Reading::Strength;
    // The fixed limit is tested first, so a reading under both gives only the limit as reason.
    if (judged < limit)
        return (strength ? QCoreApplication::translate("TransponderHealth", "強度 %1 < %2")
                         : QCoreApplication::translate("TransponderHealth", "ヒット %1 < %2"))
            .arg(judged)
            .arg(limit);
    // A dayMedian of 0 turns this test off for readings of 0 or more. E.g. day median 100, judged
    // 55: 55 < 60, weak though above a limit of 40.
    if (judged < dayMedian * TransponderHealth::kOwnShare)
        return (strength ? QCoreApplication::translate("TransponderHealth", "強度 %1 < 当日中央値 %2 の60%")
                         : QCoreApplication::translate("TransponderHealth", "ヒット %1 < 当日中央値 %2 の60%"))
            .arg(judged)
            .arg(dayMedian);
    return {};
}

} // namespace

TransponderHealth assessTransponder(const QString &tpid, const QList<PassingSignal> &day, const WeakLimits &limits)
{
    TransponderHealth h;
    h.tpid = tpid;
    h.passings = int(day.size());
    // min_element below needs at least one passing; an empty day stays not weak with zero values.
    if (day.isEmpty())
        return h;
    const QList<PassingSignal> recent = day.mid(qMax<qsizetype>(0, day.size() - TransponderHealth::kRecent));
    // E.g. last strengths 90, 30, 85 give a judged median of 85, so the one low reading marks
    // nothing.
    const QList<PassingSignal> judged = day.mid(qMax<qsizetype>(0, day.size() - TransponderHealth::kJudged));
    const QList<int> recentHits = valuesOf(recent, &PassingSignal::hits);
    const QList<int> recentStrength = valuesOf(recent, &PassingSignal::strength);
    h.medianHits = median(recentHits);
    h.lowestHits = *std::min_element(recentHits.begin(), recentHits.end());
    h.medianStrength = median(recentStrength);
    h.lowestStrength = *std::min_element(recentStrength.begin(), recentStrength.end());
    h.dayMedianHits = median(valuesOf(day, &PassingSignal::hits));
    h.dayMedianStrength = median(valuesOf(day, &PassingSignal::strength));
    QStringList why;
    // Against its own day only once the day says what is usual for it.
    const bool ownDay = h.passings >= TransponderHealth::kOwnFrom;
    if (const QString w = weakness(Reading::Strength, median(valuesOf(judged, &PassingSignal::strength)),
                                   limits.strength, ownDay ? h.dayMedianStrength : 0);
        !w.isEmpty())
        why << w;
    if (const QString w = weakness(Reading::Hits, median(valuesOf(judged, &PassingSignal::hits)), limits.hits,
                                   ownDay ? h.dayMedianHits : 0);
        !w.isEmpty())
        why << w;
    h.weak = !why.isEmpty();
    //: Between the reasons a transponder is weak.
    h.reason = why.join(QCoreApplication::translate("TransponderHealth", "、"));
    return h;
}

bool TransponderWatch::add(const QString &tpid, PassingSignal signal, const WeakLimits &limits)
{
    QList<PassingSignal> &day = m_day[tpid];
    day.append(signal);
    const bool weak = assessTransponder(tpid, day, limits).weak;
    const bool was = m_weak.contains(tpid);
    if (weak) {
        m_weak.insert(tpid);
        m_soundSince.remove(tpid);
        // True only on the change from sound to weak; a weak passing of an already weak
        // transponder returns false and restarts its sound count.
        return !was;
    }
    // The counter exists only for marked transponders; after kRecovery sound passings in a row the
    // mark is lifted.
    if (was && ++m_soundSince[tpid] >= kRecovery) {
        m_weak.remove(tpid);
        m_soundSince.remove(tpid);
    }
    return false;
}

void TransponderWatch::clear()
{
    m_day.clear();
    m_weak.clear();
    m_soundSince.clear();
}

TransponderHealth TransponderWatch::health(const QString &tpid, const WeakLimits &limits) const
{
    // An unknown tpid is assessed over an empty day: zero passings, not weak.
    return assessTransponder(tpid, m_day.value(tpid), limits);
}
