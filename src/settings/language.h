#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>

struct Settings;

// The language the program speaks: Japanese, the texts of the code itself,
// or English from the translation. Files other programs read are the same in
// both.
namespace Language {

inline constexpr char kJapanese[] = "ja";
inline constexpr char kEnglish[] = "en";

bool isKnown(const QString &code);

// A new data folder speaks the system's language when that is English.
QString forNewFolder(const QLocale &system);

// The language of the data folder: its settings' choice, or a new folder's
// when it has no settings file yet. A choice this program does not know is
// Japanese. Reads only: nothing is created.
QString ofFolder(const QString &dataDir, const QLocale &system);

// The data folder's settings for a timing run. A new folder (no settings file
// yet) takes the system's language, so its first save keeps the language the
// run speaks.
Settings folderSettings(const QString &dataDir, const QLocale &system, bool *newFolder, QStringList *problems);

} // namespace Language
