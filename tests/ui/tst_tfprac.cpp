// The timing window offscreen on a data folder of its own.
#include "announce/recordingengine.h"
#include "common/clock.h"
#include "live/decoderlink.h"
#include "live/livelists.h"
#include "live/timingcontroller.h"
#include "settings/settings.h"
#include "ui/dialogs/passwordpanel.h"
#include "ui/fonts.h"
#include "ui/tfprac.h"

#include "datafolder.h"
#include "ptypair.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QStackedWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

// Registers one rider in the data folder; every rider gets the reading ｱ, which is what the voice
// says, so only the ID, name and the last two fields vary between tests.
void addRider(const QString &dir, const QString &tpid, const QString &name, const QString &payd, const QString &kdp)
{
    registerRiders(dir, {{tpid, name, QStringLiteral("ｱ"), QStringLiteral("1"), payd, kdp}});
}

// Timing options whose speech engine only records what it is asked to say, so tests can read the
// spoken texts back and no audio is needed.
TimingOptions quiet()
{
    TimingOptions o;
    o.makeEngine = [] { return std::make_unique<RecordingEngine>(); };
    return o;
}

// Reads one column of a grid's model top to bottom as trimmed display text, so comparisons ignore
// padding in the cells.
QStringList column(QTableView *grid, int col)
{
    QStringList out;
    for (int r = 0; r < grid->model()->rowCount(); ++r)
        out << grid->model()->index(r, col).data().toString().trimmed();
    return out;
}

} // namespace

class TestTFprac : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { installFontSubstitutes(); }

    // Covers one day across two window starts: the first stores three passings, the second reads
    // them back from the same folder and carries on numbering.
    void passingsReachTheGridsAndTheArchive()
    {
        QTemporaryDir dir;
        addRider(dir.path(), QStringLiteral("1000001"), QStringLiteral("山田"), QStringLiteral("Y"),
                 QStringLiteral("0"));
        addRider(dir.path(), QStringLiteral("1000002"), QStringLiteral("隠す"), QStringLiteral("Y"),
                 QStringLiteral("1"));
        Settings settings;
        settings.Pay = 0;
        settings.Name = 1;
        const FixedClock clock(QDateTime(QDate(2026, 12, 11), QTime(10, 0)));
        {
            TFprac w(settings, dir.path(), clock, quiet());
            w.show();
            QVERIFY(w.controller());
            QVERIFY(!w.controller()->automaticDayChange());
            QCOMPARE(w.windowTitle(), QStringLiteral("Morvane - Kyte Practice"));
            w.showPage(TFprac::Measurement);
            TimingController *c = w.controller();
            // Two passings of 1000001 10.5 s apart, one of the hidden rider 1000002 between them,
            // and one from an unregistered transponder; decoder times are seconds, so 36000 is
            // 10:00 like the fixed clock.
            c->receive(decoderLine("1000001", 36000) + decoderLine("1000002", 36001) + decoderLine("1000001", 36010.5) +
                       decoderLine("7777777", 36011));
            c->processRecords();
            auto *grid = w.findChild<QTableView *>(QStringLiteral("DBGrid1"));
            auto *fast = w.findChild<QTableView *>(QStringLiteral("DBGrid5"));
            auto *unknown = w.findChild<QTableView *>(QStringLiteral("DBGrid2"));
            QVERIFY(grid && fast && unknown);
            // Newest on top; the hidden rider never shows.
            QCOMPARE(column(grid, 1), (QStringList{"1000001", "1000001"}));
            // Column 5 counts laps: the run's first passing is lap 0, the next lap 1.
            QCOMPARE(column(grid, 5), (QStringList{"1", "0"}));
            // The lap time is the difference of the two passings, 36010.5 - 36000 = 10.500; a
            // run's first passing shows 0.000.
            QCOMPARE(column(grid, 4), (QStringList{"10.500", "0.000"}));
            // Run start in yellow on dark blue, a lap white.
            QCOMPARE(grid->model()->index(1, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(242, 254, 22));
            QCOMPARE(grid->model()->index(1, 0).data(Qt::ForegroundRole).value<QColor>(), QColor(56, 54, 120));
            QCOMPARE(grid->model()->index(0, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(253, 253, 253));
            // Only the 10.500 lap reaches DBGrid5; the first passing has no lap time to list.
            QCOMPARE(column(fast, 4), QStringList{"10.500"});
            // The unregistered transponder goes to DBGrid2 and not to the main grid.
            QCOMPARE(column(unknown, 0), QStringList{"7777777"});
            // Timer2 hands the texts to the voice in order, the hidden rider's too.
            auto *said = static_cast<RecordingEngine *>(w.speechEngine());
            // QTRY_COMPARE waits because the texts reach the voice on a timer, not during
            // processRecords; the unregistered line is spoken last, in the order received.
            QTRY_COMPARE(said->texts(), (QStringList{"ｱ選手,", "ｱ選手,", "ｱ選手,", "未登録のトランスポンダーです。"}));
            // The window is closed inside the block so the archive is read only after it is gone.
            w.closeTiming();
        }
        // Three rows: both passings of 1000001 and the hidden rider's; the unregistered
        // transponder is not stored.
        QCOMPARE(peekRows(dir.path(), QStringLiteral("select count(*) from practice2")), QStringList{"3"});

        // A second start the same day shows the same passings and goes on counting.
        TFprac again(settings, dir.path(), clock, quiet());
        again.show();
        again.showPage(TFprac::Measurement);
        again.controller()->receive(decoderLine("1000001", 36025));
        again.controller()->processRecords();
        auto *grid = again.findChild<QTableView *>(QStringLiteral("DBGrid1"));
        // Column 0 numbers the day's passings; 2 is missing because the hidden rider's passing
        // took it and stays out of the grid.
        QCOMPARE(column(grid, 0), (QStringList{"4", "3", "1"}));
        // The passing at 36025 continues the same run as lap 2, 14.5 s after 36010.5.
        QCOMPARE(column(grid, 5), (QStringList{"2", "1", "0"}));
        again.closeTiming();
    }

    // "表示更新の一時停止" holds both grids, "無効処理" only the fast laps; the
    // passings are stored all the same and show with the next record after.
    void pausedGridsWaitForTheNextRecord()
    {
        QTemporaryDir dir;
        addRider(dir.path(), QStringLiteral("1000001"), QStringLiteral("山田"), QStringLiteral("Y"),
                 QStringLiteral("0"));
        Settings settings;
        const FixedClock clock(QDateTime(QDate(2026, 12, 11), QTime(10, 0)));
        TFprac w(settings, dir.path(), clock, quiet());
        w.show();
        w.showPage(TFprac::Measurement);
        TimingController *c = w.controller();
        LiveLists *lists = w.lists();
        auto *grid = w.findChild<QTableView *>(QStringLiteral("DBGrid1"));
        auto *fast = w.findChild<QTableView *>(QStringLiteral("DBGrid5"));
        // Each passing is fed, processed and then waited on until the lists have no refresh
        // pending, so the counts below are read after the grids have caught up.
        const auto pass = [c, lists](double s) {
            c->receive(decoderLine("1000001", s));
            c->processRecords();
            // The grids follow within their refresh interval.
            QTRY_VERIFY(!lists->refreshPending());
        };
        pass(36000);
        pass(36010);
        lists->setInvalidationMode(true);
        // With invalidation on, the 36020 passing reaches the main grid (3 rows) but the fast-lap
        // grid keeps its single 10 s lap.
        pass(36020);
        QCOMPARE(grid->model()->rowCount(), 3);
        QCOMPARE(fast->model()->rowCount(), 1);
        lists->setDisplayPaused(true);
        // While paused, the 36030 passing is stored but DBGrid1 still shows 3 rows.
        pass(36030);
        QCOMPARE(grid->model()->rowCount(), 3);
        lists->setInvalidationMode(false);
        lists->setDisplayPaused(false);
        // The first record after both modes end brings everything in: 5 passings, and in DBGrid5
        // the four 10 s laps ending at 36010, 36020, 36030 and 36040.
        pass(36040);
        QCOMPARE(grid->model()->rowCount(), 5);
        QCOMPARE(fast->model()->rowCount(), 4);
        w.closeTiming();
    }

    // Every menu entry brings its page up; the page it leaves is told.
    void menuShowsEachPage_data()
    {
        // Each row names a menu action, the page it must show and whether the speech stop box is
        // visible afterwards.
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("page");
        QTest::addColumn<bool>("offersStop");
        QTest::newRow("計測") << "MNmeasure" << int(TFprac::Measurement) << true;
        QTest::newRow("計測データ") << "MNresults" << int(TFprac::Results) << true;
        QTest::newRow("ラップタイム") << "MNprintlap" << int(TFprac::Print) << false;
        QTest::newRow("連続ラップ") << "MNprintrun" << int(TFprac::PrintRuns) << true;
        QTest::newRow("設定") << "MNsetup" << int(TFprac::Setup) << true;
        QTest::newRow("管理１") << "MNadmin1" << int(TFprac::Admin1) << false;
        QTest::newRow("管理２") << "MNadmin2" << int(TFprac::Admin2) << false;
        QTest::newRow("ユーザー登録") << "MNriders" << int(TFprac::Riders) << false;
    }

    void menuShowsEachPage()
    {
        QFETCH(QString, action);
        QFETCH(int, page);
        QFETCH(bool, offersStop);
        QTemporaryDir dir;
        Settings settings;
        const FixedClock clock(QDateTime(QDate(2026, 12, 11), QTime(10, 0)));
        TFprac w(settings, dir.path(), clock, quiet());
        w.show();
        QCOMPARE(w.currentPage(), TFprac::Start);
        auto *speechStop = w.findChild<QWidget *>(QStringLiteral("CBoxstop"));
        // The box starts hidden on the start page.
        QVERIFY(speechStop->isHidden());
        w.findChild<QAction *>(action)->trigger();
        QCOMPARE(int(w.currentPage()), page);
        auto *pages = w.findChild<QStackedWidget *>(QStringLiteral("PageControl1"));
        // A page behind the password is shown as its panel, in its place.
        QWidget *shown = pages->currentWidget();
        // PasswordPanel wraps a protected page, so the page inside it is compared instead.
        if (auto *panel = qobject_cast<PasswordPanel *>(shown))
            shown = panel->page();
        // Pages are named TabSheet followed by their page number.
        QCOMPARE(shown->objectName(), QStringLiteral("TabSheet%1").arg(page));
        // "音声ストップ" appears with the measurement, results, settings and
        // consecutive-lap print pages and stays.
        QCOMPARE(!speechStop->isHidden(), offersStop);
        // Going back to the start page leaves the box as the chosen page set it.
        w.showPage(TFprac::Start);
        QCOMPARE(!speechStop->isHidden(), offersStop);
        w.closeTiming();
    }

    // --simulate: straight to the measurement screen, not the empty start page.
    void simulationOpensTheMeasurementScreen()
    {
        QTemporaryDir dir;
        Settings settings;
        const FixedClock clock(QDateTime(QDate(2026, 12, 11), QTime(10, 0)));
        TimingOptions options = quiet();
        // With openMeasurement the window starts on the measurement page, where the speech stop
        // box is already visible.
        options.openMeasurement = true;
        TFprac w(settings, dir.path(), clock, options);
        w.show();
        QCOMPARE(w.currentPage(), TFprac::Measurement);
        QVERIFY(w.findChild<QWidget *>(QStringLiteral("CBoxstop"))->isVisible());
        w.closeTiming();
    }

    // No speakers: a note that stays beside "音声ストップ", not only stderr.
    void missingAudioDeviceIsNoted_data()
    {
        QTest::addColumn<bool>("device");
        QTest::newRow("none") << false;
        QTest::newRow("there") << true;
    }
    void missingAudioDeviceIsNoted()
    {
        QFETCH(bool, device);
        QTemporaryDir dir;
        Settings settings;
        const FixedClock clock(QDateTime(QDate(2026, 12, 11), QTime(10, 0)));
        TimingOptions options = quiet();
        // The device check is injected, so both outcomes run without real audio hardware.
        options.hasAudioOutput = [device] { return device; };
        TFprac w(settings, dir.path(), clock, options);
        w.show();
        auto *note = w.findChild<QLabel *>(QStringLiteral("LBnoaudio"));
        QVERIFY(note);
        QCOMPARE(note->isVisible(), !device);
        // The note's text is set either way; only its visibility depends on the device.
        QCOMPARE(note->text(), QStringLiteral("音声出力デバイスがありません"));
        // Switching pages must neither hide nor show the note.
        w.showPage(TFprac::Measurement);
        w.showPage(TFprac::Setup);
        QCOMPARE(note->isVisible(), !device);
        w.closeTiming();
    }

    // A database "file" that is a link to /dev/null would take every passing
    // and keep none: the day is not started, and the window says why.
    void databaseThatIsNoFileIsRefused()
    {
        QTemporaryDir dir;
        // Lapdesk.db is made a symlink to /dev/null before the window opens.
        QVERIFY(QFile::link(QStringLiteral("/dev/null"), dir.filePath(QStringLiteral("Lapdesk.db"))));
        Settings settings;
        const FixedClock clock(QDateTime(QDate(2026, 12, 11), QTime(10, 0)));
        QString said;
        QTimer answer;
        // Every 20 ms the timer looks for a visible MBdberror box, keeps its text and answers it
        // with Ok; it is started before the window is built so it is already running whenever the
        // box appears.
        connect(&answer, &QTimer::timeout, [&said] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *box = qobject_cast<QMessageBox *>(w);
                    box && box->isVisible() && box->objectName() == u"MBdberror") {
                    said = box->text();
                    box->done(QMessageBox::Ok);
                }
        });
        answer.start(20);
        TFprac w(settings, dir.path(), clock, quiet());
        w.show();
        QTRY_VERIFY(!said.isEmpty());
        QVERIFY2(said.contains(QStringLiteral("データベースを準備できませんでした。")), qPrintable(said));
        QVERIFY2(said.contains(QStringLiteral("は通常のファイルではなく、/dev/null")), qPrintable(said));
        // No day is started, and the link is left in place rather than replaced by a real file.
        QVERIFY(!w.day());
        QVERIFY(QFileInfo(dir.filePath(QStringLiteral("Lapdesk.db"))).isSymLink());
        w.closeTiming();
    }

    // A port that will not open says why, under the fixed message, and the
    // window says the decoder is not there until it is.
    void portFailureSaysWhy()
    {
        QTemporaryDir dir;
        Settings settings;
        const FixedClock clock(QDateTime(QDate(2026, 12, 11), QTime(10, 0)));
        TimingOptions options = quiet();
        // /dev/null opens as a file but is not a serial device, so the port open fails.
        options.portDevice = QStringLiteral("/dev/null");
        TFprac w(settings, dir.path(), clock, options);
        w.show();
        // MBport is a child of the window and stays until closed, so its fixed text and the reason
        // in its informative text can be read directly.
        auto *box = w.findChild<QMessageBox *>(QStringLiteral("MBport"));
        QVERIFY(box);
        QCOMPARE(box->text(), QStringLiteral("ポートオープンが出来ませんでした。指定を確認してください。"));
        QVERIFY2(box->informativeText().contains(QStringLiteral("/dev/null はシリアルデバイスではありません")),
                 qPrintable(box->informativeText()));
        // The same reason is repeated in the decoder banner.
        auto *banner = w.findChild<QLabel *>(QStringLiteral("LBdecoderLost"));
        QVERIFY(banner->isVisible());
        QVERIFY2(banner->text().contains(QStringLiteral("デコーダーに接続できません")), qPrintable(banner->text()));
        QVERIFY(banner->text().contains(QStringLiteral("シリアルデバイスではありません")));
        box->close();
        w.closeTiming();
    }

    // A lost decoder is unmissable: the state, the seconds since the last
    // line and the day's count in the status area, a red banner across the
    // window while it is away, gone when it is back. Timing goes on.
    void lostDecoderIsUnmissable()
    {
        QTemporaryDir dir;
        addRider(dir.path(), QStringLiteral("1000001"), QStringLiteral("山田"), QStringLiteral("Y"),
                 QStringLiteral("0"));
        addRider(dir.path(), QStringLiteral("1000002"), QStringLiteral("佐藤"), QStringLiteral("Y"),
                 QStringLiteral("0"));
        Settings settings;
        settings.DcID = QStringLiteral("101");
        const FixedClock clock(QDateTime(QDate(2026, 12, 11), QTime(10, 0)));
        // The window is given a symlink rather than the pty itself, so the link can later point at
        // a new pty as though the same port came back.
        const QString name = dir.filePath(QStringLiteral("ttyUSB0"));
        auto decoder = std::make_unique<Pty>();
        QVERIFY(QFile::link(decoder->path, name));
        TimingOptions options = quiet();
        options.portDevice = name;
        TFprac w(settings, dir.path(), clock, options);
        w.resize(1000, 724);
        w.show();
        w.showPage(TFprac::Measurement);
        auto *state = w.findChild<QLabel *>(QStringLiteral("LBport"));
        auto *banner = w.findChild<QLabel *>(QStringLiteral("LBdecoderLost"));
        auto *notices = w.findChild<QLabel *>(QStringLiteral("LBnotices"));
        QVERIFY(banner->isHidden());
        // Before any line arrives, the status reads connected with a day count of 0.
        QVERIFY2(state->text().contains(QStringLiteral("接続中")) &&
                     state->text().contains(QStringLiteral("本日 0 件")),
                 qPrintable(state->text()));
        decoder->releaseSlave();
        // A passing on the decoder's old clock, before the clock command.
        QVERIFY(decoder->send(decoderLine("1000002", 3.5)));
        QByteArray sent;
        // Written bytes are gathered until the command containing ,0,9,36000, is seen; the passing
        // sent before it is not timed.
        QTRY_VERIFY((sent += decoder->readAvailable()).contains(",0,9,36000,"));
        QTRY_VERIFY(notices->isVisible());
        // That one passing is reported as not measured.
        QCOMPARE(notices->text(), QStringLiteral("時計設定前の通過 1 件は計測していません"));
        QVERIFY(decoder->send(decoderLine("1000001", 36000.5) + decoderLine("1000002", 36001.25) +
                              decoderLine("1000001", 36012.75) + decoderLine("1000002", 36013.5)));
        // The count reaches 5: the untimed passing is counted along with the four sent after the
        // clock command.
        QTRY_VERIFY2(state->text().contains(QStringLiteral("本日 5 件")), qPrintable(state->text()));
        QTRY_VERIFY(state->text().contains(QStringLiteral("最終受信 0 秒前")));

        // Destroying the pty drops the connection.
        decoder.reset();
        QTRY_VERIFY(banner->isVisible());
        QVERIFY2(banner->text().contains(QStringLiteral("デコーダーとの接続が切れています")),
                 qPrintable(banner->text()));
        QVERIFY(state->text().contains(QStringLiteral("未接続")));
        // Timing goes on underneath: what is queued is still stored and shown.
        auto *grid = w.findChild<QTableView *>(QStringLiteral("DBGrid1"));
        // The four timed passings are still stored and shown after the link is lost; the untimed
        // one is not among them.
        QTRY_COMPARE(grid->model()->rowCount(), 4);
        QTRY_VERIFY(state->text().contains(QStringLiteral("最終受信 1 秒前")));
        // A picture of the window with the banner is saved in the working directory, and also
        // under KYTE_SCREENSHOT_DIR when that is set.
        w.grab().save(QStringLiteral("decoder-lost.png"));
        if (const QString shots = qEnvironmentVariable("KYTE_SCREENSHOT_DIR"); !shots.isEmpty())
            w.grab().save(shots + QStringLiteral("/decoder-lost.png"));

        // A new pty takes the old link's name; the test allows up to 10 s for the banner to go.
        Pty back;
        QVERIFY(QFile::remove(name));
        QVERIFY(QFile::link(back.path, name));
        QTRY_VERIFY_WITH_TIMEOUT(banner->isHidden(), 10000);
        QVERIFY(state->text().contains(QStringLiteral("接続中")));
        w.closeTiming();
    }

    // The decoder on a pty: the start-up commands reach it, its lines reach
    // the grid, and pulling it out leaves the window running and saying so.
    void decoderOnAPty()
    {
        QTemporaryDir dir;
        addRider(dir.path(), QStringLiteral("1000001"), QStringLiteral("山田"), QStringLiteral("Y"),
                 QStringLiteral("0"));
        Settings settings;
        settings.DcID = QStringLiteral("101");
        // NextDay 1 turns on automatic day change, which also shows in the window title.
        settings.NextDay = 1;
        const FixedClock clock(QDateTime(QDate(2026, 12, 11), QTime(10, 0)));
        Pty decoder;
        QVERIFY(!decoder.path.isEmpty());
        TimingOptions options = quiet();
        options.portDevice = decoder.path;
        TFprac w(settings, dir.path(), clock, options);
        w.show();
        QVERIFY(w.decoderLink() && w.decoderLink()->isOpen());
        QVERIFY(w.controller()->automaticDayChange());
        QCOMPARE(w.windowTitle(), QStringLiteral("Morvane - Kyte Practice         自動日次更新モードで実行中"));
        decoder.releaseSlave();
        QByteArray sent;
        // Everything the window writes is gathered until the second start-up command arrives, then
        // the whole stream is compared, so nothing else may come before or between the two.
        QTRY_VERIFY((sent += decoder.readAvailable()).contains("\x01?,,0,9,36000,\r\n"));
        QCOMPARE(sent, QByteArray("\x01?,101,0,37,0,\r\n\x01?,,0,9,36000,\r\n"));

        w.showPage(TFprac::Measurement);
        // The second line is split after its first 20 bytes across two writes, so the grid shows
        // it only if a partial line is held until the rest arrives.
        QVERIFY(decoder.send(decoderLine("1000001", 36000.5) + decoderLine("1000001", 36012.25).left(20)));
        QVERIFY(decoder.send(decoderLine("1000001", 36012.25).mid(20)));
        auto *grid = w.findChild<QTableView *>(QStringLiteral("DBGrid1"));
        // The lap is 36012.25 - 36000.5 = 11.750.
        QTRY_COMPARE(column(grid, 4), (QStringList{"11.750", "0.000"}));

        auto *port = w.findChild<QLabel *>(QStringLiteral("LBport"));
        // The status label names the port path.
        QVERIFY(port->text().contains(decoder.path));
        // After unplugging, the link closes and the status says unconnected, but the window keeps
        // running.
        decoder.unplug();
        QTRY_VERIFY(!w.decoderLink()->isOpen());
        QVERIFY2(port->text().contains(QStringLiteral("未接続")), qPrintable(port->text()));
        w.closeTiming();
        // Both passings were stored.
        QCOMPARE(peekRows(dir.path(), QStringLiteral("select count(*) from practice2")), QStringList{"2"});
    }
};

QTEST_MAIN(TestTFprac)
#include "tst_tfprac.moc"
