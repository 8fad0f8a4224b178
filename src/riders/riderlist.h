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

// A value the file cannot carry as it is: characters CP932 lacks, or the
// separator (a comma, a line break) inside a value.
struct ExportProblem {
    QString tpid;
    QString uname;
    QString field;      // as a message names it
    QString characters; // each once
    bool operator==(const ExportProblem &) const = default;
};

// What an export would not write as stored, rider by rider. Throws DbError.
QList<ExportProblem> exportProblems(const QSqlDatabase &db);
// "書き出せない文字があります" and the riders with their characters.
QString problemsText(const QList<ExportProblem> &problems);

// The file's bytes: every rider by tpid. A value the file cannot carry is
// written replaced: "?" for a character CP932 lacks, "，" for a comma, a
// space for a line break; everything else exactly as stored, so the same
// riders always give the same bytes. Throws DbError.
QByteArray exportBytes(const QSqlDatabase &db);
// The chosen name with ".CSV" unless it already ends in "csv" (any case).
QString withCsvExtension(const QString &chosen);
// Writes the file all or nothing, the user's alone when it carries a
// rider's password. Empty on success, else why. Throws DbError.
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
// registered rider is never changed. The file is CP932, or UTF-8 with or
// without a byte order mark. A wrong header imports nothing. A line is
// taken whole or not at all: one with fewer or more fields than the header
// (a comma in a name), bytes that are no character, a NUL, a CR that ends
// no line, a TPID that is no transponder code, 表示 / 音声 other than "0"
// or "1", or a TPNO outside the column's range is skipped and said. Empty
// 表示 / 音声 are stored "0" (ON). Nothing stops half-way, and a database
// failure (throws DbError) leaves the table as it was.
ImportResult importBytes(const QSqlDatabase &db, const QByteArray &file);
// Reads the file first; a file that cannot be read sets `why`.
ImportResult importFile(const QSqlDatabase &db, const QString &path, QString *why);

} // namespace RiderList
