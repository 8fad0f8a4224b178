#pragma once

#include "timing/dayfold.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>

// The standings tables rebuilt from the stored passings.

// `sanka` anew from `practice`: one row per rider (transponder, name, class)
// with first passing, registry flags, period result, best lap and the best
// 2- to 5-lap runs, leaving struck-out laps and periods out.
void setsanka(const QSqlDatabase &db);

// The passings in `practice` folded in `uc` order, and `sanka` written from a fold.
DayFold foldDay(const QSqlDatabase &db);
void writeStandings(const QSqlDatabase &db, const DayFold &fold);

// A `sanka` row's statements and values, the same for live timing and the rebuild.
namespace StandingRow {
QString insertSql();
QString updateSql(); // every figure of the rows of one transponder
QVariantList insertValues(const DayFold::Participant &who, const RiderStanding &s, const QString &payd,
                          const QString &kdp);
QVariantList updateValues(const QString &tpid, const RiderStanding &s);
} // namespace StandingRow

// `sankawork` for the working date (the archive and the running day's
// passings together), one class or all ("全表示"), with the best run of n laps;
// then the report rows of `clapdata`, one per rider with such a run, each
// holding that best run and its laps newest first.
void setsankawork(const QSqlDatabase &db, const QDate &workingDate, const QString &classChoice, int n);

inline const QString kAllClasses = QStringLiteral("全表示");
