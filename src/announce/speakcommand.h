#pragma once

#include <QString>

class QTextStream;

// kyte-practice [--data-dir DIR] --speak TEXT --wav OUT [--sound FILE]: writes
// the audio the voice plays for TEXT, with the voice settings of
// DIR/Lapdesk.ini, to OUT; with a sound file (a 16-bit PCM WAV), followed by
// it after the playback delay, as a best's sound follows its announcement.
// Returns the exit status; on failure a message in Japanese goes to err.
int runSpeak(const QString &dataDir, const QString &text, const QString &wavPath, QTextStream &err,
             const QString &soundPath = {});
