#pragma once

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QString>

// --web PORT: the LAN web view for riders' phones, served while timing runs,
// whatever the settings say.
QCommandLineOption webOption();
// The port the option gives (0 when it is not given), or false after putting
// the reason in `why`.
bool webPortOption(const QCommandLineParser &parser, quint16 *port, QString *why);
