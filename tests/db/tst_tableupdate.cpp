/*
 * Drives tableupdate against scratch databases from TestDb and checks the schema it leaves behind.
 * The tests cover the tables and column order a new database gets, the rows the steps seed or
 * carry over, and the order of version numbers written to checkv. They also cover resuming from a
 * stored version, which failures end one step and which stop the whole update, the re-creation of
 * lost tables, the indexes behind common queries, and the SQLite text made from the shared
 * statements. Version writes are seen through a trigger that copies each new checkv value into a
 * log table, so it must be installed after checkv exists and before the run being watched.
 */
#include "db/database.h"
#include "db/sql.h"
#include "db/tableupdate.h"
#include "testdb.h"

#include <QSqlQuery>
#include <QTest>

namespace {

// Splits on commas only, with no trimming, so an expected list must be written without spaces.
QStringList names(const char *list)
{
    return QString::fromLatin1(list).split(u',');
}

// The passing layout shared by practice, practice2 and pracwork, in column order.
const char *const kPassing =
    "uc,TPID,PDATE,PTIME,PTIMEV,LTIME,LTIMEV,TTIME,TTIMEV,UNAME,TPNO,LAP,rank,clas,kbest,ksbest,SNO,SRANK,period,"
    "mukou,del,delpe,L2Time,L2Timev,L3Time,L3Timev,L4Time,L4Timev,L5Time,L5Timev";

int version(const TestDb &t)
{
    // Reads the one value the query yields through TestDb::count; here that is the stored schema
    // version, not a row count.
    return t.count(QStringLiteral("select checkv from checkv"));
}

QStringList lower(QStringList l)
{
    // Expected lists mix cases while the schema keeps names as declared, so both sides are lowered
    // before comparing.
    for (QString &s : l)
        s = s.toLower();
    return l;
}

// Logs every version written, in order.
void recordVersionWrites(const TestDb &t)
{
    // The trigger fires on update only, so an inserted first row and anything written before this
    // call are not logged; checkv must already exist.
    t.exec(QStringLiteral("create table vlog (v integer)"));
    t.exec(
        QStringLiteral("create trigger vlog_t after update on checkv begin insert into vlog values (new.checkv); end"));
}

QList<int> versionWrites(const TestDb &t)
{
    // rowid order is insertion order here, which gives the versions in the order they were
    // written.
    QSqlQuery q = execSql(t.db(), QStringLiteral("select v from vlog order by rowid"));
    QList<int> out;
    while (q.next())
        out << q.value(0).toInt();
    return out;
}

} // namespace

class TestTableUpdate : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void newDatabaseGetsEveryTable_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QStringList>("columns");
        // clang-format off
        QTest::newRow("practice") << "practice" << names(kPassing);
        QTest::newRow("practice2") << "practice2" << names(kPassing);
        QTest::newRow("pracwork") << "pracwork" << names(kPassing);
        QTest::newRow("puser") << "puser" << names("tpid,uname,unamek,tpno,syori,payd,clas,LCODE,JCODE,passw,kdp,ksound");
        QTest::newRow("sanka") << "sanka" << names("tpid,uname,clas,ptimev,payd,PERIODT,PERIODTV,PERIPTIME,LAP,BLAP,BLAPT,BLAPV," "BLAPPT,KDP,L2Lap,L2Time,L2Timev,L3Lap,L3Time,L3Timev,L4Lap,L4Time,L4Timev," "L5Lap,L5Time,L5Timev,kdisp");
        QTest::newRow("sankawork") << "sankawork" << names("TPID,UNAME,CLAS,PDATE,PTIMEV,PAYD,LAP,L2lap,L2Time,L2Timev,L3lap,L3Time," "L3Timev,L4lap,L4Time,L4Timev,L5lap,L5Time,L5Timev,kdisp");
        QTest::newRow("clapdata") << "clapdata" << names("UC,TPID,UNAME,CLAS,PDATE,PTIME,PAYD,LAP,CLAPT,CLAPTV,L1,L1v,L1p,L2,L2v,L2p," "L3,L3v,L3p,L4,L4v,L4p,L5,L5v,L5p");
        QTest::newRow("checkv") << "checkv" << names("checkv");
        // clang-format on
    }
    void newDatabaseGetsEveryTable()
    {
        QFETCH(QString, table);
        QFETCH(QStringList, columns);
        TestDb t;
        tableupdate(t.db());
        // Order counts: the columns must match one for one, with only case ignored.
        QCOMPARE(lower(t.columns(table)), lower(columns));
    }

    void newDatabasePassesThroughEveryStep()
    {
        TestDb t;
        // TestDb starts with practice and puser in place; these rows exist before the update so
        // the copying and widening steps have data to carry.
        t.exec(QStringLiteral("insert into practice (uc, tpid, pdate, lap) values (1, '1234', '2026-12-11', '0')"));
        t.exec(QStringLiteral("insert into practice (uc, tpid, pdate, lap) values (2, '1234', '2026-12-11', '1')"));
        t.exec(QStringLiteral("insert into puser (tpid, uname) values ('1234', 'Aoki')"));
        tableupdate(t.db());

        QCOMPARE(version(t), kSchemaVersion);
        QCOMPARE(t.count(QStringLiteral("select count(*) from checkv")), 1);
        // practice2 starts as a copy of practice, widened like it.
        QCOMPARE(t.count(QStringLiteral("select count(*) from practice2 where tpid='1234' and mukou='0' and del='0' "
                                        "and l2time='0.000' and l2timev=0")),
                 2);
        // practice gets mukou as '0' but l2time as empty text, unlike the '0.000' that its copy in
        // practice2 holds.
        QCOMPARE(t.count(QStringLiteral("select count(*) from practice where mukou='0' and l2time=''")), 2);
        QCOMPARE(t.count(QStringLiteral("select count(*) from puser where kdp='0' and ksound='0' and lcode=0")), 1);
        // The 1000 fixed report rows, reset.
        QCOMPARE(t.count(QStringLiteral("select count(*) from clapdata")), 1000);
        // Each uc from 1 to 1000 appears once, so the 1000 rows are the fixed numbers and not
        // duplicates.
        QCOMPARE(t.count(QStringLiteral("select count(distinct uc) from clapdata where uc between 1 and 1000")), 1000);
        QCOMPARE(t.count(QStringLiteral("select count(*) from clapdata where ptime='0.000' and clapt='0.000' and "
                                        "claptv=0 and l5='0.000' and l5p=0 and tpid='' and pdate is null")),
                 1000);
        // The work and entry tables start empty.
        QCOMPARE(t.count(QStringLiteral("select count(*) from pracwork")), 0);
        QCOMPARE(t.count(QStringLiteral("select count(*) from sanka")), 0);
    }

    void versionsAreWrittenInOrderWithout19()
    {
        TestDb fresh;
        // A checkv holding 1 makes the update run every step from 2 on; the expected list skips 19
        // and ends at 23, which is kSchemaVersion, since a start of 22 writes only 23 and ends at
        // kSchemaVersion.
        fresh.exec(QStringLiteral("create table checkv (checkv smallint)"));
        fresh.exec(QStringLiteral("insert into checkv values (1)"));
        recordVersionWrites(fresh);
        tableupdate(fresh.db());
        QCOMPARE(versionWrites(fresh),
                 (QList<int>{2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 20, 21, 22, 23}));
    }

    void resumesFromItsVersion_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<QList<int>>("writes");
        QTest::newRow("18 runs the steps up to 19, 20, 21, 22") << 18 << QList<int>{20, 21, 22, 23};
        QTest::newRow("19 the same") << 19 << QList<int>{20, 21, 22, 23};
        QTest::newRow("22 only the last") << 22 << QList<int>{23};
        QTest::newRow("23 nothing") << 23 << QList<int>{};
        QTest::newRow("beyond 23 nothing") << 30 << QList<int>{};
    }
    void resumesFromItsVersion()
    {
        QFETCH(int, start);
        TestDb t;
        tableupdate(t.db());
        // These removals undo what the steps from 19 on create, so each row can tell from the
        // schema whether those steps ran again.
        t.exec(QStringLiteral("drop table sankawork"));
        t.exec(QStringLiteral("drop table clapdata"));
        t.exec(QStringLiteral("alter table sanka drop column kdisp"));
        // This is set before the trigger is installed, so this write does not show in the log.
        t.exec(QStringLiteral("update checkv set checkv=?"), {start});
        recordVersionWrites(t);

        tableupdate(t.db());

        QTEST(versionWrites(t), "writes");
        // Starting at 18 or 19, the re-run steps rebuild sankawork, the kdisp column and the 1000
        // clapdata rows.
        if (start <= 19) {
            QVERIFY(t.tables().contains(QStringLiteral("sankawork")));
            QVERIFY(lower(t.columns(QStringLiteral("sanka"))).contains(QStringLiteral("kdisp")));
            QCOMPARE(t.count(QStringLiteral("select count(*) from clapdata")), 1000);
        }
        // A stored version at or past 23 is never lowered: 30 stays 30.
        if (start >= 23) {
            // No step ran; the lost tables are back all the same.
            QCOMPARE(version(t), start);
            QVERIFY(lower(t.tables()).contains(QStringLiteral("sankawork")));
            QVERIFY(lower(t.tables()).contains(QStringLiteral("clapdata")));
        } else {
            QCOMPARE(version(t), kSchemaVersion);
        }
    }

    // A failing statement ends its step; the version is written all the same
    // and the following steps run.
    void failingStatementEndsItsStep_data()
    {
        QTest::addColumn<QString>("prepare");
        QTest::addColumn<QString>("absent"); // table.column the skipped rest would have added
        // clang-format off
        QTest::newRow("puser already has clas, no checkv") << "alter table puser add clas varchar(20)" << "";
        QTest::newRow("LCODE exists: JCODE is not added") << "alter table puser add LCODE integer" << "puser.JCODE";
        QTest::newRow("practice has del: delpe is not added") << "alter table practice add del varchar(1)" << "practice.delpe";
        // clang-format on
    }
    void failingStatementEndsItsStep()
    {
        QFETCH(QString, prepare);
        QFETCH(QString, absent);
        TestDb t;
        t.exec(prepare);
        tableupdate(t.db());
        QCOMPARE(version(t), kSchemaVersion);
        // There is exactly one clas column in any case, so the prepared column is not doubled by
        // the step.
        QCOMPARE(t.columns(QStringLiteral("puser")).filter(QStringLiteral("clas"), Qt::CaseInsensitive).size(), 1);
        // clapdata comes from a later step, so its presence shows that the steps after the failed
        // one still ran.
        QVERIFY(t.tables().contains(QStringLiteral("clapdata")));
        if (!absent.isEmpty()) {
            const QStringList parts = absent.split(u'.');
            QVERIFY(!lower(t.columns(parts[0])).contains(parts[1].toLower()));
        }
    }

    // The drop of the old sanka is not forgiven: the update stops there and
    // the next start resumes at the same step.
    void failingDropStopsAndResumes()
    {
        TestDb t;
        tableupdate(t.db());
        t.exec(QStringLiteral("drop table sanka"));
        // Version 13 makes the next run retry the step that drops the old sanka, which now fails
        // because the table is gone.
        t.exec(QStringLiteral("update checkv set checkv=13"));
        QVERIFY_THROWS_EXCEPTION(DbError, tableupdate(t.db()));
        // The failure leaves the version untouched, so the same step runs again at the next start.
        QCOMPARE(version(t), 13);

        // Any table named sanka lets the drop succeed; the step then builds the full 27-column
        // layout listed in newDatabaseGetsEveryTable.
        t.exec(QStringLiteral("create table sanka (tpid integer)"));
        tableupdate(t.db());
        QCOMPARE(version(t), kSchemaVersion);
        QCOMPARE(t.columns(QStringLiteral("sanka")).size(), 27);
    }

    // A table dropped by hand or lost to damage comes back in the current
    // layout; the installed puser that the connection re-creates gets the
    // columns the passing processor reads.
    void lostTableComesBack_data()
    {
        QTest::addColumn<QString>("table");
        // The upper-case name checks that the table is found whatever case it is given in.
        for (const char *t : {"puser", "practice", "practice2", "pracwork", "sanka", "sankawork", "CLAPDATA"})
            QTest::newRow(t) << QString::fromLatin1(t);
    }

    void lostTableComesBack()
    {
        QFETCH(QString, table);
        TestDb t;
        tableupdate(t.db());
        const QStringList layout = t.columns(table);
        // This row shows whether puser survived: it is counted below unless puser itself was the
        // table dropped and re-created empty.
        t.exec(QStringLiteral("insert into puser (tpid, uname) values ('1000001', 'A')"));
        t.exec(QStringLiteral("drop table ") + table);
        // Reopening lets the connection re-create what it installs before tableupdate mends the
        // rest.
        t.reopen();
        tableupdate(t.db());
        QCOMPARE(t.columns(table), layout);
        tableupdate(t.db()); // and again: nothing left to mend
        QCOMPARE(t.columns(table), layout);
        // When another table was dropped, the row is still there with kdp and ksound at '0'; a
        // re-created puser holds no rows.
        QCOMPARE(t.count(QStringLiteral("select count(*) from puser where kdp='0' and ksound='0'")),
                 table == QStringLiteral("puser") ? 0 : 1);
    }

    // What cannot be mended is left exactly as it was, with a word on what to do.
    void unmendableIsLeftAsItWas()
    {
        TestDb t;
        tableupdate(t.db());
        // pracwork alone could be re-created, but the view taking sanka's name cannot be mended.
        t.exec(QStringLiteral("drop table pracwork"));
        t.exec(QStringLiteral("drop table sanka"));
        t.exec(QStringLiteral("create view sanka as select 1 as tpid"));
        try {
            tableupdate(t.db());
            QFAIL("a view in the place of sanka was taken for mended");
        } catch (const DbError &e) {
            QVERIFY2(e.message().contains(QStringLiteral("修復できませんでした")), qPrintable(e.message()));
        }
        // pracwork is still missing, so the failed mend changed nothing, not even the part it
        // could have made.
        QVERIFY(!lower(t.tables()).contains(QStringLiteral("pracwork")));
    }

    void emptyVersionTableCountsAsOne()
    {
        TestDb t;
        // A checkv with no row is read as version 1, so every step runs and one row is inserted to
        // hold the version.
        t.exec(QStringLiteral("create table checkv (checkv smallint)"));
        tableupdate(t.db());
        QCOMPARE(t.count(QStringLiteral("select count(*) from checkv")), 1);
        QCOMPARE(version(t), kSchemaVersion);
        QVERIFY(t.tables().contains(QStringLiteral("clapdata")));
    }

    void hotPathsAreIndexed_data()
    {
        QTest::addColumn<QString>("query");
        QTest::newRow("rider's passings") << "select * from practice where tpid='1' order by uc desc";
        QTest::newRow("today") << "select * from practice where pdate='2026-12-11'";
        QTest::newRow("archived day") << "select * from practice2 where pdate='2026-12-11'";
        QTest::newRow("rider's archived day") << "select * from practice2 where tpid='1' and pdate='2026-12-11'";
        QTest::newRow("participant") << "select * from sanka where tpid='1'";
        QTest::newRow("rider") << "select * from puser where tpid='1'";
    }
    void hotPathsAreIndexed()
    {
        QFETCH(QString, query);
        TestDb t;
        tableupdate(t.db());
        // SQLite's EXPLAIN QUERY PLAN returns one row per plan step, with its readable detail in
        // column 3.
        QSqlQuery q = execSql(t.db(), QStringLiteral("explain query plan ") + query);
        QString plan;
        while (q.next())
            plan += q.value(3).toString() + u'\n';
        // Passes if some step reads through an index or the primary key rather than scanning the
        // whole table.
        QVERIFY2(plan.contains(QStringLiteral("USING INDEX")) || plan.contains(QStringLiteral("PRIMARY KEY")),
                 qPrintable(plan));
    }

    void sqliteForms_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QStringList>("sqlite");
        // clang-format off
        QTest::newRow("one column per alter") << "alter table practice add kbest integer,add ksbest integer" << QStringList{"alter table practice add kbest integer", "alter table practice add ksbest integer"};
        QTest::newRow("text columns default to empty") << "alter table practice add del varchar(1),add delpe varchar(1)" << QStringList{"alter table practice add del varchar(1) default ''", "alter table practice add delpe varchar(1) default ''"};
        QTest::newRow("given default kept") << "alter table puser add kdp varchar(1) default '0'" << QStringList{"alter table puser add kdp varchar(1) default '0'"};
        // In a create, only the varchar column gets default ''; the integer and date columns are
        // left as written.
        QTest::newRow("create") << "create table t (a integer,b varchar(7),c date)" << QStringList{"create table t (a integer,b varchar(7) default '',c date)"};
        QTest::newRow("update unchanged") << "update puser set lcode=0,jcode=0" << QStringList{"update puser set lcode=0,jcode=0"};
        // clang-format on
    }
    void sqliteForms()
    {
        QFETCH(QString, statement);
        // The whole list is compared, so an extra or missing statement fails as well as a changed
        // one.
        QTEST(sqliteStatements(statement), "sqlite");
    }
};

QTEST_GUILESS_MAIN(TestTableUpdate)
#include "tst_tableupdate.moc"
