#pragma once

#include <QString>

#include <functional>

class QWidget;

// A Yes/No question named "MBconfirm", asked without holding the window: the
// window's events go on meanwhile, and `yes` runs once Yes is chosen — not
// at all when the answer is No, or when `parent` went first.
void confirmThen(QWidget *parent, const QString &title, const QString &text, std::function<void()> yes);
