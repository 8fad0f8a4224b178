#pragma once

#include "decoder/recorddecode.h"
#include "decoder/recordreader.h"
#include "health/decoderhealth.h"
#include "health/signalhealth.h"
#include "live/journaltimeline.h"
#include "live/startreport.h"
#include "timing/daychange.h"
#include "timing/timingsession.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <memory>

class Clock;
struct Settings;

// What the timing window runs between "実行" and "閉じる", without widgets:
// the day's session, the record reader fed by the port, the decoder's and the
// transponders' health, and the timers — Timer1 processes records, Timer3
// watches for midnight. What the screens show of it is LiveLists'.
class TimingController : public QObject {
    Q_OBJECT
public:
    // `language`: what the announcements are composed in.
    TimingController(Settings &settings, QSqlDatabase db, const Clock &clock, SpokenLanguage language,
                     QObject *parent = nullptr);
    ~TimingController() override;

    // The start-up steps that follow the port: tables, the day's state, the
    // day healed from its journal (passings it holds and the day lacks are
    // timed, unannounced), standings, the timers. Throws DbError (not for a
    // heal that fails: the report says so).
    void start(const JournalTimeline &journal = {});
    // What the start found and brought back.
    const StartReport &startReport() const { return m_startReport; }
    // Archives the day. Throws DbError.
    void close();

    // `CommAMBReceive`: bytes the port delivered. Complete records are
    // processed as soon as the receive event has ended — while Timer1 runs,
    // that is, never while the voice speaks — and Timer1 drains the rest.
    void receive(const QByteArray &bytes);
    // A decoder connection began; with `clockFollows` (not in GPS mode) its
    // lines are held back from timing until its clock command has gone out.
    void connectionOpened(bool clockFollows);
    // The decoder's clock was set: timing resumes, and the next record sets a
    // new time base.
    void clockSet();
    // One `Timer1` tick; also called by tests instead of waiting.
    void processRecords();

    // "自動日次更新": the day-change timer runs only while it is on; (re)armed
    // with the DayCheck interval in force.
    void setAutomaticDayChange(bool on);
    // One `Timer3` tick; also called by tests instead of waiting minutes.
    void checkDay();
    int dayCheckInterval() const { return m_timer3.interval(); }
    bool automaticDayChange() const { return m_timer3.isActive(); }

    // Passings not timed because they came before their connection's clock.
    int untimedPassings() const { return m_reader.heldPassings(); }
    // The decoder's lines since this start and how long ago the last one came (-1: none).
    qint64 linesReceived() const { return m_reader.lineCount(); }
    // The day's lines, earlier runs of the day (the journal's) included.
    qint64 linesToday() const { return m_decoderHealth.lines(); }
    qint64 msSinceLastLine() const { return m_lastLine.isValid() ? m_lastLine.elapsed() : -1; }
    TimeBase &timeBase() { return m_timeBase; }
    // `pdate` of new passings: the day started, or the one after midnight.
    QDate timingDay() const { return m_session.state().timingDay; }

    // The health of the decoder and of the transponders seen today.
    WeakLimits weakLimits() const;
    DecoderHealthView decoderHealthView();
    DecoderHealth &decoderHealth() { return m_decoderHealth; }
    bool isWeak(const QString &tpid) const { return m_watch.isWeak(tpid); }
    // 最大ラップ as the next passing is judged with.
    qint64 maxLapMs() const;

    RecordReader &reader() { return m_reader; }
    TimingSession &session() { return m_session; }
    // The connection "DB" of the window's thread.
    QSqlDatabase db() const { return m_session.db(); }
    AnnouncementQueue &announcements() { return m_session.announcements(); }
    QTimer &timer1() { return m_timer1; }
    // The running day's date that every list and query shows: the timing
    // day, which stays after midnight until the day change.
    QDate today() const;

Q_SIGNALS:
    void rawMonitorChanged(const QList<QByteArray> &lines);
    // More passings were held back before a clock command (the day's total).
    void untimedPassingsChanged(int total);
    // A transponder nobody owns passed (and was added to the riders); said
    // before the tick's passingsStored.
    void unregisteredPassed(const QString &tpid);
    // The database refused a passing: it waits in the queue and is tried
    // again every tick. Said once until a passing goes through again.
    void storageFailed(const QString &message);
    void storageRecovered();
    void dayChanged();
    // Passings were stored.
    void passingsStored(int count);
    // A transponder's readings fell below the weak limits; `reason` in words.
    void transponderTurnedWeak(const QString &tpid, const QString &reason);

private:
    void heal(const JournalTimeline &journal, const QTime &now);
    void watchPassing(const PassingResult &r);
    void loadHealth();

    Settings &m_settings;
    QSqlDatabase m_db;
    const Clock &m_clock;
    TimingSession m_session;
    RecordReader m_reader;
    TimeBase m_timeBase;
    QTimer m_timer1;
    QTimer m_timer3;
    std::unique_ptr<DayChangeCheck> m_dayCheck;
    bool m_failing = false;
    QElapsedTimer m_lastLine;
    DecoderHealth m_decoderHealth;
    TransponderWatch m_watch;
    StartReport m_startReport;
    int m_heldEarlier = 0; // passings held before the clock by earlier runs today
    QTimer m_soon;         // processes right after the receive event
};
