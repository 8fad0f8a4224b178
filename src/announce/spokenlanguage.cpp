#include "announce/spokenlanguage.h"

#include <atomic>

namespace {

std::atomic<SpokenLanguage> g_runLanguage{SpokenLanguage::Japanese};

} // namespace

namespace Spoken {

SpokenLanguage fromCode(const QString &code)
{
    return code == QLatin1String("en") ? SpokenLanguage::English : SpokenLanguage::Japanese;
}

void setRunLanguage(SpokenLanguage language)
{
    g_runLanguage.store(language);
}

SpokenLanguage runLanguage()
{
    return g_runLanguage.load();
}

} // namespace Spoken
