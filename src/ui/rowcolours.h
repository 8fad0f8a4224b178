#pragma once

#include <QColor>
#include <QString>

struct Settings;

struct RowColour {
    QColor background;
    QColor text;
    bool operator==(const RowColour &) const = default;
};

// The passing-list colour rule: later matches override earlier ones, values
// compared as text — run start, lap, period end, struck lap, struck period.
RowColour passingRowColour(const Settings &s, const QString &lap, const QString &period, const QString &del,
                           const QString &delpe);
