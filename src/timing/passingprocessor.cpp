#include "timing/passingprocessor.h"

#include "announce/announcementqueue.h"
#include "db/datekey.h"
#include "db/sql.h"
#include "db/transaction.h"
#include "settings/settings.h"
#include "timing/consecutivelaps.h"
#include "timing/periodrule.h"
#include "timing/timetext.h"

#include <QSqlQuery>

struct PassingProcessor::Rider {
    QString uname, reading, number, clas, payd, syori, ksound, kdp;
    QVariant tpno;
};

// The rider's newest passing of the day with the rider's standings row.
struct PassingProcessor::Previous {
    qint64 passingMs = 0;
    qint64 totalMs = 0;
    int lap = 0;
    int run = 0;
    QString period;
    int personalBest = 0;
    int sectionBest = 0;
    PreviousLaps laps;
    std::array<QString, 4> bestRunText; // sanka L2Time ... L5Time
    std::array<int, 4> bestRunMs{};     // sanka L2Timev ... L5Timev
    qint64 periodTotal = 0;
    int periodLaps = 0;
};

namespace {

const QString kPreviousColumns =
    QStringLiteral("select a.ptimev, a.ttimev, a.lap, a.sno, a.period, a.kbest, a.ksbest, a.ltimev, a.del,"
                   " a.l2timev, a.l3timev, a.l4timev,"
                   " c.l2time, c.l2timev, c.l3time, c.l3timev, c.l4time, c.l4timev, c.l5time, c.l5timev,"
                   " c.periodtv, c.lap"
                   " from practice a, puser b, sanka c"
                   " where a.pdate=? and a.tpid=? and a.tpid=b.tpid and a.tpid=c.tpid");
const QString kOrderNewest = QStringLiteral(" order by a.uc desc limit 1");

// Lap limits in ms; a text that is not a number keeps the default limit.
qint64 limitMs(const QString &seconds, double fallback)
{
    bool ok = false;
    const double v = seconds.trimmed().toDouble(&ok);
    return qRound64((ok ? v : fallback) * 1000.0);
}

} // namespace

PassingProcessor::PassingProcessor(QSqlDatabase db, const Settings &settings, TimingState &state,
                                   AnnouncementQueue &queue)
    : m_db(db), m_sql(std::move(db)), m_settings(settings), m_state(state), m_queue(queue)
{
}

bool PassingProcessor::lookUpPrevious(const QString &tpid, Previous &p) const
{
    const bool membersOnly = m_settings.Pay == 0;
    QSqlQuery &q =
        m_sql.exec(kPreviousColumns + (membersOnly ? QStringLiteral(" and b.payd='Y'") : QString()) + kOrderNewest,
                   {DateKey::stored(m_state.timingDay), tpid});
    if (!q.next())
        return false;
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
    return true;
}

PassingResult PassingProcessor::unregistered(const QString &tpid)
{
    Transaction tx(m_db);
    m_sql.exec(QStringLiteral("insert into puser (tpid,kdp,ksound,syori,payd) values (?,'0','0','N','N')"), {tpid});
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
    QSqlQuery &riderQuery = m_sql.exec(
        QStringLiteral("select uname, unamek, tpno, clas, payd, syori, ksound, kdp from puser where tpid=?"), {tpid});
    if (!riderQuery.next())
        return unregistered(tpid);
    Rider rider;
    rider.uname = riderQuery.value(0).toString();
    rider.reading = riderQuery.value(1).toString();
    rider.tpno = riderQuery.value(2);
    rider.number = rider.tpno.isNull() ? QString() : rider.tpno.toString();
    rider.clas = riderQuery.value(3).toString();
    rider.payd = riderQuery.value(4).toString();
    rider.syori = riderQuery.value(5).toString();
    rider.ksound = riderQuery.value(6).toString();
    rider.kdp = riderQuery.value(7).toString();
    riderQuery.finish();

    Previous prev;
    const bool hasPrevious = lookUpPrevious(tpid, prev);
    const bool membersOnly = m_settings.Pay == 0;
    if (!hasPrevious && membersOnly && rider.payd != u'Y')
        return {}; // not counted: nothing stored, nothing said

    // Work on copies; they become real only once the rows are committed.
    TimingState state = m_state;
    const int n = runLength(m_settings.Clapsu);

    AnnouncedPassing a;
    a.reading = rider.reading;
    a.number = rider.number;
    PassingResult result;
    int lapMs = 0;
    qint64 totalMs = 0;
    int personalBest = 0, sectionBest = 0;
    ConsecutiveTimes laps;
    QString incomingMark = QStringLiteral("0");
    QString totalText = QStringLiteral("0.000");

    if (!hasPrevious) {
        result.kind = PassingResult::Kind::First;
        a.status = LapStatus::Max;
        a.run = 1;
        totalText = QStringLiteral("0");
    } else {
        const qint64 lap = passingMs - prev.passingMs;
        if (limitMs(m_settings.Mint, 5) > lap)
            a.status = LapStatus::Min;
        else
            a.status = limitMs(m_settings.Maxt, 15) >= lap ? LapStatus::Ok : LapStatus::Max;

        if (a.status != LapStatus::Ok) {
            result.kind = PassingResult::Kind::Restart;
            a.run = prev.run + 1;
            personalBest = prev.personalBest;
        } else {
            result.kind = PassingResult::Kind::Lap;
            a.lap = prev.lap + 1;
            a.run = prev.run;
            lapMs = int(lap);
            totalMs = lap + prev.totalMs;
            totalText = timeText(int(totalMs));
            incomingMark = prev.period;
            laps = consecutiveTimes(lapMs, a.lap, prev.laps);
            personalBest = prev.personalBest;
            sectionBest = prev.sectionBest;
            if (!rider.number.isEmpty()) {
                if (prev.sectionBest == 0 || lapMs < prev.sectionBest) {
                    sectionBest = lapMs;
                    a.sectionBest = true;
                }
                if (prev.personalBest == 0 || lapMs < prev.personalBest) {
                    personalBest = lapMs;
                    a.personalBest = true;
                    a.sectionBest = false;
                }
                if (state.overallBestLap == 0 || lapMs <= state.overallBestLap) {
                    state.overallBestLap = lapMs;
                    a.overallBest = true;
                    a.personalBest = false;
                    a.sectionBest = false;
                }
            }
        }
    }
    a.lapText = lapMs == 0 ? QStringLiteral("0.000") : timeText(lapMs);
    a.totalText = totalText;

    const QString clock = clockText(int(passingMs));
    const int uc = ++state.ucCounter;

    Transaction tx(m_db);
    if (result.kind == PassingResult::Kind::First) {
        m_sql.exec(
            QStringLiteral("insert into sanka (tpid,uname,clas,ptimev,payd,periodt,periodtv,PERIPTIME,Lap,blap,"
                           "blapt,blapv,blappt,kdp,l2lap,l2time,l2timev,l3lap,l3time,l3timev,l4lap,l4time,l4timev,"
                           "l5lap,l5time,l5timev,kdisp) values (?,?,?,?,?,'',0,'',0,0,'0',0,'',?,'','0.000',0,'',"
                           "'0.000',0,'0','0.000',0,'0','0.000',0,'0')"),
            {tpid, rider.uname, rider.clas, passingMs, rider.payd, rider.kdp});
    }

    const PeriodDecision period =
        periodRule(m_settings.PeriodTime, totalMs, a.lap, incomingMark, prev.periodTotal, prev.periodLaps);
    a.periodMark = period.mark;
    if (period.replacesStored) {
        m_sql.exec(QStringLiteral("update sanka set periodt=?,periodtv=?,periptime=?,lap=? where tpid=?"),
                   {totalText, totalMs, clock, a.lap, tpid});
    }

    // Run bests over the announced length.
    const int v = laps.forLength(n);
    if (v > 0) {
        const int stored = hasPrevious ? prev.bestRunMs[n - 2] : 0;
        a.personalRunBest = !(stored != 0 && stored <= v);
        if (state.overallBestRun != 0 && state.overallBestRun <= v) {
            // not a new overall run best
        } else {
            state.overallBestRun = v;
            a.overallRunBest = true;
            a.personalRunBest = false;
        }
        a.runTimeText = timeText(v);
        a.overallRunTimeText = timeText(state.overallBestRun);
    }

    m_sql.exec(
        QStringLiteral("insert into practice (uc,pdate,tpid,ptime,ptimev,ltime,ltimev,lap,sno,tpno,uname,ttime,"
                       "ttimev,clas,L2Time,L2Timev,L3Time,L3Timev,L4Time,L4Timev,L5Time,L5Timev,period,del,delpe,"
                       "mukou,kbest,ksbest) values (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,'0','0','0',?,?)"),
        {uc,           DateKey::stored(state.timingDay),
         tpid,         clock,
         passingMs,    a.lapText,
         lapMs,        a.lap,
         a.run,        rider.tpno,
         rider.uname,  totalText,
         totalMs,      rider.clas,
         laps.text(0), laps.ms[0],
         laps.text(1), laps.ms[1],
         laps.text(2), laps.ms[2],
         laps.text(3), laps.ms[3],
         a.periodMark, personalBest,
         sectionBest});

    if (a.lap > 1) {
        // Each length's best is kept whatever length is announced; a time that
        // holds a struck-out lap is no best.
        QStringList sets;
        QVariantList binds;
        for (int i = 0; i < 4; ++i) {
            const int value = qMax(0, laps.ms[i]);
            if ((value != 0 && value < prev.bestRunMs[i]) || prev.bestRunText[i] == QStringLiteral("0.000")) {
                const int len = i + 2;
                sets << QStringLiteral("L%1lap=?,L%1time=?,L%1Timev=?").arg(len);
                binds << (value ? laps.range[i] : QString()) << (value ? laps.text(i) : QStringLiteral("0.000"))
                      << value;
            }
        }
        if (!sets.isEmpty()) {
            binds << tpid;
            m_sql.exec(QStringLiteral("update sanka set ") + sets.join(u',') + QStringLiteral(" where tpid=?"), binds);
        }
    }

    if (a.personalBest || a.overallBest || result.kind == PassingResult::Kind::First) {
        m_sql.exec(QStringLiteral("update sanka set blap=?,blapt=?,blapv=?,blappt=? where tpid=?"),
                   {a.lap, a.lapText, lapMs, clock, tpid});
    }

    const Composition c = compose(a, m_settings, state.totalInterval, state.dayHasPassings);
    tx.commit();

    // Committed: now the rest of the program may see it.
    if (c.firstOverallBest)
        state.dayHasPassings = true;
    m_state = state;
    for (SoundRequest s : c.sounds)
        m_queue.raise(s);
    result.uc = uc;
    result.text = c.text;
    const bool firstPassing = result.kind == PassingResult::Kind::First;
    result.queued = (firstPassing || rider.syori == u'Y') && (firstPassing || rider.ksound != u'1');
    if (result.queued)
        m_queue.append(c.text);
    return result;
}
