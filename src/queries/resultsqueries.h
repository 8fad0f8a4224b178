#pragma once

#include "queries/displayqueries.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <optional>

// The statements of the results screen "計測データ". `cls` is the text of the
// class box: "全表示" (or nothing) means every class. With members only,
// riders who have not paid are left out where the screen asks for it.
namespace ResultsQueries {

// The participant a click narrowed the lists to.
struct SelectedRider {
    QString tpid;
    QString uname;
};

// The ranking choice of the results screen, in the order its box lists them.
enum class Ranking { None = -1, LapTime, PeriodTime, Run2, Run3, Run4, Run5 };

bool isRun(Ranking r);
// 2 to 5 for the runs; 2 for the lap and period choices and for none.
int runLength(Ranking r);
// The run of n laps (2 to 5); Ranking::None for any other n.
Ranking runOf(int n);

QueryText passingList(bool membersOnly, const QDate &day, const QString &cls,
                      const std::optional<SelectedRider> &rider = {}); // `Qtime`
// `Qtop` as screen entry, class choice and participant click build it.
QueryText lapRanking(bool membersOnly, const QDate &day, const QString &cls,
                     const std::optional<SelectedRider> &rider = {});
// `Qtop` as the ranking choice builds it (lap or period time): members
// only, whatever the settings say.
QueryText chosenRanking(Ranking choice, const QDate &day, const QString &cls);
QueryText participants(bool membersOnly, const QString &cls);  // `Qprt`
QueryText periodResults(bool membersOnly, const QString &cls); // `Qperiod`
QueryText bestLaps(bool membersOnly, const QString &cls);      // `Qbest`
// `Qclap` for a run, members only, with the run label `CLAP`. With a rider
// and no run (the consecutive grid hidden), every passing of the rider,
// labelled as runs of 2.
QueryText consecutiveRanking(Ranking run, const QDate &day, const QString &cls,
                             const std::optional<SelectedRider> &rider = {});
QueryText consecutiveBests(Ranking run, const QString &cls); // `QBClap`, runs of 2 without a run
// `Qtime` after a ranking row was clicked: the rider's passings of the day,
// whoever and whatever class they are.
QueryText riderPassings(const QDate &day, const QString &tpid, const QString &uname);
// `Qprt` after a search: transponder or name containing text, any class.
QueryText search(const QString &text, bool membersOnly);
// The class box: the classes of the archive, of today and of the registry,
// without "" and "-".
QueryText classes();

// Moves the selection mark `kdisp` of both standings tables to the rider.
void markParticipant(const QSqlDatabase &db, const QString &tpid);

// `aver`: the average lap of an n-lap run, as a time text without padding.
QString averageLapText(qint64 runMs, int n);

// The riders' display: one line per rider in the order of a ranking
// statement (a rider's first place counts), with the rider's laps of the
// current run, last and best valid lap of the day.
struct BoardLine {
    QString tpid;
    QString uname;
    QString tpno;
    int laps = 0;
    QString lastLap;
    QString bestLap;
    bool operator==(const BoardLine &) const = default;
};
QList<BoardLine> riderBoard(const QSqlDatabase &db, const QueryText &ranking, const QDate &day, int lines);

} // namespace ResultsQueries
