/*
 * Checks the ResultsQueries statement builders by running each built QueryText against a seeded
 * results day and comparing one column of its rows, in order. The data-driven rows pair a builder
 * call with the column to read and the values expected. runLength and selection check how a
 * Ranking and a ResultsSelection map to statements, without a database. The other tests each build
 * and seed their own TestDb, then check ResultsLists::apply, classes, markParticipant, riderBoard
 * and averageLapText, so no state passes from one test to the next.
 */
#include "db/sql.h"
#include "db/tableupdate.h"
#include "queries/resultsqueries.h"
#include "queries/resultsselection.h"
#include "resultsday.h"
#include "testdb.h"
#include "timing/standings.h"

#include <QSqlRecord>
#include <QTest>

using namespace ResultsQueries;

namespace {

// Day handed to every builder below that takes a date.
const QDate kDay(2026, 12, 11);

// Runs the statement with its binds and collects the named column of each row as text, in the
// order the SQL returns them, so every comparison also checks row order; no rows give an empty
// list.
QStringList values(const QSqlDatabase &db, const QueryText &q, const QString &field)
{
    QSqlQuery rows = execSql(db, q.sql, q.binds);
    QStringList out;
    while (rows.next())
        out << rows.record().value(field).toString();
    return out;
}

} // namespace

// Qt Test runs each slot once per row that its matching _data slot adds, fetching the row's
// columns by name.
class TestResultsQueries : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void rankings_data()
    {
        // Columns: the built statement, the column read from its rows, and that column's expected
        // values in row order.
        QTest::addColumn<QueryText>("query");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QStringList>("expected");
        const QString all = kAllClasses;
        // Struck-out laps after the valid ones; the hidden rider never.
        // clang-format off
        QTest::newRow("laps, everyone") << lapRanking(false, kDay, all) << "uc" << QStringList{"7", "8", "3", "4", "14", "12", "13", "2", "5"};
        // The members flag drops uc 7 and 8 from the everyone list above and keeps the rest in the
        // same order.
        QTest::newRow("laps, members") << lapRanking(true, kDay, all) << "uc" << QStringList{"3", "4", "14", "12", "13", "2", "5"};
        QTest::newRow("laps, class GP") << lapRanking(false, kDay, QStringLiteral("GP")) << "uc" << QStringList{"7", "8", "3", "4", "2", "5"};
        // A class name with a quote in it must still run as a statement and match no rows.
        QTest::newRow("laps, a class with a quote") << lapRanking(false, kDay, QStringLiteral("O'Brien")) << "uc" << QStringList{};
        // A selected rider narrows the same ranking to that rider's passings, 14, 12 and 13, still
        // in ranking order.
        QTest::newRow("laps, one rider") << lapRanking(false, kDay, all, SelectedRider{"1000004", "D12"}) << "uc" << QStringList{"14", "12", "13"};
        // The ranking choice ranks members only, whatever the settings say.
        QTest::newRow("choice: lap time") << chosenRanking(Ranking::LapTime, kDay, all) << "uc" << QStringList{"3", "4", "14", "12", "13", "2", "5"};
        // Only two passings rank by period: 14 first, then the struck-out 4.
        QTest::newRow("choice: period, struck-out last") << chosenRanking(Ranking::PeriodTime, kDay, all) << "uc" << QStringList{"14", "4"};
        QTest::newRow("choice: period, class GP") << chosenRanking(Ranking::PeriodTime, kDay, QStringLiteral("GP")) << "uc" << QStringList{"4"};
        QTest::newRow("2 laps") << consecutiveRanking(Ranking::Run2, kDay, all) << "uc" << QStringList{"4", "3", "14", "13", "5"};
        QTest::newRow("3 laps") << consecutiveRanking(Ranking::Run3, kDay, all) << "uc" << QStringList{"4", "14", "5"};
        // Same statement as the row above, read through CLAP: each row's lap range, so uc 4 and 14
        // close laps 1-3 and uc 5 closes laps 2-4.
        QTest::newRow("3 laps, run labels") << consecutiveRanking(Ranking::Run3, kDay, all) << "CLAP" << QStringList{"1-3", "1-3", "2-4"};
        QTest::newRow("4 laps") << consecutiveRanking(Ranking::Run4, kDay, all) << "uc" << QStringList{"5"};
        // No run reaches five laps, so the list is empty; at four laps only uc 5 qualifies.
        QTest::newRow("5 laps") << consecutiveRanking(Ranking::Run5, kDay, all) << "uc" << QStringList{};
        QTest::newRow("2 laps, class TC") << consecutiveRanking(Ranking::Run2, kDay, QStringLiteral("TC")) << "uc" << QStringList{"14", "13"};
        // With Ranking::None and a rider, the run list gives that rider's passings 1 to 5 in uc
        // order.
        QTest::newRow("a rider, no run length") << consecutiveRanking(Ranking::None, kDay, all, SelectedRider{"1000001", "A"}) << "uc" << QStringList{"1", "2", "3", "4", "5"};
        // Passing lists run newest first, by falling uc.
        QTest::newRow("passings, everyone, TC") << passingList(false, kDay, QStringLiteral("TC")) << "uc" << QStringList{"14", "13", "12", "11"};
        QTest::newRow("passings, members") << passingList(true, kDay, all) << "uc" << QStringList{"14", "13", "12", "11", "5", "4", "3", "2", "1"};
        // The clicked row gives both tpid and uname, here the name with an underscore in it.
        QTest::newRow("passings of a clicked ranking row") << riderPassings(kDay, "1000002", "B_1") << "uc" << QStringList{"8", "7", "6"};
        QTest::newRow("participants, everyone") << participants(false, all) << "tpid" << QStringList{"1000004", "1000002", "1000001"}; // C hidden
        QTest::newRow("participants, members, GP") << participants(true, QStringLiteral("GP")) << "tpid" << QStringList{"1000001"};
        QTest::newRow("best laps, everyone") << bestLaps(false, all) << "tpid" << QStringList{"1000002", "1000001", "1000004"};
        QTest::newRow("best laps, members") << bestLaps(true, all) << "tpid" << QStringList{"1000001", "1000004"};
        // A's only period is struck out.
        QTest::newRow("period results, everyone") << periodResults(false, all) << "tpid" << QStringList{"1000004", "1000002"};
        QTest::newRow("period results, members, GP") << periodResults(true, QStringLiteral("GP")) << "tpid" << QStringList{};
        QTest::newRow("3-lap bests") << consecutiveBests(Ranking::Run3, all) << "tpid" << QStringList{"1000001", "1000004"};
        // The same rows as above, read through l3timev: the 3-lap times, fastest first.
        QTest::newRow("3-lap bests, their times") << consecutiveBests(Ranking::Run3, all) << "l3timev" << QStringList{"34500", "35400"};
        QTest::newRow("search 12") << search(QStringLiteral("12"), false) << "tpid" << QStringList{"1000004"};
        // Underscore and percent in the search text match only themselves, never as LIKE
        // wildcards: "_" finds only the rider named B_1, and "%" finds nobody.
        QTest::newRow("search _ is a plain character") << search(QStringLiteral("_"), false) << "tpid" << QStringList{"1000002"};
        QTest::newRow("search % is a plain character") << search(QStringLiteral("%"), false) << "tpid" << QStringList{};
        // With members only, "1" finds 1000001 and 1000004 but no longer 1000002.
        QTest::newRow("search, members") << search(QStringLiteral("1"), true) << "tpid" << QStringList{"1000001", "1000004"};
        // clang-format on
    }
    // Seeds a fresh database for each row, so one row's statement can't see another's data.
    void rankings()
    {
        QFETCH(QueryText, query);
        QFETCH(QString, field);
        TestDb t;
        seedResultsDay(t);
        QTEST(values(t.db(), query, field), "expected");
    }

    // Non-run rankings still report a length of 2 but are not runs.
    void runLength_data()
    {
        QTest::addColumn<Ranking>("ranking");
        QTest::addColumn<int>("length");
        QTest::addColumn<bool>("run");
        // clang-format off
        QTest::newRow("none")   << Ranking::None       << 2 << false;
        QTest::newRow("lap")    << Ranking::LapTime    << 2 << false;
        QTest::newRow("period") << Ranking::PeriodTime << 2 << false;
        QTest::newRow("2 laps") << Ranking::Run2       << 2 << true;
        QTest::newRow("5 laps") << Ranking::Run5       << 5 << true;
        // clang-format on
    }
    void runLength()
    {
        QFETCH(Ranking, ranking);
        QTEST(ResultsQueries::runLength(ranking), "length");
        QTEST(isRun(ranking), "run");
        // For run rankings, runOf undoes runLength: Run5 gives 5, and 5 gives Run5 back. The enums
        // are compared as ints.
        if (isRun(ranking))
            QCOMPARE(int(runOf(ResultsQueries::runLength(ranking))), int(ranking));
    }

    // Which statement each grid gets for a selection: a clicked rider
    // narrows the lap ranking and the runs, never a chosen period ranking.
    void selection_data()
    {
        // Columns: the selection, and the statements expected for the upper grid, the run grid and
        // the bests grid.
        QTest::addColumn<ResultsSelection>("selection");
        QTest::addColumn<QueryText>("upper");
        QTest::addColumn<QueryText>("run");
        QTest::addColumn<QueryText>("shownBests");
        const QString gp = QStringLiteral("GP");
        const SelectedRider a{"1000001", "A"};
        // With no ranking chosen, the upper grid is the plain lap ranking, runs default to two
        // laps, and bests are best laps.
        QTest::newRow("no choice") << ResultsSelection{false, kDay, gp, {}, Ranking::None}
                                   << lapRanking(false, kDay, gp) << consecutiveRanking(Ranking::Run2, kDay, gp)
                                   << bestLaps(false, gp);
        QTest::newRow("lap time") << ResultsSelection{false, kDay, gp, {}, Ranking::LapTime}
                                  << chosenRanking(Ranking::LapTime, kDay, gp)
                                  << consecutiveRanking(Ranking::Run2, kDay, gp) << bestLaps(false, gp);
        // A rider with the lap-time choice swaps chosenRanking for the rider-narrowed lap ranking,
        // the run grid becomes that rider's passings (Ranking::None), and bests follow the members
        // flag.
        QTest::newRow("lap time, a rider")
            << ResultsSelection{true, kDay, gp, a, Ranking::LapTime} << lapRanking(true, kDay, gp, a)
            << consecutiveRanking(Ranking::None, kDay, gp, a) << bestLaps(true, gp);
        // Period ranking ignores the rider in the upper grid; only the run grid narrows, and the
        // bests become period results.
        QTest::newRow("period, a rider") << ResultsSelection{true, kDay, gp, a, Ranking::PeriodTime}
                                         << chosenRanking(Ranking::PeriodTime, kDay, gp)
                                         << consecutiveRanking(Ranking::None, kDay, gp, a) << periodResults(true, gp);
        // A run choice narrows both the lap ranking and the run grid to the rider, at the chosen
        // length, and shows 3-lap bests.
        QTest::newRow("3 laps, a rider") << ResultsSelection{false, kDay, gp, a, Ranking::Run3}
                                         << lapRanking(false, kDay, gp, a)
                                         << consecutiveRanking(Ranking::Run3, kDay, gp, a)
                                         << consecutiveBests(Ranking::Run3, gp);
    }
    void selection()
    {
        QFETCH(ResultsSelection, selection);
        QFETCH(QueryText, run);
        QTEST(upperRanking(selection), "upper");
        QCOMPARE(ResultsQueries::runRanking(selection), run);
        // The shown grid is the run statement for run rankings and the upper one otherwise; "3
        // laps, a rider" therefore shows consecutiveRanking(Run3, ..., a).
        QCOMPARE(shownRanking(selection), isRun(selection.ranking) ? run : upperRanking(selection));
        QTEST(shownBests(selection), "shownBests");
    }

    // A refused list does not keep the others from opening; the refusal is
    // thrown once all were tried.
    void applyTriesEveryList()
    {
        TestDb t;
        seedResultsDay(t);
        // Dropping sanka makes at least one list's statement fail, which apply must report as
        // DbError.
        t.exec(QStringLiteral("drop table sanka"));
        DisplayQuery passings(t.db()), ranking(t.db()), participantList(t.db()), periods(t.db()), bests(t.db()),
            runs(t.db()), runBests(t.db());
        // The constructor takes the seven DisplayQuery objects in this order, passings first and
        // run bests last.
        ResultsLists lists(passings, ranking, participantList, periods, bests, runs, runBests);
        const ResultsSelection everybody{false, kDay, kAllClasses, {}, Ranking::Run2};
        QVERIFY_THROWS_EXCEPTION(DbError, lists.apply(everybody));
        // Passings still opened despite the refusal, with as many rows as running the same
        // statement directly.
        QCOMPARE(passings.model()->rowCount(),
                 int(values(t.db(), passingList(false, kDay, kAllClasses), QStringLiteral("uc")).size()));
        QVERIFY(passings.model()->rowCount() > 0);
        // Run2 puts the 2-lap statement on the runs list; its 5 rows match the "2 laps" row of
        // rankings.
        QCOMPARE(runs.text(), consecutiveRanking(Ranking::Run2, kDay, kAllClasses));
        QCOMPARE(runs.model()->rowCount(), 5);
        // Only the lists named change.
        ranking.close();
        // Passing ResultsLists::Passings reopens just that list, so the closed ranking keeps 0
        // rows.
        lists.apply(everybody, ResultsLists::Passings);
        QCOMPARE(ranking.model()->rowCount(), 0);
    }

    // The archive's, today's and the registry's classes, never "" or "-",
    // each once: a track's first day has no archive yet.
    void classList()
    {
        TestDb t;
        // Creates the tables the inserts below need.
        tableupdate(t.db());
        t.exec(QStringLiteral("insert into practice2 (uc,tpid,pdate,clas) values (1,'1','2026-12-01','GP'),"
                              "(2,'1','2026-12-01','-'),(3,'1','2026-12-01',''),(4,'2','2026-12-02','TC'),"
                              "(5,'2','2026-12-03','GP')"));
        t.exec(QStringLiteral("insert into practice (uc,tpid,pdate,clas) values (6,'3','2026-12-11','EX'),"
                              "(7,'2','2026-12-11','TC')"));
        t.exec(
            QStringLiteral("insert into puser (tpid,uname,clas) values ('4','A','F1'),('5','B','-'),('6','C','GP')"));
        // '-' and '' from practice2 and '-' from puser are dropped; GP, in all three tables,
        // appears once; the result is sorted.
        QCOMPARE(values(t.db(), classes(), QStringLiteral("clas")), (QStringList{"EX", "F1", "GP", "TC"}));
    }

    // One rider marked in both standings tables; the next click moves it.
    void markParticipantMovesTheMark()
    {
        TestDb t;
        seedResultsDay(t);
        // 1000004 starts out marked in sankawork, so the first click must also clear it.
        t.exec(QStringLiteral("insert into sankawork (tpid,uname,kdisp) values ('1000001','A','0'),"
                              "('1000004','D12','1')"));
        // Lists the tpids marked with kdisp='1' in the named table.
        const auto marked = [&t](const char *table) {
            return values(t.db(), {QStringLiteral("select tpid from %1 where kdisp='1'").arg(QLatin1String(table)), {}},
                          QStringLiteral("tpid"));
        };
        // The mark goes onto 1000001 in both tables and leaves 1000004 unmarked.
        markParticipant(t.db(), QStringLiteral("1000001"));
        QCOMPARE(marked("sanka"), QStringList{"1000001"});
        QCOMPARE(marked("sankawork"), QStringList{"1000001"});
        // 1000002 has no sankawork row, so the mark moves in sanka and sankawork ends up with
        // none.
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
        // One line per rider, not per passing: the lap ranking's nine passings collapse to three
        // riders.
        const QList<BoardLine> lines = riderBoard(t.db(), lapRanking(false, kDay, kAllClasses), kDay, 10);
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines[0], (BoardLine{"1000002", "B_1", "2", 2, "10500", "10000"}));
        QCOMPARE(lines[1], (BoardLine{"1000001", "A", "1", 4, "13000", "11000"}));
        QCOMPARE(lines[2].tpid, QStringLiteral("1000004"));
        // Built from the 3-lap ranking, the board starts with 1000001, as the 3-lap bests above
        // do.
        QCOMPARE(riderBoard(t.db(), consecutiveRanking(Ranking::Run3, kDay, kAllClasses), kDay, 1).value(0).tpid,
                 QStringLiteral("1000001"));
    }

    void averageLap_data()
    {
        QTest::addColumn<qint64>("runMs");
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("text");
        // The average is cut to whole milliseconds, not rounded: 30001/3 gives 10000 and "10.000",
        // and 61728/5 = 12345.6 gives "12.345". Past a minute it gains minutes: 130500/2 = 65250
        // gives "1:05.250".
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
