/*
 * Picks the language of the run and installs it. --lang wins when it names a known language;
 * otherwise the data folder's setting applies, with the folder taken from --data-dir or
 * KYTE_DATA_DIR. installLanguage may run more than once: it removes the translator it installed on
 * an earlier call before adding a new one, and it sets the matching default locale.
 */
#include "app/translation.h"

#include "settings/datadir.h"
#include "settings/language.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <cstdio>

namespace {

// Shared by the option and its validation so the two always use the same name.
const QString kName = QStringLiteral("lang");

} // namespace

QCommandLineOption languageOption()
{
    return {kName, CommandLine::tr("この実行の言語: ja (日本語) または en (英語)。省略時はデータフォルダの設定。"),
            QStringLiteral("LANG")};
}

QString chosenLanguage(const QString &given, const QString &dataDir)
{
    // Any value that is not a known language, including an empty one, falls back to the data
    // folder's setting.
    if (Language::isKnown(given))
        return given;
    return Language::ofFolder(DataDir::resolve(dataDir, qEnvironmentVariable("KYTE_DATA_DIR")), QLocale::system());
}

void installLanguage(QCoreApplication &app, const QString &language)
{
    // A second call (the next timing window) replaces what the first installed.
    const QString kInstalled = QStringLiteral("kyte-language");
    // Only direct children carrying this object name are removed, so translators installed
    // elsewhere stay in place.
    for (QTranslator *old : app.findChildren<QTranslator *>(kInstalled, Qt::FindDirectChildrenOnly)) {
        QCoreApplication::removeTranslator(old);
        delete old;
    }
    auto *translator = new QTranslator(&app);
    translator->setObjectName(kInstalled);
    // English sets the US locale and loads the texts bundled in resources. If loading fails, the
    // translator is not installed and the Japanese source texts remain.
    if (language == QLatin1String(Language::kEnglish)) {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        if (translator->load(QStringLiteral(":/i18n/kyte_en.qm")))
            QCoreApplication::installTranslator(translator);
        else
            std::fputs("kyte-practice: the English texts are missing from this build; Japanese is used.\n", stderr);
        return;
    }
    // The program's own locale is Japanese whatever the system's (a fresh
    // install runs C.UTF-8): calendars, dates and Qt's dialogs.
    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
    // Qt's own buttons and dialogs ("詳細を表示…") in Japanese.
    if (translator->load(QLocale(QLocale::Japanese), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
}

// An unset --lang is valid; only a value that is set but unknown fails and fills why.
bool languageOptionValid(const QCommandLineParser &parser, QString *why)
{
    if (!parser.isSet(kName) || Language::isKnown(parser.value(kName)))
        return true;
    *why = CommandLine::tr("--lang には ja または en を指定してください: %1").arg(parser.value(kName));
    return false;
}
