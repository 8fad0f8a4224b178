#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QList>
#include <QSqlDatabase>
#include <QString>

// The rider list file that carries `puser` from one timing PC to another:
// CP932, CR LF, a header of ten titles, then one rider per line with every
// value followed by a comma; no quoting.
namespace RiderList {

// The summary of a file that is not a rider list (translated where shown).
inline constexpr char kWrongStructure[] = QT_TRANSLATE_NOOP("RiderList", "リストの構造が違います。");
inline const QString kDefaultName = QStringLiteral("KyteUser");

// The file's bytes: every rider by tpid. Throws DbError.
QByteArray exportBytes(const QSqlDatabase &db);
// The chosen name with ".CSV" unless it already ends in "csv" (any case).
QString withCsvExtension(const QString &chosen);
// Writes the file all or nothing. Empty on success, else why.
// Throws DbError.
QString exportTo(const QSqlDatabase &db, const QString &path);

// A line of the file that was skipped or stored changed: its number in the
// file (the header is line 1) and why.
struct LineNote {
    int line = 0;
    bool skipped = true;
    QString reason;
    bool operator==(const LineNote &) const = default;
};

struct ImportResult {
    bool structureOk = false;
    int added = 0;
    int skipped = 0;
    QList<LineNote> notes;
    // For the operator: what was added and skipped, then line by line what
    // was skipped or changed and why.
    QString summary() const;
};

// Adds the riders of a file whose transponders are not registered yet; a
// registered rider is never changed. A wrong header imports nothing. A line
// is taken whole or not at all: one with fewer or more fields than the
// header (a comma in a name), or whose TPID is no transponder code, is
// skipped and said. Empty 表示 / 音声 are stored "0" (ON). Nothing stops
// half-way, and a database failure (throws DbError) leaves the table as it was.
ImportResult importBytes(const QSqlDatabase &db, const QByteArray &file);
// Reads the file first; a file that cannot be read sets `why`.
ImportResult importFile(const QSqlDatabase &db, const QString &path, QString *why);

} // namespace RiderList
