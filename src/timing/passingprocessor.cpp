/*
 * Runs one decoded passing end to end. It looks up the rider, judges the passing with
 * decidePassing() against the day's fold, and writes the practice row, the sanka row and any
 * signal row in one transaction. After that it publishes the new state and the announcement. The
 * fold is cached and checked against a change count kept by temporary triggers on practice; a
 * count that moved, or one that is unknown (-1), makes fold() read the whole day again through
 * foldDay().
 */
#include "timing/passingprocessor.h"

#include "announce/announcementqueue.h"
#include "announce/composition.h"
#include "db/datekey.h"
#include "db/sql.h"
#include "db/transaction.h"
#include "settings/settings.h"
#include "timing/standings.h"

#include <QSqlQuery>

// m_db and m_sql copy db before m_riders moves it; members initialise in declaration order, and
// that order keeps this sequence.
PassingProcessor::PassingProcessor(QSqlDatabase db, const Settings &settings, TimingState &state,
                                   AnnouncementQueue &queue, SpokenLanguage language)
    : m_db(db), m_sql(db), m_riders(std::move(db)), m_settings(settings), m_language(language), m_state(state),
      m_queue(queue)
{
}

// The day's rows count their own changes: every writer of `practice` —
// strike-outs, renames, the day change, the statement box — moves the count,
// and nothing else does (a car nobody owns, a rider edited at the desk). The
// triggers live on this connection only, and a table made anew (tableupdate)
// loses them: then they are made again, and the fold read again.
void PassingProcessor::countPracticeChanges() const
{
    // Each statement uses "if not exists" or a guard, so a repeat call after the temp objects
    // vanished rebuilds them without adding a second counter row.
    execSql(m_db, QStringLiteral("create temp table if not exists practiceversion (n integer)"));
    execSql(m_db, QStringLiteral("insert into temp.practiceversion (n) select 0 where not exists "
                                 "(select 1 from temp.practiceversion)"));
    for (const char *event : {"insert", "update", "delete"})
        execSql(m_db, QStringLiteral("create temp trigger if not exists practiceversion_%1 after %1 on main.practice "
                                     "begin update practiceversion set n = n + 1; end")
                          .arg(QLatin1String(event)));
}

qint64 PassingProcessor::changes() const
{
    // The triggers are made lazily, either on the first call or after a check found them gone.
    if (!m_counting) {
        try {
            countPracticeChanges();
            m_counting = true;
        } catch (const DbError &) {
            return -1; // not counted: the fold is read every time, slower but right
        }
    }
    try {
        QSqlQuery &q =
            m_sql.exec(QStringLiteral("select (select n from temp.practiceversion), (select count(*) "
                                      "from sqlite_temp_master where type='trigger' and tbl_name='practice')"));
        // A missing counter row reads as null and gives -1, as a failed query does.
        const bool read = q.next() && !q.value(0).isNull();
        const qint64 n = read ? q.value(0).toLongLong() : -1;
        // All three triggers must still exist; fewer means the table was made anew and writes may
        // have gone uncounted.
        const bool counted = read && q.value(1).toInt() == 3;
        q.finish();
        if (counted)
            return n;
    } catch (const DbError &) {
    }
    m_counting = false; // rolled back with a transaction, or the table was made anew
    return -1;
}

const DayFold &PassingProcessor::fold()
{
    const qint64 now = changes();
    // An unknown count never matches, so while it is -1 every call reads the day again.
    if (now != m_foldChanges || now < 0) {
        m_fold = foldDay(m_db);
        m_foldChanges = now;
    }
    return m_fold;
}

void PassingProcessor::rebuildStandings()
{
    m_fold = foldDay(m_db);
    // The fold is marked stale before writing, so if writeStandings() throws, the next fold()
    // reads the day again.
    m_foldChanges = -1;
    writeStandings(m_db, m_fold);
    m_foldChanges = changes();
}

TimingState PassingProcessor::judgedState()
{
    // The bests come from the fold rather than m_state, so strike-outs made since the last passing
    // are reflected.
    TimingState s = m_state;
    const DayFold &day = fold();
    s.overallBestLap = day.overallBestLap();
    s.overallBestRun = day.overallBestRun(runLength(m_settings.Clapsu));
    s.dayHasPassings = day.hadOverallBest();
    return s;
}

void PassingProcessor::sighted(const QString &tpid, qint64 passingMs)
{
    m_sql.exec(QStringLiteral("insert into sighting (pdate, tpid, ptimev) values (?,?,?)"),
               {DateKey::stored(m_state.timingDay), tpid, passingMs});
}

PassingResult PassingProcessor::unregistered(const QString &tpid, qint64 passingMs)
{
    // The registry entry and the sighting commit together, and the text is queued only after the
    // commit.
    Transaction tx(m_db);
    m_riders.addUnregistered(tpid);
    sighted(tpid, passingMs);
    tx.commit();
    PassingResult r;
    r.kind = PassingResult::Kind::Unregistered;
    r.tpid = tpid;
    r.text = unregisteredText(m_settings, m_language);
    r.queued = true;
    m_queue.append(r.text);
    return r;
}

PassingResult PassingProcessor::process(const QString &tpid, qint64 passingMs,
                                        const std::optional<PassingSignal> &signal)
{
    const std::optional<Rider> rider = m_riders.find(tpid);
    if (!rider)
        return unregistered(tpid, passingMs);
    // A null tpno gives an empty number, so this passing makes no bests.
    RiderInfo info{rider->unamek, rider->tpno.isNull() ? QString() : rider->tpno.toString(), rider->payd, rider->syori,
                   rider->ksound};
    if (m_language == SpokenLanguage::English)
        info.englishName = englishName(rider->uname, m_riders.englishReading(tpid));
    const TimingState judged = judgedState();
    // With members only an unpaid rider is not counted, whatever came before.
    const bool membersOnly = m_settings.membersOnly();
    // With no previous passing, decidePassing() refuses the unpaid rider, so earlier passings
    // cannot make that rider count.
    const std::optional<PreviousPassing> previous =
        membersOnly && rider->payd != u'Y' ? std::nullopt : m_fold.previous(tpid);
    const PassingDecision d = decidePassing(info, previous, decisionInputs(m_settings, judged, m_language), passingMs);
    if (d.kind == PassingKind::NotCounted) {
        sighted(tpid, passingMs);
        return {};
    }

    // Should the rows not be written, the fold is read again next time.
    const bool newParticipant = m_fold.add(storedPassing(d, tpid, rider->uname, rider->clas, passingMs));
    m_foldChanges = -1;
    Transaction tx(m_db);
    write(tpid, *rider, d, passingMs, m_fold, newParticipant, signal);
    tx.commit();
    // Read after the commit, the count includes this insert, so the next fold() keeps the fold it
    // already holds.
    m_foldChanges = changes();

    // Committed: now the rest of the program may see it.
    m_state = d.state;
    m_queue.announce(d.said, d.queued);
    PassingResult result;
    result.kind = d.kind;
    result.uc = d.uc;
    result.text = d.said.text;
    result.queued = d.queued;
    result.tpid = tpid;
    result.passingMs = passingMs;
    result.signal = signal;
    return result;
}

void PassingProcessor::write(const QString &tpid, const Rider &rider, const PassingDecision &d, qint64 passingMs,
                             const DayFold &after, bool newParticipant, const std::optional<PassingSignal> &signal)
{
    const AnnouncedPassing &a = d.announced;
    m_sql.exec(
        QStringLiteral("insert into practice (uc,pdate,tpid,ptime,ptimev,ltime,ltimev,lap,sno,tpno,uname,ttime,"
                       "ttimev,clas,L2Time,L2Timev,L3Time,L3Timev,L4Time,L4Timev,L5Time,L5Timev,period,del,delpe,"
                       "mukou,kbest,ksbest) values (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,'0',?,'0',?,?)"),
        {d.uc,           DateKey::stored(d.state.timingDay),
         tpid,           d.clock,
         passingMs,      a.lapText,
         d.lapMs,        a.lap,
         a.run,          rider.tpno,
         rider.uname,    a.totalText,
         d.totalMs,      rider.clas,
         d.laps.text(0), d.laps.ms[0],
         d.laps.text(1), d.laps.ms[1],
         d.laps.text(2), d.laps.ms[2],
         d.laps.text(3), d.laps.ms[3],
         a.periodMark,   d.periodStruckOut ? QStringLiteral("1") : QStringLiteral("0"),
         d.personalBest, d.sectionBest});

    // add() has just put this tpid in the fold, so the pointer is not null.
    const RiderStanding &standing = *after.rider(tpid);
    // A new participant gets a sanka row and the others are updated. A first passing inserts only,
    // while a later passing under a new name or class does both; the update matches every row of
    // the tpid.
    if (newParticipant) {
        m_sql.exec(StandingRow::insertSql(),
                   StandingRow::insertValues({tpid, rider.uname, rider.clas}, standing, rider.payd, rider.kdp));
    }
    if (!newParticipant || d.kind != PassingKind::First)
        m_sql.exec(StandingRow::updateSql(), StandingRow::updateValues(tpid, standing));
    // Decoder hits and strength are stored under the passing's uc only when the decoder supplied
    // them.
    if (signal) {
        m_sql.exec(QStringLiteral("insert into passinghealth (uc,pdate,tpid,hits,strength) values (?,?,?,?,?)"),
                   {d.uc, DateKey::stored(d.state.timingDay), tpid, signal->hits, signal->strength});
    }
}
