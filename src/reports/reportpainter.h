#pragma once

#include "reports/clapreport.h"
#include "reports/lapreport.h"
#include "reports/reportframe.h"

#include <QDateTime>

// Both reports, laid out in millimetres on the frame of every report.
// `printed` is the moment shown under "Print date". Returns the page count.
int paintLapReport(QPagedPaintDevice &device, const LapReport &report, const ReportPictures &pictures,
                   const QDateTime &printed, const QString &liveUrl = {});
int paintClapReport(QPagedPaintDevice &device, const ClapReport &report, const ReportPictures &pictures,
                    const QDateTime &printed, const QString &liveUrl = {});
