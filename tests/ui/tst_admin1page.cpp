// The page "管理１" without its rider part: the voice, the sound panel, the
// decoder commands, the automatic day change and the language.
#include "announce/announcementqueue.h"
#include "announce/recordingengine.h"
#include "common/clock.h"
#include "live/decoderjournal.h"
#include "live/replay.h"
#include "live/timingcontroller.h"
#include "settings/datadir.h"
#include "settings/settings.h"
#include "ui/fonts.h"
#include "ui/tfprac.h"
#include "ui/tfprmain.h"

#include "datafolder.h"
#include "ptypair.h"
#include "windowtest.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QSlider>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

// Every text the page shows: labels, buttons, group captions and tooltips.
QStringList shownTexts(const QWidget *page)
{
    // Widgets come in findChildren order, so two snapshots compare equal only if the same texts
    // appear in the same order.
    QStringList texts;
    for (const QWidget *w : page->findChildren<QWidget *>()) {
        if (const auto *l = qobject_cast<const QLabel *>(w))
            texts << l->text();
        else if (const auto *b = qobject_cast<const QAbstractButton *>(w))
            texts << b->text();
        else if (const auto *g = qobject_cast<const QGroupBox *>(w))
            texts << g->title();
        // Every widget adds its tooltip, empty or not, so a widget added or removed also changes
        // the list.
        texts << w->toolTip();
    }
    return texts;
}

// A complete settings file, as this program writes it, with a section of
// another program's that must survive.
QByteArray settingsFile(const QString &language)
{
    Settings s;
    // What 設定 shows of the two radio groups whose defaults lie past their last item.
    s.Short = 1;
    s.Start = 1;
    s.Language = language;
    // The temporary folder and the file in it are removed when the function returns, so the bytes
    // are read out first.
    QTemporaryDir dir;
    const QString path = DataDir::settingsPath(dir.path());
    // An empty result from save is taken as success; on failure, or if the file will not open, an
    // empty array comes back and the callers' comparisons fail.
    if (!SettingsFile::save(s, path, false).isEmpty())
        return {};
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // The foreign section is appended with the same CRLF endings the saved lines use, and the
    // tests check it is written back untouched.
    return f.readAll() + "[Other]\r\nKey=1\r\n";
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    // True only when the file opened and every byte was written.
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    // A file that will not open reads as an empty array.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestAdmin1Page : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { installFontSubstitutes(); }
    // Drains the messages collected during a test so a leftover one does not turn up in the next
    // test's takeMessages check.
    void cleanup() { takeMessages(); }

    // Each voice control writes its key and reaches the voice at once.
    void voiceControls_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("voice");
        // Columns: the value set on the control, what its settings key then holds, and what the
        // voice then holds.
        QTest::newRow("スピード") << "TBar1" << 8 << 8 << 8;
        QTest::newRow("ボリューム") << "TBar2" << 2 << 2 << 2;
        QTest::newRow("高低（男性）") << "TBvoicem" << 9 << 9 << 9;
        QTest::newRow("高低（女性）") << "TBvoicew" << 3 << 3 << 3;
        QTest::newRow("抑揚") << "TBint" << 6 << 6 << 6;
        // The TBint slider clamps 9 to its upper end, so both the key and the voice get 6.
        QTest::newRow("抑揚 上限") << "TBint" << 9 << 6 << 6;
        QTest::newRow("声質") << "TBtype" << 1 << 1 << 1;
        // The speaker combo box stores the index 3 as picked, while the voice gets 4.
        QTest::newRow("話者") << "CBspeaker" << 3 << 3 << 4;
    }

    void voiceControls()
    {
        QFETCH(QString, control);
        QFETCH(int, value);
        QFETCH(int, stored);
        QFETCH(int, voice);
        QTemporaryDir dir;
        Settings settings;
        TFprac w(settings, dir.path(), kMorning, recordedSpeech());
        openPage(w, TFprac::Admin1);
        // Pointers to members pair each control with its settings field and its voice field, so
        // one loop checks whichever control the row names.
        const struct {
            const char *name;
            int Settings::*key;
            int VoiceProperties::*property;
        } map[] = {{"TBar1", &Settings::Speed, &VoiceProperties::Speed},
                   {"TBar2", &Settings::Vol, &VoiceProperties::Volume},
                   {"TBvoicem", &Settings::Voicem, &VoiceProperties::PitchForMan},
                   {"TBvoicew", &Settings::Voicew, &VoiceProperties::PitchForWoman},
                   {"TBint", &Settings::Voiceint, &VoiceProperties::Intonation},
                   {"TBtype", &Settings::Voicetype, &VoiceProperties::Voicechanger},
                   {"CBspeaker", &Settings::Speaker, &VoiceProperties::SpeakerName}};
        // Only the speaker is a combo box; every other control is a slider.
        if (control == "CBspeaker")
            w.findChild<QComboBox *>(control)->setCurrentIndex(value);
        else
            w.findChild<QSlider *>(control)->setValue(value);
        for (const auto &m : map)
            if (control == m.name) {
                QCOMPARE(settings.*m.key, stored);
                // Read right after the change, with no event loop run in between.
                QCOMPARE(w.speechEngine()->voice().*m.property, voice);
            }
        w.closeTiming();
    }

    // The speech test speaks straight away, "音声ストップ" or not.
    void speechTestIgnoresSpeechStop()
    {
        QTemporaryDir dir;
        Settings settings;
        TFprac w(settings, dir.path(), kMorning, recordedSpeech());
        openPage(w, TFprac::Admin1);
        w.findChild<QCheckBox *>(QStringLiteral("CBoxstop"))->setChecked(true);
        // CuteButton7 starts the speech test with the stop box ticked.
        w.findChild<QAbstractButton *>(QStringLiteral("CuteButton7"))->click();
        auto *engine = static_cast<RecordingEngine *>(w.speechEngine());
        // Exactly one text was spoken, the test phrase.
        QCOMPARE(engine->texts(), QStringList{QStringLiteral("音声テスト,32秒ﾅﾅｺﾞｰｺﾞｰ")});
        w.closeTiming();
    }

    // The lag limit sits with the voice; a voice change cuts nothing short;
    // what was dropped is counted on the window's top bar.
    void speechLagLimit()
    {
        QTemporaryDir dir;
        Settings settings;
        settings.SpeechMaxLag = 25;
        TFprac w(settings, dir.path(), kMorning, recordedSpeech());
        openPage(w, TFprac::Admin1);
        auto *limit = w.findChild<QSpinBox *>(QStringLiteral("SEmaxlag"));
        // The limit shows with a seconds suffix.
        QCOMPARE(limit->text(), QStringLiteral("25 秒"));
        limit->setValue(0);
        QCOMPARE(settings.SpeechMaxLag, 0);
        // At 0 the box shows a word in place of the number, and the key holds 0.
        QCOMPARE(limit->text(), QStringLiteral("省略しない"));
        limit->setValue(10);
        QCOMPARE(settings.SpeechMaxLag, 10);

        auto *engine = static_cast<RecordingEngine *>(w.speechEngine());
        // The stop count is taken before the pitch change so only stops caused by it would differ.
        const int stops = engine->stops();
        w.findChild<QSlider *>(QStringLiteral("TBvoicem"))->setValue(9);
        QCOMPARE(engine->stops(), stops);

        auto *dropped = w.findChild<QLabel *>(QStringLiteral("LBspeechDropped"));
        QVERIFY(dropped->isHidden());
        AnnouncementQueue &queue = w.controller()->announcements();
        // With the 10 s limit, the passings 60 s and 11 s old are dropped and only the one 1 s old
        // is spoken, hence 2 on the label.
        for (const qint64 ago : {60000, 11000, 1000}) {
            Announcement a;
            a.text = QStringLiteral("ﾀﾅｶ選手,");
            // Ages are set from the queue's own now().
            a.passedAtMs = queue.now() - ago;
            queue.append(a);
        }
        // The label changes only once the event loop runs, so it is polled.
        QTRY_VERIFY(dropped->isVisible());
        QCOMPARE(dropped->text(), QStringLiteral("読み上げ省略 2 件"));
        QCOMPARE(engine->texts().last(), QStringLiteral("ﾀﾅｶ選手,"));
        w.closeTiming();
    }

    // "サウンド設定" shows and hides the panel; the delay field keeps the value
    // in force on a text that is not a number and says so.
    void soundPanel()
    {
        QTemporaryDir dir;
        Settings settings;
        // 120 is the delay in force that a rejected entry must leave in place.
        settings.DelayTime = 120;
        settings.Soundclapz = QStringLiteral("/tmp/clap.wav");
        TFprac w(settings, dir.path(), kMorning, recordedSpeech());
        openPage(w, TFprac::Admin1);
        auto *panel = w.findChild<QWidget *>(QStringLiteral("Plsound"));
        // The print page has a CuteButton16 of its own ("テキストへ書き出し").
        auto *toggle = w.findChild<QWidget *>(QStringLiteral("TabSheet5"))
                           ->findChild<QAbstractButton *>(QStringLiteral("CuteButton16"));
        QVERIFY(panel->isHidden());
        toggle->click();
        QVERIFY(!panel->isHidden());
        QCOMPARE(w.findChild<QLineEdit *>(QStringLiteral("Edit44"))->text(), QStringLiteral("/tmp/clap.wav"));
        typeAndLeave(&w, "Edmp1", QStringLiteral("1秒"));
        QCOMPARE(takeMessages(), QStringList{QStringLiteral("遅延タイムには数値以外は入力できません。")});
        QCOMPARE(settings.DelayTime, 120);
        // The field is reset to the stored 120 rather than keeping the rejected text.
        QCOMPARE(w.findChild<QLineEdit *>(QStringLiteral("Edmp1"))->text(), QStringLiteral("120"));
        // A plain number is taken as given.
        typeAndLeave(&w, "Edmp1", QStringLiteral("250"));
        QCOMPARE(settings.DelayTime, 250);
        toggle->click();
        QVERIFY(panel->isHidden());
        w.closeTiming();
    }

    // Each "サウンド再生" plays its own player (CuteButton23 too); a file that
    // will not open is reported with the player's own words.
    void playButtons_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("file");
        // clang-format off
        QTest::newRow("個人ｾｸｼｮﾝﾍﾞｽﾄ") << "CuteButton17" << "sound1.wav";
        QTest::newRow("個人ﾍﾞｽﾄ") << "CuteButton18" << "sound2.wav";
        QTest::newRow("全体ﾍﾞｽﾄ") << "CuteButton19" << "sound3.wav";
        QTest::newRow("連続Ｌａｐ個人計測ベスト") << "CuteButton22" << "clap.wav";
        QTest::newRow("連続Ｌａｐ計測ベスト") << "CuteButton23" << "clapz.wav";
        // clang-format on
    }

    void playButtons()
    {
        QFETCH(QString, button);
        QFETCH(QString, file);
        QTemporaryDir dir;
        Settings settings;
        // Every sound points into a missing subfolder, so each player fails to open and reports
        // the path it was given.
        settings.Sound1 = dir.filePath(QStringLiteral("missing/sound1.wav"));
        settings.Sound2 = dir.filePath(QStringLiteral("missing/sound2.wav"));
        settings.Sound3 = dir.filePath(QStringLiteral("missing/sound3.wav"));
        settings.Soundclap = dir.filePath(QStringLiteral("missing/clap.wav"));
        settings.Soundclapz = dir.filePath(QStringLiteral("missing/clapz.wav"));
        TFprac w(settings, dir.path(), kMorning, recordedSpeech());
        openPage(w, TFprac::Admin1);
        w.findChild<QWidget *>(QStringLiteral("TabSheet5"))
            ->findChild<QAbstractButton *>(QStringLiteral("CuteButton16"))
            ->click();
        w.findChild<QAbstractButton *>(button)->click();
        const QStringList said = takeMessages();
        // Exactly one message, ending with this button's own file, shows the button reached its
        // own player and no other.
        QCOMPARE(said.size(), 1);
        // On failure the whole message is printed.
        QVERIFY2(said[0].endsWith(QStringLiteral("missing/") + file), qPrintable(said[0]));
        w.closeTiming();
    }

    // "自動日次更新" and its interval arm or stop Timer3 at once; the caption follows.
    void automaticDayChange()
    {
        QTemporaryDir dir;
        Settings settings;
        TFprac w(settings, dir.path(), kMorning, recordedSpeech());
        openPage(w, TFprac::Admin1);
        auto *next = w.findChild<QCheckBox *>(QStringLiteral("CBoxnextd"));
        auto *interval = w.findChild<QSpinBox *>(QStringLiteral("SpEcheck"));
        next->click();
        QCOMPARE(settings.NextDay, 1);
        QVERIFY(w.controller()->automaticDayChange());
        QCOMPARE(w.windowTitle(), QStringLiteral("Morvane - Kyte Practice         自動日次更新モードで実行中"));
        interval->setValue(30);
        QCOMPARE(settings.DayCheck, 30);
        // The interval is kept in minutes and handed to the controller in milliseconds: 30 × 60 ×
        // 1000 = 1,800,000.
        QCOMPARE(w.controller()->dayCheckInterval(), 30 * 60 * 1000);
        // Changing the interval leaves the mode armed.
        QVERIFY(w.controller()->automaticDayChange());
        next->click();
        QCOMPARE(settings.NextDay, 0);
        QVERIFY(!w.controller()->automaticDayChange());
        QCOMPARE(w.windowTitle(), QStringLiteral("Morvane - Kyte Practice"));
        // 200 ends up as 120 in DayCheck, and a changed interval does not rearm the stopped mode.
        interval->setValue(200);
        QCOMPARE(settings.DayCheck, 120);
        QVERIFY(!w.controller()->automaticDayChange());
        w.closeTiming();
    }

    // "言語" goes to the settings file at once; the running window keeps the
    // language it was made in and says when the choice takes effect.
    void languageChoice()
    {
        QTemporaryDir dir;
        const QString ini = DataDir::settingsPath(dir.path());
        QVERIFY(writeFile(ini, settingsFile(QStringLiteral("ja"))));
        Settings settings = SettingsFile::load(ini);
        TFprmain launcher(settings, dir.path(), kMorning);
        TFprac w(settings, dir.path(), kMorning, recordedSpeech());
        openPage(w, TFprac::Admin1);
        auto *japanese = w.findChild<QAbstractButton *>(QStringLiteral("RGlanguage0"));
        auto *english = w.findChild<QAbstractButton *>(QStringLiteral("RGlanguage1"));
        QVERIFY(japanese->isChecked());
        auto *note = w.findChild<QLabel *>(QStringLiteral("LBlanguageNote"));
        QVERIFY(note->isVisible());
        QCOMPARE(note->text(), QStringLiteral("次に計測画面を起動したときから切り替わります。"));
        // The note's grandparent is taken as the page whose texts are snapshotted.
        QWidget *page = note->parentWidget()->parentWidget();
        const QStringList before = shownTexts(page);

        english->click();
        QCOMPARE(settings.Language, QStringLiteral("en"));
        // The file is written after the click returns, so it is polled for up to 5 s; the CRLF on
        // both sides shows the key stands on its own line with exactly that value.
        QTRY_VERIFY_WITH_TIMEOUT(readFile(ini).contains("\r\nLanguage=en\r\n"), 5000);
        QCOMPARE(SettingsFile::load(ini).Language, QStringLiteral("en"));
        // Rewriting the file keeps the other program's section.
        QVERIFY(readFile(ini).contains("[Other]\r\nKey=1\r\n"));
        // Nothing shown under the page changes, tooltips included.
        QCOMPARE(shownTexts(page), before);

        japanese->click();
        // Switching back is also polled, and loading the file checks what was written rather than
        // the settings object.
        QTRY_COMPARE_WITH_TIMEOUT(SettingsFile::load(ini).Language, QStringLiteral("ja"), 5000);
        w.closeTiming();
    }

    // The page shows the folder's language, and a file whose language is not
    // touched is written back byte for byte, an unknown choice included.
    void unchangedLanguageKeepsTheFile_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("checked");
        const QByteArray plain = settingsFile(QStringLiteral("ja"));
        // Japanese writes no Language key, so this row stands for a file where the language was
        // never chosen.
        QVERIFY(!plain.contains("Language"));
        QTest::newRow("never chosen") << plain << "RGlanguage0";
        QTest::newRow("English") << settingsFile(QStringLiteral("en")) << "RGlanguage1";
        // An unknown code shows as Japanese on the page yet must still come back unchanged in the
        // file.
        QTest::newRow("unknown") << settingsFile(QStringLiteral("fr")) << "RGlanguage0";
    }
    void unchangedLanguageKeepsTheFile()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, checked);
        QTemporaryDir dir;
        const QString ini = DataDir::settingsPath(dir.path());
        QVERIFY(writeFile(ini, file));
        Settings settings = SettingsFile::load(ini);
        TFprmain launcher(settings, dir.path(), kMorning);
        {
            TFprac w(settings, dir.path(), kMorning, recordedSpeech());
            openPage(w, TFprac::Admin1);
            QVERIFY(w.findChild<QAbstractButton *>(checked)->isChecked());
            w.closeTiming();
        }
        launcher.shutDown();
        // Byte for byte: any rewrite that reorders, drops or adds a line fails here.
        QCOMPARE(readFile(ini), file);
    }

    // The decoder commands by hand, on a pty; the port settings are kept for
    // the next opening.
    void decoderControls()
    {
        QTemporaryDir dir;
        Settings settings;
        Pty decoder;
        // An empty path means no pty could be opened.
        QVERIFY(!decoder.path.isEmpty());
        TFprac w(settings, dir.path(), kMorning, recordedSpeech(decoder.path));
        openPage(w, TFprac::Admin1);
        decoder.releaseSlave();
        QByteArray sent;
        // Reads are gathered until the clock command sent on opening arrives, since one read may
        // return only part of it.
        QTRY_VERIFY((sent += decoder.readAvailable()).contains("\x01?,,0,9,36000,\r\n"));

        auto *protocol = w.findChild<QAbstractButton *>(QStringLiteral("CuteButton8"));
        protocol->click(); // no decoder ID: nothing is sent
        // The decoder ID is stored as soon as the field is left.
        typeAndLeave(&w, "Edit15", QStringLiteral("101"));
        QCOMPARE(settings.DcID, QStringLiteral("101"));
        w.findChild<QLineEdit *>(QStringLiteral("Edit16"))->setText(QStringLiteral("3"));
        // The same button now sends the command, with the ID 101 in it.
        protocol->click();
        const QByteArray manual("\x01?,101,0,37,3,5291893\r\n");
        QByteArray got;
        QTRY_VERIFY((got += decoder.readAvailable()).size() >= manual.size());
        // Exact equality also proves the earlier click without an ID wrote nothing.
        QCOMPARE(got, manual);

        auto *timeSet = w.findChild<QAbstractButton *>(QStringLiteral("CuteButton29"));
        QVERIFY(timeSet->isHidden());
        // A click on Edit16 shows the Time set button and a second click hides it again.
        QTest::mouseClick(w.findChild<QLineEdit *>(QStringLiteral("Edit16")), Qt::LeftButton);
        QVERIFY(!timeSet->isHidden());
        timeSet->click();
        const QByteArray clock("\x01?,,0,9,36000,\r\n");
        got.clear();
        QTRY_VERIFY((got += decoder.readAvailable()).size() >= clock.size());
        QCOMPARE(got, clock);
        QTest::mouseClick(w.findChild<QLineEdit *>(QStringLiteral("Edit16")), Qt::LeftButton);
        QVERIFY(timeSet->isHidden());

        w.findChild<QAbstractButton *>(QStringLiteral("RGport2"))->click();
        QCOMPARE(settings.Pcom1, 2);
        w.findChild<QAbstractButton *>(QStringLiteral("CkBgps"))->click();
        QCOMPARE(settings.GPS, 1);
        w.closeTiming();
    }

    // The commands given by hand reach the decoder journal like the automatic
    // ones, and Time set starts the decoder's clock over as the automatic clock
    // command does: the journal replays to the same day.
    void manualCommandsAreJournalled()
    {
        QTemporaryDir dir;
        // The same two riders are registered here and again in the replay folder, so both days
        // share their rider list.
        const QList<RiderRow> riders{{QStringLiteral("1000001"), QStringLiteral("R1"), QStringLiteral("ｱ"), "1"},
                                     {QStringLiteral("1000002"), QStringLiteral("R2"), QStringLiteral("ｲ"), "2"}};
        registerRiders(dir.path(), riders);
        // Ordered by uc so the live and replayed rows line up row for row.
        const QString stored = QStringLiteral("select tpid, ptimev, lap, ltimev from practice2 order by uc");
        Settings settings;
        const QByteArray manual("\x01?,101,0,37,3,5291893\r\n");
        {
            Pty decoder;
            TFprac w(settings, dir.path(), kMorning, recordedSpeech(decoder.path));
            openPage(w, TFprac::Admin1);
            decoder.releaseSlave();
            QByteArray heard;
            QTRY_VERIFY((heard += decoder.readAvailable()).contains("\x01?,,0,9,36000,\r\n"));
            QVERIFY(decoder.send(decoderLine("1000001", 36000.5) + decoderLine("1000002", 36001.0, 2) +
                                 decoderLine("1000001", 36012.25, 3)));
            // Up to 10 s for the three passings to be stored before the commands are given.
            QTRY_COMPARE_WITH_TIMEOUT(peekRows(dir.path(), QStringLiteral("select count(*) from practice")).value(0),
                                      QStringLiteral("3"), 10000);

            typeAndLeave(&w, "Edit15", QStringLiteral("101"));
            w.findChild<QLineEdit *>(QStringLiteral("Edit16"))->setText(QStringLiteral("3"));
            w.findChild<QAbstractButton *>(QStringLiteral("CuteButton8"))->click();
            QTest::mouseClick(w.findChild<QLineEdit *>(QStringLiteral("Edit16")), Qt::LeftButton);
            w.findChild<QAbstractButton *>(QStringLiteral("CuteButton29"))->click();
            heard.clear();
            // After Time set the clock command carries the decoder ID typed into Edit15.
            QTRY_VERIFY((heard += decoder.readAvailable()).contains("\x01?,101,0,9,36000,\r\n"));
            // The decoder counts from the new clock.
            QVERIFY(decoder.send(decoderLine("1000002", 36002.5, 4) + decoderLine("1000001", 36011.0, 5) +
                                 decoderLine("1000002", 36014.75, 6)));
            QTRY_COMPARE_WITH_TIMEOUT(peekRows(dir.path(), QStringLiteral("select count(*) from practice")).value(0),
                                      QStringLiteral("6"), 10000);
            w.closeTiming();
        }
        // The rows of the live day, kept to compare with the replay.
        const QStringList live = peekRows(dir.path(), stored);
        QCOMPARE(live.size(), 6);

        // The journal for the day of the kMorning clock, inside the data folder's journal folder.
        const QString journal =
            QDir(DecoderJournal::folderIn(dir.path())).filePath(DecoderJournal::fileName(kMorning.today()));
        QFile f(journal);
        QVERIFY(f.open(QIODevice::ReadOnly));
        JournalReader reader(f);
        QString why;
        // If the header is refused, why holds the reason and is printed.
        QVERIFY2(reader.readHeader(&why), qPrintable(why));
        QList<QByteArray> sent;
        // Only the sent entries are kept, each as its kind word and its bytes, in journal order.
        while (const std::optional<JournalEntry> e = reader.next())
            if (e->kind == JournalEntry::Sent)
                sent << e->what + ' ' + e->bytes;
        // In order: the clock command from opening, the manual protocol command, then the clock
        // command from Time set.
        QCOMPARE(sent, (QList<QByteArray>{"clock \x01?,,0,9,36000,\r\n", "protocol " + manual,
                                          "clock \x01?,101,0,9,36000,\r\n"}));

        // A fresh folder with the same riders, so the replay starts from an empty day.
        QTemporaryDir again;
        registerRiders(again.path(), riders);
        QString errors;
        QTextStream err(&errors);
        // 0 means the replay ran through; any errors go to the errors string.
        QCOMPARE(runReplay(again.path(), journal, {}, kMorning, err), 0);
        // Replaying the journal must rebuild the same six rows, lap and time fields included.
        QCOMPARE(peekRows(again.path(), stored), live);
    }
};

// Widgets need a full application object.
QTEST_MAIN(TestAdmin1Page)
#include "tst_admin1page.moc"
