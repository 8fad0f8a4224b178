#include "ui/dialogs/reportpreview.h"

#include <QLabel>
#include <QLayout>
#include <QPrintPreviewDialog>
#include <QPrinter>

void previewReport(QWidget *parent, const QString &title, const ReportPaint &paint, const QStringList &missing)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(title);
    QPrintPreviewDialog dialog(&printer, parent);
    dialog.setObjectName(QStringLiteral("reportPreview"));
    dialog.setWindowTitle(title);
    dialog.resize(900, 860);
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&paint](QPrinter *p) { paint(*p); });
    if (!missing.isEmpty() && dialog.layout()) {
        auto *note = new QLabel(missing.join(u'\n'), &dialog);
        note->setObjectName(QStringLiteral("missingPictures"));
        note->setStyleSheet(QStringLiteral("color: #a00000; padding: 4px;"));
        dialog.layout()->addWidget(note);
    }
    dialog.exec();
}
