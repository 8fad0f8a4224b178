// The timing window on a 1366 x 768 track laptop: no page, and no banner
// over it, makes the window taller or wider than the screen; what does not
// fit scrolls.
#include "settings/settings.h"
#include "ui/fonts.h"
#include "windowtest.h"

#include <QLabel>
#include <QTemporaryDir>

namespace {

// The room a window has on a 1366 x 768 screen under its title bar, with a
// task bar.
const QSize kScreenRoom(1366, 768 - 32 - 40);

} // namespace

class TestWindowFit : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { installFontSubstitutes(); }
    void cleanup() { takeMessages(); }

    void everyPageFitsASmallScreen_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<bool>("banner");
        const struct {
            const char *name;
            PageId id;
        } pages[] = {
            {"start", PageId::Start},   {"measurement", PageId::Measurement}, {"settings", PageId::Setup},
            {"print", PageId::Print},   {"admin1", PageId::Admin1},           {"results", PageId::Results},
            {"admin2", PageId::Admin2}, {"registration", PageId::Riders},     {"clap-print", PageId::PrintRuns}};
        for (const auto &p : pages) {
            QTest::addRow("%s", p.name) << int(p.id) << false;
            QTest::addRow("%s, decoder lost", p.name) << int(p.id) << true;
        }
    }
    void everyPageFitsASmallScreen()
    {
        QFETCH(int, page);
        QFETCH(bool, banner);
        QTemporaryDir dir;
        Settings settings;
        TFprac w(settings, dir.path(), kMorning, recordedSpeech());
        openPage(w, TFprac::Page(page));
        if (banner) {
            auto *lost = w.findChild<QLabel *>("LBdecoderLost");
            QVERIFY(lost);
            lost->setText(QStringLiteral("デコーダーの接続が切れました。ケーブルとデコーダーの電源を確かめてください。"
                                         "つながると自動的に計測を再開します。"));
            lost->show();
        }
        QCoreApplication::processEvents();
        const QSize least = w.minimumSizeHint().expandedTo(w.minimumSize());
        QVERIFY2(least.width() <= kScreenRoom.width() && least.height() <= kScreenRoom.height(),
                 qPrintable(QStringLiteral("needs %1 x %2").arg(least.width()).arg(least.height())));
        w.resize(kScreenRoom);
        QCoreApplication::processEvents();
        QCOMPARE(w.size(), kScreenRoom);
        w.closeTiming();
    }
};

QTEST_MAIN(TestWindowFit)
#include "tst_windowfit.moc"
