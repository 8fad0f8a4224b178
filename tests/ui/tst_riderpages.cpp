// The rider pages as the operator uses them: "管理１" with its list, edit
// fields and rider file, "ﾕｰｻﾞｰ登録", the announce list PG1 on "設定" and
// "個人設定" on the results page.
#include "admin/adminpassword.h"
#include "common/cp932.h"
#include "db/sql.h"
#include "live/livelists.h"
#include "live/timingcontroller.h"
#include "riders/namereading.h"
#include "settings/settings.h"
#include "ui/dialogs/personalsettingspanel.h"
#include "ui/fonts.h"
#include "ui/pages/admin1page.h"
#include "ui/pages/registrationpage.h"
#include "ui/pages/rideradminpanel.h"
#include "ui/tfprac.h"

#include "datafolder.h"
#include "windowtest.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>

namespace {

// Three riders; the third has only a tpid, with no name, reading or number, and it is the one
// 未登録のみ lists.
const QList<RiderRow> kRiders{
    {"1000001", "山田 太郎", "ﾔﾏﾀﾞ", "5"}, {"1000002", "佐藤 花子", "ｻﾄｳ", "7"}, {"1000003", "", "", ""}};

// A timing window on a folder with the riders, on `page`.
struct Window {
    // Declared first, so it outlives the window built on it.
    QTemporaryDir dir;
    Settings settings;
    std::unique_ptr<TFprac> w;
    // Builds the window on a filled folder and shows it, drops the startup messages, and only then
    // switches to `page`.
    explicit Window(TFprac::Page page)
    {
        registerRiders(dir.path(), kRiders);
        w = std::make_unique<TFprac>(settings, dir.path(), kMorning, recordedSpeech());
        w->show();
        // Clears what startup said, so each test sees only its own messages.
        takeMessages();
        // The focus moves only in the active window.
        w->activateWindow();
        (void)QTest::qWaitForWindowActive(w.get());
        w->showPage(page);
        if (page == TFprac::Admin1)
            enterText(w.get(), "Edit4", QString());
    }
    // A control of the page shown.
    template <typename T> T *find(const char *name) const
    {
        // Looks only inside the current page of PageControl1, so a name that exists only on
        // another page is not found.
        QWidget *page = w->findChild<QStackedWidget *>(QStringLiteral("PageControl1"))->currentWidget();
        T *child = page->findChild<T *>(QString::fromLatin1(name));
        // qFatal ends the whole run at once and names the control, rather than returning null to
        // the test.
        if (!child)
            qFatal("no %s", name);
        return child;
    }
    QString text(const char *name) const { return find<QLineEdit>(name)->text(); }
    // Runs SQL on the folder's database and returns the rows as text.
    QStringList rows(const QString &sql) const { return peekRows(dir.path(), sql); }
};

// objectName of the widget with keyboard focus, or an empty string when no widget has it.
QString focusName()
{
    return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
}

// Column texts of any model, row by row; used for table views and table widgets alike.
QStringList column(QAbstractItemModel *m, int c)
{
    QStringList out;
    for (int r = 0; r < m->rowCount(); ++r)
        out << m->index(r, c).data().toString();
    return out;
}

} // namespace

class TestRiderPages : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { installFontSubstitutes(); }
    // Runs after every test function, failed ones included, so leftover messages never reach the
    // next test.
    void cleanup() { takeMessages(); }

    void adminSearch_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("onlyUnregistered");
        QTest::addColumn<QStringList>("listed");
        // An empty search lists every rider.
        QTest::newRow("everyone") << "" << false << QStringList{"1000001", "1000002", "1000003"};
        QTest::newRow("by name") << "佐藤" << false << QStringList{"1000002"};
        // The reading is searched too: ﾔﾏ is only in 山田's reading.
        QTest::newRow("by reading") << "ﾔﾏ" << false << QStringList{"1000001"};
        // 未登録のみ keeps only the rider with no name, 1000003.
        QTest::newRow("未登録のみ") << "" << true << QStringList{"1000003"};
    }
    void adminSearch()
    {
        QFETCH(QString, text);
        QFETCH(bool, onlyUnregistered);
        Window t(TFprac::Admin1);
        // The checkbox is set before the search, so the list is built with it applied.
        t.find<QCheckBox>("CBoxmi")->setChecked(onlyUnregistered);
        enterText(t.w.get(), "Edit9", text);
        QTEST(column(t.find<QTableView>("DBGrid3")->model(), 0), "listed");
    }

    void adminListShowsTranspondersAddedMeanwhile()
    {
        Window t(TFprac::Admin1);
        // The row is added straight to the table. Leaving the page, coming back and entering an
        // empty Edit4 must bring it into the list.
        t.rows(QStringLiteral("insert into puser (tpid) values ('7777777')"));
        t.w->showPage(TFprac::Measurement);
        t.w->showPage(TFprac::Admin1);
        enterText(t.w.get(), "Edit4", QString());
        QVERIFY(column(t.find<QTableView>("DBGrid3")->model(), 0).contains(QStringLiteral("7777777")));
    }

    void adminSave_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("cls");
        QTest::addColumn<QString>("stored");
        // clang-format off
        QTest::newRow("number 0 and a class") << "0" << "GP" << "新しい名前|ﾆｭｰ|99|GP|pw|N|Y";
        // An empty number also becomes 99, and an empty class is stored as '-'.
        QTest::newRow("empty number and class") << "" << "" << "新しい名前|ﾆｭｰ|99|-|pw|N|Y";
        // clang-format on
    }
    void adminSave()
    {
        QFETCH(QString, number);
        QFETCH(QString, cls);
        Window t(TFprac::Admin1);
        enterText(t.w.get(), "Edit9", QString());
        auto *grid = t.find<QTableView>("DBGrid3");
        // setCurrentIndex emits no clicked, and the page loads the rider on clicked, so the signal
        // is emitted by hand.
        grid->setCurrentIndex(grid->model()->index(0, 1));
        Q_EMIT grid->clicked(grid->model()->index(0, 1));
        QCOMPARE(t.text("Edit5"), QStringLiteral("1000001"));
        QCOMPARE(t.text("Edit6"), QStringLiteral("山田 太郎"));
        QCOMPARE(t.text("Edit8"), QStringLiteral("5"));
        QVERIFY(t.find<QCheckBox>("CBoxsay")->isChecked());
        t.find<QLineEdit>("Edit6")->setText(QStringLiteral("新しい名前"));
        t.find<QLineEdit>("Edit7")->setText(QStringLiteral("ﾆｭｰ"));
        t.find<QLineEdit>("Edit40")->setText(QStringLiteral("pw"));
        t.find<QLineEdit>("Edit8")->setText(number);
        t.find<QComboBox>("Cbclass1")->setCurrentText(cls);
        // Unchecking CBoxsay stores syori N, and checking CBoxpay stores payd Y, as the expected
        // row shows.
        t.find<QCheckBox>("CBoxsay")->setChecked(false);
        t.find<QCheckBox>("CBoxpay")->setChecked(true);
        t.find<QPushButton>("CuteButton1")->click();
        QTEST(t.rows(QStringLiteral("select uname,unamek,tpno,clas,passw,syori,payd from puser where tpid='1000001'"))
                  .value(0),
              "stored");
        // After a save with 0 or an empty number, the field shows 99.
        QCOMPARE(t.text("Edit8"), QStringLiteral("99"));
        // The list shows the saved rider, selected.
        QCOMPARE(grid->model()->index(grid->currentIndex().row(), 1).data().toString(), QStringLiteral("新しい名前"));
    }

    // The save renames the passings of the running day, and of the print
    // page's day when it shows another.
    void adminSaveRenamesThePassingsOfTheChosenDay_data()
    {
        QTest::addColumn<bool>("printPageDay");
        QTest::addColumn<QStringList>("names");
        // Rows are ordered by pdate, so only the 12-11 row, the running day's, is renamed.
        QTest::newRow("today") << false << QStringList{"Old", "New"};
        // With the print page's day set to 12-10, that day's row is renamed as well.
        QTest::newRow("the print page's day") << true << QStringList{"New", "New"};
    }
    void adminSaveRenamesThePassingsOfTheChosenDay()
    {
        QFETCH(bool, printPageDay);
        Window t(TFprac::Admin1);
        t.rows(QStringLiteral("insert into practice (uc,tpid,pdate,uname) values "
                              "(1,'1000001','2026-12-10','Old'),(2,'1000001','2026-12-11','Old')"));
        if (printPageDay)
            t.w->findChild<Admin1Page *>()->setPassingDay([] { return QDate(2026, 12, 10); });
        enterText(t.w.get(), "Edit9", QStringLiteral("1000001"));
        auto *grid = t.find<QTableView>("DBGrid3");
        // Loads the rider through the clicked signal, as adminSave does.
        Q_EMIT grid->clicked(grid->model()->index(0, 0));
        t.find<QLineEdit>("Edit6")->setText(QStringLiteral("New"));
        t.find<QPushButton>("CuteButton1")->click();
        QTEST(t.rows(QStringLiteral("select uname from practice order by pdate")), "names");
    }

    void adminEmptyNumberShows99AndEnterMovesOn()
    {
        Window t(TFprac::Admin1);
        auto *number = t.find<QLineEdit>("Edit8");
        // Leaving Edit8 empty puts 99 in it.
        typeAndLeave(t.w.get(), "Edit8", QString());
        QCOMPARE(number->text(), QStringLiteral("99"));
        const struct {
            const char *from;
            const char *to;
        } steps[] = {{"Edit6", "Edit7"}, {"Edit7", "Edit8"}, {"Edit40", "Edit8"}, {"Edit8", "Cbclass1"}};
        for (const auto &s : steps) {
            // Keys go to the focused widget, and focus moves only in the active window, which the
            // Window constructor arranged.
            t.find<QLineEdit>(s.from)->setFocus();
            QTest::keyClick(t.find<QLineEdit>(s.from), Qt::Key_Return);
            QCOMPARE(focusName(), QString::fromLatin1(s.to));
        }
    }

    void adminDeleteAsksAndKeepsPassings_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("yes") << true;
        QTest::newRow("no") << false;
    }
    void adminDeleteAsksAndKeepsPassings()
    {
        QFETCH(bool, yes);
        Window t(TFprac::Admin1);
        t.rows(QStringLiteral("insert into practice (uc,tpid,pdate,uname) values (1,'1000002','2026-12-11','x')"));
        enterText(t.w.get(), "Edit9", QString());
        auto *grid = t.find<QTableView>("DBGrid3");
        grid->setCurrentIndex(grid->model()->index(1, 0));
        QString asked;
        // A zero timer fires once the confirmation box's event loop runs, so it can read and
        // answer the modal box; a failing QVERIFY here leaves only the lambda.
        QTimer::singleShot(0, [&asked, yes] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            QVERIFY(box);
            asked = box->text();
            box->button(yes ? QMessageBox::Yes : QMessageBox::No)->click();
        });
        // trigger() stays in the modal box until the timer answers it.
        t.w->findChild<QAction *>(QStringLiteral("PMriderDelete"))->trigger();
        QCOMPARE(asked, QStringLiteral("トランスポンダーナンバー 1000002、氏名 佐藤 花子 を削除してよろしいですか？"));
        // Yes removes 1000002 from both the list and puser; No leaves both.
        QCOMPARE(column(grid->model(), 0).contains(QStringLiteral("1000002")), !yes);
        QCOMPARE(t.rows(QStringLiteral("select count(*) from puser where tpid='1000002'")),
                 QStringList{yes ? "0" : "1"});
        // Either way, the rider's passing in practice stays.
        QCOMPARE(t.rows(QStringLiteral("select count(*) from practice where tpid='1000002'")), QStringList{"1"});
    }

    void adminImportSaysWhatHappened()
    {
        Window t(TFprac::Admin1);
        QTemporaryDir files;
        const QString path = files.filePath(QStringLiteral("list.csv"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The file is written in CP932 with CRLF line ends, under the header the import expects.
        f.write(Cp932::encode(QStringLiteral("TPID,TPNO,氏名,読み,処理,登録,クラス,パスワード,表示,音声\r\n"
                                             "1000001,1,x,,Y,Y,-,,0,0,\r\n2000001,9,鈴木,ｽｽﾞｷ,Y,Y,GP,,0,0,\r\n")));
        f.close();
        auto *panel = t.w->findChild<RiderAdminPanel *>();
        // 1000001 is already registered, so its line is skipped and named; 2000001 is added.
        panel->importFrom(path);
        QCOMPARE(t.find<QLabel>("LBriderfile")->text(),
                 QStringLiteral("ライダーリストを取り込みました: 1 人追加、1 行を飛ばしました。\n"
                                "2 行目: TPID 1000001 は登録済みです"));
        QVERIFY(column(t.find<QTableView>("DBGrid3")->model(), 0).contains(QStringLiteral("2000001")));

        // The export gets ".CSV" and holds every rider.
        panel->exportTo(files.filePath(QStringLiteral("out")));
        // The export adds ".CSV" to the name it is given.
        QFile out(files.filePath(QStringLiteral("out.CSV")));
        QVERIFY(out.open(QIODevice::ReadOnly));
        // With four riders now, the file has five CRLF line ends, one more than the riders.
        QCOMPARE(out.readAll().count("\r\n"), 5);

        // The same file is overwritten with a header of only two columns; the import refuses it,
        // and the first line of its message says so.
        f.open(QIODevice::WriteOnly);
        f.write("TPID,oops\r\n");
        f.close();
        panel->importFrom(path);
        QCOMPARE(takeMessages().value(0).section(u'\n', 0, 0), QStringLiteral("リストの構造が違います。"));
    }

    // A name the file cannot carry is listed before anything is written;
    // the operator cancels or has it written replaced.
    void exportListsWhatItCannotWrite_data()
    {
        QTest::addColumn<bool>("replace");
        QTest::newRow("cancel") << false;
        QTest::newRow("write replaced") << true;
    }
    void exportListsWhatItCannotWrite()
    {
        QFETCH(bool, replace);
        Window t(TFprac::Admin1);
        // 𠮷 has no code in CP932, so this name cannot be written as it is.
        t.rows(QStringLiteral("update puser set uname='𠮷田 花子' where tpid='1000002'"));
        QTemporaryDir files;
        QString asked;
        // Answers the listing box from inside its event loop: PBreplace writes the file with
        // replacement, Cancel writes nothing.
        QTimer::singleShot(0, [&asked, replace] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            QVERIFY(box);
            asked = box->text();
            if (replace)
                box->findChild<QPushButton *>(QStringLiteral("PBreplace"))->click();
            else
                box->button(QMessageBox::Cancel)->click();
        });
        t.w->findChild<RiderAdminPanel *>()->exportTo(files.filePath(QStringLiteral("out")));
        // The message names the tpid, the full name, the field and the character that cannot be
        // written.
        QCOMPARE(asked, QStringLiteral("書き出せない文字があります\nTPID 1000002 𠮷田 花子: 氏名 「𠮷」"));
        QFile out(files.filePath(QStringLiteral("out.CSV")));
        QCOMPARE(out.exists(), replace);
        if (replace) {
            QVERIFY(out.open(QIODevice::ReadOnly));
            // The character that cannot be written comes out as '?'.
            QVERIFY(Cp932::decode(out.readAll()).contains(QStringLiteral("1000002,7,?田 花子,")));
        }
    }

    void registration_data()
    {
        QTest::addColumn<QString>("tpid");
        QTest::addColumn<QString>("stored");
        // clang-format off
        QTest::newRow("listed transponder") << "1000003" << "1000003|鈴木 一郎|ｽｽﾞｷ|12|Y|Y|-|0|0";
        QTest::newRow("new transponder") << "2000009" << "2000009|鈴木 一郎|ｽｽﾞｷ|12|Y|Y|-|0|0";
        // clang-format on
    }
    void registration()
    {
        QFETCH(QString, tpid);
        Window t(TFprac::Riders);
        t.find<QLineEdit>("Edit20")->setText(tpid);
        t.find<QLineEdit>("Edit21")->setText(QStringLiteral("鈴木 一郎"));
        t.find<QLineEdit>("Edit22")->setText(QStringLiteral("ｽｽﾞｷ"));
        t.find<QLineEdit>("Edit23")->setText(QStringLiteral("12"));
        // An empty class is stored as '-', and afterwards the combo shows '-' again.
        t.find<QComboBox>("CBclass2")->setCurrentText(QString());
        t.find<QPushButton>("CuteButton12")->click();
        // One confirmation names the tpid; after it, all four fields are emptied.
        QCOMPARE(takeMessages(), QStringList{"トランスポンダーＩＤ " + tpid + " の登録が完了しました。"});
        QTEST(t.rows("select tpid,uname,unamek,tpno,syori,payd,clas,kdp,ksound from puser where tpid='" + tpid + "'")
                  .value(0),
              "stored");
        for (const char *name : {"Edit20", "Edit21", "Edit22", "Edit23"})
            QCOMPARE(t.text(name), QString());
        QCOMPARE(t.find<QComboBox>("CBclass2")->currentText(), QStringLiteral("-"));
    }

    void registrationRefusesEmptyTpidAndBadNumber_data()
    {
        QTest::addColumn<QString>("tpid");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("said");
        // clang-format off
        QTest::newRow("empty TPID") << "" << "1" << "TPIDを入力してください。";
        // "ab" is not a whole number; the message gives the range of a signed 16-bit integer.
        QTest::newRow("number not a number") << "2000009" << "ab" << "番号は -32768 から 32767 までの整数で入力してください。";
        // clang-format on
    }
    void registrationRefusesEmptyTpidAndBadNumber()
    {
        QFETCH(QString, tpid);
        QFETCH(QString, number);
        Window t(TFprac::Riders);
        t.find<QLineEdit>("Edit20")->setText(tpid);
        t.find<QLineEdit>("Edit23")->setText(number);
        t.find<QPushButton>("CuteButton12")->click();
        QTEST(takeMessages().value(0), "said");
        // Both refusals leave puser with the three riders of kRiders.
        QCOMPARE(t.rows(QStringLiteral("select count(*) from puser")), QStringList{"3"});
    }

    void registrationSuggestsTheReading()
    {
        Window t(TFprac::Riders);
        typeAndLeave(t.w.get(), "Edit21", QStringLiteral("山田太郎"));
        // The reading is filled in asynchronously, with up to 10 s allowed.
        QTRY_COMPARE_WITH_TIMEOUT(t.text("Edit22"), QStringLiteral("ﾔﾏﾀﾞﾀﾛｳ"), 10000);
        // A reading typed while the dictionary is at work is kept: its answer
        // comes and changes nothing.
        auto *readings = t.w->findChild<RegistrationPage *>()->findChild<ReadingSuggester *>();
        QVERIFY(readings);
        // The spy catches the answer for 佐藤花子, which comes after a reading has been typed.
        QSignalSpy answered(readings, &ReadingSuggester::suggested);
        t.find<QLineEdit>("Edit22")->clear();
        typeAndLeave(t.w.get(), "Edit21", QStringLiteral("佐藤花子"));
        t.find<QLineEdit>("Edit22")->setText(QStringLiteral("ﾀﾛ"));
        QVERIFY(answered.wait(10000));
        // The answer belongs to 佐藤花子 and still leaves the typed ﾀﾛ in place.
        QCOMPARE(answered.at(0).at(0).toString(), QStringLiteral("佐藤花子"));
        QCOMPARE(t.text("Edit22"), QStringLiteral("ﾀﾛ"));
        // With a reading already there, none is asked for.
        typeAndLeave(t.w.get(), "Edit21", QStringLiteral("鈴木一郎"));
        // With a reading already present, none of the suggester's child processes is running.
        for (const QProcess *p : readings->findChildren<QProcess *>())
            QCOMPARE(p->state(), QProcess::NotRunning);
        // A character the dictionary cannot read is named, not dropped in silence.
        t.find<QLineEdit>("Edit22")->clear();
        typeAndLeave(t.w.get(), "Edit21", QStringLiteral("𠮷田 花子"));
        // The reading leaves 𠮷 out, the rest reads ﾀﾊﾅｺ, and the tooltip names the character it
        // could not read.
        QTRY_COMPARE_WITH_TIMEOUT(t.text("Edit22"), QStringLiteral("ﾀﾊﾅｺ"), 10000);
        QCOMPARE(t.find<QLineEdit>("Edit22")->toolTip(),
                 QStringLiteral("「𠮷」の読みがわかりません。読みを確かめて入力してください。"));
        // Typed over: the mark goes.
        t.find<QLineEdit>("Edit22")->setText(QStringLiteral("ﾖｼﾀﾞﾊﾅｺ"));
        // setText does not emit textEdited, so the signal is sent by hand to clear the mark.
        Q_EMIT t.find<QLineEdit>("Edit22")->textEdited(QStringLiteral("ﾖｼﾀﾞﾊﾅｺ"));
        QCOMPARE(t.find<QLineEdit>("Edit22")->toolTip(), QString());
    }

    // The statement box behind the hint opens only after the administrator
    // password, only reads, and never hands out riders' passwords.
    void queryPanelOnlyReads()
    {
        Window t(TFprac::Riders);
        // change() returns an empty string when the new password is set.
        QVERIFY(AdminPassword(t.dir.path()).change(QStringLiteral("Pit-4")).isEmpty());
        // Every rider gets a password, so the query results can be searched for it.
        execSql(t.w->controller()->session().db(), QStringLiteral("update puser set passw='secret7'"));
        auto *hint = t.find<QLabel>("Label56");
        auto *panel = t.find<QWidget>("Panel9");
        auto *statement = t.find<QLineEdit>("Edit41");
        // A double-click on the hint opens Panel9, with the statement field still hidden.
        QTest::mouseDClick(hint, Qt::LeftButton);
        QVERIFY(panel->isVisible());
        QVERIFY(!statement->isVisible());
        // A statement entered while the panel is locked returns no rows.
        enterText(t.w.get(), "Edit41", QStringLiteral("select tpid from puser order by tpid"));
        QCOMPARE(t.find<QTableView>("DBGrid14")->model()->rowCount(), 0);
        // The password is case-sensitive: pit-4 is refused, and its box is emptied.
        enterText(t.w.get(), "EdQueryPW", QStringLiteral("pit-4"));
        QCOMPARE(takeMessages(), QStringList{"パスワードが違います。"});
        QVERIFY(!statement->isVisible());
        QCOMPARE(t.text("EdQueryPW"), QString());
        enterText(t.w.get(), "EdQueryPW", QStringLiteral("Pit-4"));
        QVERIFY(statement->isVisible());

        // Once unlocked, a plain select returns the three riders.
        enterText(t.w.get(), "Edit41", QStringLiteral("select tpid from puser order by tpid"));
        QCOMPARE(t.find<QTableView>("DBGrid14")->model()->rowCount(), 3);
        // Each of these reaches passw another way: by name, through *, in an aggregate, in a where
        // clause, or in a subquery on main. No cell may contain "secret".
        for (const char *sql :
             {"select tpid,uname,passw from puser", "select * from puser", "select group_concat(PassW) from puser",
              "select tpid from puser where passw like 's%'", "select (select max(passw) from main.puser) as p"}) {
            enterText(t.w.get(), "Edit41", QString::fromLatin1(sql));
            QAbstractItemModel *m = t.find<QTableView>("DBGrid14")->model();
            for (int r = 0; r < m->rowCount(); ++r)
                for (int c = 0; c < m->columnCount(); ++c)
                    QVERIFY2(!m->index(r, c).data().toString().contains(QStringLiteral("secret")), sql);
        }
        // Anything other than a select is refused with a message and changes nothing.
        enterText(t.w.get(), "Edit41", QStringLiteral("delete from puser"));
        QCOMPARE(takeMessages(), QStringList{"この欄では読み出し (select) だけを実行できます。"});
        QCOMPARE(t.rows(QStringLiteral("select count(*) from puser")), QStringList{"3"});
        // The program itself still writes, and still reads the passwords.
        t.find<QLineEdit>("Edit20")->setText(QStringLiteral("2000009"));
        // The registration page's own write still adds a rider, and the other riders keep the
        // password set above.
        t.find<QPushButton>("CuteButton12")->click();
        QCOMPARE(t.rows(QStringLiteral("select count(*) from puser")), QStringList{"4"});
        QCOMPARE(t.rows(QStringLiteral("select distinct passw from puser where tpid<'2000009'")),
                 QStringList{"secret7"});

        // Closed, or the page left: locked again, nothing left on it.
        QTest::mouseDClick(hint, Qt::LeftButton);
        // The first double-click closed the panel and this one opens it again: the statement field
        // is hidden and empty.
        QTest::mouseDClick(hint, Qt::LeftButton);
        QVERIFY(!statement->isVisible());
        QCOMPARE(statement->text(), QString());
    }

    void announceListIsWrittenBackWhenLeft()
    {
        Window t(TFprac::Measurement);
        // 1000003 gets syori N, so the grid starts from Y, Y, N.
        t.rows(QStringLiteral("update puser set syori='N' where tpid='1000003'"));
        t.w->showPage(TFprac::Setup);
        auto *pg1 = t.find<QTableWidget>("PG1");
        QCOMPARE(pg1->rowCount(), 3);
        QCOMPARE(pg1->item(1, 0)->text(), QStringLiteral("1000002"));
        // Column 2 shows syori as a check state.
        QCOMPARE(pg1->item(0, 2)->checkState(), Qt::Checked);
        pg1->item(0, 2)->setCheckState(Qt::Unchecked);
        pg1->item(2, 2)->setCheckState(Qt::Checked);
        // Nothing reaches the table until the page is left.
        QCOMPARE(t.rows(QStringLiteral("select syori from puser order by tpid")), QStringList({"Y", "Y", "N"}));
        // Leaving the page writes the check states back, giving N, Y, Y by tpid.
        t.w->showPage(TFprac::Measurement);
        QCOMPARE(t.rows(QStringLiteral("select syori from puser order by tpid")), QStringList({"N", "Y", "Y"}));

        t.w->showPage(TFprac::Setup);
        // Edit2 filters the announce list by name.
        enterText(t.w.get(), "Edit2", QStringLiteral("佐藤"));
        QCOMPARE(pg1->rowCount(), 1);
    }

    void announceListPicksIntoRegistration()
    {
        Window t(TFprac::Setup);
        auto *pg1 = t.find<QTableWidget>("PG1");
        pg1->setCurrentCell(0, 1);
        // A double-click switches to the registration page with the row's tpid in Edit20.
        Q_EMIT pg1->cellDoubleClicked(0, 1);
        QCOMPARE(t.w->currentPage(), TFprac::Riders);
        QCOMPARE(t.text("Edit20"), QStringLiteral("1000001"));
        QCOMPARE(t.text("Edit21"), QString());

        t.w->showPage(TFprac::Setup);
        pg1->setFocus();
        pg1->setCurrentCell(1, 1);
        // Return on a row fills the registration fields with the rider's tpid, name, reading and
        // number.
        QTest::keyClick(pg1, Qt::Key_Return);
        QCOMPARE(t.w->currentPage(), TFprac::Riders);
        QCOMPARE(t.text("Edit20"), QStringLiteral("1000002"));
        QCOMPARE(t.text("Edit21"), QStringLiteral("佐藤 花子"));
        QCOMPARE(t.text("Edit22"), QStringLiteral("ｻﾄｳ"));
        QCOMPARE(t.text("Edit23"), QStringLiteral("7"));
        // Focus moves to the name field after the page change, so the test waits for it.
        QTRY_COMPARE(focusName(), QStringLiteral("Edit21"));
    }

    void registrationPageHasItsOwnListToPickFrom()
    {
        Window t(TFprac::Riders);
        auto *list = t.find<QTableWidget>("PGpick");
        QCOMPARE(list->rowCount(), 3);
        QCOMPARE(list->columnCount(), 2);
        // Filtering by tpid in EdPick leaves a single row.
        enterText(t.w.get(), "EdPick", QStringLiteral("1000002"));
        QCOMPARE(list->rowCount(), 1);
        list->setFocus();
        list->setCurrentCell(0, 1);
        // Return picks the row into the registration fields and puts the focus on the name.
        QTest::keyClick(list, Qt::Key_Return);
        QCOMPARE(t.text("Edit21"), QStringLiteral("佐藤 花子"));
        QTRY_COMPARE(focusName(), QStringLiteral("Edit21"));
        // Registered, the rider's name shows in the list at once.
        t.find<QLineEdit>("Edit21")->setText(QStringLiteral("佐藤 花"));
        // Saved under 佐藤 花; clearing the filter then shows the new name in row 1 at once.
        t.find<QPushButton>("CuteButton12")->click();
        enterText(t.w.get(), "EdPick", QString());
        QCOMPARE(list->item(1, 1)->text(), QStringLiteral("佐藤 花"));
    }

    // password: stored before; typed: into Edit37 (none: not asked);
    // boxes: Edit38 and Edit39; display: the item chosen.
    void personalSettings_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("full");
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<QString>("said");
        QTest::addColumn<QString>("stored");
        // clang-format off
        QTest::newRow("no password: full at once, hidden") << "" << QString() << true << QStringList{"", ""} << "" << "|1|0/1";
        // The same new password in both boxes replaces abc.
        QTest::newRow("right password, new one in both boxes") << "abc" << "abc" << true << QStringList{"new", "new"} << "" << "new|1|0/1";
        // When the boxes differ, abc is kept while the display choice is still saved.
        QTest::newRow("boxes differ: password kept, choices saved") << "abc" << "abc" << true << QStringList{"new", "neu"} << "" << "abc|1|0/1";
        // A wrong password keeps the panel compact, and nothing is changed.
        QTest::newRow("wrong password: compact, nothing written") << "abc" << "zzz" << false << QStringList{} << "パスワードが違います。" << "abc|0|0/0";
        // clang-format on
    }
    void personalSettings()
    {
        QFETCH(QString, password);
        QFETCH(QString, typed);
        QFETCH(bool, full);
        QFETCH(QStringList, boxes);
        Window t(TFprac::Results);
        t.rows("update puser set passw='" + password + "' where tpid='1000001'");
        // A sanka row for 山田 lets the test see his display choice reach sanka as well.
        t.rows(QStringLiteral("insert into sanka (tpid,uname,kdp) values ('1000001','山田 太郎','0')"));
        auto *panel = t.w->findChild<PersonalSettingsPanel *>();
        panel->open(QStringLiteral("1000001"));
        QVERIFY(panel->isVisible());
        QCOMPARE(panel->isFull(), password.isEmpty());
        // Full and compact are told apart by height: 222 px or more means full.
        QVERIFY(password.isEmpty() ? panel->height() >= 222 : panel->height() < 222);
        // A null `typed` means no password is asked for, and Edit37 is left alone.
        if (!typed.isNull())
            enterText(t.w.get(), "Edit37", typed);
        QCOMPARE(panel->isFull(), full);
        QTEST(takeMessages().join(u'\n'), "said");
        if (full) {
            QCOMPARE(t.find<QLabel>("Label68")->text(),
                     QStringLiteral("パスワードを変更する場合は１と２に入力してください。"));
            t.find<QLineEdit>("Edit38")->setText(boxes.value(0));
            t.find<QLineEdit>("Edit39")->setText(boxes.value(1));
            // RGdpk1 is the choice that stores kdp 1, as the expected rows show.
            t.find<QRadioButton>("RGdpk1")->click();
        }
        // CuteButton4 closes the panel, and its caption afterwards reads 閉じる.
        t.find<QPushButton>("CuteButton4")->click();
        QVERIFY(!panel->isVisible());
        QCOMPARE(t.find<QPushButton>("CuteButton4")->text(), QStringLiteral("閉じる"));
        // Closed: no password stays in any box for the next rider.
        for (const char *box : {"Edit37", "Edit38", "Edit39"})
            QVERIFY2(t.find<QLineEdit>(box)->text().isEmpty(), box);
        QTEST((t.rows(QStringLiteral("select passw,kdp,ksound from puser where tpid='1000001'")) +
               t.rows(QStringLiteral("select kdp from sanka where tpid='1000001'")))
                  .join(u'/'),
              "stored");
    }

    // The next person at the screen cannot open a protected rider's form
    // with the text the last one typed.
    void personalPasswordNotLeftTyped()
    {
        Window t(TFprac::Results);
        t.rows(QStringLiteral("update puser set passw='abc' where tpid='1000001'"));
        auto *panel = t.w->findChild<PersonalSettingsPanel *>();
        panel->open(QStringLiteral("1000001"));
        // A wrong password is cleared from Edit37 at once.
        enterText(t.w.get(), "Edit37", QStringLiteral("zzz"));
        QCOMPARE(takeMessages(), QStringList{"パスワードが違います。"});
        QCOMPARE(t.find<QLineEdit>("Edit37")->text(), QString());
        // The right one opens the full form and is cleared as well.
        enterText(t.w.get(), "Edit37", QStringLiteral("abc"));
        QVERIFY(panel->isFull());
        QCOMPARE(t.find<QLineEdit>("Edit37")->text(), QString());
        t.find<QPushButton>("CuteButton4")->click();
        // Reopened for the same rider, the panel is compact again, and Return on the empty box
        // does not open it.
        panel->open(QStringLiteral("1000001"));
        QVERIFY(!panel->isFull());
        QTest::keyClick(t.find<QLineEdit>("Edit37"), Qt::Key_Return);
        QVERIFY(!panel->isFull());
        // Whatever the empty Return said is dropped here.
        takeMessages();
    }

    void hiddenRiderLeavesTheLiveListsAtOnce()
    {
        Window t(TFprac::Results);
        for (const char *tpid : {"1000001", "1000002"}) {
            // One passing each, at 36000 s.
            t.w->controller()->receive(decoderLine(tpid, 36000));
            t.w->controller()->processRecords();
        }
        QTRY_VERIFY(!t.w->lists()->refreshPending());
        auto *passings = t.find<QTableView>("DBGrid7");
        QTRY_COMPARE(passings->model()->rowCount(), 2);
        auto *panel = t.w->findChild<PersonalSettingsPanel *>();
        panel->open(QStringLiteral("1000001"));
        // After the save, 山田 leaves DBGrid7 at once and only 佐藤 花子 remains.
        t.find<QRadioButton>("RGdpk1")->click();
        t.find<QPushButton>("CuteButton4")->click();
        QCOMPARE(column(passings->model(), 1), QStringList{"佐藤 花子"});
    }

    // The list reorders with every passing: 個人設定 stays with the rider
    // right-clicked, names him, and changes nobody else; a rider removed
    // meanwhile is said and nothing is written.
    void personalSettingsFollowTheRider_data()
    {
        QTest::addColumn<bool>("removed");
        QTest::addColumn<QString>("said");
        QTest::addColumn<QStringList>("stored");
        // Rows are tpid|kdp|ksound; only 1000002 gets 1 and 1.
        QTest::newRow("list reorders") << false << "" << QStringList{"1000001|0|0", "1000002|1|1", "1000003|0|0"};
        // When the rider is removed, the message names him and nothing is written.
        QTest::newRow("rider removed")
            << true << "佐藤 花子　No.7　TPID 1000002 はリストから消えました。設定は保存していません。"
            << QStringList{"1000001|0|0", "1000003|0|0"};
    }
    void personalSettingsFollowTheRider()
    {
        QFETCH(bool, removed);
        Window t(TFprac::Results);
        double at = 36000;
        // Each pass comes 20 s after the one before, the first at 36020, and the lists are awaited
        // after each.
        auto pass = [&t, &at](const char *tpid) {
            t.w->controller()->receive(decoderLine(tpid, at += 20));
            t.w->controller()->processRecords();
            QTRY_VERIFY(!t.w->lists()->refreshPending());
        };
        pass("1000001");
        pass("1000002");
        auto *list = t.find<QTableView>("DBGrid9");
        QTRY_COMPARE(list->model()->rowCount(), 2);
        // The rider who passed last is on top: 佐藤 花子.
        QCOMPARE(list->model()->index(0, 1).data().toString(), QStringLiteral("佐藤 花子"));
        auto *menu = list->findChild<QMenu *>();
        // Right-clicking row 0 opens the menu for 佐藤 花子.
        Q_EMIT list->customContextMenuRequested(list->visualRect(list->model()->index(0, 0)).center());
        QVERIFY(menu->isVisible());
        // A newcomer while the menu is open takes that row.
        pass("1000003");
        // 1000003 passed while the menu was open and now holds row 0; the menu must still act on
        // 1000002.
        QTRY_COMPARE(list->model()->index(0, 0).data().toString(), QStringLiteral("1000003"));
        // The menu is hidden, then its first action, 個人設定, is triggered directly.
        menu->hide();
        menu->actions().value(0)->trigger();
        auto *panel = t.w->findChild<PersonalSettingsPanel *>();
        QVERIFY(panel->isVisible());
        QCOMPARE(panel->tpid(), QStringLiteral("1000002"));
        QCOMPARE(t.find<QLabel>("LBrider")->text(), QStringLiteral("佐藤 花子　No.7　TPID 1000002"));
        t.find<QRadioButton>("RGdpk1")->click();
        // RGdpk1 and RGotok1 store kdp 1 and ksound 1 for 1000002.
        t.find<QRadioButton>("RGotok1")->click();
        // One more passing reorders the list before the save.
        pass("1000001");
        // Deleting the rider before the save is the removed case.
        if (removed)
            t.rows(QStringLiteral("delete from puser where tpid='1000002'"));
        t.find<QPushButton>("CuteButton4")->click();
        QVERIFY(!panel->isVisible());
        QTEST(takeMessages().join(u'\n'), "said");
        QTEST(t.rows(QStringLiteral("select tpid,kdp,ksound from puser order by tpid")), "stored");
        // The other riders' sanka rows keep kdp 0.
        QCOMPARE(t.rows(QStringLiteral("select kdp from sanka where tpid<>'1000002' order by tpid")),
                 (QStringList{"0", "0"}));
    }

    // 削除 on 管理１ removes the row right-clicked, not the one selected before.
    void deleteActsOnTheRowRightClicked()
    {
        Window t(TFprac::Admin1);
        enterText(t.w.get(), "Edit9", QString());
        auto *grid = t.find<QTableView>("DBGrid3");
        // Row 0 is current, but the right-click lands on row 1, which is 1000002.
        grid->setCurrentIndex(grid->model()->index(0, 0));
        Q_EMIT grid->customContextMenuRequested(grid->visualRect(grid->model()->index(1, 0)).center());
        QString asked;
        // Answers Yes from inside the confirmation box's event loop.
        QTimer::singleShot(0, [&asked] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            QVERIFY(box);
            asked = box->text();
            box->button(QMessageBox::Yes)->click();
        });
        auto *menu = grid->findChild<QMenu *>();
        // The menu is hidden and its delete action is triggered directly.
        menu->hide();
        menu->actions().value(0)->trigger();
        QCOMPARE(asked, QStringLiteral("トランスポンダーナンバー 1000002、氏名 佐藤 花子 を削除してよろしいですか？"));
        QCOMPARE(t.rows(QStringLiteral("select tpid from puser order by tpid")), (QStringList{"1000001", "1000003"}));
    }

    void personalSettingsOnTheParticipantMenu()
    {
        Window t(TFprac::Results);
        auto *menu = t.find<QTableView>("DBGrid9")->findChild<QMenu *>();
        QVERIFY(menu);
        // The first action on the participants' menu reads 個人設定.
        QCOMPARE(menu->actions().value(0)->text(), QStringLiteral("個人設定"));
    }
};

// Generates main, which runs each private slot as a test; the moc include supplies the meta-object
// for the Q_OBJECT class in this file.
QTEST_MAIN(TestRiderPages)
#include "tst_riderpages.moc"
