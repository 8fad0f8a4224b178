#pragma once

#include "queries/displayqueries.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>

// One row of the consecutive-lap report as `clapdata` holds it: a run of n
// laps and its laps from the newest (slot 0) back.
struct ClapRow {
    QString tpid;
    QString uname;
    QString clas;
    QDate pdate;
    QString ptime;
    QString clapt;
    qint64 claptv = 0;
    QString lapText[5];
    qint64 lapMs[5] = {};
    QString lapNo[5];
};

// What the consecutive-lap report prints.
struct ClapReport {
    bool allRiders = false;
    int n = 3;
    QDate date;
    // The header's rider in the one-rider layout; in the all-riders layout
    // `clas` is the class chosen (or "全表示").
    QString tpid;
    QString uname;
    QString clas;
    QList<ClapRow> rows; // fastest first
    // The statement that wrote the last report row into `clapdata`, with its
    // values: what staff read out to support when a report looks wrong.
    QString lastStatement;
};

namespace ClapReportData {

inline constexpr int kMinLaps = 2;
inline constexpr int kMaxLaps = 5;

// The riders of `date` with a name and a lap time, one line each under the
// name of the latest passing.
QueryText riders(const QDate &date);
// A rider's passings of `date` that close a run of n laps, fastest first:
// ptime, lap, the n-lap time and its milliseconds, clas.
QueryText riderRuns(const QString &tpid, const QDate &date, int n);
// After `setsankawork`: the day's riders (of a class) with their best run of
// n laps, fastest first: uname, lap range, time, milliseconds, clas.
QueryText bestRuns(const QDate &date, const QString &classChoice, int n);

// `clapdata` gets rows up to `count` (numbered on from its last), so a long
// day or a large field is never cut off. Throws DbError.
void ensureRows(const QSqlDatabase &db, int count);

// Every passing of the rider on `date` that closes a run of n laps, fastest
// first, from the archive and the running day's passings together. Rewrites
// `clapdata`. Throws DbError.
ClapReport riderReport(const QSqlDatabase &db, const QString &tpid, const QDate &date, int n);

// The best run of n laps of every rider of `date` (of one class, or all for
// "全表示"), fastest first, through `setsankawork`. Throws DbError.
ClapReport allRidersReport(const QSqlDatabase &db, const QDate &date, const QString &classChoice, int n);

} // namespace ClapReportData

// The texts of one detail row.
struct ClapCells {
    QString range; // first lap "-" last lap
    QString clapt;
    QString average;
    QString laps[5]; // empty beyond n
};
ClapCells clapCells(const ClapRow &row, int n);
