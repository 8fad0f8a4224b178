#pragma once

#include "announce/speechengine.h"
#include "announce/synthesizer.h"
#include "announce/wavaudio.h"

#include <QString>
#include <QStringList>

// English speech with Flite, in the program itself: its voices are built into
// the library, so there is no program to start and no file to find.
namespace Flite {

// The voices offered, by the settings' five voice items; "slt" is the default
// and the first item. See flite.cpp for why.
QStringList voiceNames();

// The text as the voice should get it: letters and figures of full width
// become plain ones, one line, no leading pauses.
QString prepareText(const QString &text);

// The prepared text's first phrase up to its first comma, then the rest.
QStringList phrases(const QString &text);

// The voice item picks the voice; speed, volume and pitch as for the
// Japanese voice. Also the cache key of a phrase.
QStringList arguments(const VoiceProperties &voice);

WavAudio forPlaying(const WavAudio &audio, bool first, bool last);

// Blocks; safe from any thread (one phrase is made at a time).
SynthesisResult synthesize(const QStringList &arguments, const QString &text);

} // namespace Flite
