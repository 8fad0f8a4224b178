#include "timing/passingprocessor.h"

#include "announce/announcementqueue.h"
#include "db/datekey.h"
#include "db/sql.h"
#include "db/transaction.h"
#include "settings/settings.h"

#include <QSqlQuery>

namespace {

// "+" keeps the planner off the pdate index: one rider's rows by (tpid, uc)
// are few, a day's rows are many.
const QString kPreviousColumns =
    QStringLiteral("select a.ptimev, a.ttimev, a.lap, a.sno, a.period, a.kbest, a.ksbest, a.ltimev, a.del,"
                   " a.l2timev, a.l3timev, a.l4timev,"
                   " c.l2time, c.l2timev, c.l3time, c.l3timev, c.l4time, c.l4timev, c.l5time, c.l5timev,"
                   " c.periodtv, c.lap"
                   " from practice a, sanka c"
                   " where +a.pdate=? and a.tpid=? and a.tpid=c.tpid order by a.uc desc limit 1");

} // namespace

PassingProcessor::PassingProcessor(QSqlDatabase db, const Settings &settings, TimingState &state,
                                   AnnouncementQueue &queue)
    : m_db(db), m_sql(db), m_riders(std::move(db)), m_settings(settings), m_state(state), m_queue(queue)
{
}

std::optional<PreviousPassing> PassingProcessor::lookUpPrevious(const QString &tpid) const
{
    QSqlQuery &q = m_sql.exec(kPreviousColumns, {DateKey::stored(m_state.timingDay), tpid});
    if (!q.next())
        return std::nullopt;
    PreviousPassing p;
    p.passingMs = q.value(0).toLongLong();
    p.totalMs = q.value(1).toLongLong();
    p.lap = q.value(2).toInt();
    p.run = q.value(3).toInt();
    p.period = q.value(4).toString();
    p.personalBest = q.value(5).toInt();
    p.sectionBest = q.value(6).toInt();
    p.laps.lapMs = q.value(7).toInt();
    p.laps.lapStruckOut = q.value(8).toString() == u'1';
    for (int i = 0; i < 3; ++i)
        p.laps.ms[i] = q.value(9 + i).toInt();
    for (int i = 0; i < 4; ++i) {
        p.bestRunText[i] = q.value(12 + 2 * i).toString();
        p.bestRunMs[i] = q.value(13 + 2 * i).toInt();
    }
    p.periodTotal = q.value(20).toLongLong();
    p.periodLaps = q.value(21).toInt();
    q.finish();
    return p;
}

PassingResult PassingProcessor::unregistered(const QString &tpid, qint64 passingMs)
{
    Transaction tx(m_db);
    m_riders.addUnregistered(tpid);
    m_sql.exec(QStringLiteral("insert into sighting (pdate, tpid, ptimev) values (?,?,?)"),
               {DateKey::stored(m_state.timingDay), tpid, passingMs});
    tx.commit();
    PassingResult r;
    r.kind = PassingResult::Kind::Unregistered;
    r.tpid = tpid;
    r.text = m_settings.Mitouroku;
    r.queued = true;
    m_queue.append(r.text);
    return r;
}

PassingResult PassingProcessor::process(const QString &tpid, qint64 passingMs)
{
    const std::optional<Rider> rider = m_riders.find(tpid);
    if (!rider)
        return unregistered(tpid, passingMs);
    const RiderInfo info{rider->unamek, rider->tpno.isNull() ? QString() : rider->tpno.toString(), rider->payd,
                         rider->syori, rider->ksound};
    // With members only an unpaid rider is not counted, whatever came before.
    const bool membersOnly = m_settings.Pay == 0;
    const std::optional<PreviousPassing> previous =
        membersOnly && rider->payd != u'Y' ? std::nullopt : lookUpPrevious(tpid);
    const PassingDecision d = decidePassing(info, previous, decisionInputs(m_settings, m_state), passingMs);
    if (d.kind == PassingKind::NotCounted)
        return {};

    Transaction tx(m_db);
    write(tpid, *rider, d, passingMs);
    tx.commit();

    // Committed: now the rest of the program may see it.
    m_state = d.state;
    for (SoundRequest s : d.said.sounds)
        m_queue.raise(s);
    if (d.queued)
        m_queue.append(d.said.text);
    PassingResult result;
    result.kind = d.kind;
    result.uc = d.uc;
    result.text = d.said.text;
    result.queued = d.queued;
    return result;
}

void PassingProcessor::write(const QString &tpid, const Rider &rider, const PassingDecision &d, qint64 passingMs)
{
    const AnnouncedPassing &a = d.announced;
    if (d.kind == PassingKind::First) {
        m_sql.exec(
            QStringLiteral("insert into sanka (tpid,uname,clas,ptimev,payd,periodt,periodtv,PERIPTIME,Lap,blap,"
                           "blapt,blapv,blappt,kdp,l2lap,l2time,l2timev,l3lap,l3time,l3timev,l4lap,l4time,l4timev,"
                           "l5lap,l5time,l5timev,kdisp) values (?,?,?,?,?,'',0,'',0,0,'0',0,'',?,'','0.000',0,'',"
                           "'0.000',0,'0','0.000',0,'0','0.000',0,'0')"),
            {tpid, rider.uname, rider.clas, passingMs, rider.payd, rider.kdp});
    }
    if (d.replacesPeriodResult) {
        m_sql.exec(QStringLiteral("update sanka set periodt=?,periodtv=?,periptime=?,lap=? where tpid=?"),
                   {a.totalText, d.totalMs, d.clock, a.lap, tpid});
    }

    m_sql.exec(
        QStringLiteral("insert into practice (uc,pdate,tpid,ptime,ptimev,ltime,ltimev,lap,sno,tpno,uname,ttime,"
                       "ttimev,clas,L2Time,L2Timev,L3Time,L3Timev,L4Time,L4Timev,L5Time,L5Timev,period,del,delpe,"
                       "mukou,kbest,ksbest) values (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,'0','0','0',?,?)"),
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
         a.periodMark,   d.personalBest,
         d.sectionBest});

    if (!d.runBests.isEmpty()) {
        QStringList sets;
        QVariantList binds;
        for (const RunBestUpdate &u : d.runBests) {
            sets << QStringLiteral("L%1lap=?,L%1time=?,L%1Timev=?").arg(u.length);
            binds << u.range << u.text << u.ms;
        }
        binds << tpid;
        m_sql.exec(QStringLiteral("update sanka set ") + sets.join(u',') + QStringLiteral(" where tpid=?"), binds);
    }

    if (d.replacesBestLap) {
        m_sql.exec(QStringLiteral("update sanka set blap=?,blapt=?,blapv=?,blappt=? where tpid=?"),
                   {a.lap, a.lapText, d.lapMs, d.clock, tpid});
    }
}
