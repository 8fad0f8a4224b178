/*
 * Builds the lap-time report for one rider over a range of days from the work table `pracwork`.
 * `copyDays` passes that table's name to `DayPassings::copyInto`, and the query texts feed the
 * rider lists and passing views. `makedata` then works inside one transaction: it reads the best
 * lap, clears the range's marks, writes the marks `rankMarks` computes, and reads the rider's rows
 * back through `rowFrom`. `lapCells`, `differenceText` and `bestLapText` turn those rows into
 * printed text, and `lapCells` needs the previous row's lap time for the difference column.
 */
#include "reports/lapreport.h"

#include "db/datekey.h"
#include "db/daypassings.h"
#include "db/sql.h"
#include "db/transaction.h"
#include "reports/reporttext.h"

#include <QSqlQuery>

#include <algorithm>

RankMarks rankMarks(QList<RankLap> laps)
{
    // Stable sort by lap time, with ties broken by uc, so equal times keep recording order; this
    // is the same order the best-lap query in makedata uses.
    std::stable_sort(laps.begin(), laps.end(), [](const RankLap &a, const RankLap &b) {
        return a.ltimev != b.ltimev ? a.ltimev < b.ltimev : a.uc < b.uc;
    });
    RankMarks marks;
    // Ranks 1 to 5 go to the first five laps after sorting, whatever their sno, and fewer laps
    // give fewer marks. Example: 29000 (uc 11), 30000 (uc 10) and 31000 (uc 12) get ranks 1, 2 and
    // 3.
    for (int i = 0; i < laps.size() && i < 5; ++i)
        marks.rank.insert(laps[i].uc, i + 1);
    // Counts the marks given per run number. Because the laps are already sorted, the first two
    // seen for each sno are its two fastest. With uc 11 and 10 in run 1 and uc 12 in run 2, srank
    // gives 11→1, 10→2 and 12→1.
    QHash<int, int> markedInRun;
    for (const RankLap &l : std::as_const(laps)) {
        // Only positive times take a run mark.
        if (l.ltimev <= 0)
            continue;
        int &n = markedInRun[l.sno];
        if (n < 2)
            marks.srank.insert(l.uc, ++n);
    }
    return marks;
}

QString bestLapText(const QString &ltime, const QDate &pdate)
{
    return ltime.trimmed() + QStringLiteral("  ") + (pdate.isValid() ? DateKey::dateText(pdate) : QString());
}

QString differenceText(qint64 ms)
{
    // Works on the absolute value and puts the sign in front, so -1234 gives "-1.234"; dividing
    // the signed value would give a negative remainder.
    const qint64 a = ms < 0 ? -ms : ms;
    return QStringLiteral("%1%2.%3")
        .arg(ms < 0 ? QStringLiteral("-") : QString())
        .arg(a / 1000)
        .arg(a % 1000, 3, 10, QLatin1Char('0'));
}

LapCells lapCells(const LapRow &row, qint64 previousLtimev)
{
    LapCells c;
    // toInt gives 0 for an empty or non-numeric mark, and 0 falls outside 1..5.
    const int rank = row.rank.toInt();
    // A rank mark takes precedence, so a row that is both ranked and has del "1" shows only "(n)".
    if (rank >= 1 && rank <= 5)
        c.rankMark = QStringLiteral("(%1)").arg(rank);
    else if (row.del == QLatin1String("1"))
        c.rankMark = ReportText::tr("無");
    c.ptime = row.ptime;
    const int srank = row.srank.toInt();
    if (srank == 1 || srank == 2)
        c.runMark = QStringLiteral("[%1]").arg(srank);
    // A delpe of "1" outranks the period flag, so such a row shows 無 even when period is "1".
    if (row.delpe == QLatin1String("1"))
        c.periodMark = ReportText::tr("無");
    else if (row.period == QLatin1String("1"))
        c.periodMark = QStringLiteral("P");
    // A lap number of 0 has no lap time: the total column is filled with 41 asterisks, and lap,
    // time and difference stay empty.
    if (row.lap == 0) {
        c.total = QString(41, u'*');
        return c;
    }
    c.lap = QString::number(row.lap);
    c.ltime = row.ltime.trimmed();
    c.total = row.ttime.trimmed();
    // The first lap gets no difference. From lap 2 on, the difference is this lap minus the
    // previous row's, e.g. 30500 after 31000 gives "-0.500".
    if (row.lap >= 2)
        c.difference = differenceText(row.ltimev - previousLtimev);
    return c;
}

namespace LapReportData {

namespace {

// Both ends are inclusive. Binds must follow placeholder order, so statements that put tpid=?
// first list tpid before range().
const QString kRange = QStringLiteral("pdate>=? and pdate<=?");

QVariantList range(const QDate &start, const QDate &end)
{
    return {DateKey::stored(start), DateKey::stored(end)};
}

// The column order here is the index order rowFrom reads, so changing one means changing the
// other.
const QString kRowColumns =
    QStringLiteral("uc,tpid,uname,pdate,ptime,ltime,ltimev,ttime,lap,sno,period,del,delpe,rank,srank");

LapRow rowFrom(const QSqlQuery &q)
{
    LapRow r;
    r.uc = q.value(0).toLongLong();
    r.tpid = q.value(1).toString();
    r.uname = q.value(2).toString();
    r.pdate = DateKey::fromStored(q.value(3).toString());
    r.ptime = q.value(4).toString();
    r.ltime = q.value(5).toString();
    r.ltimev = q.value(6).toLongLong();
    r.ttime = q.value(7).toString();
    r.lap = q.value(8).toInt();
    r.sno = q.value(9).toInt();
    r.period = q.value(10).toString();
    r.del = q.value(11).toString();
    r.delpe = q.value(12).toString();
    r.rank = q.value(13).toString();
    r.srank = q.value(14).toString();
    return r;
}

} // namespace

void copyDays(const QSqlDatabase &db, const QDate &start, const QDate &end)
{
    DayPassings::copyInto(db, QStringLiteral("pracwork"), start, end);
}

QueryText participants(bool membersOnly)
{
    // Ordered by ptimev; membersOnly adds the payd='Y' filter, and the statement binds nothing.
    return {QStringLiteral("select tpid, uname from sanka") +
                (membersOnly ? QStringLiteral(" where payd='Y'") : QString()) + QStringLiteral(" order by ptimev"),
            {}};
}

QueryText workRiders(const QDate &start, const QDate &end)
{
    // One line per rider, under the name of his latest passing.
    return {QStringLiteral("select tpid, uname, max(uc) as latest from pracwork where ") + kRange +
                QStringLiteral(" and ltimev<>0 and uname<>'' group by tpid order by tpid"),
            range(start, end)};
}

QueryText searchRiders(const QDate &start, const QDate &end, const QString &text)
{
    // The same pattern is bound twice, once for the TPID and once for the name. The source's own
    // binds come first because its SQL comes before the where clause.
    const QString like = likeContaining(text);
    const DayPassings::Source source = DayPassings::of(start, end);
    return {QStringLiteral("select tpid, uname, max(uc) as latest from ") + source.sql +
                QStringLiteral(" where ltimev<>0 and uname<>'' and (tpid like ? escape '\\' or uname like ? escape "
                               "'\\') group by tpid order by tpid"),
            source.binds + QVariantList{like, like}};
}

QueryText passings(const QString &tpid, const QDate &start, const QDate &end)
{
    return {QStringLiteral("select uc, tpid, tpno, ltime, lap, ttime from pracwork where ") + kRange +
                QStringLiteral(" and tpid=? order by uc"),
            range(start, end) + QVariantList{tpid}};
}

LapReport makedata(const QSqlDatabase &db, const QString &tpid, const QDate &start, const QDate &end,
                   const std::function<void(int)> &step)
{
    // step is optional, and an empty std::function is never called.
    auto stepBegins = [&step](int n) {
        if (step)
            step(n);
    };
    LapReport report;
    report.tpid = tpid;
    report.start = start;
    report.end = end;

    // All six steps share one transaction, so the cleared marks, the rewritten marks and the rows
    // read back are committed together. commit is reached only if every statement before it
    // succeeds.
    Transaction tx(db);
    stepBegins(1);
    // The work table holds only the selection, so the best lap needs no dates.
    QSqlQuery best = execSql(db,
                             QStringLiteral("select ltime, pdate from pracwork where tpid=? and ltimev<>0 and "
                                            "del='0' order by ltimev, uc limit 1"),
                             {tpid});
    stepBegins(2);
    report.bestLapText = best.next()
                             ? bestLapText(best.value(0).toString(), DateKey::fromStored(best.value(1).toString()))
                             : bestLapText({}, {});
    // Finished before the update below so the select's result set is released on the same
    // connection before writing.
    best.finish();
    // Clears the marks of every rider in the range, not only this one, so marks written for
    // another rider do not linger.
    execSql(db, QStringLiteral("update pracwork set rank='',srank='' where ") + kRange, range(start, end));

    stepBegins(3);
    // Only undeleted laps with a time are ranked; rows with del "1" keep the empty marks written
    // above.
    QSqlQuery valid = execSql(db,
                              QStringLiteral("select uc, ltimev, sno from pracwork where tpid=? and ") + kRange +
                                  QStringLiteral(" and ltimev<>0 and del='0'"),
                              QVariantList{tpid} + range(start, end));
    QList<RankLap> laps;
    while (valid.next())
        laps.append({valid.value(0).toLongLong(), valid.value(1).toLongLong(), valid.value(2).toInt()});
    const RankMarks marks = rankMarks(laps);

    stepBegins(4);
    PreparedStatements sql(db);
    // rank and srank are stored as text, matching the empty strings the clear wrote.
    for (auto it = marks.rank.cbegin(); it != marks.rank.cend(); ++it)
        sql.exec(QStringLiteral("update pracwork set rank=? where uc=?"), {QString::number(it.value()), it.key()});
    stepBegins(5);
    for (auto it = marks.srank.cbegin(); it != marks.srank.cend(); ++it)
        sql.exec(QStringLiteral("update pracwork set srank=? where uc=?"), {QString::number(it.value()), it.key()});

    stepBegins(6);
    QSqlQuery rows =
        execSql(db,
                QStringLiteral("select ") + kRowColumns + QStringLiteral(" from pracwork where tpid=? and ") + kRange +
                    QStringLiteral(" order by uc"),
                QVariantList{tpid} + range(start, end));
    while (rows.next())
        report.rows.append(rowFrom(rows));
    rows.finish();
    tx.commit();
    // The name the rider has now, should it have changed over the range.
    if (!report.rows.isEmpty())
        report.uname = report.rows.constLast().uname;
    return report;
}

} // namespace LapReportData
