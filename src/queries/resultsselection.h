#pragma once

#include "queries/displayqueries.h"
#include "queries/resultsqueries.h"

#include <QDate>
#include <QString>

#include <optional>

// What the results screen "計測データ" shows: the members-only setting, the
// day, the class box's text, the participant the operator clicked and the
// ranking choice (-1: none made). The riders' display and the web view ask
// the same questions without a rider.
struct ResultsSelection {
    bool membersOnly = true;
    QDate day;
    QString cls;
    std::optional<ResultsQueries::SelectedRider> rider;
    ResultsQueries::Ranking ranking = ResultsQueries::Ranking::None;
};

namespace ResultsQueries {

// `Qtop`: the chosen lap or period ranking, or the lap ranking narrowed to
// the rider and following the members-only setting.
QueryText upperRanking(const ResultsSelection &s);
// `Qclap`: the chosen run length (2 without one); with a rider and no run
// length chosen, every passing of the rider.
QueryText runRanking(const ResultsSelection &s);
// The ranking and the bests the choice brings to the front.
QueryText shownRanking(const ResultsSelection &s);
QueryText shownBests(const ResultsSelection &s);

} // namespace ResultsQueries

// The lists of the results screen as the timing window holds them.
class ResultsLists {
public:
    enum List : unsigned {
        Passings = 1u << 0,      // `Qtime`
        Ranking = 1u << 1,       // `Qtop`
        Participants = 1u << 2,  // `Qprt`
        PeriodResults = 1u << 3, // `Qperiod`
        BestLaps = 1u << 4,      // `Qbest`
        RunRanking = 1u << 5,    // `Qclap`
        RunBests = 1u << 6,      // `QBClap`
        Rankings = Ranking | PeriodResults | BestLaps | RunRanking | RunBests,
        All = Passings | Participants | Rankings,
    };

    ResultsLists(DisplayQuery &passings, DisplayQuery &ranking, DisplayQuery &participants, DisplayQuery &periodResults,
                 DisplayQuery &bestLaps, DisplayQuery &runRanking, DisplayQuery &runBests);

    // Gives each list named in `which` its statement for the selection and
    // opens it. A refused list keeps what it showed; the others still open,
    // and the first refusal is thrown (DbError) once all were tried.
    void apply(const ResultsSelection &s, unsigned which = All);

private:
    struct Entry {
        List list;
        DisplayQuery &query;
    };
    Entry m_entries[7];
};
