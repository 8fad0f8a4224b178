#pragma once

#include <QString>

class QWidget;

// A Yes/No question named "MBconfirm"; true only for Yes.
bool confirm(QWidget *parent, const QString &title, const QString &text);
