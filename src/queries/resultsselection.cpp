/*
 * Decides which results-screen statement each list gets for a selection, and opens the chosen
 * lists. upperRanking, runRanking, shownRanking and shownBests pick among the builders of
 * ResultsQueries by ranking choice and selected rider. statement maps each list flag to its
 * builder. ResultsLists::apply sets and opens each chosen DisplayQuery in the order of its
 * entries, and throws the first refusal after trying them all.
 */
#include "queries/resultsselection.h"

#include "db/sql.h"

#include <exception>

namespace ResultsQueries {

QueryText upperRanking(const ResultsSelection &s)
{
    // Period time, and lap time without a rider, take the members-only chosenRanking. Lap time
    // with a rider, a run choice or no choice take lapRanking, which follows the setting.
    if (s.ranking == Ranking::PeriodTime || (s.ranking == Ranking::LapTime && !s.rider))
        return chosenRanking(s.ranking, s.day, s.cls);
    return lapRanking(s.membersOnly, s.day, s.cls, s.rider);
}

QueryText runRanking(const ResultsSelection &s)
{
    // Without a run chosen the hidden grid keeps runs of 2, or the rider's passings.
    const Ranking run = isRun(s.ranking) || s.rider ? s.ranking : Ranking::Run2;
    return consecutiveRanking(run, s.day, s.cls, s.rider);
}

QueryText shownRanking(const ResultsSelection &s)
{
    return isRun(s.ranking) ? runRanking(s) : upperRanking(s);
}

QueryText shownBests(const ResultsSelection &s)
{
    if (isRun(s.ranking))
        return consecutiveBests(s.ranking, s.cls);
    // The period choice shows period results. Lap time and no choice show best laps.
    return s.ranking == Ranking::PeriodTime ? periodResults(s.membersOnly, s.cls) : bestLaps(s.membersOnly, s.cls);
}

} // namespace ResultsQueries

namespace {

QueryText statement(ResultsLists::List list, const ResultsSelection &s)
{
    using namespace ResultsQueries;
    switch (list) {
    case ResultsLists::Passings:
        return passingList(s.membersOnly, s.day, s.cls, s.rider);
    case ResultsLists::Ranking:
        return upperRanking(s);
    case ResultsLists::Participants:
        return participants(s.membersOnly, s.cls);
    case ResultsLists::PeriodResults:
        return periodResults(s.membersOnly, s.cls);
    case ResultsLists::BestLaps:
        return bestLaps(s.membersOnly, s.cls);
    case ResultsLists::RunRanking:
        return runRanking(s);
    case ResultsLists::RunBests:
        // A non-run choice falls back to runs of 2 inside consecutiveBests.
        return consecutiveBests(s.ranking, s.cls);
    default:
        // A flag outside the seven lists gets an empty statement.
        return {};
    }
}

} // namespace

ResultsLists::ResultsLists(DisplayQuery &passings, DisplayQuery &ranking, DisplayQuery &participants,
                           DisplayQuery &periodResults, DisplayQuery &bestLaps, DisplayQuery &runRanking,
                           DisplayQuery &runBests)
    : m_entries{
          {Passings, passings}, {Ranking, ranking},       {Participants, participants}, {PeriodResults, periodResults},
          {BestLaps, bestLaps}, {RunRanking, runRanking}, {RunBests, runBests}}
{
}

void ResultsLists::apply(const ResultsSelection &s, unsigned which)
{
    std::exception_ptr refused;
    for (Entry &e : m_entries) {
        // `which` is a bit mask. E.g. Passings | Ranking gives new statements to and opens only
        // those two lists.
        if (!(which & e.list))
            continue;
        // The text is set before opening, so an unchanged statement keeps the rows already
        // scrolled in.
        e.query.setText(statement(e.list, s));
        try {
            e.query.open();
        } catch (const DbError &) {
            // Only the first refusal is kept, and the remaining lists are still opened.
            if (!refused)
                refused = std::current_exception();
        }
    }
    if (refused)
        std::rethrow_exception(refused);
}
