#include "timing/timingsession.h"

#include "db/datekey.h"
#include "db/dayarchive.h"
#include "db/sql.h"
#include "db/tableupdate.h"
#include "db/transaction.h"
#include "decoder/recorddecode.h"
#include "decoder/recordreader.h"
#include "settings/settings.h"
#include "timing/consecutivelaps.h"
#include "timing/strikeout.h"

#include <QHash>
#include <QSqlQuery>

#include <algorithm>

TimingSession::TimingSession(QSqlDatabase db, const Settings &settings, SpokenLanguage language)
    : m_db(std::move(db)), m_settings(settings), m_processor(m_db, m_settings, m_state, m_announcements, language)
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
    // Read with the rest of the day, not at its first passing: on a long day
    // a restart would hold that passing up by the whole read.
    readStored();
}

void TimingSession::readStored()
{
    m_stored.emplace();
    m_storedDay = m_state.timingDay;
    // A passing that stored no row (a car nobody owns) was seen as well.
    const QString day = DateKey::stored(m_state.timingDay);
    QSqlQuery q = execSql(m_db,
                          QStringLiteral("select tpid, ptimev from practice where pdate=? union all select tpid, "
                                         "ptimev from sighting where pdate=?"),
                          {day, day});
    while (q.next())
        m_stored->insert({q.value(0).toString(), q.value(1).toLongLong()});
}

bool TimingSession::isStored(const QString &tpid, qint64 ms)
{
    // Past the day change the day's tables start empty again.
    if (!m_stored || m_storedDay != m_state.timingDay)
        readStored();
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
        const std::optional<DecodedPassing> passing = decodeRecord(records.first(), timeBase, m_state.timingDay);
        if (!passing) {
            // A status line is the decoder's own; a code with no readable time is damage.
            m_refused += isPassingRecord(records.first()) ? 1 : 0;
            records.removeFirst();
            continue;
        }
        if (isStored(passing->tpid, passing->ms)) {
            records.removeFirst();
            ++m_skipped;
            continue;
        }
        PassingResult result = m_processor.process(passing->tpid, passing->ms, passing->signal);
        result.passingMs = passing->ms;
        m_stored->insert({passing->tpid, passing->ms});
        records.removeFirst();
        ++processed;
        if (onPassing)
            onPassing(result);
    }
    return processed;
}

namespace {

using PassingKey = std::pair<QString, qint64>;

struct DayRow {
    int uc = 0;
    bool lapStruck = false;
    bool periodStruck = false;
};

} // namespace

TimingSession::Healed TimingSession::heal(const QList<JournalPassing> &journal,
                                          const std::function<void(const PassingResult &, bool recovered)> &afterEach)
{
    Healed healed;
    // Runs that closed normally stored all they received: nothing to read.
    if (std::none_of(journal.cbegin(), journal.cend(), [](const JournalPassing &j) { return j.mayBeMissing; }))
        return healed;
    const QString day = DateKey::stored(m_state.timingDay);
    QHash<PassingKey, DayRow> rows;
    {
        QSqlQuery q =
            execSql(m_db, QStringLiteral("select tpid, ptimev, uc, del, delpe from practice where pdate=?"), {day});
        while (q.next())
            rows.insert({q.value(0).toString(), q.value(1).toLongLong()},
                        {q.value(2).toInt(), q.value(3).toString() == u'1', q.value(4).toString() == u'1'});
    }
    QSet<PassingKey> seen;
    {
        QSqlQuery q = execSql(m_db, QStringLiteral("select tpid, ptimev from sighting where pdate=?"), {day});
        while (q.next())
            seen.insert({q.value(0).toString(), q.value(1).toLongLong()});
    }

    // Where the first missing passing lies.
    QSet<PassingKey> missing;
    qsizetype firstMissing = -1;
    for (qsizetype i = 0; i < journal.size(); ++i) {
        const PassingKey key{journal[i].passing.tpid, journal[i].passing.ms};
        if (journal[i].mayBeMissing && !rows.contains(key) && !seen.contains(key)) {
            missing.insert(key);
            if (firstMissing < 0)
                firstMissing = i;
        }
    }
    if (firstMissing < 0)
        return healed;

    // Stored rows behind the first missing passing are timed again after it.
    QList<int> again;
    QList<PassingKey> struckLaps, struckPeriods;
    for (qsizetype i = firstMissing; i < journal.size(); ++i) {
        const auto row = rows.constFind({journal[i].passing.tpid, journal[i].passing.ms});
        if (row == rows.cend())
            continue;
        again.append(row->uc);
        if (row->lapStruck)
            struckLaps.append(row.key());
        if (row->periodStruck)
            struckPeriods.append(row.key());
    }

    const TimingState before = m_state;
    try {
        Transaction tx(m_db);
        // Through a table of their numbers: `uc` alone has no index, and a
        // delete per row made a long heal quadratic.
        execSql(m_db, QStringLiteral("create temp table if not exists healed (uc integer primary key)"));
        execSql(m_db, QStringLiteral("delete from temp.healed"));
        PreparedStatements sql(m_db);
        for (const int uc : std::as_const(again))
            sql.exec(QStringLiteral("insert or ignore into temp.healed (uc) values (?)"), {uc});
        for (const char *table : {"practice", "passinghealth"})
            execSql(
                m_db,
                QStringLiteral("delete from %1 where uc in (select uc from temp.healed)").arg(QLatin1String(table)));
        // The new rows take the numbers of the ones they replace, in journal
        // order, unless some other row holds a higher one.
        int counter = again.isEmpty() ? m_state.ucCounter : *std::min_element(again.cbegin(), again.cend()) - 1;
        counter = std::max(
            {counter, selectValue(m_db, QStringLiteral("select max(uc) from practice")).toInt(),
             selectValue(m_db, QStringLiteral("select max(uc) from practice2 where pdate<>?"), {day}).toInt()});
        m_state.ucCounter = counter;
        for (qsizetype i = firstMissing; i < journal.size(); ++i) {
            const DecodedPassing &p = journal[i].passing;
            const PassingKey key{p.tpid, p.ms};
            if (seen.contains(key))
                continue; // an unregistered car's passing stays what it was
            PassingResult r = m_processor.process(p.tpid, p.ms, p.signal);
            r.passingMs = p.ms;
            if (m_stored)
                m_stored->insert(key);
            const bool recovered = missing.contains(key);
            healed.recovered += recovered ? 1 : 0;
            healed.rederived += recovered ? 0 : 1;
            if (afterEach)
                afterEach(r, recovered);
        }
        reapplyStrikeouts(struckLaps, struckPeriods);
        m_processor.rebuildStandings();
        DayArchive::archive(m_db);
        tx.commit();
    } catch (...) {
        m_state = before;
        m_processor.forgetFold();
        // What the rolled-back passings added is read again when asked.
        m_stored.reset();
        throw;
    }
    m_state = m_processor.judgedState();
    return healed;
}

void TimingSession::reapplyStrikeouts(const QList<std::pair<QString, qint64>> &laps,
                                      const QList<std::pair<QString, qint64>> &periods)
{
    for (const auto &[tpid, ms] : laps) {
        const QVariant uc =
            selectValue(m_db, QStringLiteral("select uc from practice where tpid=? and ptimev=?"), {tpid, ms});
        if (!uc.isNull())
            Strikeout::strikeLap(m_db, uc.toInt());
    }
    // A period result struck out stays so while its passing still closes the period.
    for (const auto &[tpid, ms] : periods) {
        const QVariant ptime = selectValue(
            m_db, QStringLiteral("select ptime from practice where tpid=? and ptimev=? and period='1'"), {tpid, ms});
        if (!ptime.isNull())
            Strikeout::strikePeriod(m_db, tpid, ptime.toString());
    }
}
