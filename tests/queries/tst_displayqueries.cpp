#include "db/sql.h"
#include "db/tableupdate.h"
#include "queries/displayqueries.h"
#include "testdb.h"

#include <QFileInfo>
#include <QSqlQuery>
#include <QTest>

namespace {

const QDate kDay(2026, 12, 11);

QStringList ucs(DisplayQuery &q)
{
    q.open();
    QStringList out;
    for (int r = 0; r < q.model()->rowCount(); ++r)
        out << q.model()->index(r, 0).data().toString();
    return out;
}

} // namespace

class TestDisplayQueries : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void listsOfTheDay_data()
    {
        QTest::addColumn<bool>("membersOnly");
        QTest::addColumn<QStringList>("passings");
        QTest::addColumn<QStringList>("fastLaps");
        // uc 1..6: member first passing, member laps 12.0 and 11.5 (struck),
        // a non-member's lap 10.0, a hidden rider's lap 9.0, yesterday's 8.0.
        QTest::newRow("members only") << true << QStringList{"3", "2", "1"} << QStringList{"2", "3"};
        QTest::newRow("everyone") << false << QStringList{"4", "3", "2", "1"} << QStringList{"4", "2", "3"};
    }
    // Newest first; the fast laps without run starts, struck laps last; the
    // hidden rider and other days never.
    void listsOfTheDay()
    {
        QFETCH(bool, membersOnly);
        TestDb t;
        tableupdate(t.db());
        t.exec(QStringLiteral("insert into puser (tpid,uname,payd,kdp) values ('1000001','A','Y','0'),"
                              "('1000002','B','N','0'),('1000003','C','Y','1')"));
        const QString day = QStringLiteral("2026-12-11");
        const auto row = [&](int uc, const char *tpid, int ltimev, const char *del, const QString &pdate) {
            t.exec(QStringLiteral("insert into practice (uc,tpid,pdate,ltimev,del) values (?,?,?,?,?)"),
                   {uc, QString::fromLatin1(tpid), pdate, ltimev, QString::fromLatin1(del)});
        };
        row(1, "1000001", 0, "0", day);
        row(2, "1000001", 12000, "0", day);
        row(3, "1000001", 11500, "1", day);
        row(4, "1000002", 10000, "0", day);
        row(5, "1000003", 9000, "0", day);
        row(6, "1000001", 8000, "0", QStringLiteral("2026-12-10"));

        DisplayQuery qtime(t.db()), qtop(t.db());
        qtime.setText(MeasurementQueries::passingList(membersOnly, kDay));
        qtop.setText(MeasurementQueries::fastLaps(membersOnly, kDay));
        QTEST(ucs(qtime), "passings");
        QTEST(ucs(qtop), "fastLaps");
    }

    // A long list is read a page at a time and each read is finished: a
    // statement left half-read would keep its snapshot, and the write-ahead
    // log could never be reset while the screen shows the list.
    void longListHoldsNoSnapshot()
    {
        TestDb t;
        tableupdate(t.db());
        t.exec(QStringLiteral("insert into puser (tpid,uname,payd,kdp) values ('1000001','A','Y','0')"));
        const int rows = 2 * BoundedQueryModel::kPage + 100;
        t.exec(QStringLiteral("insert into practice (uc,tpid,pdate,ltimev,del) with recursive n(k) as (select 1 "
                              "union all select k+1 from n where k<?) select k,'1000001','2026-12-11',10000+k,'0' "
                              "from n"),
               {rows});
        DisplayQuery qtime(t.db());
        qtime.setText(MeasurementQueries::passingList(false, kDay));
        qtime.open();
        QSqlQueryModel *m = qtime.model();
        QCOMPARE(m->rowCount(), BoundedQueryModel::kPage);
        QCOMPARE(m->index(0, 0).data().toInt(), rows); // newest first

        // A write and a full checkpoint while the list is shown: nothing holds the log.
        t.exec(QStringLiteral("insert into practice (uc,tpid,pdate) values (?,'1000001','2026-12-11')"), {rows + 1});
        QSqlQuery cp = execSql(t.db(), QStringLiteral("pragma wal_checkpoint(truncate)"));
        QVERIFY(cp.next());
        QCOMPARE(cp.value(0).toInt(), 0); // not busy
        cp.finish();
        QCOMPARE(QFileInfo(t.dir() + QStringLiteral("/Lapdesk.db-wal")).size(), 0);

        // Scrolling to the end reads on, page by page, until all is there.
        while (m->canFetchMore())
            m->fetchMore();
        QCOMPARE(m->rowCount(), rows + 1);
        QCOMPARE(m->index(0, 0).data().toInt(), rows + 1);
        QCOMPARE(m->index(rows, 0).data().toInt(), 1);
        // Another text starts again at one page.
        qtime.setText(MeasurementQueries::fastLaps(false, kDay));
        qtime.open();
        QCOMPARE(m->rowCount(), BoundedQueryModel::kPage);
    }
};

QTEST_GUILESS_MAIN(TestDisplayQueries)
#include "tst_displayqueries.moc"
