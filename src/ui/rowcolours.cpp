/*
 * Picks grid row colours from the row's text flags. passingRowColour starts from the settings'
 * colour pair for a run start or a lap, and each later flag that is set replaces it. The ranking
 * helpers return an empty RowColour unless their flag calls for grey text or a yellow background.
 */
#include "ui/rowcolours.h"

#include "settings/settings.h"
#include "ui/colorref.h"

RowColour passingRowColour(const Settings &s, const QString &lap, const QString &period, const QString &del,
                           const QString &delpe)
{
    // A lap of "0" takes the run-start pair. If period and del are both "1", the struck-lap pair
    // wins because it is applied later.
    RowColour c = lap == u'0' ? RowColour{fromColorRef(s.Dbg7c), fromColorRef(s.Dbg7d)}
                              : RowColour{fromColorRef(s.Dbg7a), fromColorRef(s.Dbg7b)};
    if (period == u'1')
        c = {fromColorRef(s.Dbg7e), fromColorRef(s.Dbg7f)};
    if (del == u'1')
        c = {fromColorRef(s.Dbg7g), fromColorRef(s.Dbg7h)};
    if (delpe == u'1')
        c = {fromColorRef(s.Dbg7i), fromColorRef(s.Dbg7j)};
    return c;
}

namespace {
const QColor kGrey(128, 128, 128);
const QColor kYellow(255, 255, 0);
} // namespace

RowColour lapRankingColour(const QString &del)
{
    // An invalid QColor in either field leaves that colour to the grid.
    return del == u'1' ? RowColour{QColor(), kGrey} : RowColour{};
}

RowColour periodRankingColour(const QString &delpe)
{
    // Any delpe other than "0" turns the text grey, an empty one included.
    return delpe != u'0' ? RowColour{QColor(), kGrey} : RowColour{};
}

RowColour selectedParticipantColour(const QString &kdisp)
{
    return kdisp == u'1' ? RowColour{kYellow, QColor()} : RowColour{};
}
