/*
 * Decides which language a data folder speaks: the choice in its settings file, or the system's
 * when that file does not exist yet. ofFolder() only reads, while folderSettings() loads the whole
 * settings and reports through newFolder whether the file was missing.
 */
#include "settings/language.h"

#include "settings/datadir.h"
#include "settings/settings.h"

#include <QFileInfo>

namespace Language {

bool isKnown(const QString &code)
{
    return code == QLatin1String(kJapanese) || code == QLatin1String(kEnglish);
}

QString forNewFolder(const QLocale &system)
{
    return QLatin1String(system.language() == QLocale::English ? kEnglish : kJapanese);
}

QString ofFolder(const QString &dataDir, const QLocale &system)
{
    const QString path = DataDir::settingsPath(dataDir);
    if (!QFileInfo::exists(path))
        return forNewFolder(system);
    const QString chosen = SettingsFile::load(path).Language;
    // An unknown or empty choice falls back to Japanese.
    return isKnown(chosen) ? chosen : QLatin1String(kJapanese);
}

Settings folderSettings(const QString &dataDir, const QLocale &system, bool *newFolder, QStringList *problems)
{
    const QString path = DataDir::settingsPath(dataDir);
    *newFolder = !QFileInfo::exists(path);
    Settings settings = SettingsFile::load(path, problems);
    if (*newFolder)
        settings.Language = forNewFolder(system);
    return settings;
}

} // namespace Language
