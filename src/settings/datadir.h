#pragma once

#include <QString>

// The folder that holds everything a track has: Lapdesk.ini, Lapdesk.db and
// the administrator password file.
namespace DataDir {

// --data-dir wins, then KYTE_DATA_DIR, then $XDG_DATA_HOME/kyte-practice.
QString resolve(const QString &fromCommandLine, const QString &fromEnvironment);

QString settingsPath(const QString &dataDir);

// Creates the folder when it is not there, the user's alone (0700, also
// one that an earlier version left open to others); empty when it can be used, else
// why not, in words for the staff (a file of that name, a place that cannot
// be created or written).
QString prepare(const QString &dataDir);

} // namespace DataDir
