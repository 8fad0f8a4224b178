/*
 * Runs the built program's report and export commands against an archive built once in
 * initTestCase, then checks the PDFs, the results file and the refusals. Each reports_data row
 * gives the arguments, a string the PDF text must hold once spaces are removed, and a warning
 * expected on stderr; reports runs it through runReport and reads the PDF back with pdfText. Every
 * report must leave the seeded pracwork row in place. refusals expects a nonzero exit, the row's
 * text on stderr and no PDF.
 */
#include "../reports/archive.h"
#include "common/cp932.h"
#include "reportrun.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The transponder ID of the one rider in the archive.
const QString kA = QStringLiteral("1000001");

} // namespace

class TestReportCommand : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        m_archive.run(kA, QDate(2011, 12, 24), 1, {12345, 11111, 13000});
        m_archive.run(kA, QDate(2011, 12, 25), 2, {12000, 12500, 11800});
        // clas 'A' is what the --class A row selects.
        m_archive.db.exec(QStringLiteral("insert into puser (tpid,uname,payd,clas) values (?,?,'Y','A')"),
                          {kA, QStringLiteral("山田 太郎")});
        // What the print page left in the work table stays.
        m_archive.db.exec(QStringLiteral("insert into pracwork (uc,tpid,pdate) values (9999,'7','2011-01-01')"));
    }

    void reports_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("shows"); // in the PDF, without spaces
        QTest::addColumn<QString>("warns"); // on stderr; empty: nothing of ours said
        // clang-format off
        QTest::newRow("laps, one day") << QStringList{"--report", "laps", "--tpid", kA, "--from", "2011-12-24"} << "過去最高:11.1112011/12/24" << "";
        QTest::newRow("laps, two days") << QStringList{"--report", "laps",       "--tpid", kA, "--from",   "2011-12-24", "--to",   "2011-12-25"} << "↓計測日2011/12/25↓" << "";
        QTest::newRow("clap, one rider") << QStringList{"--report", "clap",       "--laps", "3", "--date",   "2011-12-25", "--tpid", kA} << "計測日付：12/25/2011" << "";
        // Laps 1-2 of the first day: 12.345 + 11.111 = 23.456.
        QTest::newRow("clap, all riders") << QStringList{"--report", "clap", "--laps", "2", "--date", "2011-12-24", "--class", "A"} << "1000001山田太郎1-223.456" << "";
        // A day without data still exits 0 and writes a PDF with its heading, with the warning on
        // stderr.
        QTest::newRow("a day without data") << QStringList{"--report", "laps", "--tpid", kA, "--from", "2012-01-01"} << "PracticelapTiming" << "2012-01-01 にトランスポンダーID「1000001」の通過はありません";
        QTest::newRow("clap, a day without data") << QStringList{"--report", "clap", "--laps", "3", "--date", "2012-01-01"} << "PracticelapTiming" << "2012-01-01 に 3 周の連続ラップがありません";
        // clang-format on
    }
    void reports()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, shows);
        QFETCH(QString, warns);
        QTemporaryDir out;
        const QString pdf = out.filePath(QStringLiteral("r.pdf"));
        const ReportRun r = runReport(QStringList{"--data-dir", m_archive.db.dir()} + args + QStringList{"--pdf", pdf});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        if (warns.isEmpty())
            QVERIFY2(!r.err.contains(QStringLiteral("kyte-practice:")), qPrintable(r.err));
        else
            QVERIFY2(r.err.contains(warns), qPrintable(r.err));
        const QString text = pdfText(pdf).remove(u' ');
        QVERIFY2(text.contains(shows, Qt::CaseInsensitive), qPrintable(text));
        // Every report must leave the seeded pracwork row in place.
        QCOMPARE(m_archive.db.count(QStringLiteral("select count(*) from pracwork where uc=9999")), 1);
    }

    void exportResults()
    {
        QTemporaryDir out;
        const QString csv = out.filePath(QStringLiteral("results.txt"));
        const ReportRun r = runReport({"--data-dir", m_archive.db.dir(), "--export-results", "--tpid", kA, "--from",
                                       "2011-12-24", "--to", "2011-12-25", "--csv", csv});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        QFile f(csv); // exactly the name given, no suffix added
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = f.readAll().split('\n');
        // Splitting on '\n' keeps each '\r', so the expected lines end with it; lines[3] is the
        // first day's date, after three lines before it.
        QCOMPARE(lines[0], Cp932::encode(QStringLiteral("計測日:12/24/2011-12/25/2011\r")));
        QCOMPARE(lines[3], QByteArray("2011/12/24\r"));
        QCOMPARE(lines.size(), 3 + 1 + 4 + 1 + 4 + 1);
    }

    void refusals_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("says");
        // clang-format off
        QTest::newRow("unknown rider") << QStringList{"--report", "laps",       "--tpid", "9999999", "--from",   "2011-12-24", "--pdf",  "OUT"} << "登録されていません";
        QTest::newRow("bad date") << QStringList{"--report", "laps",       "--tpid", kA, "--from",   "2011-13-24", "--pdf",  "OUT"} << "日付";
        QTest::newRow("range backwards") << QStringList{"--report",   "laps", "--tpid",     kA,      "--from", "2011-12-25", "--to", "2011-12-24", "--pdf", "OUT"} << "--to";
        // 6 is above the allowed range of 2 to 5.
        QTest::newRow("laps out of range") << QStringList{"--report", "clap", "--laps", "6", "--date", "2011-12-24", "--pdf", "OUT"} << "2 から 5";
        QTest::newRow("unknown kind") << QStringList{"--report", "riders", "--pdf", "OUT"} << "laps または clap";
        QTest::newRow("unwritable pdf") << QStringList{"--report", "laps",       "--tpid", kA, "--from",   "2011-12-24", "--pdf",  "/nonexistent/r.pdf"} << "書き込めません";
        QTest::newRow("unwritable csv") << QStringList{"--export-results", "--tpid", kA, "--from", "2011-12-24", "--csv", "/nonexistent/r.csv"} << "書き込めません";
        // clang-format on
    }
    void refusals()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, says);
        QTemporaryDir out;
        // OUT becomes a path in a fresh folder, so an existing r.pdf afterwards could only come
        // from the refused run.
        args.replaceInStrings(QStringLiteral("OUT"), out.filePath(QStringLiteral("r.pdf")));
        const ReportRun r = runReport(QStringList{"--data-dir", m_archive.db.dir()} + args);
        // Any nonzero code counts as a refusal; the exact code is not checked.
        QVERIFY(r.code != 0);
        QVERIFY2(r.err.contains(says), qPrintable(r.err));
        QVERIFY(!QFile::exists(out.filePath(QStringLiteral("r.pdf"))));
    }

private:
    // Built once in initTestCase; its db.dir() is the data folder of every run.
    Archive m_archive;
};

QTEST_GUILESS_MAIN(TestReportCommand)
#include "tst_reportcommand.moc"
