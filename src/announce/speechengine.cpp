/*
 * Free functions that copy the Settings voice values into a SpeechEngine and run the speech test.
 * They only set the engine's stored properties and call its virtual reset, stopAndClear and speak.
 */
#include "announce/speechengine.h"

#include "announce/spokenlanguage.h"
#include "settings/settings.h"

void applySpeedAndVolume(SpeechEngine &engine, const Settings &settings)
{
    engine.setSpeed(settings.Speed);
    engine.setVolume(settings.Vol);
}

void setvoice(SpeechEngine &engine, const Settings &settings)
{
    engine.reset();
    engine.setSymbolRangeSpace(true);
    engine.setNumRead(2);
    engine.setVoicechanger(settings.Voicetype);
    // The setting is shifted up by one, so Speaker 0 gives SpeakerName 1.
    engine.setSpeakerName(settings.Speaker + 1);
    engine.setIntonation(settings.Voiceint);
    engine.setPitchForWoman(settings.Voicew);
    engine.setPitchForMan(settings.Voicem);
}

bool speechTest(SpeechEngine &engine, SpokenLanguage language)
{
    // Anything speaking or waiting is dropped first, so the test is heard straight away in the
    // properties the engine already holds.
    engine.stopAndClear();
    engine.reset();
    engine.setSymbolRangeSpace(true);
    engine.setNumRead(2);
    return engine.speak(language == SpokenLanguage::English ? kSpeechTestTextEnglish : kSpeechTestText);
}
