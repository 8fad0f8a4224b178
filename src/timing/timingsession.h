#pragma once

#include "announce/announcementqueue.h"
#include "decoder/recorddecode.h"
#include "timing/passingprocessor.h"
#include "timing/timingstate.h"

#include <QDate>
#include <QSet>
#include <QSqlDatabase>

#include <functional>
#include <optional>
#include <utility>

class RecordReader;
class TimeBase;
struct Settings;

// The day's timing without a window: what the timing window owns between its
// start and its close. The window and the headless replay both drive one.
class TimingSession {
public:
    // `language`: what the announcements are composed in.
    TimingSession(QSqlDatabase db, const Settings &settings, SpokenLanguage language = SpokenLanguage::Japanese);

    // The start-up steps, in their order: table upgrade, uc counter and the
    // day's rows from the archive, the overall best lap, the standings, the
    // overall best run time. Throws DbError.
    void start(const QDate &today);

    // `ambdataset`: one tick of Timer1. Drains the record queue oldest first;
    // a record that is no passing (a status line, a short code, a time that
    // is no number) is dropped and the next one is timed in the same tick.
    // A passing the day holds already — the same transponder at the same
    // decoder time, sent twice or replayed — is dropped as a duplicate.
    // A passing whose rows cannot be written stays at the head of the queue
    // and the DbError is passed on: nothing is lost, and the next tick tries
    // it again. Does nothing while the reader is cutting lines. Returns the
    // number of passings processed.
    int ambdataset(RecordReader &reader, TimeBase &timeBase);

    // Passings dropped because the day held them already.
    int skipped() const { return m_skipped; }
    // Records with a transponder code whose time could not be read.
    int refused() const { return m_refused; }

    // One passing as the journal of the day holds it; `mayBeMissing`: it
    // came in a run of the program that did not end normally, so it may have
    // been received without being stored.
    struct JournalPassing {
        DecodedPassing passing;
        bool mayBeMissing = true;
    };
    struct Healed {
        int recovered = 0; // stored now, the day lacked them
        int rederived = 0; // stored rows timed again behind a recovered one
    };
    // Heals the day from its journal (journal order, oldest first, each
    // passing once, as JournalTimeline gives them): a
    // passing that may be missing and that the day holds neither as a row nor
    // as a sighting is timed as live timing would have timed it. When it
    // falls before passings already stored, those are timed again behind it
    // (lap numbers, runs, run bests, period marks, `uc` order), keeping their
    // strike-outs, so the day equals one that was never interrupted.
    // `afterEach` runs after each timed passing (recovered or not) and takes
    // what it queued to say. One transaction; throws DbError and then has
    // changed nothing.
    Healed heal(const QList<JournalPassing> &journal,
                const std::function<void(const PassingResult &, bool recovered)> &afterEach = {});

    // Called after each processed record, for the screens to refresh.
    std::function<void(const PassingResult &)> onPassing;

    // Archives the day's rows (the close of the timing window). Throws DbError.
    void close();

    PassingProcessor &processor() { return m_processor; }
    TimingState &state() { return m_state; }
    const TimingState &state() const { return m_state; }
    AnnouncementQueue &announcements() { return m_announcements; }
    QSqlDatabase db() const { return m_db; }

private:
    bool isStored(const QString &tpid, qint64 ms);
    void readStored();
    void reapplyStrikeouts(const QList<std::pair<QString, qint64>> &laps,
                           const QList<std::pair<QString, qint64>> &periods);

    QSqlDatabase m_db;
    const Settings &m_settings;
    TimingState m_state;
    AnnouncementQueue m_announcements;
    PassingProcessor m_processor;
    // The day's (transponder, time) pairs, read once: asking the table per
    // passing walked each rider's rows and made a long replay quadratic.
    std::optional<QSet<std::pair<QString, qint64>>> m_stored;
    QDate m_storedDay;
    int m_skipped = 0;
    int m_refused = 0;
};
