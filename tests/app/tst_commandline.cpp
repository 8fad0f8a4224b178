// The command line as typed on a server with no display: help, version and
// mistakes answer in Japanese and never need a screen.
#include "common/cp932.h"
#include "settings/datadirlock.h"

#include "datafolder.h"
#include "programrun.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The program as typed on a server: no display.
using Run = ProgramRun;

Run run(const QStringList &args)
{
    return runWithoutDisplay(args, 20000);
}

// QVERIFY returns only from this helper, so a failed open is recorded as a failure while the
// calling test goes on to run the program against a missing file.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// An unreadable or missing file gives an empty array, so a check for an export that was never
// written fails at the comparison instead of here.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The header row both rider lists start with; it ends in CRLF like each data row, and the lists
// are built by appending rows to it.
const QString kHeader = QStringLiteral("TPID,TPNO,氏名,読み,処理,登録,クラス,パスワード,表示,音声\r\n");

} // namespace

class TestCommandLine : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each row gives the arguments, the expected exit code, a text stdout or stderr must contain
    // and one neither may contain. Help and version exit 0, an unknown option 1, and a forbidden
    // combination or bad value 2; for example "80a" is no number, so --web rejects it.
    void answersWithoutAScreen_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("says");
        QTest::addColumn<QString>("neverSays");
        // clang-format off
        QTest::newRow("--help") << QStringList{"--help"} << 0 << "この使い方を表示する。" << "Displays";
        QTest::newRow("-h with the window options") << QStringList{"--start", "-h"} << 0 << "--data-dir <DIR>" << "Displays";
        QTest::newRow("--version") << QStringList{"--version"} << 0 << "kyte-practice 0.1" << "Displays";
        QTest::newRow("unknown option") << QStringList{"--bogus"} << 1 << "未知のオプション" << "Unknown option";
        QTest::newRow("--headless with --replay") << QStringList{"--headless", "--replay", "x.amb"} << 2 << "--headless は --replay と一緒に使えません" << "計測中";
        QTest::newRow("--web with no port") << QStringList{"--headless", "--web", "80a"} << 2 << "--web にはポート番号 (1〜65535) を指定してください: 80a" << "計測中";
        // clang-format on
    }

    void answersWithoutAScreen()
    {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QString, says);
        QFETCH(QString, neverSays);
        const Run r = run(args);
        // Both streams are joined so a row passes whichever one the program writes to, and the
        // whole output is shown when a check fails.
        const QString out = r.out + r.err;
        QCOMPARE(r.exitCode, exitCode);
        QVERIFY2(out.contains(says), qPrintable(out));
        QVERIFY2(!out.contains(neverSays), qPrintable(out));
    }

    // Every option the README's command table names is in --help.
    void helpListsTheReadmesCommands()
    {
        QFile readme(QStringLiteral(KYTE_README));
        QVERIFY(readme.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(readme.readAll());
        // Keeps only the text between the "## Command line" heading and the next "\n## " heading,
        // so options mentioned elsewhere in the README are not collected.
        const QString table = text.section(QStringLiteral("## Command line"), 1).section(QStringLiteral("\n## "), 0, 0);
        QStringList options;
        static const QRegularExpression option(QStringLiteral("(--[a-z][a-z-]+)"));
        // Only table rows starting with "| `" count, and only their first cell is searched. For "|
        // `--data-dir <DIR>` | uses --x |" this yields "--data-dir" but not "--x".
        for (const QString &line : table.split(u'\n'))
            if (line.startsWith(QStringLiteral("| `")))
                for (auto m = option.globalMatch(line.section(u'|', 1, 1)); m.hasNext();)
                    options << m.next().captured(1);
        options.removeDuplicates();
        // More than 15 options are required, so a renamed heading or reshaped table cannot leave
        // the list empty and the test passing with nothing checked.
        QVERIFY2(options.size() > 15, qPrintable(options.join(u' ')));
        const QString help = run({"--help"}).out;
        // Each option must be followed by a space or a comma in the help text. A longer option
        // that merely starts with it therefore does not count.
        for (const QString &o : std::as_const(options))
            QVERIFY2(help.contains(o + u' ') || help.contains(o + u','),
                     qPrintable(o + QStringLiteral(" not in\n") + help));
    }

    // A new folder gets its tables; the list goes in, then out again byte for
    // byte under exactly the name given.
    void riderListRoundTrip()
    {
        QTemporaryDir dir;
        // The folder does not exist yet, so the import itself must create it and its tables.
        const QString folder = dir.filePath(QStringLiteral("new-folder"));
        const QByteArray list = Cp932::encode(kHeader + QStringLiteral("1000001,5,山田 太郎,ﾔﾏﾀﾞﾀﾛｳ,Y,Y,GP,,0,0,\r\n"
                                                                       "1000002,7,O'Brien,ｵﾌﾞﾗｲｴﾝ,N,Y,-,pw,1,0,\r\n"));
        writeFile(dir.filePath(QStringLiteral("in.csv")), list);
        Run r = run({"--data-dir", folder, "--import-riders", dir.filePath(QStringLiteral("in.csv"))});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.out.trimmed(), QStringLiteral("ライダーリストを取り込みました: 2 人追加。"));
        QCOMPARE(peekRows(folder, QStringLiteral("select uname from puser order by tpid")),
                 QStringList({"山田 太郎", "O'Brien"}));

        r = run({"--data-dir", folder, "--export-riders", dir.filePath(QStringLiteral("out.txt"))});
        QCOMPARE(r.exitCode, 0);
        // The export must equal the input exactly: same CP932 bytes, CRLF endings, field order and
        // empty fields.
        QCOMPARE(readFile(dir.filePath(QStringLiteral("out.txt"))), list);

        // Again: nothing added, and said so.
        r = run({"--data-dir", folder, "--import-riders", dir.filePath(QStringLiteral("in.csv"))});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.out.trimmed(),
                 QStringLiteral("ライダーリストを取り込みました: 0 人追加、2 行を飛ばしました。\n"
                                "2 行目: TPID 1000001 は登録済みです\n3 行目: TPID 1000002 は登録済みです"));

        // A name CP932 lacks, from a UTF-8 file: the export says whose and
        // writes nothing, since nobody is there to choose.
        writeFile(dir.filePath(QStringLiteral("utf8.csv")),
                  (kHeader + QStringLiteral("1000003,9,𠮷田 花子,ﾖｼﾀﾞ,Y,Y,-,,0,0,\r\n")).toUtf8());
        // The same import also accepts a UTF-8 file, even though this name has a character CP932
        // cannot hold.
        r = run({"--data-dir", folder, "--import-riders", dir.filePath(QStringLiteral("utf8.csv"))});
        QCOMPARE(r.out.trimmed(), QStringLiteral("ライダーリストを取り込みました: 1 人追加。"));
        r = run({"--data-dir", folder, "--export-riders", dir.filePath(QStringLiteral("again.txt"))});
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains(QStringLiteral("書き出せない文字があります\nTPID 1000003 𠮷田 花子: 氏名 「𠮷」")),
                 qPrintable(r.err));
        // The failed export must not leave a partial file behind.
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("again.txt"))));
    }

    void riderListRefusals_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<bool>("locked");
        QTest::addColumn<QString>("says");
        // clang-format off
        QTest::newRow("wrong header") << Cp932::encode(QStringLiteral("TPID,NAME\r\n2000001,x\r\n")) << false << "リストの構造が違います。";
        QTest::newRow("no such file") << QByteArray() << false << "を読めません";
        QTest::newRow("folder in use by the timing window") << Cp932::encode(kHeader + QStringLiteral("2000001,1,x,,Y,Y,-,,0,0,\r\n")) << true << "使用中";
        // clang-format on
    }
    void riderListRefusals()
    {
        QFETCH(QByteArray, file);
        QFETCH(bool, locked);
        QFETCH(QString, says);
        QTemporaryDir dir;
        // One rider is registered first, so the final count of exactly 1 shows the refused import
        // neither added nor removed anyone.
        registerRiders(dir.path(), {{"1000001", "山田", "ﾔﾏﾀﾞ", "1"}});
        const QString path = dir.filePath(QStringLiteral("in.csv"));
        if (!file.isEmpty())
            writeFile(path, file);
        DataDirLock lock;
        // The lock is held by the test process until the method returns; an empty string from
        // acquire means it was taken, and the program must then answer "使用中".
        if (locked)
            QCOMPARE(lock.acquire(dir.path()), QString());
        const Run r = run({"--data-dir", dir.path(), "--import-riders", path});
        QVERIFY(r.exitCode != 0);
        QVERIFY2(r.err.contains(says), qPrintable(r.err));
        QCOMPARE(peekRows(dir.path(), QStringLiteral("select count(*) from puser")), QStringList{"1"});
    }
};

// Runs the tests without a GUI application, matching the program being run where no display
// exists.
QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
