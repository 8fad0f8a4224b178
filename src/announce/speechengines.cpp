/*
 * Chooses the voice per language: English gets FliteEngine, every other language OpenJTalkEngine.
 */
#include "announce/speechengines.h"

#include "announce/fliteengine.h"
#include "announce/openjtalkengine.h"

std::unique_ptr<PhraseSpeechEngine> makeSpeechEngine(SpokenLanguage language)
{
    if (language == SpokenLanguage::English)
        return std::make_unique<FliteEngine>();
    return std::make_unique<OpenJTalkEngine>();
}
