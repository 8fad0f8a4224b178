#pragma once

#include <QColor>

// Colours in the settings file are Windows COLORREF values: 0x00BBGGRR.
inline QColor fromColorRef(int v)
{
    return QColor(v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF);
}

inline int toColorRef(const QColor &c)
{
    return c.red() | (c.green() << 8) | (c.blue() << 16);
}
