// A database the program cannot work with, under every command that opens
// it: the program says why on stderr and exits 1 — on a server with no
// screen it never waits for a dialog nobody can answer.
#include "common/cp932.h"

#include "datafolder.h"
#include "programrun.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

struct Run {
    int exitCode = -1; // -1: still running when given up on
    QString err;       // and what it printed on its standard output
};

Run run(const QStringList &args)
{
    const ProgramRun r = runWithoutDisplay(args);
    return {r.exitCode, r.err + r.out};
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A folder brought to the current layout, one rider and one archived passing
// of today, then changed by `statements`.
void makeFolder(const QString &dir, const QStringList &statements)
{
    registerRiders(dir, {{QStringLiteral("1000001"), QStringLiteral("山田"), QStringLiteral("ﾔﾏﾀﾞ"), "1"}});
    peekRows(dir, QStringLiteral("insert into practice2 (uc,tpid,pdate,uname,lap,ltime,ltimev,del,delpe) values "
                                 "(1,'1000001',date('now','localtime'),'山田',1,'10.000',10000,'0','0')"));
    for (const QString &s : statements)
        peekRows(dir, s);
}

// Every command that opens the folder's database, by name.
QStringList modeArgs(const QString &mode, const QString &scratch)
{
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    const QString out = scratch + QStringLiteral("/out");
    if (mode == u"snapshot")
        return {"--snapshot", "measurement", "--png", out + ".png"};
    if (mode == u"headless")
        return {"--headless"};
    if (mode == u"replay")
        return {"--replay", scratch + "/capture.txt"};
    if (mode == u"report")
        return {"--report", "laps", "--tpid", "1000001", "--from", today, "--pdf", out + ".pdf"};
    if (mode == u"export-results")
        return {"--export-results", "--tpid", "1000001", "--from", today, "--csv", out + ".csv"};
    if (mode == u"import-riders")
        return {"--import-riders", scratch + "/riders.txt"};
    if (mode == u"export-riders")
        return {"--export-riders", out + ".txt"};
    return {};
}

const QStringList kModes{"snapshot",       "headless",      "replay",       "report",
                         "export-results", "import-riders", "export-riders"};

void patch(const QString &file, qint64 offset, const QByteArray &bytes)
{
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadWrite));
    QVERIFY(f.seek(offset));
    QCOMPARE(f.write(bytes), bytes.size());
}

// The folder's database changed as a bad sector, a bad copy or a mistaken
// link changes it.
void damage(const QString &dir, const QString &how)
{
    const QString file = dir + QStringLiteral("/Lapdesk.db");
    if (how == u"passings page") {
        const int root = peekRows(dir, "select rootpage from sqlite_master where name='practice2'").value(0).toInt();
        const int pageSize = peekRows(dir, "pragma page_size").value(0).toInt();
        QVERIFY(root > 1 && pageSize > 0);
        patch(file, qint64(root - 1) * pageSize, QByteArray(1, '\x7f')); // no such page type
    } else if (how == u"write version") {
        patch(file, 18, QByteArray(1, '\x03'));
    } else if (how == u"schema format") {
        patch(file, 44, QByteArray("\0\0\0\xfb", 4));
    } else if (how == u"link to /dev/null") {
        QVERIFY(QFile::remove(file));
        QVERIFY(QFile::link(QStringLiteral("/dev/null"), file));
    }
}

// One command of the program on the data folder, with the capture and the
// rider list it may need beside it.
Run runMode(const QString &dataDir, const QString &mode)
{
    QTemporaryDir scratch;
    writeFile(scratch.filePath(QStringLiteral("capture.txt")), decoderLine("1000001", 36000.5));
    writeFile(scratch.filePath(QStringLiteral("riders.txt")),
              Cp932::encode(QStringLiteral("TPID,TPNO,氏名,読み,処理,登録,クラス,パスワード,表示,音声\r\n"
                                           "1000009,9,新人,ｼﾝｼﾞﾝ,Y,Y,GP,,0,0,\r\n")));
    return run(QStringList{"--data-dir", dataDir} + modeArgs(mode, scratch.path()));
}

} // namespace

class TestBadDatabase : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Layouts start-up refuses, under every command. A trigger that refuses
    // the day's table stops only what writes that table.
    void refusedDatabase_data()
    {
        QTest::addColumn<QStringList>("statements");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("says");
        const QStringList oldPractice{
            "drop table practice",
            "create table practice (uc integer,TPID varchar(7),PDATE date,PTIME varchar(12),PTIMEV integer,"
            "LTIME varchar(12),LTIMEV integer,TTIME varchar(12),TTIMEV integer,UNAME varchar(30),TPNO smallint,"
            "LAP smallint)"};
        const QStringList noReading{
            "create table p2 as select tpid,uname,tpno,syori,payd,clas,lcode,jcode,passw,kdp,ksound from puser",
            "drop table puser", "alter table p2 rename to puser"};
        const QStringList practiceView{"drop table practice", "create view practice as select * from practice2"};
        const QStringList raisingTrigger{"create trigger refuse before insert on practice "
                                         "begin select raise(abort, 'refused by trigger'); end"};
        for (const QString &mode : kModes) {
            const QByteArray m = mode.toLatin1();
            // clang-format off
            QTest::addRow("old practice layout, %s", m.constData()) << oldPractice << mode << 1 << "表 practice は古い形式か壊れています";
            QTest::addRow("puser without unamek, %s", m.constData()) << noReading << mode << 1 << "列 unamek がありません";
            QTest::addRow("a view named practice, %s", m.constData()) << practiceView << mode << 1 << "表を修復できませんでした";
            const bool writesTheDay = mode == u"snapshot" || mode == u"headless" || mode == u"replay";
            QTest::addRow("a trigger that raises, %s", m.constData()) << raisingTrigger << mode << (writesTheDay ? 1 : 0) << (writesTheDay ? "refused by trigger" : "");
            // clang-format on
        }
    }
    void refusedDatabase()
    {
        QFETCH(QStringList, statements);
        QFETCH(QString, mode);
        QFETCH(int, exitCode);
        QFETCH(QString, says);
        QTemporaryDir dir;
        makeFolder(dir.path(), statements);
        const Run r = runMode(dir.path(), mode);
        QVERIFY2(r.exitCode != -1, qPrintable(QStringLiteral("no answer within a minute: ") + r.err));
        QVERIFY2(r.exitCode == exitCode, qPrintable(QString::number(r.exitCode) + u' ' + r.err));
        QVERIFY2(r.err.contains(says), qPrintable(r.err));
        if (exitCode != 0) {
            // Where the database is: the folder's own, not a copy's.
            QVERIFY2(!r.err.contains(QStringLiteral("/tmp/kyte-practice-")), qPrintable(r.err));
            QVERIFY2(!r.err.contains(QStringLiteral("計測を止めずに")), qPrintable(r.err));
        }
    }

    // A damaged file, or one that is no file: every command says so, never a
    // full disk, missing permissions or "keep timing" while it gives up.
    void damagedDatabase_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("says");
        const QString damaged = QStringLiteral("データベースファイルが壊れています");
        const QString noFile = QStringLiteral("は通常のファイルではなく、/dev/null");
        for (const QString &mode : kModes) {
            const QByteArray m = mode.toLatin1();
            // The riders' table is sound: their list still goes out.
            const bool readsPassings = mode != u"export-riders";
            QTest::addRow("passings page, %s", m.constData())
                << "passings page" << mode << (readsPassings ? 1 : 0)
                << (mode == u"import-riders" ? QStringLiteral("整合性検査で問題が見つかりました")
                    : readsPassings          ? damaged
                                             : QString());
            // Read only in the engine's eyes: every command but the snapshot,
            // which draws a copy, brings the layout up to date first.
            const bool writes = mode != u"snapshot";
            QTest::addRow("write version, %s", m.constData())
                << "write version" << mode << (writes ? 1 : 0) << (writes ? damaged : QString());
            QTest::addRow("schema format, %s", m.constData()) << "schema format" << mode << 1 << damaged;
            QTest::addRow("link to /dev/null, %s", m.constData()) << "link to /dev/null" << mode << 1 << noFile;
        }
    }
    void damagedDatabase()
    {
        QFETCH(QString, how);
        QFETCH(QString, mode);
        QFETCH(int, exitCode);
        QFETCH(QString, says);
        QTemporaryDir dir;
        makeFolder(dir.path(), {});
        damage(dir.path(), how);
        const Run r = runMode(dir.path(), mode);
        QVERIFY2(r.exitCode != -1, qPrintable(QStringLiteral("no answer within a minute: ") + r.err));
        QVERIFY2(r.exitCode == exitCode, qPrintable(QString::number(r.exitCode) + u' ' + r.err));
        QVERIFY2(r.err.contains(says), qPrintable(r.err));
        for (const char *wrong :
             {"計測を止めずに", "ディスクがいっぱい", "書き込み権限", "当日のデータを保存しました", "取り込みました"})
            QVERIFY2(!r.err.contains(QString::fromUtf8(wrong)), qPrintable(r.err));
        if (how == u"link to /dev/null")
            QVERIFY(QFileInfo(dir.filePath(QStringLiteral("Lapdesk.db"))).isSymLink());
    }
};

QTEST_GUILESS_MAIN(TestBadDatabase)
#include "tst_baddatabase.moc"
