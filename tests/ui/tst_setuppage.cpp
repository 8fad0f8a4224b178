// The page "設定": each control writes its setting, and the next passing is
// announced with it.
#include "announce/recordingengine.h"
#include "common/clock.h"
#include "live/timingcontroller.h"
#include "settings/settings.h"
#include "ui/fonts.h"
#include "ui/tfprac.h"

#include "datafolder.h"
#include "windowtest.h"

#include <QAbstractButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>

#include <functional>
#include <map>

namespace {

// A setting by its key, as text.
QString valueOf(const Settings &settings, const QString &key)
{
    // The map is built on the first call only. `at` throws for a key it does not hold, so a
    // misspelt key column stops the row instead of comparing. Every value comes back as text, so
    // the single `stored` column covers both number and string settings.
    static const std::map<QString, std::function<QString(const Settings &)>> keys{
        {"Name", [](const Settings &s) { return QString::number(s.Name); }},
        {"Keisyo", [](const Settings &s) { return s.Keisyo; }},
        {"Num", [](const Settings &s) { return QString::number(s.Num); }},
        {"Syuu", [](const Settings &s) { return QString::number(s.Syuu); }},
        {"ALap", [](const Settings &s) { return QString::number(s.ALap); }},
        {"Total", [](const Settings &s) { return QString::number(s.Total); }},
        {"Short", [](const Settings &s) { return QString::number(s.Short); }},
        {"Start", [](const Settings &s) { return QString::number(s.Start); }},
        {"Mint", [](const Settings &s) { return s.Mint; }},
        {"Maxt", [](const Settings &s) { return s.Maxt; }},
        {"Mitouroku", [](const Settings &s) { return s.Mitouroku; }},
        {"Pay", [](const Settings &s) { return QString::number(s.Pay); }},
        {"Times", [](const Settings &s) { return QString::number(s.Times); }},
        {"Best", [](const Settings &s) { return QString::number(s.Best); }},
        {"Wsbest", [](const Settings &s) { return s.Wsbest; }},
        {"Clapbestz", [](const Settings &s) { return QString::number(s.Clapbestz); }},
        {"Sndchoiceclapz", [](const Settings &s) { return QString::number(s.Sndchoiceclapz); }},
        {"Wsclapz", [](const Settings &s) { return s.Wsclapz; }},
        {"PeriodTime", [](const Settings &s) { return QString::number(s.PeriodTime); }},
    };
    return keys.at(key)(settings);
}

} // namespace

class TestSetupPage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { installFontSubstitutes(); }
    // Runs after every row and drains the collected messages, so one row's leftovers cannot reach
    // the empty-message check or the one-message check of the next row.
    void cleanup() { takeMessages(); }

    // action: "click", "radio N" or "type TEXT"; preset: keys set to 1 (or 0
    // for the radio keys) before the window opens; lap: seconds after the
    // first passing; said: a piece of what the two passings say ("" = only
    // the setting is checked), or "!" + a piece the second must not say.
    void controlReachesTheAnnouncement_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QStringList>("preset");
        QTest::addColumn<QByteArray>("tpid");
        QTest::addColumn<double>("lap");
        QTest::addColumn<QString>("said");
        // This id is the one registered in `registerRiders`. Only the `Mitouroku` row uses an id
        // that is not registered, so that the text typed for it is what gets said.
        const QByteArray rider("1000001");
        // clang-format off
        QTest::newRow("名前") << "CBname" << "click" << "Name" << "1" << QStringList{} << rider << 10.0 << "ｱ選手,";
        // `Name` is preset to 1, so the rider's registered "ｱ" is said and the typed text follows
        // it in the expected piece.
        QTest::newRow("呼称") << "Edit3" << "type くん" << "Keisyo" << "くん" << QStringList{"Name"} << rider << 10.0 << "ｱくん,";
        QTest::newRow("ナンバー") << "CBtpno" << "click" << "Num" << "1" << QStringList{} << rider << 10.0 << "7ﾊﾞﾝ、";
        QTest::newRow("周回数") << "CBsyuu" << "click" << "Syuu" << "1" << QStringList{} << rider << 10.0 << "1周目,";
        // A 3 second lap with the shortcut option chosen leads to the shortcut phrase.
        QTest::newRow("ショートカット有り") << "RGshort" << "radio 0" << "Short" << "0" << QStringList{} << rider << 3.0 << "ショートカット";
        // `Short` is preset to 0, so the shortcut check is active. A minimum of 2.5 makes the 3
        // second lap long enough, so the second passing must not contain the phrase.
        QTest::newRow("最小ラップ") << "Edmin" << "type 2.5" << "Mint" << "2.5" << QStringList{"Short"} << rider << 3.0 << "!ショートカット";
        // `Start` is preset to 0. A maximum of 8 makes the 10 second lap too long, so a new run
        // start is said.
        QTest::newRow("最大ラップ") << "Edmax" << "type 8" << "Maxt" << "8" << QStringList{"Start"} << rider << 10.0 << "計測開始";
        // The lap is 20 seconds, longer than the default maximum of 15 kept in
        // `numberFieldsRefuseText`, so the run start is said with the maximum left unchanged.
        QTest::newRow("計測開始有り") << "RGstart" << "radio 0" << "Start" << "0" << QStringList{} << rider << 20.0 << "計測開始";
        QTest::newRow("未登録") << "Edmito" << "type だれ？" << "Mitouroku" << "だれ？" << QStringList{} << QByteArray("7777777") << 10.0 << "だれ？";
        // Rows with an empty `said` check only that the control stored its value.
        QTest::newRow("個人ベスト") << "CBPbest" << "click" << "Best" << "1" << QStringList{} << rider << 10.0 << "";
        QTest::newRow("個人ベスト文") << "Edpbest" << "type ｲｲﾈ" << "Wsbest" << "ｲｲﾈ" << QStringList{} << rider << 10.0 << "";
        QTest::newRow("連続全体ベスト") << "CBclapz" << "click" << "Clapbestz" << "1" << QStringList{} << rider << 10.0 << "";
        QTest::newRow("連続全体ベスト音") << "RGsoundclapz" << "radio 1" << "Sndchoiceclapz" << "1" << QStringList{} << rider << 10.0 << "";
        QTest::newRow("連続全体ベスト文") << "Edclapanaz" << "type ﾊﾔｲ" << "Wsclapz" << "ﾊﾔｲ" << QStringList{} << rider << 10.0 << "";
        QTest::newRow("計測処理 全員") << "RGpayd" << "radio 1" << "Pay" << "1" << QStringList{} << rider << 10.0 << "";
        QTest::newRow("秒読み") << "RGyomibyo" << "radio 1" << "Times" << "1" << QStringList{} << rider << 10.0 << "";
        QTest::newRow("ピリオド時間") << "Edit36" << "type 240" << "PeriodTime" << "240" << QStringList{} << rider << 10.0 << "";
        // clang-format on
    }

    void controlReachesTheAnnouncement()
    {
        QFETCH(QString, control);
        QFETCH(QString, action);
        QFETCH(QString, key);
        QFETCH(QString, stored);
        QFETCH(QStringList, preset);
        QFETCH(QByteArray, tpid);
        QFETCH(double, lap);
        QFETCH(QString, said);
        QTemporaryDir dir;
        registerRiders(dir.path(),
                       {{QStringLiteral("1000001"), QStringLiteral("山田"), QStringLiteral("ｱ"), QStringLiteral("7")}});
        Settings settings;
        settings.Pay = 1;
        // Keys other than the three named here are ignored without any error.
        for (const QString &k : preset) {
            if (k == "Name")
                settings.Name = 1;
            else if (k == "Short")
                settings.Short = 0;
            else if (k == "Start")
                settings.Start = 0;
        }
        TFprac w(settings, dir.path(), kMorning, recordedSpeech());
        w.show();
        // Drains what opening the window produced, so the later check sees only messages caused by
        // the control.
        takeMessages();
        w.showPage(TFprac::Setup);
        const QByteArray name = control.toLatin1();
        if (action == "click") {
            w.findChild<QAbstractButton *>(control)->click();
        } else if (action.startsWith("radio ")) {
            // A radio button is found by the group name plus its index: "RGshort" and "radio 0"
            // give "RGshort0". `mid(6)` drops "radio ".
            w.findChild<QAbstractButton *>(control + action.mid(6))->click();
        } else {
            // `mid(5)` drops "type ", so "type 2.5" types "2.5".
            typeAndLeave(&w, name, action.mid(5));
        }
        // The check reads the local `settings`, so it only passes if the window writes into this
        // same object.
        QCOMPARE(valueOf(settings, key), stored);
        QCOMPARE(takeMessages(), QStringList());

        TimingController *c = w.controller();
        // Both passings of the same tag go in one `receive`, `lap` seconds apart. For example, 3.0
        // gives 36000 and 36003.
        c->receive(decoderLine(tpid, 36000) + decoderLine(tpid, 36000 + lap));
        c->processRecords();
        // The cast depends on `recordedSpeech()` having supplied the window's engine.
        auto *engine = static_cast<RecordingEngine *>(w.speechEngine());
        if (said.startsWith(u'!')) {
            // `QTRY_COMPARE` polls until both announcements exist, because they need not be ready
            // when `processRecords` returns.
            QTRY_COMPARE(engine->texts().size(), 2);
            QVERIFY2(!engine->texts().last().contains(said.mid(1)), qPrintable(engine->texts().last()));
        } else if (!said.isEmpty()) {
            QTRY_COMPARE(engine->texts().size(), 2);
            // Joining with '|' lets the expected piece come from either passing.
            const QString all = engine->texts().join(u'|');
            QVERIFY2(all.contains(said), qPrintable(all));
        }
        w.closeTiming();
    }

    // A number field that is not a number keeps the value in force and says so.
    void numberFieldsRefuseText_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        // clang-format off
        QTest::newRow("最小ラップ") << "Edmin" << "5秒" << "5";
        // Negative input is refused as well as non-numeric input.
        QTest::newRow("最小ラップ 負") << "Edmin" << "-1" << "5";
        QTest::newRow("最大ラップ") << "Edmax" << "abc" << "15";
        // Zero seconds would make every passing a restart.
        QTest::newRow("最大ラップ 0") << "Edmax" << "0" << "15";
        // Only whole numbers are accepted here.
        QTest::newRow("ピリオド時間") << "Edit36" << "3.5" << "300";
        // The kept value of this field is checked through the session's `totalInterval` below.
        QTest::newRow("周毎") << "Edsyu" << "0" << "1";
        // clang-format on
    }

    void numberFieldsRefuseText()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        QTemporaryDir dir;
        Settings settings;
        TFprac w(settings, dir.path(), kMorning, recordedSpeech());
        w.show();
        takeMessages();
        w.showPage(TFprac::Setup);
        typeAndLeave(&w, field.toLatin1(), typed);
        const QStringList said = takeMessages();
        // Exactly one message is raised for each refused entry.
        QCOMPARE(said.size(), 1);
        QVERIFY2(said[0].contains(QStringLiteral("入力してください")), qPrintable(said[0]));
        QCOMPARE(w.findChild<QLineEdit *>(field)->text(), kept);
        // Every number setting is checked whichever field was typed into, so a refusal in one
        // field must leave all the others at their defaults.
        QCOMPARE(settings.Mint, QStringLiteral("5"));
        QCOMPARE(settings.Maxt, QStringLiteral("15"));
        QCOMPARE(settings.PeriodTime, 300);
        QCOMPARE(w.controller()->session().state().totalInterval, 1);
        w.closeTiming();
    }

    // A stored choice past the last item shows the last item and takes its
    // index; the run length stays within 2 … 5.
    void storedValuesShown()
    {
        QTemporaryDir dir;
        Settings settings; // Short and Start default to 5
        settings.Clapsu = 4;
        TFprac w(settings, dir.path(), kMorning, recordedSpeech());
        w.show();
        takeMessages();
        // Both groups have two buttons, so a stored 5 is shown as button 1 and the setting takes
        // the value 1.
        QCOMPARE(settings.Short, 1);
        QCOMPARE(settings.Start, 1);
        QVERIFY(w.findChild<QAbstractButton *>(QStringLiteral("RGshort1"))->isChecked());
        auto *arrows = w.findChild<QSpinBox *>(QStringLiteral("UpDn"));
        auto *shown = w.findChild<QLineEdit *>(QStringLiteral("Edclap"));
        QCOMPARE(shown->text(), QStringLiteral("4"));
        arrows->stepUp();
        // From 4, two steps up give 5 and then 5 again, because the run length stops at 5.
        arrows->stepUp();
        QCOMPARE(settings.Clapsu, 5);
        QCOMPARE(shown->text(), QStringLiteral("5"));
        // Five steps down from 5 stop at 2.
        for (int i = 0; i < 5; ++i)
            arrows->stepDown();
        QCOMPARE(settings.Clapsu, 2);
        w.closeTiming();
    }

    // PG2: "全周" follows the stored entries, ticks or unticks every lap, and
    // ticks count only once "トータル読上げ更新" is pressed.
    void totalReadingTable()
    {
        QTemporaryDir dir;
        Settings settings;
        TFprac w(settings, dir.path(), kMorning, recordedSpeech());
        w.show();
        takeMessages();
        w.showPage(TFprac::Setup);
        auto *pg2 = w.findChild<QTableWidget *>(QStringLiteral("PG2"));
        auto *update = w.findChild<QAbstractButton *>(QStringLiteral("BTyomi"));
        const auto ticked = [pg2](int row) { return pg2->item(row, 1)->checkState() == Qt::Checked; };
        // Row 0 covers all laps, and rows 1 to 100 are laps 1 to 100.
        QCOMPARE(pg2->rowCount(), 101);
        QCOMPARE(pg2->item(0, 0)->text(), QStringLiteral("全周"));
        QCOMPARE(pg2->item(100, 0)->text(), QStringLiteral("100"));
        QVERIFY(ticked(0));

        pg2->item(5, 1)->setCheckState(Qt::Unchecked);
        update->click();
        // Row r is stored at `Yomi` index r − 1, so unticking row 5 sets index 4 to "0". The other
        // 99 laps stay "1".
        QCOMPARE(settings.Yomi.value(4), QStringLiteral("0"));
        QCOMPARE(settings.Yomi.count(QStringLiteral("1")), 99);
        w.showPage(TFprac::Start);
        w.showPage(TFprac::Setup);
        // With one lap unticked, row 0 shows unticked once the page is reloaded from `Yomi`.
        QVERIFY(!ticked(0));
        QVERIFY(!ticked(5));
        QVERIFY(ticked(6));

        // Ticking or unticking row 0 changes all 100 lap rows at once, without pressing the update
        // button.
        pg2->item(0, 1)->setCheckState(Qt::Checked);
        for (int r = 1; r <= 100; ++r)
            QVERIFY(ticked(r));
        pg2->item(0, 1)->setCheckState(Qt::Unchecked);
        for (int r = 1; r <= 100; ++r)
            QVERIFY(!ticked(r));
        // Not confirmed: gone at the next visit, and the settings unchanged.
        w.showPage(TFprac::Start);
        // Returning to the page reloads the ticks from `Yomi`, so the unconfirmed changes made
        // through row 0 are gone.
        w.showPage(TFprac::Setup);
        QVERIFY(ticked(6));
        QVERIFY(!ticked(5));
        QCOMPARE(settings.Yomi.count(QStringLiteral("1")), 99);
        w.closeTiming();
    }
};

QTEST_MAIN(TestSetupPage)
#include "tst_setuppage.moc"
