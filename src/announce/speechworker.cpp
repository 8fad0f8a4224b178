#include "announce/speechworker.h"

#include <QAudioFormat>
#include <QAudioSink>
#include <QTimer>

#include <utility>

namespace {

constexpr int kSynthesisTimeoutMs = 20000;
constexpr int kFeedIntervalMs = 20;
// A sound system that takes nothing for this long is given up on.
constexpr int kStalledMs = 5000;
constexpr qint64 kCacheLimitBytes = 48 * 1024 * 1024;

QString cacheKey(const SpeechJob &job)
{
    return job.arguments.join(QChar(0x1f)) + QChar(0x1e) + job.prepared;
}

} // namespace

SpeechWorker::SpeechWorker(OpenJTalkSetup setup, std::shared_ptr<std::atomic<quint64>> generation)
    : m_setup(std::move(setup)), m_generation(std::move(generation)), m_process(new QProcess(this)),
      m_processGuard(new QTimer(this)), m_feed(new QTimer(this))
{
    m_processGuard->setSingleShot(true);
    m_feed->setInterval(kFeedIntervalMs);

    connect(m_process, &QProcess::finished, this, &SpeechWorker::processDone);
    connect(m_process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError e) {
        if (e == QProcess::FailedToStart && m_busy)
            fail(QStringLiteral("音声合成を始められません: %1").arg(m_process->errorString()));
    });
    connect(m_processGuard, &QTimer::timeout, m_process, &QProcess::kill);
    connect(m_feed, &QTimer::timeout, this, &SpeechWorker::feed);
}

SpeechWorker::~SpeechWorker() = default;

bool SpeechWorker::current(const SpeechJob &job) const
{
    return job.generation == m_generation->load();
}

void SpeechWorker::enqueue(const SpeechJob &job)
{
    m_waiting.append(job);
    synthesizeNext();
}

void SpeechWorker::stopAll()
{
    m_waiting.clear();
    m_toPlay.clear();
    if (m_busy)
        m_process->kill(); // its result is dropped when it ends
    m_current.reset();
    m_feed->stop();
    dropSink(); // what the sound system still holds goes too
}

void SpeechWorker::clearCache()
{
    m_cache.clear();
    m_cacheOrder.clear();
    m_cacheBytes = 0;
}

void SpeechWorker::synthesizeNext()
{
    while (!m_busy && !m_waiting.isEmpty()) {
        const SpeechJob job = m_waiting.takeFirst();
        if (!current(job))
            continue;
        if (job.prepared.isEmpty()) {
            // Nothing to hear, but it keeps its place in the order.
            m_toPlay.append({job, nullptr});
            playNext();
            continue;
        }
        const QString key = cacheKey(job);
        if (const auto hit = m_cache.constFind(key); hit != m_cache.constEnd()) {
            m_cacheOrder.removeOne(key);
            m_cacheOrder.append(key);
            audioMade(job, *hit, true);
            continue;
        }
        m_making = job;
        m_busy = true;
        m_process->start(m_setup.program, job.arguments);
        m_process->write(job.prepared.toUtf8() + '\n');
        m_process->closeWriteChannel();
        m_processGuard->start(kSynthesisTimeoutMs);
    }
}

void SpeechWorker::processDone()
{
    m_processGuard->stop();
    if (!m_busy)
        return;
    m_busy = false;
    const SpeechJob job = m_making;
    const QByteArray wav = m_process->readAllStandardOutput();
    const QByteArray errors = m_process->readAllStandardError();
    if (current(job)) {
        std::optional<WavAudio> audio;
        if (m_process->exitStatus() == QProcess::NormalExit && m_process->exitCode() == 0)
            audio = WavAudio::parse(wav);
        if (audio) {
            auto shared = std::make_shared<const WavAudio>(std::move(*audio));
            remember(cacheKey(job), shared);
            audioMade(job, shared, false);
        } else {
            Q_EMIT failed(job.text,
                          QStringLiteral("音声合成に失敗しました: %1").arg(QString::fromUtf8(errors).trimmed()));
            m_toPlay.append({job, nullptr});
            playNext();
        }
    }
    synthesizeNext();
}

void SpeechWorker::fail(const QString &reason)
{
    m_processGuard->stop();
    m_busy = false;
    if (current(m_making)) {
        Q_EMIT failed(m_making.text, reason);
        m_toPlay.append({m_making, nullptr});
        playNext();
    }
    synthesizeNext();
}

void SpeechWorker::audioMade(const SpeechJob &job, std::shared_ptr<const WavAudio> audio, bool fromCache)
{
    Q_EMIT audioReady(job.text, audio->durationMs(), fromCache);
    m_toPlay.append({job, std::move(audio)});
    playNext();
}

void SpeechWorker::playNext()
{
    while (!m_current && !m_toPlay.isEmpty()) {
        Ready next = m_toPlay.takeFirst();
        if (!current(next.job))
            continue;
        if (!next.audio || next.job.device.isNull()) {
            Q_EMIT finished(next.job.text);
            continue;
        }
        QAudioFormat format;
        format.setSampleRate(next.audio->sampleRate);
        format.setChannelCount(next.audio->channels);
        format.setSampleFormat(QAudioFormat::Int16);
        if (m_sink && (m_sinkDevice != next.job.device || m_sink->format() != format))
            dropSink();
        if (!m_sink) {
            m_sink = new QAudioSink(next.job.device, format, this);
            m_sinkDevice = next.job.device;
            m_out = m_sink->start();
            if (!m_out) {
                dropSink();
                Q_EMIT failed(next.job.text, QStringLiteral("音声を再生できません。"));
                Q_EMIT finished(next.job.text);
                continue;
            }
        }
        m_current = std::move(next);
        m_written = 0;
        m_sinceTaken.start();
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
    n -= n % frameBytes;
    if (n > 0) {
        const qint64 w = m_out->write(pcm.constData() + m_written, n);
        if (w < 0) {
            dropSink();
            currentDone();
            return;
        }
        m_written += w;
        if (w > 0)
            m_sinceTaken.restart();
    }
    if (m_written >= pcm.size()) {
        currentDone();
    } else if (m_sinceTaken.elapsed() > kStalledMs) {
        // A sink that takes nothing must not hold up the texts behind it.
        dropSink();
        currentDone();
    }
}

void SpeechWorker::currentDone()
{
    const QString text = m_current->job.text;
    m_current.reset();
    m_feed->stop();
    Q_EMIT finished(text);
    playNext();
}

void SpeechWorker::dropSink()
{
    if (!m_sink)
        return;
    QAudioSink *sink = std::exchange(m_sink, nullptr);
    m_out = nullptr;
    sink->stop();
    delete sink;
}

void SpeechWorker::shutdown()
{
    stopAll();
    m_process->disconnect(this);
    if (m_process->state() != QProcess::NotRunning) {
        m_process->kill();
        m_process->waitForFinished(2000);
    }
}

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
