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

// The results screen's rankings and best tables, otherwise the grid's own
// colours: a struck-out lap (`del` "1") and a period not plainly valid
// (`delpe` anything but "0", empty too) in grey text; the selected
// participant (`kdisp` "1") on yellow.
RowColour lapRankingColour(const QString &del);
RowColour periodRankingColour(const QString &delpe);
RowColour selectedParticipantColour(const QString &kdisp);
