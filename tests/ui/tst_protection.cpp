// Password panels, the exit lock and the password change, offscreen on a data
// folder of their own.
#include "admin/adminpassword.h"
#include "announce/recordingengine.h"
#include "common/clock.h"
#include "live/decoderlink.h"
#include "live/timingcontroller.h"
#include "settings/settings.h"
#include "ui/dialogs/tfpassw.h"
#include "ui/fonts.h"
#include "ui/tfprac.h"

#include "datafolder.h"
#include "ptypair.h"
#include "windowtest.h"

#include <QAction>
#include <QApplication>
#include <QDirIterator>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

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
                QTest::addRow("%s %s", p.panel, on ? "on" : "off")
                    << p.menu << p.panel << p.box << on << (p.always || on);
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
        enterText(&w, b, kStored);
        QVERIFY(!covered(&w, p));
        QCOMPARE(takeMessages(), QStringList());

        w.showPage(TFprac::Results);
        w.findChild<QAction *>(menu)->trigger();
        QVERIFY(covered(&w, p));
        // The box keeps the last text typed.
        QCOMPARE(w.findChild<QLineEdit *>(box)->text(), kStored);
        enterText(&w, b, QStringLiteral("tarumobex"));
        QVERIFY(!covered(&w, p));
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

        answerNextQuestion(QMessageBox::Yes);
        change->click();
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

    // With the exit lock, a wrong password leaves the window open and timing:
    // the port opens again, Timer1 keeps processing during the 3 s message,
    // and the panel goes by itself. The right password closes and archives.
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
        auto *close = w.findChild<QAction *>(QStringLiteral("MNclose"));
        close->trigger();
        QVERIFY(covered(&w, "Plend"));
        QVERIFY(!w.decoderLink()->isOpen());
        auto *prompt = w.findChild<QLabel *>(QStringLiteral("LBendprompt"));
        auto *lock = w.findChild<QLabel *>(QStringLiteral("LBendlock"));
        QCOMPARE(prompt->text(), QStringLiteral("パスワード を 入力してください"));
        QCOMPARE(lock->text(), QStringLiteral("終了規制されています。"));

        enterText(&w, "Edit34", QStringLiteral("pit-4"));
        QVERIFY(w.isVisible());
        QCOMPARE(prompt->text(), kWrong);
        QVERIFY(lock->isHidden());
        QVERIFY(w.decoderLink()->isOpen());
        w.controller()->receive(decoderLine("1000001", 36000));
        auto *grid = w.findChild<QTableView *>(QStringLiteral("DBGrid1"));
        QTRY_COMPARE(grid->model()->rowCount(), 1);
        QVERIFY(covered(&w, "Plend"));
        close->trigger(); // while the refusal is shown: the port stays open
        QVERIFY(w.decoderLink()->isOpen());
        QTRY_VERIFY_WITH_TIMEOUT(!covered(&w, "Plend"), 6000);
        QCOMPARE(prompt->text(), QStringLiteral("パスワード を 入力してください"));
        QVERIFY(!lock->isHidden());
        QVERIFY(w.isVisible());

        close->trigger();
        QVERIFY(covered(&w, "Plend"));
        enterText(&w, "Edit34", kStored);
        QCOMPARE(w.result(), int(QDialog::Accepted));
        QCOMPARE(peekRows(dir.path(), QStringLiteral("select count(*) from practice2")), QStringList{"1"});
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
