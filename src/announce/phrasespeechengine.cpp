/*
 * Runs speech for one VoiceBackend on a dedicated thread. The caller's side builds SpeechJob
 * values holding the phrases, arguments and output device, and posts them to a SpeechWorker
 * through a Handoff that lives on that thread. The worker's signals come back through the
 * connections made in ensureWorker. A shared atomic generation counter, bumped on stop and on
 * destruction, is stamped into each job. m_outstanding holds numbers taken but not yet ended, so
 * each number reports Ended at most once, whether it finishes or is dropped by a stop. renderWav
 * is a separate path that synthesises on the calling thread.
 */
#include "announce/phrasespeechengine.h"

#include "announce/speechworker.h"
#include "common/handoff.h"

#include <QAudioDevice>
#include <QCoreApplication>
#include <QMediaDevices>
#include <QMetaObject>

#include <algorithm>
#include <optional>

namespace {

// Once per run: a PC without speakers must not nag on every passing.
void warnNoDeviceOnce()
{
    static std::atomic<bool> warned{false};
    // exchange returns the earlier value, so only the first call in the process warns.
    if (!warned.exchange(true))
        qWarning("kyte-practice: %s",
                 qUtf8Printable(QCoreApplication::translate(
                     "Speech", "音声出力デバイスがありません。アナウンスは合成しますが再生しません。")));
}

void warnProblemOnce(const QString &problem)
{
    static std::atomic<bool> warned{false};
    if (!warned.exchange(true))
        qWarning("kyte-practice: %s", qUtf8Printable(problem));
}

} // namespace

PhraseSpeechEngine::PhraseSpeechEngine(std::shared_ptr<const VoiceBackend> backend, QObject *parent)
    : QObject(parent), m_backend(std::move(backend)), m_generation(std::make_shared<std::atomic<quint64>>(0))
{
    m_thread.setObjectName(QStringLiteral("speech"));
}

PhraseSpeechEngine::~PhraseSpeechEngine()
{
    if (!m_worker)
        return;
    m_generation->fetch_add(1);
    // The worker (its process and timers too) ends on the thread that used it,
    // so nothing it wrote there is touched from here.
    m_handoff->call([w = m_worker] {
        w->shutdown();
        delete w;
    });
    m_worker = nullptr;
    // The handoff lives on m_thread, so it is deleted only after that thread's event loop has quit
    // and wait() has returned.
    m_thread.quit();
    m_thread.wait();
    delete m_handoff;
}

void PhraseSpeechEngine::ensureWorker()
{
    if (m_worker)
        return;
    // Made lazily by speak() or warmNow(), both of which return early on a backend problem, so an
    // unusable backend never starts the thread.
    m_worker = new SpeechWorker(m_backend, m_generation);
    m_worker->moveToThread(&m_thread);
    m_handoff = new Handoff;
    m_handoff->moveToThread(&m_thread);
    connect(m_worker, &SpeechWorker::audioReady, this, &PhraseSpeechEngine::audioReady);
    connect(m_worker, &SpeechWorker::started, this,
            [this](quint64 number, const QString &) { startedPlaying(number); });
    connect(m_worker, &SpeechWorker::finished, this, &PhraseSpeechEngine::endedPlaying);
    connect(m_worker, &SpeechWorker::warmed, this, &PhraseSpeechEngine::warmed);
    connect(m_worker, &SpeechWorker::failed, this, &PhraseSpeechEngine::failed);
    connect(m_worker, &SpeechWorker::failed, this,
            [](const QString &, const QString &reason) { warnProblemOnce(reason); });
    m_thread.start();
}

bool PhraseSpeechEngine::speak(const QString &text)
{
    // speak() asks the backend about problems only once per engine, so a problem fixed later goes
    // unnoticed here, while warmNow asks again on every call.
    if (!m_checked) {
        m_problem = m_backend->problem();
        m_checked = true;
    }
    if (!m_problem.isEmpty()) {
        warnProblemOnce(m_problem);
        return false;
    }
    SpeechJob job;
    job.generation = m_generation->load();
    job.number = take();
    job.text = text;
    if (m_firstPhraseFirst) {
        job.phrases = m_backend->phrases(text);
    } else {
        job.wholeText = true;
        // An empty prepared text leaves the job without phrases; it is still queued and its number
        // still counts as outstanding.
        if (const QString whole = m_backend->prepareText(text); !whole.isEmpty())
            job.phrases = QStringList{whole};
    }
    job.arguments = m_backend->arguments(voice());
    if (m_playback) {
        // The device is captured per job, as the default output at the time of speaking; a missing
        // device only warns, and the job still goes.
        job.device = QMediaDevices::defaultAudioOutput();
        if (job.device.isNull())
            warnNoDeviceOnce();
    }
    ensureWorker();
    // Inserted before posting, so the worker's started and finished signals for this number are
    // recognised.
    m_outstanding.insert(job.number);
    m_handoff->post([w = m_worker, job] { w->enqueue(job); });
    return true;
}

void PhraseSpeechEngine::startedPlaying(quint64 number)
{
    // A number already ended by stopAndClear() does not report Started afterwards.
    if (m_outstanding.contains(number))
        report(number, Progress::Started);
}

void PhraseSpeechEngine::endedPlaying(quint64 number, const QString &text)
{
    // One dropped by a stop has ended already.
    if (!m_outstanding.remove(number))
        return;
    Q_EMIT finished(text);
    report(number, Progress::Ended);
}

void PhraseSpeechEngine::stopAndClear()
{
    m_generation->fetch_add(1);
    if (m_worker)
        m_handoff->post([w = m_worker] { w->stopAll(); });
    QList<quint64> dropped = m_outstanding.values();
    m_outstanding.clear();
    // QSet has no order, so the numbers are sorted: outstanding {7, 5, 6} ends as 5, 6, 7.
    std::sort(dropped.begin(), dropped.end());
    for (quint64 n : dropped)
        report(n, Progress::Ended);
}

void PhraseSpeechEngine::reset()
{
    // Cached audio was made with the old voice, so the worker's cache is cleared.
    if (m_worker)
        m_handoff->post([w = m_worker] { w->clearCache(); });
    // Made again once the new voice is set, which follows this call.
    if (!m_warmPhrases.isEmpty())
        QMetaObject::invokeMethod(this, &PhraseSpeechEngine::warmNow, Qt::QueuedConnection);
}

void PhraseSpeechEngine::warm(const QStringList &phrases)
{
    m_warmPhrases.clear();
    for (const QString &p : phrases) {
        if (const QString prepared = m_backend->prepareText(p); !prepared.isEmpty())
            m_warmPhrases << prepared;
    }
    // Duplicates are removed after preparation, so two inputs that prepare to the same text are
    // warmed once.
    m_warmPhrases.removeDuplicates();
    warmNow();
}

void PhraseSpeechEngine::warmNow()
{
    if (!m_backend->problem().isEmpty())
        return;
    ensureWorker();
    // The phrases and arguments are copied into the request now, so a later warm() or voice change
    // does not alter this one.
    m_handoff->post([w = m_worker, phrases = m_warmPhrases, arguments = m_backend->arguments(voice())] {
        w->warm(phrases, arguments);
    });
}

SynthesisResult PhraseSpeechEngine::renderWav(const QString &text) const
{
    const QStringList phrases = m_backend->phrases(text);
    if (phrases.isEmpty())
        return {{}, QCoreApplication::translate("Speech", "読み上げる文字がありません。")};
    std::optional<WavAudio> all;
    // Works phrase by phrase so forPlaying can treat the first and last pieces differently; the
    // first error is returned at once and drops the pieces made so far.
    for (int i = 0; i < phrases.size(); ++i) {
        const SynthesisResult r = m_backend->synthesize(voice(), phrases.at(i));
        if (!r.error.isEmpty())
            return r;
        // Relies on a result without an error holding a WAV that parses, as OpenJTalk::synthesize
        // checks before returning one.
        const WavAudio piece = m_backend->forPlaying(*WavAudio::parse(r.wav), i == 0, i == phrases.size() - 1);
        if (all)
            all->append(piece);
        else
            all = piece;
    }
    // phrases is not empty here, so the loop has set all at least once.
    return {all->toWav(), {}};
}
