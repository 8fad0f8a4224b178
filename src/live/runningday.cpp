/*
 * Holds the parts of a timing session for the length of one run. `start` builds the database
 * connection, the timing controller, the decoder journal and the decoder link, and wires the
 * link's signals into the controller. It then starts the voice and the phone view; `teardown`
 * drops all of them in reverse. The controller's day change begins a background copy of the
 * database and rotates the journal. `close` stops every part and begins the same copy.
 * `finishDayCopy` and the copy's completion callback share `m_dayCopyTold`, so each copy's result
 * is handed out once, whichever way it is taken.
 */
#include "live/runningday.h"

#include "admin/databasebackup.h"
#include "announce/composition.h"
#include "announce/mediasoundplayer.h"
#include "announce/soundplayer.h"
#include "announce/speechengines.h"
#include "announce/speechoutput.h"
#include "common/background.h"
#include "common/clock.h"
#include "db/database.h"
#include "db/sql.h"
#include "live/decoderjournal.h"
#include "live/decoderlink.h"
#include "live/journaltimeline.h"
#include "live/livelists.h"
#include "live/timingcontroller.h"
#include "settings/settings.h"
#include "web/webview.h"

#include <QAudioDevice>
#include <QDateTime>
#include <QMediaDevices>
#include <QSqlQuery>
#include <QTimer>

#include <utility>

namespace {
// Milliseconds between ticks of Timer2, which is given to the speech output together with the
// controller's Timer1.
constexpr int kSpeechInterval = 250;
// Enough for a club's regulars; each is a fraction of a second of audio.
constexpr int kRidersMadeAhead = 150;

// The day's riders first (a restart during the day), then the registry.
QStringList openingPhrasesOfRiders(const QSqlDatabase &db, const Settings &settings, SpokenLanguage language)
{
    const bool english = language == SpokenLanguage::English;
    QStringList phrases;
    try {
        // Rows with a `sanka` match sort first, because `(s.tpid is null)` is false for them and
        // false orders before true; within each group rows sort by `tpid`, and at most
        // `kRidersMadeAhead` are read. The English query also reads `readingen` for `englishName`;
        // the Japanese one reads `unamek`.
        QSqlQuery q = execSql(db,
                              english ? QStringLiteral("select p.uname, p.tpno, e.readingen from puser p"
                                                       " left join sanka s on s.tpid = p.tpid"
                                                       " left join riderextra e on e.tpid = p.tpid"
                                                       " order by (s.tpid is null), p.tpid limit ?")
                                      : QStringLiteral("select p.unamek, p.tpno from puser p left join sanka s on "
                                                       "s.tpid = p.tpid order by (s.tpid is null), p.tpid limit ?"),
                              {kRidersMadeAhead});
        while (q.next()) {
            // A rider without a `tpno` gets an empty number, not the text of a null value.
            const QString number = q.value(1).isNull() ? QString() : q.value(1).toString();
            phrases << (english
                            ? englishOpeningPhrases(englishName(q.value(0).toString(), q.value(2).toString()), number)
                            : openingPhrases(q.value(0).toString().trimmed(), number, settings));
        }
    } catch (const DbError &) {
        // Nothing made ahead: the first announcement of each is a little later.
    }
    return phrases;
}

// Milliseconds between pushes of the decoder state to the phone view by `m_webTimer`.
constexpr int kWebStateEveryMs = 500;
} // namespace

// Builds nothing yet: every part is made by `start`. Without a language in the options, the spoken
// language follows the system locale.
RunningDay::RunningDay(Settings &settings, QString dataDir, const Clock &clock, TimingOptions options, QObject *parent)
    : QObject(parent), m_settings(settings), m_dataDir(std::move(dataDir)), m_clock(clock),
      m_options(std::move(options)), m_language(m_options.language.value_or(Spoken::ofLocale(QLocale())))
{
}

RunningDay::~RunningDay()
{
    // A copy being made is let finish: a half copy is never left behind.
    m_dayCopy.waitForFinished();
    // Releases whatever `start` built, in reverse order; after a failed `start` every pointer is
    // already null and nothing happens.
    teardown();
}

void RunningDay::copyDay()
{
    // A picture of the pages works on a copy of its own; one copy at a time.
    if (m_options.snapshot || m_dayCopy.isRunning())
        return;
    // Cleared before the copy begins, so that whichever runs first, the completion callback or
    // `finishDayCopy`, takes the result and the other does nothing.
    m_dayCopyTold = false;
    // The worker gets the folder and the time by value and touches nothing of this object; a
    // DbError becomes a DayCopy with an empty path and the message.
    m_dayCopy = Background::run<DayCopy>(
        this,
        [dir = m_dataDir, now = m_clock.now()](QPromise<DayCopy> &promise) {
            try {
                promise.addResult(DayCopy{DatabaseBackup::makeDayCopy(dir, now), {}});
            } catch (const DbError &e) {
                promise.addResult(DayCopy{{}, e.message()});
            }
        },
        [this](const QFuture<DayCopy> &copy) {
            // `std::exchange` sets the flag and returns its old value, so `dayCopied` is emitted
            // only if `finishDayCopy` has not already handed this result out.
            if (!std::exchange(m_dayCopyTold, true))
                Q_EMIT dayCopied(copy.result());
        });
}

std::optional<RunningDay::DayCopy> RunningDay::finishDayCopy()
{
    // The flag starts true, so this is also the answer when no copy was ever begun.
    if (m_dayCopyTold)
        return std::nullopt;
    // Blocks the caller until the worker ends; setting the flag afterwards keeps the completion
    // callback from emitting the same result again.
    m_dayCopy.waitForFinished();
    m_dayCopyTold = true;
    return m_dayCopy.result();
}

LiveLists &RunningDay::lists()
{
    // Dereferences the controller, so this needs a successful `start`.
    if (!m_lists)
        m_lists = std::make_unique<LiveLists>(*m_controller);
    return *m_lists;
}

QSqlDatabase RunningDay::db() const
{
    return m_controller->db();
}

void RunningDay::teardown()
{
    // Web and speech go first: the speech output holds the controller's Timer1 and `m_timer2`, and
    // the view is fed from the controller. The timers have this object as parent but are deleted
    // and nulled here, so a second call finds only nulls. The connection goes last because the
    // controller works through its `QSqlDatabase`.
    m_web.reset();
    delete m_webTimer;
    m_webTimer = nullptr;
    m_speech.reset();
    delete m_timer2;
    m_timer2 = nullptr;
    m_players.reset();
    m_engine.reset();
    m_link.reset();
    m_journal.reset();
    m_lists.reset();
    m_controller.reset();
    m_connection.reset();
}

void RunningDay::start()
{
    // Only the building of the database and timing parts is guarded: a DbError among them tears
    // down what was built and is rethrown, leaving `isStarted` false.
    try {
        m_connection = std::make_unique<DatabaseConnection>(m_dataDir);
        m_controller = std::make_unique<TimingController>(m_settings, m_connection->db(), m_clock, m_language);
        TimingController *c = m_controller.get();
        // Read before this start adds to it: how the last run ended, what it
        // may have left unstored, the day's decoder counts so far.
        const JournalTimeline journal = JournalTimeline::read(DecoderJournal::folderIn(m_dataDir) + u'/' +
                                                              DecoderJournal::fileName(m_clock.today()));
        m_journal = std::make_unique<DecoderJournal>(DecoderJournal::folderIn(m_dataDir), m_clock.today(), m_clock,
                                                     m_options.journalCap);
        m_journal->open(); // a journal that cannot write says so; timing goes on
        m_journal->started();
        m_link = std::make_unique<DecoderLink>(m_settings, m_clock, m_options.portDevice);
        m_link->setJournal(m_journal.get());
        // Each time the link needs a decoder id, it asks the controller's reader for the last one
        // it saw.
        m_link->setDecoderIdSource([c] { return c->reader().lastDecoderId(); });
        // Bytes from the port go into the controller's reader, and a new connection and the
        // sending of the clock command reach the controller in the order the link emits them.
        connect(m_link.get(), &DecoderLink::received, c, &TimingController::receive);
        connect(m_link.get(), &DecoderLink::connected, c, &TimingController::connectionOpened);
        connect(m_link.get(), &DecoderLink::clockSent, c, &TimingController::clockSet);
        connect(c, &TimingController::dayChanged, this, &RunningDay::copyDay);
        // Runs after the controller's day check has already moved the time base on by a day. The
        // journal therefore rotates with the new day's base (or none when the base is empty) and
        // with whether the reader is still holding passings for the clock.
        connect(c, &TimingController::dayChanged, m_journal.get(), [this, c] {
            TimeBase &base = c->timeBase();
            m_journal->rotate(c->timingDay(), base.isEmpty() ? std::nullopt : std::optional<qint64>(base.seconds()),
                              c->reader().isHolding());
        });
        // Heals the day from the timeline read above and starts Timer1 and the day check.
        m_controller->start(journal);
        // Last, so the decoder's clock is set as soon as the day can time.
        if (!m_options.snapshot)
            m_link->open();
    } catch (const DbError &) {
        teardown();
        throw;
    }
    startSpeech();
    startWeb();
}

void RunningDay::startWeb()
{
    m_web = std::make_unique<WebView>(m_dataDir);
    // The decoder's state reaches the phones at most this late.
    m_webTimer = new QTimer(this);
    m_webTimer->setInterval(kWebStateEveryMs);
    connect(m_webTimer, &QTimer::timeout, this, &RunningDay::tellWeb);
    // Fresh state is pushed before the view refreshes after new passings, so the refresh shows the
    // current decoder state.
    connect(m_controller.get(), &TimingController::passingsStored, this, [this] {
        tellWeb();
        m_web->passingsStored();
    });
    connect(m_controller.get(), &TimingController::dayChanged, this, &RunningDay::tellWeb);
    tellWeb();
    m_webTimer->start();
    // An explicit port in the options wins; otherwise the setting is used when `WebOn`, clamped to
    // the port range, so 70000 becomes 65535 and -5 becomes 0, which means off.
    const quint16 port = m_options.webPort  ? m_options.webPort
                         : m_settings.WebOn ? quint16(std::clamp(m_settings.WebPort, 0, 65535))
                                            : quint16(0);
    // A picture of the pages opens no port.
    if (port && !m_options.snapshot)
        m_webProblem = m_web->start(port);
}

QString RunningDay::serveWeb(quint16 port)
{
    if (!m_web)
        return {};
    // Port 0 stops the view and clears the problem; any other port goes to the view's `start`,
    // whose message (empty on success) is kept and returned. Before `start` nothing happens and
    // the result is empty.
    if (port == 0)
        m_web->stop();
    m_webProblem = port ? m_web->start(port) : QString();
    return m_webProblem;
}

void RunningDay::tellWeb()
{
    // The web timer and the controller's signals can reach this before the view exists or after
    // teardown.
    if (!m_web || !m_controller)
        return;
    WebState s;
    s.today = m_controller->today();
    s.membersOnly = m_settings.membersOnly();
    s.decoderConnected = m_link && m_link->isOpen();
    const qint64 since = m_controller->msSinceLastLine();
    // `since` is milliseconds since the last line and is negative when none came. It becomes a
    // wall-clock time: 1,200 ms at epoch 10,000,000 gives 9,998,800, and no line gives -1.
    s.lastRecordAtMs = since < 0 ? -1 : QDateTime::currentMSecsSinceEpoch() - since;
    s.maxLapMs = m_controller->maxLapMs();
    m_web->setState(s);
}

bool RunningDay::hasAudioOutput() const
{
    // A check supplied in the options decides when present; otherwise any audio output device
    // counts.
    return m_options.hasAudioOutput ? m_options.hasAudioOutput() : !QMediaDevices::audioOutputs().isEmpty();
}

void RunningDay::startSpeech()
{
    // The engine comes from the options when they supply one, else from the day's language.
    m_engine = m_options.makeEngine ? m_options.makeEngine() : makeSpeechEngine(m_language);
    m_players = std::make_unique<SoundPlayers>([] { return std::make_unique<MediaSoundPlayer>(); });
    m_timer2 = new QTimer(this);
    m_timer2->setObjectName(QStringLiteral("Timer2"));
    m_timer2->setInterval(kSpeechInterval);
    // The speech output gets the controller's announcement queue and both timers, so it can hold
    // Timer1 while speaking; the controller's `receive` schedules processing only while Timer1
    // runs.
    m_speech = std::make_unique<SpeechOutput>(m_controller->announcements(), *m_engine, *m_players, m_settings,
                                              &m_controller->timer1(), m_timer2);
    m_speech->start();
    // Phrases for up to 150 riders are made ahead, except for a snapshot; a database error there
    // only leaves the list empty.
    if (!m_options.snapshot)
        m_engine->warm(openingPhrasesOfRiders(db(), m_settings, m_language));
}

bool RunningDay::reopenPort()
{
    // Before `start` there is no link to reopen.
    if (!m_link)
        return false;
    return m_link->reopen();
}

void RunningDay::close()
{
    // Before `start`, or after a failed one, there is nothing to close.
    if (!isStarted())
        return;
    // Intake stops first: the view, then the port, then the voice and the lists. No new bytes or
    // announcements arrive while the controller closes the day.
    m_webTimer->stop();
    m_web->stop();
    m_link->close();
    m_speech->stop();
    m_engine->stopAndClear();
    if (m_lists)
        m_lists->stop();
    // A DbError here propagates: the journal is not marked closed and no copy begins.
    m_controller->close();
    m_journal->closed();
    // Skipped for a snapshot, or while an earlier copy is still running.
    copyDay();
}
