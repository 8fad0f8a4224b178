#pragma once

#include <QString>

class Clock;
class QTextStream;

// `--replay`: a recorded decoder capture timed into a data folder without a
// window, as if the bytes had come from the port: the timing window's
// start-up steps, every record processed, every announcement handed to
// `announceTo` (UTF-8, one text per line, in speaking order), and the close
// that archives the day. Also how staff recover a session after a PC failure,
// so it stops at the first error and leaves what was committed in place.
// Returns the exit status; messages go to `err`.
int runReplay(const QString &dataDir, const QString &capture, const QString &announceTo, const Clock &clock,
              QTextStream &err);
