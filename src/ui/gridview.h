#pragma once

#include <QFont>
#include <QString>

class GridModel;
class QTableView;
class QWidget;

// The grids' font: "ＭＳ Ｐゴシック" at 12 pixels.
QFont gridFont();

// A read-only grid in the program's style on `model`, columns sized as listed.
QTableView *makeGrid(const QString &objectName, GridModel *model, QWidget *parent);
