/*
 * A small modal password prompt and two static helpers built on it. ask() runs the prompt and
 * returns what was typed before Enter. riderAgrees() reads the rider's stored password and shows
 * the prompt only when one exists. takeRider() fills a page's number and name boxes from a clicked
 * row, and empties them again when the check fails.
 */
#include "ui/dialogs/tfpassw.h"

#include "riders/riderpassword.h"
#include "ui/dialogs/operatormessage.h"
#include "ui/fonts.h"

#include <QLabel>
#include <QLineEdit>
#include <QSqlRecord>
#include <QVBoxLayout>

TFpassw::TFpassw(QWidget *parent) : QDialog(parent), m_box(new QLineEdit(this))
{
    setObjectName(QStringLiteral("TFpassw"));
    setWindowTitle(QStringLiteral("Password check"));
    setFixedSize(365, 140);
    setStyleSheet(QStringLiteral("TFpassw { background: black; } QLabel { color: white; }"));
    auto *layout = new QVBoxLayout(this);
    for (const QString &line : {tr("パスワードを入力し、エンターキーを押してください。"),
                                tr("設定していない場合はそのままエンターキーを押します。")}) {
        auto *label = new QLabel(line, this);
        label->setFont(Fonts::pGothic(10));
        layout->addWidget(label);
    }
    m_box->setObjectName(QStringLiteral("Edit1"));
    m_box->setEchoMode(QLineEdit::Password);
    layout->addWidget(m_box);
    // Only Enter records the text, so closing the prompt any other way returns an empty answer.
    connect(m_box, &QLineEdit::returnPressed, this, [this] {
        m_answer = m_box->text();
        accept();
    });
}

QString TFpassw::ask(QWidget *parent)
{
    TFpassw dialog(parent);
    dialog.exec();
    return dialog.answer();
}

bool TFpassw::riderAgrees(QWidget *parent, const QSqlDatabase &db, const QString &tpid)
{
    const QString password = riderPassword(db, tpid);
    // The short-circuit skips the prompt entirely when no password is stored. Otherwise the typed
    // answer must match exactly.
    return password.isEmpty() || ask(parent) == password;
}

bool TFpassw::takeRider(QWidget *page, const QSqlDatabase &db, const QSqlRecord &row, QLineEdit *tpid, QLineEdit *name)
{
    // The boxes are filled before the check, and the tpid used for the lookup is read back from
    // the box.
    tpid->setText(row.value(QStringLiteral("tpid")).toString());
    name->setText(row.value(QStringLiteral("uname")).toString());
    if (riderAgrees(page, db, tpid->text()))
        return true;
    // A refused rider leaves both boxes empty, so no half-selected rider remains on the page.
    tpid->clear();
    name->clear();
    tellOperator(page, tr("パスワードが違います。"));
    return false;
}
