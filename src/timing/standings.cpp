#include "timing/standings.h"

#include "db/datekey.h"
#include "db/sql.h"
#include "db/transaction.h"
#include "riders/riderregistry.h"

#include <QSqlQuery>

namespace {

struct Participant {
    QString tpid, uname, clas;
};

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

void setsanka(const QSqlDatabase &db)
{
    Transaction tx(db);
    execSql(db, QStringLiteral("delete from sanka"));
    const QList<Participant> riders =
        participants(db, QStringLiteral("select distinct tpid, uname, clas from practice"), {});
    for (const Participant &p : riders) {
        guarded(db, QStringLiteral("insert into sanka (tpid,uname,clas,ptimev,kdisp) values (?,?,?,0,'0')"),
                {p.tpid, p.uname, p.clas});
    }
    for (const Participant &p : riders) {
        QSqlQuery first =
            execSql(db, QStringLiteral("select ptimev from practice where tpid=? order by ptimev limit 1"), {p.tpid});
        if (first.next())
            guarded(db, QStringLiteral("update sanka set ptimev=? where tpid=?"), {first.value(0), p.tpid});
    }
    const RiderRegistry registry(db);
    for (const Participant &p : riders) {
        const std::optional<Rider> r = registry.find(p.tpid);
        guarded(db, QStringLiteral("update sanka set payd=?,kdp=? where tpid=?"),
                {r ? r->payd : QString(), r ? r->kdp : QString(), p.tpid});
    }
    for (const Participant &p : riders) {
        QSqlQuery per = execSql(db,
                                QStringLiteral("select ttime, ptime, ttimev, lap from practice where tpid=? and "
                                               "delpe='0' and period='1' order by lap desc, ttimev limit 1"),
                                {p.tpid});
        const bool has = per.next();
        guarded(db, QStringLiteral("update sanka set periodt=?,periptime=?,periodtv=?,lap=? where tpid=?"),
                {has ? per.value(0).toString() : QString(), has ? per.value(1).toString() : QString(),
                 has ? per.value(2).toInt() : 0, has ? per.value(3).toInt() : 0, p.tpid});
    }
    for (const Participant &p : riders) {
        QSqlQuery best = execSql(db,
                                 QStringLiteral("select lap, ltime, ltimev, ptime from practice where tpid=? and "
                                                "ltimev>0 order by del, ltimev limit 1"),
                                 {p.tpid});
        const bool has = best.next();
        guarded(db, QStringLiteral("update sanka set blap=?,blapt=?,blapv=?,blappt=? where tpid=?"),
                {has ? best.value(0).toInt() : 0, has ? best.value(1).toString() : QString(),
                 has ? best.value(2).toInt() : 0, has ? best.value(3).toString() : QString(), p.tpid});
    }
    for (int n = 2; n <= 5; ++n) {
        const QString select = QStringLiteral("select lap, l%1time, l%1timev from practice where tpid=? and "
                                              "l%1timev>0 order by l%1timev limit 1")
                                   .arg(n);
        const QString update = QStringLiteral("update sanka set L%1lap=?,l%1time=?,L%1timev=? where tpid=?").arg(n);
        for (const Participant &p : riders) {
            QSqlQuery run = execSql(db, select, {p.tpid});
            if (run.next())
                guarded(db, update, {lapRange(run.value(0).toInt(), n), run.value(1), run.value(2), p.tpid});
            else
                guarded(db, update, {QStringLiteral("0"), QStringLiteral("0.000"), 0, p.tpid});
        }
    }
    tx.commit();
}

void setsankawork(const QSqlDatabase &db, const QDate &workingDate, const QDate &today, const QString &classChoice,
                  int n)
{
    const bool isToday = workingDate == today;
    const QString passings = isToday ? QStringLiteral("practice") : QStringLiteral("practice2");
    const bool oneClass = classChoice != kAllClasses;
    const QString classFilter = oneClass ? QStringLiteral(" and clas=?") : QString();
    const QString day = DateKey::stored(workingDate);
    // Values for "pdate=? [and clas=?]".
    const QVariantList dayAndClass = oneClass ? QVariantList{day, classChoice} : QVariantList{day};

    Transaction tx(db);
    execSql(db, QStringLiteral("delete from sankawork"));
    const QList<Participant> riders = participants(db,
                                                   QStringLiteral("select distinct tpid, uname, clas from ") +
                                                       passings + QStringLiteral(" where pdate=?") + classFilter,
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
                            QStringLiteral(" order by l%1timev limit 1").arg(n);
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

    const QString standings = isToday ? QStringLiteral("sanka") : QStringLiteral("sankawork");
    QSqlQuery reportRiders = execSql(db, QStringLiteral("select tpid from ") + standings +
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
