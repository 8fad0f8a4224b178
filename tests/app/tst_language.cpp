// The program's language: --lang, the data folder's setting, the system's for
// a new folder. English for the command line and the reports; the files
// other programs read stay the same bytes in both languages.
#include "../reports/archive.h"
#include "common/cp932.h"
#include "ptypair.h"
#include "reportrun.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

namespace {

// The transponder ID of the one rider in the shared archive; initTestCase gives it laps on three
// days and a registered name, and every report and export row asks for it.
const QString kA = QStringLiteral("1000001");

// What runIn hands back from a finished run: the exit code and both channels decoded as UTF-8.
struct Output {
    int code = -1;
    QString out;
    QString err;
};

// The program with the system's locale set to `locale`, no display.
Output runIn(const QString &locale, const QStringList &args)
{
    QProcess p;
    // The caller's environment is copied and then trimmed, so the child inherits everything except
    // what the next lines remove or force.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // With neither display variable set the program finds no screen, which is how the window row
    // of badLanguage runs "without a screen".
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    // Dropped so that a data folder set in the caller's environment does not reach the program;
    // only the --data-dir in the arguments applies.
    env.remove(QStringLiteral("KYTE_DATA_DIR"));
    // LC_ALL overrides every other locale variable, so the row's locale is the system language the
    // program sees.
    env.insert(QStringLiteral("LC_ALL"), locale);
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(KYTE_BIN), args);
    // A run that hangs for a minute aborts the whole test binary through qFatal instead of
    // returning a half-read Output.
    if (!p.waitForFinished(60000))
        qFatal("kyte-practice did not finish");
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

// Returns an empty array when the file cannot be opened, so a missing file and an empty file look
// the same to the byte comparisons that use it.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    // WriteOnly truncates any file already at the path, so the file afterwards holds exactly
    // `bytes`.
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Matches one character from CJK punctuation, hiragana and katakana (U+3000–U+30FF), the common
// ideographs (U+4E00–U+9FFF) or the halfwidth and fullwidth forms (U+FF00–U+FFEF), so halfwidth
// katakana such as ｱ count as Japanese too.
const QRegularExpression kJapanese(QStringLiteral("[\\x{3000}-\\x{30ff}\\x{4e00}-\\x{9fff}\\x{ff00}-\\x{ffef}]"));

} // namespace

// Each slot runs the built program as a child process; the archive made once in initTestCase is
// the data folder for the report, message and file tests.
class TestLanguage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // The first day's best lap is 11111, which the laps report shows as 11.111 under its
        // best-ever heading.
        m_archive.run(kA, QDate(2011, 12, 24), 1, {12345, 11111, 13000});
        m_archive.run(kA, QDate(2011, 12, 25), 2, {12000, 12500, 11800});
        // A day with a struck-out lap.
        m_archive.add({kA, QDate(2011, 12, 26), 0, 0, 1});
        m_archive.add({kA, QDate(2011, 12, 26), 1, 12300, 1, QStringLiteral("1")});
        // The name has a space between family and given name; reports are compared with spaces
        // removed, hence 山田太郎 in the expected strings.
        m_archive.db.exec(QStringLiteral("insert into puser (tpid,uname,unamek,payd,clas) values (?,?,?,'Y','A')"),
                          {kA, QStringLiteral("山田 太郎"), QStringLiteral("ﾔﾏﾀﾞﾀﾛｳ")});
    }

    // Which language --help speaks: the option, else the folder's setting,
    // else (a new folder) the system's when it is English.
    void helpLanguage_data()
    {
        QTest::addColumn<QString>("setting"); // Lapdesk.ini's [Kyte] Language; null: no file
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<bool>("english");
        // clang-format off
        QTest::newRow("new folder, C locale")        << QString()   << "C.UTF-8"     << QStringList{}                 << false;
        // For a new folder only an English locale turns the help English: en_US here, while
        // C.UTF-8 and de_DE stay Japanese and --lang ja beats en_GB.
        QTest::newRow("new folder, English system")  << QString()   << "en_US.UTF-8" << QStringList{}                 << true;
        QTest::newRow("new folder, German system")   << QString()   << "de_DE.UTF-8" << QStringList{}                 << false;
        QTest::newRow("new folder, --lang ja")       << QString()   << "en_GB.UTF-8" << QStringList{"--lang", "ja"}   << false;
        QTest::newRow("folder set to en")            << "en"        << "C.UTF-8"     << QStringList{}                 << true;
        QTest::newRow("folder set to en, --lang=ja") << "en"        << "C.UTF-8"     << QStringList{"--lang=ja"}      << false;
        QTest::newRow("folder set to ja, English")   << "ja"        << "en_US.UTF-8" << QStringList{}                 << false;
        QTest::newRow("folder set to ja, --lang en") << "ja"        << "C.UTF-8"     << QStringList{"--lang", "en"}   << true;
        // An empty setting writes Lapdesk.ini with only its [Env] section, so the folder is not
        // new and an English system does not make it English.
        QTest::newRow("old folder without the key")  << ""          << "en_US.UTF-8" << QStringList{}                 << false;
        // An unknown value in the folder's setting is not an error here: --help still exits 0, in
        // Japanese, unlike --lang fr in badLanguage.
        QTest::newRow("unknown setting")             << "fr"        << "en_US.UTF-8" << QStringList{}                 << false;
        // clang-format on
    }
    void helpLanguage()
    {
        QFETCH(QString, setting);
        QFETCH(QString, locale);
        QFETCH(QStringList, args);
        QFETCH(bool, english);
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("track"));
        // The folder is made only when a setting is given; with a null setting it does not exist
        // before the run, which the last check relies on.
        if (!setting.isNull()) {
            QVERIFY(QDir().mkpath(folder));
            QByteArray ini = "[Env]\r\nPcom1=0\r\n";
            if (!setting.isEmpty())
                ini += "[Kyte]\r\nLanguage=" + setting.toLatin1() + "\r\n";
            writeFile(folder + QStringLiteral("/Lapdesk.ini"), ini);
        }
        // --help comes after the row's arguments, so any --lang among them is parsed in the same
        // run.
        const Output r = runIn(locale, QStringList{"--data-dir", folder} + args + QStringList{"--help"});
        QCOMPARE(r.code, 0);
        // Exactly one help text must appear: the English line when english is true, the Japanese
        // line when it is false.
        QCOMPARE(r.out.contains(QStringLiteral("Displays this help.")), english);
        QCOMPARE(r.out.contains(QStringLiteral("この使い方を表示する。")), !english);
        // Help reads the folder and leaves it as it was.
        QCOMPARE(QFileInfo::exists(folder), !setting.isNull());
    }

    // English help says all in English; the Japanese is what it always was.
    void helpTexts()
    {
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("track"));
        // The folder is never created here, so this is a new folder on a C locale and only --lang
        // decides.
        const Output en = runIn(QStringLiteral("C.UTF-8"), {"--data-dir", folder, "--lang", "en", "--help"});
        QCOMPARE(en.code, 0);
        // Any character kJapanese matches fails the check, and the whole help is printed to show
        // where.
        QVERIFY2(!en.out.contains(kJapanese), qPrintable(en.out));
        QVERIFY(en.out.contains(QStringLiteral("Kyte Practice: lap timing for RC car practice")));
        // Qt wraps the texts: looked for with the lines joined.
        QVERIFY(en.out.simplified().contains(
            QStringLiteral("Writes the laps (lap times) or clap (consecutive laps) report to a PDF.")));
        // With no --lang, a new folder on C.UTF-8 is Japanese, and its help must equal that of an
        // explicit --lang ja.
        const Output ja = runIn(QStringLiteral("C.UTF-8"), {"--data-dir", folder, "--help"});
        QCOMPARE(ja.out, runIn(QStringLiteral("C.UTF-8"), {"--data-dir", folder, "--lang", "ja", "--help"}).out);
        QVERIFY(ja.out.contains(QStringLiteral("Kyte Practice: RC カー練習走行のラップ計測")));
        QVERIFY(ja.out.contains(QStringLiteral("laps (ラップタイム) または clap (連続ラップ) の帳票を PDF に書く。")));
        // The value name of the option stays in Latin letters in the Japanese help.
        QVERIFY(ja.out.contains(QStringLiteral("--lang <LANG>")));
        // The same options in both, line for line.
        QCOMPARE(en.out.count(QStringLiteral("\n  -")), ja.out.count(QStringLiteral("\n  -")));
    }

    // The same bad --lang through three paths: --version, starting the window and writing a
    // report; each must be refused before it does anything.
    void badLanguage_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("help") << QStringList{"--lang", "fr", "--version"};
        QTest::newRow("window, with or without a screen") << QStringList{"--lang", "fr"};
        QTest::newRow("report") << QStringList{"--lang", "fr",     "--report",   "laps",  "--tpid",
                                               kA,       "--from", "2011-12-24", "--pdf", "OUT"};
    }
    void badLanguage()
    {
        QFETCH(QStringList, args);
        QTemporaryDir dir;
        // Only the report row holds OUT; the replace leaves the other rows unchanged.
        args.replaceInStrings(QStringLiteral("OUT"), dir.filePath(QStringLiteral("r.pdf")));
        const Output r = runIn(QStringLiteral("C.UTF-8"), QStringList{"--data-dir", m_archive.db.dir()} + args);
        // Exit code 2, and the message is expected in Japanese since no valid language was given.
        QCOMPARE(r.code, 2);
        QVERIFY2(r.err.contains(QStringLiteral("--lang には ja または en を指定してください: fr")), qPrintable(r.err));
        // The report row must stop before any PDF is written.
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("r.pdf"))));
    }

    // The same sheet in each language: headings and labels translated, the
    // data (names, times, dates) as it is.
    void reportInEnglish_data()
    {
        QTest::addColumn<QStringList>("args");
        // The expected strings are written with their spaces dropped, e.g. "Bestever:11.111", to
        // match the PDF text after removing spaces.
        QTest::addColumn<QStringList>("japanese"); // in the PDF, spaces removed
        QTest::addColumn<QStringList>("english");
        // clang-format off
        QTest::newRow("laps, two days")
            << QStringList{"--report", "laps", "--tpid", kA, "--from", "2011-12-24", "--to", "2011-12-25"}
            << QStringList{"氏名：山田太郎", "過去最高:11.111", "通過時刻", "周回数", "周回タイム", "トータル", "↓計測日2011/12/25↓"}
            << QStringList{"Name:山田太郎", "Bestever:11.111", "Passedat", "Lap", "Laptime", "Total", "↓Timedon2011/12/25↓"};
        // The struck-out lap of 2011-12-26 is marked 無 in Japanese and X in English, followed by
        // 10: in both.
        QTest::newRow("laps, struck out")
            << QStringList{"--report", "laps", "--tpid", kA, "--from", "2011-12-26"}
            << QStringList{"無10:"}
            << QStringList{"X10:"};
        // The rider line is the same in both lists: laps 1-2 of the first day, 12.345 + 11.111 =
        // 23.456. Only the English list asks for Lap2, while the Japanese lists 1周目 with a
        // fullwidth digit.
        QTest::newRow("clap, all riders")
            << QStringList{"--report", "clap", "--laps", "2", "--date", "2011-12-24"}
            << QStringList{"計測日付：12/24/2011", "連続周回数：2周", "クラス：全表示", "選手名", "連続計測タイム", "平均", "１周目", "1000001山田太郎1-223.456"}
            << QStringList{"Date:12/24/2011", "Runof2laps", "Class:Allclasses", "Rider", "Runtime", "Average", "Lap1", "Lap2", "1000001山田太郎1-223.456"};
        // clang-format on
    }
    void reportInEnglish()
    {
        QFETCH(QStringList, args);
        QFETCH(QStringList, japanese);
        QFETCH(QStringList, english);
        QTemporaryDir out;
        const QString ja = out.filePath(QStringLiteral("ja.pdf"));
        const QString en = out.filePath(QStringLiteral("en.pdf"));
        const QStringList common = QStringList{"--data-dir", m_archive.db.dir()} + args;
        // The first run has no --lang and must give the Japanese sheet; the second adds --lang en
        // on the same data.
        ReportRun r = runReport(common + QStringList{"--pdf", ja});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        r = runReport(common + QStringList{"--lang", "en", "--pdf", en});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        // All spaces go, so labels and values compare as the data rows list them, however the PDF
        // spaced them.
        const QString jaText = pdfText(ja).remove(u' ');
        const QString enText = pdfText(en).remove(u' ');
        for (const QString &t : japanese) {
            QVERIFY2(jaText.contains(t), qPrintable(t + QStringLiteral(" not in\n") + jaText));
            // A Japanese string may appear in the English sheet only when it is listed as English
            // too, as the shared rider line is.
            QVERIFY2(!enText.contains(t) || english.contains(t), qPrintable(t + QStringLiteral(" in\n") + enText));
        }
        for (const QString &t : english)
            QVERIFY2(enText.contains(t), qPrintable(t + QStringLiteral(" not in\n") + enText));
        // Nothing Japanese left but the rider's name.
        QVERIFY2(!QString(enText).remove(QStringLiteral("山田太郎")).contains(kJapanese), qPrintable(enText));
    }

    // Messages follow the language too: whole sentences with their values in
    // place, nothing Japanese left around them.
    void messageInEnglish_data()
    {
        QTest::addColumn<QString>("folder");   // the archive, or a folder of its own: "new", "db is a folder", "locked"
        QTest::addColumn<QStringList>("args"); // FILE: `file` written to a temporary folder
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("said"); // a line of what it printed; <DIR>: the data folder, <PID>: ours
        const QByteArray header =
            Cp932::encode(QStringLiteral("TPID,TPNO,氏名,読み,処理,登録,クラス,パスワード,表示,音声\r\n"));
        // clang-format off
        QTest::newRow("report of an unknown rider")
            << "archive" << QStringList{"--report", "laps", "--tpid", "9999999", "--from", "2011-12-24", "--pdf", "/nonexistent/r.pdf"}
            << QByteArray() << 1 << "kyte-practice: No rider is registered with the transponder ID \"9999999\".";
        // The first line has too few fields and is skipped, the second is complete and added: 1
        // added, 1 skipped.
        QTest::newRow("rider list, summary")
            << "new" << QStringList{"--import-riders", "FILE"}
            << header + "2000002,4,Short\r\n2000003,4,x,,Y,Y,-,,0,0,\r\n" << 0
            << "Rider list imported. Riders added: 1, lines skipped: 1.";
        // "2000002,4,Short" has 3 fields against the header's 10.
        QTest::newRow("rider list, a short line")
            << "new" << QStringList{"--import-riders", "FILE"}
            << header + "2000002,4,Short\r\n" << 0 << "Line 2: Too few fields (3 of 10)";
        // The 9-digit TPID 200000512 is cut to its first seven digits, 2000005, and the
        // 35-character name to 30.
        QTest::newRow("rider list, a name cut")
            << "new" << QStringList{"--import-riders", "FILE"}
            << header + "200000512,1," + QByteArray(35, 'N') + ",,Y,Y,-,,0,0,\r\n" << 0
            << "Line 2: TPID 200000512 cut to 2000005; Name cut to 30 characters";
        // A header of TPNO,TPID does not match the rider-list header, so the import fails with
        // exit code 1.
        QTest::newRow("not a rider list")
            << "new" << QStringList{"--import-riders", "FILE"} << QByteArray("TPNO,TPID\r\n") << 1
            << "kyte-practice: This is not a rider list: its structure is different.";
        // A directory named Lapdesk.db sits where the database file goes.
        QTest::newRow("database file is a folder")
            << "db is a folder" << QStringList{"--export-riders", "FILE"} << QByteArray() << 1
            << "kyte-practice: The database file <DIR>/Lapdesk.db is not a regular file but a folder. Timing data cannot "
               "be stored there, so the program does not start. Move or delete <DIR>/Lapdesk.db so that a regular file "
               "can take its place.";
        // The lock is held by this test process, so <PID> becomes the test's own process ID.
        QTest::newRow("data folder in use")
            << "locked" << QStringList{"--export-riders", "FILE"} << QByteArray() << 1
            << "kyte-practice: The data folder <DIR> is in use by another Kyte Practice (process <PID>). Two cannot time "
               "in the same folder at once.";
        // clang-format on
    }
    void messageInEnglish()
    {
        QFETCH(QString, folder);
        QFETCH(QStringList, args);
        QFETCH(QByteArray, file);
        QFETCH(QString, said);
        QTemporaryDir dir;
        // Only the "archive" row uses the shared archive; every other row gets a fresh "track"
        // folder inside its own temporary directory.
        const QString data =
            folder == QLatin1String("archive") ? m_archive.db.dir() : dir.filePath(QStringLiteral("track"));
        QVERIFY(QDir().mkpath(data));
        if (folder == QLatin1String("db is a folder"))
            QVERIFY(QDir(data).mkdir(QStringLiteral("Lapdesk.db")));
        // The lock object is made for every row but locked only for "locked"; tryLock(0) does not
        // wait, and the destructor releases the lock when the test ends.
        QLockFile lock(data + QStringLiteral("/Lapdesk.lock"));
        if (folder == QLatin1String("locked"))
            QVERIFY(lock.tryLock(0));
        const QString path = dir.filePath(QStringLiteral("riders.csv"));
        // Rows with no file write nothing, so for the export rows FILE names a path that does not
        // exist yet.
        if (!file.isEmpty())
            writeFile(path, file);
        args.replaceInStrings(QStringLiteral("FILE"), path);
        // QLockFile records the locking process's ID in the lock file, which is why our own PID is
        // expected in the message.
        said.replace(QStringLiteral("<DIR>"), data)
            .replace(QStringLiteral("<PID>"), QString::number(QCoreApplication::applicationPid()));

        const Output r = runIn(QStringLiteral("C.UTF-8"), QStringList{"--data-dir", data, "--lang", "en"} + args);
        // The expected line may be on either channel; after splitting on newlines it must match
        // one whole line.
        const QString all = r.out + r.err;
        // QTEST compares r.code with the row's "code" column.
        QTEST(r.code, "code");
        QVERIFY2(all.split(u'\n').contains(said), qPrintable(all));
        QVERIFY2(!all.contains(kJapanese), qPrintable(all));
    }

    // What other programs read is the same whatever the language.
    void filesAreTheSameInBothLanguages_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("results file") << QStringList{"--export-results", "--tpid", kA,   "--from", "2011-12-24", "--to",
                                                     "2011-12-25",       "--csv",  "OUT"};
        // A range with no passings must still produce a non-empty file, as checked below.
        QTest::newRow("results file, no passings")
            << QStringList{"--export-results", "--tpid", kA, "--from", "2012-01-01", "--csv", "OUT"};
        QTest::newRow("rider list") << QStringList{"--export-riders", "OUT"};
    }
    void filesAreTheSameInBothLanguages()
    {
        QFETCH(QStringList, args);
        QTemporaryDir out;
        // written[0] is the Japanese run, written[1] the English one.
        QByteArray written[2];
        const char *const languages[2] = {"ja", "en"};
        for (int i = 0; i < 2; ++i) {
            const QString file = out.filePath(QString::fromLatin1(languages[i]));
            QStringList a = args;
            a.replaceInStrings(QStringLiteral("OUT"), file);
            const Output r =
                runIn(QStringLiteral("C.UTF-8"),
                      QStringList{"--data-dir", m_archive.db.dir(), "--lang", QString::fromLatin1(languages[i])} + a);
            QVERIFY2(r.code == 0, qPrintable(r.err));
            written[i] = readFile(file);
        }
        QVERIFY(!written[0].isEmpty());
        // Byte for byte: the language must not change anything in a file other programs read.
        QCOMPARE(written[1], written[0]);
        // Still the Japanese header other programs look for.
        QVERIFY(written[1].startsWith(Cp932::encode(QStringLiteral("計測日:"))) ||
                written[1].startsWith(Cp932::encode(QStringLiteral("TPID,TPNO,氏名,"))));
    }

    // A rider list read under English stores what it stores under Japanese:
    // the file's header is data, not words to translate.
    void riderListReadInBothLanguages()
    {
        // A complete row with halfwidth katakana in the reading and the class, an empty trailing
        // field and CRLF; the round trip must keep all of it.
        const QByteArray list =
            Cp932::encode(QStringLiteral("TPID,TPNO,氏名,読み,処理,登録,クラス,パスワード,表示,音声\r\n"
                                         "2000002,7,佐藤 花子,ｻﾄｳﾊﾅｺ,Y,N,ｸﾗｽB,pw,0,1,\r\n"));
        QTemporaryDir dir;
        const QString in = dir.filePath(QStringLiteral("in.csv"));
        writeFile(in, list);
        // Each language gets its own new folder, imports the list and exports it again; the export
        // must equal the input bytes.
        for (const QString &language : QStringList{"ja", "en"}) {
            const QString folder = dir.filePath(language);
            const QString out = dir.filePath(language + QStringLiteral(".csv"));
            const QStringList common{"--data-dir", folder, "--lang", language};
            const Output imported = runIn(QStringLiteral("C.UTF-8"), common + QStringList{"--import-riders", in});
            QVERIFY2(imported.code == 0, qPrintable(imported.err));
            const Output exported = runIn(QStringLiteral("C.UTF-8"), common + QStringList{"--export-riders", out});
            QVERIFY2(exported.code == 0, qPrintable(exported.err));
            QCOMPARE(readFile(out), list);
        }
    }

    // Timing on a new folder, stopped as a shutdown stops it: the settings file
    // it writes is the same under either --lang, and holds the system's
    // language only when that is English, with or without a screen.
    void settingsFileInBothLanguages()
    {
        QTemporaryDir dir;
        // Starts timing on a new folder against a pty decoder, waits for the clock command, sends
        // SIGTERM and returns the Lapdesk.ini it left; "not started" makes the checks below fail
        // with that text.
        const auto settingsWritten = [&dir](const QString &name, const QString &locale, const QStringList &lang,
                                            const QString &how = QStringLiteral("--start")) {
            const QString folder = dir.filePath(name);
            Pty decoder;
            QProcess p;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("LC_ALL"), locale);
            // The offscreen platform lets the program run its GUI without a display.
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
            p.setProcessEnvironment(env);
            p.setProcessChannelMode(QProcess::ForwardedChannels);
            p.start(QStringLiteral(KYTE_BIN), QStringList{"--data-dir", folder, "--port", decoder.path, how} + lang);
            if (!p.waitForStarted())
                return QByteArray("not started");
            // The clock command says timing is up.
            QByteArray sent;
            // Waits up to 20 s; if the clock command never comes, the program is still stopped and
            // whatever file it wrote is returned.
            QDeadlineTimer up(20000);
            while (!(sent += decoder.readAvailable()).contains(",0,9,") && !up.hasExpired())
                QTest::qWait(50);
            ::kill(static_cast<pid_t>(p.processId()), SIGTERM);
            // The result is not checked; a missing file reads as empty and fails the checks below.
            p.waitForFinished(20000);
            return readFile(folder + QStringLiteral("/Lapdesk.ini"));
        };
        const QByteArray en = settingsWritten(QStringLiteral("en"), QStringLiteral("C.UTF-8"), {"--lang", "en"});
        const QByteArray ja = settingsWritten(QStringLiteral("ja"), QStringLiteral("C.UTF-8"), {"--lang", "ja"});
        QVERIFY2(en.contains("[Env]"), en.constData());
        // Under C.UTF-8 the two --lang values must give the same bytes, and no Language key: the
        // option itself is not saved.
        QCOMPARE(en, ja);
        QVERIFY(!en.contains("Language"));
        // A new folder on an English system with no --lang stores Language=en under [Kyte].
        const QByteArray english = settingsWritten(QStringLiteral("sys"), QStringLiteral("en_US.UTF-8"), {});
        QVERIFY2(english.contains("[Kyte]\r\nLanguage=en\r\n"), english.constData());
        // --headless in place of --start must store the system's language the same way.
        const QByteArray headless = settingsWritten(QStringLiteral("headless"), QStringLiteral("en_US.UTF-8"), {},
                                                    QStringLiteral("--headless"));
        QVERIFY2(headless.contains("[Kyte]\r\nLanguage=en\r\n"), headless.constData());
    }

private:
    // Built once in initTestCase and shared by all the tests; its db.dir() is the data folder
    // passed with --data-dir.
    Archive m_archive;
};

// A core application only; the child processes get their own display settings.
QTEST_GUILESS_MAIN(TestLanguage)
#include "tst_language.moc"
