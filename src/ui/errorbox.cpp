/*
 * Shows a modal critical box with the failed action and the error's heading, titled after the
 * parent's window.
 */
#include "ui/errorbox.h"

#include "db/sql.h"

#include <QMessageBox>

void showDbError(QWidget *parent, const QString &what, const DbError &error)
{
    QMessageBox box(QMessageBox::Critical, parent ? parent->windowTitle() : QStringLiteral("Kyte Practice"),
                    what + u'\n' + error.heading(), QMessageBox::Ok, parent);
    box.setObjectName(QStringLiteral("MBdberror"));
    // The expandable detail section is added only when the error carries detail text.
    if (!error.detail().isEmpty())
        box.setDetailedText(error.detail());
    box.exec();
}
