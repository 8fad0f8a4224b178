#pragma once

#include <QString>

class QTextStream;

// kyte-practice [--data-dir DIR] --speak TEXT --wav OUT: writes the audio the
// engine makes for TEXT, with the voice settings of DIR/Lapdesk.ini, to OUT.
// Returns the exit status; on failure a message in Japanese goes to err.
int runSpeak(const QString &dataDir, const QString &text, const QString &wavPath, QTextStream &err);
