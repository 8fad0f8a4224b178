// The results screen offscreen, driven through its objectNames on a small day.
#include "announce/recordingengine.h"
#include "common/clock.h"
#include "live/livelists.h"
#include "live/timingcontroller.h"
#include "settings/infostyle.h"
#include "settings/settings.h"
#include "ui/colorref.h"
#include "ui/colourmenu.h"
#include "ui/fonts.h"
#include "ui/ridersdisplay.h"
#include "ui/tfprac.h"

#include "datafolder.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QScopeGuard>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>

#include <memory>

namespace {

// Reads every row of one column as display text, in model order, so a test compares what the grid
// shows; an empty model gives an empty list.
QStringList column(QTableView *grid, int col)
{
    QStringList out;
    for (int r = 0; r < grid->model()->rowCount(); ++r)
        out << grid->model()->index(r, col).data().toString();
    return out;
}

// Gives the row of the first cell in column `col` whose text equals `text`, or -1 when no cell
// does; click() rejects -1 with its QVERIFY.
int rowOf(QTableView *grid, int col, const QString &text)
{
    return int(column(grid, col).indexOf(text));
}

// Three riders: 山田 (GP, paid; laps 10, 11, 9), 佐藤 (GP, not paid; lap 12),
// 鈴木 (TC, paid, no reading; lap 10.5). Everyone is timed.
struct Day {
    // Declared first, so it is destroyed last, after the window that works in this folder is gone.
    QTemporaryDir dir;
    Settings settings;
    // The clock is fixed at 10:00; the pass times below start at 36000 s, which is 10 h after
    // midnight.
    FixedClock clock{QDateTime(QDate(2026, 12, 11), QTime(10, 0))};
    // Built only after the folder is filled and the settings are set, because the constructor
    // receives both.
    std::unique_ptr<TFprac> window;

    Day()
    {
        // 鈴木's empty third field is the missing reading that participantClick relies on. 佐藤 is the
        // only rider with N, and the comment above calls him the one who has not paid.
        registerRiders(dir.path(), {{"1000001", "山田", "ﾔﾏﾀﾞ", "1", "Y", "0"},
                                    {"1000002", "佐藤", "ｻﾄｳ", "2", "N", "0"},
                                    {"1000003", "鈴木", "", "3", "Y", "0"}});
        // Classes are set by SQL after registration: GP for the first two riders and TC for 鈴木, as
        // classFilter expects.
        peekRows(dir.path(), QStringLiteral("update puser set clas='GP' where tpid<>'1000003'"));
        peekRows(dir.path(), QStringLiteral("update puser set clas='TC' where tpid='1000003'"));
        // Rows on earlier days in practice2. classFilter expects its class combo to list GP and
        // TC; no '-' entry appears, although one row here has '-'.
        peekRows(dir.path(), QStringLiteral("insert into practice2 (uc,tpid,pdate,clas) values "
                                            "(1,'1000001','2026-12-01','GP'),(2,'1000003','2026-12-01','TC'),"
                                            "(3,'1000009','2026-12-02','-')"));
        // Pay is set before the window is built; rankingChoice_data expects 佐藤, the rider
        // registered with N, to be missing from every chosen ranking.
        settings.Pay = 1;
        TimingOptions o;
        // Speech goes to a RecordingEngine that keeps its texts; struckFastestLapStopsCounting
        // casts speechEngine() back to read them.
        o.makeEngine = [] { return std::make_unique<RecordingEngine>(); };
        window = std::make_unique<TFprac>(settings, dir.path(), clock, o);
        window->show();
        // In time order these give 山田 laps of 10 (36000→36010), 11 (→36021) and 9 (→36030). 佐藤
        // gets 12 (36001→36013) and 鈴木 10.5 (36002→36012.5): eight passings and five laps in all.
        pass("1000001", 36000);
        pass("1000002", 36001);
        pass("1000003", 36002);
        pass("1000001", 36010);
        pass("1000003", 36012.5);
        pass("1000002", 36013);
        pass("1000001", 36021);
        pass("1000001", 36030);
        // Every test starts on the results page, so its grids are visible and can be clicked.
        window->showPage(TFprac::Results);
    }
    // closeTiming runs while the window still exists; the unique_ptr then destroys the window
    // before the folder is removed.
    ~Day() { window->closeTiming(); }

    // Feeds one decoder line for `tpid` at `s` seconds and processes it at once. It then waits
    // until the lists have refreshed, so the next check sees this passing.
    void pass(const char *tpid, double s)
    {
        window->controller()->receive(decoderLine(tpid, s));
        window->controller()->processRecords();
        // The lists follow within the refresh interval.
        QTRY_VERIFY(!window->lists()->refreshPending());
    }
    // findChild searches all descendants by objectName and returns null when no child matches, so
    // a wrong name fails at the first use of the result.
    template <class T> T *find(const char *name) { return window->findChild<T *>(QString::fromLatin1(name)); }
    QTableView *grid(const char *name) { return find<QTableView>(name); }
    // CBoxsentaku is the ranking choice: 0 lap time, 1 period time, and 2 to 4 runs of that many
    // laps, as rankingChoice_data lays them out.
    void choose(int choice) { find<QComboBox>("CBoxsentaku")->setCurrentIndex(choice); }
    // Clicks the centre of the row's first cell on the viewport, as a mouse would, so the view's
    // own click handling runs.
    void click(QTableView *g, int row)
    {
        // On failure QVERIFY returns only from this helper; the failure is still recorded for the
        // running test.
        QVERIFY(row >= 0);
        const QRect cell = g->visualRect(g->model()->index(row, 0));
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, cell.center());
    }
    // The upper grid sits in a QStackedWidget. This returns the page that stack shows, to check
    // which grid pair is in front.
    QWidget *front(const char *upperGrid)
    {
        return qobject_cast<QStackedWidget *>(grid(upperGrid)->parentWidget())->currentWidget();
    }
};

} // namespace

class TestResultsPage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Font substitutes are installed once, before any window of the run is built.
    void initTestCase() { installFontSubstitutes(); }

    void rankingChoice_data()
    {
        QTest::addColumn<int>("choice");
        QTest::addColumn<QString>("upper");
        QTest::addColumn<QString>("lower");
        QTest::addColumn<QStringList>("ranking");
        QTest::addColumn<QStringList>("bests");
        // Without a choice everyone is ranked; the choice ranks members only.
        // clang-format off
        QTest::newRow("none") << -1 << "DBGrid8" << "DBGrid12" << QStringList{"9.000", "10.000", "10.500", "11.000", "12.000"} << QStringList{"9.000", "10.500", "12.000"};
        // Lap time drops 佐藤's 12.000 from the ranking, while the bests still list it.
        QTest::newRow("lap time") << 0 << "DBGrid8" << "DBGrid12" << QStringList{"9.000", "10.000", "10.500", "11.000"} << QStringList{"9.000", "10.500", "12.000"};
        // Period time has its own pair, DBGrid10 and DBGrid13, and on this day both stay empty.
        QTest::newRow("period time") << 1 << "DBGrid10" << "DBGrid13" << QStringList{} << QStringList{};
        // Only 山田 has two-lap runs: 10+11 = 21 and 11+9 = 20, ranked 20 then 21; his best run is
        // 20.
        QTest::newRow("2 laps") << 2 << "DBGrid15" << "DBGrid16" << QStringList{"20.000", "21.000"} << QStringList{"20.000"};
        // One three-lap run, 10+11+9 = 30. With three laps no four-lap run exists, so the row
        // after this one is empty.
        QTest::newRow("3 laps") << 3 << "DBGrid15" << "DBGrid16" << QStringList{"30.000"} << QStringList{"30.000"};
        QTest::newRow("4 laps") << 4 << "DBGrid15" << "DBGrid16" << QStringList{} << QStringList{};
        // clang-format on
    }
    // The chosen pair comes to the front and shows the ranking of that choice.
    void rankingChoice()
    {
        QFETCH(int, choice);
        QFETCH(QString, upper);
        QFETCH(QString, lower);
        Day d;
        // With -1 no choice is made, and the combo keeps the value the window starts with.
        if (choice >= 0)
            d.choose(choice);
        QTableView *up = d.window->findChild<QTableView *>(upper);
        QTableView *down = d.window->findChild<QTableView *>(lower);
        // Both grids being visible shows that the chosen pair is the one in front of its stack.
        QVERIFY(up->isVisible() && down->isVisible());
        // The period-time grid keeps its time in column 2; every other upper grid keeps it in
        // column 1.
        const int timeColumn = upper == QLatin1String("DBGrid10") ? 2 : 1;
        QTEST(column(up, timeColumn), "ranking");
        QTEST(column(down, 1), "bests");
    }

    // Run labels and the average lap of the best run follow the run length.
    void runLabelsAndAverages()
    {
        Day d;
        // 山田's only three-lap run covers laps 1 to 3, and its average lap is 30/3 = 10.000.
        d.choose(3);
        QCOMPARE(column(d.grid("DBGrid15"), 2), QStringList{"1-3"});
        QCOMPARE(column(d.grid("DBGrid16"), 2), QStringList{"1-3"});
        // Column 4 of the lower grid holds the average lap of the best run.
        QCOMPARE(column(d.grid("DBGrid16"), 4), QStringList{"10.000"});
        // Two-lap runs are labelled by the laps they cover: 2-3 (11+9 = 20) ranks before 1-2
        // (10+11 = 21).
        d.choose(2);
        QCOMPARE(column(d.grid("DBGrid15"), 2), (QStringList{"2-3", "1-2"}));
    }

    // Classes come from the archive; choosing one narrows every list.
    void classFilter()
    {
        Day d;
        auto *cls = d.find<QComboBox>("CBclass3");
        QStringList items;
        for (int i = 0; i < cls->count(); ++i)
            items << cls->itemText(i);
        // 全表示 comes first, then the classes from the archive.
        QCOMPARE(items, (QStringList{"全表示", "GP", "TC"}));
        // Index 2 is TC, which leaves only 鈴木: his two passings in DBGrid7 and his one lap in the
        // other grids.
        cls->setCurrentIndex(2);
        QCOMPARE(column(d.grid("DBGrid7"), 1), (QStringList{"鈴木", "鈴木"}));
        QCOMPARE(column(d.grid("DBGrid8"), 0), QStringList{"鈴木"});
        QCOMPARE(column(d.grid("DBGrid9"), 1), QStringList{"鈴木"});
        QCOMPARE(column(d.grid("DBGrid12"), 0), QStringList{"鈴木"});
        // Going back to 全表示 brings back all eight passings.
        cls->setCurrentIndex(0);
        QCOMPARE(d.grid("DBGrid7")->model()->rowCount(), 8);
    }

    // Under English the boxes read "All classes" while the lists still take
    // everybody, on this page, on the riders' display and for the run print;
    // a class chosen still narrows. The info line's hint reads in English, a
    // text the track wrote stays as written.
    void englishClassChoice()
    {
        // The translator is installed before Day, so the window's texts are built in English. The
        // guard removes it at scope end, after Day, which is declared later and so destroyed
        // first.
        QTranslator english;
        QVERIFY2(english.load(QStringLiteral(KYTE_EN_QM)), KYTE_EN_QM);
        QCoreApplication::installTranslator(&english);
        const auto japaneseAgain = qScopeGuard([&english] { QCoreApplication::removeTranslator(&english); });
        Day d;
        auto *cls = d.find<QComboBox>("CBclass3");
        QCOMPARE(cls->itemText(0), QStringLiteral("All classes"));
        // "All classes" still filters nothing: eight passings and three participants.
        QCOMPARE(d.grid("DBGrid7")->model()->rowCount(), 8);
        QCOMPARE(column(d.grid("DBGrid9"), 1).size(), 3);
        cls->setCurrentIndex(2);
        QCOMPARE(column(d.grid("DBGrid9"), 1), QStringList{"鈴木"});
        cls->setCurrentIndex(0);
        QCOMPARE(column(d.grid("DBGrid9"), 1).size(), 3);
        // The riders' display opened under English still lists all three riders.
        RidersDisplay *display = d.window->openRidersDisplay();
        QVERIFY(display);
        QCOMPARE(display->lines().size(), 3);
        QCOMPARE(d.find<QLabel>("Label8")->text(),
                 QStringLiteral("You can write anything here: right-click the text."));
        // The English hint is only the label's text; the stored InfoText stays equal to a default
        // Settings' InfoText.
        QCOMPARE(d.settings.InfoText, Settings().InfoText);

        d.window->showPage(TFprac::PrintRuns);
        auto *runClass = d.find<QComboBox>("CBclass4");
        QCOMPARE(runClass->itemText(0), QStringLiteral("All classes"));
        // For runs of two laps only 山田 has two laps in a row, so the run print lists him alone.
        d.find<QSpinBox>("UpDn2")->setValue(2);
        runClass->setCurrentIndex(0);
        // Qt emits activated only on user interaction, and setCurrentIndex(0) onto the current
        // index changes nothing. The signal is therefore sent by hand to make the page rebuild.
        Q_EMIT runClass->activated(0);
        QCOMPARE(column(d.grid("DBGrid18"), 0), QStringList{"山田"});
    }

    // A participant click narrows the lists to the rider and marks the rider
    // yellow in the bests; a participant without a reading changes nothing.
    void participantClick()
    {
        Day d;
        QTableView *participants = d.grid("DBGrid9");
        QTableView *bests = d.grid("DBGrid12");
        // 1000001 is 山田: DBGrid7 narrows to his four passings and DBGrid8 to his laps 9, 10, 11 in
        // ranked order.
        d.click(participants, rowOf(participants, 0, QStringLiteral("1000001")));
        QCOMPARE(column(d.grid("DBGrid7"), 1), (QStringList{"山田", "山田", "山田", "山田"}));
        QCOMPARE(column(d.grid("DBGrid8"), 1), (QStringList{"9.000", "10.000", "11.000"}));
        // Reads the BackgroundRole colour of column 0; a row with no colour set gives an invalid
        // QColor.
        const auto background = [bests](int row) {
            return bests->model()->index(row, 0).data(Qt::BackgroundRole).value<QColor>();
        };
        QCOMPARE(background(rowOf(bests, 0, QStringLiteral("山田"))), QColor(255, 255, 0));
        QVERIFY(!background(rowOf(bests, 0, QStringLiteral("佐藤"))).isValid());

        // 鈴木 has no reading. Clicking him keeps the earlier narrowing to 山田's four passings and
        // the yellow mark.
        d.click(participants, rowOf(participants, 0, QStringLiteral("1000003")));
        QCOMPARE(d.grid("DBGrid7")->model()->rowCount(), 4);
        QCOMPARE(background(rowOf(bests, 0, QStringLiteral("山田"))), QColor(255, 255, 0));

        // A ranking row shows that rider's passings with the clicked one current.
        d.window->showPage(TFprac::Results);
        QTableView *ranking = d.grid("DBGrid8");
        // 12.000 is 佐藤's only lap, so DBGrid7 shows his two passings with the first one current.
        d.click(ranking, rowOf(ranking, 1, QStringLiteral("12.000")));
        QCOMPARE(column(d.grid("DBGrid7"), 1), (QStringList{"佐藤", "佐藤"}));
        QCOMPARE(d.grid("DBGrid7")->currentIndex().row(), 0);
    }

    void search_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("tpids");
        // Digits are matched against the tpid: "00000" is inside all three tpids.
        QTest::newRow("digits, by tpid") << "00000" << QStringList{"1000001", "1000002", "1000003"};
        QTest::newRow("a name") << "佐藤" << QStringList{"1000002"};
        // % and _ are taken literally, not as SQL LIKE wildcards, so neither one matches anyone.
        QTest::newRow("% is plain") << "%" << QStringList{};
        QTest::newRow("_ is plain") << "_" << QStringList{};
    }
    void search()
    {
        QFETCH(QString, text);
        Day d;
        auto *box = d.find<QLineEdit>("Edit19");
        box->setText(text);
        // The search runs on Return, not while typing.
        QTest::keyClick(box, Qt::Key_Return);
        QTEST(column(d.grid("DBGrid9"), 0), "tpids");
    }

    // A list the database refuses is said in a message; the window goes on.
    void refusedListIsSaid()
    {
        Day d;
        // Dropping sanka makes the participant query fail. The search, class change and choice
        // change that follow must not end the window.
        peekRows(d.dir.path(), QStringLiteral("drop table sanka"));
        auto *box = d.find<QLineEdit>("Edit19");
        box->setText(QStringLiteral("1"));
        QTest::keyClick(box, Qt::Key_Return);
        // The error box is found by name among the window's children.
        QVERIFY(d.find<QMessageBox>("MBdberror"));
        d.find<QComboBox>("CBclass3")->setCurrentIndex(1);
        d.choose(2);
        QVERIFY(d.window->isVisible());
    }

    // Strike-out asks for "無効処理" first; then the lap leaves the bests and
    // comes back on restore.
    void strikeOutAndRestore()
    {
        Day d;
        d.choose(0);
        QTableView *ranking = d.grid("DBGrid8");
        QTableView *bests = d.grid("DBGrid12");
        // Row 0 of the lap-time ranking is 山田's 9.000.
        ranking->selectRow(0);
        // With CkBmuko unchecked the strike-out is refused with MBmuko, and the bests keep 9.000.
        d.find<QAction>("PMLapDelete")->trigger();
        auto *box = d.find<QMessageBox>("MBmuko");
        QVERIFY(box);
        QCOMPARE(box->text(), QStringLiteral("この処理を行うには、無効処理をチェックしてから行ってください。"));
        box->close();
        QCOMPARE(column(bests, 1).value(0), QStringLiteral("9.000"));

        // With CkBmuko checked the same action strikes the lap, and 山田's 10.000 becomes the top of
        // the bests.
        d.find<QCheckBox>("CkBmuko")->setChecked(true);
        ranking->selectRow(0);
        d.find<QAction>("PMLapDelete")->trigger();
        QCOMPARE(column(bests, 1).value(0), QStringLiteral("10.000"));
        // Struck-out laps last, in grey.
        const int last = ranking->model()->rowCount() - 1;
        QCOMPARE(ranking->model()->index(last, 1).data().toString(), QStringLiteral("9.000"));
        QCOMPARE(ranking->model()->index(last, 0).data(Qt::ForegroundRole).value<QColor>(), QColor(128, 128, 128));
        // del becomes 1 in practice for the 9.000 lap, which is stored as 9000 in ltimev.
        QCOMPARE(peekRows(d.dir.path(), QStringLiteral("select del from practice where ltimev=9000")),
                 QStringList{"1"});

        ranking->selectRow(last);
        // Restoring the last row puts 9.000 back on top of both lists, with no grey.
        d.find<QAction>("PMLapRestore")->trigger();
        QCOMPARE(column(bests, 1).value(0), QStringLiteral("9.000"));
        QCOMPARE(column(ranking, 1).value(0), QStringLiteral("9.000"));
        QVERIFY(!ranking->model()->index(0, 0).data(Qt::ForegroundRole).isValid());
    }

    // The cut lap struck out: the rider's next lap faster than his other laps
    // is his and the day's best again, said so, and the bests list shows it.
    void struckFastestLapStopsCounting()
    {
        Day d;
        // Best and ABest are set before the new lap arrives; the check below looks for Wsabest
        // among the recorded texts.
        d.settings.Best = d.settings.ABest = 1;
        d.choose(0);
        d.find<QCheckBox>("CkBmuko")->setChecked(true);
        QTableView *ranking = d.grid("DBGrid8");
        QCOMPARE(column(ranking, 1).value(0), QStringLiteral("9.000"));
        ranking->selectRow(0);
        d.find<QAction>("PMLapDelete")->trigger();
        // Unchecked again before the passing, because while CkBmuko is checked the ranking takes
        // no new laps (see pauseAndInvalidationHoldTheLists).
        d.find<QCheckBox>("CkBmuko")->setChecked(false);
        auto *voice = dynamic_cast<RecordingEngine *>(d.window->speechEngine());
        QVERIFY(voice);
        // 36039.5 - 36030 = 9.5 s. Once 9.000 is struck, that is faster than 山田's 10 and 11 and
        // every other lap of the day.
        d.pass("1000001", 36039.5);
        // Said as the day's best: the struck lap no longer holds the bar.
        QTRY_VERIFY2(voice->texts().join(u'|').contains(d.settings.Wsabest), qPrintable(voice->texts().join(u'|')));
        QCOMPARE(column(d.grid("DBGrid12"), 1).value(0), QStringLiteral("9.500"));
        QCOMPARE(column(ranking, 1).value(0), QStringLiteral("9.500"));
    }

    // After 削除 the selection stays on the struck lap, wherever it went; a
    // right-click outside the rows offers nothing.
    void selectionFollowsTheStruckLap()
    {
        Day d;
        d.choose(0);
        d.find<QCheckBox>("CkBmuko")->setChecked(true);
        QTableView *ranking = d.grid("DBGrid8");
        // The laps run 9, 10, 10.5, so row 1 is 山田's 10.000.
        QCOMPARE(column(ranking, 1).mid(0, 3), (QStringList{"9.000", "10.000", "10.500"}));
        ranking->selectRow(1);
        d.find<QAction>("PMLapDelete")->trigger();
        const int last = ranking->model()->rowCount() - 1;
        // The current row moves with the struck lap to the bottom, where struck laps go.
        QCOMPARE(ranking->currentIndex().row(), last);
        QCOMPARE(ranking->model()->index(last, 1).data().toString(), QStringLiteral("10.000"));
        d.find<QAction>("PMLapRestore")->trigger();
        // Restore puts the lap back at row 1, and the current row follows it.
        QCOMPARE(ranking->currentIndex().row(), 1);
        QCOMPARE(peekRows(d.dir.path(), QStringLiteral("select count(*) from practice where del<>'0'")),
                 QStringList{"0"});

        auto *menu = ranking->findChild<QMenu *>();
        QVERIFY(menu);
        // A point two pixels above the viewport's bottom edge lies below the last row on this day;
        // the next line checks that.
        const QPoint below(5, ranking->viewport()->height() - 2);
        QVERIFY(!ranking->indexAt(below).isValid());
        // The signal is emitted directly; with no row under the point, no menu opens.
        Q_EMIT ranking->customContextMenuRequested(below);
        QVERIFY(!menu->isVisible());
        const QPoint onRow = ranking->visualRect(ranking->model()->index(2, 1)).center();
        Q_EMIT ranking->customContextMenuRequested(onRow);
        // The menu is awaited, and the right-clicked row also becomes current.
        QTRY_VERIFY(menu->isVisible());
        QCOMPARE(ranking->currentIndex().row(), 2);
        menu->close();
    }

    // Leaving the screen and coming back keeps the ranking the box names, in
    // the grids and on the riders' display; the display shows everybody, not
    // the rider the operator clicked.
    void rankingAndDisplayAgree()
    {
        Day d;
        // Opens the riders' display as the menu would; the display is then a child of the window.
        d.find<QAction>("MNbigscreen")->trigger();
        auto *display = d.window->findChild<RidersDisplay *>();
        QVERIFY(display);
        d.choose(1);
        QCOMPARE(d.front("DBGrid8"), d.grid("DBGrid10"));
        // The fast-lap query under period time, kept to compare with after leaving the page.
        const QueryText period = d.window->lists()->list(LiveLists::List::FastLaps).text();
        // Leaving for Measurement and coming back must keep choice 1, its grid in front and the
        // same query text.
        d.window->showPage(TFprac::Measurement);
        d.window->showPage(TFprac::Results);
        QCOMPARE(d.find<QComboBox>("CBoxsentaku")->currentIndex(), 1);
        QCOMPARE(d.front("DBGrid8"), d.grid("DBGrid10"));
        QCOMPARE(d.window->lists()->list(LiveLists::List::FastLaps).text(), period);

        d.choose(0);
        QTableView *participants = d.grid("DBGrid9");
        // Narrowing to 山田 affects the grids only, not the display.
        d.click(participants, rowOf(participants, 0, QStringLiteral("1000001")));
        QCOMPARE(d.grid("DBGrid7")->model()->rowCount(), 4);
        // 36023 - 36012.5 = 10.5 s for 鈴木, who then heads the display's latest line before a tab.
        // The display keeps two lines, 山田 and 鈴木, because lap time leaves 佐藤 out.
        d.pass("1000003", 36023);
        QCOMPARE(display->latest().value(0).split(u'\t').value(0), QStringLiteral("鈴木"));
        QCOMPARE(display->lines().size(), 2);
    }

    // Retyping a lap limit key by key: a half-typed value times nothing.
    void lapLimitTakesEffectWhenLeft()
    {
        Day d;
        // The setting and the field both start at 30, so each keystroke changes only the field.
        d.settings.Maxt = QStringLiteral("30");
        d.window->showPage(TFprac::Setup);
        auto *edmax = d.find<QLineEdit>("Edmax");
        edmax->setText(QStringLiteral("30"));
        edmax->selectAll();
        // Backspace over the selection, then "2", leaves the field reading "2".
        QTest::keyClick(edmax, Qt::Key_Backspace);
        QTest::keyClick(edmax, Qt::Key_2);
        // The lap is timed with the limit still at 30 and stored as 10000 ms.
        d.pass("1000001", 36040); // a lap of 10 s while the field says "2"
        QTest::keyClick(edmax, Qt::Key_0);
        // Even after "20" is typed the setting is still 30; it changes only on Return.
        QCOMPARE(d.settings.Maxt, QStringLiteral("30"));
        QTest::keyClick(edmax, Qt::Key_Return);
        QCOMPARE(d.settings.Maxt, QStringLiteral("20"));
        // The newest row by uc is 山田's fourth lap, 36040 - 36030 = 10 s, stored as 10000.
        QCOMPARE(peekRows(d.dir.path(), QStringLiteral("select lap, ltimev from practice order by uc desc limit 1")),
                 QStringList{"4|10000"});
    }

    // Paused, passings are stored but no list moves; "無効処理" holds only the ranking.
    void pauseAndInvalidationHoldTheLists()
    {
        Day d;
        // Row counts of the passings, ranking, participants and bests grids, in that order.
        const auto counts = [&d] {
            QList<int> n;
            for (const char *g : {"DBGrid7", "DBGrid8", "DBGrid9", "DBGrid12"})
                n << d.grid(g)->model()->rowCount();
            return n;
        };
        // CkBstop pauses the lists. Neither passing, one of them from a tpid not registered,
        // changes any count.
        d.find<QCheckBox>("CkBstop")->setChecked(true);
        const QList<int> before = counts();
        d.pass("1000001", 36040);
        d.pass("1000004", 36041);
        QCOMPARE(counts(), before);
        d.find<QCheckBox>("CkBstop")->setChecked(false);
        // With CkBmuko checked the passings list moves again but the ranking holds. 山田's laps
        // 36030→36040 and 36040→36050, 10 s each, join the ranking only once CkBmuko is unchecked.
        d.find<QCheckBox>("CkBmuko")->setChecked(true);
        d.pass("1000001", 36050);
        QCOMPARE(d.grid("DBGrid7")->model()->rowCount(), before[0] + 2);
        QCOMPARE(d.grid("DBGrid8")->model()->rowCount(), before[1]);
        d.find<QCheckBox>("CkBmuko")->setChecked(false);
        QCOMPARE(d.grid("DBGrid8")->model()->rowCount(), before[1] + 2);
    }

    // "背景" recolours the ordinary rows of both passing lists; a cancelled
    // dialog keeps the colour.
    void colourMenu()
    {
        Day d;
        QTableView *results = d.grid("DBGrid7");
        auto *menu = results->findChild<ColourMenu *>();
        QVERIFY(menu);
        // An invalid QColor from the chooser is the cancel case, and Dbg7a keeps the value it had.
        menu->setChooser([](QWidget *, const QColor &) { return QColor(); });
        menu->choose(0);
        QCOMPARE(d.settings.Dbg7a, 16645629);
        menu->setChooser([](QWidget *, const QColor &) { return QColor(10, 20, 30); });
        menu->choose(0);
        // Dbg7a keeps the colour as a colour reference, read back through fromColorRef.
        QCOMPARE(fromColorRef(d.settings.Dbg7a), QColor(10, 20, 30));
        // The row whose column 3 reads "2" serves as an ordinary row on which to check the new
        // background.
        const int lap = rowOf(results, 3, QStringLiteral("2"));
        QCOMPARE(results->model()->index(lap, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(10, 20, 30));
        // The measurement page's passing list uses the same colour setting.
        d.window->showPage(TFprac::Measurement);
        QTableView *measurement = d.grid("DBGrid1");
        QCOMPARE(measurement->model()
                     ->index(rowOf(measurement, 5, QStringLiteral("2")), 0)
                     .data(Qt::BackgroundRole)
                     .value<QColor>(),
                 QColor(10, 20, 30));
    }

    // The information text: its style from the settings, "表示文" and Enter,
    // the corner square's double click.
    void informationText()
    {
        Day d;
        auto *label = d.find<QLabel>("Label8");
        // The label starts from the stored InfoText.
        QCOMPARE(label->text(), d.settings.InfoText);
        auto *editor = d.find<QLineEdit>("EdInfo");
        QVERIFY(editor->isHidden());
        // PMinfoText opens the hidden editor, filled with the label's text.
        d.find<QAction>("PMinfoText")->trigger();
        QVERIFY(editor->isVisible());
        QCOMPARE(editor->text(), label->text());
        editor->setText(QStringLiteral("本日は17時まで"));
        // Return closes the editor and writes the text to both the label and the settings.
        QTest::keyClick(editor, Qt::Key_Return);
        QVERIFY(editor->isHidden());
        QCOMPARE(label->text(), QStringLiteral("本日は17時まで"));
        QCOMPARE(d.settings.InfoText, QStringLiteral("本日は17時まで"));
        // Double-clicking the corner square Panel11 opens the editor again.
        QTest::mouseDClick(d.find<QFrame>("Panel11"), Qt::LeftButton);
        QVERIFY(editor->isVisible());
    }

    // 表示 > 大型表示 follows the ranking choice and every passing, one line
    // per rider, in type readable from metres away, without taking the focus.
    void ridersDisplay()
    {
        Day d;
        d.find<QAction>("MNbigscreen")->trigger();
        auto *display = d.window->findChild<RidersDisplay *>();
        QVERIFY(display && display->isVisible());
        // Three checks that the display never takes the focus: a window flag, an attribute and the
        // focus policy.
        QVERIFY(display->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
        QVERIFY(display->testAttribute(Qt::WA_ShowWithoutActivating));
        QCOMPARE(display->focusPolicy(), Qt::NoFocus);
        // Ranking type must be at least 4 % of the height; at 1080 px that is 43.2 px or more.
        QVERIFY(RidersDisplay::rankingPixelSize(1080) >= 0.04 * 1080);
        display->resize(1920, 1080);
        const auto names = [display] {
            QStringList out;
            for (const auto &l : display->lines())
                out << l.uname;
            return out;
        };
        // Ordered by best lap: 山田 9.000, 鈴木 10.500, 佐藤 12.000.
        QCOMPARE(names(), (QStringList{"山田", "鈴木", "佐藤"}));
        QCOMPARE(display->lines().value(0).bestLap, QStringLiteral("9.000"));
        QCOMPARE(display->lines().value(0).laps, 3);
        // Only 山田 has a two-lap run.
        d.choose(2);
        QCOMPARE(names(), QStringList{"山田"});
        // The passing still shows on the display's latest line, although 鈴木 is not in the two-lap
        // ranking.
        d.pass("1000003", 36023);
        QCOMPARE(display->latest().value(0).split(u'\t').value(0), QStringLiteral("鈴木"));
        // A double-click on the display sets BigFull to 1.
        QTest::mouseDClick(display, Qt::LeftButton);
        QCOMPARE(d.settings.BigFull, 1);
    }

    void infoStyle_data()
    {
        QTest::addColumn<bool>("bold");
        QTest::addColumn<bool>("italic");
        QTest::addColumn<bool>("underline");
        QTest::addColumn<int>("boldFlag");
        QTest::addColumn<int>("italicFlag");
        QTest::newRow("bold italic") << true << true << false << 1 << 1;
        QTest::newRow("bold") << true << false << false << 1 << 0;
        QTest::newRow("italic") << false << true << false << 0 << 1;
        // Underline together with bold gives neither flag.
        QTest::newRow("underlined bold is plain") << true << false << true << 0 << 0;
    }
    void infoStyle()
    {
        QFETCH(bool, bold);
        QFETCH(bool, italic);
        QFETCH(bool, underline);
        // The fourth argument is false in every row.
        const InfoStyle s = infoStyleOf(bold, italic, underline, false);
        QTEST(s.bold, "boldFlag");
        QTEST(s.italic, "italicFlag");
    }
};

// Generates main, which builds the application object and runs each private slot as a test. The
// moc include supplies the meta-object for the Q_OBJECT class in this file.
QTEST_MAIN(TestResultsPage)
#include "tst_resultspage.moc"
