#include "timing/timingsession.h"

#include "db/datekey.h"
#include "db/dayarchive.h"
#include "db/sql.h"
#include "db/tableupdate.h"
#include "decoder/recorddecode.h"
#include "decoder/recordreader.h"
#include "settings/settings.h"
#include "timing/consecutivelaps.h"

#include <QSqlQuery>

TimingSession::TimingSession(QSqlDatabase db, const Settings &settings)
    : m_db(std::move(db)), m_settings(settings), m_processor(m_db, m_settings, m_state, m_announcements)
{
}

void TimingSession::start(const QDate &today)
{
    m_stored.reset();
    tableupdate(m_db);
    const DayArchive::Loaded loaded = DayArchive::loadAtStart(m_db, today);
    m_state = TimingState();
    m_state.timingDay = today;
    m_state.ucCounter = loaded.ucCounter;
    m_state.dayHasPassings = loaded.dayHasPassings;
    execSql(m_db, QStringLiteral("delete from sighting where pdate<>?"), {DateKey::stored(today)});
    execSql(m_db, QStringLiteral("delete from passinghealth where pdate<>?"), {DateKey::stored(today)});
    m_processor.rebuildStandings();
    // The overall bests are the fold's: counted laps of riders with a number.
    m_state = m_processor.judgedState();
    m_announcements = AnnouncementQueue();
}

bool TimingSession::isStored(const QString &tpid, qint64 ms)
{
    if (!m_stored) {
        m_stored.emplace();
        // A record that only registered its transponder was seen as well.
        QSqlQuery q = execSql(m_db,
                              QStringLiteral("select tpid, ptimev from practice union all select tpid, ptimev"
                                             " from sighting where pdate=?"),
                              {DateKey::stored(m_state.timingDay)});
        while (q.next())
            m_stored->insert({q.value(0).toString(), q.value(1).toLongLong()});
    }
    return m_stored->contains({tpid, ms});
}

void TimingSession::close()
{
    m_stored.reset();
    DayArchive::archive(m_db);
}

int TimingSession::ambdataset(RecordReader &reader, TimeBase &timeBase)
{
    if (!reader.isReceiving())
        return 0;
    RecordQueue &records = reader.records();
    int processed = 0;
    while (!records.isEmpty()) {
        const std::optional<DecodedPassing> passing = decodeRecord(records.first(), timeBase);
        if (!passing) {
            records.removeFirst();
            break;
        }
        if (m_skipStored && isStored(passing->tpid, passing->ms)) {
            records.removeFirst();
            ++m_skipped;
            continue;
        }
        PassingResult result = m_processor.process(passing->tpid, passing->ms, passing->signal);
        result.passingMs = passing->ms;
        if (m_stored && (result.uc > 0 || result.kind == PassingResult::Kind::Unregistered))
            m_stored->insert({passing->tpid, passing->ms});
        records.removeFirst();
        ++processed;
        if (onPassing)
            onPassing(result);
    }
    return processed;
}
