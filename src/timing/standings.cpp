#include "timing/standings.h"

#include "db/datekey.h"
#include "db/daypassings.h"
#include "db/sql.h"
#include "db/transaction.h"
#include "riders/riderregistry.h"

#include <QHash>
#include <QSet>
#include <QSqlQuery>

#include <array>

namespace {

struct Participant {
    QString tpid, uname, clas;
    bool operator==(const Participant &) const = default;
};

size_t qHash(const Participant &p, size_t seed = 0)
{
    return qHashMulti(seed, p.tpid, p.uname, p.clas);
}

QList<Participant> participants(const QSqlDatabase &db, const QString &sql, const QVariantList &binds)
{
    QSqlQuery q = execSql(db, sql, binds);
    QList<Participant> out;
    while (q.next())
        out.append({q.value(0).toString(), q.value(1).toString(), q.value(2).toString()});
    return out;
}

// Per-participant writes of a rebuild: one failing rider must not stop the others.
void guarded(const QSqlDatabase &db, const QString &sql, const QVariantList &binds)
{
    try {
        execSql(db, sql, binds);
    } catch (const DbError &) {
    }
}

QString lapRange(int lastLap, int n)
{
    return QStringLiteral("%1-%2").arg(lastLap - (n - 1)).arg(lastLap);
}

} // namespace

namespace {

struct RunBest {
    QString lap = QStringLiteral("0"), time = QStringLiteral("0.000");
    int ms = 0;
};

struct LapBest {
    int lap = 0, ms = 0;
    QString text, clock;
};

// One rider's standings, built up passing by passing.
struct Standing {
    qint64 firstMs = 0;
    QString periodt, periptime;
    qint64 periodtv = 0;
    int periodLap = 0;
    LapBest best, struckBest;
    int personalBest = 0;
    std::array<RunBest, 4> runs;
};

struct StoredPassing {
    QString tpid, uname, clas, clock, lapText, totalText, period, number;
    qint64 passingMs = 0, totalMs = 0;
    int lapMs = 0, lap = 0;
    bool lapStruckOut = false, periodStruckOut = false;
    std::array<QString, 4> runText;
    std::array<int, 4> runMs{};
};

StoredPassing storedPassing(const QSqlQuery &q)
{
    StoredPassing p;
    p.tpid = q.value(0).toString();
    p.uname = q.value(1).toString();
    p.clas = q.value(2).toString();
    p.clock = q.value(3).toString();
    p.passingMs = q.value(4).toLongLong();
    p.lapText = q.value(5).toString();
    p.lapMs = q.value(6).toInt();
    p.lap = q.value(7).toInt();
    p.totalText = q.value(8).toString();
    p.totalMs = q.value(9).toLongLong();
    p.period = q.value(10).toString();
    p.periodStruckOut = q.value(11).toString() != u'0';
    p.lapStruckOut = q.value(12).toString() != u'0';
    p.number = q.value(13).isNull() ? QString() : q.value(13).toString();
    for (int i = 0; i < 4; ++i) {
        p.runText[i] = q.value(14 + 2 * i).toString();
        p.runMs[i] = q.value(15 + 2 * i).toInt();
    }
    return p;
}

void take(LapBest &best, const StoredPassing &p)
{
    best = {p.lap, p.lapMs, p.lapText, p.clock};
}

// Most laps, then least total; of two equal results the later one, as live
// timing replaces a stored result by an equal one.
void addPeriod(Standing &s, const StoredPassing &p)
{
    if (p.period != u'1' || p.periodStruckOut)
        return;
    if (s.periodtv == 0 || p.lap > s.periodLap || (p.lap == s.periodLap && p.totalMs <= s.periodtv)) {
        s.periodt = p.totalText;
        s.periodtv = p.totalMs;
        s.periptime = p.clock;
        s.periodLap = p.lap;
    }
}

// The fastest lap, struck-out laps only when there is nothing else. Of two
// equal laps live timing keeps the first, unless the later one also equals
// the day's overall best (numbered riders' laps): that one takes it over.
void addLap(Standing &s, const StoredPassing &p, int &overallBest)
{
    if (p.lapMs <= 0)
        return;
    if (p.lapStruckOut) {
        if (s.struckBest.ms == 0 || p.lapMs < s.struckBest.ms)
            take(s.struckBest, p);
        return;
    }
    bool takes = s.best.ms == 0 || p.lapMs < s.best.ms;
    if (!p.number.isEmpty()) {
        const bool personal = s.personalBest == 0 || p.lapMs < s.personalBest;
        const bool overall = overallBest == 0 || p.lapMs <= overallBest;
        if (personal)
            s.personalBest = p.lapMs;
        if (overall)
            overallBest = p.lapMs;
        takes = takes || (overall && p.lapMs == s.best.ms);
    }
    if (takes)
        take(s.best, p);
}

// The fastest run of each length; of equal runs the first, as live timing
// keeps it. Runs holding a struck-out lap are negative and left out.
void addRuns(Standing &s, const StoredPassing &p)
{
    for (int i = 0; i < 4; ++i) {
        RunBest &r = s.runs[i];
        const int v = p.runMs[i];
        if (v > 0 && (r.ms == 0 || v < r.ms))
            r = {lapRange(p.lap, i + 2), p.runText[i], v};
    }
}

} // namespace

void setsanka(const QSqlDatabase &db)
{
    // Read in passing order so that ties go the way they went live: ranking
    // the day afresh would pick the other of two equal laps after a restart.
    QHash<QString, Standing> standings;
    QList<Participant> participantRows; // one per transponder, name and class
    QSet<Participant> seen;
    int overallBest = 0;
    QSqlQuery q = execSql(db, QStringLiteral("select tpid, uname, clas, ptime, ptimev, ltime, ltimev, lap, ttime,"
                                             " ttimev, period, delpe, del, tpno, l2time, l2timev, l3time, l3timev,"
                                             " l4time, l4timev, l5time, l5timev from practice order by uc"));
    while (q.next()) {
        const StoredPassing p = storedPassing(q);
        const Participant who{p.tpid, p.uname, p.clas};
        if (!seen.contains(who)) {
            seen.insert(who);
            participantRows.append(who);
        }
        const bool first = !standings.contains(p.tpid);
        Standing &s = standings[p.tpid];
        if (first || p.passingMs < s.firstMs)
            s.firstMs = p.passingMs;
        addPeriod(s, p);
        addLap(s, p, overallBest);
        addRuns(s, p);
    }
    q.finish();

    Transaction tx(db);
    execSql(db, QStringLiteral("delete from sanka"));
    const RiderRegistry registry(db);
    for (const Participant &who : std::as_const(participantRows)) {
        const Standing &s = standings[who.tpid];
        const std::optional<Rider> r = registry.find(who.tpid);
        const LapBest &best = s.best.ms > 0 ? s.best : s.struckBest;
        QVariantList values = {who.tpid,
                               who.uname,
                               who.clas,
                               s.firstMs,
                               r ? r->payd : QString(),
                               s.periodt,
                               s.periodtv,
                               s.periptime,
                               s.periodLap,
                               best.lap,
                               best.text,
                               best.ms,
                               best.clock,
                               r ? r->kdp : QString()};
        for (const RunBest &run : s.runs)
            values << run.lap << run.time << run.ms;
        guarded(db,
                QStringLiteral("insert into sanka (tpid,uname,clas,ptimev,payd,periodt,periodtv,PERIPTIME,Lap,blap,"
                               "blapt,blapv,blappt,kdp,l2lap,l2time,l2timev,l3lap,l3time,l3timev,l4lap,l4time,l4timev,"
                               "l5lap,l5time,l5timev,kdisp) values (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,"
                               "?,'0')"),
                values);
    }
    tx.commit();
}

void setsankawork(const QSqlDatabase &db, const QDate &workingDate, const QString &classChoice, int n)
{
    // The archive and the running day's passings together, each once: a day
    // being timed is in both, and either may hold passings the other lacks.
    const QString passings = DayPassings::gather(db, workingDate, workingDate);
    const bool oneClass = classChoice != kAllClasses;
    const QString classFilter = oneClass ? QStringLiteral(" and clas=?") : QString();
    const QString day = DateKey::stored(workingDate);
    // Values for "pdate=? [and clas=?]".
    const QVariantList dayAndClass = oneClass ? QVariantList{day, classChoice} : QVariantList{day};

    Transaction tx(db);
    execSql(db, QStringLiteral("delete from sankawork"));
    const QList<Participant> riders = participants(db,
                                                   QStringLiteral("select tpid, uname, clas, max(uc) from ") +
                                                       passings + QStringLiteral(" where pdate=?") + classFilter +
                                                       QStringLiteral(" group by tpid order by tpid"),
                                                   dayAndClass);
    for (const Participant &p : riders) {
        guarded(db, QStringLiteral("insert into sankawork (tpid,uname,clas,pdate,ptimev,kdisp) values (?,?,?,?,0,'0')"),
                {p.tpid, p.uname, p.clas, day});
    }
    const RiderRegistry registry(db);
    for (const Participant &p : riders) {
        const std::optional<Rider> r = registry.find(p.tpid);
        guarded(db, QStringLiteral("update sankawork set payd=? where tpid=?"), {r ? r->payd : QString(), p.tpid});
    }
    const QString bestRun = QStringLiteral("select lap, l%1time, l%1timev, ptimev from ").arg(n) + passings +
                            QStringLiteral(" where tpid=? and pdate=? and l%1timev>0").arg(n) + classFilter +
                            QStringLiteral(" order by l%1timev, uc limit 1").arg(n);
    const QString updateRun =
        QStringLiteral("update sankawork set L%1lap=?,l%1time=?,L%1timev=?,ptimev=? where tpid=?").arg(n);
    for (const Participant &p : riders) {
        QSqlQuery run = execSql(db, bestRun, QVariantList{p.tpid} + dayAndClass);
        if (run.next())
            guarded(db, updateRun,
                    {lapRange(run.value(0).toInt(), n), run.value(1), run.value(2), run.value(3), p.tpid});
        else
            guarded(db, updateRun, {QStringLiteral("0"), QStringLiteral("0.000"), 0, 0, p.tpid});
    }

    execSql(db,
            QStringLiteral("update clapdata set tpid='',uname='',clas='',pdate=null,ptime='0.000',clapt='',claptv=0,"
                           "L1='',L1v=0,L1p=0,L2='',L2v=0,L2p=0,L3='',L3v=0,L3p=0,L4='',L4v=0,L4p=0,"
                           "L5='',L5v=0,L5p=0"));

    QSqlQuery reportRiders = execSql(db, QStringLiteral("select tpid from sankawork") +
                                             QStringLiteral(" where L%1Timev>0 order by rowid").arg(n));
    QStringList reported;
    while (reportRiders.next())
        reported << reportRiders.value(0).toString();

    // The report row shows the rider's best run: its closing passing and the
    // laps before it, newest first.
    const QString closing =
        QStringLiteral("select uc, tpid, uname, clas, pdate, ptime, l%1time, l%1timev from ").arg(n) + passings +
        QStringLiteral(" where tpid=? and pdate=? and l%1timev>0").arg(n) + classFilter +
        QStringLiteral(" order by l%1timev, uc limit 1").arg(n);
    const QString lapsBack = QStringLiteral("select ltime, ltimev, lap from ") + passings +
                             QStringLiteral(" where tpid=? and pdate=?") + classFilter +
                             QStringLiteral(" and uc<=? order by uc desc limit ?");
    QStringList slots;
    for (int j = 1; j <= 5; ++j)
        slots << QStringLiteral("L%1=?,L%1v=?,L%1p=?").arg(j);
    const QString fill = QStringLiteral("update clapdata set tpid=?,uname=?,clas=?,pdate=?,ptime=?,clapt=?,claptv=?,") +
                         slots.join(u',') + QStringLiteral(" where uc=?");

    int k = 0;
    for (const QString &tpid : std::as_const(reported)) {
        ++k;
        QSqlQuery c = execSql(db, closing, QVariantList{tpid} + dayAndClass);
        if (!c.next())
            continue;
        QVariantList values = {c.value(1), c.value(2), c.value(3), c.value(4), c.value(5), c.value(6), c.value(7)};
        QSqlQuery back = execSql(db, lapsBack, QVariantList{tpid} + dayAndClass + QVariantList{c.value(0), n});
        QVariantList slot = {QStringLiteral("0.000"), 0, QString()};
        for (int j = 1; j <= 5; ++j) {
            if (j <= n && back.next())
                slot = {back.value(0), back.value(1), back.value(2)};
            else if (j > n)
                slot = {QStringLiteral("0.000"), 0, QString()};
            // past the oldest row the last one repeats
            values << slot;
        }
        values << k;
        execSql(db, fill, values);
    }
    tx.commit();
}
