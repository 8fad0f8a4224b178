#pragma once

#include "ui/gridmodel.h"

#include <QList>

// The columns of the results screen's grids: captions, fields, widths and
// the sample text each width is measured on. Functions, not constants: the
// samples are constants of another file.
namespace ResultsColumns {

QList<GridColumn> passings();
QList<GridColumn> lapRanking();
QList<GridColumn> periodRanking();
QList<GridColumn> bestLaps();
QList<GridColumn> periodResults();
QList<GridColumn> participants();
// The ranking and the bests of runs of `n` laps.
QList<GridColumn> runRanking(int n);
QList<GridColumn> runBests(int n);

} // namespace ResultsColumns
