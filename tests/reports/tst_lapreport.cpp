/*
 * Tests the lap report: the pure functions rankMarks and lapCells, then LapReportData against an
 * Archive database. Each database test calls copyDays for the day range before makedata, and
 * copyDays replaces what pracwork held before. makedata writes the rank and srank marks back into
 * pracwork, reports its steps through a callback, and returns the rows, the rider's name and a
 * best-lap text. workRiders and searchRiders give the rider lists for the copied range.
 */
#include "archive.h"
#include "db/daypassings.h"
#include "reports/lapreport.h"

#include <QSqlQuery>
#include <QTest>

namespace {

// Two riders and two days in a row.
const QString kA = QStringLiteral("1000001");
const QString kB = QStringLiteral("1000002");
const QDate kDay1(2011, 12, 24);
const QDate kDay2(2011, 12, 25);

// "uc:mark" for every marked lap, by uc.
QString marksText(const QHash<qint64, int> &marks)
{
    // Keys are sorted so the text doesn't depend on hash order; an empty hash gives "".
    QList<qint64> ucs = marks.keys();
    std::sort(ucs.begin(), ucs.end());
    QStringList out;
    for (qint64 uc : ucs)
        out << QStringLiteral("%1:%2").arg(uc).arg(marks.value(uc));
    return out.join(u' ');
}

// First column of each row, as text.
QStringList column(const TestDb &db, const QString &sql)
{
    QSqlQuery q = execSql(db.db(), sql);
    QStringList out;
    while (q.next())
        out << q.value(0).toString();
    return out;
}

} // namespace

class TestLapReport : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void rankMarks_data()
    {
        // Columns: the laps, then the expected rank and srank marks as "uc:mark" text.
        QTest::addColumn<QList<RankLap>>("laps"); // uc, ms, run number
        QTest::addColumn<QString>("rank");
        QTest::addColumn<QString>("srank");
        // clang-format off
        QTest::newRow("three laps: ranks 1 to 3 only") << QList<RankLap>{{1, 30000, 1}, {2, 20000, 1}, {3, 25000, 1}} << "1:3 2:1 3:2" << "2:1 3:2";
        // rank goes to the five fastest laps only: uc 2 (11000) is 1, then uc 4, 6, 7 and 5; srank
        // marks only the two fastest of run 1.
        QTest::newRow("seven laps: the five fastest") << QList<RankLap>{{1, 17000, 1}, {2, 11000, 1}, {3, 16000, 1}, {4, 12000, 1}, {5, 15000, 1}, {6, 13000, 1}, {7, 14000, 1}} << "2:1 4:2 5:5 6:3 7:4" << "2:1 4:2";
        // Run 2's only lap, uc 5, gets srank 1, while rank still counts every lap: 13000 is 4th.
        QTest::newRow("a run of one lap gets srank 1 only") << QList<RankLap>{{1, 12000, 1}, {2, 11000, 1}, {3, 10000, 1}, {5, 13000, 2}} << "1:3 2:2 3:1 5:4" << "2:2 3:1 5:1";
        QTest::newRow("a run of five: srank on its two fastest") << QList<RankLap>{{1, 15000, 3}, {2, 11000, 3}, {3, 14000, 3}, {4, 12000, 3}, {5, 13000, 3}} << "1:5 2:1 3:4 4:2 5:3" << "2:1 4:2";
        // Grouping is by run number alone: uc 1, 2 and 10 form one run and share sranks.
        QTest::newRow("the same run number on two days is one group") << QList<RankLap>{{1, 12000, 1}, {2, 13000, 1}, {10, 11000, 1}, {11, 14000, 2}} << "1:2 2:3 10:1 11:4" << "1:2 10:1 11:1";
        // Equal times are ordered by uc, not by input order: input 4, 2, 3 gives ranks 2:1, 3:2,
        // 4:3.
        QTest::newRow("equal times go in recording order") << QList<RankLap>{{4, 12000, 1}, {2, 12000, 1}, {3, 12000, 1}} << "2:1 3:2 4:3" << "2:1 3:2";
        QTest::newRow("no laps") << QList<RankLap>{} << "" << "";
        // clang-format on
    }
    void rankMarks()
    {
        QFETCH(QList<RankLap>, laps);
        QFETCH(QString, rank);
        QFETCH(QString, srank);
        // The :: prefix reaches the free function, which this slot's own name would hide.
        const RankMarks m = ::rankMarks(laps);
        QCOMPARE(marksText(m.rank), rank);
        QCOMPARE(marksText(m.srank), srank);
    }

    void lapCells_data()
    {
        QTest::addColumn<int>("lap");
        QTest::addColumn<qint64>("ms");
        QTest::addColumn<qint64>("previous");
        // Comma list giving LapRow's rank, srank, del, period and delpe; blanks stay empty strings
        // after the split.
        QTest::addColumn<QString>("marks"); // rank, srank, del, period, delpe
        QTest::addColumn<QStringList>("cells");
        // A restart row's total shows as 41 asterisks.
        const QString ast(41, u'*');
        // clang-format off
        QTest::newRow("first lap: no difference") << 1 << qint64(12345) << qint64(12345) << "1,1,0,0,0" << QStringList{"(1)", "[1]", "1", "12.345", "", "23.456", ""};
        // The difference is this lap minus the previous: 11111 - 12345 = -1234, shown as "-1.234".
        QTest::newRow("second lap faster: negative difference") << 2 << qint64(11111) << qint64(12345) << ",2,0,0,0" << QStringList{"", "[2]", "2", "11.111", "-1.234", "23.456", ""};
        QTest::newRow("half a second slower") << 3 << qint64(12000) << qint64(11500) << ",,0,0,0" << QStringList{"", "", "3", "12.000", "0.500", "23.456", ""};
        QTest::newRow("two seconds slower") << 3 << qint64(14000) << qint64(12000) << ",,0,0,0" << QStringList{"", "", "3", "14.000", "2.000", "23.456", ""};
        // del=1 puts 無 in the rank-mark cell, and period=1 shows P.
        QTest::newRow("struck out, period lap") << 4 << qint64(12000) << qint64(12000) << ",,1,1,0" << QStringList{"無", "", "4", "12.000", "0.000", "23.456", "P"};
        // delpe=1 shows 無 in the period cell instead of P.
        QTest::newRow("struck-out period wins over P") << 4 << qint64(12000) << qint64(12000) << ",,0,1,1" << QStringList{"", "", "4", "12.000", "0.000", "23.456", "無"};
        // Lap 0 blanks every lap cell, whatever ms and previous are.
        QTest::newRow("restart row") << 0 << qint64(0) << qint64(12000) << ",,0,0,0" << QStringList{"", "", "", "", "", ast, ""};
        // clang-format on
    }
    void lapCells()
    {
        QFETCH(int, lap);
        QFETCH(qint64, ms);
        QFETCH(qint64, previous);
        QFETCH(QString, marks);
        QFETCH(QStringList, cells);
        const QStringList m = marks.split(u',');
        LapRow r;
        r.lap = lap;
        r.ltimev = ms;
        r.ltime = timeText(ms);
        r.ttime = timeText(23456);
        r.ptime = QStringLiteral("10:00:00.000");
        r.rank = m[0];
        r.srank = m[1];
        r.del = m[2];
        r.period = m[3];
        r.delpe = m[4];
        const LapCells c = ::lapCells(r, previous);
        QCOMPARE((QStringList{c.rankMark, c.runMark, c.lap, c.ltime, c.difference, c.total, c.periodMark}), cells);
        // The passing clock is shown unchanged.
        QCOMPARE(c.ptime, r.ptime);
    }

    // The marks land in the work table on the chosen rider's rows only; the
    // other riders' marks of the range are cleared.
    void makedataWritesMarks()
    {
        Archive a;
        a.run(kA, kDay1, 1, {23456, 25000, 24000});
        // A fourth lap for kA, struck out with del="1" and faster than any valid lap.
        a.add({kA, kDay1, 4, 22000, 1, QStringLiteral("1")}); // struck out, fastest
        a.run(kB, kDay1, 1, {20000, 21000}, QStringLiteral("佐藤"));
        // A run on kDay2, which the kDay1-only copy must leave out.
        a.run(kA, kDay2, 1, {26000}); // other day: not in the selection
        LapReportData::copyDays(a.db.db(), kDay1, kDay1);
        // Marks set on kB beforehand, so the test can check that makedata clears them.
        a.db.exec(QStringLiteral("update pracwork set rank=5,srank=2 where tpid=?"), {kB});

        QList<int> steps;
        // Six progress steps, reported in order.
        const LapReport r = LapReportData::makedata(a.db.db(), kA, kDay1, kDay1, [&steps](int s) { steps << s; });
        QCOMPARE(steps, (QList<int>{1, 2, 3, 4, 5, 6}));
        // The struck-out 22000 is skipped, so the best is 23456 on the first lap; the date follows
        // two spaces.
        QCOMPARE(r.bestLapText, QStringLiteral("23.456  2011/12/24"));
        QCOMPARE(r.uname, QStringLiteral("山田 太郎"));
        // Restart plus three laps plus the struck-out lap.
        QCOMPARE(r.rows.size(), 5); // the restart and the struck-out lap included
        // The restart and the struck-out lap get no mark; 23456 is rank 1 and srank 1, 24000 is
        // 2/2, and 25000 is rank 3 with no srank, since srank covers two laps per run.
        QCOMPARE(column(a.db, QStringLiteral("select coalesce(rank,'')||'/'||coalesce(srank,'') from pracwork "
                                             "where tpid='1000001' order by uc")),
                 (QStringList{"/", "1/1", "3/", "2/2", "/"}));
        // kB's marks are cleared to empty text rather than null: concatenating a null with ||
        // would give no "/" here.
        QCOMPARE(column(a.db, QStringLiteral("select rank||'/'||srank from pracwork where tpid='1000002'")),
                 (QStringList{"/", "/", "/"}));
        QCOMPARE(r.rows[1].rank, QStringLiteral("1"));
        QCOMPARE(r.rows[4].del, QStringLiteral("1"));
    }

    // The same day asked as a one-day selection and as a range of itself.
    void oneDayAndRangeGiveTheSameRows()
    {
        Archive a;
        a.run(kA, kDay1, 1, {23456, 25000});
        a.run(kA, kDay2, 2, {24000, 22000});
        LapReportData::copyDays(a.db.db(), kDay1, kDay2);
        // Both days give two runs of restart plus two laps, and the best is 22000 on the second
        // day.
        const LapReport both = LapReportData::makedata(a.db.db(), kA, kDay1, kDay2);
        QCOMPARE(both.rows.size(), 6);
        QCOMPARE(both.bestLapText, QStringLiteral("22.000  2011/12/25"));
        LapReportData::copyDays(a.db.db(), kDay2, kDay2);
        const LapReport one = LapReportData::makedata(a.db.db(), kA, kDay2, kDay2);
        QCOMPARE(one.rows.size(), 3);
        // On day 2 alone, its last lap, 22000, ranks first.
        QCOMPARE(one.rows[2].rank, QStringLiteral("1"));
        // Copying a day replaces what was copied before.
        QCOMPARE(a.db.count(QStringLiteral("select count(*) from pracwork")), 3);
    }

    void noLapsGiveAnEmptyBestLap()
    {
        Archive a;
        // Nothing is archived, so the copy and the report are empty; the best-lap text may hold
        // padding, hence the trim.
        LapReportData::copyDays(a.db.db(), kDay1, kDay1);
        const LapReport r = LapReportData::makedata(a.db.db(), kA, kDay1, kDay1);
        QVERIFY(r.rows.isEmpty());
        QCOMPARE(r.bestLapText.trimmed(), QString());
    }

    // A range that takes in the running day reads the archive and the live
    // table together, each passing once (same rider, day and time); the live
    // copy wins, as it holds the day's corrections.
    void runningDayJoinsTheArchive_data()
    {
        // Today's run is a restart and six laps, 7 passings; with kDay1's 3, every case expects 10
        // rows.
        QTest::addColumn<int>("archivedOfToday"); // of today's 7 passings
        QTest::addColumn<bool>("liveHolds");      // `practice` holds today's
        QTest::addColumn<int>("rows");            // kDay1's 3 and today's
        QTest::newRow("mid-session: archive up to the last close") << 3 << true << 10;
        QTest::newRow("nothing archived yet") << 0 << true << 10;
        QTest::newRow("all archived, the window still open") << 7 << true << 10;
        QTest::newRow("window closed, live table emptied") << 7 << false << 10;
    }
    void runningDayJoinsTheArchive()
    {
        QFETCH(int, archivedOfToday);
        QFETCH(bool, liveHolds);
        QFETCH(int, rows);
        Archive a;
        a.run(kA, kDay1, 1, {23456, 25000});
        // Today's run goes into the live table under a newer name.
        a.run(kA, kDay2, 1, {21000, 22000, 23000, 24000, 25000, 20500}, QStringLiteral("山田 次郎"),
              QStringLiteral("practice"));
        // Archives today's passings with lap below the count: 3 archives the restart and laps 1-2,
        // and 7 archives all of them.
        a.db.exec(QStringLiteral("insert into practice2 (%1) select %1 from practice where lap<?")
                      .arg(DayPassings::columns()),
                  {archivedOfToday});
        // Archived copies of today get an old name, which shows whether the live copy or the
        // archived one was used.
        a.db.exec(QStringLiteral("update practice2 set uname='旧名' where pdate=?"), {DateKey::stored(kDay2)});
        // With the live table emptied, only archived copies remain, so the old name shows.
        if (!liveHolds)
            a.db.exec(QStringLiteral("delete from practice"));

        LapReportData::copyDays(a.db.db(), kDay1, kDay2);
        const LapReport r = LapReportData::makedata(a.db.db(), kA, kDay1, kDay2);
        QCOMPARE(r.rows.size(), rows);
        // Each passing's clock value appears once, so no passing was copied twice.
        QCOMPARE(a.db.count(QStringLiteral("select count(distinct ptimev) from pracwork")), rows);
        // 20500, today's last lap, is the fastest across both days.
        QCOMPARE(r.bestLapText, QStringLiteral("20.500  2011/12/25"));
        QCOMPARE(r.uname, liveHolds ? QStringLiteral("山田 次郎") : QStringLiteral("旧名"));

        // The lists show the rider once, under today's name.
        const auto names = [&a](const QueryText &list) {
            QSqlQuery q = execSql(a.db.db(), list.sql, list.binds);
            QStringList out;
            while (q.next())
                out << q.value(1).toString();
            return out;
        };
        QCOMPARE(names(LapReportData::workRiders(kDay1, kDay2)), QStringList{r.uname});
        QCOMPARE(names(LapReportData::searchRiders(kDay1, kDay2)), QStringList{r.uname});
    }

    // Riders without a name or without a lap are not listed; a search finds
    // a name with a quote in it.
    void riderLists()
    {
        Archive a;
        // A name with a quote, a rider whose run has no laps, and a rider with an empty name.
        a.run(kA, kDay1, 1, {23456}, QStringLiteral("O'Brien"));
        a.run(kB, kDay1, 1, {}, QStringLiteral("佐藤"));
        a.run(QStringLiteral("1000003"), kDay1, 1, {20000}, QString());
        LapReportData::copyDays(a.db.db(), kDay1, kDay1);
        const QueryText list = LapReportData::workRiders(kDay1, kDay1);
        QSqlQuery q = execSql(a.db.db(), list.sql, list.binds);
        QStringList tpids;
        while (q.next())
            tpids << q.value(0).toString();
        // Of the three, only kA has both a name and a lap.
        QCOMPARE(tpids, QStringList{kA});

        // Adds the same passings to the live table, then searches with a fragment that contains
        // the quote; the first column of the first row is kA.
        a.run(kA, kDay1, 1, {23456}, QStringLiteral("O'Brien"), QStringLiteral("practice"));
        const QueryText found = LapReportData::searchRiders(kDay1, kDay1, QStringLiteral("'Bri"));
        QCOMPARE(selectValue(a.db.db(), found.sql, found.binds).toString(), kA);
    }
};

QTEST_GUILESS_MAIN(TestLapReport)
#include "tst_lapreport.moc"
