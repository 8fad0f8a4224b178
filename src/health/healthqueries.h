#pragma once

#include "health/signalhealth.h"

#include <QDate>
#include <QList>
#include <QPair>
#include <QSet>
#include <QSqlDatabase>

// What the health page and the marks read from the tables. Throws DbError.
namespace HealthQueries {

// The readings stored with the day's passings, oldest first.
QList<QPair<QString, PassingSignal>> daySignals(const QSqlDatabase &db, const QDate &day);

// Every transponder with readings on `day`, by transponder code.
QList<TransponderHealth> transponders(const QSqlDatabase &db, const QDate &day, const WeakLimits &limits);

// The laps of `day` to mark "通過漏れ?" (of one rider with `tpid`).
QSet<int> missedPassings(const QSqlDatabase &db, const QDate &day, qint64 maxLapMs, const QString &tpid = {});

} // namespace HealthQueries
