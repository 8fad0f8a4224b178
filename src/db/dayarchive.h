#pragma once

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QVariantList>

// `practice` holds the day being timed; `practice2` the archive of all days.
namespace DayArchive {

struct Loaded {
    int ucCounter = 0;           // highest `uc` of the archive
    bool dayHasPassings = false; // the archive already held rows of the day
};

// Start of the timing window: passings that never reached the archive (the
// program was not closed, the power failed) are archived first; then
// `practice` is replaced by the archived rows of `day`.
Loaded loadAtStart(const QSqlDatabase &db, const QDate &day);

// The one way to correct rows of the running day (strike-outs, restores,
// renames): `update practice set <set> where <where>`, and the same change on
// the archived copies of exactly those rows, so a correction survives a crash
// before the next archive. `set` and `where` are fixed texts with `?`
// placeholders; their values come in `setValues` and `whereValues`.
void correctDay(const QSqlDatabase &db, const QString &set, const QVariantList &setValues, const QString &where,
                const QVariantList &whereValues);

// Every day `practice` holds replaces its copy in the archive, so each passing
// is there exactly once, whatever date the window closes on.
void archive(const QSqlDatabase &db);

// The day change: archive, then empty the day tables and reset the report rows.
void closeDay(const QSqlDatabase &db);

} // namespace DayArchive
