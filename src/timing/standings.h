#pragma once

#include <QDate>
#include <QSqlDatabase>
#include <QString>

// The standings tables rebuilt from the stored passings.

// `sanka` anew from `practice`: one row per rider (transponder, name, class)
// with first passing, registry flags, period result, best lap and the best
// 2- to 5-lap runs, leaving struck-out laps and periods out.
void setsanka(const QSqlDatabase &db);

// `sankawork` for the working date (the archive and the running day's
// passings together), one class or all ("全表示"), with the best run of n laps;
// then the report rows of `clapdata`, one per rider with such a run, each
// holding that best run and its laps newest first.
void setsankawork(const QSqlDatabase &db, const QDate &workingDate, const QString &classChoice, int n);

inline const QString kAllClasses = QStringLiteral("全表示");
