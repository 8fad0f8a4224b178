#pragma once

#include "decoder/recorddecode.h"
#include "decoder/recordreader.h"
#include "health/decoderhealth.h"
#include "health/signalhealth.h"
#include "live/journaltimeline.h"
#include "live/startreport.h"
#include "queries/displayqueries.h"
#include "timing/daychange.h"
#include "timing/timingsession.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <QSet>

#include <memory>

class Clock;
struct Settings;

// What the timing window runs between "実行" and "閉じる", without widgets:
// the day's session, the record reader fed by the port, the display queries
// the grids show, and the timers — Timer1 processes records, Timer3 watches
// for midnight. The window wires it to the screens.
class TimingController : public QObject {
    Q_OBJECT
public:
    // `language`: what the announcements are composed in.
    TimingController(Settings &settings, QSqlDatabase db, const Clock &clock, SpokenLanguage language,
                     QObject *parent = nullptr);
    ~TimingController() override;

    // The start-up steps that follow the port: tables, the day's state, the
    // day healed from its journal (passings it holds and the day lacks are
    // timed, unannounced), display queries, standings, the timers. Throws
    // DbError (not for a heal that fails: the report says so).
    void start(const JournalTimeline &journal = {});
    // What the start found and brought back.
    const StartReport &startReport() const { return m_startReport; }
    // Archives the day. Throws DbError.
    void close();

    // The grids are re-opened at most this often; a burst shows together.
    static constexpr int kRefreshEveryMs = 100;
    // A refresh of the grids is waiting for its interval to end.
    bool refreshPending() const { return m_refreshLater.isActive(); }
    // The data changed under the lists (a maintenance tool wrote to the
    // tables): every open list is read again now, the rider lists included.
    void rereadLists();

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

    // "無効処理" and "表示更新の一時停止" of the results screen.
    void setInvalidationMode(bool on) { m_invalidationMode = on; }
    void setDisplayPaused(bool on) { m_displayPaused = on; }

    // The health of the decoder and of the transponders seen today.
    WeakLimits weakLimits() const;
    DecoderHealthView decoderHealthView();
    DecoderHealth &decoderHealth() { return m_decoderHealth; }
    bool isWeak(const QString &tpid) const { return m_watch.isWeak(tpid); }
    // The laps of the day marked "通過漏れ?", as of the last refresh.
    const QSet<int> &missedPassings() const { return m_missed; }
    // 最大ラップ as the next passing is judged with.
    qint64 maxLapMs() const;
    // Reads the marks again (a lap was struck out or restored). Throws DbError.
    void readMissedPassings();

    RecordReader &reader() { return m_reader; }
    TimingSession &session() { return m_session; }
    // The connection "DB" of the window's thread.
    QSqlDatabase db() const { return m_session.db(); }
    AnnouncementQueue &announcements() { return m_session.announcements(); }
    DisplayQuery &qtime() { return m_qtime; }
    DisplayQuery &qtop() { return m_qtop; }
    DisplayQuery &qmi() { return m_qmi; }
    DisplayQuery &qpuser() { return m_qpuser; }
    // The results screen's lists besides `Qtime` and `Qtop`.
    DisplayQuery &qprt() { return m_qprt; }
    DisplayQuery &qperiod() { return m_qperiod; }
    DisplayQuery &qbest() { return m_qbest; }
    DisplayQuery &qclap() { return m_qclap; }
    DisplayQuery &qbclap() { return m_qbclap; }
    bool invalidationMode() const { return m_invalidationMode; }
    bool displayPaused() const { return m_displayPaused; }
    QTimer &timer1() { return m_timer1; }
    // The running day's date that every list and query shows: the timing
    // day, which stays after midnight until the day change.
    QDate today() const;

Q_SIGNALS:
    void rawMonitorChanged(const QList<QByteArray> &lines);
    // More passings were held back before a clock command (the day's total).
    void untimedPassingsChanged(int total);
    void unregisteredAdded(const QString &tpid);
    // The database refused a passing: it waits in the queue and is tried
    // again every tick. Said once until a passing goes through again.
    void storageFailed(const QString &message);
    void storageRecovered();
    void dayChanged();
    // The lists were re-opened after passings.
    void displayRefreshed();
    // Passings were stored (at once, not held to the refresh interval).
    void passingsStored(int count);
    // A transponder's readings fell below the weak limits; `reason` in words.
    void transponderTurnedWeak(const QString &tpid, const QString &reason);

private:
    void heal(const JournalTimeline &journal, const QTime &now);
    void requestRefresh();
    void refresh();
    void watchPassing(const PassingResult &r);
    void loadHealth();

    Settings &m_settings;
    QSqlDatabase m_db;
    const Clock &m_clock;
    TimingSession m_session;
    RecordReader m_reader;
    TimeBase m_timeBase;
    DisplayQuery m_qtime;
    DisplayQuery m_qtop;
    DisplayQuery m_qmi;
    DisplayQuery m_qpuser;
    DisplayQuery m_qprt;
    DisplayQuery m_qperiod;
    DisplayQuery m_qbest;
    DisplayQuery m_qclap;
    DisplayQuery m_qbclap;
    QTimer m_timer1;
    QTimer m_timer3;
    std::unique_ptr<DayChangeCheck> m_dayCheck;
    bool m_invalidationMode = false;
    bool m_displayPaused = false;
    bool m_failing = false;
    QString m_newUnregistered; // a transponder this tick added as a rider
    QElapsedTimer m_lastLine;
    DecoderHealth m_decoderHealth;
    TransponderWatch m_watch;
    QSet<int> m_missed;
    StartReport m_startReport;
    int m_heldEarlier = 0; // passings held before the clock by earlier runs today
    QTimer m_soon;         // processes right after the receive event
    QTimer m_refreshLater; // the grids, once the refresh interval is over
    QElapsedTimer m_lastRefresh;
};
