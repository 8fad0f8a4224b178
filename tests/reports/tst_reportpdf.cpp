#include "archive.h"
#include "pdftext.h"
#include "reports/reportpainter.h"
#include "timing/standings.h"

#include <QGuiApplication>
#include <QRegularExpression>

namespace {

const QString kA = QStringLiteral("1000001");
const QString kB = QStringLiteral("1000002");
const QDate kDay1(2011, 12, 24);
const QDate kDay2(2011, 12, 25);
const QDate kToday(2012, 1, 10);
const QDateTime kPrinted(QDate(2012, 1, 10), QTime(9, 30, 5));
const QString kAsterisks(41, u'*');

LapReport lapReport(Archive &a, const QDate &start, const QDate &end)
{
    LapReportData::copyDays(a.db.db(), start, end);
    return LapReportData::makedata(a.db.db(), kA, start, end);
}

// Without spaces: pdftotext spaces cells by their distance, which says
// nothing about the report.
QString flat(QString s)
{
    return s.remove(u' ');
}

// The line of the text that holds `needle`, without spaces.
QString lineWith(const QString &text, const QString &needle)
{
    for (const QString &l : text.split(u'\n'))
        if (l.contains(needle))
            return flat(l);
    return {};
}

QString pictureFile(const QTemporaryDir &dir, const char *name, QColor colour, QSize size)
{
    QImage img(size, QImage::Format_RGB32);
    img.fill(colour);
    const QString path = dir.filePath(QString::fromLatin1(name));
    img.save(path);
    return path;
}

} // namespace

class TestReportPdf : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Marks, struck-out laps, differences, the restart row and the best lap,
    // as printed.
    void lapReportRows()
    {
        Archive a;
        a.run(kA, kDay1, 1, {12345, 11111, 13000, 12000, 14000, 15000, 16000});
        a.add({kA, kDay1, 8, 10000, 1, QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1")});
        const LapReport report = lapReport(a, kDay1, kDay1);
        const RenderedPdf pdf([&](QPagedPaintDevice &d) { return paintLapReport(d, report, {}, kPrinted); });
        QCOMPARE(pdf.pages, 1);
        const QString t = pdf.text();
        QVERIFY2(flat(t).contains(QStringLiteral("過去最高:11.1112011/12/24")), qPrintable(t));
        QVERIFY(flat(t).contains(QStringLiteral("TPID:1000001")));
        QVERIFY(t.contains(QStringLiteral("山田 太郎")));
        QVERIFY(t.contains(QStringLiteral("2012/01/10")));
        QVERIFY(!t.contains(QStringLiteral("計測日")));
        // The restart: its time and the asterisks only.
        QCOMPARE(lineWith(t, kAsterisks), flat(QStringLiteral("10:01:00.000 ") + kAsterisks));
        QCOMPARE(lineWith(t, QStringLiteral("10:01:12.345")), flat(QStringLiteral("(3) 10:01:12.345 1 12.345 12.345")));
        QCOMPARE(lineWith(t, QStringLiteral("10:01:23.456")),
                 flat(QStringLiteral("(1) 10:01:23.456 [1] 2 11.111 -1.234 23.456")));
        QCOMPARE(lineWith(t, QStringLiteral("10:01:36.456")),
                 flat(QStringLiteral("(4) 10:01:36.456 3 13.000 1.889 36.456")));
        QCOMPARE(lineWith(t, QStringLiteral("10:01:48.456")),
                 flat(QStringLiteral("(2) 10:01:48.456 [2] 4 12.000 -1.000 48.456")));
        QCOMPARE(lineWith(t, QStringLiteral("10:02:02.456")),
                 flat(QStringLiteral("(5) 10:02:02.456 5 14.000 2.000 1:02.456")));
        QCOMPARE(lineWith(t, QStringLiteral("10:02:17.456")),
                 flat(QStringLiteral("10:02:17.456 6 15.000 1.000 1:17.456")));
        // Struck out, in a struck-out period: not ranked, "無" twice.
        QCOMPARE(lineWith(t, QStringLiteral("10:02:43.456")),
                 flat(QStringLiteral("無 10:02:43.456 8 10.000 -6.000 1:43.456 無")));
    }

    // A range starts each day with its header in the column.
    void lapReportRangeHasDayHeaders()
    {
        Archive a;
        a.run(kA, kDay1, 1, {12000, 11000});
        a.run(kA, kDay2, 2, {13000});
        const LapReport report = lapReport(a, kDay1, kDay2);
        const RenderedPdf pdf([&](QPagedPaintDevice &d) { return paintLapReport(d, report, {}, kPrinted); });
        const QString t = pdf.text();
        QCOMPARE(t.count(QStringLiteral("計測日")), 2);
        QVERIFY(t.indexOf(QStringLiteral("↓ 計測日 2011/12/24 ↓")) < t.indexOf(QStringLiteral("10:01:00.000")));
        QVERIFY(t.indexOf(QStringLiteral("↓ 計測日 2011/12/25 ↓")) > t.indexOf(QStringLiteral("10:01:23.000")));
    }

    // Rows fill the left column, then the right, then a new page with its
    // own header.
    void lapReportFlowsOverColumnsAndPages()
    {
        Archive a;
        a.run(kA, kDay1, 1, QList<qint64>(120, 12000));
        const LapReport report = lapReport(a, kDay1, kDay1);
        const RenderedPdf pdf([&](QPagedPaintDevice &d) { return paintLapReport(d, report, {}, kPrinted); });
        QCOMPARE(pdf.pages, 2);
        const QString t = pdf.text();
        QCOMPARE(t.count(QStringLiteral("過去最高")), 2);
        QCOMPARE(t.count(QStringLiteral("周回タイム")), 4);
        // The first line of rows holds the first passing and the first of the right column.
        const QString first = lineWith(t, QStringLiteral("10:01:00.000"));
        QCOMPARE(first.count(QRegularExpression(QStringLiteral("\\d\\d:\\d\\d:\\d\\d\\.\\d{3}"))), 2);
    }

    void emptyReportPrintsHeaderAndFooter()
    {
        LapReport report;
        report.tpid = kA;
        report.start = report.end = kDay1;
        report.bestLapText = bestLapText({}, {});
        const RenderedPdf pdf([&](QPagedPaintDevice &d) { return paintLapReport(d, report, {}, kPrinted); });
        QCOMPARE(pdf.pages, 1);
        const QString t = pdf.text();
        QVERIFY(flat(t).contains(QStringLiteral("TPID:1000001")));
        QVERIFY(t.contains(QStringLiteral("Print date")));
        QVERIFY(t.contains(QStringLiteral("Practice lap timing"))); // our mark in the footer
    }

    // The one-rider and the all-riders layouts, with the lap titles up to n.
    void clapLayouts_data()
    {
        QTest::addColumn<bool>("allRiders");
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("row");
        // clang-format off
        QTest::newRow("one rider, n = 2") << false << 2 << "10:01:32.500 2-3 20.500 10.250 10.000 10.500";
        QTest::newRow("one rider, n = 5") << false << 5 << "10:01:56.500 1-5 56.500 11.300 12.000 12.000 10.000 10.500 12.000";
        QTest::newRow("all riders, n = 2") << true << 2 << "1000001 山田 太郎 2-3 20.500 10.250 10.000 10.500 10:01:32.500";
        QTest::newRow("all riders, n = 5") << true << 5 << "1000001 山田 太郎 1-5 56.500 11.300 12.000 12.000 10.000 10.500 12.000 10:01:56.500";
        // clang-format on
    }
    void clapLayouts()
    {
        QFETCH(bool, allRiders);
        QFETCH(int, n);
        QFETCH(QString, row);
        Archive a;
        a.run(kA, kDay1, 1, {12000, 10500, 10000, 12000, 12000, 13000, 14000});
        a.run(kB, kDay1, 1, {15000, 15000, 15000, 15000, 15000}, QStringLiteral("佐藤"));
        const ClapReport report = allRiders ? ClapReportData::allRidersReport(a.db.db(), kDay1, kAllClasses, n)
                                            : ClapReportData::riderReport(a.db.db(), kA, kDay1, n);
        const RenderedPdf pdf([&](QPagedPaintDevice &d) { return paintClapReport(d, report, {}, kPrinted); });
        const QString t = pdf.text();
        QVERIFY2(flat(t).contains(flat(row)), qPrintable(t));
        const char *titles[] = {"１周目", "２周目", "３周目", "４周目", "５周目"};
        for (int j = 0; j < 5; ++j)
            QCOMPARE(t.contains(QString::fromUtf8(titles[j])), j < n);
        QCOMPARE(t.contains(QStringLiteral("選手名")), allRiders);
        // Both say the day; the list of all riders also its run length and class.
        QVERIFY2(flat(t).contains(flat(QStringLiteral("計測日付： 12/24/2011"))), qPrintable(t));
        QCOMPARE(flat(t).contains(flat(QStringLiteral("連続周回数：%1 周").arg(n))), allRiders);
        QCOMPARE(flat(t).contains(flat(QStringLiteral("クラス：全表示"))), allRiders);
        if (allRiders)
            QVERIFY(t.contains(QStringLiteral("佐藤")));
        else
            QVERIFY(!t.contains(QStringLiteral("佐藤")));
    }

    // The track's pictures where they belong; one that will not load is left
    // out and named, and the report still prints.
    void pictures()
    {
        QTemporaryDir dir;
        const QString header = pictureFile(dir, "header.png", Qt::red, {300, 40});
        const QString footer = pictureFile(dir, "footer.png", Qt::blue, {80, 30});
        LapReport report;
        report.start = report.end = kDay1;
        {
            const ReportPictures p = ReportPictures::load(header, footer);
            QVERIFY(p.missing.isEmpty());
            const RenderedPdf pdf([&](QPagedPaintDevice &d) { return paintLapReport(d, report, p, kPrinted); });
            const QImage page = pdf.firstPage();
            QVERIFY(near(colourAt(page, 100, 20), Qt::red)); // header area, stretched
            QVERIFY(near(colourAt(page, 180, 20), Qt::red));
            QVERIFY(near(colourAt(page, 72, 275), Qt::blue));   // footer picture, 80 px wide at 96 dpi
            QVERIFY(near(colourAt(page, 120, 275), Qt::white)); // natural size, not stretched
        }
        {
            const ReportPictures p = ReportPictures::load(dir.filePath(QStringLiteral("gone.png")), footer);
            QCOMPARE(p.missing.size(), 1);
            QVERIFY(p.missing[0].contains(QStringLiteral("gone.png")));
            const RenderedPdf pdf([&](QPagedPaintDevice &d) { return paintLapReport(d, report, p, kPrinted); });
            const QImage page = pdf.firstPage();
            QVERIFY(near(colourAt(page, 100, 20), Qt::white));
            QVERIFY(near(colourAt(page, 72, 275), Qt::blue));
        }
    }
};

QTEST_MAIN(TestReportPdf)
#include "tst_reportpdf.moc"
