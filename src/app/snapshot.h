#pragma once

#include <QString>
#include <QTextStream>

// --snapshot PAGE --png FILE: a page of the timing window for the data
// folder's current day, rendered offscreen at its designed size (the riders'
// display at 1920 x 1080). Works on a copy of the database, so a program
// timing on the same folder is neither disturbed nor refused; no decoder port
// is opened. `size` ("1366x768") sets the window's size. Returns the exit
// code; says why on err.
int runSnapshot(const QString &dataDir, const QString &page, const QString &png, QTextStream &err,
                const QString &size = {});

// The PAGE names, as --help lists them.
QString snapshotPageNames();
