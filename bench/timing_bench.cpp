// Start-up and passing throughput of the timing engine on a year of data.
// Prints its figures; asserts nothing.
#include "app/settings.h"
#include "db/database.h"
#include "db/datekey.h"
#include "db/sql.h"
#include "db/tableupdate.h"
#include "db/transaction.h"
#include "timing/timingsession.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <cstdio>

namespace {

constexpr int kRiders = 300;
constexpr int kArchiveRows = 1000000;
constexpr int kTodayRows = 20000;
constexpr int kDays = 365;

void seed(const QSqlDatabase &db, const QDate &today)
{
    Transaction tx(db);
    execSql(db, QStringLiteral("insert into puser (tpid,uname,unamek,tpno,syori,payd,clas,kdp,ksound) "
                               "with recursive r(i) as (select 1 union all select i+1 from r where i<?) "
                               "select 1000000+i, 'Rider '||i, 'ﾗｲﾀﾞｰ', i%99+1, 'Y', 'Y', 'A', '0', '0' from r"),
            {kRiders});
    // Older days: the year's archive, laps of 10 to 13 s in runs of 20.
    const int olderRows = kArchiveRows - kTodayRows;
    execSql(db, QStringLiteral(
                    "insert into practice2 (uc,tpid,pdate,ptime,ptimev,ltime,ltimev,ttime,ttimev,uname,tpno,lap,clas,"
                    "kbest,ksbest,sno,period,mukou,del,delpe,l2time,l2timev,l3time,l3timev,l4time,l4timev,l5time,l5timev) "
                    "with recursive n(i) as (select 0 union all select i+1 from n where i<?-1) "
                    "select i+1, 1000001+(i%?), date(?, '-'||(1+i*?/?)||' days'), '10:00:00.000', 36000000+i%3000*1000,"
                    " '      11.000', 10000+i%3000, '    2:00.000', 120000, 'Rider', 1, i/? % 20, 'A',"
                    " 10000, 10000, 1, '0', '0', '0', '0', '0.000', 21000, '0.000', 32000, '0.000', 43000, '0.000',"
                    " 54000 from n"),
            {olderRows, kRiders, DateKey::stored(today), kDays - 1, olderRows, kRiders});
    // Today so far, archived at the last close.
    execSql(db, QStringLiteral(
                    "insert into practice2 (uc,tpid,pdate,ptime,ptimev,ltime,ltimev,ttime,ttimev,uname,tpno,lap,clas,"
                    "kbest,ksbest,sno,period,mukou,del,delpe,l2time,l2timev,l3time,l3timev,l4time,l4timev,l5time,l5timev) "
                    "with recursive n(i) as (select 0 union all select i+1 from n where i<?-1) "
                    "select ?+i+1, 1000001+(i%?), ?, '10:00:00.000', 36000000+i*100,"
                    " '      11.000', 10000+i%3000, '    2:00.000', 120000, 'Rider '||(1+i%?), 1+i%99, 1+(i/?)%20, 'A',"
                    " 10000, 10000, 1+(i/?)/20, '0', '0', '0', '0', '0.000', 21000, '0.000', 32000, '0.000', 43000,"
                    " '0.000', 54000 from n"),
            {kTodayRows, olderRows, kRiders, DateKey::stored(today), kRiders, kRiders, kRiders});
    tx.commit();
}

double bareDurableInsertMs(const QSqlDatabase &db, int count)
{
    execSql(db, QStringLiteral("create table if not exists bare (a integer, b text)"));
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < count; ++i)
        execSql(db, QStringLiteral("insert into bare values (?, ?)"), {i, QStringLiteral("x")});
    return t.nsecsElapsed() / 1e6 / count;
}

void printPlan(const QSqlDatabase &db, const char *what, const QString &sql, const QVariantList &binds)
{
    QSqlQuery q = execSql(db, QStringLiteral("explain query plan ") + sql, binds);
    std::printf("  plan of %s:\n", what);
    while (q.next())
        std::printf("    %s\n", qPrintable(q.value(3).toString()));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir(QDir::currentPath() + QStringLiteral("/timing-bench-XXXXXX"));
    const QDate today(2026, 12, 11);
    Settings settings;
    settings.Pay = 1;
    settings.Name = settings.ALap = settings.Best = settings.ABest = settings.Clapbest = 1;

    QSqlDatabase db = Database::open(dir.path());
    tableupdate(db);
    QElapsedTimer t;
    t.start();
    seed(db, today);
    Database::ensureIndexes(db);
    std::printf("seeded %d archive rows (%d of today), %d riders in %.1f s\n", kArchiveRows, kTodayRows, kRiders,
                t.elapsed() / 1000.0);

    TimingSession session(db, settings);
    t.restart();
    session.start(today);
    const double startMs = t.nsecsElapsed() / 1e6;
    std::printf("start-up steps: %.1f ms (practice %d rows, uc counter %d)\n", startMs,
                selectValue(db, QStringLiteral("select count(*) from practice")).toInt(), session.state().ucCounter);

    constexpr int kPassings = 3000;
    t.restart();
    qint64 clock = 60000000;
    for (int i = 0; i < kPassings; ++i) {
        clock += 37; // a passing every 37 ms over 300 riders: laps of ~11 s
        session.processor().process(QString::number(1000001 + i % kRiders), clock);
    }
    const double perPassingMs = t.nsecsElapsed() / 1e6 / kPassings;
    const double bareMs = bareDurableInsertMs(db, 1000);
    std::printf("passings: %.3f ms each, %.0f per second\n", perPassingMs, 1000.0 / perPassingMs);
    std::printf("bare durable single-row insert: %.3f ms\n", bareMs);
    std::printf("ratio passing / bare insert: %.2f (target <= 2)\n", perPassingMs / bareMs);

    printPlan(db, "previous row",
              QStringLiteral("select a.ptimev from practice a, puser b, sanka c where a.pdate=? and a.tpid=? and "
                             "a.tpid=b.tpid and a.tpid=c.tpid order by a.uc desc limit 1"),
              {DateKey::stored(today), QStringLiteral("1000001")});
    printPlan(db, "rider", QStringLiteral("select * from puser where tpid=?"), {QStringLiteral("1000001")});
    printPlan(db, "standings update", QStringLiteral("update sanka set blap=1 where tpid=?"), {QStringLiteral("1")});
    Database::close();
    return 0;
}
