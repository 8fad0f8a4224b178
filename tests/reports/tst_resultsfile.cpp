/*
 * Checks ResultsFile, which turns a LapReport into the bytes of a comma-separated results file,
 * along with its file-name helpers and the message write gives back when it cannot write. Runs are
 * stored in an Archive, prepared() turns a day range of them into report rows, and bytes() is
 * compared byte for byte with the expected text. Two hand-made reports need no archive: one checks
 * a single rank, the other a path under a folder that does not exist.
 */
#include "archive.h"
#include "reports/resultsfile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The one transponder every run here is stored under; prepared() always reports it.
const QString kA = QStringLiteral("1000001");
const QDate kDay1(2011, 12, 24);
const QDate kDay2(2011, 12, 25);

// copyDays runs over the range first, then makedata for kA over the same range, so the file sees
// the same rows a printed report would.
LapReport prepared(Archive &a, const QDate &start, const QDate &end)
{
    LapReportData::copyDays(a.db.db(), start, end);
    return LapReportData::makedata(a.db.db(), kA, start, end);
}

} // namespace

class TestResultsFile : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Shift-JIS, CR LF, the date key, the stored time texts unchanged, a
    // trailing comma on every row, no day line for one day.
    void oneDay()
    {
        Archive a;
        // The run starts at 10:01:00.000, then laps of 23.456 and 25.000 pass at 10:01:23.456 and
        // 10:01:48.456, with a running total of 23.456 + 25.000 = 48.456 in the third column.
        a.run(kA, kDay1, 1, {23456, 25000});
        // The lap and total columns are padded to twelve characters (7 spaces before 0.000, 6
        // before 23.456), while the count and rank are not padded; the start row has count 0 and
        // an empty rank.
        const QByteArray expected = "\x8cv\x91\xaa\x93\xfa:12/24/2011\r\n"
                                    "TPID:1000001  \x8e\x81\x96\xbc:\x8eR\x93"
                                    "c \x91\xbe\x98Y  \x83x\x83X\x83g:23.456 \r\n"
                                    "\x92\xca\x89\xdf\x8e\x9e\x8d\x8f,\x83\x89\x83"
                                    "b\x83v\x83^\x83"
                                    "C\x83\x80,\x83g\x81[\x83^\x83\x8b\x83^\x83"
                                    "C\x83\x80,\x8e\xfc\x89\xf1\x90\x94,\x83\x89\x83\x93\x83N\r\n"
                                    "10:01:00.000,       0.000,       0.000,0,,\r\n"
                                    "10:01:23.456,      23.456,      23.456,1,1,\r\n"
                                    "10:01:48.456,      25.000,      48.456,2,2,\r\n";
        QCOMPARE(ResultsFile::bytes(prepared(a, kDay1, kDay1)), QByteArray(expected));
    }

    // Both date keys, and a day line before each day's rows.
    void twoDays()
    {
        Archive a;
        a.run(kA, kDay1, 1, {23456});
        // Day 2 starts again at 10:02:23.456, and its total restarts from zero: 22.000 + 24.000 =
        // 46.000.
        a.run(kA, kDay2, 2, {22000, 24000});
        // The header's best is the range's fastest lap, 22.000, and ranks run over both days
        // together: 22.000 is 1, the day-1 lap of 23.456 is 2, and 24.000 is 3.
        const QByteArray expected = "\x8cv\x91\xaa\x93\xfa:12/24/2011-12/25/2011\r\n"
                                    "TPID:1000001  \x8e\x81\x96\xbc:\x8eR\x93"
                                    "c \x91\xbe\x98Y  \x83x\x83X\x83g:22.000 \r\n"
                                    "\x92\xca\x89\xdf\x8e\x9e\x8d\x8f,\x83\x89\x83"
                                    "b\x83v\x83^\x83"
                                    "C\x83\x80,\x83g\x81[\x83^\x83\x8b\x83^\x83"
                                    "C\x83\x80,\x8e\xfc\x89\xf1\x90\x94,\x83\x89\x83\x93\x83N\r\n"
                                    "2011/12/24\r\n"
                                    "10:01:00.000,       0.000,       0.000,0,,\r\n"
                                    "10:01:23.456,      23.456,      23.456,1,2,\r\n"
                                    "2011/12/25\r\n"
                                    "10:02:23.456,       0.000,       0.000,0,,\r\n"
                                    "10:02:45.456,      22.000,      22.000,1,1,\r\n"
                                    "10:03:09.456,      24.000,      46.000,2,3,\r\n";
        QCOMPARE(ResultsFile::bytes(prepared(a, kDay1, kDay2)), QByteArray(expected));
    }

    // A row whose rank is "0" gets a dash in the rank column, while the count of a default LapRow
    // still prints as 0.
    void rankZeroIsADash()
    {
        LapReport r;
        r.start = r.end = kDay1;
        LapRow row;
        row.pdate = kDay1;
        row.rank = QStringLiteral("0");
        r.rows << row;
        QVERIFY(ResultsFile::bytes(r).endsWith(",0,-,\r\n"));
    }

    void fileNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("written");
        // clang-format off
        QTest::newRow("suffix added") << "UsersResult0123456" << "UsersResult0123456.CSV";
        // Only a name that does not already end in csv, in any case, gets .CSV appended, so
        // "resultscsv" is kept exactly as typed.
        QTest::newRow("upper case kept") << "a.CSV" << "a.CSV";
        QTest::newRow("any case") << "a.Csv" << "a.Csv";
        QTest::newRow("csv without a dot") << "resultscsv" << "resultscsv";
        // clang-format on
    }
    void fileNames()
    {
        QFETCH(QString, name);
        QFETCH(QString, written);
        QCOMPARE(ResultsFile::withCsvSuffix(name), written);
        // defaultName puts UsersResult before the given number and .CSV after it; it does not
        // depend on the row, but is checked in each one.
        QCOMPARE(ResultsFile::defaultName(QStringLiteral("0123456")), QStringLiteral("UsersResult0123456.CSV"));
    }

    // A file that cannot be written says why.
    void unwritablePath()
    {
        QTemporaryDir dir;
        LapReport r;
        r.start = r.end = kDay1;
        // The folder "missing" is never made inside the temporary directory; write returns its
        // reason as text, and an empty report is enough for this.
        const QString why = ResultsFile::write(dir.filePath(QStringLiteral("missing/r.csv")), r);
        QVERIFY(why.contains(QStringLiteral("書き込めません")));
    }
};

QTEST_GUILESS_MAIN(TestResultsFile)
#include "tst_resultsfile.moc"
