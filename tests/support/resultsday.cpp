/*
 * Fills a test database with one results day and then calls setsanka on it. It inserts four riders
 * into puser and fourteen passings into practice. Each rider's first row has lap 0. Later rows
 * carry the lap time, the running total and sums over the last two, three and four laps, all in
 * milliseconds.
 */
#include "resultsday.h"

#include "db/tableupdate.h"
#include "testdb.h"
#include "timing/standings.h"

void seedResultsDay(TestDb &t)
{
    // The tables must have the current layout before the inserts below.
    tableupdate(t.db());
    t.exec(QStringLiteral("insert into puser (tpid,uname,unamek,payd,kdp,clas) values "
                          "('1000001','A','ｴｰ','Y','0','GP'),('1000002','B_1','','N','0','GP'),"
                          "('1000003','C','ｼｰ','Y','1','GP'),('1000004','D12','ﾃﾞｨｰ','Y','0','TC')"));
    struct Row {
        int uc;
        const char *tpid, *uname, *clas;
        int lap, ltimev, ttimev, l2, l3, l4;
        const char *period, *del, *delpe;
    };
    // The sums follow the lap times. For A's lap 4, l2 is 11500+13000=24500, l3 is 35500, and l4
    // is 47500, which equals ttimev.
    const Row rows[] = {
        {1, "1000001", "A", "GP", 0, 0, 0, 0, 0, 0, "0", "0", "0"},
        {2, "1000001", "A", "GP", 1, 12000, 12000, 0, 0, 0, "0", "0", "0"},
        {3, "1000001", "A", "GP", 2, 11000, 23000, 23000, 0, 0, "0", "0", "0"},
        {4, "1000001", "A", "GP", 3, 11500, 34500, 22500, 34500, 0, "1", "0", "1"},
        {5, "1000001", "A", "GP", 4, 13000, 47500, 24500, 35500, 47500, "0", "1", "0"},
        {6, "1000002", "B_1", "GP", 0, 0, 0, 0, 0, 0, "0", "0", "0"},
        {7, "1000002", "B_1", "GP", 1, 10000, 10000, 0, 0, 0, "0", "0", "0"},
        {8, "1000002", "B_1", "GP", 2, 10500, 20500, 20500, 0, 0, "1", "0", "0"},
        {9, "1000003", "C", "GP", 0, 0, 0, 0, 0, 0, "0", "0", "0"},
        {10, "1000003", "C", "GP", 1, 9000, 9000, 0, 0, 0, "0", "0", "0"},
        {11, "1000004", "D12", "TC", 0, 0, 0, 0, 0, 0, "0", "0", "0"},
        {12, "1000004", "D12", "TC", 1, 11800, 11800, 0, 0, 0, "0", "0", "0"},
        {13, "1000004", "D12", "TC", 2, 11900, 23700, 23700, 0, 0, "0", "0", "0"},
        {14, "1000004", "D12", "TC", 3, 11700, 35400, 23600, 35400, 0, "1", "0", "0"},
    };
    for (const Row &r : rows) {
        // This is 10:00:00 in ms plus one second per uc, so uc 3 gives 36003000 and passing times
        // keep uc order.
        const int ptimev = 36000000 + r.uc * 1000;
        // The l2time to l4time text columns are left empty and l5 is fixed at '0.000'/0. tpno is
        // the last digit of the tpid, so '1000003' gives '3'.
        t.exec(
            QStringLiteral("insert into practice (uc,tpid,pdate,ptime,ptimev,ltime,ltimev,ttime,ttimev,uname,"
                           "lap,clas,sno,period,del,delpe,l2time,l2timev,l3time,l3timev,l4time,l4timev,"
                           "l5time,l5timev,tpno) values (?,?,?,?,?,?,?,?,?,?,?,?,1,?,?,?,'',?,'',?,'',?,'0.000',0,?)"),
            {r.uc, QLatin1String(r.tpid), QStringLiteral("2026-12-11"), QString::number(ptimev), ptimev,
             QString::number(r.ltimev), r.ltimev, QString::number(r.ttimev), r.ttimev, QString::fromUtf8(r.uname),
             r.lap, QLatin1String(r.clas), QLatin1String(r.period), QLatin1String(r.del), QLatin1String(r.delpe), r.l2,
             r.l3, r.l4, QLatin1String(r.tpid).right(1)}); // numbered: only they have best laps
    }
    setsanka(t.db());
}
