#pragma once

#include <QString>

struct Settings;

// The voice as the speech engine was last told it. Ranges are those of the
// settings controls: Speed, Volume, PitchForMan, PitchForWoman, Voicechanger
// 1-10, Intonation 1-6, SpeakerName 1-5 (one of the five voice items).
struct VoiceProperties {
    int Speed = 5;
    int Volume = 5;
    int SpeakerName = 1;
    int PitchForMan = 5;
    int PitchForWoman = 5;
    int Intonation = 5;
    int Voicechanger = 5;
    bool SymbolRangeSpace = false;
    int NumRead = 0;

    bool operator==(const VoiceProperties &) const = default;
};

// What the program asks of a voice: speak a text, stop, reset, and the voice
// properties. Speaking never blocks the caller; texts are spoken one after
// another in the order given.
class SpeechEngine {
public:
    virtual ~SpeechEngine() = default;

    // Hands one text over to be spoken (an empty text counts). False when the
    // text could not be taken; the caller carries on regardless.
    virtual bool speak(const QString &text) = 0;

    // Stops what is being spoken and drops what is waiting (dispatch id 35 of
    // the original control).
    virtual void stopAndClear() = 0;

    // Prepares for new voice settings (dispatch id 34): audio made with the old
    // settings is no longer wanted. Keeps the properties as they are.
    virtual void reset() = 0;

    void setSpeed(int v) { m_voice.Speed = v; }
    void setVolume(int v) { m_voice.Volume = v; }
    void setSpeakerName(int v) { m_voice.SpeakerName = v; }
    void setPitchForMan(int v) { m_voice.PitchForMan = v; }
    void setPitchForWoman(int v) { m_voice.PitchForWoman = v; }
    void setIntonation(int v) { m_voice.Intonation = v; }
    void setVoicechanger(int v) { m_voice.Voicechanger = v; }
    void setSymbolRangeSpace(bool v) { m_voice.SymbolRangeSpace = v; }
    void setNumRead(int v) { m_voice.NumRead = v; }

    const VoiceProperties &voice() const { return m_voice; }

private:
    VoiceProperties m_voice;
};

// Said by the speech test button, with the current voice.
inline const QString kSpeechTestText = QStringLiteral("音声テスト,32秒ﾅﾅｺﾞｰｺﾞｰ");

// Speed and Volume follow their track bars directly; everything else goes
// through setvoice().
void applySpeedAndVolume(SpeechEngine &engine, const Settings &settings);

// Applies the voice settings after a change of a voice control.
void setvoice(SpeechEngine &engine, const Settings &settings);

// The speech test: spoken straight away, never through the announcement queue
// and never held back by the speech stop switch.
bool speechTest(SpeechEngine &engine);
