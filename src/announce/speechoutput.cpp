#include "announce/speechoutput.h"

#include "announce/announcementqueue.h"
#include "announce/soundplayer.h"
#include "announce/speechengine.h"
#include "settings/settings.h"

#include <QCoreApplication>
#include <QTimer>

#include <functional>

namespace {

// Timers come back on however the tick ends.
class TimersBackOn {
public:
    explicit TimersBackOn(std::function<void()> f) : m_f(std::move(f)) {}
    ~TimersBackOn() { m_f(); }
    TimersBackOn(const TimersBackOn &) = delete;
    TimersBackOn &operator=(const TimersBackOn &) = delete;

private:
    std::function<void()> m_f;
};

void pauseTimer(QTimer *t)
{
    if (t)
        t->stop();
}

// Like switching Enabled on: a running timer keeps its rhythm.
void resumeTimer(QTimer *t)
{
    if (t && !t->isActive())
        t->start();
}

} // namespace

QString applyDelayText(const QString &text, Settings &settings)
{
    bool ok = false;
    const int ms = text.trimmed().toInt(&ok);
    if (!ok)
        return QCoreApplication::translate("Speech", "遅延タイムには数値以外は入力できません。");
    // A negative wait cannot be waited.
    if (ms < 0)
        return QCoreApplication::translate("Speech", "遅延タイムには0以上の数値を入力してください。");
    settings.DelayTime = ms;
    return {};
}

SpeechOutput::SpeechOutput(AnnouncementQueue &queue, SpeechEngine &engine, SoundPlayers &players,
                           const Settings &settings, QTimer *timer1, QTimer *timer2, QObject *parent)
    : QObject(parent), m_queue(queue), m_engine(engine), m_players(players), m_settings(settings), m_timer1(timer1),
      m_timer2(timer2), m_soon(new QTimer(this))
{
    if (m_timer2)
        connect(m_timer2, &QTimer::timeout, this, &SpeechOutput::Timer2Timer);
    m_soon->setSingleShot(true);
    m_soon->setInterval(0);
    connect(m_soon, &QTimer::timeout, this, &SpeechOutput::Timer2Timer);
    m_queue.setOnAppend([this] {
        if (m_startAtOnce && !m_inFlight)
            m_soon->start();
    });
    m_engine.setProgressListener([this](quint64 n, SpeechEngine::Progress p) { progress(n, p); });
}

SpeechOutput::~SpeechOutput()
{
    m_queue.setOnAppend({});
    m_engine.setProgressListener({});
}

void SpeechOutput::start()
{
    applySpeedAndVolume(m_engine, m_settings);
    m_queue.clearSoundRequests();
    enableTimers();
    setvoice(m_engine, m_settings);
    m_players.openFromSettings(m_settings);
}

void SpeechOutput::stop()
{
    m_stopped = true;
    m_soon->stop();
    if (m_timer2)
        m_timer2->stop();
}

void SpeechOutput::Timer2Timer()
{
    if (m_stopped)
        return;
    ++m_depth;
    const TimersBackOn backOn([this] {
        --m_depth;
        enableTimers();
    });
    if (m_inFlight && !m_inFlight->ended && m_queue.now() - m_inFlight->handedAtMs > kGiveUpMs)
        wordsEnded(); // a voice that never ends must not silence the track
    dropStale();
    while (!m_inFlight && !m_queue.isEmpty()) {
        // Speaking hands the text over and returns, so processing cannot
        // interleave with it; Timer1 keeps its rhythm instead of starting
        // its 200 ms again after every text, which would hold passings back.
        pauseTimer(m_timer2);
        const Announcement a = m_queue.next();
        if (m_speechStop) {
            // Unspoken, but what was asked to be heard still is.
            for (SoundRequest r : a.sounds)
                m_queue.raise(r);
        } else {
            const quint64 number = m_engine.lastTaken() + 1;
            m_inFlight = InFlight{number, a.text, a.passedAtMs, m_queue.now(), a.best, a.sounds, false};
            speakOne(a.text);
            // Not taken: nothing will be heard of it.
            if (m_inFlight && m_inFlight->number == number && m_engine.lastTaken() < number)
                wordsEnded();
        }
        // The engine may have run a nested tick that took the entry already.
        if (!m_queue.remove(a.id))
            Q_EMIT message(kTalkFalse);
        playRequestedSounds();
        dropStale();
    }
}

bool SpeechOutput::speakOne(const QString &text)
{
    // A text that cannot be spoken is dropped like any other: retrying it would
    // hold up every announcement behind it.
    try {
        return m_engine.speak(text);
    } catch (...) {
        return false;
    }
}

void SpeechOutput::progress(quint64 number, SpeechEngine::Progress p)
{
    if (!m_inFlight || m_inFlight->number != number || m_inFlight->ended)
        return;
    if (p == SpeechEngine::Progress::Started) {
        if (m_inFlight->passedAtMs >= 0)
            Q_EMIT announcementStarted(m_inFlight->text, m_queue.now() - m_inFlight->passedAtMs, m_inFlight->best);
        return;
    }
    wordsEnded();
}

void SpeechOutput::wordsEnded()
{
    m_inFlight->ended = true;
    if (m_stopped)
        m_inFlight->sounds.clear(); // the window is closing: nothing more is heard
    playAfterWords(m_inFlight->number, 0);
}

// The sounds one after another, each after the delay, as the words were
// waited for; the next text follows the last of them.
void SpeechOutput::playAfterWords(quint64 number, qsizetype i)
{
    if (!m_inFlight || m_inFlight->number != number)
        return;
    const QList<SoundRequest> &sounds = m_inFlight->sounds;
    const int delay = qMax(0, m_settings.DelayTime);
    for (; i < sounds.size(); ++i) {
        if (delay > 0) {
            QTimer::singleShot(delay, this, [this, number, i] {
                if (!m_inFlight || m_inFlight->number != number)
                    return;
                m_players.play(m_inFlight->sounds.at(i)); // failures are not heard, and not reported
                playAfterWords(number, i + 1);
            });
            return;
        }
        m_players.play(sounds.at(i));
    }
    done();
}

void SpeechOutput::done()
{
    m_inFlight.reset();
    if (m_stopped)
        return;
    // Inside a tick its loop goes on; otherwise the next one starts now.
    if (m_depth == 0)
        m_soon->start();
}

void SpeechOutput::dropStale()
{
    const int n = m_queue.dropOlderThan(qint64(qMax(0, m_settings.SpeechMaxLag)) * 1000);
    if (n > 0) {
        m_dropped += n;
        Q_EMIT droppedChanged(m_dropped);
    }
}

void SpeechOutput::playRequestedSounds()
{
    const int delay = qMax(0, m_settings.DelayTime);
    int due = 0;
    for (int i = 0; i < kSoundRequestCount; ++i) {
        const auto r = static_cast<SoundRequest>(i);
        if (!m_queue.isRaised(r))
            continue;
        m_queue.clear(r);
        due += delay;
        if (due == 0) {
            m_players.play(r); // failures are not heard, and not reported
        } else {
            QTimer::singleShot(due, this, [this, r] { m_players.play(r); });
        }
    }
}

void SpeechOutput::enableTimers()
{
    resumeTimer(m_timer1);
    resumeTimer(m_timer2);
}
