#include "announce/openjtalkengine.h"

#include "announce/speechworker.h"
#include "common/handoff.h"

#include <QAudioDevice>
#include <QMediaDevices>
#include <QMetaObject>

#include <algorithm>
#include <optional>

namespace {

// Once per run: a PC without speakers must not nag on every passing.
void warnNoDeviceOnce()
{
    static std::atomic<bool> warned{false};
    if (!warned.exchange(true))
        qWarning("kyte-practice: 音声出力デバイスがありません。アナウンスは合成しますが再生しません。");
}

void warnProblemOnce(const QString &problem)
{
    static std::atomic<bool> warned{false};
    if (!warned.exchange(true))
        qWarning("kyte-practice: %s", qUtf8Printable(problem));
}

} // namespace

OpenJTalkEngine::OpenJTalkEngine(const OpenJTalkSetup &setup, QObject *parent)
    : QObject(parent), m_setup(setup), m_generation(std::make_shared<std::atomic<quint64>>(0))
{
    m_thread.setObjectName(QStringLiteral("speech"));
}

OpenJTalkEngine::~OpenJTalkEngine()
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
    m_thread.quit();
    m_thread.wait();
    delete m_handoff;
}

void OpenJTalkEngine::ensureWorker()
{
    if (m_worker)
        return;
    m_worker = new SpeechWorker(m_setup, m_generation);
    m_worker->moveToThread(&m_thread);
    m_handoff = new Handoff;
    m_handoff->moveToThread(&m_thread);
    connect(m_worker, &SpeechWorker::audioReady, this, &OpenJTalkEngine::audioReady);
    connect(m_worker, &SpeechWorker::started, this,
            [this](quint64 number, const QString &) { startedPlaying(number); });
    connect(m_worker, &SpeechWorker::finished, this, &OpenJTalkEngine::endedPlaying);
    connect(m_worker, &SpeechWorker::warmed, this, &OpenJTalkEngine::warmed);
    connect(m_worker, &SpeechWorker::failed, this, &OpenJTalkEngine::failed);
    connect(m_worker, &SpeechWorker::failed, this,
            [](const QString &, const QString &reason) { warnProblemOnce(reason); });
    m_thread.start();
}

bool OpenJTalkEngine::speak(const QString &text)
{
    if (!m_checked) {
        m_problem = m_setup.problem();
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
        job.phrases = OpenJTalk::phrases(text);
    } else {
        job.wholeText = true;
        if (const QString whole = OpenJTalk::prepareText(text); !whole.isEmpty())
            job.phrases = QStringList{whole};
    }
    job.arguments = OpenJTalk::arguments(m_setup, voice());
    if (m_playback) {
        job.device = QMediaDevices::defaultAudioOutput();
        if (job.device.isNull())
            warnNoDeviceOnce();
    }
    ensureWorker();
    m_outstanding.insert(job.number);
    m_handoff->post([w = m_worker, job] { w->enqueue(job); });
    return true;
}

void OpenJTalkEngine::startedPlaying(quint64 number)
{
    if (m_outstanding.contains(number))
        report(number, Progress::Started);
}

void OpenJTalkEngine::endedPlaying(quint64 number, const QString &text)
{
    // One dropped by a stop has ended already.
    if (!m_outstanding.remove(number))
        return;
    Q_EMIT finished(text);
    report(number, Progress::Ended);
}

void OpenJTalkEngine::stopAndClear()
{
    m_generation->fetch_add(1);
    if (m_worker)
        m_handoff->post([w = m_worker] { w->stopAll(); });
    QList<quint64> dropped = m_outstanding.values();
    m_outstanding.clear();
    std::sort(dropped.begin(), dropped.end());
    for (quint64 n : dropped)
        report(n, Progress::Ended);
}

void OpenJTalkEngine::reset()
{
    if (m_worker)
        m_handoff->post([w = m_worker] { w->clearCache(); });
    // Made again once the new voice is set, which follows this call.
    if (!m_warmPhrases.isEmpty())
        QMetaObject::invokeMethod(this, &OpenJTalkEngine::warmNow, Qt::QueuedConnection);
}

void OpenJTalkEngine::warm(const QStringList &phrases)
{
    m_warmPhrases.clear();
    for (const QString &p : phrases) {
        if (const QString prepared = OpenJTalk::prepareText(p); !prepared.isEmpty())
            m_warmPhrases << prepared;
    }
    m_warmPhrases.removeDuplicates();
    warmNow();
}

void OpenJTalkEngine::warmNow()
{
    if (!m_setup.problem().isEmpty())
        return;
    ensureWorker();
    m_handoff->post([w = m_worker, phrases = m_warmPhrases, arguments = OpenJTalk::arguments(m_setup, voice())] {
        w->warm(phrases, arguments);
    });
}

OpenJTalk::Result OpenJTalkEngine::renderWav(const QString &text) const
{
    const QStringList phrases = OpenJTalk::phrases(text);
    if (phrases.isEmpty())
        return {{}, QStringLiteral("読み上げる文字がありません。")};
    std::optional<WavAudio> all;
    for (int i = 0; i < phrases.size(); ++i) {
        const OpenJTalk::Result r = OpenJTalk::synthesize(m_setup, voice(), phrases.at(i));
        if (!r.error.isEmpty())
            return r;
        const WavAudio piece = OpenJTalk::forPlaying(*WavAudio::parse(r.wav), i == 0, i == phrases.size() - 1);
        if (all)
            all->append(piece);
        else
            all = piece;
    }
    return {all->toWav(), {}};
}
