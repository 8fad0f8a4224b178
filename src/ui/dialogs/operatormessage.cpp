/*
 * Opens an information box without blocking and returns it. The title is the parent window's
 * title, or empty without a parent. The box is deleted when it closes, so the returned pointer is
 * only usable until then.
 */
#include "ui/dialogs/operatormessage.h"

#include <QMessageBox>

QMessageBox *tellOperator(QWidget *parent, const QString &text)
{
    auto *box = new QMessageBox(QMessageBox::Information, parent ? parent->window()->windowTitle() : QString(), text,
                                QMessageBox::Ok, parent);
    box->setObjectName(QStringLiteral("MBmessage"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
    return box;
}
