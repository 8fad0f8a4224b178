#pragma once

#include <QByteArray>
#include <QSqlDatabase>
#include <QString>

// The rider list file that carries `puser` from one timing PC to another:
// CP932, CR LF, a header of ten titles, then one rider per line with every
// value followed by a comma; no quoting.
namespace RiderList {

inline const QString kWrongStructure = QStringLiteral("リストの構造が違います。");
inline const QString kDefaultName = QStringLiteral("KyteUser");

// The file's bytes: every rider by tpid. Throws DbError.
QByteArray exportBytes(const QSqlDatabase &db);
// The chosen name with ".CSV" unless it already ends in "csv" (any case).
QString withCsvExtension(const QString &chosen);
// Writes the file all or nothing. Empty on success, else why in Japanese.
// Throws DbError.
QString exportTo(const QSqlDatabase &db, const QString &path);

struct ImportResult {
    bool structureOk = false;
    int added = 0;
    int listed = 0;    // the transponder was already registered
    int repeated = 0;  // cut to 7 characters, it matched a rider or an earlier line
    int malformed = 0; // a line that is not empty and has no comma
    // One line for the operator: what was added and what was skipped, and why.
    QString summary() const;
};

// Adds the riders of a file whose transponders are not registered yet; a
// registered rider is never changed. A wrong header imports nothing. Every
// line is handled: nothing stops half-way, and a database failure (throws
// DbError) leaves the table as it was.
ImportResult importBytes(const QSqlDatabase &db, const QByteArray &file);
// Reads the file first; a file that cannot be read sets `why`.
ImportResult importFile(const QSqlDatabase &db, const QString &path, QString *why);

} // namespace RiderList
