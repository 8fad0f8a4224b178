#pragma once

#include <QSqlDatabase>

class QComboBox;

// The class boxes of the rider pages: "-", then the archive's classes; the
// first entry chosen. Without the archive only "-".
void fillClassBox(QComboBox *box, const QSqlDatabase &db);
