#pragma once

#include <QLocale>
#include <QString>

// The language announcements are made in: the run's language, Japanese
// unless the program runs in English. A value handed to what speaks and
// writes, never looked up by the timing.
enum class SpokenLanguage { Japanese, English };

namespace Spoken {

// "en" is English; any other code Japanese.
SpokenLanguage fromCode(const QString &code);

// The language of a run whose texts are in `locale`'s language.
SpokenLanguage ofLocale(const QLocale &locale);

} // namespace Spoken
