#pragma once

#include "reports/clapreport.h"
#include "reports/lapreport.h"

#include <QDateTime>
#include <QImage>
#include <QStringList>

class QPagedPaintDevice;

// The header and footer pictures of a track (`Img1`, `Img2`), loaded when a
// report starts. A file that cannot be loaded is left out and named in
// `missing`, so the report still prints.
struct ReportPictures {
    QImage header;
    QImage footer;
    QStringList missing; // one sentence per picture left out

    static ReportPictures load(const QString &headerFile, const QString &footerFile);
};

// Both reports, laid out in millimetres on A4 portrait with 10 mm margins,
// painted onto any paged device: a printer, its preview, a PDF writer.
// `printed` is the moment shown under "Print date". With a `liveUrl` (the
// live view is on) every footer carries its QR code and the address at the
// right. Returns the page count.
int paintLapReport(QPagedPaintDevice &device, const LapReport &report, const ReportPictures &pictures,
                   const QDateTime &printed, const QString &liveUrl = {});
int paintClapReport(QPagedPaintDevice &device, const ClapReport &report, const ReportPictures &pictures,
                    const QDateTime &printed, const QString &liveUrl = {});

// The fixed picture at the left of every report footer: our own mark.
void paintKyteMark(class QPainter &painter, const QRectF &area);
