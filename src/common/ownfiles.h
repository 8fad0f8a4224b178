#pragma once

#include <QString>
#include <QStringList>

// The data folder holds riders' passwords and every passing: its folders are
// the user's alone (0700) and so are the files the program keeps there (0600).
// Files the user asks for (reports, exports) are not made through these.
namespace OwnFiles {

// Creates the folder (and its parents, with their usual modes) as 0700; one
// already there that is ours and open to others is closed to them. False when
// the folder cannot be created.
bool makeFolder(const QString &path);

// Creates an empty file 0600 where none is; one already there that is ours
// and readable by others is closed to them. False when it cannot be created.
bool makeFile(const QString &path);

// A file or folder already there, ours and open to others, closed to them
// (0600, a folder 0700); anything else is left alone.
void tighten(const QString &path);

// The folder tightened, and the files directly in it whose names match
// `nameFilters` (wildcards): the program's own, not what a user put there.
void tightenFolder(const QString &folder, const QStringList &nameFilters);

} // namespace OwnFiles
