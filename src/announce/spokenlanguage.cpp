/*
 * Maps a language code or a locale to SpokenLanguage: English only for "en" or an English locale,
 * otherwise Japanese.
 */
#include "announce/spokenlanguage.h"

namespace Spoken {

SpokenLanguage fromCode(const QString &code)
{
    return code == QLatin1String("en") ? SpokenLanguage::English : SpokenLanguage::Japanese;
}

SpokenLanguage ofLocale(const QLocale &locale)
{
    return locale.language() == QLocale::English ? SpokenLanguage::English : SpokenLanguage::Japanese;
}

} // namespace Spoken
