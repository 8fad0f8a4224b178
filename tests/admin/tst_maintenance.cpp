// The maintenance operations without a screen: the old data conversion, the
// backup, day deletion, past day to today and the table viewer.
#include "admin/databasebackup.h"
#include "admin/maintenance.h"
#include "admin/oldconversion.h"
#include "admin/tableviewer.h"
#include "common/background.h"
#include "db/database.h"
#include "db/datekey.h"
#include "db/sql.h"
#include "db/tableupdate.h"
#include "db/transaction.h"

#include "testdb.h"

#include <QDir>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <sys/stat.h>

namespace {

const QDate kToday(2026, 12, 11);

// The permission bits of a file or folder, -1 when there is none.
int modeOf(const QString &path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}
const QDateTime kNow(kToday, QTime(10, 0));

struct Fixture {
    TestDb t;
    Fixture() { tableupdate(t.db()); }

    // An archived passing with stale consecutive times (as an old layout left them).
    void archive(int uc, const QString &tpid, int lapMs, bool struck = false, const QDate &day = kToday,
                 const QString &table = QStringLiteral("practice2")) const
    {
        t.exec(QStringLiteral("insert into %1 (uc,tpid,pdate,ltimev,del,delpe,l2timev,l3timev,l4timev,l5timev,"
                              "l2time,l3time,l4time,l5time) values (?,?,?,?,?,'0',7,7,7,7,'x','x','x','x')")
                   .arg(table),
               {uc, tpid, DateKey::stored(day), lapMs, struck ? "1" : "0"});
    }

    // L2Timev..L5Timev and the texts of the archived passing `uc`.
    QList<int> times(int uc) const
    {
        QSqlQuery q = execSql(t.db(), "select l2timev,l3timev,l4timev,l5timev from practice2 where uc=?", {uc});
        q.next();
        return {q.value(0).toInt(), q.value(1).toInt(), q.value(2).toInt(), q.value(3).toInt()};
    }
    QStringList texts(int uc) const
    {
        QSqlQuery q = execSql(t.db(), "select l2time,l3time,l4time,l5time from practice2 where uc=?", {uc});
        q.next();
        return {q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString()};
    }
    int rows(const QString &table, const QDate &day) const
    {
        return selectValue(t.db(), QStringLiteral("select count(*) from %1 where pdate=?").arg(table),
                           {DateKey::stored(day)})
            .toInt();
    }
};

const QString k1m = QStringLiteral("    1:00.000");
const QString k1m30 = QStringLiteral("    1:30.000");
const QString kNone = QStringLiteral("0.000");

} // namespace

class TestMaintenance : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A first passing, then laps of 30.0, 31.0 and 29.0 s.
    void conversionWorkedExample_data()
    {
        QTest::addColumn<bool>("thirdStruck");
        QTest::addColumn<QList<int>>("third");
        QTest::addColumn<QStringList>("thirdTexts");
        QTest::addColumn<QList<int>>("second");
        // clang-format off
        QTest::newRow("valid") << false << QList<int>{60000, 90000, 0, 0} << QStringList{k1m, k1m30, kNone, kNone} << QList<int>{61000, 0, 0, 0};
        // Struck out: negative values, positive texts.
        QTest::newRow("third lap struck out") << true << QList<int>{-60000, -90000, 0, 0} << QStringList{k1m, k1m30, kNone, kNone} << QList<int>{61000, 0, 0, 0};
        // clang-format on
    }

    void conversionWorkedExample()
    {
        QFETCH(bool, thirdStruck);
        QFETCH(QList<int>, third);
        QFETCH(QStringList, thirdTexts);
        QFETCH(QList<int>, second);
        Fixture f;
        f.archive(1, "1001", 0);
        f.archive(2, "1001", 30000);
        f.archive(3, "1001", 31000);
        f.archive(4, "1001", 29000, thirdStruck);
        QCOMPARE(OldDataConversion::recordCount(f.t.db()), 4);

        const auto result = OldDataConversion::run(f.t.db());
        QCOMPARE(result.rows, 4);
        QCOMPARE(result.changed, 4);
        QCOMPARE(f.times(1), (QList<int>{0, 0, 0, 0}));
        QCOMPARE(f.texts(2), (QStringList{kNone, kNone, kNone, kNone}));
        QCOMPARE(f.times(3), second);
        QCOMPARE(f.times(4), third);
        QCOMPARE(f.texts(4), thirdTexts);
        // Run again: nothing left to change.
        QCOMPARE(OldDataConversion::run(f.t.db()).changed, 0);
    }

    // A time is negative exactly while a struck-out lap lies inside it, on the
    // rows after the struck-out one too, and never takes another rider's laps.
    void conversionCarriedValues()
    {
        Fixture f;
        f.archive(1, "1001", 0);
        f.archive(2, "1001", 30000, true);
        f.archive(3, "1001", 31000);
        f.archive(4, "1001", 29000);
        // The next transponder's first archived row is a lap (its day's first
        // passing was deleted): no time of its may hold the rider before's laps.
        f.archive(5, "1002", 32000);
        f.archive(6, "1002", 33000);
        f.archive(7, "1002", 34000);
        // Rows of one transponder in uc order, whatever order they were stored in.
        f.archive(9, "1003", 20000);
        f.archive(8, "1003", 0);

        OldDataConversion::run(f.t.db());
        QCOMPARE(f.times(2), (QList<int>{0, 0, 0, 0}));
        QCOMPARE(f.times(3), (QList<int>{-61000, 0, 0, 0}));
        QCOMPARE(f.times(4), (QList<int>{60000, -90000, 0, 0}));
        QCOMPARE(f.texts(4), (QStringList{k1m, k1m30, kNone, kNone}));
        QCOMPARE(f.times(5), (QList<int>{0, 0, 0, 0}));
        QCOMPARE(f.times(6), (QList<int>{65000, 0, 0, 0}));
        QCOMPARE(f.times(7), (QList<int>{67000, 99000, 0, 0}));
        QCOMPARE(f.times(9), (QList<int>{0, 0, 0, 0}));
    }

    // A failure half-way leaves the archive exactly as it was.
    void conversionAllOrNothing_data()
    {
        QTest::addColumn<bool>("statementFails");
        QTest::newRow("a statement fails") << true;
        QTest::newRow("stopped from the window") << false;
    }

    void conversionAllOrNothing()
    {
        QFETCH(bool, statementFails);
        Fixture f;
        {
            Transaction tx(f.t.db());
            for (int uc = 1; uc <= 3000; ++uc)
                f.archive(uc, QString::number(1000 + uc / 100), uc % 100 == 0 ? 0 : 30000 + uc % 7);
            tx.commit();
        }
        if (statementFails)
            f.t.exec("create trigger injected before update on practice2 when old.uc=2500 "
                     "begin select raise(abort, 'injected failure'); end");
        qint64 writtenSeen = 0;
        const auto progress = [&](const OldDataConversion::Progress &p) {
            if (p.writing)
                writtenSeen = p.done;
            return statementFails || !p.writing || p.done < 2000;
        };
        QVERIFY_THROWS_EXCEPTION(DbError, OldDataConversion::run(f.t.db(), progress));
        QVERIFY(writtenSeen >= (statementFails ? 1000 : 2000));
        QCOMPARE(f.t.count("select count(*) from practice2 where l2timev<>7 or l5time<>'x'"), 0);

        f.t.exec("drop trigger if exists injected");
        QCOMPARE(OldDataConversion::run(f.t.db()).changed, 3000);
        QCOMPARE(f.t.count("select count(*) from practice2 where l2timev=7"), 0);
    }

    // A passing archived while the archive is being read is converted too.
    void conversionRereadsWhatChanged()
    {
        Fixture f;
        f.archive(1, "1001", 0);
        f.archive(2, "1001", 30000);
        bool added = false;
        OldDataConversion::run(f.t.db(), [&](const OldDataConversion::Progress &p) {
            if (!p.writing && !added) {
                DatabaseConnection other(f.t.dir(), QStringLiteral("other"));
                execSql(other.db(), "insert into practice2 (uc,tpid,pdate,ltimev,del) values (3,'1001',?,31000,'0')",
                        {DateKey::stored(kToday)});
                added = true;
            }
            return true;
        });
        QCOMPARE(f.times(3), (QList<int>{61000, 0, 0, 0}));
    }

    void backupCopiesAndKeepsTen()
    {
        Fixture f;
        f.archive(1, "1001", 30000);
        const QString first = DatabaseBackup::make(f.t.db(), f.t.dir(), kNow);
        QCOMPARE(first, QDir(f.t.dir()).filePath("backup/Lapdesk-20261211-100000.db"));
        // Two in one second both stay.
        const QString again = DatabaseBackup::make(f.t.db(), f.t.dir(), kNow);
        QVERIFY(again != first && QFile::exists(first) && QFile::exists(again));
        // The copy is a database of its own with the rows of the moment.
        f.t.exec("delete from practice2");
        QSqlDatabase raw = QSqlDatabase::addDatabase("QSQLITE", "raw");
        raw.setDatabaseName(first);
        QVERIFY(raw.open());
        QCOMPARE(selectValue(raw, "select count(*) from practice2 where uc=1").toInt(), 1);
        raw.close();
        raw = QSqlDatabase();
        QSqlDatabase::removeDatabase("raw");

        for (int i = 1; i <= 11; ++i)
            DatabaseBackup::make(f.t.db(), f.t.dir(), kNow.addSecs(i));
        const QStringList kept = QDir(DatabaseBackup::folder(f.t.dir())).entryList({"*"}, QDir::Files, QDir::Name);
        QCOMPARE(kept.size(), DatabaseBackup::kKept);
        QCOMPARE(kept.first(), QStringLiteral("Lapdesk-20261211-100002.db"));
        QCOMPARE(kept.last(), QStringLiteral("Lapdesk-20261211-100011.db"));
    }

    // Made aside, the backup lets the calling thread go on: passings stored
    // meanwhile on the program's connection neither wait for it nor start it
    // over, the copy holds the rows of one moment, and the progress comes to
    // the calling thread up to 100.
    void backupAsideWhileTimingWrites()
    {
        Fixture f;
        // A few MB, so that the copy takes many steps.
        f.t.exec("insert into practice2 (uc,tpid,pdate,uname) with recursive n(i) as (select 1 union all "
                 "select i+1 from n where i<60000) select i,'1001','2026-12-10',printf('%0200d',i) from n");
        QList<int> heard;
        int stored = 0;
        QTimer timing;
        QObject::connect(&timing, &QTimer::timeout, [&] {
            f.archive(1000000 + ++stored, "1002", 30000, false, kToday, QStringLiteral("practice"));
        });
        timing.start(2);
        const QThread *caller = QThread::currentThread();
        bool onCaller = true;
        QObject owner;
        bool ended = false;
        QString path;
        Background::watch<QString>(
            &owner, DatabaseBackup::makeInBackground(f.t.dir(), kNow),
            [&](const QFuture<QString> &copy) {
                ended = true;
                path = Background::resultOf(copy);
            },
            [&](int percent) {
                heard << percent;
                onCaller = onCaller && QThread::currentThread() == caller;
            });
        QTRY_VERIFY_WITH_TIMEOUT(ended, 60000);
        timing.stop();
        QVERIFY(onCaller);
        QVERIFY(!heard.isEmpty());
        QCOMPARE(heard.last(), 100);
        QVERIFY(std::is_sorted(heard.cbegin(), heard.cend()));
        QVERIFY2(stored > 0, "no passing was stored while the copy was made");
        QSqlDatabase raw = QSqlDatabase::addDatabase("QSQLITE", "aside");
        raw.setDatabaseName(path);
        QVERIFY(raw.open());
        QCOMPARE(selectValue(raw, "select count(*) from practice2").toInt(), 60000);
        QVERIFY(selectValue(raw, "select count(*) from practice").toInt() <= stored);
        QCOMPARE(selectValue(raw, "pragma integrity_check").toString(), QStringLiteral("ok"));
        raw.close();
        raw = QSqlDatabase();
        QSqlDatabase::removeDatabase("aside");

        // A folder it cannot write to stops the tool with the reason.
        QFile blocker(DatabaseBackup::folder(f.t.dir()) + QStringLiteral("-x"));
        QVERIFY(QDir(DatabaseBackup::folder(f.t.dir())).removeRecursively());
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        QVERIFY(QFile::rename(blocker.fileName(), DatabaseBackup::folder(f.t.dir())));
        QFuture<QString> refused = DatabaseBackup::makeInBackground(f.t.dir(), kNow);
        QVERIFY_THROWS_EXCEPTION(DbError, Background::resultOf(refused));
    }

    // A copy told to stop part way (its window went away) leaves no file
    // behind, whole or partial, and says it was not made.
    void backupStoppedLeavesNoFile()
    {
        Fixture f;
        f.t.exec("insert into practice2 (uc,tpid,pdate,uname) with recursive n(i) as (select 1 union all "
                 "select i+1 from n where i<60000) select i,'1001','2026-12-10',printf('%0200d',i) from n");
        QList<int> heard;
        QVERIFY_THROWS_EXCEPTION(
            DbError, DatabaseBackup::makeOnOwnConnection(
                         f.t.dir(), kNow, [&](int percent) { heard << percent; }, [&] { return !heard.isEmpty(); }));
        QCOMPARE(heard.size(), 1);
        QVERIFY(heard.first() < 100);
        QCOMPARE(QDir(DatabaseBackup::folder(f.t.dir())).entryList(QDir::Files | QDir::Hidden), QStringList());
    }

    // Work watched by an object that goes away is cancelled, and nothing
    // calls back into what is gone.
    void workIsCancelledWithItsOwner()
    {
        QPromise<QString> promise;
        promise.start();
        auto owner = std::make_unique<QObject>();
        bool called = false;
        Background::watch<QString>(owner.get(), promise.future(), [&](const QFuture<QString> &) { called = true; });
        owner.reset();
        QVERIFY(promise.isCanceled());
        promise.addResult(QStringLiteral("late"));
        promise.finish();
        QCoreApplication::processEvents();
        QVERIFY(!called);
    }

    // A backup cut off by a kill leaves a database-sized partial copy (and
    // its journal): gone at the next start, and never more than the ten kept.
    void backupLeftoversAreRemoved()
    {
        Fixture f;
        f.archive(1, "1001", 30000);
        for (int i = 1; i <= 10; ++i)
            DatabaseBackup::make(f.t.db(), f.t.dir(), kNow.addSecs(i));
        QDir dir(DatabaseBackup::folder(f.t.dir()));
        const QStringList leftovers{"Lapdesk-20261211-090000.db.part", "Lapdesk-20261211-090000.db.part-journal",
                                    "Lapdesk-20261211-235959.db.part"};
        for (const QString &name : leftovers) {
            QFile part(dir.filePath(name));
            QVERIFY(part.open(QIODevice::WriteOnly));
            part.write(QByteArray(64 * 1024, 'x'));
        }
        QFile mine(dir.filePath("notes.txt")); // not the program's: stays
        QVERIFY(mine.open(QIODevice::WriteOnly));
        mine.close();

        DatabaseBackup::make(f.t.db(), f.t.dir(), kNow.addSecs(11));
        QStringList left = dir.entryList(QDir::Files, QDir::Name);
        QCOMPARE(left.size(), DatabaseBackup::kKept + 1);
        QCOMPARE(left.last(), QStringLiteral("notes.txt"));
        QCOMPARE(left.first(), QStringLiteral("Lapdesk-20261211-100002.db"));

        for (const QString &name : leftovers) {
            QFile part(dir.filePath(name));
            QVERIFY(part.open(QIODevice::WriteOnly));
        }
        DatabaseBackup::removeLeftovers(f.t.dir());
        QCOMPARE(dir.entryList(QDir::Files, QDir::Name), left);
        // A folder without backups is left alone.
        TestDb other;
        DatabaseBackup::removeLeftovers(other.dir());
        QVERIFY(!QDir(DatabaseBackup::folder(other.dir())).exists());
    }

    // Backups hold the riders' passwords: the folder and every copy, the
    // partial one being written included, are the user's alone. Copies an
    // earlier version left open are closed at the start; what is not the
    // program's is left as it is.
    void backupsAreTheUsersAlone()
    {
        const mode_t before = ::umask(022);
        Fixture f;
        f.archive(1, "1001", 30000);
        const QDir dir(DatabaseBackup::folder(f.t.dir()));
        QStringList partialModes;
        const QString path = DatabaseBackup::make(f.t.db(), f.t.dir(), kNow, [&](int) {
            for (const QString &name : dir.entryList({"*.part*"}, QDir::Files))
                partialModes << name + u' ' + QString::number(modeOf(dir.filePath(name)), 8);
        });
        QVERIFY(!partialModes.isEmpty());
        for (const QString &m : std::as_const(partialModes))
            QVERIFY2(m.endsWith(QStringLiteral(" 600")), qPrintable(m));
        QCOMPARE(modeOf(path), 0600);
        QCOMPARE(modeOf(dir.path()), 0700);

        // As an earlier version left them.
        QVERIFY(::chmod(QFile::encodeName(dir.path()).constData(), 0755) == 0);
        QVERIFY(::chmod(QFile::encodeName(path).constData(), 0644) == 0);
        QFile mine(dir.filePath("notes.txt"));
        QVERIFY(mine.open(QIODevice::WriteOnly));
        mine.close();
        QCOMPARE(modeOf(mine.fileName()), 0644);
        DatabaseBackup::removeLeftovers(f.t.dir());
        QCOMPARE(modeOf(dir.path()), 0700);
        QCOMPARE(modeOf(path), 0600);
        QCOMPARE(modeOf(mine.fileName()), 0644);
        ::umask(before);
    }

    void deleteDayFromAllThree()
    {
        Fixture f;
        const QDate other = kToday.addDays(-1);
        for (const char *table : {"practice", "practice2", "pracwork"}) {
            f.archive(1, "1001", 30000, false, kToday, table);
            f.archive(2, "1001", 30000, false, other, table);
        }
        f.t.exec("insert into sanka (tpid) values ('1001')");

        // One of the three refuses: none of them changes.
        f.t.exec("create trigger injected before delete on pracwork begin select raise(abort, 'injected'); end");
        QVERIFY_THROWS_EXCEPTION(DbError, Maintenance::deleteDay(f.t.db(), kToday));
        for (const char *table : {"practice", "practice2", "pracwork"})
            QCOMPARE(f.rows(table, kToday), 1);

        f.t.exec("drop trigger injected");
        Maintenance::deleteDay(f.t.db(), kToday);
        for (const char *table : {"practice", "practice2", "pracwork"}) {
            QCOMPARE(f.rows(table, kToday), 0);
            QCOMPARE(f.rows(table, other), 1);
        }
        QCOMPARE(f.t.count("select count(*) from sanka"), 1);
    }

    void pastDayToToday_data()
    {
        QTest::addColumn<int>("daysBack");
        QTest::addColumn<int>("moved");
        QTest::addColumn<int>("today");
        QTest::addColumn<int>("past");
        QTest::newRow("today picked") << 0 << 0 << 2 << 3;
        QTest::newRow("a past day") << 3 << 3 << 5 << 0;
        QTest::newRow("a day without passings") << 5 << 0 << 2 << 3;
    }

    void pastDayToToday()
    {
        QFETCH(int, daysBack);
        QFETCH(int, moved);
        QFETCH(int, today);
        QFETCH(int, past);
        Fixture f;
        const QDate pastDay = kToday.addDays(-3);
        f.archive(1, "1001", 0, false, pastDay);
        f.archive(2, "1001", 30000, false, pastDay);
        f.archive(3, "1002", 0, false, pastDay);
        f.archive(4, "1001", 0, false, kToday);
        f.archive(5, "1001", 29000, false, kToday);
        f.archive(6, "1001", 0, false, kToday.addDays(-4));

        QCOMPARE(Maintenance::archivedRows(f.t.db(), kToday.addDays(-daysBack)), qint64(daysBack == 3   ? 3
                                                                                        : daysBack == 0 ? 2
                                                                                                        : 0));
        QCOMPARE(Maintenance::moveDayToToday(f.t.db(), kToday.addDays(-daysBack), kToday), moved);
        QCOMPARE(f.rows("practice2", kToday), today);
        QCOMPARE(f.rows("practice2", pastDay), past);
        QCOMPARE(f.rows("practice2", kToday.addDays(-4)), 1);
    }

    void confirmationTexts()
    {
        QCOMPARE(Maintenance::moveQuestion(QDate(2026, 12, 1)),
                 QStringLiteral("2026/12/01 のデータを当日のデータに変更します。よろしいですか？"));
        QCOMPARE(Maintenance::deleteQuestion(QDate(2026, 12, 1)), QStringLiteral("2026/12/01 のデータを削除します。"));
        QCOMPARE(Maintenance::restoreQuestion(QDate(2026, 12, 1)),
                 QStringLiteral("12/01/2026 の無効処理をしたデータを正規のデータとして復活させます。"));
        QCOMPARE(Maintenance::conversionQuestion(1234),
                 QStringLiteral("データ数は1234 件有ります。処理を実行してよろしいですか？"));
        QCOMPARE(Maintenance::conversionProgress(5, 1234), QStringLiteral("5/1234 レコードを処理中"));
    }

    // The statement box runs what was typed, as typed.
    void typedStatement()
    {
        Fixture f;
        f.archive(1, "1001", 30000);
        f.archive(2, "1002", 30000);
        QCOMPARE(Maintenance::executeTyped(f.t.db(), "update practice2 set uname='O''Brien' where tpid='1001'"), 1);
        QCOMPARE(selectValue(f.t.db(), "select uname from practice2 where uc=1").toString(), QStringLiteral("O'Brien"));
        QVERIFY_THROWS_EXCEPTION(DbError, Maintenance::executeTyped(f.t.db(), "update nosuch set a=1"));
        // A transaction typed here is not left open under the timing's writes.
        QVERIFY_THROWS_EXCEPTION(DbError, Maintenance::executeTyped(f.t.db(), "begin"));
        f.t.exec("begin");
        f.t.exec("commit");
    }

    void viewerEdits()
    {
        Fixture f;
        f.archive(1, "1001", 30000);
        f.archive(2, "1002", 31000);
        TableViewer viewer;
        viewer.openTable(f.t.db(), "practice2", true);
        QVERIFY(viewer.editable());
        QCOMPARE(viewer.headerData(0, Qt::Horizontal).toString().toLower(), QStringLiteral("uc"));
        const int ltimev = viewer.record().indexOf("LTIMEV") - 1;
        QVERIFY(ltimev >= 0);
        QVERIFY(viewer.setData(viewer.index(1, ltimev), 31500));
        QVERIFY(viewer.setData(viewer.index(0, ltimev), QStringLiteral("29500")));
        QCOMPARE(viewer.data(viewer.index(1, ltimev)).toInt(), 31500);
        QCOMPARE(f.t.count("select ltimev from practice2 where uc=2"), 31500);
        QCOMPARE(f.t.count("select ltimev from practice2 where uc=1"), 29500);

        // Without "Check" nothing can be written.
        viewer.openTable(f.t.db(), "practice2", false);
        QVERIFY(!(viewer.flags(viewer.index(0, 0)) & Qt::ItemIsEditable));
        QVERIFY(!viewer.setData(viewer.index(0, ltimev + 1), 1));
        QCOMPARE(f.t.count("select ltimev from practice2 where uc=1"), 29500);
    }

    void viewerOpens_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("typed");
        QTest::addColumn<QString>("first");   // first cell, empty: refused
        QTest::addColumn<QString>("message"); // part of the refusal
        // clang-format off
        QTest::newRow("checkv") << "checkv" << false << "23" << "";
        QTest::newRow("kojin") << "kojin" << false << "" << "no such table: kojin";
        QTest::newRow("GROUPS") << "GROUPS" << false << "" << "no such table: GROUPS";
        QTest::newRow("a name with a quote") << "x' or 1=1 --" << false << "" << "no such table";
        QTest::newRow("typed select") << "select count(*) from checkv" << true << "1" << "";
        QTest::newRow("typed update") << "update checkv set checkv=1" << true << "" << "「実行」";
        // clang-format on
    }

    void viewerOpens()
    {
        QFETCH(QString, text);
        QFETCH(bool, typed);
        QFETCH(QString, first);
        QFETCH(QString, message);
        Fixture f;
        TableViewer viewer;
        try {
            typed ? viewer.openQuery(f.t.db(), text) : viewer.openTable(f.t.db(), text, false);
            QVERIFY2(!first.isEmpty(), "opened");
            QCOMPARE(viewer.data(viewer.index(0, 0)).toString(), first);
        } catch (const DbError &e) {
            QVERIFY2(first.isEmpty(), qPrintable(e.message()));
            QVERIFY2(e.message().contains(message), qPrintable(e.message()));
        }
        QCOMPARE(f.t.count("select checkv from checkv"), 23);
    }
};

QTEST_GUILESS_MAIN(TestMaintenance)
#include "tst_maintenance.moc"
