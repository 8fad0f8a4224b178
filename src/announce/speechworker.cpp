/*
 * Turns speech jobs into sound one phrase at a time, through a synthesiser and a single audio
 * sink. enqueue splits a job into Pieces on m_waiting. synthesizeNext serves each piece from the
 * pinned or LRU cache, or starts the synthesiser on it, and synthesized passes the result through
 * made into m_toPlay. playNext opens or reuses the sink, and feed, driven by m_feed, writes the
 * PCM until the piece has been heard; currentDone then moves on to the next piece. A shared
 * generation counter marks jobs as stale, and they are skipped at every stage; phrases to warm are
 * made only when nothing requested is waiting.
 */
#include "announce/speechworker.h"

#include <QAudioFormat>
#include <QAudioSink>
#include <QTimer>

#include <utility>

namespace {

// While a piece plays, feed tops up the sink's buffer at this interval.
constexpr int kFeedIntervalMs = 20;
// A sound system that takes nothing for this long is given up on.
constexpr int kStalledMs = 5000;
// remember evicts the least recently used first phrases while the total PCM exceeds this, but
// always keeps the newest entry.
constexpr qint64 kCacheLimitBytes = 48 * 1024 * 1024;

// The arguments are joined by one control character and the phrase is added after another, so the
// same phrase made with different options gets a different key.
QString keyOf(const QStringList &arguments, const QString &phrase)
{
    return arguments.join(QChar(0x1f)) + QChar(0x1e) + phrase;
}

} // namespace

QString SpeechWorker::Piece::key() const
{
    return keyOf(job.arguments, job.phrases.value(index));
}

// m_synthesizer is made from m_backend in the initialiser list, which works because m_backend is
// declared before it in the class.
SpeechWorker::SpeechWorker(std::shared_ptr<const VoiceBackend> backend,
                           std::shared_ptr<std::atomic<quint64>> generation)
    : m_backend(std::move(backend)), m_generation(std::move(generation)),
      m_synthesizer(m_backend->makeSynthesizer(this)), m_feed(new QTimer(this))
{
    m_feed->setInterval(kFeedIntervalMs);
    // Every synthesiser result, warm or requested, arrives through synthesized.
    m_synthesizer->setOnDone([this](std::optional<WavAudio> audio, const QString &error, bool cannotStart) {
        synthesized(std::move(audio), error, cannotStart);
    });
    connect(m_feed, &QTimer::timeout, this, &SpeechWorker::feed);
}

SpeechWorker::~SpeechWorker() = default;

// A job goes stale once the shared counter moves past the generation it was made with; stale
// pieces are dropped when they are next taken from a list, not at once.
bool SpeechWorker::current(const SpeechJob &job) const
{
    return job.generation == m_generation->load();
}

// A job with three phrases gives pieces 0, 1 and 2, queued behind anything already waiting.
void SpeechWorker::enqueue(const SpeechJob &job)
{
    // A text with nothing to hear is one piece without audio: it keeps its place.
    for (int i = 0; i < qMax<qsizetype>(1, job.phrases.size()); ++i)
        m_waiting.append({job, i});
    synthesizeNext();
}

// Empty phrases and keys already pinned or queued are skipped. warmed is emitted here only when
// nothing is queued or being made; otherwise it comes later from synthesized.
void SpeechWorker::warm(const QStringList &phrases, const QStringList &arguments)
{
    for (const QString &p : phrases) {
        const QString key = keyOf(arguments, p);
        if (p.isEmpty() || m_pinned.contains(key) || m_warmJobs.contains(key))
            continue;
        m_warmJobs.insert(key, {arguments, p});
        m_toWarm.append(key);
    }
    if (m_toWarm.isEmpty() && m_warming.isEmpty())
        Q_EMIT warmed();
    synthesizeNext();
}

void SpeechWorker::stopAll()
{
    m_waiting.clear();
    m_toPlay.clear();
    // Only a requested piece is cancelled; a warm in progress runs on. m_busy stays set until the
    // result arrives, so nothing new starts before then.
    if (m_busy && m_making)
        m_synthesizer->cancel(); // its result is dropped when it comes
    // The dropped current piece gets no finished signal from here.
    m_current.reset();
    m_feed->stop();
    dropSink(); // what the sound system still holds goes too
}

// A warm still in progress is unaffected, but its key is gone from m_warmJobs, so synthesized does
// not pin its result.
void SpeechWorker::clearCache()
{
    m_cache.clear();
    m_cacheOrder.clear();
    m_cacheBytes = 0;
    m_pinned.clear();
    m_toWarm.clear();
    m_warmJobs.clear();
}

// Pinned audio is returned without changing any order. A cache hit moves to the back of
// m_cacheOrder so that it is evicted last; removeOne makes this linear in the cache size.
std::shared_ptr<const WavAudio> SpeechWorker::cached(const QString &key)
{
    if (const auto pinned = m_pinned.constFind(key); pinned != m_pinned.constEnd())
        return *pinned;
    const auto hit = m_cache.constFind(key);
    if (hit == m_cache.constEnd())
        return nullptr;
    m_cacheOrder.removeOne(key);
    m_cacheOrder.append(key);
    return *hit;
}

// m_busy is set before the start, because synthesized ignores any result that arrives while
// nothing is busy.
void SpeechWorker::start(const QStringList &arguments, const QString &text)
{
    m_busy = true;
    m_synthesizer->start(arguments, text);
}

void SpeechWorker::synthesizeNext()
{
    // At most one synthesis runs at a time. Cached and empty pieces leave m_busy clear, so several
    // of them can reach m_toPlay in a single call.
    while (!m_busy && !m_waiting.isEmpty()) {
        const Piece piece = m_waiting.takeFirst();
        if (!current(piece.job))
            continue;
        if (piece.job.phrases.isEmpty()) {
            m_toPlay.append({piece, nullptr});
            playNext();
            continue;
        }
        if (auto hit = cached(piece.key())) {
            made(piece, std::move(hit), true);
            continue;
        }
        m_making = piece;
        start(piece.job.arguments, piece.job.phrases.at(piece.index));
    }
    // Made ahead only while nothing is asked for.
    while (!m_busy && !m_toWarm.isEmpty()) {
        const QString key = m_toWarm.takeFirst();
        if (m_pinned.contains(key))
            continue;
        const auto &[arguments, phrase] = m_warmJobs.value(key);
        // An empty m_making is how synthesized recognises a warm result.
        m_making.reset();
        m_warming = key;
        start(arguments, phrase);
    }
}

void SpeechWorker::synthesized(std::optional<WavAudio> audio, const QString &error, bool cannotStart)
{
    // A result that arrives while nothing is running is ignored.
    if (!m_busy)
        return;
    m_busy = false;
    if (!m_making) {
        const QString key = std::exchange(m_warming, QString());
        if (audio && m_warmJobs.contains(key))
            // Kept for the day: without the silence that playing cuts anyway.
            m_pinned.insert(key, std::make_shared<const WavAudio>(m_backend->forPlaying(*audio, true, true)));
        m_warmJobs.remove(key);
        // Once the synthesiser cannot start at all, every phrase still waiting to be warmed is
        // dropped, and warmed follows just below.
        if (cannotStart) {
            // Making ahead is given up.
            m_toWarm.clear();
            m_warmJobs.clear();
        }
        if (m_toWarm.isEmpty())
            Q_EMIT warmed();
        synthesizeNext();
        return;
    }
    // A requested result whose job has gone stale, such as one finished after stopAll, is dropped
    // here unplayed.
    const Piece piece = *std::exchange(m_making, std::nullopt);
    if (current(piece.job)) {
        if (audio) {
            auto shared = std::make_shared<const WavAudio>(std::move(*audio));
            // The rest of a text is a lap time, hardly ever said twice; kept,
            // it would only push the riders' names out.
            if (piece.index == 0)
                remember(piece.key(), shared);
            made(piece, shared, false);
        } else {
            // A failed piece still goes to m_toPlay without audio, so its started and finished
            // signals keep their place in order.
            Q_EMIT failed(piece.job.text, error);
            m_toPlay.append({piece, nullptr});
            playNext();
        }
    }
    synthesizeNext();
}

void SpeechWorker::made(const Piece &piece, std::shared_ptr<const WavAudio> audio, bool fromCache)
{
    // Only the first phrase reports its duration, and that is the duration of this phrase alone.
    if (piece.index == 0)
        Q_EMIT audioReady(piece.job.text, audio->durationMs(), fromCache);
    m_toPlay.append({piece, std::move(audio)});
    playNext();
}

void SpeechWorker::pieceBegins(const Piece &piece)
{
    if (piece.index == 0)
        Q_EMIT started(piece.job.number, piece.job.text);
}

// For a job without phrases, last() holds for index 0, so its single piece emits both started and
// finished.
void SpeechWorker::pieceEnds(const Piece &piece)
{
    if (piece.last())
        Q_EMIT finished(piece.job.number, piece.job.text);
}

void SpeechWorker::playNext()
{
    // One piece plays at a time. A piece without audio, or with a null device, begins and ends at
    // once.
    while (!m_current && !m_toPlay.isEmpty()) {
        Ready next = m_toPlay.takeFirst();
        if (!current(next.piece.job))
            continue;
        if (!next.audio || next.piece.job.device.isNull()) {
            pieceBegins(next.piece);
            pieceEnds(next.piece);
            continue;
        }
        // forPlaying is told whether this piece is the first and the last of its text.
        if (!next.piece.job.wholeText)
            next.audio = std::make_shared<const WavAudio>(
                m_backend->forPlaying(*next.audio, next.piece.index == 0, next.piece.last()));
        QAudioFormat format;
        format.setSampleRate(next.audio->sampleRate);
        format.setChannelCount(next.audio->channels);
        format.setSampleFormat(QAudioFormat::Int16);
        // The sink is kept while the device and format match, so consecutive texts share one
        // stream; any change closes it first.
        if (m_sink && (m_sinkDevice != next.piece.job.device || m_sink->format() != format))
            dropSink();
        if (!m_sink) {
            m_sink = new QAudioSink(next.piece.job.device, format, this);
            m_sinkDevice = next.piece.job.device;
            m_out = m_sink->start();
            // If the sink gives no output device, the piece is reported as failed but still begins
            // and ends, so its number completes.
            if (!m_out) {
                dropSink();
                Q_EMIT failed(next.piece.job.text, tr("音声を再生できません。"));
                pieceBegins(next.piece);
                pieceEnds(next.piece);
                continue;
            }
        }
        m_current = std::move(next);
        m_written = 0;
        m_sinceTaken.start();
        pieceBegins(m_current->piece);
        // One write goes out at once; if that already finished the piece, m_current is empty again
        // and the timer is not started.
        feed();
        if (m_current)
            m_feed->start();
    }
}

void SpeechWorker::feed()
{
    if (!m_current || !m_sink) {
        m_feed->stop();
        return;
    }
    const QByteArray &pcm = m_current->audio->pcm;
    const int frameBytes = m_current->audio->channels * 2;
    qsizetype n = qMin<qsizetype>(m_sink->bytesFree(), pcm.size() - m_written);
    // Writes are rounded down to whole frames of 16-bit samples: in stereo, 1026 free bytes give
    // 1024.
    n -= n % frameBytes;
    if (n > 0) {
        const qint64 w = m_out->write(pcm.constData() + m_written, n);
        // A write error ends the piece and closes the sink.
        if (w < 0) {
            dropSink();
            currentDone();
            return;
        }
        m_written += w;
        // The timer restarts only when bytes are taken, so it measures how long the sink has
        // accepted nothing.
        if (w > 0)
            m_sinceTaken.restart();
    }
    if (m_written >= pcm.size()) {
        // A text has ended when it has been heard, not when the sound system
        // took its last bytes: what follows it (a best's sound) must wait.
        const bool heard = !m_current->piece.last() || m_sink->bytesFree() >= m_sink->bufferSize();
        if (heard || m_sinceTaken.elapsed() > kStalledMs)
            currentDone();
    } else if (m_sinceTaken.elapsed() > kStalledMs) {
        // A sink that takes nothing must not hold up the texts behind it.
        dropSink();
        currentDone();
    }
}

void SpeechWorker::currentDone()
{
    // The piece is copied because m_current is cleared before the signals, which playNext needs in
    // order to start the next piece.
    const Piece piece = m_current->piece;
    m_current.reset();
    m_feed->stop();
    pieceEnds(piece);
    playNext();
}

void SpeechWorker::dropSink()
{
    if (!m_sink)
        return;
    // m_sink and m_out are cleared first; the next playNext then opens a fresh sink.
    QAudioSink *sink = std::exchange(m_sink, nullptr);
    m_out = nullptr;
    sink->stop();
    delete sink;
}

void SpeechWorker::shutdown()
{
    // stopAll runs before the synthesiser shuts down, which cancels any requested synthesis first.
    stopAll();
    m_synthesizer->shutdown();
}

// Repeated keys are ignored. Because eviction stops at one entry, a single text larger than the
// limit is still kept.
void SpeechWorker::remember(const QString &key, const std::shared_ptr<const WavAudio> &audio)
{
    if (m_cache.contains(key))
        return;
    m_cache.insert(key, audio);
    m_cacheOrder.append(key);
    m_cacheBytes += audio->pcm.size();
    while (m_cacheBytes > kCacheLimitBytes && m_cacheOrder.size() > 1) {
        const QString oldest = m_cacheOrder.takeFirst();
        m_cacheBytes -= m_cache.take(oldest)->pcm.size();
    }
}
