#pragma once

#include <QDate>
#include <QSqlDatabase>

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

// Every day `practice` holds replaces its copy in the archive, so each passing
// is there exactly once, whatever date the window closes on.
void archive(const QSqlDatabase &db);

// The day change: archive, then empty the day tables and reset the report rows.
void closeDay(const QSqlDatabase &db);

} // namespace DayArchive
