#pragma once

#include "announce/phrasespeechengine.h"
#include "announce/spokenlanguage.h"

#include <memory>

// The voice of a language: Open JTalk for Japanese, Flite for English.
std::unique_ptr<PhraseSpeechEngine> makeSpeechEngine(SpokenLanguage language);
