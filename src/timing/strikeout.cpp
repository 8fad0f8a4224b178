/*
 * Marks laps and period results of `practice` rows as struck out or counted again, then brings the
 * rider's consecutive-lap signs and the `sanka` standings in line. A lap change reads the row by
 * `uc` and flips `del`. It then sets or clears `delpe` on the period-closing passing of the same
 * run (`tpid`, `sno`), re-signs the rider's runs through mukoset and rebuilds `sanka`, all inside
 * one transaction. Period marks and date restores write `delpe`, `del` and the run columns
 * directly.
 */
#include "timing/strikeout.h"

#include "db/datekey.h"
#include "db/dayarchive.h"
#include "db/sql.h"
#include "db/transaction.h"
#include "timing/dayfold.h"
#include "timing/standings.h"

#include <QSqlQuery>

namespace Strikeout {

namespace {

struct LapRow {
    QString tpid;
    int sno = 0;
    int lap = 0;
    QString del;
};

// Returns false when no row has this `uc`, leaving `row` untouched; callers then do nothing.
bool lapRow(const QSqlDatabase &db, int uc, LapRow &row)
{
    QSqlQuery q = execSql(db, QStringLiteral("select tpid, sno, lap, del from practice where uc=?"), {uc});
    if (!q.next())
        return false;
    row = {q.value(0).toString(), q.value(1).toInt(), q.value(2).toInt(), q.value(3).toString()};
    return true;
}

void setDel(const QSqlDatabase &db, int uc, const char *value)
{
    DayArchive::correctDay(db, QStringLiteral("del=?"), {QLatin1String(value)}, QStringLiteral("uc=?"), {uc});
}

// Lap count of the passing that closed the period of the run; 0 when none.
int periodLap(const QSqlDatabase &db, const LapRow &row)
{
    // A run without a period-closing passing yields a null value, which toInt turns into 0.
    return selectValue(db, QStringLiteral("select lap from practice where tpid=? and sno=? and period='1'"),
                       {row.tpid, row.sno})
        .toInt();
}

void setRunPeriodMark(const QSqlDatabase &db, const LapRow &row, const char *value)
{
    DayArchive::correctDay(db, QStringLiteral("delpe=?"), {QLatin1String(value)},
                           QStringLiteral("tpid=? and sno=? and period='1'"), {row.tpid, row.sno});
}

// Runs in its own transaction, so the mark and the rebuilt `sanka` are committed together.
void setPeriodMark(const QSqlDatabase &db, const QString &tpid, const QString &ptime, const char *value)
{
    Transaction tx(db);
    DayArchive::correctDay(db, QStringLiteral("delpe=?"), {QLatin1String(value)}, QStringLiteral("ptime=? and tpid=?"),
                           {ptime, tpid});
    setsanka(db);
    tx.commit();
}

} // namespace

void strikeLap(const QSqlDatabase &db, int uc)
{
    LapRow row;
    // Only a counted lap ('0') can be struck, so striking the same lap twice does nothing.
    if (!lapRow(db, uc, row) || row.del != u'0')
        return;
    Transaction tx(db);
    setDel(db, uc, "1");
    const int p = periodLap(db, row);
    // The period result covers every lap up to its closing lap. With the period closed at lap 10,
    // striking lap 7 strikes the period and striking lap 12 leaves it. With no period (0), nothing
    // is marked.
    if (p >= row.lap)
        setRunPeriodMark(db, row, "1");
    mukoset(db, row.tpid);
    setsanka(db);
    tx.commit();
}

void restoreLap(const QSqlDatabase &db, int uc)
{
    LapRow row;
    // Only a struck lap ('1') can be restored.
    if (!lapRow(db, uc, row) || row.del != u'1')
        return;
    Transaction tx(db);
    setDel(db, uc, "0");
    // No struck-out lap left up to the period's closing passing: the period counts again.
    const int p = periodLap(db, row);
    // setDel runs first, so the restored lap itself no longer counts here. Period closed at lap 10
    // with laps 3 and 7 struck: restoring lap 7 still finds lap 3, so the period stays struck;
    // restoring lap 3 afterwards clears it.
    const bool periodStillStruck =
        p > 0 &&
        selectValue(db, QStringLiteral("select count(*) from practice where tpid=? and sno=? and del='1' and lap<=?"),
                    {row.tpid, row.sno, p})
                .toInt() > 0;
    if (!periodStillStruck)
        setRunPeriodMark(db, row, "0");
    mukoreset(db, row.tpid);
    setsanka(db);
    tx.commit();
}

void strikePeriod(const QSqlDatabase &db, const QString &tpid, const QString &ptime)
{
    setPeriodMark(db, tpid, ptime, "1");
}

void restorePeriod(const QSqlDatabase &db, const QString &tpid, const QString &ptime)
{
    setPeriodMark(db, tpid, ptime, "0");
}

void restoreDate(const QSqlDatabase &db, const QDate &date)
{
    // DateKey::stored gives the date in the form `pdate` holds.
    const QString day = DateKey::stored(date);
    Transaction tx(db);
    for (const char *table : {"practice", "practice2"}) {
        // Struck runs hold their time negated; flipping only the negative values of this date
        // makes them positive again.
        for (int n = 2; n <= 5; ++n) {
            execSql(db,
                    QStringLiteral("update %1 set L%2timev=-L%2timev where L%2timev<0 and pdate=?")
                        .arg(QLatin1String(table))
                        .arg(n),
                    {day});
        }
        // Texts of runs stored while a lap was struck carry a sign of their own.
        for (int n = 2; n <= 5; ++n) {
            // The '-' becomes a space rather than being removed, so the text keeps its
            // 12-character right-aligned layout.
            execSql(
                db,
                QStringLiteral("update %1 set L%2time=replace(L%2time,'-',' ') where L%2time like '%-%' and pdate=?")
                    .arg(QLatin1String(table))
                    .arg(n),
                {day});
        }
        // Lap and period marks are cleared last; `sanka` is not rebuilt here.
        execSql(db, QStringLiteral("update %1 set del='0',delpe='0' where pdate=?").arg(QLatin1String(table)), {day});
    }
    tx.commit();
}

void mukoset(const QSqlDatabase &db, const QString &tpid)
{
    QList<StoredPassing> rows;
    // Rows come in `uc` order. Index i of runMs and runText holds the (i+2)-lap run from columns
    // L2 to L5.
    QSqlQuery q = execSql(db,
                          QStringLiteral("select uc, sno, del, l2timev, l3timev, l4timev, l5timev,"
                                         " l2time, l3time, l4time, l5time from practice where tpid=? order by uc"),
                          {tpid});
    while (q.next()) {
        StoredPassing p;
        p.uc = q.value(0).toInt();
        p.run = q.value(1).toInt();
        p.lapStruckOut = q.value(2).toString() == u'1';
        for (int i = 0; i < 4; ++i) {
            p.runMs[i] = q.value(3 + i).toInt();
            p.runText[i] = q.value(7 + i).toString();
        }
        rows.append(p);
    }
    // finish releases the select before the updates below write to the same table.
    q.finish();
    // The copy taken before signRuns lets the loop write only rows whose times or texts changed.
    const QList<StoredPassing> before = rows;
    signRuns(rows);

    Transaction tx(db);
    for (qsizetype r = 0; r < rows.size(); ++r) {
        const StoredPassing &row = rows[r];
        if (row.runMs == before[r].runMs && row.runText == before[r].runText)
            continue;
        // Both passing tables get the same values, matched by rider and `uc`.
        for (const char *table : {"practice", "practice2"}) {
            execSql(db,
                    QStringLiteral("update %1 set L2Timev=?,L3Timev=?,L4Timev=?,L5Timev=?,L2Time=?,L3Time=?,L4Time=?,"
                                   "L5Time=? where tpid=? and uc=?")
                        .arg(QLatin1String(table)),
                    {row.runMs[0], row.runMs[1], row.runMs[2], row.runMs[3], row.runText[0], row.runText[1],
                     row.runText[2], row.runText[3], tpid, row.uc});
        }
    }
    tx.commit();
}

} // namespace Strikeout
