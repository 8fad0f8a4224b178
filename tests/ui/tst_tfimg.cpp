// The report pictures' window: a picture is taken only once it loads.
#include "settings/settings.h"
#include "ui/dialogs/tfimg.h"
#include "windowtest.h"

#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>

class TestTFimg : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void chooseAndRemove()
    {
        QTemporaryDir dir;
        QImage img(40, 10, QImage::Format_RGB32);
        img.fill(Qt::red);
        const QString good = dir.filePath(QStringLiteral("banner.png"));
        QVERIFY(img.save(good));
        const QString bad = dir.filePath(QStringLiteral("notes.jpg"));
        QFile f(bad);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The .jpg name holding plain text gives a file that exists but cannot be read as a
        // picture.
        f.write("not a picture");
        f.close();

        Settings settings;
        settings.Img2 = dir.filePath(QStringLiteral("gone.png")); // removed since it was chosen
        TFimg w(settings);
        auto *footer = w.findChild<QLabel *>(QStringLiteral("Image2"));
        // A stored path whose file no longer exists is still shown by name in the Image2 label
        // rather than dropped.
        QVERIFY(footer->text().contains(QStringLiteral("gone.png")));
        QVERIFY(w.choose(true, good));
        QCOMPARE(settings.Img1, good);
        QVERIFY(!w.findChild<QLabel *>(QStringLiteral("Image1"))->pixmap().isNull());
        // A failed choice keeps the earlier picture and leaves exactly one message to be taken.
        QVERIFY(!w.choose(true, bad));
        QCOMPARE(settings.Img1, good);
        QCOMPARE(takeMessages().size(), 1);
        // CuteButton4 removes the first picture: both the setting and the shown pixmap are
        // cleared.
        w.findChild<QPushButton *>(QStringLiteral("CuteButton4"))->click();
        QVERIFY(settings.Img1.isEmpty());
        QVERIFY(w.findChild<QLabel *>(QStringLiteral("Image1"))->pixmap().isNull());
    }
};

QTEST_MAIN(TestTFimg)
#include "tst_tfimg.moc"
