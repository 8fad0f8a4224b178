#pragma once

#include <QString>

// The language announcements are made in: the run's language, Japanese
// unless the program runs in English.
enum class SpokenLanguage { Japanese, English };

namespace Spoken {

// "en" is English; any other code Japanese.
SpokenLanguage fromCode(const QString &code);

// Set once when the run's language is chosen, before timing starts.
void setRunLanguage(SpokenLanguage language);
SpokenLanguage runLanguage();

} // namespace Spoken
