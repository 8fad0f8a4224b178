// The maintenance tools on screen: the panel of "管理２", the old data
// conversion, the day deletion box of the print page and the launcher's
// past day to today. Offscreen, each on a data folder of its own.
#include "admin/adminpassword.h"
#include "admin/databasebackup.h"
#include "common/background.h"
#include "common/clock.h"
#include "db/database.h"
#include "db/datekey.h"
#include "db/sql.h"
#include "db/tableupdate.h"
#include "live/livelists.h"
#include "live/timingcontroller.h"
#include "settings/settings.h"
#include "ui/daydeletionbox.h"
#include "ui/fonts.h"
#include "ui/pastdaybox.h"
#include "ui/tfprac.h"
#include "ui/tfprmain.h"

#include "testdb.h"
#include "windowtest.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QSignalSpy>
#include <QSqlQueryModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QTimer>

namespace {

// Today according to the fixed morning clock. Every date in the file is counted from it.
const QDate kDay = kMorning.today();

// Counts the complete backup copies, which tests compare against 0 or 1.
int backups(const QString &dir)
{
    return QDir(DatabaseBackup::folder(dir)).entryList({"Lapdesk-*.db"}, QDir::Files).size();
}

// Inserts one passing with delpe '0' and laps three to five at 0. The date is written in its
// stored form. del defaults to "0" and l2timev to 0.
void insertPassing(const QSqlDatabase &db, const QString &table, int uc, const QString &tpid, const QDate &day,
                   int lapMs, const QString &del = "0", int l2 = 0)
{
    execSql(db,
            QStringLiteral("insert into %1 (uc,tpid,pdate,ltimev,del,delpe,l2timev,l3timev,l4timev,l5timev) "
                           "values (?,?,?,?,?,'0',?,0,0,0)")
                .arg(table),
            {uc, tpid, DateKey::stored(day), lapMs, del, l2});
}

// A day of a size that a copy takes many steps over: about 60 MB.
void fillLargeArchive(const QSqlDatabase &db, const QDate &day)
{
    // A recursive CTE yields i = 1..250000. Each row gets uc 1000+i (1001..251000) and uname
    // printf('%0200d', i), so i = 1 becomes 199 zeros and a "1". The 200-character names make the
    // file large.
    execSql(db,
            QStringLiteral("insert into practice2 (uc,tpid,pdate,ltimev,del,delpe,uname) with recursive n(i) as "
                           "(select 1 union all select i+1 from n where i<250000) "
                           "select 1000+i,'1001',?,30000,'0','0',printf('%0200d',i) from n"),
            {DateKey::stored(day)});
}

// What a cut-off tool may leave in the backup folder: complete copies only.
void checkNoPartialCopy(const QString &dir)
{
    // Waits for the pool's tasks, so any copy is finished or abandoned before the folder is read.
    QThreadPool::globalInstance()->waitForDone();
    const QDir folder(DatabaseBackup::folder(dir));
    // Hidden files are included, so any leftover "*.part*" file fails the test.
    QCOMPARE(folder.entryList({"*.part*"}, QDir::Files | QDir::Hidden), QStringList());
    for (const QString &name : folder.entryList({"Lapdesk-*.db"}, QDir::Files)) {
        // Every complete copy must open, pass SQLite's integrity check and hold all 250000 rows of
        // the large day.
        QSqlDatabase copy = QSqlDatabase::addDatabase("QSQLITE", "copy");
        copy.setDatabaseName(folder.filePath(name));
        QVERIFY(copy.open());
        QCOMPARE(selectValue(copy, "pragma integrity_check").toString(), QStringLiteral("ok"));
        QCOMPARE(selectValue(copy, "select count(*) from practice2").toInt(), 250000);
        copy.close();
        // The handle is dropped first. Otherwise removeDatabase would find the connection still in
        // use.
        copy = QSqlDatabase();
        QSqlDatabase::removeDatabase("copy");
    }
}

int rowsOn(const QString &dir, const QDate &day)
{
    // Uses its own "peek" connection, so the count works after the window is gone.
    DatabaseConnection c(dir, "peek");
    return selectValue(c.db(), "select count(*) from practice2 where pdate=?", {DateKey::stored(day)}).toInt();
}

// The timing window on "管理２" with its maintenance panel open.
struct Admin2 {
    // As in the live view test, the folder and settings come before the window that uses them.
    QTemporaryDir dir;
    Settings settings;
    TFprac w{settings, dir.path(), kMorning, recordedSpeech()};
    Admin2()
    {
        openPage(w, TFprac::Admin2);
        // This button opens the maintenance panel, on which every method below works.
        w.findChild<QAbstractButton *>("CuteButton21")->click();
    }
    ~Admin2() { w.closeTiming(); }
    // The database of the controller's session, the same one the window reads and writes.
    QSqlDatabase db() { return w.controller()->session().db(); }
    QString status() { return w.findChild<QLabel *>("LBmainte")->text(); }
    QTableView *grid() { return w.findChild<QTableView *>("DBGmainte"); }
    // setCurrentIndex does not emit activated, since that signal comes only from user choice. It
    // is emitted by hand so the panel opens the table.
    void chooseTable(const QString &name)
    {
        auto *box = w.findChild<QComboBox *>("CBtable");
        const int i = box->findText(name);
        box->setCurrentIndex(i);
        Q_EMIT box->activated(i);
    }
    void typeSql(const QString &sql) { w.findChild<QPlainTextEdit *>("MemoSQL")->setPlainText(sql); }
    void click(const char *name) { w.findChild<QAbstractButton *>(name)->click(); }
    // The question and the copy before a tool acts do not hold the window.
    static bool settled() { return workSettled(); }
};

} // namespace

class TestMaintenanceTools : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { installFontSubstitutes(); }
    void cleanup() { takeMessages(); }

    void tableChoices()
    {
        Admin2 a;
        auto *box = a.w.findChild<QComboBox *>("CBtable");
        // Ten table names follow the "-" entry.
        QCOMPARE(box->count(), 11);
        QCOMPARE(box->itemText(0), QStringLiteral("-"));
        a.chooseTable("checkv");
        QVERIFY2(a.status().startsWith("checkv"), qPrintable(a.status()));
        QCOMPARE(a.grid()->model()->data(a.grid()->model()->index(0, 0)).toInt(), 23);
        a.chooseTable("kojin");
        // An unknown table puts SQLite's error text into the status label instead of a grid.
        QVERIFY2(a.status().contains("no such table: kojin"), qPrintable(a.status()));
        // A name typed into EdTable opens that table just as the list does.
        enterText(&a.w, "EdTable", "puser");
        QVERIFY2(!a.status().contains("no such table"), qPrintable(a.status()));
    }

    // With "Check" ticked an edit reaches the table, after a backup.
    void gridEdit()
    {
        Admin2 a;
        insertPassing(a.db(), "practice2", 1, "1001", kDay.addDays(-1), 30000);
        // Editing is allowed only with "Check" ticked.
        a.w.findChild<QCheckBox *>("CkBedit")->setChecked(true);
        a.chooseTable("practice2");
        // Not editable before the copy is made.
        QVERIFY(!(a.grid()->model()->flags(a.grid()->model()->index(0, 0)) & Qt::ItemIsEditable));
        QVERIFY(a.settled());
        auto *model = a.grid()->model();
        int ltimev = -1;
        // The column is found by its header, case-insensitively, rather than by position.
        for (int c = 0; c < model->columnCount(); ++c)
            if (model->headerData(c, Qt::Horizontal).toString().compare("ltimev", Qt::CaseInsensitive) == 0)
                ltimev = c;
        QVERIFY(ltimev >= 0);
        // The edit is written straight to the table, after the single backup counted below.
        QVERIFY(model->setData(model->index(0, ltimev), 31000));
        QCOMPARE(selectValue(a.db(), "select ltimev from practice2 where uc=1").toInt(), 31000);
        QCOMPARE(backups(a.dir.path()), 1);
        QVERIFY2(a.status().contains(DatabaseBackup::folder(a.dir.path())), qPrintable(a.status()));
    }

    // "開く" runs only what reads, and says so when a statement would write;
    // after "実行" of one that wrote, the box is empty.
    void statementBox_data()
    {
        QTest::addColumn<QString>("sql");
        // -1 marks a statement that 開く refuses.
        QTest::addColumn<int>("shown");    // rows 開く shows, -1: refused
        QTest::addColumn<int>("executed"); // rows left after 実行
        // clang-format off
        QTest::newRow("select") << "select tpid from practice2 order by uc" << 2 << 2;
        QTest::newRow("with … select") << "with t as (select tpid from practice2) select * from t" << 2 << 2;
        // Deleting tpid 1001 leaves 1 of 2 rows. The update only renames, so 2 remain.
        QTest::newRow("delete") << "delete from practice2 where tpid='1001'" << -1 << 1;
        QTest::newRow("delete … returning") << "delete from practice2 where tpid='1001' returning tpid" << -1 << 1;
        QTest::newRow("update … returning") << "update practice2 set tpid='1003' where tpid='1001' returning *" << -1 << 2;
        // clang-format on
    }
    void statementBox()
    {
        QFETCH(QString, sql);
        QFETCH(int, shown);
        QFETCH(int, executed);
        Admin2 a;
        insertPassing(a.db(), "practice2", 1, "1001", kDay.addDays(-1), 30000);
        insertPassing(a.db(), "practice2", 2, "1002", kDay.addDays(-1), 30000);
        const auto rows = [&a] {
            return selectValue(a.db(), "select group_concat(uc||':'||tpid, ' ') from practice2 order by uc").toString();
        };
        const QString before = rows();
        a.typeSql(sql);
        a.click("BTopen");
        // 開く never changes the data or makes a copy, even for a statement it refuses.
        QCOMPARE(rows(), before);
        QCOMPARE(backups(a.dir.path()), 0);
        if (shown < 0)
            QVERIFY2(a.status().startsWith(QStringLiteral("「開く」は表示する文（select）だけを開きます。"
                                                          "変更する文は「実行」で実行してください。")),
                     qPrintable(a.status()));
        else
            QCOMPARE(a.grid()->model()->rowCount(), shown);
        // 実行 runs the statement after a backup, whether it reads or writes.
        a.click("BTexec");
        QVERIFY(a.settled());
        QCOMPARE(selectValue(a.db(), "select count(*) from practice2").toInt(), executed);
        auto *box = a.w.findChild<QPlainTextEdit *>("MemoSQL");
        // The box is cleared only after a statement that wrote. A read stays for another run.
        QCOMPARE(box->toPlainText(), shown < 0 ? QString() : sql);
        // Every row expects exactly one copy, made by 実行 alone.
        QCOMPARE(backups(a.dir.path()), 1);
        QVERIFY2(a.status().contains(DatabaseBackup::folder(a.dir.path())), qPrintable(a.status()));
    }

    // バックアップ makes a copy on request and says where.
    void backupButton()
    {
        Admin2 a;
        a.click("BTbackup");
        // The panel is disabled while the copy runs and enabled again once work settles.
        QVERIFY(!a.w.findChild<QWidget *>("Plmainte")->isEnabled());
        QVERIFY(a.settled());
        QVERIFY(a.w.findChild<QWidget *>("Plmainte")->isEnabled());
        QCOMPARE(backups(a.dir.path()), 1);
        QVERIFY2(a.status().startsWith(QStringLiteral("バックアップを作りました: ")) &&
                     a.status().contains(DatabaseBackup::folder(a.dir.path())),
                 qPrintable(a.status()));
    }

    // After 実行 the timing window's lists show what the statement changed at
    // once, not at the next passing; the panel takes input again.
    void executeRereadsTheLiveLists()
    {
        Admin2 a;
        // The rider list of the live lists, held by pointer so its row count can be read after 実行.
        const QSqlQueryModel *riders = a.w.lists()->list(LiveLists::List::Riders).model();
        const int before = riders->rowCount();
        a.typeSql("insert into puser (tpid,uname,payd,syori,kdp) values ('1009','新人','Y','Y','0')");
        a.click("BTexec");
        QVERIFY(a.settled());
        // The new puser row appears without any passing to trigger a reload.
        QCOMPARE(riders->rowCount(), before + 1);
        QVERIFY(a.w.findChild<QWidget *>("Plmainte")->isEnabled());
    }

    void restoreDate_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("del");
        QTest::addColumn<int>("l2");
        // No leaves the row as stored. Yes clears del and turns l2timev from -61000 into 61000.
        QTest::newRow("No") << int(QMessageBox::No) << "1" << -61000;
        QTest::newRow("Yes") << int(QMessageBox::Yes) << "0" << 61000;
    }

    void restoreDate()
    {
        QFETCH(int, answer);
        QFETCH(QString, del);
        QFETCH(int, l2);
        Admin2 a;
        const QDate past = kDay.addDays(-2);
        insertPassing(a.db(), "practice2", 1, "1001", past, 30000, "1", -61000);
        // This row is a day before the chosen date, so it stays deleted in both cases.
        insertPassing(a.db(), "practice2", 2, "1001", past.addDays(-1), 30000, "1", -61000);
        a.w.findChild<QDateEdit *>("DTrestore")->setDate(past);
        // Queues the answer for the next question the window asks.
        answerConfirm(QMessageBox::StandardButton(answer));
        a.click("BTrestore");
        QVERIFY(a.settled());
        QCOMPARE(selectValue(a.db(), "select del from practice2 where uc=1").toString(), del);
        QCOMPARE(selectValue(a.db(), "select l2timev from practice2 where uc=1").toInt(), l2);
        QCOMPARE(selectValue(a.db(), "select del from practice2 where uc=2").toString(), QStringLiteral("1"));
        // A copy is made only when the restore goes ahead.
        QCOMPARE(backups(a.dir.path()), answer == QMessageBox::Yes ? 1 : 0);
    }

    // The conversion runs off the window's thread; the label counts and ends
    // on the result, the backup comes first and the window says where it is.
    void conversion()
    {
        Admin2 a;
        auto *label = a.w.findChild<QLabel *>("LBconvert");
        QCOMPARE(label->text(), QStringLiteral("データ数"));
        const QDate past = kDay.addDays(-1);
        // Four passings on one day with laps of 0, 30000, 31000 and 29000 ms.
        insertPassing(a.db(), "practice2", 1, "1001", past, 0);
        insertPassing(a.db(), "practice2", 2, "1001", past, 30000);
        insertPassing(a.db(), "practice2", 3, "1001", past, 31000);
        insertPassing(a.db(), "practice2", 4, "1001", past, 29000);
        answerConfirm(QMessageBox::Yes);
        auto *button = a.w.findChild<QAbstractButton *>("BTconvert");
        button->click();
        auto *note = a.w.findChild<QLabel *>("LBconvertNote");
        // The button comes back, no question is left open and the note is filled once the
        // background run ends. Up to 20 seconds are allowed.
        QTRY_VERIFY_WITH_TIMEOUT(button->isEnabled() && !questionOpen() && !note->text().isEmpty(), 20000);
        QVERIFY2(note->text().contains("変換が終わりました"), qPrintable(note->text()));
        QVERIFY2(note->text().contains(DatabaseBackup::folder(a.dir.path())), qPrintable(note->text()));
        QCOMPARE(backups(a.dir.path()), 1);
        // 90000 equals 30000 + 31000 + 29000, the three laps up to and including uc 4.
        QCOMPARE(selectValue(a.db(), "select l3timev from practice2 where uc=4").toInt(), 90000);
        // The label and the bar end on the result, not on the last step.
        QCOMPARE(label->text(), QStringLiteral("変換済み 4 件"));
        QCOMPARE(a.w.findChild<QProgressBar *>("PBconvert")->format(), QStringLiteral("変換済み 4 件"));
    }

    void dayDeletion_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("deleted");
        QTest::newRow("right") << "Pit-4" << true;
        // Differs from "Pit-4" only in case, so the password check is case-sensitive.
        QTest::newRow("wrong") << "pit-4" << false;
        // The master password is accepted in place of the set one.
        QTest::newRow("master") << AdminPassword::kMaster << true;
    }

    void dayDeletion()
    {
        QFETCH(QString, typed);
        QFETCH(bool, deleted);
        TestDb t;
        tableupdate(t.db());
        // An empty string from change means the password was stored.
        QVERIFY(AdminPassword(t.dir()).change("Pit-4").isEmpty());
        // Each table gets a row today and one yesterday, so a deletion must spare yesterday.
        for (const char *table : {"practice", "practice2", "pracwork"}) {
            insertPassing(t.db(), table, 1, "1001", kDay, 30000);
            insertPassing(t.db(), table, 2, "1001", kDay.addDays(-1), 30000);
        }
        DayDeletionBox box(t.db(), t.dir(), kMorning);
        box.show();
        // Tomorrow is chosen too but holds no rows. Only today's rows go, and the signal reports
        // today.
        box.setSelectedDates({kDay, kDay.addDays(1)});
        QSignalSpy refreshed(&box, &DayDeletionBox::dayDeleted);
        // The Yes is queued only when deletion is expected, since a wrong password never reaches
        // the question.
        if (deleted)
            answerConfirm(QMessageBox::Yes);
        enterText(&box, "EdDelPW", typed);
        const QStringList messages = takeMessages();
        QCOMPARE(refreshed.size(), deleted ? 1 : 0);
        QCOMPARE(backups(t.dir()), deleted ? 1 : 0);
        for (const char *table : {"practice", "practice2", "pracwork"}) {
            QCOMPARE(
                t.count(QStringLiteral("select count(*) from %1 where pdate='%2'").arg(table, DateKey::stored(kDay))),
                deleted ? 0 : 1);
            // Yesterday's row survives in every table.
            QCOMPARE(t.count(QStringLiteral("select count(*) from %1").arg(table)), deleted ? 1 : 2);
        }
        if (!deleted) {
            QCOMPARE(messages, QStringList{"パスワードが違います。"});
            // Focus returns to the password field. Offscreen the box may not be the active window,
            // so that case is accepted too.
            QVERIFY(box.findChild<QLineEdit *>("EdDelPW")->hasFocus() || !box.isActiveWindow());
        } else {
            QCOMPARE(refreshed.first().first().toDate(), kDay);
        }
    }

    // The launcher's picture reveals the tool; today changes nothing, a past
    // day joins today after the question and a backup.
    void pastDayToToday()
    {
        QTemporaryDir dir;
        {
            // The connection closes at the end of this scope, before the launcher opens the
            // folder.
            DatabaseConnection c(dir.path(), "seed"); // the folder as a closed timing window leaves it
            tableupdate(c.db());
            // One passing three days back and one today.
            insertPassing(c.db(), "practice2", 1, "1001", kDay.addDays(-3), 0);
            insertPassing(c.db(), "practice2", 2, "1001", kDay, 0);
        }
        Settings settings;
        TFprmain launcher(settings, dir.path(), kMorning);
        launcher.show();
        auto *tool = launcher.findChild<PastDayBox *>();
        QVERIFY(tool && !tool->isVisible());
        // A double click on the launcher's picture shows the hidden tool.
        QTest::mouseDClick(launcher.findChild<QWidget *>("Image1"), Qt::LeftButton);
        QVERIFY(tool->isVisible());
        auto *picker = tool->findChild<QDateEdit *>("DTpastday");

        picker->setDate(kDay);
        tool->findChild<QAbstractButton *>("BTpastday")->click();
        // Choosing today only brings a message. No question is asked and no copy is made.
        QCOMPARE(takeMessages().size(), 1);
        QCOMPARE(backups(dir.path()), 0);

        picker->setDate(kDay.addDays(-3));
        answerConfirm(QMessageBox::Yes);
        tool->findChild<QAbstractButton *>("BTpastday")->click();
        // The question and the copy run in the background and must finish first.
        QVERIFY(workSettled());
        const QStringList said = takeMessages();
        QCOMPARE(said.size(), 1);
        QVERIFY2(said.first().contains(DatabaseBackup::folder(dir.path())), qPrintable(said.first()));
        QCOMPARE(backups(dir.path()), 1);
        const QStringList rows = [&] {
            DatabaseConnection c(dir.path(), "peek");
            QSqlQuery q = execSql(c.db(), "select uc, pdate from practice2 order by uc");
            QStringList r;
            while (q.next())
                r << q.value(0).toString() + '|' + q.value(1).toString();
            return r;
        }();
        // Both passings now carry today's date.
        QCOMPARE(rows, (QStringList{"1|" + DateKey::stored(kDay), "2|" + DateKey::stored(kDay)}));
    }

    // The window closes while a tool's copy is being made (the title bar or
    // ファイル → 閉じる, which takes the pages away): nothing crashes, no
    // partial copy stays, and the tool is either done, with its copy, or
    // left undone.
    void closingDuringWork_data()
    {
        QTest::addColumn<QString>("tool");
        QTest::newRow("backup on 管理２") << "backup";
        QTest::newRow("day deletion") << "deletion";
        QTest::newRow("past day to today") << "past day";
    }
    void closingDuringWork()
    {
        QFETCH(QString, tool);
        const QDate past = kDay.addDays(-3);
        // This tool lives on the launcher rather than the timing window, so it has a separate
        // path.
        if (tool == "past day") {
            QTemporaryDir dir;
            {
                DatabaseConnection c(dir.path(), "seed");
                tableupdate(c.db());
                fillLargeArchive(c.db(), past);
            }
            Settings settings;
            // Held in a unique_ptr so that reset destroys the launcher while its work may still be
            // running.
            auto launcher = std::make_unique<TFprmain>(settings, dir.path(), kMorning);
            launcher->show();
            auto *box = launcher->findChild<PastDayBox *>();
            box->findChild<QDateEdit *>("DTpastday")->setDate(past);
            answerConfirm(QMessageBox::Yes);
            box->findChild<QAbstractButton *>("BTpastday")->click();
            // The box is disabled once the work has begun. The close below therefore cuts it off
            // mid-run.
            QVERIFY(QTest::qWaitFor([&] { return !box->isEnabled(); }, 30000));
            launcher->close();
            launcher.reset();
            checkNoPartialCopy(dir.path());
            const int moved = rowsOn(dir.path(), kDay);
            // Either nothing moved, or all 250000 rows moved with exactly one copy made.
            QVERIFY2(moved == 0 || (moved == 250000 && backups(dir.path()) == 1), qPrintable(QString::number(moved)));
            // No row is lost or doubled: the rows moved plus the rows left always make 250000.
            QCOMPARE(rowsOn(dir.path(), past), 250000 - moved);
            return;
        }
        Admin2 a;
        fillLargeArchive(a.db(), past);
        if (tool == "backup") {
            a.click("BTbackup");
            // Under way: the progress the crash came from is being shown.
            QVERIFY(QTest::qWaitFor([&] { return !a.status().contains(" 0%"); }, 30000));
        } else {
            // The day deletion box sits on the print page.
            openPage(a.w, TFprac::Print);
            auto *box = a.w.findChild<DayDeletionBox *>();
            box->setSelectedDates({past});
            answerConfirm(QMessageBox::Yes);
            auto *password = box->findChild<QLineEdit *>("EdDelPW");
            password->clear();
            // Return on the emptied field submits it, as in a folder with no administrator
            // password set.
            QTest::keyClick(password, Qt::Key_Return);
            // Disabled means the copy before the deletion has started.
            QVERIFY(QTest::qWaitFor([&] { return !box->isEnabled(); }, 30000));
        }
        // Timing closes while the copy is running.
        a.w.closeTiming();
        checkNoPartialCopy(a.dir.path());
        // Lets events queued by the interrupted work run before the rows are counted.
        QCoreApplication::processEvents();
        const int left = rowsOn(a.dir.path(), past);
        // A deletion is never made without its copy.
        QVERIFY2(left == 250000 || backups(a.dir.path()) == 1, qPrintable(QString::number(left)));
        // No background task is left running after the close.
        QCOMPARE(Background::underWay(), 0);
    }
};

QTEST_MAIN(TestMaintenanceTools)
#include "tst_maintenancetools.moc"
