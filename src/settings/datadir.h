#pragma once

#include <QString>

// The folder that holds everything a track has: Lapdesk.ini, Lapdesk.db and
// the administrator password file.
namespace DataDir {

// --data-dir wins, then KYTE_DATA_DIR, then $XDG_DATA_HOME/kyte-practice.
QString resolve(const QString &fromCommandLine, const QString &fromEnvironment);

QString settingsPath(const QString &dataDir);

} // namespace DataDir
