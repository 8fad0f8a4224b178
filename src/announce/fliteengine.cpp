/*
 * Fits Flite into the phrase engine: the backend forwards to the Flite functions, and the
 * synthesizer makes each phrase on its own thread and posts the result back to its object's
 * thread. A shared flag lets shutdown() drop results still on their way.
 */
#include "announce/fliteengine.h"

#include <QMetaObject>

FliteEngine::FliteEngine(QObject *parent) : PhraseSpeechEngine(std::make_shared<FliteBackend>(), parent) {}

Synthesizer *FliteBackend::makeSynthesizer(QObject *parent) const
{
    return new FliteSynthesizer(parent);
}

FliteSynthesizer::~FliteSynthesizer()
{
    join();
}

void FliteSynthesizer::join()
{
    if (m_thread.joinable())
        m_thread.join();
}

void FliteSynthesizer::start(const QStringList &arguments, const QString &text)
{
    join(); // the one before has delivered its result already
    // The flag is held by shared_ptr, so the thread can still read it after this object is gone.
    m_thread = std::thread([this, arguments, text, shutDown = m_shutDown] {
        const SynthesisResult r = Flite::synthesize(arguments, text);
        // Back on the worker's thread; dropped there once this object is gone.
        QMetaObject::invokeMethod(
            this,
            [this, r, shutDown] {
                if (shutDown->load())
                    return;
                if (!r.error.isEmpty())
                    finish(std::nullopt, r.error);
                else
                    finish(WavAudio::parse(r.wav), {});
            },
            Qt::QueuedConnection);
    });
}

void FliteSynthesizer::shutdown()
{
    // Set before joining, so a result posted meanwhile returns early when it runs.
    m_shutDown->store(true);
    join();
}
