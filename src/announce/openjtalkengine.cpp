#include "announce/openjtalkengine.h"

#include "announce/speechworker.h"
#include "common/handoff.h"

#include <QAudioDevice>
#include <QMediaDevices>
#include <QMetaObject>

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
    connect(m_worker, &SpeechWorker::finished, this, &OpenJTalkEngine::finished);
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
    job.text = text;
    job.prepared = OpenJTalk::prepareText(text);
    job.arguments = OpenJTalk::arguments(m_setup, voice());
    if (m_playback) {
        job.device = QMediaDevices::defaultAudioOutput();
        if (job.device.isNull())
            warnNoDeviceOnce();
    }
    ensureWorker();
    m_handoff->post([w = m_worker, job] { w->enqueue(job); });
    return true;
}

void OpenJTalkEngine::stopAndClear()
{
    m_generation->fetch_add(1);
    if (m_worker)
        m_handoff->post([w = m_worker] { w->stopAll(); });
}

void OpenJTalkEngine::reset()
{
    if (m_worker)
        m_handoff->post([w = m_worker] { w->clearCache(); });
}

OpenJTalk::Result OpenJTalkEngine::renderWav(const QString &text) const
{
    return OpenJTalk::synthesize(m_setup, voice(), text);
}
