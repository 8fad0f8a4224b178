#pragma once

// What the benchmarks share: a track's database after a year (riders, an
// archive of older days and the passings of today so far, archived at the
// last close), and the plans of the statements they time.
#include "db/datekey.h"
#include "db/sql.h"
#include "db/transaction.h"

#include <QDate>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <cstdio>

// Riders 1000001.. ; older days spread over the year before `today`.
inline void seedYear(const QSqlDatabase &db, const QDate &today, int riders, int archiveRows, int todayRows)
{
    Transaction tx(db);
    execSql(db,
            QStringLiteral("insert into puser (tpid,uname,unamek,tpno,syori,payd,clas,kdp,ksound) "
                           "with recursive r(i) as (select 1 union all select i+1 from r where i<?) "
                           "select 1000000+i, 'Rider '||i, 'ﾗｲﾀﾞｰ', i%99+1, 'Y', 'Y', 'A', '0', '0' from r"),
            {riders});
    constexpr int kDays = 365;
    // Older days: the year's archive, laps of 10 to 13 s in runs of 20.
    const int olderRows = archiveRows - todayRows;
    if (olderRows > 0)
        execSql(
            db,
            QStringLiteral(
                "insert into practice2 (uc,tpid,pdate,ptime,ptimev,ltime,ltimev,ttime,ttimev,uname,tpno,lap,clas,"
                "kbest,ksbest,sno,period,mukou,del,delpe,l2time,l2timev,l3time,l3timev,l4time,l4timev,l5time,l5timev) "
                "with recursive n(i) as (select 0 union all select i+1 from n where i<?-1) "
                "select i+1, 1000001+(i%?), date(?, '-'||(1+i*?/?)||' days'), '10:00:00.000', 36000000+i%3000*1000,"
                " '      11.000', 10000+i%3000, '    2:00.000', 120000, 'Rider', 1, i/? % 20, 'A',"
                " 10000, 10000, 1, '0', '0', '0', '0', '0.000', 21000, '0.000', 32000, '0.000', 43000, '0.000',"
                " 54000 from n"),
            {olderRows, riders, DateKey::stored(today), kDays - 1, olderRows, riders});
    // Today so far, archived at the last close.
    execSql(db,
            QStringLiteral(
                "insert into practice2 (uc,tpid,pdate,ptime,ptimev,ltime,ltimev,ttime,ttimev,uname,tpno,lap,clas,"
                "kbest,ksbest,sno,period,mukou,del,delpe,l2time,l2timev,l3time,l3timev,l4time,l4timev,l5time,l5timev) "
                "with recursive n(i) as (select 0 union all select i+1 from n where i<?-1) "
                "select ?+i+1, 1000001+(i%?), ?, '10:00:00.000', 36000000+i*100,"
                " '      11.000', 10000+i%3000, '    2:00.000', 120000, 'Rider '||(1+i%?), 1+i%99, 1+(i/?)%20, 'A',"
                " 10000, 10000, 1+(i/?)/20, '0', '0', '0', '0', '0.000', 21000, '0.000', 32000, '0.000', 43000,"
                " '0.000', 54000 from n"),
            {todayRows, olderRows, riders, DateKey::stored(today), riders, riders, riders});
    tx.commit();
}

// How SQLite runs a statement, printed beside the figures.
inline void printPlan(const QSqlDatabase &db, const char *what, const QString &sql, const QVariantList &binds = {})
{
    QSqlQuery q = execSql(db, QStringLiteral("explain query plan ") + sql, binds);
    std::printf("  plan of %s:\n", what);
    while (q.next())
        std::printf("    %s\n", qPrintable(q.value(3).toString()));
}
