#pragma once

#include <QLineEdit>
#include <QPushButton>

// Controls are found by their names (tests, the window's wiring), so every
// one gets its name where it is made.

inline QPushButton *namedButton(QWidget *parent, const char *name, const QString &caption, int minHeight = 0)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    if (minHeight > 0)
        b->setMinimumHeight(minHeight);
    return b;
}

inline QLineEdit *readOnlyBox(QWidget *parent, const char *name)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setReadOnly(true);
    return e;
}
