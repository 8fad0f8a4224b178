#pragma once

#include <QStringList>

#include <functional>

class QPagedPaintDevice;
class QWidget;

// The modal print preview of a report, from which staff print. Pictures
// left out of the report (`missing`) are named above the pages.
using ReportPaint = std::function<void(QPagedPaintDevice &)>;
void previewReport(QWidget *parent, const QString &title, const ReportPaint &paint, const QStringList &missing);
