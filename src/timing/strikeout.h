#pragma once

#include <QDate>
#include <QSqlDatabase>
#include <QString>

// Striking out (invalidating) laps and period results, and restoring them.
// Struck-out rows stay in `practice` and `practice2` with their marks; the
// standings are rebuilt afterwards so the bests leave them out.
namespace Strikeout {

// The lap with this `uc`: `del`='1', the period result of its run struck out
// when the lap lies within the period, its consecutive times negative.
// Does nothing when the lap is already struck out. Rebuilds `sanka`.
void strikeLap(const QSqlDatabase &db, int uc);
// The reverse; the period result comes back only when no struck-out lap is left
// up to the period's closing passing.
void restoreLap(const QSqlDatabase &db, int uc);

// The period result closed by the rider's passing at this clock text.
void strikePeriod(const QSqlDatabase &db, const QString &tpid, const QString &ptime);
void restorePeriod(const QSqlDatabase &db, const QString &tpid, const QString &ptime);

// Everything struck out on that date becomes regular data again, in both
// passing tables. The standings are left as they are.
void restoreDate(const QSqlDatabase &db, const QDate &date);

// `mukoset` / `mukoreset`: gives every consecutive-lap time of the rider the
// sign it must have: negative exactly while a struck-out lap lies inside it,
// however many struck-out laps that are.
void mukoset(const QSqlDatabase &db, const QString &tpid);
inline void mukoreset(const QSqlDatabase &db, const QString &tpid)
{
    mukoset(db, tpid);
}

} // namespace Strikeout
