#pragma once

#include <QString>
#include <QtGlobal>

// The two texts every stored time is written as. Announcements cut digits out
// of the time text by character position, so its layout is fixed to the
// character: right-aligned in 12 characters, hours at 1-2, minutes at 4-5,
// seconds at 7-8, milliseconds at 10-12.

// Duration text: "       5.123", "    5:07.123", " 1:05:07.123", ...
// A negative value (a struck-out consecutive-lap time) carries a "-" right
// before its leading unit: "      -5.123".
QString timeText(qint64 ms);

// Time of day: "07:39:05.678"; 24 hours and more give hours 24 and above.
QString clockText(qint64 ms);
