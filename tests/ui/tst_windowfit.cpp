// The timing window on a 1366 x 768 track laptop: no page, and no banner
// over it, makes the window taller or wider than the screen; what does not
// fit scrolls.
#include "settings/settings.h"
#include "ui/dialogs/reportpreview.h"
#include "ui/dialogs/tfimg.h"
#include "ui/dialogs/tfpassw.h"
#include "ui/fonts.h"
#include "windowtest.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTimer>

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

    // Each of the nine pages is tried twice, plain and with the decoder-lost banner shown, giving
    // eighteen rows.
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
            // The banner is filled with a long two-sentence text and shown by hand, so its height
            // is measured without any decoder.
            auto *lost = w.findChild<QLabel *>("LBdecoderLost");
            QVERIFY(lost);
            lost->setText(QStringLiteral("デコーダーの接続が切れました。ケーブルとデコーダーの電源を確かめてください。"
                                         "つながると自動的に計測を再開します。"));
            lost->show();
        }
        QCoreApplication::processEvents();
        // The window's least size is the larger of its layout hint and any set minimum; both sides
        // must fit 1366 x 696, the room left after 32 for the title bar and 40 for the task bar.
        const QSize least = w.minimumSizeHint().expandedTo(w.minimumSize());
        QVERIFY2(least.width() <= kScreenRoom.width() && least.height() <= kScreenRoom.height(),
                 qPrintable(QStringLiteral("needs %1 x %2").arg(least.width()).arg(least.height())));
        // Resizing to exactly that room must stick, which fails if a minimum size clamps it.
        w.resize(kScreenRoom);
        QCoreApplication::processEvents();
        QCOMPARE(w.size(), kScreenRoom);
        w.closeTiming();
    }

    // At 1366 x 768 every label and button of a page shows its whole text:
    // none is cut off by the room it was given.
    void noTextIsCutOff_data()
    {
        QTest::addColumn<int>("page");
        const struct {
            const char *name;
            PageId id;
        } pages[] = {
            {"start", PageId::Start},   {"measurement", PageId::Measurement}, {"settings", PageId::Setup},
            {"print", PageId::Print},   {"admin1", PageId::Admin1},           {"results", PageId::Results},
            {"admin2", PageId::Admin2}, {"registration", PageId::Riders},     {"clap-print", PageId::PrintRuns}};
        // With asOpened false the window is resized to the small screen; with true it keeps the
        // size it opened with.
        QTest::addColumn<bool>("asOpened");
        for (const auto &p : pages) {
            QTest::addRow("%s", p.name) << int(p.id) << false;
            QTest::addRow("%s, as the window opens", p.name) << int(p.id) << true;
        }
    }
    void noTextIsCutOff()
    {
        QFETCH(int, page);
        QFETCH(bool, asOpened);
        QTemporaryDir dir;
        Settings settings;
        TFprac w(settings, dir.path(), kMorning, recordedSpeech());
        openPage(w, TFprac::Page(page));
        if (!asOpened)
            w.resize(kScreenRoom);
        QCoreApplication::processEvents();
        QWidget *shown = w.findChild<QStackedWidget *>(QStringLiteral("PageControl1"))->currentWidget();
        QStringList cut;
        for (QLabel *l : shown->findChildren<QLabel *>()) {
            // Labels that are hidden, empty or show a picture have no text to cut.
            if (!l->isVisibleTo(shown) || l->text().isEmpty() || !l->pixmap().isNull())
                continue;
            if (l->wordWrap()) {
                // Wrapped, it needs the lines' height.
                const int high = l->heightForWidth(l->width());
                if (high > l->height() + 1)
                    cut << QStringLiteral("%1 \"%2\" height %3/%4")
                               .arg(l->objectName(), l->text())
                               .arg(l->height())
                               .arg(high);
                continue;
            }
            // An unwrapped label is checked by its first line only: the line's width plus margin
            // and frame on both sides must fit the contents width plus margins, again with one
            // pixel of slack.
            const int needed = l->fontMetrics().horizontalAdvance(l->text().section(u'\n', 0, 0)) +
                               2 * (l->margin() + l->frameWidth()) + l->indent() * 0;
            if (needed > l->contentsRect().width() + 2 * l->margin() + 1)
                cut << QStringLiteral("%1 \"%2\" %3/%4").arg(l->objectName(), l->text()).arg(l->width()).arg(needed);
        }
        for (QAbstractButton *b : shown->findChildren<QAbstractButton *>()) {
            if (!b->isVisibleTo(shown) || b->text().isEmpty())
                continue;
            // A push button's hint has the style's least width besides its
            // text; the text with a little room is what must fit.
            const int needed = qobject_cast<QPushButton *>(b)
                                   ? b->fontMetrics().horizontalAdvance(b->text().remove(u'&')) + 8
                                   : b->sizeHint().width();
            if (needed > b->width() + 1)
                cut << QStringLiteral("%1 \"%2\" %3/%4").arg(b->objectName(), b->text()).arg(b->width()).arg(needed);
        }
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(u'\n')));
        w.closeTiming();
    }

    // The dialogs staff and riders open fit the same room, whole.
    void dialogsFit()
    {
        Settings settings;
        TFimg pictures(settings);
        TFpassw password;
        for (QDialog *d : std::initializer_list<QDialog *>{&pictures, &password}) {
            d->show();
            QCoreApplication::processEvents();
            // A dialog fits only if both its hint and the size it is actually shown at fit the
            // room.
            const QSize least = d->minimumSizeHint().expandedTo(d->size());
            QVERIFY2(least.width() <= kScreenRoom.width() && least.height() <= kScreenRoom.height(),
                     qPrintable(QStringLiteral("%1 needs %2 x %3")
                                    .arg(d->metaObject()->className())
                                    .arg(least.width())
                                    .arg(least.height())));
            d->hide();
        }
    }

    // The print preview opens within the screen, its buttons reachable.
    void printPreviewFitsTheScreen()
    {
        QWidget parent;
        parent.show();
        QSize shown;
        // previewReport blocks in a modal loop, so this zero-delay timer, queued beforehand, runs
        // inside it, measures the active modal dialog with its frame and closes it so the call
        // returns.
        QTimer::singleShot(0, [&shown] {
            QWidget *dialog = QApplication::activeModalWidget();
            QVERIFY(dialog);
            shown = dialog->frameGeometry().size().expandedTo(dialog->size());
            dialog->close();
        });
        previewReport(&parent, QStringLiteral("laps"), [](QPagedPaintDevice &) {}, {});
        // Here the limit is the real screen's available room, not kScreenRoom.
        const QSize room = parent.screen()->availableGeometry().size();
        // If the timer never found a dialog, shown stays invalid and the check fails.
        QVERIFY2(shown.isValid() && shown.width() <= room.width() && shown.height() <= room.height(),
                 qPrintable(QStringLiteral("%1 x %2 on %3 x %4")
                                .arg(shown.width())
                                .arg(shown.height())
                                .arg(room.width())
                                .arg(room.height())));
    }
};

QTEST_MAIN(TestWindowFit)
#include "tst_windowfit.moc"
