#include "timing/timingsession.h"

#include "app/settings.h"
#include "db/dayarchive.h"
#include "db/datekey.h"
#include "db/sql.h"
#include "db/tableupdate.h"
#include "timing/consecutivelaps.h"
#include "timing/standings.h"

TimingSession::TimingSession(QSqlDatabase db, const Settings &settings)
    : m_db(std::move(db)), m_settings(settings), m_processor(m_db, m_settings, m_state, m_announcements)
{
}

void TimingSession::start(const QDate &today)
{
    tableupdate(m_db);
    const DayArchive::Loaded loaded = DayArchive::loadAtStart(m_db, today);
    m_state = TimingState();
    m_state.timingDay = today;
    m_state.ucCounter = loaded.ucCounter;
    m_state.dayHasPassings = loaded.dayHasPassings;
    m_state.overallBestLap =
        selectValue(m_db, QStringLiteral("select ltimev from practice where pdate=? and ltimev<>0 order by del,ltimev limit 1"),
                    {DateKey::stored(today)})
            .toInt();
    setsanka(m_db);
    const int n = runLength(m_settings.Clapsu);
    m_state.overallBestRun =
        selectValue(m_db, QStringLiteral("select L%1Timev from sanka where L%1Timev<>0 order by L%1Timev limit 1").arg(n))
            .toInt();
    m_announcements = AnnouncementQueue();
}

void TimingSession::close() { DayArchive::archive(m_db); }
