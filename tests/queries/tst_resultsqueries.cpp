#include "db/sql.h"
#include "db/tableupdate.h"
#include "queries/resultsqueries.h"
#include "testdb.h"
#include "timing/standings.h"

#include <QSqlRecord>
#include <QTest>

using namespace ResultsQueries;

namespace {

const QDate kDay(2026, 12, 11);

// Riders A (GP, paid), B_1 (GP, not paid), C (hidden), D12 (TC, paid).
// A: laps 12.0, 11.0, 11.5 (closes a struck-out period), 13.0 struck out.
// B_1: laps 10.0, 10.5 (closes a period). C: lap 9.0. D12: 11.8, 11.9, 11.7
// (closes a period).
void seedDay(TestDb &t)
{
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
        const int ptimev = 36000000 + r.uc * 1000;
        t.exec(QStringLiteral("insert into practice (uc,tpid,pdate,ptime,ptimev,ltime,ltimev,ttime,ttimev,uname,"
                              "lap,clas,sno,period,del,delpe,l2time,l2timev,l3time,l3timev,l4time,l4timev,"
                              "l5time,l5timev) values (?,?,?,?,?,?,?,?,?,?,?,?,1,?,?,?,'',?,'',?,'',?,'0.000',0)"),
               {r.uc, QLatin1String(r.tpid), QStringLiteral("2026-12-11"), QString::number(ptimev), ptimev,
                QString::number(r.ltimev), r.ltimev, QString::number(r.ttimev), r.ttimev, QString::fromUtf8(r.uname),
                r.lap, QLatin1String(r.clas), QLatin1String(r.period), QLatin1String(r.del), QLatin1String(r.delpe),
                r.l2, r.l3, r.l4});
    }
    setsanka(t.db());
}

QStringList values(const QSqlDatabase &db, const QueryText &q, const QString &field)
{
    QSqlQuery rows = execSql(db, q.sql, q.binds);
    QStringList out;
    while (rows.next())
        out << rows.record().value(field).toString();
    return out;
}

} // namespace

class TestResultsQueries : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void rankings_data()
    {
        QTest::addColumn<QueryText>("query");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QStringList>("expected");
        const QString all = kAllClasses;
        // Struck-out laps after the valid ones; the hidden rider never.
        QTest::newRow("laps, everyone") << lapRanking(false, kDay, all) << "uc"
                                        << QStringList{"7", "8", "3", "4", "14", "12", "13", "2", "5"};
        QTest::newRow("laps, members") << lapRanking(true, kDay, all) << "uc"
                                       << QStringList{"3", "4", "14", "12", "13", "2", "5"};
        QTest::newRow("laps, class GP") << lapRanking(false, kDay, QStringLiteral("GP")) << "uc"
                                        << QStringList{"7", "8", "3", "4", "2", "5"};
        QTest::newRow("laps, a class with a quote")
            << lapRanking(false, kDay, QStringLiteral("O'Brien")) << "uc" << QStringList{};
        QTest::newRow("laps, one rider") << lapRanking(false, kDay, all, SelectedRider{"1000004", "D12"}) << "uc"
                                         << QStringList{"14", "12", "13"};
        // The ranking choice ranks members only, whatever the settings say.
        QTest::newRow("choice: lap time")
            << chosenRanking(0, kDay, all) << "uc" << QStringList{"3", "4", "14", "12", "13", "2", "5"};
        QTest::newRow("choice: period, struck-out last")
            << chosenRanking(1, kDay, all) << "uc" << QStringList{"14", "4"};
        QTest::newRow("choice: period, class GP")
            << chosenRanking(1, kDay, QStringLiteral("GP")) << "uc" << QStringList{"4"};
        QTest::newRow("2 laps") << consecutiveRanking(2, kDay, all) << "uc" << QStringList{"4", "3", "14", "13", "5"};
        QTest::newRow("3 laps") << consecutiveRanking(3, kDay, all) << "uc" << QStringList{"4", "14", "5"};
        QTest::newRow("3 laps, run labels")
            << consecutiveRanking(3, kDay, all) << "CLAP" << QStringList{"1-3", "1-3", "2-4"};
        QTest::newRow("4 laps") << consecutiveRanking(4, kDay, all) << "uc" << QStringList{"5"};
        QTest::newRow("5 laps") << consecutiveRanking(5, kDay, all) << "uc" << QStringList{};
        QTest::newRow("2 laps, class TC")
            << consecutiveRanking(2, kDay, QStringLiteral("TC")) << "uc" << QStringList{"14", "13"};
        QTest::newRow("a rider, no run length") << consecutiveRanking(0, kDay, all, SelectedRider{"1000001", "A"})
                                                << "uc" << QStringList{"1", "2", "3", "4", "5"};
        QTest::newRow("passings, everyone, TC")
            << passingList(false, kDay, QStringLiteral("TC")) << "uc" << QStringList{"14", "13", "12", "11"};
        QTest::newRow("passings, members")
            << passingList(true, kDay, all) << "uc" << QStringList{"14", "13", "12", "11", "5", "4", "3", "2", "1"};
        QTest::newRow("passings of a clicked ranking row")
            << riderPassings(kDay, "1000002", "B_1") << "uc" << QStringList{"8", "7", "6"};
        QTest::newRow("participants, everyone")
            << participants(false, all) << "tpid" << QStringList{"1000004", "1000003", "1000002", "1000001"};
        QTest::newRow("participants, members, GP")
            << participants(true, QStringLiteral("GP")) << "tpid" << QStringList{"1000003", "1000001"};
        QTest::newRow("best laps, everyone")
            << bestLaps(false, all) << "tpid" << QStringList{"1000002", "1000001", "1000004"};
        QTest::newRow("best laps, members") << bestLaps(true, all) << "tpid" << QStringList{"1000001", "1000004"};
        // A's only period is struck out.
        QTest::newRow("period results, everyone")
            << periodResults(false, all) << "tpid" << QStringList{"1000004", "1000002"};
        QTest::newRow("period results, members, GP")
            << periodResults(true, QStringLiteral("GP")) << "tpid" << QStringList{};
        QTest::newRow("3-lap bests") << consecutiveBests(3, all) << "tpid" << QStringList{"1000001", "1000004"};
        QTest::newRow("3-lap bests, their times")
            << consecutiveBests(3, all) << "l3timev" << QStringList{"34500", "35400"};
        QTest::newRow("search 12") << search(QStringLiteral("12"), false) << "tpid" << QStringList{"1000004"};
        QTest::newRow("search _ is a plain character")
            << search(QStringLiteral("_"), false) << "tpid" << QStringList{"1000002"};
        QTest::newRow("search % is a plain character") << search(QStringLiteral("%"), false) << "tpid" << QStringList{};
        QTest::newRow("search, members") << search(QStringLiteral("1"), true) << "tpid"
                                         << QStringList{"1000001", "1000003", "1000004"};
    }
    void rankings()
    {
        QFETCH(QueryText, query);
        QFETCH(QString, field);
        TestDb t;
        seedDay(t);
        QTEST(values(t.db(), query, field), "expected");
    }

    // Archived classes only, never "" or "-", each once.
    void classList()
    {
        TestDb t;
        tableupdate(t.db());
        t.exec(QStringLiteral("insert into practice2 (uc,tpid,pdate,clas) values (1,'1','2026-12-01','GP'),"
                              "(2,'1','2026-12-01','-'),(3,'1','2026-12-01',''),(4,'2','2026-12-02','TC'),"
                              "(5,'2','2026-12-03','GP')"));
        t.exec(QStringLiteral("insert into practice (uc,tpid,pdate,clas) values (6,'3','2026-12-11','EX')"));
        QCOMPARE(values(t.db(), classes(), QStringLiteral("clas")), (QStringList{"GP", "TC"}));
    }

    // One rider marked in both standings tables; the next click moves it.
    void markParticipantMovesTheMark()
    {
        TestDb t;
        seedDay(t);
        t.exec(QStringLiteral("insert into sankawork (tpid,uname,kdisp) values ('1000001','A','0'),"
                              "('1000004','D12','1')"));
        const auto marked = [&t](const char *table) {
            return values(t.db(), {QStringLiteral("select tpid from %1 where kdisp='1'").arg(QLatin1String(table)), {}},
                          QStringLiteral("tpid"));
        };
        markParticipant(t.db(), QStringLiteral("1000001"));
        QCOMPARE(marked("sanka"), QStringList{"1000001"});
        QCOMPARE(marked("sankawork"), QStringList{"1000001"});
        markParticipant(t.db(), QStringLiteral("1000002"));
        QCOMPARE(marked("sanka"), QStringList{"1000002"});
        QCOMPARE(marked("sankawork"), QStringList{});
    }

    // One line per rider in ranking order, with the current run's laps, the
    // last lap and the best lap that is not struck out.
    void riderBoardFollowsTheRanking()
    {
        TestDb t;
        seedDay(t);
        const QList<BoardLine> lines = riderBoard(t.db(), lapRanking(false, kDay, kAllClasses), kDay, 10);
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines[0], (BoardLine{"1000002", "B_1", "", 2, "10500", "10000"}));
        QCOMPARE(lines[1], (BoardLine{"1000001", "A", "", 4, "13000", "11000"}));
        QCOMPARE(lines[2].tpid, QStringLiteral("1000004"));
        QCOMPARE(riderBoard(t.db(), consecutiveRanking(3, kDay, kAllClasses), kDay, 1).value(0).tpid,
                 QStringLiteral("1000001"));
    }

    void averageLap_data()
    {
        QTest::addColumn<qint64>("runMs");
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("text");
        QTest::newRow("3 laps of 30.001 s") << qint64(30001) << 3 << "10.000";
        QTest::newRow("2 laps over a minute") << qint64(130500) << 2 << "1:05.250";
        QTest::newRow("5 laps") << qint64(61728) << 5 << "12.345";
    }
    void averageLap()
    {
        QFETCH(qint64, runMs);
        QFETCH(int, n);
        QTEST(averageLapText(runMs, n), "text");
    }
};

QTEST_GUILESS_MAIN(TestResultsQueries)
#include "tst_resultsqueries.moc"
