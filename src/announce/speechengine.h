#pragma once

#include "announce/spokenlanguage.h"

#include <QString>
#include <QStringList>

#include <functional>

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
    // text could not be taken; the caller carries on regardless. A text taken
    // gets the next number (see lastTaken) and later reports its progress.
    virtual bool speak(const QString &text) = 0;

    // What became of a text taken: its first audio plays (Started), then its
    // audio has ended (Ended). A text with nothing to hear, or one that
    // failed, is Started and Ended at once; texts dropped by stopAndClear()
    // are Ended then, started or not. Reports may come during speak() itself.
    enum class Progress { Started, Ended };
    using ProgressListener = std::function<void(quint64 number, Progress)>;
    void setProgressListener(ProgressListener l) { m_listener = std::move(l); }
    // The number of the last text taken, counted from 1.
    quint64 lastTaken() const { return m_taken; }

    // Phrases that will open many announcements (riders' names and numbers):
    // the engine may prepare them ahead, and again after a voice change.
    virtual void warm(const QStringList &phrases) { Q_UNUSED(phrases); }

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

protected:
    quint64 take() { return ++m_taken; }
    void report(quint64 number, Progress p)
    {
        if (m_listener)
            m_listener(number, p);
    }

private:
    VoiceProperties m_voice;
    ProgressListener m_listener;
    quint64 m_taken = 0;
};

// Said by the speech test button, with the current voice, in the run's
// language.
inline const QString kSpeechTestText = QStringLiteral("音声テスト,32秒ﾅﾅｺﾞｰｺﾞｰ");
inline const QString kSpeechTestTextEnglish = QStringLiteral("speech test, thirty-two point seven five five");

// Speed and Volume follow their track bars directly; everything else goes
// through setvoice().
void applySpeedAndVolume(SpeechEngine &engine, const Settings &settings);

// Applies the voice settings after a change of a voice control. What is
// being said goes on in the voice it began with; the next text has the new one.
void setvoice(SpeechEngine &engine, const Settings &settings);

// The speech test: spoken straight away, never through the announcement queue
// and never held back by the speech stop switch.
bool speechTest(SpeechEngine &engine, SpokenLanguage language);
