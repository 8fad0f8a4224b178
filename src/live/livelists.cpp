#include "live/livelists.h"

#include "db/sql.h"
#include "live/timingcontroller.h"

#include <utility>

LiveLists::LiveLists(TimingController &controller, QObject *parent)
    : QObject(parent), m_controller(controller), m_lists{DisplayQuery(controller.db()), DisplayQuery(controller.db()),
                                                         DisplayQuery(controller.db()), DisplayQuery(controller.db()),
                                                         DisplayQuery(controller.db()), DisplayQuery(controller.db()),
                                                         DisplayQuery(controller.db()), DisplayQuery(controller.db()),
                                                         DisplayQuery(controller.db())}
{
    m_refreshLater.setSingleShot(true);
    connect(&m_refreshLater, &QTimer::timeout, this, &LiveLists::refresh);
    connect(&controller, &TimingController::passingsStored, this, &LiveLists::requestRefresh);
    connect(&controller, &TimingController::unregisteredPassed, this,
            [this](const QString &tpid) { m_newUnregistered = tpid; });
    query(List::Unregistered).setText(MeasurementQueries::unregistered());
    query(List::Riders).setText(MeasurementQueries::riders());
    // Refused now, they are tried again at the next refresh or screen; the
    // first passing still shows at once.
    readQuietly();
}

void LiveLists::show(List l, QueryText text)
{
    DisplayQuery &q = query(l);
    q.setText(std::move(text));
    q.open();
}

void LiveLists::reopen(List l)
{
    query(l).open();
}

void LiveLists::showResults(const ResultsSelection &s, unsigned which)
{
    ResultsLists(query(List::Passings), query(List::FastLaps), query(List::Participants), query(List::PeriodResults),
                 query(List::BestLaps), query(List::RunRanking), query(List::RunBests))
        .apply(s, which);
}

void LiveLists::readMissedPassings()
{
    m_marks.read(m_controller.db(), m_controller.today(), m_controller.maxLapMs());
}

void LiveLists::requestRefresh()
{
    if (!m_lastRefresh.isValid() || m_lastRefresh.elapsed() >= kRefreshEveryMs)
        refresh();
    else if (!m_refreshLater.isActive())
        m_refreshLater.start(int(kRefreshEveryMs - m_lastRefresh.elapsed()));
}

void LiveLists::reopenQuietly(List l)
{
    // A list the database refuses keeps what it showed; the next refresh
    // tries again. Lists no screen has built stay closed.
    try {
        if (!list(l).text().sql.isEmpty())
            reopen(l);
    } catch (const DbError &) {
    }
}

void LiveLists::readQuietly()
{
    for (const List l : {List::Unregistered, List::Riders})
        reopenQuietly(l);
    try {
        readMissedPassings();
    } catch (const DbError &) {
    }
}

void LiveLists::rereadLists()
{
    readQuietly();
    refresh();
}

void LiveLists::refresh()
{
    m_refreshLater.stop();
    m_lastRefresh.start();
    try {
        // Only the passings since the last look: their runs are judged again.
        m_marks.update(m_controller.db(), m_controller.today(), m_controller.maxLapMs());
    } catch (const DbError &) {
        // The marks stay as they were; the next refresh reads them again.
    }
    const QString added = std::exchange(m_newUnregistered, QString());
    if (!m_invalidationMode && !m_displayPaused)
        reopenQuietly(List::FastLaps);
    if (!m_displayPaused) {
        // The best laps follow every passing: the standings rows change with each lap.
        for (const List l : {List::Passings, List::Participants, List::PeriodResults, List::RunRanking, List::RunBests,
                             List::BestLaps})
            reopenQuietly(l);
    }
    if (!added.isEmpty()) {
        reopenQuietly(List::Unregistered);
        Q_EMIT unregisteredAdded(added);
    }
    if (!m_displayPaused)
        Q_EMIT displayRefreshed();
}
