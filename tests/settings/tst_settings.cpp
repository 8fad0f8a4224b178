/*
 * Checks how SettingsFile reads and writes the INI settings file. A missing file gives the
 * Settings() defaults, a file written by the Windows program is read and written back byte for
 * byte, and each key falls back to its default when its value is unusable. Files are CP932 with CR
 * LF, which ini() produces from plain text, and yomi() builds the 100-entry Yomi list. Saving
 * keeps lines and bytes the program does not own and can leave a .bak copy; unusable lap limits
 * are reported through a problems list; DataDir picks, checks and creates the data folder.
 */
#include "common/cp932.h"
#include "settings/datadir.h"
#include "settings/settings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>

namespace {

QByteArray windowsFile()
{
    // TEST_DATA_DIR comes from the build; several tests need this fixture, so without it the run
    // stops with qFatal.
    QFile f(QStringLiteral(TEST_DATA_DIR "/Lapdesk-windows.ini"));
    if (!f.open(QIODevice::ReadOnly))
        qFatal("fixture missing");
    return f.readAll();
}

// An INI text as the Windows program wrote it: CP932 with CR LF.
QByteArray ini(const QString &text)
{
    QString t = text;
    // LF becomes CR LF before encoding, so test texts can be written with plain line feeds.
    t.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    return Cp932::encode(t);
}

QStringList yomi(std::initializer_list<const char *> head, const char *rest)
{
    QStringList l;
    for (const char *h : head)
        l << QLatin1String(h);
    // Pads with rest up to the list's 100 entries: yomi({"1","0"}, "1") gives 1, then 0, then 98
    // ones.
    while (l.size() < 100)
        l << QLatin1String(rest);
    return l;
}

} // namespace

class TestSettings : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void missingFileGivesDefaults()
    {
        QTemporaryDir dir;
        const Settings s = SettingsFile::load(dir.filePath(QStringLiteral("Lapdesk.ini")));
        // A missing file is not an error: load gives the defaults, and their values are checked
        // below.
        QCOMPARE(s, Settings());
        QCOMPARE(s.Mint, QStringLiteral("5"));
        QCOMPARE(s.Maxt, QStringLiteral("15"));
        QCOMPARE(s.Wssbest, QStringLiteral("ﾍﾞｽ。"));
        QCOMPARE(s.Wsabest, QStringLiteral("ﾍﾞｽﾄﾗｯﾌﾟ,ｵﾌﾞｵｰﾙ。"));
        QCOMPARE(s.Dbg7j, 15244797);
        QCOMPARE(s.Infocolor, 0x804000);
        QCOMPARE(s.Clapsu, 3);
        QCOMPARE(s.DayCheck, 10);
        // 100 entries, all '1'.
        QCOMPARE(s.Yomi, yomi({}, "1"));
    }

    // The default info text is shown in the program's language, while the
    // file keeps it as it is; a text the track wrote is shown as written.
    void infoTextShownInEnglish()
    {
        QTranslator english;
        QVERIFY2(english.load(QStringLiteral(KYTE_EN_QM)), KYTE_EN_QM);
        // Installed on the application so infoTextShown can translate; the scope guard removes it
        // when the test ends, and the other tests see untranslated text.
        QCoreApplication::installTranslator(&english);
        const auto japaneseAgain = qScopeGuard([&english] { QCoreApplication::removeTranslator(&english); });
        Settings s;
        QCOMPARE(s.infoTextShown(),
                 QStringLiteral("You can write anything here. Right-click on the text to change it."));
        // The saved bytes still hold the Japanese default, because translation changes only what
        // is shown.
        QVERIFY(Cp932::decode(SettingsFile::toBytes(s))
                    .contains(QStringLiteral("この部分は自由に書き換えが出来ます。文字上を右クリックしてください。")));
        // A text the track set is shown as written, whether a translator is installed or not.
        s.InfoText = QStringLiteral("本日は①番コース");
        QCOMPARE(s.infoTextShown(), QStringLiteral("本日は①番コース"));
    }

    void windowsFileLoads()
    {
        // fromBytes parses bytes directly, with no file on disk.
        const Settings s = SettingsFile::fromBytes(windowsFile());
        QCOMPARE(s.Pcom1, 2);
        QCOMPARE(s.Mint, QStringLiteral("4.5"));
        QCOMPARE(s.Wsbest, QStringLiteral("ﾍﾞｽﾄ。"));
        // A Windows path containing a blank comes through as plain text, backslashes included.
        QCOMPARE(s.Img1, QStringLiteral("C:\\Orvik Apli\\Lapdesk\\head.bmp"));
        QCOMPARE(s.Img2, QString());
        QCOMPARE(s.ClPage, 12632256);
        QCOMPARE(s.Clapsu, 4);
        QCOMPARE(s.Clapbestz, 1);
        QCOMPARE(s.Sndchoiceclapz, 1);
        QCOMPARE(s.Wsclapz, QStringLiteral("連続ラップベスト"));
        QCOMPARE(s.GDp6, 3);
        QCOMPARE(s.InfoText, QStringLiteral("本日は①番コース、㈱髙橋模型様ご提供～"));
        QCOMPARE(s.Infofont, QStringLiteral("ＭＳ Ｐゴシック"));
        QCOMPARE(s.GPS, 1);
        QStringList expectedYomi = yomi({"1", "0"}, "1");
        // The fixture's last entry, index 99, is 0.
        expectedYomi[99] = QStringLiteral("0");
        QCOMPARE(s.Yomi, expectedYomi);
        // These results line up with lap n reading Yomi[n-1]: lap 2 meets the 0 at index 1, lap 3
        // a 1, lap 100 the 0 at index 99, and lap 101 lies past the list and says nothing.
        QVERIFY(!s.sayTotalAtLap(2));
        QVERIFY(s.sayTotalAtLap(3));
        QVERIFY(!s.sayTotalAtLap(100));
        QVERIFY(!s.sayTotalAtLap(101));
    }

    // A complete file written by the Windows program is written back byte
    // for byte, whether over itself or as a new file.
    void windowsFileSavesUnchanged()
    {
        const QByteArray original = windowsFile();
        const Settings s = SettingsFile::fromBytes(original);
        // Writing over the original's own bytes and writing from nothing must both give the
        // fixture exactly.
        QCOMPARE(SettingsFile::toBytes(s, original), original);
        QCOMPARE(SettingsFile::toBytes(s), original);
    }

    void values_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("mint");
        QTest::addColumn<QString>("maxt");
        QTest::addColumn<int>("speed");
        QTest::addColumn<int>("clapsu");
        // clang-format off
        QTest::newRow("Mint 0 and empty Maxt") << "[Env]\nMint=0\nMaxt=\n" << "5" << "15" << 5 << 3;
        // A Mint or Maxt of 0 or empty falls back to 5 and 15; Speed and Clapsu keep 5 and 3 when
        // they are absent.
        QTest::newRow("empty Mint and Maxt 0") << "[Env]\nMint=\nMaxt=0\n" << "5" << "15" << 5 << 3;
        // A decimal minimum is kept as the text '3.5'.
        QTest::newRow("decimal minimum") << "[Env]\nMint=3.5\nMaxt=12\n" << "3.5" << "12" << 5 << 3;
        // Section and key names match in any case.
        QTest::newRow("keys in any case") << "[ENV]\nmint=7\nSPEED=9\nclapsu=2\n" << "7" << "15" << 9 << 2;
        // The file spells Clapsu's key as CLapsu.
        QTest::newRow("CLapsu as saved") << "[Env]\nCLapsu=4\n" << "5" << "15" << 5 << 4;
        // A value that is not a number, or is empty, gives the default.
        QTest::newRow("not a number gives the default") << "[Env]\nSpeed=fast\nCLapsu=\n" << "5" << "15" << 5 << 3;
        // Blanks around the key and the value are dropped before the number is read.
        QTest::newRow("number with blanks") << "[Env]\nSpeed = 8 \n" << "5" << "15" << 8 << 3;
        // Both '$A' and '0x2' are read as hexadecimal, giving 10 and 2.
        QTest::newRow("hexadecimal") << "[Env]\nSpeed=$A\nCLapsu=0x2\n" << "5" << "15" << 10 << 2;
        // A number beyond int range gives the default rather than a wrapped value.
        QTest::newRow("number too large") << "[Env]\nSpeed=99999999999\n" << "5" << "15" << 5 << 3;
        // Speed under another section is not the Env key.
        QTest::newRow("key in the wrong section") << "[Dppl]\nSpeed=1\n" << "5" << "15" << 5 << 3;
        // The last line may lack its line end.
        QTest::newRow("LF line ends") << "[Env]\nSpeed=2" << "5" << "15" << 2 << 3;
        // Lines that are neither a section nor a key with a value are passed over: '[Env' without
        // its bracket, '=7' with no key, raw bytes and ']]]'. Speed and Mint under the real [Env]
        // are still read.
        QTest::newRow("garbage lines around the keys") << "\x01\x02junk\n[Env\n=7\n[Env]\nno equals sign\n\xff\xfe\xfd\nSpeed=6\n]]]\nMint=4\n" << "4" << "15" << 6 << 3;
        // clang-format on
    }
    void values()
    {
        QFETCH(QString, file);
        // ini() first turns the text into CP932 with CR LF.
        const Settings s = SettingsFile::fromBytes(ini(file));
        QTEST(s.Mint, "mint");
        QTEST(s.Maxt, "maxt");
        QTEST(s.Speed, "speed");
        QTEST(s.Clapsu, "clapsu");
    }

    // The riders' display keys appear in the file once they leave their
    // defaults, and come back as saved.
    void displayKeysOnlyOnceSet()
    {
        Settings s;
        // At its default, BigFull is not written at all.
        QVERIFY(!SettingsFile::toBytes(s).contains("BigFull"));
        s.BigFull = 1;
        s.BigScreen = 2;
        const Settings back = SettingsFile::fromBytes(SettingsFile::toBytes(s));
        QCOMPARE(back.BigFull, 1);
        QCOMPARE(back.BigScreen, 2);
        s.BigFull = 0;
        // Once the file has the key it stays there, even back at its default: with the earlier
        // bytes as the base, toBytes writes BigFull=0.
        QVERIFY(SettingsFile::toBytes(s, SettingsFile::toBytes(back)).contains("BigFull=0"));
    }

    void yomiReading_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("entries");
        // '1,0,1' ends in 1, so that value fills entries 3 to 100.
        QTest::newRow("short list repeats its last value") << "1,0,1" << yomi({"1", "0"}, "1");
        QTest::newRow("one value") << "0" << yomi({}, "0");
        // A trailing comma makes the last value empty, and that empty value fills the rest.
        QTest::newRow("trailing comma leaves the rest empty") << "1,0," << yomi({"1", "0"}, "");
        // 120 entries are cut to 100.
        QTest::newRow("more than 100 entries") << QString(QStringLiteral("0,").repeated(120)) << yomi({}, "0");
    }
    void yomiReading()
    {
        QFETCH(QString, text);
        QTEST(SettingsFile::parseYomi(text), "entries");
    }

    void yomiWriting()
    {
        Settings s = SettingsFile::fromBytes(ini(QStringLiteral("[Env]\nYomi=1,0,1\n")));
        const QString text = Cp932::decode(SettingsFile::toBytes(s));
        const QString line = text.split(QStringLiteral("\r\n")).filter(QStringLiteral("Yomi=")).value(0);
        // Written out in full: 100 entries, each followed by a comma, that is 1, 0 and then 98
        // ones.
        QCOMPARE(line, QStringLiteral("Yomi=1,0,") + QStringLiteral("1,").repeated(98));
    }

    void clapsuIsWrittenAsCLapsu()
    {
        Settings s;
        s.Clapsu = 4;
        const QByteArray bytes = SettingsFile::toBytes(s);
        // Written between CR LFs with this casing, and with no other spelling anywhere in the
        // file.
        QVERIFY(bytes.contains("\r\nCLapsu=4\r\n"));
        QVERIFY(!bytes.contains("Clapsu="));
        QCOMPARE(SettingsFile::fromBytes(bytes).Clapsu, 4);
    }

    void saveAndLoadGiveTheSameSettings()
    {
        Settings s;
        s.Pcom1 = 8;
        s.Mint = QStringLiteral("3.5");
        s.Keisyo = QStringLiteral(" さん ");    // blanks that trimming would lose
        s.Wsclapz = QStringLiteral("\"連続\""); // quotes that reading would strip
        // A lone quote as a whole value must come back as written.
        s.DcID = QStringLiteral("'");
        // CP932 extension characters and an '=' inside a value.
        s.InfoText = QStringLiteral("①㈱髙～ ﾃｽﾄ=値");
        s.Clapbestz = 1;
        s.Sndchoiceclapz = 1;
        s.Clapsu = 5;
        s.Dbg7c = -1;
        s.GPS = 1;
        s.PortDevice = QStringLiteral("/dev/serial/by-id/usb-FTDI_FT232R_A10K-if00-port0");
        // Unlike Mint, this key keeps 0 as a value instead of falling back to its default.
        s.SpeechMaxLag = 0;
        s.Yomi = yomi({"0", "1", "0"}, "1");

        QTemporaryDir dir;
        const QString path = DataDir::settingsPath(dir.path());
        QCOMPARE(SettingsFile::save(s, path), QString());
        // The loaded settings compare equal to s, field by field.
        QCOMPARE(SettingsFile::load(path), s);
        // Nothing else is left in the folder, neither a temporary nor a backup file.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("Lapdesk.ini")});
    }

    void saveKeepsLinesThatAreNotOurs()
    {
        QTemporaryDir dir;
        const QString path = DataDir::settingsPath(dir.path());
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // A comment line, an unknown key in Env and another section, none of which the program
        // owns.
        f.write(ini(QStringLiteral("; track notes\n[Env]\nSpeed=3\nOldKey=keep me\n[Other]\nx=1\n")));
        f.close();

        Settings s = SettingsFile::load(path);
        QCOMPARE(s.Speed, 3);
        s.Speed = 6;
        QCOMPARE(SettingsFile::save(s, path), QString());

        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString text = Cp932::decode(f.readAll());
        // Speed is rewritten on its old line, between the comment and the unknown key.
        QVERIFY(text.startsWith(QStringLiteral("; track notes\r\n[Env]\r\nSpeed=6\r\nOldKey=keep me\r\n")));
        QVERIFY(text.contains(QStringLiteral("[Other]\r\nx=1\r\n")));
        // The changed key is not also appended a second time.
        QCOMPARE(text.count(QStringLiteral("Speed=")), 1);
    }

    // Lines the program does not own go back byte for byte, whatever they
    // hold; only the key that changed is written anew.
    void foreignBytesSurviveASave_data()
    {
        QTest::addColumn<QByteArray>("foreign");
        QTest::newRow("no CP932 in a comment") << QByteArray("; \x80\xA0\xFD\xFE\xFF notes");
        QTest::newRow("unknown key, cut double byte") << QByteArray("Extra=\x82\xA0\x82");
        QTest::newRow("UTF-8 in a comment") << QByteArray("; \xE3\x83\x88\xE3\x83\xA9\xE3\x83\x83\xE3\x82\xAF");
        // 64 KiB of generated bytes. Because 131 is odd, i*131+7 modulo 256 passes through every
        // byte value once in each 256 bytes. '\n' becomes 'x' here and '\r' becomes 'y' below, so
        // the block stays a single line with no line ends.
        QByteArray garbage(64 * 1024, Qt::Uninitialized);
        for (int i = 0; i < garbage.size(); ++i)
            garbage[i] = char((i * 131 + 7) % 256 == '\n' ? 'x' : (i * 131 + 7) % 256);
        QTest::newRow("binary garbage") << garbage.replace('\r', 'y');
    }

    void foreignBytesSurviveASave()
    {
        QFETCH(QByteArray, foreign);
        QTemporaryDir dir;
        const QString path = DataDir::settingsPath(dir.path());
        // The foreign line sits between two keys the program owns.
        const QByteArray before = "[Env]\r\nSpeed=3\r\n" + foreign + "\r\nVol=4\r\n";
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(before);
        f.close();

        Settings s = SettingsFile::load(path);
        s.Speed = 6;
        // With true as the third argument, the save also keeps the previous bytes in path.bak, as
        // checked below.
        QCOMPARE(SettingsFile::save(s, path, true), QString());
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray after = f.readAll();
        f.close();
        // Only the start is compared, because the save may add lines after Vol; Speed changed
        // while the foreign bytes did not.
        QVERIFY(after.startsWith("[Env]\r\nSpeed=6\r\n" + foreign + "\r\nVol=4\r\n"));
        QFile bak(path + QStringLiteral(".bak"));
        QVERIFY(bak.open(QIODevice::ReadOnly));
        QCOMPARE(bak.readAll(), before);
        // The foreign line does not stop the changed key from reading back.
        QCOMPARE(SettingsFile::load(path).Speed, 6);
    }

    // A lap limit no timing can use is refused at load, the default kept and
    // the reason given; a usable one passes untouched and unremarked.
    void unusableLapLimits_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("loaded");
        QTest::addColumn<QString>("quoted");
        // clang-format off
        QTest::newRow("huge Maxt") << "Maxt" << "1e308" << "15" << "1e308";
        // NaN, infinity, negative values, words and values too large to use each fall back to the
        // default and add one problem.
        QTest::newRow("nan Mint") << "Mint" << "nan" << "5" << "nan";
        QTest::newRow("inf Maxt") << "Maxt" << "inf" << "15" << "inf";
        QTest::newRow("negative Mint") << "Mint" << "-2.5" << "5" << "-2.5";
        QTest::newRow("words Maxt") << "Maxt" << "abc" << "15" << "abc";
        // A positive decimal loads unchanged and adds no problem.
        QTest::newRow("decimal Mint is fine") << "Mint" << "3.25" << "3.25" << "3.25";
        // A line of any length: the message quotes its start and says how long it is.
        QTest::newRow("70,000 digits Maxt") << "Maxt" << QString(70000, u'9') << "15" << QStringLiteral("99999999999999999999…（70000 文字）");
        // The quote keeps only the first 20 characters, followed by an ellipsis and the full
        // length: 300 characters become 20 plus （300 文字）.
        QTest::newRow("long Japanese Mint") << "Mint" << QString(300, u'秒') << "5" << QString(20, u'秒') + QStringLiteral("…（300 文字）");
        // clang-format on
    }

    void unusableLapLimits()
    {
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(QString, loaded);
        QFETCH(QString, quoted);
        // fromBytes fills this list when given it, with one message for each refused value.
        QStringList problems;
        const Settings s = SettingsFile::fromBytes(ini(QStringLiteral("[Env]\n%1=%2\n").arg(key, value)), &problems);
        QCOMPARE(key == QStringLiteral("Mint") ? s.Mint : s.Maxt, loaded);
        // A value that loaded as written is the usable case.
        if (loaded == value) {
            QVERIFY(problems.isEmpty());
        } else {
            QCOMPARE(problems.size(), 1);
            // The message names the key and quotes the value between 「 and 」.
            QVERIFY2(problems[0].contains(key) && problems[0].contains(QStringLiteral("「%1」").arg(quoted)),
                     qPrintable(problems[0].left(300)));
            // The message stays under 120 characters however long the value is, so 70,000 digits
            // cannot flood it.
            QVERIFY2(problems[0].size() < 120, qPrintable(problems[0].left(300)));
        }
    }

    void failedSaveSaysWhy()
    {
        QTemporaryDir dir;
        // Saving into a folder that does not exist returns a reason rather than an empty string.
        QVERIFY(!SettingsFile::save(Settings(), dir.filePath(QStringLiteral("missing/Lapdesk.ini"))).isEmpty());
    }

    void dataDirChoice_data()
    {
        QTest::addColumn<QString>("commandLine");
        QTest::addColumn<QString>("environment");
        QTest::addColumn<QString>("expected");
        // clang-format off
        QTest::newRow("command line wins") << "/tmp/a" << "/tmp/b" << "/tmp/a";
        // With the command line empty the environment value is used, and its trailing slash is
        // dropped.
        QTest::newRow("environment") << "" << "/tmp/b/" << "/tmp/b";
        // A relative name resolves against the current directory.
        QTest::newRow("relative") << "track" << "" << QDir::current().filePath(QStringLiteral("track"));
        // clang-format on
    }
    void dataDirChoice()
    {
        QFETCH(QString, commandLine);
        QFETCH(QString, environment);
        QTEST(DataDir::resolve(commandLine, environment), "expected");
    }

    // A folder that cannot be used is told in words: a file of that name, a
    // place nobody may create (even root cannot write under /proc).
    void dataDirThatCannotBeUsed()
    {
        QTemporaryDir dir;
        // prepare creates missing parent folders as well, and answers an empty string once the
        // folder is ready.
        QVERIFY(DataDir::prepare(dir.filePath(QStringLiteral("new/track"))).isEmpty());
        QVERIFY(QDir(dir.filePath(QStringLiteral("new/track"))).exists());
        QFile file(dir.filePath(QStringLiteral("a-file")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        // A path that names an existing file is refused with a message saying it is a file.
        QVERIFY2(DataDir::prepare(file.fileName()).contains(QStringLiteral("はファイルです")),
                 qPrintable(DataDir::prepare(file.fileName())));
        // Nothing can be created under /proc, whoever runs the test, so the message says the
        // folder cannot be created.
        QVERIFY(DataDir::prepare(QStringLiteral("/proc/kyte-practice")).contains(QStringLiteral("作成できません")));
    }

    void defaultDataDirFollowsXdg()
    {
        // Set for the rest of the process; with neither a command line nor an environment value,
        // resolve uses XDG_DATA_HOME plus the program's folder name.
        qputenv("XDG_DATA_HOME", "/tmp/xdg-test");
        QCOMPARE(DataDir::resolve({}, {}), QStringLiteral("/tmp/xdg-test/kyte-practice"));
    }
};

QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
