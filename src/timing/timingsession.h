#pragma once

#include "announce/announcementqueue.h"
#include "timing/passingprocessor.h"
#include "timing/timingstate.h"

#include <QDate>
#include <QSqlDatabase>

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

    // Archives the day's rows (the close of the timing window). Throws DbError.
    void close();

    PassingProcessor &processor() { return m_processor; }
    TimingState &state() { return m_state; }
    AnnouncementQueue &announcements() { return m_announcements; }
    QSqlDatabase db() const { return m_db; }

private:
    QSqlDatabase m_db;
    const Settings &m_settings;
    TimingState m_state;
    AnnouncementQueue m_announcements;
    PassingProcessor m_processor;
};
