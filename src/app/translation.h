#pragma once

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QString>
#include <QStringList>

// The context of the command line's own texts (messages, --help).
class CommandLine {
    Q_DECLARE_TR_FUNCTIONS(CommandLine)
};

// --lang ja|en: the language of this run, whatever the data folder's setting.
QCommandLineOption languageOption();

// The language this run speaks: `given` (--lang) when it names one, else the
// data folder's (of `dataDir` (--data-dir), else KYTE_DATA_DIR, else the
// default folder). Chosen before the options are described, since their help
// is in that language.
QString chosenLanguage(const QString &given, const QString &dataDir);

// Our texts and Qt's own in `language`, and the locale that goes with it.
void installLanguage(QCoreApplication &app, const QString &language);

// False, with the reason, when --lang names no language of ours.
bool languageOptionValid(const QCommandLineParser &parser, QString *why);
