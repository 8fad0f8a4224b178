#include "ui/dialogs/reportpreview.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QScreen>

void previewReport(QWidget *parent, const QString &title, const ReportPaint &paint, const QStringList &missing)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(title);
    QPrintPreviewDialog dialog(&printer, parent);
    dialog.setObjectName(QStringLiteral("reportPreview"));
    dialog.setWindowTitle(title);
    // A page at a readable size, within the screen: track laptops have 768
    // lines, and a window taller than that hides its buttons.
    const QScreen *screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    const QSize frame(16, 48); // title bar and borders the window manager adds
    dialog.resize(screen ? QSize(900, 860).boundedTo(screen->availableGeometry().size() - frame) : QSize(900, 860));
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&paint](QPrinter *p) { paint(*p); });
    if (!missing.isEmpty() && dialog.layout()) {
        auto *note = new QLabel(missing.join(u'\n'), &dialog);
        note->setObjectName(QStringLiteral("missingPictures"));
        note->setStyleSheet(QStringLiteral("color: #a00000; padding: 4px;"));
        dialog.layout()->addWidget(note);
    }
    dialog.exec();
}
