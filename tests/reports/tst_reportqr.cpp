// The live view's QR code: read back by a real decoder from the picture, from
// a dark screen and from the footer of a printed report.
#include "pdftext.h"
#include "qrread.h"
#include "reports/reportpainter.h"
#include "web/qrcode.h"

#include <QPainter>

namespace {

const QDate kDay(2026, 12, 11);
const QDateTime kPrinted(kDay, QTime(9, 30, 5));
const QString kAddress = QStringLiteral("http://192.168.1.10:8080/");

QString longUrl()
{
    QString url = QStringLiteral("http://Timing-PC.example.local:65535/riders/1000001/laps?");
    for (int i = 0; url.size() < 700; ++i)
        url += QStringLiteral("k%1=Value-%1_~.%2&").arg(i).arg(QChar(u'A' + i % 26));
    return url;
}

QString darkPicture(const QTemporaryDir &dir)
{
    // As wide as the footer: the QR code and address must still stand clear of it.
    QImage img(800, 60, QImage::Format_RGB32);
    img.fill(Qt::black);
    const QString path = dir.filePath(QStringLiteral("footer.png"));
    img.save(path);
    return path;
}

} // namespace

class TestReportQr : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void roundTrip_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("address") << kAddress;
        QTest::newRow("case and symbols") << QStringLiteral("http://Timing-PC.local:65535/#mine?x=A%20b&y=~_.");
        QTest::newRow("long") << longUrl();
    }
    void roundTrip()
    {
        QFETCH(QString, text);
        const QrCode code(text);
        QVERIFY(!code.isNull());
        QCOMPARE(readQrCodes(code.toImage(3)), QStringList{text});
    }

    // A riders' display is black and its areas no whole number of modules:
    // the code brings its own light ground.
    void paintedOnDarkGround()
    {
        QImage screen(301, 233, QImage::Format_RGB32);
        screen.fill(Qt::black);
        QPainter p(&screen);
        QrCode(kAddress).paint(p, QRectF(13.5, 7.25, 270.3, 219.9));
        p.end();
        QCOMPARE(readQrCodes(screen), QStringList{kAddress});
    }

    void nothingToEncode()
    {
        QVERIFY(QrCode(QString()).isNull());
        const QrCode tooLong(QString(4000, u'a'));
        QVERIFY(tooLong.isNull());
        QVERIFY(tooLong.toImage(2).isNull());
        QImage img(50, 50, QImage::Format_RGB32);
        img.fill(Qt::black);
        QPainter p(&img);
        tooLong.paint(p, img.rect());
        p.end();
        QCOMPARE(img.pixelColor(25, 25), QColor(Qt::black));
    }

    void reportFooter_data()
    {
        QTest::addColumn<bool>("clap");
        QTest::addColumn<QString>("url");
        // clang-format off
        QTest::newRow("laps") << false << kAddress;
        QTest::newRow("consecutive laps") << true << kAddress;
        QTest::newRow("laps, a long name") << false << QStringLiteral("http://timing-pc.my-practice-track.example:65535/");
        QTest::newRow("no view") << false << QString();
        // clang-format on
    }
    void reportFooter()
    {
        QFETCH(bool, clap);
        QFETCH(QString, url);
        QTemporaryDir dir;
        const ReportPictures pictures = ReportPictures::load({}, darkPicture(dir));
        LapReport laps;
        laps.start = laps.end = kDay;
        ClapReport runs;
        runs.date = kDay;
        const RenderedPdf pdf([&](QPagedPaintDevice &d) {
            return clap ? paintClapReport(d, runs, pictures, kPrinted, url)
                        : paintLapReport(d, laps, pictures, kPrinted, url);
        });
        const QStringList codes = readQrCodes(pdf.firstPage(300));
        const QString text = pdf.text();
        if (url.isEmpty()) {
            QVERIFY(codes.isEmpty());
            QVERIFY(!text.contains(QStringLiteral("ライブ表示")));
            QVERIFY(near(colourAt(pdf.firstPage(), 180, 275), Qt::black)); // the picture keeps the whole footer
            return;
        }
        QCOMPARE(codes, QStringList{url});
        QVERIFY2(text.contains(url), qPrintable(text));
        QVERIFY(near(colourAt(pdf.firstPage(), 72, 275), Qt::black)); // the track's picture still shows
    }
};

QTEST_MAIN(TestReportQr)
#include "tst_reportqr.moc"
