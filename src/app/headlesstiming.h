#pragma once

#include "live/timingoptions.h"

#include <QString>
#include <QTextStream>

// --headless: timing without a window, for a PC in the timing hut with no
// screen, or a kiosk whose screen is the web view. Decoder port (or the
// simulated decoder), database, voice, journal and web view, as "実行"
// starts them; a shutdown signal archives the day like "閉じる" and saves the
// settings. What the window would show is said on `err`, a line each.
int runHeadlessTiming(const QString &dataDir, TimingOptions options, bool simulate, QTextStream &err);
