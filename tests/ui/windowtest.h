#pragma once

// Helpers for the timing window's tests: a silent voice, typing into a field
// by name and the operator messages on screen.
#include "admin/adminpassword.h"
#include "announce/recordingengine.h"
#include "common/background.h"
#include "common/clock.h"
#include "live/timingoptions.h"
#include "ui/tfprac.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

inline const FixedClock kMorning(QDateTime(QDate(2026, 12, 11), QTime(10, 0)));

// Speech recorded instead of spoken; `port`: the decoder's device, if any.
inline TimingOptions recordedSpeech(const QString &port = {})
{
    TimingOptions o;
    o.makeEngine = [] { return std::make_unique<RecordingEngine>(); };
    o.portDevice = port;
    return o;
}

// Types `text` into the field and presses Enter; a password check that
// starts runs off the window's thread, and is waited for.
// A "MBconfirm" question is waiting for its answer.
inline bool questionOpen()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *box = qobject_cast<QMessageBox *>(w); box && box->isVisible() && box->objectName() == "MBconfirm")
            return true;
    return false;
}

// What a click or a password set going has ended: its question answered,
// its background work done.
inline bool workSettled()
{
    return QTest::qWaitFor([] { return !questionOpen() && Background::underWay() == 0; }, 30000);
}

inline void enterText(QWidget *w, const char *name, const QString &text)
{
    auto *box = w->findChild<QLineEdit *>(QString::fromLatin1(name));
    QVERIFY2(box, name);
    box->setText(text);
    QTest::keyClick(box, Qt::Key_Return);
    QTRY_COMPARE_WITH_TIMEOUT(AdminPasswordCheck::underWay(), 0, 30000);
    // What the password let through (a question, a backup, a deletion) has ended too.
    QVERIFY(workSettled());
}

// Types `text` as the operator would and leaves the field.
inline void typeAndLeave(QWidget *w, const char *name, const QString &text)
{
    auto *box = w->findChild<QLineEdit *>(QString::fromLatin1(name));
    QVERIFY2(box, name);
    // keyClicks knows ASCII only; the signals are what typing raises.
    box->setText(text);
    Q_EMIT box->textEdited(text);
    Q_EMIT box->editingFinished();
}

// The texts of the operator messages on screen; closes every message box,
// the missing port's too, since they hold input to the window.
inline QStringList takeMessages()
{
    QStringList texts;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *box = qobject_cast<QMessageBox *>(w); box && box->isVisible()) {
            if (box->objectName() == "MBmessage")
                texts << box->text();
            box->close();
        }
    return texts;
}

// Shows the window (its start-up messages closed) and opens `page`; on
// "管理１" or "管理２" the administrator password is given (none stored:
// empty opens).
inline void openPage(TFprac &w, TFprac::Page page)
{
    w.show();
    takeMessages();
    w.showPage(page);
    if (page == TFprac::Admin1)
        enterText(&w, "Edit4", QString());
    else if (page == TFprac::Admin2)
        enterText(&w, "Edit30", QString());
}

// Answers the next "MBconfirm" question as soon as it is up.
inline void answerConfirm(QMessageBox::StandardButton answer)
{
    auto *poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, poll, [poll, answer] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *box = qobject_cast<QMessageBox *>(w);
                box && box->isVisible() && box->objectName() == "MBconfirm") {
                box->button(answer)->click();
                poll->deleteLater();
                return;
            }
    });
    poll->start(10);
}
