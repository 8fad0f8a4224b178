/*
 * Writes standings tables from the day's passings. foldDay() replays practice in uc order through
 * a DayFold, and writeStandings() refills sanka from a fold with one insert per participant.
 * setsankawork() builds one day's report for one class or all. It writes per-rider rows to
 * sankawork with each rider's best n-lap run, then clapdata rows for the reported riders holding
 * the best run's closing passing and the laps before it. Per-rider writes are guarded so that one
 * failing row leaves the rest in place.
 */
#include "timing/standings.h"

#include "db/datekey.h"
#include "db/daypassings.h"
#include "db/sql.h"
#include "db/transaction.h"
#include "riders/riderregistry.h"

#include <QHash>
#include <QSqlQuery>

#include <array>

namespace {

struct Participant {
    QString tpid, uname, clas;
    bool operator==(const Participant &) const = default;
};

// Reads the first three columns of every result row as tpid, name and class.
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
    // A DbError is swallowed, and that rider's row is left absent or unchanged.
    try {
        execSql(db, sql, binds);
    } catch (const DbError &) {
    }
}

QString lapRange(int lastLap, int n)
{
    // The n laps ending at lastLap: lastLap 7 and n 3 give "5-7".
    return QStringLiteral("%1-%2").arg(lastLap - (n - 1)).arg(lastLap);
}

} // namespace

DayFold foldDay(const QSqlDatabase &db)
{
    DayFold fold;
    // Ordered by uc, the same order in which live timing added the passings, so the fold matches
    // the live one.
    QSqlQuery q =
        execSql(db, QStringLiteral("select tpid, uname, clas, ptime, ptimev, ltime, ltimev, lap, ttime,"
                                   " ttimev, period, delpe, del, tpno, sno, l2time, l2timev, l3time,"
                                   " l3timev, l4time, l4timev, l5time, l5timev, uc from practice order by uc"));
    while (q.next()) {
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
        // Only the text "1" marks a strike-out; anything else, null included, counts as not
        // struck.
        p.periodStruckOut = q.value(11).toString() == u'1';
        p.lapStruckOut = q.value(12).toString() == u'1';
        // A null tpno stays an empty number, matching how live timing stores a rider without one.
        p.number = q.value(13).isNull() ? QString() : q.value(13).toString();
        p.run = q.value(14).toInt();
        for (int i = 0; i < 4; ++i) {
            p.runText[i] = q.value(15 + 2 * i).toString();
            p.runMs[i] = q.value(16 + 2 * i).toInt();
        }
        p.uc = q.value(23).toInt();
        fold.add(p);
    }
    return fold;
}

namespace StandingRow {

// The placeholder order must match insertValues(): five identity values, then figures(); kdisp is
// always '0'.
QString insertSql()
{
    return QStringLiteral("insert into sanka (tpid,uname,clas,payd,kdp,ptimev,periodt,periodtv,PERIPTIME,Lap,blap,"
                          "blapt,blapv,blappt,l2lap,l2time,l2timev,l3lap,l3time,l3timev,l4lap,l4time,l4timev,"
                          "l5lap,l5time,l5timev,kdisp) values (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,"
                          "?,'0')");
}

QString updateSql()
{
    return QStringLiteral("update sanka set ptimev=?,periodt=?,periodtv=?,PERIPTIME=?,Lap=?,blap=?,blapt=?,blapv=?,"
                          "blappt=?,l2lap=?,l2time=?,l2timev=?,l3lap=?,l3time=?,l3timev=?,l4lap=?,l4time=?,l4timev=?,"
                          "l5lap=?,l5time=?,l5timev=? where tpid=?");
}

// Nine standing values, then range, text and ms for each of the 2- to 5-lap runs: 21 values in the
// column order of both statements.
QVariantList figures(const RiderStanding &s)
{
    const LapBest best = s.shownBest();
    QVariantList values = {s.firstMs, s.period.text, s.period.totalMs, s.period.clock, s.period.laps,
                           best.lap,  best.text,     best.ms,          best.clock};
    for (const RunBest &run : s.runs)
        values << run.range << run.text << run.ms;
    return values;
}

QVariantList insertValues(const DayFold::Participant &who, const RiderStanding &s, const QString &payd,
                          const QString &kdp)
{
    return QVariantList{who.tpid, who.uname, who.clas, payd, kdp} + figures(s);
}

QVariantList updateValues(const QString &tpid, const RiderStanding &s)
{
    // tpid goes last because it fills the where clause.
    return figures(s) << tpid;
}

} // namespace StandingRow

void setsanka(const QSqlDatabase &db)
{
    writeStandings(db, foldDay(db));
}

void writeStandings(const QSqlDatabase &db, const DayFold &fold)
{
    Transaction tx(db);
    execSql(db, QStringLiteral("delete from sanka"));
    const RiderRegistry registry(db);
    const QString insert = StandingRow::insertSql();
    for (const DayFold::Participant &who : fold.participants()) {
        const std::optional<Rider> r = registry.find(who.tpid);
        // A participant missing from the registry still gets a row, with empty payd and kdp.
        guarded(db, insert,
                StandingRow::insertValues(who, *fold.rider(who.tpid), r ? r->payd : QString(), r ? r->kdp : QString()));
    }
    tx.commit();
}

void setsankawork(const QSqlDatabase &db, const QDate &workingDate, const QString &classChoice, int n)
{
    // The archive and the running day's passings together, each once: a day
    // being timed is in both, and either may hold passings the other lacks.
    const QString passings = DayPassings::gather(db, workingDate, workingDate);
    // kAllClasses leaves out the class filter; any other choice adds "and clas=?" to every query
    // on the passings.
    const bool oneClass = classChoice != kAllClasses;
    const QString classFilter = oneClass ? QStringLiteral(" and clas=?") : QString();
    const QString day = DateKey::stored(workingDate);
    // Values for "pdate=? [and clas=?]".
    const QVariantList dayAndClass = oneClass ? QVariantList{day, classChoice} : QVariantList{day};

    Transaction tx(db);
    execSql(db, QStringLiteral("delete from sankawork"));
    // One row per tpid; alongside max(uc), SQLite takes the name and class from the rider's newest
    // passing.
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
        // A rider missing from the registry gets an empty payd.
        guarded(db, QStringLiteral("update sankawork set payd=? where tpid=?"), {r ? r->payd : QString(), p.tpid});
    }
    // Picks the rider's fastest positive n-lap time; of equal times, the earliest uc wins.
    const QString bestRun = QStringLiteral("select lap, l%1time, l%1timev, ptimev from ").arg(n) + passings +
                            QStringLiteral(" where tpid=? and pdate=? and l%1timev>0").arg(n) + classFilter +
                            QStringLiteral(" order by l%1timev, uc limit 1").arg(n);
    const QString updateRun =
        QStringLiteral("update sankawork set L%1lap=?,l%1time=?,L%1timev=?,ptimev=? where tpid=?").arg(n);
    for (const Participant &p : riders) {
        QSqlQuery run = execSql(db, bestRun, QVariantList{p.tpid} + dayAndClass);
        // A rider without an n-lap time gets range "0", text "0.000" and zero values.
        if (run.next())
            guarded(db, updateRun,
                    {lapRange(run.value(0).toInt(), n), run.value(1), run.value(2), run.value(3), p.tpid});
        else
            guarded(db, updateRun, {QStringLiteral("0"), QStringLiteral("0.000"), 0, 0, p.tpid});
    }

    // Every clapdata row is blanked first, so slots of riders who are no longer reported do not
    // remain.
    execSql(db,
            QStringLiteral("update clapdata set tpid='',uname='',clas='',pdate=null,ptime='0.000',clapt='',claptv=0,"
                           "L1='',L1v=0,L1p=0,L2='',L2v=0,L2p=0,L3='',L3v=0,L3p=0,L4='',L4v=0,L4p=0,"
                           "L5='',L5v=0,L5p=0"));

    // The report is handed to riders: those hidden from the public lists stay out.
    QSqlQuery reportRiders = execSql(db, QStringLiteral("select tpid from sankawork where L%1Timev>0 and tpid not in "
                                                        "(select tpid from puser where kdp='1') order by rowid")
                                             .arg(n));
    // Reported riders in the order their sankawork rows were inserted, each with an n-lap time.
    QStringList reported;
    while (reportRiders.next())
        reported << reportRiders.value(0).toString();

    // The report row shows the rider's best run: its closing passing and the
    // laps before it, newest first.
    const QString closing =
        QStringLiteral("select uc, tpid, uname, clas, pdate, ptime, l%1time, l%1timev from ").arg(n) + passings +
        QStringLiteral(" where tpid=? and pdate=? and l%1timev>0").arg(n) + classFilter +
        QStringLiteral(" order by l%1timev, uc limit 1").arg(n);
    // The closing passing and the rows before it, newest first, at most n rows.
    const QString lapsBack = QStringLiteral("select ltime, ltimev, lap from ") + passings +
                             QStringLiteral(" where tpid=? and pdate=?") + classFilter +
                             QStringLiteral(" and uc<=? order by uc desc limit ?");
    QStringList slots;
    for (int j = 1; j <= 5; ++j)
        slots << QStringLiteral("L%1=?,L%1v=?,L%1p=?").arg(j);
    const QString fill = QStringLiteral("update clapdata set tpid=?,uname=?,clas=?,pdate=?,ptime=?,clapt=?,claptv=?,") +
                         slots.join(u',') + QStringLiteral(" where uc=?");

    // k is the clapdata uc that each reported rider fills, counting up from 1; it advances even
    // when no closing row is found, which leaves that row blank.
    int k = 0;
    for (const QString &tpid : std::as_const(reported)) {
        ++k;
        QSqlQuery c = execSql(db, closing, QVariantList{tpid} + dayAndClass);
        if (!c.next())
            continue;
        QVariantList values = {c.value(1), c.value(2), c.value(3), c.value(4), c.value(5), c.value(6), c.value(7)};
        // uc and n bind the last two placeholders, after tpid, day and class.
        QSqlQuery back = execSql(db, lapsBack, QVariantList{tpid} + dayAndClass + QVariantList{c.value(0), n});
        // With n = 3 closing on lap 7, L1 to L3 hold laps 7, 6 and 5, and L4 and L5 get zeros.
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
