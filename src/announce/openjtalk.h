#pragma once

#include "announce/speechengine.h"
#include "announce/synthesizer.h"
#include "announce/wavaudio.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// Where the synthesiser, its dictionary and its voice live.
struct OpenJTalkSetup {
    QString program = QStringLiteral("open_jtalk");
    QString dictionary = QStringLiteral("/var/lib/mecab/dic/open-jtalk/naist-jdic");
    QString voice = QStringLiteral("/usr/share/hts-voice/nitech-jp-atr503-m001/nitech_jp_atr503_m001.htsvoice");

    // Empty when everything is in place, else what is missing, in Japanese.
    QString problem() const;
};

namespace OpenJTalk {

// The text as the voice should get it. The voice reads a leading zero
// ("1分05秒" as "いっぷんぜろごびょう"), so counted numbers lose theirs; a
// number right after a katakana word gets a pause before it; leading pauses
// are dropped. The announcement texts themselves stay as composed.
QString prepareText(const QString &text);

// The prepared text in the pieces that are made and played one after the
// other: the first phrase up to its first comma ("ﾀﾅｶ選手," or "12ﾊﾞﾝ、"),
// which is short and soon made (or made ahead), then the rest, made while
// the first plays. Empty for a text with nothing to say.
QStringList phrases(const QString &text);

// Synthesis options for a voice: speed -r, volume -g, pitch -fm, intonation
// -jf, voice quality -a and -b. Each of the five speaker items is its own
// pitch and quality preset on the one installed voice.
QStringList voiceOptions(const VoiceProperties &voice);

// The whole command line; the WAV goes to standard output, the text comes on
// standard input.
QStringList arguments(const OpenJTalkSetup &setup, const VoiceProperties &voice);

// A phrase's audio as it is played: the voice leaves about a third of a
// second of silence before a text and half a second after it; before the
// first phrase that only delays the words, between phrases a comma's pause is
// left.
WavAudio forPlaying(const WavAudio &audio, bool first, bool last);

using Result = SynthesisResult;

// Blocks until the audio is made: for the command line and for tests. An
// empty prepared text is an error.
Result synthesize(const OpenJTalkSetup &setup, const VoiceProperties &voice, const QString &text,
                  int timeoutMs = 30000);

} // namespace OpenJTalk
