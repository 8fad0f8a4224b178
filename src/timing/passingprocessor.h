#pragma once

#include "db/sql.h"
#include "decoder/recorddecode.h"
#include "riders/riderregistry.h"
#include "timing/dayfold.h"
#include "timing/passingdecision.h"
#include "timing/timingstate.h"

#include <QSqlDatabase>
#include <QString>

#include <optional>

class AnnouncementQueue;
struct Settings;

// What became of one passing.
struct PassingResult {
    using Kind = PassingKind;
    Kind kind = Kind::NotCounted;
    QString tpid;
    int uc = 0;          // of the stored row, 0 when nothing was stored
    bool queued = false; // a text went to the announcement queue
    QString text;        // the composed text, queued or not
    qint64 passingMs = 0;
    std::optional<PassingSignal> signal;
};

// `ambdataset` for one decoded passing: reads the rider, lets decidePassing()
// rule on it against the day's fold, stores its row in `practice`, adds it to
// the fold, writes the rider's `sanka` row from it and hands the announcement
// over. The fold is read from `practice` again whenever anything else changed
// the day's rows since the last passing (a strike-out, a restore, a rename,
// the day change), so the next passing is judged exactly as a rebuild would
// judge it; writes beside the day (a car nobody owns, a rider edited at the
// desk) leave it as it is.
//
// Everything one passing writes is one transaction, and the in-memory state,
// the sound requests and the queued text change only after it committed: a
// passing that throws DbError has changed nothing and can be processed again.
class PassingProcessor {
public:
    // `language`: what the announcements are composed in.
    PassingProcessor(QSqlDatabase db, const Settings &settings, TimingState &state, AnnouncementQueue &queue,
                     SpokenLanguage language);

    // `signal`: the decoder's hits and strength, stored beside the passing.
    PassingResult process(const QString &tpid, qint64 passingMs, const std::optional<PassingSignal> &signal = {});

    // The day's fold, brought up to date first. Throws DbError.
    const DayFold &fold();
    // `setsanka` with the fold kept for the next passing: one read of the day.
    void rebuildStandings();
    // The overall bests the next passing is judged against (run length from the settings).
    TimingState judgedState();
    // The rows changed behind the processor's back: the fold is read again.
    void forgetFold() { m_foldChanges = -1; }

private:
    PassingResult unregistered(const QString &tpid, qint64 passingMs);
    // Notes a passing that stored no row, so the day knows it was seen.
    void sighted(const QString &tpid, qint64 passingMs);
    void write(const QString &tpid, const Rider &rider, const PassingDecision &d, qint64 passingMs,
               const DayFold &after, bool newParticipant, const std::optional<PassingSignal> &signal);
    // How often `practice` changed on this connection; -1 when unknown.
    qint64 changes() const;
    void countPracticeChanges() const;

    QSqlDatabase m_db;
    mutable PreparedStatements m_sql;
    RiderRegistry m_riders;
    const Settings &m_settings;
    const SpokenLanguage m_language;
    TimingState &m_state;
    AnnouncementQueue &m_queue;
    DayFold m_fold;
    qint64 m_foldChanges = -1; // the count of `practice` changes the fold is current with
    mutable bool m_counting = false;
};
