#pragma once

#include "announce/spokenlanguage.h"

#include <QString>

class QTextStream;

// kyte-practice [--data-dir DIR] --speak TEXT --wav OUT [--sound FILE]: writes
// the audio the voice plays for TEXT, with the voice settings of
// DIR/Lapdesk.ini, to OUT; with a sound file (a 16-bit PCM WAV), followed by
// it after the playback delay, as a best's sound follows its announcement.
// `language` chooses the voice. Returns the exit status; on failure a
// message in the run's language goes to err.
int runSpeak(const QString &dataDir, const QString &text, const QString &wavPath, QTextStream &err,
             const QString &soundPath = {}, SpokenLanguage language = SpokenLanguage::Japanese);
