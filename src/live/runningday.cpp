#include "live/runningday.h"

#include "announce/mediasoundplayer.h"
#include "announce/openjtalkengine.h"
#include "announce/soundplayer.h"
#include "announce/speechoutput.h"
#include "common/clock.h"
#include "db/database.h"
#include "db/sql.h"
#include "live/decoderjournal.h"
#include "live/decoderlink.h"
#include "live/timingcontroller.h"

#include <QAudioDevice>
#include <QMediaDevices>
#include <QTimer>

namespace {
constexpr int kSpeechInterval = 250;
} // namespace

RunningDay::RunningDay(Settings &settings, QString dataDir, const Clock &clock, TimingOptions options, QObject *parent)
    : QObject(parent), m_settings(settings), m_dataDir(std::move(dataDir)), m_clock(clock),
      m_options(std::move(options))
{
}

RunningDay::~RunningDay()
{
    teardown();
}

void RunningDay::teardown()
{
    m_speech.reset();
    delete m_timer2;
    m_timer2 = nullptr;
    m_players.reset();
    m_engine.reset();
    m_link.reset();
    m_journal.reset();
    m_controller.reset();
    m_connection.reset();
}

void RunningDay::start()
{
    try {
        m_connection = std::make_unique<DatabaseConnection>(m_dataDir);
        m_controller = std::make_unique<TimingController>(m_settings, m_connection->db(), m_clock);
        TimingController *c = m_controller.get();
        m_journal = std::make_unique<DecoderJournal>(DecoderJournal::folderIn(m_dataDir), m_clock.today(), m_clock,
                                                     m_options.journalCap);
        m_journal->open(); // a journal that cannot write says so; timing goes on
        m_journal->started();
        m_link = std::make_unique<DecoderLink>(m_settings, m_clock, m_options.portDevice);
        m_link->setJournal(m_journal.get());
        m_link->setDecoderIdSource([c] { return c->reader().lastDecoderId(); });
        connect(m_link.get(), &DecoderLink::received, c, &TimingController::receive);
        connect(m_link.get(), &DecoderLink::connected, c, &TimingController::connectionOpened);
        connect(m_link.get(), &DecoderLink::clockSent, c, &TimingController::clockSet);
        connect(c, &TimingController::dayChanged, m_journal.get(), [this, c] {
            TimeBase &base = c->timeBase();
            m_journal->rotate(c->timingDay(), base.isEmpty() ? std::nullopt : std::optional<qint64>(base.seconds()),
                              c->reader().isHolding());
        });
        m_controller->start();
        // Last, so the decoder's clock is set as soon as the day can time.
        if (!m_options.snapshot)
            m_link->open();
    } catch (const DbError &) {
        teardown();
        throw;
    }
    startSpeech();
}

bool RunningDay::hasAudioOutput() const
{
    return m_options.hasAudioOutput ? m_options.hasAudioOutput() : !QMediaDevices::audioOutputs().isEmpty();
}

void RunningDay::startSpeech()
{
    m_engine = m_options.makeEngine ? m_options.makeEngine() : std::make_unique<OpenJTalkEngine>();
    m_players = std::make_unique<SoundPlayers>([] { return std::make_unique<MediaSoundPlayer>(); });
    m_timer2 = new QTimer(this);
    m_timer2->setObjectName(QStringLiteral("Timer2"));
    m_timer2->setInterval(kSpeechInterval);
    m_speech = std::make_unique<SpeechOutput>(m_controller->announcements(), *m_engine, *m_players, m_settings,
                                              &m_controller->timer1(), m_timer2);
    m_speech->start();
}

bool RunningDay::reopenPort()
{
    if (!m_link)
        return false;
    return m_link->reopen();
}

void RunningDay::close()
{
    if (!isStarted())
        return;
    m_link->close();
    m_timer2->stop();
    m_engine->stopAndClear();
    m_controller->close();
    m_journal->closed();
}
