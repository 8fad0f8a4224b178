#pragma once

#include <QFont>
#include <QString>

#include <functional>

class GridModel;
class QMenu;
class QTableView;
class QWidget;

// The widest values a grid column must show whole, for GridColumn::sample.
namespace GridSample {
inline const QString uc = QStringLiteral("888888");
inline const QString tpid = QStringLiteral("8888888");
inline const QString number = QStringLiteral("888");
inline const QString lap = QStringLiteral("8:88.888");
inline const QString total = QStringLiteral("88:88.888");
inline const QString clock = QStringLiteral("88:88:88.888");
} // namespace GridSample

// The grids' font: "ＭＳ Ｐゴシック" at 12 pixels.
QFont gridFont();

// A read-only grid in the program's style on `model`, columns sized as listed.
QTableView *makeGrid(const QString &objectName, GridModel *model, QWidget *parent);

// A right-click menu on a grid's rows. The row under the pointer is selected
// and handed to `picked` before the menu shows, so an entry acts on what was
// clicked even when the list reorders while the menu is open; once the
// chosen entry has run, `picked` gets -1. Outside the rows the menu does not
// show.
void rowMenu(QTableView *grid, QMenu *menu, std::function<void(int row)> picked);
