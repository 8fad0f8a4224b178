// Password panels, the exit lock and the password change, offscreen on a data
// folder of their own.
#include "admin/adminpassword.h"
#include "announce/recordingengine.h"
#include "common/clock.h"
#include "live/decoderlink.h"
#include "live/timingcontroller.h"
#include "settings/settings.h"
#include "ui/dialogs/passwordpanel.h"
#include "ui/dialogs/tfpassw.h"
#include "ui/fonts.h"
#include "ui/tfprac.h"

#include "datafolder.h"
#include "ptypair.h"
#include "windowtest.h"

#include <QAbstractSlider>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QDirIterator>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

namespace {

const QString kStored = QStringLiteral("Pit-4");
const QString kWrong = QStringLiteral("パスワードが違います。");

bool covered(QWidget *w, const char *panel)
{
    auto *p = w->findChild<QWidget *>(QString::fromLatin1(panel));
    return p && p->isVisible();
}

// Answers the next Yes/No box of the password change.
void answerNextQuestion(QMessageBox::StandardButton answer)
{
    QTimer::singleShot(0, [answer] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *box = qobject_cast<QMessageBox *>(w); box && box->objectName() == "MBpassword")
                box->button(answer)->click();
    });
}

QStringList filesHolding(const QString &dir, const QString &needle)
{
    QStringList hits;
    QDirIterator it(dir, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        if (f.open(QIODevice::ReadOnly) && f.readAll().contains(needle.toUtf8()))
            hits << f.fileName();
    }
    return hits;
}

// What a covered page holds: every control's state and visibility, and the
// riders and passings of the database.
QStringList pageState(TFprac &w, QWidget *page, QWidget *panel, const QString &dataDir)
{
    QStringList state;
    for (QWidget *c : page->findChildren<QWidget *>()) {
        if (c == panel || panel->isAncestorOf(c))
            continue;
        QString v = c->objectName() + u'/' + QString::fromLatin1(c->metaObject()->className()) +
                    (c->isVisibleTo(page) ? u'+' : u'-');
        if (auto *b = qobject_cast<QAbstractButton *>(c))
            v += QString::number(b->isChecked());
        else if (auto *e = qobject_cast<QLineEdit *>(c))
            v += e->text();
        else if (auto *t = qobject_cast<QPlainTextEdit *>(c))
            v += t->toPlainText();
        else if (auto *x = qobject_cast<QComboBox *>(c))
            v += x->currentText();
        else if (auto *n = qobject_cast<QAbstractSpinBox *>(c))
            v += n->text();
        else if (auto *r = qobject_cast<QAbstractSlider *>(c))
            v += QString::number(r->value());
        state << v;
    }
    // Qt may reorder a scroll area's own children; what they hold counts.
    state.sort();
    state << QString::number(int(w.currentPage()));
    for (const char *sql : {"select tpid, uname, kdp, ksound, passw from puser order by tpid",
                            "select count(*) from practice", "select count(*) from practice2"})
        state << peekRows(dataDir, QString::fromLatin1(sql));
    return state;
}

// The controls a person could aim at: on the page, outside its panel.
QList<QWidget *> controlsUnder(QWidget *page, QWidget *panel)
{
    QList<QWidget *> controls;
    for (QWidget *c : page->findChildren<QWidget *>())
        if (c != panel && !panel->isAncestorOf(c) && c->isVisibleTo(page))
            controls << c;
    return controls;
}

enum class Approach { Tab, Backtab, Keys, Mouse, Menus };

} // namespace

class TestProtection : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { installFontSubstitutes(); }
    void cleanup() { takeMessages(); }

    void panels_data()
    {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QString>("panel");
        QTest::addColumn<QString>("box");
        QTest::addColumn<bool>("flagsOn");
        QTest::addColumn<bool>("asks");
        const struct {
            const char *menu, *panel, *box;
            bool always;
        } pages[] = {{"MNmeasure", "Pl2", "Edit33", false},  {"MNsetup", "Pl3", "Edit31", false},
                     {"MNprintlap", "Pl4", "Edit32", false}, {"MNprintrun", "Pl9", "Edit48", false},
                     {"MNadmin1", "Pl5", "Edit4", true},     {"MNadmin2", "Pl7", "Edit30", true}};
        for (const auto &p : pages)
            for (bool on : {false, true})
                // clang-format off
                QTest::addRow("%s %s", p.panel, on ? "on" : "off") << p.menu << p.panel << p.box << on << (p.always || on);
        // clang-format on
    }

    // Each page asks when it should; a wrong password keeps it covered and
    // says so; the stored and the master password open it; leaving and coming
    // back asks again.
    void panels()
    {
        QFETCH(QString, menu);
        QFETCH(QString, panel);
        QFETCH(QString, box);
        QFETCH(bool, flagsOn);
        QFETCH(bool, asks);
        QTemporaryDir dir;
        QCOMPARE(AdminPassword(dir.path()).change(kStored), QString());
        Settings settings;
        settings.GDp2 = settings.GDp3 = settings.GDp4 = settings.GDp5 = flagsOn ? 1 : 0;
        TFprac w(settings, dir.path(), kMorning, recordedSpeech());
        w.show();
        takeMessages();
        const QByteArray p = panel.toLatin1(), b = box.toLatin1();
        w.findChild<QAction *>(menu)->trigger();
        QCOMPARE(covered(&w, p), asks);
        if (!asks) {
            w.closeTiming();
            return;
        }
        enterText(&w, b, QStringLiteral("pit-4"));
        QVERIFY(covered(&w, p));
        QCOMPARE(takeMessages(), QStringList{kWrong});
        QCOMPARE(w.findChild<QLineEdit *>(box)->text(), QString());
        enterText(&w, b, kStored);
        QVERIFY(!covered(&w, p));
        QCOMPARE(takeMessages(), QStringList());

        // Right or wrong, the typed password never stays for the next person.
        QCOMPARE(w.findChild<QLineEdit *>(box)->text(), QString());
        w.showPage(TFprac::Results);
        w.findChild<QAction *>(menu)->trigger();
        QVERIFY(covered(&w, p));
        QCOMPARE(w.findChild<QLineEdit *>(box)->text(), QString());
        enterText(&w, b, QStringLiteral("tarumobex"));
        QVERIFY(!covered(&w, p));
        w.closeTiming();
    }

    void coveredPageTakesNoInput_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("panel");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("probe"); // reached by Tab once open
        QTest::addColumn<int>("approach");
        const struct {
            TFprac::Page page;
            const char *panel, *box, *probe;
        } pages[] = {{TFprac::Measurement, "Pl2", "Edit33", "DBGrid1"}, {TFprac::Setup, "Pl3", "Edit31", "CBabest"},
                     {TFprac::Print, "Pl4", "Edit32", "Edit10"},        {TFprac::PrintRuns, "Pl9", "Edit48", "Edit43"},
                     {TFprac::Admin1, "Pl5", "Edit4", "CBoxmi"},        {TFprac::Admin2, "Pl7", "Edit30", "CkBexit"}};
        const struct {
            Approach approach;
            const char *name;
        } approaches[] = {{Approach::Tab, "Tab walk"},
                          {Approach::Backtab, "Shift+Tab walk"},
                          {Approach::Keys, "keys on each control"},
                          {Approach::Mouse, "mouse on each control"},
                          {Approach::Menus, "menu actions"}};
        for (const auto &p : pages)
            for (const auto &a : approaches)
                // clang-format off
                QTest::addRow("%s %s", p.panel, a.name) << int(p.page) << p.panel << p.box << p.probe << int(a.approach);
        // clang-format on
    }

    // While a panel covers a page, nothing of the page can be reached: no
    // control changes, no statement runs, no setting moves. With the right
    // password the same controls work.
    void coveredPageTakesNoInput()
    {
        QFETCH(int, page);
        QFETCH(QString, panel);
        QFETCH(QString, box);
        QFETCH(QString, probe);
        QFETCH(int, approach);
        QTemporaryDir dir;
        registerRiders(dir.path(), {{QStringLiteral("1000001"), QStringLiteral("山田"), QStringLiteral("ﾔﾏﾀﾞ"), {}}});
        QCOMPARE(AdminPassword(dir.path()).change(kStored), QString());
        Settings settings;
        settings.GDp2 = settings.GDp3 = settings.GDp4 = settings.GDp5 = 1;
        TFprac w(settings, dir.path(), kMorning, recordedSpeech());
        w.show();
        takeMessages();
        QApplication::setActiveWindow(&w);
        QVERIFY(QTest::qWaitForWindowActive(&w));
        w.showPage(TFprac::Page(page));
        auto *cover = w.findChild<PasswordPanel *>(panel);
        QWidget *pageWidget = cover->page();
        // The page is out of the window while the panel takes its place.
        QVERIFY(!pageWidget->isVisible());
        QVERIFY(covered(&w, qPrintable(panel)));
        // A statement left typed on "管理２" must not run either.
        if (auto *sql = w.findChild<QPlainTextEdit *>(QStringLiteral("MemoSQL")))
            sql->setPlainText(QStringLiteral("update puser set uname='HACKED'"));
        const QStringList before = pageState(w, pageWidget, cover, dir.path());
        const Qt::Key mnemonicKeys[] = {Qt::Key_A, Qt::Key_C, Qt::Key_E, Qt::Key_O, Qt::Key_S, Qt::Key_X};
        const auto focusInPanel = [&] {
            QWidget *f = QApplication::focusWidget();
            return f == cover || cover->isAncestorOf(f);
        };
        // The window's own controls (speech stop, the page area) may take the
        // focus; nothing of the page may.
        const auto focusOffPage = [&] {
            QWidget *f = QApplication::focusWidget();
            return f != pageWidget && !pageWidget->isAncestorOf(f);
        };

        switch (Approach(approach)) {
        case Approach::Tab:
        case Approach::Backtab:
            for (int i = 0; i < 60; ++i) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab,
                                Approach(approach) == Approach::Backtab ? Qt::ShiftModifier : Qt::NoModifier);
                QVERIFY2(focusOffPage(), qPrintable(QApplication::focusWidget()->objectName()));
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
            }
            break;
        case Approach::Keys:
            // Whatever code may hand the focus to a control of the page, the
            // keys go where the focus is, as a keyboard's do.
            for (QWidget *c : controlsUnder(pageWidget, cover)) {
                c->setFocus(Qt::OtherFocusReason);
                QVERIFY2(focusOffPage(), qPrintable(c->objectName()));
                for (Qt::Key k : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Down, Qt::Key_Right, Qt::Key_PageDown,
                                  Qt::Key_Home, Qt::Key_1, Qt::Key_Delete})
                    QTest::keyClick(QApplication::focusWidget(), k);
                for (Qt::Key k : mnemonicKeys)
                    QTest::keyClick(QApplication::focusWidget(), k, Qt::AltModifier);
            }
            for (Qt::Key k : mnemonicKeys)
                QTest::keyClick(&w, k, Qt::AltModifier);
            QTRY_VERIFY(focusInPanel());
            break;
        case Approach::Mouse:
            // Where a person would click, double-click, scroll or ask for a
            // menu: whatever is in the window at each control's place.
            for (QWidget *c : controlsUnder(pageWidget, cover)) {
                const QPoint at = pageWidget->mapTo(&w, c->mapTo(pageWidget, c->rect().center()));
                QWidget *top = w.childAt(at);
                if (!top)
                    continue;
                QVERIFY2(top != pageWidget && !pageWidget->isAncestorOf(top), qPrintable(c->objectName()));
                const QPoint local = top->mapFrom(&w, at);
                QTest::mouseClick(top, Qt::LeftButton, {}, local);
                // The panel's own controls may answer as they do.
                if (top == cover || cover->isAncestorOf(top))
                    continue;
                QTest::mouseDClick(top, Qt::LeftButton, {}, local);
                QWheelEvent wheel(local, top->mapToGlobal(local), {}, QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                                  Qt::NoScrollPhase, false);
                QApplication::sendEvent(top, &wheel);
                QContextMenuEvent menu(QContextMenuEvent::Mouse, local, top->mapToGlobal(local));
                QApplication::sendEvent(top, &menu);
            }
            break;
        case Approach::Menus:
            for (QAction *a : w.findChild<QMenuBar *>()->findChildren<QAction *>()) {
                // Closing, the decoder's port and the riders' display are the
                // window's, not the page's.
                if (a->menu() || QStringList{"MNclose", "MNreopen", "MNbigscreen"}.contains(a->objectName()))
                    continue;
                a->trigger();
                w.showPage(TFprac::Page(page));
            }
            break;
        }
        // Keys typed into the panel's own box are a password tried: its check ends first.
        QTRY_COMPARE_WITH_TIMEOUT(AdminPasswordCheck::underWay(), 0, 60000);
        // A menu the window's own mnemonics opened.
        while (QWidget *popup = QApplication::activePopupWidget())
            popup->close();
        takeMessages();
        QVERIFY(covered(&w, qPrintable(panel)));
        QCOMPARE(pageState(w, pageWidget, cover, dir.path()), before);

        // Opened, the same page answers: Tab reaches its controls.
        w.showPage(TFprac::Page(page));
        enterText(&w, qPrintable(box), kStored);
        QVERIFY(!covered(&w, qPrintable(panel)));
        // A message or menu of the approach may have left the window inactive.
        takeMessages();
        QApplication::setActiveWindow(&w);
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QSet<QString> reached;
        for (int i = 0; i < 200 && !reached.contains(probe); ++i) {
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &w, Qt::Key_Tab);
            if (QWidget *f = QApplication::focusWidget())
                reached << f->objectName();
        }
        QVERIFY2(reached.contains(probe), qPrintable(QStringList(reached.values()).join(u' ')));
        if (auto *check = qobject_cast<QCheckBox *>(QApplication::focusWidget())) {
            const bool was = check->isChecked();
            QTest::keyClick(check, Qt::Key_Space);
            QCOMPARE(check->isChecked(), !was);
        }
        w.closeTiming();
    }

    // The check of a typed password runs off the window's thread: the panel
    // says it is checking and the window goes on meanwhile.
    void checkDoesNotHoldTheWindow()
    {
        QTemporaryDir dir;
        QCOMPARE(AdminPassword(dir.path()).change(kStored), QString());
        Settings settings;
        TFprac w(settings, dir.path(), kMorning, recordedSpeech());
        w.show();
        takeMessages();
        w.showPage(TFprac::Admin2);
        auto *box = w.findChild<QLineEdit *>(QStringLiteral("Edit30"));
        box->setText(kStored);
        QTest::keyClick(box, Qt::Key_Return);
        // Still covered, saying so, the typed text gone from the box.
        QVERIFY(covered(&w, "Pl7"));
        auto *checking = w.findChild<QLabel *>(QStringLiteral("LBchecking"));
        QVERIFY(checking);
        QVERIFY(checking->isVisible());
        QCOMPARE(box->text(), QString());
        QTRY_VERIFY_WITH_TIMEOUT(!covered(&w, "Pl7"), 30000);
        QVERIFY(!checking->isVisible());
        w.closeTiming();
    }

    // After three wrong passwords the panel says the check waits, and for
    // how long; the right one still opens once the wait is over.
    void wrongPasswordsAreSaidToWait()
    {
        QTemporaryDir dir;
        QCOMPARE(AdminPassword(dir.path()).change(kStored), QString());
        Settings settings;
        TFprac w(settings, dir.path(), kMorning, recordedSpeech());
        w.show();
        takeMessages();
        w.showPage(TFprac::Admin2);
        auto *checking = w.findChild<QLabel *>(QStringLiteral("LBchecking"));
        for (int i = 0; i < 3; ++i) {
            enterText(&w, "Edit30", QStringLiteral("guess"));
            QCOMPARE(checking->text(), QStringLiteral("確認しています…"));
            QCOMPARE(takeMessages(), QStringList{kWrong});
        }
        auto *box = w.findChild<QLineEdit *>(QStringLiteral("Edit30"));
        box->setText(kStored);
        QTest::keyClick(box, Qt::Key_Return);
        QCOMPARE(checking->text(), QStringLiteral("パスワードの間違いが続いたため、1 秒待ってから確認します…"));
        QTRY_VERIFY_WITH_TIMEOUT(!covered(&w, "Pl7"), 30000);
        w.closeTiming();
    }

    // A flag set on "管理２" takes effect the next time its page is shown.
    void flagFromAdmin2()
    {
        QTemporaryDir dir;
        Settings settings;
        TFprac w(settings, dir.path(), kMorning, recordedSpeech());
        w.show();
        takeMessages();
        w.showPage(TFprac::Setup);
        QVERIFY(!covered(&w, "Pl3"));
        w.showPage(TFprac::Admin2);
        QVERIFY(covered(&w, "Pl7"));
        enterText(&w, "Edit30", QString()); // nothing stored: empty opens
        QVERIFY(!covered(&w, "Pl7"));
        const struct {
            const char *box;
            int Settings::*flag;
        } boxes[] = {{"CkBexit", &Settings::CEnd},
                     {"CkB2", &Settings::GDp2},
                     {"CkB4", &Settings::GDp4},
                     {"CkB5", &Settings::GDp5},
                     {"CkB3", &Settings::GDp3}};
        for (const auto &b : boxes) {
            w.findChild<QAbstractButton *>(b.box)->click();
            QVERIFY2(settings.*b.flag == 1, b.box);
        }
        w.showPage(TFprac::Setup);
        QVERIFY(covered(&w, "Pl3"));
        // "チェック" shows and hides the maintenance panel; a new visit hides it.
        w.showPage(TFprac::Admin2);
        enterText(&w, "Edit30", QString());
        auto *check = w.findChild<QPushButton *>(QStringLiteral("CuteButton21"));
        auto *maintenance = w.findChild<QWidget *>(QStringLiteral("Plmainte"));
        check->click();
        QVERIFY(maintenance->isVisible());
        check->click();
        QVERIFY(!maintenance->isVisible());
        check->click();
        w.showPage(TFprac::Start);
        w.showPage(TFprac::Admin2);
        QVERIFY(!maintenance->isVisible());
        QCOMPARE(maintenance->pos(), QPoint(72, 32));
        w.closeTiming();
    }

    // "管理１" covers itself again as soon as another control of the window
    // takes the focus.
    void admin1RecoversOnFocusLoss()
    {
        QTemporaryDir dir;
        Settings settings;
        TFprac w(settings, dir.path(), kMorning, recordedSpeech());
        w.show();
        takeMessages();
        QApplication::setActiveWindow(&w);
        QVERIFY(QTest::qWaitForWindowActive(&w));
        w.showPage(TFprac::Setup); // brings "音声ストップ" out
        w.showPage(TFprac::Admin1);
        enterText(&w, "Edit4", QString());
        QVERIFY(!covered(&w, "Pl5"));
        w.findChild<QWidget *>(QStringLiteral("Edit13"))->setFocus();
        QVERIFY(!covered(&w, "Pl5"));
        w.findChild<QWidget *>(QStringLiteral("CBoxstop"))->setFocus();
        QVERIFY(covered(&w, "Pl5"));
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("Edit4"));
        // Leaving for another covered page: its box has the focus.
        enterText(&w, "Edit4", QString());
        w.findChild<QWidget *>(QStringLiteral("Edit13"))->setFocus();
        w.showPage(TFprac::Admin2);
        QVERIFY(covered(&w, "Pl7"));
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("Edit30"));
        w.closeTiming();
    }

    // The password is changed only when both boxes agree and the operator says
    // yes; the folder never holds it in plain text.
    void passwordChange()
    {
        QTemporaryDir dir;
        Settings settings;
        TFprac w(settings, dir.path(), kMorning, recordedSpeech());
        w.show();
        takeMessages();
        w.showPage(TFprac::Admin1);
        enterText(&w, "Edit4", QString());
        auto *first = w.findChild<QLineEdit *>(QStringLiteral("Edit13"));
        auto *second = w.findChild<QLineEdit *>(QStringLiteral("Edit14"));
        auto *change = w.findChild<QPushButton *>(QStringLiteral("CuteButton6"));
        const AdminPassword pw(dir.path());

        first->setText(QStringLiteral("Secret-77"));
        second->setText(QStringLiteral("Secret-78"));
        change->click(); // different: nothing asked, nothing changed
        QVERIFY(!QFile::exists(pw.path()));
        QCOMPARE(first->text(), QStringLiteral("Secret-77"));

        second->setText(QStringLiteral("Secret-77"));
        answerNextQuestion(QMessageBox::No);
        change->click();
        QVERIFY(!QFile::exists(pw.path()));

        QCOMPARE(first->echoMode(), QLineEdit::Password);
        QCOMPARE(second->echoMode(), QLineEdit::Password);
        answerNextQuestion(QMessageBox::Yes);
        change->click();
        QCOMPARE(takeMessages(), QStringList{"管理画面のパスワードを変更しました。"});
        QVERIFY(pw.check(QStringLiteral("Secret-77")).accepted);
        QVERIFY(!pw.check(QString()).accepted);
        QCOMPARE(first->text(), QString());
        QCOMPARE(second->text(), QString());
        QCOMPARE(SettingsFile::save(settings, dir.filePath(SettingsFile::kFileName)), QString());
        QCOMPARE(filesHolding(dir.path(), QStringLiteral("Secret-77")), QStringList());

        // The new password now guards the pages; two empty boxes set it back.
        w.showPage(TFprac::Admin2);
        enterText(&w, "Edit30", QString());
        QVERIFY(covered(&w, "Pl7"));
        takeMessages();
        enterText(&w, "Edit30", QStringLiteral("Secret-77"));
        QVERIFY(!covered(&w, "Pl7"));
        w.showPage(TFprac::Admin1);
        enterText(&w, "Edit4", QStringLiteral("Secret-77"));
        answerNextQuestion(QMessageBox::Yes);
        change->click();
        QVERIFY(pw.check(QString()).accepted);
        w.closeTiming();
    }

    // A hash file that is not one is said, and only the master password opens.
    void damagedHashFile()
    {
        QTemporaryDir dir;
        QFile f(AdminPassword(dir.path()).path());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("not a hash\n");
        f.close();
        Settings settings;
        TFprac w(settings, dir.path(), kMorning, recordedSpeech());
        w.show();
        takeMessages();
        w.showPage(TFprac::Admin2);
        enterText(&w, "Edit30", QString());
        QVERIFY(covered(&w, "Pl7"));
        const QStringList said = takeMessages();
        QCOMPARE(said.size(), 1);
        QVERIFY(said[0].startsWith(kWrong));
        QVERIFY(said[0].contains(QStringLiteral("正しくありません")));
        enterText(&w, "Edit30", QStringLiteral("tarumobex"));
        QVERIFY(!covered(&w, "Pl7"));
        w.closeTiming();
    }

    void exitWithoutLock()
    {
        QTemporaryDir dir;
        Settings settings;
        TFprac w(settings, dir.path(), kMorning, recordedSpeech());
        w.show();
        takeMessages();
        w.findChild<QAction *>(QStringLiteral("MNclose"))->trigger();
        QCOMPARE(w.result(), int(QDialog::Accepted));
        QVERIFY(!w.isVisible());
    }

    // With the exit lock, timing goes on while the panel asks: passings sent
    // meanwhile are received, stored, journalled and shown. Esc and キャンセル
    // dismiss the panel, a wrong password is said for 3 s, and the right one
    // closes and archives.
    void exitLock()
    {
        QTemporaryDir dir;
        registerRiders(dir.path(),
                       {{QStringLiteral("1000001"), QStringLiteral("山田"), QStringLiteral("ｱ"), QStringLiteral("1")}});
        QCOMPARE(AdminPassword(dir.path()).change(kStored), QString());
        Settings settings;
        settings.CEnd = 1;
        Pty decoder;
        QVERIFY(!decoder.path.isEmpty());
        TFprac w(settings, dir.path(), kMorning, recordedSpeech(decoder.path));
        w.show();
        takeMessages();
        w.showPage(TFprac::Measurement);
        QVERIFY(w.decoderLink()->isOpen());
        decoder.releaseSlave();
        QByteArray commands;
        QTRY_VERIFY((commands += decoder.readAvailable()).contains("\x01?,,0,9,36000,\r\n"));
        auto *grid = w.findChild<QTableView *>(QStringLiteral("DBGrid1"));
        auto *close = w.findChild<QAction *>(QStringLiteral("MNclose"));
        const auto journal = [&] {
            QStringList lines;
            for (const QString &f : QDir(dir.filePath(QStringLiteral("journal"))).entryList(QDir::Files)) {
                QFile file(dir.filePath(QStringLiteral("journal/") + f));
                if (file.open(QIODevice::ReadOnly))
                    lines << QString::fromLatin1(file.readAll());
            }
            return lines.join(QString());
        };
        int sent = 0;
        const auto pass = [&] {
            ++sent;
            QVERIFY(decoder.send(decoderLine("1000001", 36000 + 30 * sent, quint32(sent))));
            QTRY_COMPARE_WITH_TIMEOUT(grid->model()->rowCount(), sent, 10000);
        };
        pass();

        close->trigger();
        QVERIFY(covered(&w, "Plend"));
        QVERIFY(w.decoderLink()->isOpen());
        auto *box = w.findChild<QLineEdit *>(QStringLiteral("Edit34"));
        QCOMPARE(box->echoMode(), QLineEdit::Password);
        auto *prompt = w.findChild<QLabel *>(QStringLiteral("LBendprompt"));
        auto *lock = w.findChild<QLabel *>(QStringLiteral("LBendlock"));
        QCOMPARE(prompt->text(), QStringLiteral("パスワード を 入力してください"));
        QCOMPARE(lock->text(), QStringLiteral("終了規制されています。"));
        pass();
        QCOMPARE(peekRows(dir.path(), QStringLiteral("select count(*) from practice")), QStringList{"2"});
        QTRY_VERIFY_WITH_TIMEOUT(journal().count(QString::fromLatin1(decoderLine("1000001", 36060, 2).trimmed())) == 1,
                                 10000);

        // Esc: the panel goes, the box is empty, timing never stopped.
        box->setText(QStringLiteral("half-typed"));
        QTest::keyClick(box, Qt::Key_Escape);
        QVERIFY(!covered(&w, "Plend"));
        QVERIFY(w.isVisible());
        QCOMPARE(box->text(), QString());
        pass();

        // キャンセル does the same.
        close->trigger();
        QVERIFY(covered(&w, "Plend"));
        w.findChild<QPushButton *>(QStringLiteral("BTendcancel"))->click();
        QVERIFY(!covered(&w, "Plend"));

        // A wrong password is said for 3 s, while passings go on.
        close->trigger();
        enterText(&w, "Edit34", QStringLiteral("pit-4"));
        QVERIFY(w.isVisible());
        QCOMPARE(prompt->text(), kWrong);
        QVERIFY(lock->isHidden());
        QCOMPARE(box->text(), QString());
        pass();
        QVERIFY(covered(&w, "Plend"));
        close->trigger(); // while the refusal is shown: nothing more
        QTRY_VERIFY_WITH_TIMEOUT(!covered(&w, "Plend"), 6000);
        QCOMPARE(prompt->text(), QStringLiteral("パスワード を 入力してください"));
        QVERIFY(!lock->isHidden());
        QVERIFY(w.isVisible());
        QVERIFY(w.decoderLink()->isOpen());

        close->trigger();
        QVERIFY(covered(&w, "Plend"));
        enterText(&w, "Edit34", kStored);
        QCOMPARE(w.result(), int(QDialog::Accepted));
        QCOMPARE(peekRows(dir.path(), QStringLiteral("select count(*) from practice2")),
                 QStringList{QString::number(sent)});
        const QString journalled = journal();
        for (int i = 1; i <= sent; ++i)
            QVERIFY2(
                journalled.contains(QString::fromLatin1(decoderLine("1000001", 36000 + 30 * i, quint32(i)).trimmed())),
                qPrintable(QString::number(i)));
    }

    void riderPasswordDialog()
    {
        TFpassw dialog;
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Password check"));
        QCOMPARE(dialog.size(), QSize(365, 140));
        dialog.open();
        enterText(&dialog, "Edit1", QStringLiteral("ab c"));
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.answer(), QStringLiteral("ab c"));

        TFpassw closed;
        closed.open();
        closed.findChild<QLineEdit *>(QStringLiteral("Edit1"))->setText(QStringLiteral("typed"));
        closed.reject();
        QCOMPARE(closed.answer(), QString());
    }
};

QTEST_MAIN(TestProtection)
#include "tst_protection.moc"
