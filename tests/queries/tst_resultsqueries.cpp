#include "db/sql.h"
#include "db/tableupdate.h"
#include "queries/resultsqueries.h"
#include "resultsday.h"
#include "testdb.h"
#include "timing/standings.h"

#include <QSqlRecord>
#include <QTest>

using namespace ResultsQueries;

namespace {

const QDate kDay(2026, 12, 11);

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
        // clang-format off
        QTest::newRow("laps, everyone") << lapRanking(false, kDay, all) << "uc" << QStringList{"7", "8", "3", "4", "14", "12", "13", "2", "5"};
        QTest::newRow("laps, members") << lapRanking(true, kDay, all) << "uc" << QStringList{"3", "4", "14", "12", "13", "2", "5"};
        QTest::newRow("laps, class GP") << lapRanking(false, kDay, QStringLiteral("GP")) << "uc" << QStringList{"7", "8", "3", "4", "2", "5"};
        QTest::newRow("laps, a class with a quote") << lapRanking(false, kDay, QStringLiteral("O'Brien")) << "uc" << QStringList{};
        QTest::newRow("laps, one rider") << lapRanking(false, kDay, all, SelectedRider{"1000004", "D12"}) << "uc" << QStringList{"14", "12", "13"};
        // The ranking choice ranks members only, whatever the settings say.
        QTest::newRow("choice: lap time") << chosenRanking(0, kDay, all) << "uc" << QStringList{"3", "4", "14", "12", "13", "2", "5"};
        QTest::newRow("choice: period, struck-out last") << chosenRanking(1, kDay, all) << "uc" << QStringList{"14", "4"};
        QTest::newRow("choice: period, class GP") << chosenRanking(1, kDay, QStringLiteral("GP")) << "uc" << QStringList{"4"};
        QTest::newRow("2 laps") << consecutiveRanking(2, kDay, all) << "uc" << QStringList{"4", "3", "14", "13", "5"};
        QTest::newRow("3 laps") << consecutiveRanking(3, kDay, all) << "uc" << QStringList{"4", "14", "5"};
        QTest::newRow("3 laps, run labels") << consecutiveRanking(3, kDay, all) << "CLAP" << QStringList{"1-3", "1-3", "2-4"};
        QTest::newRow("4 laps") << consecutiveRanking(4, kDay, all) << "uc" << QStringList{"5"};
        QTest::newRow("5 laps") << consecutiveRanking(5, kDay, all) << "uc" << QStringList{};
        QTest::newRow("2 laps, class TC") << consecutiveRanking(2, kDay, QStringLiteral("TC")) << "uc" << QStringList{"14", "13"};
        QTest::newRow("a rider, no run length") << consecutiveRanking(0, kDay, all, SelectedRider{"1000001", "A"}) << "uc" << QStringList{"1", "2", "3", "4", "5"};
        QTest::newRow("passings, everyone, TC") << passingList(false, kDay, QStringLiteral("TC")) << "uc" << QStringList{"14", "13", "12", "11"};
        QTest::newRow("passings, members") << passingList(true, kDay, all) << "uc" << QStringList{"14", "13", "12", "11", "5", "4", "3", "2", "1"};
        QTest::newRow("passings of a clicked ranking row") << riderPassings(kDay, "1000002", "B_1") << "uc" << QStringList{"8", "7", "6"};
        QTest::newRow("participants, everyone") << participants(false, all) << "tpid" << QStringList{"1000004", "1000002", "1000001"}; // C hidden
        QTest::newRow("participants, members, GP") << participants(true, QStringLiteral("GP")) << "tpid" << QStringList{"1000001"};
        QTest::newRow("best laps, everyone") << bestLaps(false, all) << "tpid" << QStringList{"1000002", "1000001", "1000004"};
        QTest::newRow("best laps, members") << bestLaps(true, all) << "tpid" << QStringList{"1000001", "1000004"};
        // A's only period is struck out.
        QTest::newRow("period results, everyone") << periodResults(false, all) << "tpid" << QStringList{"1000004", "1000002"};
        QTest::newRow("period results, members, GP") << periodResults(true, QStringLiteral("GP")) << "tpid" << QStringList{};
        QTest::newRow("3-lap bests") << consecutiveBests(3, all) << "tpid" << QStringList{"1000001", "1000004"};
        QTest::newRow("3-lap bests, their times") << consecutiveBests(3, all) << "l3timev" << QStringList{"34500", "35400"};
        QTest::newRow("search 12") << search(QStringLiteral("12"), false) << "tpid" << QStringList{"1000004"};
        QTest::newRow("search _ is a plain character") << search(QStringLiteral("_"), false) << "tpid" << QStringList{"1000002"};
        QTest::newRow("search % is a plain character") << search(QStringLiteral("%"), false) << "tpid" << QStringList{};
        QTest::newRow("search, members") << search(QStringLiteral("1"), true) << "tpid" << QStringList{"1000001", "1000004"};
        // clang-format on
    }
    void rankings()
    {
        QFETCH(QueryText, query);
        QFETCH(QString, field);
        TestDb t;
        seedResultsDay(t);
        QTEST(values(t.db(), query, field), "expected");
    }

    // The archive's, today's and the registry's classes, never "" or "-",
    // each once: a track's first day has no archive yet.
    void classList()
    {
        TestDb t;
        tableupdate(t.db());
        t.exec(QStringLiteral("insert into practice2 (uc,tpid,pdate,clas) values (1,'1','2026-12-01','GP'),"
                              "(2,'1','2026-12-01','-'),(3,'1','2026-12-01',''),(4,'2','2026-12-02','TC'),"
                              "(5,'2','2026-12-03','GP')"));
        t.exec(QStringLiteral("insert into practice (uc,tpid,pdate,clas) values (6,'3','2026-12-11','EX'),"
                              "(7,'2','2026-12-11','TC')"));
        t.exec(
            QStringLiteral("insert into puser (tpid,uname,clas) values ('4','A','F1'),('5','B','-'),('6','C','GP')"));
        QCOMPARE(values(t.db(), classes(), QStringLiteral("clas")), (QStringList{"EX", "F1", "GP", "TC"}));
    }

    // One rider marked in both standings tables; the next click moves it.
    void markParticipantMovesTheMark()
    {
        TestDb t;
        seedResultsDay(t);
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
        seedResultsDay(t);
        const QList<BoardLine> lines = riderBoard(t.db(), lapRanking(false, kDay, kAllClasses), kDay, 10);
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines[0], (BoardLine{"1000002", "B_1", "2", 2, "10500", "10000"}));
        QCOMPARE(lines[1], (BoardLine{"1000001", "A", "1", 4, "13000", "11000"}));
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
