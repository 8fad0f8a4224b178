#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QVariantList>

// Copies the rows of one table (optionally filtered) into another.
// `where` is program text with ? placeholders for `binds`, without "where".
namespace BulkCopy {

// Adds the rows to target, column by column by name (columns the two tables
// do not share are left out).
void append(const QSqlDatabase &db, const QString &target, const QString &source, const QString &where = {},
            const QVariantList &binds = {});

// Leaves target with exactly the columns of source and only the copied rows.
// When the layouts already match, the rows are swapped and the table (with its
// indexes) stays; otherwise target is created anew with the source's columns
// and its indexes are rebuilt where their columns still exist.
void replace(const QSqlDatabase &db, const QString &target, const QString &source, const QString &where = {},
             const QVariantList &binds = {});

// A table of this connection alone named `target`, with the columns of
// `like`: it hides the database's own table of that name, and writing to it
// takes no lock on the database file, so a reader that needs scratch rows
// never waits for, or holds up, the program timing. Gone with the connection.
void shadow(const QSqlDatabase &db, const QString &target, const QString &like);

} // namespace BulkCopy
