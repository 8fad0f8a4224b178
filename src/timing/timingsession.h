#pragma once

#include "announce/announcementqueue.h"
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
    TimingSession(QSqlDatabase db, const Settings &settings);

    // The start-up steps, in their order: table upgrade, uc counter and the
    // day's rows from the archive, the overall best lap, the standings, the
    // overall best run time. Throws DbError.
    void start(const QDate &today);

    // `ambdataset`: one tick of Timer1. Drains the record queue oldest first;
    // a record that is no passing (a status line, a short code) is dropped and
    // ends the tick, so the rest waits for the next one. A passing whose rows
    // cannot be written stays at the head of the queue and the DbError is
    // passed on: nothing is lost, and the next tick tries it again.
    // Does nothing while the reader is cutting lines. Returns the number of
    // passings processed.
    int ambdataset(RecordReader &reader, TimeBase &timeBase);

    // Replaying a capture into a day that already holds some of it (a
    // session recovered after a crash): a passing stored already, the same
    // transponder at the same time, is skipped, so nothing is stored twice.
    void setSkipStored(bool on) { m_skipStored = on; }
    int skipped() const { return m_skipped; }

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

    QSqlDatabase m_db;
    const Settings &m_settings;
    TimingState m_state;
    AnnouncementQueue m_announcements;
    PassingProcessor m_processor;
    bool m_skipStored = false;
    // The day's (transponder, time) pairs, read once: asking the table per
    // passing walked each rider's rows and made a long replay quadratic.
    std::optional<QSet<std::pair<QString, qint64>>> m_stored;
    int m_skipped = 0;
};
