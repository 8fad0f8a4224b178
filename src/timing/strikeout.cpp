#include "timing/strikeout.h"

#include "db/datekey.h"
#include "db/sql.h"
#include "db/transaction.h"
#include "timing/standings.h"

#include <QSqlQuery>

#include <array>
#include <cstdlib>

namespace Strikeout {

namespace {

struct LapRow {
    QString tpid;
    int sno = 0;
    int lap = 0;
    QString del;
};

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
    for (const char *table : {"practice", "practice2"})
        execSql(db, QStringLiteral("update %1 set del=? where uc=?").arg(QLatin1String(table)),
                {QLatin1String(value), uc});
}

// Lap count of the passing that closed the period of the run; 0 when none.
int periodLap(const QSqlDatabase &db, const LapRow &row)
{
    return selectValue(db, QStringLiteral("select lap from practice where tpid=? and sno=? and period='1'"),
                       {row.tpid, row.sno})
        .toInt();
}

void setRunPeriodMark(const QSqlDatabase &db, const LapRow &row, const char *value)
{
    execSql(db, QStringLiteral("update practice set delpe=? where tpid=? and sno=? and period='1'"),
            {QLatin1String(value), row.tpid, row.sno});
}

void setPeriodMark(const QSqlDatabase &db, const QString &tpid, const QString &ptime, const char *value)
{
    Transaction tx(db);
    execSql(db, QStringLiteral("update practice set delpe=? where ptime=? and tpid=?"),
            {QLatin1String(value), ptime, tpid});
    setsanka(db);
    tx.commit();
}

} // namespace

void strikeLap(const QSqlDatabase &db, int uc)
{
    LapRow row;
    if (!lapRow(db, uc, row) || row.del != u'0')
        return;
    Transaction tx(db);
    setDel(db, uc, "1");
    const int p = periodLap(db, row);
    if (p >= row.lap)
        setRunPeriodMark(db, row, "1");
    mukoset(db, row.tpid);
    setsanka(db);
    tx.commit();
}

void restoreLap(const QSqlDatabase &db, int uc)
{
    LapRow row;
    if (!lapRow(db, uc, row) || row.del != u'1')
        return;
    Transaction tx(db);
    setDel(db, uc, "0");
    // No struck-out lap left up to the period's closing passing: the period counts again.
    const int p = periodLap(db, row);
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
    const QString day = DateKey::stored(date);
    Transaction tx(db);
    for (const char *table : {"practice", "practice2"}) {
        for (int n = 2; n <= 5; ++n) {
            execSql(db,
                    QStringLiteral("update %1 set L%2timev=-L%2timev where L%2timev<0 and pdate=?")
                        .arg(QLatin1String(table))
                        .arg(n),
                    {day});
        }
        execSql(db, QStringLiteral("update %1 set del='0',delpe='0' where pdate=?").arg(QLatin1String(table)), {day});
    }
    tx.commit();
}

void mukoset(const QSqlDatabase &db, const QString &tpid)
{
    struct Row {
        int uc;
        int sno;
        bool struck;
        std::array<int, 4> ms;
    };
    QList<Row> rows;
    QSqlQuery q = execSql(db,
                          QStringLiteral("select uc, sno, del, l2timev, l3timev, l4timev, l5timev from practice "
                                         "where tpid=? order by uc"),
                          {tpid});
    while (q.next()) {
        rows.append({q.value(0).toInt(),
                     q.value(1).toInt(),
                     q.value(2).toString() == u'1',
                     {q.value(3).toInt(), q.value(4).toInt(), q.value(5).toInt(), q.value(6).toInt()}});
    }
    q.finish();

    Transaction tx(db);
    for (qsizetype r = 0; r < rows.size(); ++r) {
        const Row &row = rows[r];
        bool changed = false;
        std::array<int, 4> ms = row.ms;
        for (int i = 0; i < 4; ++i) {
            if (ms[i] == 0)
                continue;
            const int n = i + 2;
            bool struck = false;
            for (qsizetype back = 0; back < n && r - back >= 0 && rows[r - back].sno == row.sno; ++back)
                struck = struck || rows[r - back].struck;
            const int wanted = struck ? -std::abs(ms[i]) : std::abs(ms[i]);
            if (wanted != ms[i]) {
                ms[i] = wanted;
                changed = true;
            }
        }
        if (!changed)
            continue;
        for (const char *table : {"practice", "practice2"}) {
            execSql(db,
                    QStringLiteral("update %1 set L2Timev=?,L3Timev=?,L4Timev=?,L5Timev=? where tpid=? and uc=?")
                        .arg(QLatin1String(table)),
                    {ms[0], ms[1], ms[2], ms[3], tpid, row.uc});
        }
    }
    tx.commit();
}

} // namespace Strikeout
