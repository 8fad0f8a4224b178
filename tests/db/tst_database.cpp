/*
 * Tests the database layer against scratch databases made by TestDb. It covers conversions among
 * the display, key and stored date forms, how the schema stores, defaults and sorts values, the
 * SQL forms the program issues, and errors raised as DbError for unusable, damaged or refusing
 * databases. It also covers two named connections on one folder, nested Transaction objects, and
 * BulkCopy's replace and append. DbError carries a heading, a detail and a message that contains
 * the heading.
 */
#include "db/bulkcopy.h"
#include "db/database.h"
#include "db/datekey.h"
#include "db/sql.h"
#include "db/tableupdate.h"
#include "db/transaction.h"
#include "testdb.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

namespace {

// QVERIFY and QCOMPARE in a void helper return only from the helper, so the calling test keeps
// running after a failed patch.
void patch(const QString &file, qint64 offset, const QByteArray &bytes)
{
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadWrite));
    QVERIFY(f.seek(offset));
    QCOMPARE(f.write(bytes), bytes.size());
}

// Bytes of the closed file changed as a bad sector or a bad copy changes them.
void damage(TestDb &t, const QString &situation)
{
    // Each situation changes bytes of the file through reopenAfter; a situation not listed leaves
    // the file unchanged.
    if (situation == QStringLiteral("full, damaged page")) {
        t.exec(QStringLiteral("create table filler (x)"));
        for (int i = 0; i < 200; ++i)
            t.exec(QStringLiteral("insert into filler values (?)"), {QString(500, u'f')});
        // Pages are numbered from 1, so page root begins at (root - 1) * pageSize; with root 3 and
        // 4096-byte pages the patched byte is at offset 8192.
        const int root = t.count(QStringLiteral("select rootpage from sqlite_master where name='filler'"));
        const int pageSize = t.count(QStringLiteral("pragma page_size"));
        // A page type that does not exist, on a table the statement never reads.
        t.reopenAfter([&](const QString &file) { patch(file, qint64(root - 1) * pageSize, QByteArray(1, '\x7f')); });
    } else if (situation == QStringLiteral("write version")) {
        t.reopenAfter([](const QString &file) { patch(file, 18, QByteArray(1, '\x03')); });
    } else if (situation == QStringLiteral("schema format")) {
        t.reopenAfter([](const QString &file) { patch(file, 44, QByteArray("\0\0\0\xfb", 4)); });
    }
}

} // namespace

class TestDatabase : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each row gives one date as display text year/month/day, as key month/day/year and in stored
    // ISO form; dateForms checks all nine conversions among them.
    void dateForms_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("stored");
        // clang-format off
        QTest::newRow("3 September 2005") << QDate(2005, 9, 3) << "2005/09/03" << "09/03/2005" << "2005-09-03";
        QTest::newRow("new year's eve") << QDate(2011, 12, 31) << "2011/12/31" << "12/31/2011" << "2011-12-31";
        // clang-format on
    }
    void dateForms()
    {
        QFETCH(QDate, date);
        QFETCH(QString, text);
        QFETCH(QString, key);
        QFETCH(QString, stored);
        QCOMPARE(DateKey::dateText(date), text);
        QCOMPARE(DateKey::key(date), key);
        QCOMPARE(DateKey::stored(date), stored);
        QCOMPARE(DateKey::fromDateText(text), date);
        QCOMPARE(DateKey::fromKey(key), date);
        QCOMPARE(DateKey::fromStored(stored), date);
        QCOMPARE(DateKey::keyFromDateText(text), key);
        QCOMPARE(DateKey::storedFromKey(key), stored);
        QCOMPARE(DateKey::keyFromStored(stored), key);
    }

    void notDates_data()
    {
        QTest::addColumn<QString>("text");
        // The display form needs two-digit month and day, so an unpadded text is rejected.
        QTest::newRow("short fields") << "2005/9/3";
        QTest::newRow("no such day") << "2005/02/30";
        QTest::newRow("empty") << "";
    }
    void notDates()
    {
        QFETCH(QString, text);
        QVERIFY(!DateKey::fromDateText(text).isValid());
        // A rejected text gives an empty key rather than a partial one.
        QCOMPARE(DateKey::keyFromDateText(text), QString());
    }

    void dateRangeAcrossNewYear()
    {
        TestDb t;
        for (const QDate d : {QDate(2011, 12, 29), QDate(2011, 12, 30), QDate(2011, 12, 31), QDate(2012, 1, 1),
                              QDate(2012, 1, 2), QDate(2012, 1, 3)})
            t.exec(QStringLiteral("insert into practice (uc, pdate) values (1, ?)"), {DateKey::stored(d)});
        // The stored ISO form sorts as text in date order while the key form does not, so both
        // bounds are converted first; 12/30/2011 to 01/02/2012 takes 30 and 31 December and 1 and
        // 2 January, 4 rows.
        const int n = selectValue(t.db(), QStringLiteral("select count(*) from practice where pdate>=? and pdate<=?"),
                                  {DateKey::storedFromKey(QStringLiteral("12/30/2011")),
                                   DateKey::storedFromKey(QStringLiteral("01/02/2012"))})
                          .toInt();
        QCOMPARE(n, 4);
    }

    void neverWrittenTextReadsEmpty()
    {
        TestDb t;
        // After tableupdate, columns never given a value read as '0' or as empty text, so the
        // filter uname='' finds the new row.
        tableupdate(t.db());
        t.exec(QStringLiteral("insert into puser (tpid, syori, payd) values (?, 'N', 'N')"), {QStringLiteral("2345")});
        QSqlQuery q = execSql(t.db(), QStringLiteral("select tpid, kdp, ksound, uname, clas from puser where uname='' "
                                                     "order by tpid"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("2345"));
        QCOMPARE(q.value(1).toString(), QStringLiteral("0"));
        QCOMPARE(q.value(2).toString(), QStringLiteral("0"));
        QCOMPARE(q.value(3).toString(), QString());
        t.exec(QStringLiteral("insert into sanka (tpid) values ('2345')"));
        // The three text columns of sanka also read '' without ever being written.
        QCOMPARE(t.count(QStringLiteral("select count(*) from sanka where periodt='' and blapt='' and l2lap=''")), 1);
    }

    void quotedNumeralsBecomeIntegers()
    {
        TestDb t;
        // Both a bound string and a quoted literal become integers in lap, so descending order
        // puts 12 above 9; as text '9' would sort above '12'.
        t.exec(QStringLiteral("insert into practice (uc, lap) values (1, ?)"), {QStringLiteral("9")});
        t.exec(QStringLiteral("insert into practice (uc, lap) values (2, '12')"));
        QSqlQuery q = execSql(t.db(), QStringLiteral("select lap, typeof(lap) from practice order by lap desc"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 12);
        QCOMPARE(q.value(1).toString(), QStringLiteral("integer"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 9);
    }

    void struckOutLapsSortLast()
    {
        TestDb t;
        tableupdate(t.db());
        const QList<std::pair<int, QString>> laps = {{12000, "0"}, {10500, "1"}, {11000, "0"}, {9800, "1"}};
        int uc = 0;
        for (const auto &[ms, del] : laps)
            t.exec(QStringLiteral("insert into practice (uc, ltimev, del) values (?, ?, ?)"), {++uc, ms, del});
        // Rows with del '0' come before struck-out rows with del '1', then by time within each
        // group, so 9800 comes third although it is the fastest.
        QSqlQuery q = execSql(t.db(), QStringLiteral("select ltimev from practice order by del,ltimev"));
        QList<int> order;
        while (q.next())
            order << q.value(0).toInt();
        QCOMPARE(order, (QList<int>{11000, 12000, 9800, 10500}));
    }

    void valuesAreBoundNotSpliced()
    {
        TestDb t;
        tableupdate(t.db());
        // The name holds a quote and a second statement; bound as a value it is stored verbatim
        // and the table survives, which the lookup by the same name shows.
        const QString name = QStringLiteral("O'Brien'); drop table puser; --");
        t.exec(QStringLiteral("insert into puser (tpid, uname) values ('77', ?)"), {name});
        QCOMPARE(selectValue(t.db(), QStringLiteral("select tpid from puser where uname=?"), {name}).toString(),
                 QStringLiteral("77"));
    }

    void statementFormsOfTheProgram_data()
    {
        QTest::addColumn<QString>("sql");
        // clang-format off
        QTest::newRow("table name in quotes") << "select * from 'practice'";
        QTest::newRow("distinct over columns") << "select distinct(tpid),uname,clas from practice";
        QTest::newRow("named aggregate") << "select max(uc) as ucn from practice2";
        QTest::newRow("join in the where clause") << "select * from practice a,puser b where pdate='2026-12-11' and a.tpid=b.tpid and kdp='0'";
        QTest::newRow("arithmetic update") << "update practice set L2timev=L2timev*-1 where L2timev<0";
        QTest::newRow("date set to null") << "update clapdata set tpid='',uname='',clas='',pdate=null";
        QTest::newRow("identifiers in any case") << "select L2TIMEV, l2timev from PRACTICE";
        // clang-format on
    }
    void statementFormsOfTheProgram()
    {
        QFETCH(QString, sql);
        TestDb t;
        tableupdate(t.db());
        // Each form only has to run without execSql throwing; no result is compared.
        execSql(t.db(), sql);
    }

    void unusableFileIsNamedAndKept_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("text") << QByteArray("Lapdesk\r\nnot a database\r\n").repeated(200);
        // A real 16-byte header signature padded with 0xff bytes to 4096 bytes, so the file claims
        // to be a database but cannot be read as one.
        QTest::newRow("damaged header") << QByteArray("SQLite format 3\0", 16) + QByteArray(4080, '\xff');
    }
    // A clear message naming the file, and the file left as it was.
    void unusableFileIsNamedAndKept()
    {
        QFETCH(QByteArray, bytes);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Lapdesk.db"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();
        try {
            Database::open(dir.path());
            QFAIL("opened");
        } catch (const DbError &e) {
            // The message must contain the full path, so the user can tell which file failed.
            QVERIFY2(e.message().contains(path) && e.message().contains(QStringLiteral("開けません")),
                     qPrintable(e.message()));
        }
        // close is called even though open threw, and the file is then compared byte for byte with
        // what was written.
        Database::close();
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), bytes);
        // A write-ahead log may exist beside the file but must be empty.
        QVERIFY(!QFile::exists(path + QStringLiteral("-wal")) || QFileInfo(path + QStringLiteral("-wal")).size() == 0);
    }

    void openingTwiceKeepsTheData()
    {
        TestDb t;
        tableupdate(t.db());
        t.exec(QStringLiteral("insert into practice (uc) values (5)"));
        // The row must survive reopening and a second tableupdate.
        t.reopen();
        tableupdate(t.db());
        QCOMPARE(t.count(QStringLiteral("select max(uc) from practice")), 5);
        QCOMPARE(selectValue(t.db(), QStringLiteral("pragma journal_mode")).toString(), QStringLiteral("wal"));
        // SQLite reports the synchronous setting as a number.
        QCOMPARE(t.count(QStringLiteral("pragma synchronous")), 2); // FULL
    }

    // What the engine refuses is told in Japanese with what to do; the
    // engine's own words and the statement stay in the detail for support.
    void engineErrorsAreToldInJapanese_data()
    {
        QTest::addColumn<QString>("situation");
        QTest::addColumn<QString>("heading");
        // clang-format off
        QTest::newRow("disk full") << "full" << "ディスクがいっぱい";
        QTest::newRow("read only") << "readonly" << "書き込めません";
        QTest::newRow("locked by another program") << "busy" << "別のプログラム";
        QTest::newRow("no such table") << "mistake" << "データベースの処理に失敗しました";
        // clang-format on
    }

    void engineErrorsAreToldInJapanese()
    {
        QFETCH(QString, situation);
        QFETCH(QString, heading);
        TestDb t;
        const QString other = QStringLiteral("other");
        // holder is a second connection, named other, on the same folder; it is used only in the
        // busy case.
        std::optional<DatabaseConnection> holder;
        if (situation == QStringLiteral("full")) {
            // Pinning max_page_count at the current page count lets no page be added, so the
            // 20000-character value cannot be stored and the engine reports the database full.
            const int pages = t.count(QStringLiteral("pragma page_count"));
            t.exec(QStringLiteral("pragma max_page_count=%1").arg(pages));
        } else if (situation == QStringLiteral("readonly")) {
            // query_only makes the engine refuse any write on this connection.
            t.exec(QStringLiteral("pragma query_only=1"));
        } else if (situation == QStringLiteral("busy")) {
            holder.emplace(t.dir(), other);
            // begin immediate takes the write lock at once; busy_timeout 0 then makes the insert
            // fail immediately instead of waiting for it.
            execSql(holder->db(), QStringLiteral("begin immediate"));
            t.exec(QStringLiteral("pragma busy_timeout=0"));
        }
        // Only the mistake case names a missing table; the others use a valid insert, so the
        // refusal comes from the set-up alone.
        const QString sql = situation == QStringLiteral("mistake")
                                ? QStringLiteral("insert into nowhere values (1)")
                                : QStringLiteral("insert into practice (uc, uname) values (1, ?)");
        try {
            // The long value is bound for every case; in the full case it is what needs a new
            // page.
            execSql(t.db(), sql, {QString(20000, u'x')});
            QFAIL("the statement went through");
        } catch (const DbError &e) {
            // The heading carries the explanation, the detail the statement, and the message both,
            // marked by the word for details.
            QVERIFY2(e.heading().contains(heading), qPrintable(e.heading()));
            QVERIFY2(e.detail().contains(sql), qPrintable(e.detail()));
            QVERIFY(e.message().contains(e.heading()) && e.message().contains(QStringLiteral("詳細")));
        }
        // Rolling back releases the write lock before holder and t are destroyed.
        if (holder)
            execSql(holder->db(), QStringLiteral("rollback"));
    }

    // A damaged file makes the engine give other reasons (its own words
    // below); it is told as the damage it is.
    void damagedFileIsToldAsDamaged_data()
    {
        QTest::addColumn<QString>("situation");
        QTest::addColumn<QString>("engineSays");
        QTest::newRow("damaged page, full with room on the disk") << "full, damaged page"
                                                                  << "database or disk is full";
        QTest::newRow("write version byte flipped") << "write version"
                                                    << "attempt to write a readonly database";
        QTest::newRow("schema format byte flipped") << "schema format"
                                                    << "unsupported file format";
    }
    void damagedFileIsToldAsDamaged()
    {
        QFETCH(QString, situation);
        QFETCH(QString, engineSays);
        TestDb t;
        const QString sql = QStringLiteral("insert into practice (uc, uname) values (1, ?)");
        try {
            damage(t, situation);
            // The page count is pinned only after the damage, so the engine says the file is full
            // though the disk has room, and the heading must still name damage.
            if (situation.startsWith(QStringLiteral("full")))
                t.exec(QStringLiteral("pragma max_page_count=%1").arg(t.count(QStringLiteral("pragma page_count"))));
            execSql(t.db(), sql, {QString(20000, u'x')});
            QFAIL("the statement went through");
        } catch (const DbError &e) {
            // The engine's own words must stay in the detail while the heading speaks of damage.
            QVERIFY2(e.detail().contains(engineSays), qPrintable(e.message()));
            QVERIFY2(e.heading().contains(QStringLiteral("データベースファイルが壊れています")),
                     qPrintable(e.message()));
            // Said when the program gives up as well as while it times.
            QVERIFY2(!e.heading().contains(QStringLiteral("計測を止めずに")), qPrintable(e.heading()));
        }
    }

    // The program's "DB" and a connection of another name (a web view's) on
    // one folder: each sees the other's writes and is gone with its object.
    void namedConnectionsSideBySide()
    {
        QTemporaryDir dir;
        {
            // program takes the default name DB and other its own; both close at the end of the
            // block, and the checks after it find neither name registered.
            const DatabaseConnection program(dir.path());
            const DatabaseConnection other(dir.path(), QStringLiteral("web"));
            QCOMPARE(program.db().connectionName(), QStringLiteral("DB"));
            execSql(program.db(), QStringLiteral("insert into practice (uc) values (7)"));
            QCOMPARE(selectValue(other.db(), QStringLiteral("select max(uc) from practice")).toInt(), 7);
        }
        QVERIFY(!QSqlDatabase::contains(QStringLiteral("DB")));
        QVERIFY(!QSqlDatabase::contains(QStringLiteral("web")));
    }

    void transactionRollsBackUnlessCommitted()
    {
        TestDb t;
        {
            // The inner Transaction ends without commit while outer is open, and outer then
            // commits; the last block never commits, so the uc list must be just 1.
            Transaction outer(t.db());
            t.exec(QStringLiteral("insert into practice (uc) values (1)"));
            {
                Transaction inner(t.db());
                t.exec(QStringLiteral("insert into practice (uc) values (2)"));
            } // not committed
            outer.commit();
        }
        {
            Transaction tx(t.db());
            t.exec(QStringLiteral("insert into practice (uc) values (3)"));
        }
        QCOMPARE(t.count(QStringLiteral("select group_concat(uc) from practice")), 1);
    }

    void replaceLeavesTheSourceLayout()
    {
        TestDb t;
        tableupdate(t.db());
        t.exec(QStringLiteral("create table older (uc integer, tpid varchar(7) default '', extra integer)"));
        t.exec(QStringLiteral("create index ix_older_tpid on older (tpid)"));
        t.exec(QStringLiteral("create index ix_older_extra on older (extra)"));
        t.exec(QStringLiteral("insert into older values (1, '9', 9)"));
        t.exec(QStringLiteral("insert into practice2 (uc, tpid, pdate) values (10, '1', '2026-12-10')"));
        t.exec(QStringLiteral("insert into practice2 (uc, tpid, pdate) values (11, '1', '2026-12-11')"));

        // replace takes the rows of practice2 matching pdate=?, here uc 11 only, into older;
        // afterwards older has practice2's columns, keeps its index on tpid and loses the one on
        // extra.
        BulkCopy::replace(t.db(), QStringLiteral("older"), QStringLiteral("practice2"), QStringLiteral("pdate=?"),
                          {QStringLiteral("2026-12-11")});

        QCOMPARE(t.columns(QStringLiteral("older")), t.columns(QStringLiteral("practice2")));
        QCOMPARE(t.count(QStringLiteral("select group_concat(uc) from older")), 11);
        QCOMPARE(t.count(QStringLiteral("select count(*) from sqlite_master where name='ix_older_tpid'")), 1);
        QCOMPARE(t.count(QStringLiteral("select count(*) from sqlite_master where name='ix_older_extra'")), 0);
        // Defaults come along: a text never written still reads ''.
        t.exec(QStringLiteral("insert into older (uc) values (12)"));
        // uname and del were never written for uc 12, yet read as '', so column defaults came
        // along with the layout.
        QCOMPARE(t.count(QStringLiteral("select count(*) from older where uc=12 and uname='' and del=''")), 1);
    }

    void replaceAndAppendBetweenPassingTables()
    {
        TestDb t;
        tableupdate(t.db());
        t.exec(QStringLiteral("insert into practice (uc, pdate) values (1, '2026-12-11')"));
        t.exec(QStringLiteral("insert into practice2 (uc, pdate) values (7, '2026-12-11')"));
        t.exec(QStringLiteral("insert into practice2 (uc, pdate) values (8, '2026-12-10')"));

        BulkCopy::replace(t.db(), QStringLiteral("practice"), QStringLiteral("practice2"), QStringLiteral("pdate=?"),
                          {QStringLiteral("2026-12-11")});
        // Only the 2026-12-11 row of practice2, uc 7, is left in practice; uc 1 is gone.
        QCOMPARE(t.count(QStringLiteral("select group_concat(uc) from practice")), 7);
        QCOMPARE(t.count(QStringLiteral("select count(*) from sqlite_master where tbl_name='practice' and "
                                        "type='index'")),
                 3); // the hot-path indexes survive the replace

        // append adds practice's rows, now just uc 7, to practice2, so uc 7 appears there twice.
        BulkCopy::append(t.db(), QStringLiteral("practice2"), QStringLiteral("practice"));
        QCOMPARE(t.count(QStringLiteral("select count(*) from practice2 where uc=7")), 2);
    }
};

QTEST_GUILESS_MAIN(TestDatabase)
#include "tst_database.moc"
