/*
 * Opens a non-blocking Yes/No box with No as the default, deleted once closed. yes runs only for a
 * Yes answer. Because the connection uses parent as its context, the call is dropped if the parent
 * is destroyed first.
 */
#include "ui/dialogs/confirmbox.h"

#include <QMessageBox>

void confirmThen(QWidget *parent, const QString &title, const QString &text, std::function<void()> yes)
{
    auto *box = new QMessageBox(QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No, parent);
    box->setObjectName(QStringLiteral("MBconfirm"));
    box->setDefaultButton(QMessageBox::No);
    box->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(box, &QMessageBox::finished, parent, [yes = std::move(yes)](int answer) {
        if (answer == QMessageBox::Yes)
            yes();
    });
    box->open();
}
