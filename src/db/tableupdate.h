#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// Brings the database to the current table layout, step by step, recording
// in the one-row table `checkv` how far it has come so that each step runs
// once. Runs at every start of the timing window before any other table access.
//
// A step whose statement fails (typically: the column is already there) is
// ended there and its version is written all the same. Creating `checkv`, the
// version reads and the drop of the old `sanka` are not forgiven: they throw
// DbError, and the next start resumes at the same step.
//
// Then every table of the current layout that is missing (dropped by hand,
// lost to damage) is created as the steps would have made it; `sanka` refills
// at the start that follows. A database that cannot be mended this way
// is left as it was and DbError says what to do.
void tableupdate(const QSqlDatabase &db);

// Current layout version.
inline constexpr int kSchemaVersion = 23;

// One statement of the old table layouts in the form SQLite takes:
// "alter table T add a ...,add b ..." becomes one statement per column, and
// text columns get the default '' so that a value never written reads as ''.
QStringList sqliteStatements(const QString &statement);
