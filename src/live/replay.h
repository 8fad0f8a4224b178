#pragma once

#include <QString>

class Clock;
class QTextStream;

// `--replay`: a recorded decoder capture or a decoder journal timed into a
// data folder without a window, as if the bytes had come from the port: the
// timing window's start-up steps, every record processed, every announcement
// handed to `announceTo` (UTF-8, one text per line, in speaking order), and
// the close that archives the day. A journal is replayed on its own day with
// its marks applied as the live run applied them (lines before a
// connection's clock command are not timed; a new start begins a new time
// base), so it stores what the live run stored. Also how staff recover a
// session after a PC failure, so it stops at the first error and leaves what
// was committed in place. The summary on `err` counts the passings not timed
// too (unregistered, not a member, before the clock) and the lines dropped.
// Returns the exit status; messages go to `err`.
int runReplay(const QString &dataDir, const QString &capture, const QString &announceTo, const Clock &clock,
              QTextStream &err);
