#pragma once

#include <QString>

class QMessageBox;
class QWidget;

// A message for the operator that does not hold up the window: timers, the
// decoder and the voice go on while it is shown. Named "MBmessage".
QMessageBox *tellOperator(QWidget *parent, const QString &text);
