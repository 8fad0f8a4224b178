#include "announce/speechoutput.h"

#include "announce/announcementqueue.h"
#include "announce/soundplayer.h"
#include "announce/speechengine.h"
#include "settings/settings.h"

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
        return QStringLiteral("遅延タイムには数値以外は入力できません。");
    // A negative wait cannot be waited.
    if (ms < 0)
        return QStringLiteral("遅延タイムには0以上の数値を入力してください。");
    settings.DelayTime = ms;
    return {};
}

SpeechOutput::SpeechOutput(AnnouncementQueue &queue, SpeechEngine &engine, SoundPlayers &players,
                           const Settings &settings, QTimer *timer1, QTimer *timer2, QObject *parent)
    : QObject(parent), m_queue(queue), m_engine(engine), m_players(players), m_settings(settings), m_timer1(timer1),
      m_timer2(timer2)
{
    if (m_timer2)
        connect(m_timer2, &QTimer::timeout, this, &SpeechOutput::Timer2Timer);
}

void SpeechOutput::start()
{
    applySpeedAndVolume(m_engine, m_settings);
    m_queue.clearSoundRequests();
    enableTimers();
    setvoice(m_engine, m_settings);
    m_players.openFromSettings(m_settings);
}

void SpeechOutput::Timer2Timer()
{
    const TimersBackOn backOn([this] { enableTimers(); });
    while (!m_queue.isEmpty()) {
        // Speaking hands the text over and returns, so processing cannot
        // interleave with it; Timer1 keeps its rhythm instead of starting
        // its 200 ms again after every text, which would hold passings back.
        pauseTimer(m_timer2);
        const QString text = m_queue.first();
        if (!m_speechStop)
            speakOne(text);
        // The engine may have run a nested tick that took the entry already.
        if (m_queue.isEmpty() || m_queue.first() != text)
            Q_EMIT message(kTalkFalse);
        else
            m_queue.takeFirst();
        playRequestedSounds();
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
