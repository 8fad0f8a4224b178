/*
 * Turns the decoder's bytes into stored passings and keeps the day's decoder health. `receive`
 * feeds the reader and counts what arrived. Timer1 every 200 ms, or the zero-delay `m_soon` when
 * records are waiting, runs `processRecords`, which hands the reader's records and the time base
 * to the session and reports stored counts and storage failure or recovery. The session's passing
 * callback feeds the health and the weak-transponder watch. `start` must run first: it opens and
 * heals the session and starts Timer1 and, when set, Timer3's day check.
 */
#include "live/timingcontroller.h"

#include "common/clock.h"
#include "db/sql.h"
#include "health/healthqueries.h"
#include "settings/settings.h"

#include <QScopeGuard>

#include <utility>

namespace {
constexpr int kRecordInterval = 200;
constexpr int kMinute = 60000;
// Seconds added to the time base at a day change.
constexpr qint64 kSecondsPerDay = 86400;
} // namespace

TimingController::TimingController(Settings &settings, QSqlDatabase db, const Clock &clock, SpokenLanguage language,
                                   QObject *parent)
    : QObject(parent), m_settings(settings), m_db(db), m_clock(clock), m_session(db, settings, language)
{
    m_timer1.setInterval(kRecordInterval);
    connect(&m_timer1, &QTimer::timeout, this, &TimingController::processRecords);
    // A zero-interval single shot: processing runs on the next turn of the event loop instead of
    // waiting for Timer1.
    m_soon.setSingleShot(true);
    m_soon.setInterval(0);
    connect(&m_soon, &QTimer::timeout, this, &TimingController::processRecords);
    connect(&m_timer3, &QTimer::timeout, this, &TimingController::checkDay);
    // Every passing the session decides on comes here; an unregistered transponder is also
    // reported by signal.
    m_session.onPassing = [this](const PassingResult &r) {
        if (r.kind == PassingResult::Kind::Unregistered)
            Q_EMIT unregisteredPassed(r.tpid);
        watchPassing(r);
    };
}

TimingController::~TimingController() = default;

QDate TimingController::today() const
{
    // Past midnight the passings still go to the timing day until the day
    // change archives it: the lists must look there, not at the clock.
    const QDate day = m_session.state().timingDay;
    // Before the session has a timing day, the clock's date stands in.
    return day.isValid() ? day : m_clock.today();
}

void TimingController::start(const JournalTimeline &journal)
{
    const QDateTime opened = m_clock.now();
    // The session gets its timing day first, because `heal` compares the journal's day with it and
    // `loadHealth` reads signals for `today()`.
    m_session.start(opened.date());
    heal(journal, opened.time());
    m_dayCheck = std::make_unique<DayChangeCheck>(opened, opened.date());
    loadHealth();
    m_timer1.start();
    setAutomaticDayChange(m_settings.NextDay == 1);
}

void TimingController::heal(const JournalTimeline &journal, const QTime &now)
{
    m_startReport = StartReport();
    m_startReport.startedAt = now;
    // A journal of another day is ignored: the report holds only the start time, and the counts
    // start from zero.
    if (journal.day != m_session.state().timingDay)
        return;
    // The day's counts go on from what the journal saw before this start.
    m_decoderHealth = journal.health;
    m_heldEarlier = journal.heldBeforeClock;
    if (journal.lastRunEndedAbnormally()) {
        m_startReport.abnormalEnd = true;
        m_startReport.lastRunEnded = journal.runs.last().lastEntry;
    }
    try {
        const TimingSession::Healed healed = m_session.heal(journal.passings);
        m_startReport.recovered = healed.recovered;
        m_startReport.rederived = healed.rederived;
    } catch (const DbError &e) {
        m_startReport.healError = e.message();
    }
    // Recovered passings are history: nothing of them is said.
    AnnouncementQueue &queue = m_session.announcements();
    // Everything the heal queued is discarded, sound requests included, so the voice does not
    // speak old passings after the start.
    while (!queue.isEmpty())
        queue.takeFirst();
    queue.clearSoundRequests();
}

void TimingController::setAutomaticDayChange(bool on)
{
    m_settings.NextDay = on ? 1 : 0;
    // Read here, so a new check interval takes effect when it is set.
    m_timer3.setInterval(qMax(1, m_settings.DayCheck) * kMinute);
    if (on)
        m_timer3.start();
    else
        m_timer3.stop();
}

void TimingController::close()
{
    // The timers stop before the session closes, so no tick processes records into a closed
    // session.
    m_soon.stop();
    m_timer1.stop();
    m_timer3.stop();
    m_session.close();
}

void TimingController::receive(const QByteArray &bytes)
{
    // The reader's counters are read before and after `receive`, and only the differences go into
    // the health; the last-line time restarts only when the line count grew.
    const qint64 lines = m_reader.lineCount();
    const qint64 noise = m_reader.noiseCount();
    const qint64 passings = m_reader.passingCount();
    const int held = m_reader.heldPassings();
    m_reader.receive(bytes);
    if (m_reader.lineCount() != lines)
        m_lastLine.start();
    m_decoderHealth.linesReceived(m_clock.now().toMSecsSinceEpoch(), int(m_reader.lineCount() - lines),
                                  int(m_reader.noiseCount() - noise), int(m_reader.passingCount() - passings));
    // Passings held before the clock by earlier runs of the day (from the journal), plus this
    // run's.
    m_decoderHealth.setHeldBeforeClock(m_heldEarlier + m_reader.heldPassings());
    Q_EMIT rawMonitorChanged(m_reader.rawMonitor());
    if (m_reader.heldPassings() != held)
        Q_EMIT untimedPassingsChanged(m_reader.heldPassings());
    // Timer1 stopped means the voice is speaking: processing waits for it.
    if (!m_reader.records().isEmpty() && m_timer1.isActive())
        m_soon.start();
}

void TimingController::connectionOpened(bool clockFollows)
{
    m_reader.newConnection();
    Q_EMIT rawMonitorChanged(m_reader.rawMonitor());
    // When the link will send the clock command, passings on this connection are held until
    // `clockSet`.
    if (clockFollows)
        m_reader.holdUntilClock();
}

void TimingController::clockSet()
{
    m_reader.clockSet();
    // An empty time base lets the next records set a new one, since the decoder's times start
    // again.
    m_timeBase.clear();
    m_decoderHealth.timesRestart();
}

WeakLimits TimingController::weakLimits() const
{
    return {m_settings.WeakHits, m_settings.WeakStrength};
}

DecoderHealthView TimingController::decoderHealthView()
{
    return m_decoderHealth.view(m_clock.now().toMSecsSinceEpoch());
}

void TimingController::watchPassing(const PassingResult &r)
{
    if (r.kind == PassingResult::Kind::NotCounted && r.passingMs == 0)
        return; // nothing decoded to speak of
    m_decoderHealth.passingTime(r.passingMs);
    // Only a passing with a positive `uc` and a signal reading goes to the weak watch; `add`
    // returns true when the transponder has just turned weak.
    if (r.uc <= 0 || !r.signal)
        return;
    if (m_watch.add(r.tpid, *r.signal, weakLimits()))
        Q_EMIT transponderTurnedWeak(r.tpid, m_watch.health(r.tpid, weakLimits()).reason);
}

// A restart on the same day carries on with the readings stored so far.
void TimingController::loadHealth()
{
    // Rebuilt from today's stored signals, so a restart keeps the day's weak state.
    m_watch.clear();
    const WeakLimits limits = weakLimits();
    for (const auto &[tpid, signal] : HealthQueries::daySignals(m_db, today()))
        m_watch.add(tpid, signal, limits);
}

qint64 TimingController::maxLapMs() const
{
    return decisionInputs(m_settings, m_session.state()).maxLapMs;
}

void TimingController::processRecords()
{
    int n = 0;
    const int refused = m_session.refused();
    const int skipped = m_session.skipped();
    // Counted whatever becomes of the tick: a record dropped is dropped.
    const auto countDropped = qScopeGuard([&] {
        m_decoderHealth.recordsRefused(m_session.refused() - refused);
        m_decoderHealth.duplicatesDropped(m_session.skipped() - skipped);
    });
    try {
        n = m_session.ambdataset(m_reader, m_timeBase);
        // Only changes are signalled: one `storageFailed` for a run of failing ticks, and one
        // `storageRecovered` at the first tick that works after it.
        if (m_failing) {
            m_failing = false;
            Q_EMIT storageRecovered();
        }
    } catch (const DbError &e) {
        if (!m_failing) {
            m_failing = true;
            Q_EMIT storageFailed(e.message());
        }
    }
    if (n > 0)
        Q_EMIT passingsStored(n);
}

void TimingController::checkDay()
{
    try {
        if (m_dayCheck && m_dayCheck->tick(m_db, m_session.state(), m_clock.now())) {
            // The decoder's clock runs on past midnight: the new day's
            // passings count from the new midnight.
            if (!m_timeBase.isEmpty())
                m_timeBase.set(m_timeBase.seconds() + kSecondsPerDay);
            m_decoderHealth.timesRestart();
            m_watch.clear();
            Q_EMIT dayChanged();
        }
    } catch (const DbError &e) {
        // Day-check failures are signalled each time, without the failing flag that
        // `processRecords` uses.
        Q_EMIT storageFailed(e.message());
    }
}
