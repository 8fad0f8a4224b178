/*
 * Fills the `clapdata` report rows for consecutive-lap runs and reads them back, alongside
 * statement builders for riders, their runs and the best runs of a day. riderReport walks one
 * rider's passings of the day in uc order. It keeps a window of the last five laps (text,
 * milliseconds, lap number) and writes each passing into row uc = k+1, after all rows were
 * blanked. allRidersReport sizes the table to the day's distinct riders and leaves filling to
 * setsankawork. Both work in one transaction and return the rows having a run time, by run time,
 * plus the last fill statement in readable form. clapCells formats one row.
 */
#include "reports/clapreport.h"

#include "db/datekey.h"
#include "db/daypassings.h"
#include "db/sql.h"
#include "db/transaction.h"
#include "queries/resultsqueries.h"
#include "riders/riderregistry.h"
#include "timing/standings.h"

#include <QCoreApplication>
#include <QSqlQuery>

#include <algorithm>

namespace ClapReportData {

namespace {

// Every row is blanked but keeps its uc, so rows stay in place to be refilled by uc.
const QString kReset =
    QStringLiteral("update clapdata set tpid='',uname='',clas='',pdate=null,ptime='0.000',clapt='',claptv=0,"
                   "L1='',L1v=0,L1p=0,L2='',L2v=0,L2p=0,L3='',L3v=0,L3p=0,L4='',L4v=0,L4p=0,L5='',L5v=0,L5p=0");

QString fillStatement()
{
    // The placeholders run 7 leading, then 5 × 3 slots, then uc, 23 in all. lastFill reads its
    // columns in the same order.
    QStringList slots;
    for (int j = 1; j <= 5; ++j)
        slots << QStringLiteral("L%1=?,L%1v=?,L%1p=?").arg(j);
    return QStringLiteral("update clapdata set tpid=?,uname=?,clas=?,pdate=?,ptime=?,clapt=?,claptv=?,") +
           slots.join(u',') + QStringLiteral(" where uc=?");
}

QString describe(const QString &sql, const QVariantList &values)
{
    QStringList shown;
    // Nulls show as null and other values are quoted. The text is for display only.
    for (const QVariant &v : values)
        shown << (v.isNull() ? QStringLiteral("null") : u'\'' + v.toString() + u'\'');
    return sql + QCoreApplication::translate("ClapReport", "\n値: ") + shown.join(QStringLiteral(", "));
}

// The last report row as the fill statement wrote it.
QString lastFill(const QSqlDatabase &db)
{
    QSqlQuery q = execSql(db, QStringLiteral("select tpid,uname,clas,pdate,ptime,clapt,claptv,L1,L1v,L1p,L2,L2v,L2p,"
                                             "L3,L3v,L3p,L4,L4v,L4p,L5,L5v,L5p,uc from clapdata where claptv>0 "
                                             "order by uc desc limit 1"));
    // With no row holding a run time, the reset statement is reported as the last one.
    if (!q.next())
        return kReset;
    QVariantList values;
    for (int i = 0; i < 23; ++i)
        values << q.value(i);
    return describe(fillStatement(), values);
}

QList<ClapRow> readReport(const QSqlDatabase &db)
{
    QSqlQuery q = execSql(db, QStringLiteral("select tpid,uname,clas,pdate,ptime,clapt,claptv,"
                                             "L1,L1v,L1p,L2,L2v,L2p,L3,L3v,L3p,L4,L4v,L4p,L5,L5v,L5p "
                                             "from clapdata where claptv>0 order by claptv, uc"));
    QList<ClapRow> rows;
    while (q.next()) {
        ClapRow r;
        r.tpid = q.value(0).toString();
        r.uname = q.value(1).toString();
        r.clas = q.value(2).toString();
        r.pdate = DateKey::fromStored(q.value(3).toString());
        r.ptime = q.value(4).toString();
        r.clapt = q.value(5).toString();
        r.claptv = q.value(6).toLongLong();
        // Slots come in column triples: L1 at 7, 8, 9 through L5 at 19, 20, 21.
        for (int j = 0; j < 5; ++j) {
            r.lapText[j] = q.value(7 + 3 * j).toString();
            r.lapMs[j] = q.value(8 + 3 * j).toLongLong();
            r.lapNo[j] = q.value(9 + 3 * j).toString();
        }
        rows.append(r);
    }
    return rows;
}

int clampLaps(int n)
{
    // Every entry point clamps n first, so an out-of-range run length becomes the nearest allowed
    // one.
    return std::clamp(n, kMinLaps, kMaxLaps);
}

} // namespace

QueryText riders(const QDate &date)
{
    const DayPassings::Source source = DayPassings::of(date, date);
    // Only riders with some nonzero ltimev and a name are listed. `latest` is the highest uc per
    // tpid.
    return {QStringLiteral("select tpid, uname, max(uc) as latest from ") + source.sql +
                QStringLiteral(" where ltimev<>0 and uname<>'' group by tpid order by tpid"),
            source.binds};
}

QueryText riderRuns(const QString &tpid, const QDate &date, int n)
{
    n = clampLaps(n);
    const DayPassings::Source source = DayPassings::of(date, date);
    // The source's values go first because its text precedes `tpid=?`.
    return {QStringLiteral("select ptime, lap, l%1time, l%1timev, clas from ").arg(n) + source.sql +
                QStringLiteral(" where tpid=? and l%1timev>0 order by l%1timev, uc").arg(n),
            source.binds + QVariantList{tpid}};
}

QueryText bestRuns(const QDate &date, const QString &classChoice, int n)
{
    n = clampLaps(n);
    // Only the all-classes text skips the class filter.
    const bool oneClass = classChoice != kAllClasses;
    QVariantList binds{DateKey::stored(date)};
    if (oneClass)
        binds << classChoice;
    // Shown to whoever stands at the page: riders hidden from the public lists stay out.
    return {QStringLiteral("select uname, L%1lap, L%1time, L%1timev, clas from sankawork where pdate=?").arg(n) +
                (oneClass ? QStringLiteral(" and clas=?") : QString()) +
                QStringLiteral(" and L%1Timev<>0 and tpid not in (select tpid from puser where not ").arg(n) +
                RiderRegistry::shownCondition() + QStringLiteral(") order by L%1timev").arg(n),
            binds};
}

void ensureRows(const QSqlDatabase &db, int count)
{
    // Row count is taken as the largest uc, since rows are only ever added as a contiguous run
    // from uc 1. Rows are never removed here.
    const int have = selectValue(db, QStringLiteral("select coalesce(max(uc),0) from clapdata")).toInt();
    if (have >= count)
        return;
    // E.g. have 3 and count 7: the recursive series inserts blank rows with uc 4 through 7.
    execSql(db,
            QStringLiteral("insert into clapdata (uc,ptime,clapt,claptv,L1,L1v,L1p,L2,L2v,L2p,L3,L3v,L3p,L4,L4v,L4p,"
                           "L5,L5v,L5p) with recursive n(k) as (select ? union all select k+1 from n where k<?) "
                           "select k,'0.000','',0,'',0,0,'',0,0,'',0,0,'',0,0,'',0,0 from n"),
            {have + 1, count});
}

ClapReport riderReport(const QSqlDatabase &db, const QString &tpid, const QDate &date, int n)
{
    n = clampLaps(n);
    ClapReport report;
    report.n = n;
    report.date = date;
    report.tpid = tpid;
    const DayPassings::Source passings = DayPassings::of(date, date);

    Transaction tx(db);
    QSqlQuery q =
        execSql(db,
                QStringLiteral("select tpid,uname,clas,pdate,ptime,ltime,ltimev,lap,l%1time,l%1timev from ").arg(n) +
                    passings.sql + QStringLiteral(" where tpid=? order by uc"),
                passings.binds + QVariantList{tpid});
    QList<QVariantList> fills;
    // Index 0 is the newest lap. Milliseconds start at "0" so unfilled slots write 0, while texts
    // and lap numbers start empty.
    QString texts[5], ms[5], laps[5];
    for (int j = 0; j < 5; ++j)
        ms[j] = QStringLiteral("0");
    while (q.next()) {
        // Shifts the window one step and drops the oldest. After laps 1, 2, 3, laps holds [3, 2,
        // 1, "", ""].
        for (int j = 4; j > 0; --j) {
            texts[j] = texts[j - 1];
            ms[j] = ms[j - 1];
            laps[j] = laps[j - 1];
        }
        texts[0] = q.value(5).toString();
        ms[0] = q.value(6).toString();
        laps[0] = q.value(7).toString();
        // The run text and time of length n (columns 8 and 9) fill clapt and claptv.
        QVariantList v = {q.value(0), q.value(1), q.value(2), q.value(3), q.value(4), q.value(8), q.value(9)};
        for (int j = 0; j < 5; ++j)
            v << texts[j] << ms[j] << laps[j];
        fills.append(v);
        // Name and class come from the rider's first passing of the day.
        if (report.uname.isEmpty()) {
            report.uname = q.value(1).toString();
            report.clas = q.value(2).toString();
        }
    }
    q.finish();

    // The day's passings all get a row, however many there are.
    ensureRows(db, int(fills.size()));
    // The reset runs after ensureRows, so every row, including those left by an earlier, longer
    // report, is blanked before filling.
    execSql(db, kReset);
    PreparedStatements sql(db);
    const QString fill = fillStatement();
    for (qsizetype k = 0; k < fills.size(); ++k)
        sql.exec(fill, fills[k] + QVariantList{k + 1});
    // Only rows with claptv > 0 come back, so passings before a full run of n laps do not appear.
    report.rows = readReport(db);
    report.lastStatement = lastFill(db);
    tx.commit();
    return report;
}

ClapReport allRidersReport(const QSqlDatabase &db, const QDate &date, const QString &classChoice, int n)
{
    n = clampLaps(n);
    ClapReport report;
    report.allRiders = true;
    report.n = n;
    report.date = date;
    report.clas = classChoice;
    Transaction tx(db);
    // One report row per rider of the day, however large the field.
    const DayPassings::Source passings = DayPassings::of(date, date);
    // The table gets at least as many rows as the day has distinct riders before setsankawork
    // runs.
    ensureRows(
        db,
        selectValue(db, QStringLiteral("select count(distinct tpid) from ") + passings.sql, passings.binds).toInt());
    setsankawork(db, date, classChoice, n);
    report.rows = readReport(db);
    report.lastStatement = lastFill(db);
    tx.commit();
    return report;
}

} // namespace ClapReportData

ClapCells clapCells(const ClapRow &row, int n)
{
    n = std::clamp(n, ClapReportData::kMinLaps, ClapReportData::kMaxLaps);
    ClapCells c;
    c.clapt = row.clapt.trimmed();
    // The average divides claptv by n, the same clamped n.
    c.average = ResultsQueries::averageLapText(row.claptv, n);
    for (int j = 0; j < n; ++j)
        c.laps[j] = row.lapText[j].trimmed();
    // lapNo[n−1] is the run's oldest lap and lapNo[0] its newest. E.g. n = 3 over laps 5, 6, 7
    // gives "5-7".
    c.range = row.lapNo[n - 1] + u'-' + row.lapNo[0];
    return c;
}
