#pragma once

#include "queries/displayqueries.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <functional>

// One passing of the lap-time report, as the work table `pracwork` holds it.
struct LapRow {
    qint64 uc = 0;
    QString tpid;
    QString uname;
    QDate pdate;
    QString ptime;
    QString ltime;
    qint64 ltimev = 0;
    QString ttime;
    int lap = 0;
    int sno = 0;
    QString period;
    QString del;
    QString delpe;
    QString rank;  // "1" ... "5" or empty
    QString srank; // "1", "2" or empty
};

// What the lap-time report and the results file print for one rider and a
// range of days.
struct LapReport {
    QString tpid;
    QString uname;
    QDate start;
    QDate end;
    QString bestLapText; // lap time, two spaces, yyyy/mm/dd
    QList<LapRow> rows;  // in recording order (uc)

    bool oneDay() const { return start == end; }
};

// A valid lap as the rank marks see it.
struct RankLap {
    qint64 uc = 0;
    qint64 ltimev = 0;
    int sno = 0;
};

// `rank` 1 to 5 on the five fastest laps, `srank` 1 and 2 on the two fastest
// of each run number (runs of different days with the same number together).
// Equal times go in recording order.
struct RankMarks {
    QHash<qint64, int> rank;
    QHash<qint64, int> srank;
};
RankMarks rankMarks(QList<RankLap> laps);

// The best-lap text of the report header: "23.456  2011/12/24"; with no lap
// both parts are empty (two spaces remain).
QString bestLapText(const QString &ltime, const QDate &pdate);

namespace LapReportData {

// `pracwork` becomes the passings of the days start ... end: the archive's
// and the running day's, each once.
void copyDays(const QSqlDatabase &db, const QDate &start, const QDate &end);

// Today's participants (`sanka`), the paid-up ones only with members only.
QueryText participants(bool membersOnly);
// The riders of the work table with a name and a lap time (`Qprt`), one line
// each under the name of the latest passing.
QueryText workRiders(const QDate &start, const QDate &end);
// The riders of the range with a name and a lap time whose TPID or name
// contains `text` (an empty text lists them all), one line each.
QueryText searchRiders(const QDate &start, const QDate &end, const QString &text = {});
// A rider's passings of the work table in recording order (`Qtimedt`).
QueryText passings(const QString &tpid, const QDate &start, const QDate &end);

// Reads the rider's rows of the work table, writes the rank marks into it
// (clearing those of every rider of the range first) and returns the report.
// `step` hears 1 ... 6 as each step begins. Throws DbError.
LapReport makedata(const QSqlDatabase &db, const QString &tpid, const QDate &start, const QDate &end,
                   const std::function<void(int)> &step = {});

} // namespace LapReportData

// The texts of one detail row of the lap-time report.
struct LapCells {
    QString rankMark;
    QString ptime;
    QString runMark;
    QString lap;
    QString ltime;
    QString difference;
    QString total;
    QString periodMark;
};

// `previousLtimev` is the lap time of the row printed before (the first
// row's own for the first row).
LapCells lapCells(const LapRow &row, qint64 previousLtimev);

// (ms / 1000) with exactly three decimals: "0.500", "-1.234", "2.000".
QString differenceText(qint64 ms);
