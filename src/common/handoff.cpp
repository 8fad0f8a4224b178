#include "common/handoff.h"

#include <QThread>

#include <memory>
#include <semaphore>

Handoff::~Handoff()
{
    // Taken once more so that the last run on the other thread is ordered
    // before the queue goes.
    std::lock_guard lock(m_mutex);
    m_posted.clear();
}

void Handoff::post(std::function<void()> f)
{
    {
        std::lock_guard lock(m_mutex);
        m_posted.push_back(std::move(f));
    }
    QMetaObject::invokeMethod(this, "runPosted", Qt::QueuedConnection);
}

void Handoff::call(const std::function<void()> &f)
{
    if (thread() == QThread::currentThread()) {
        f();
        return;
    }
    // The end is signalled through an atomic, not a condition variable: the
    // library's condition variable waits where a thread checker cannot see the
    // lock being given back, and the caller's stack would look shared.
    auto finished = std::make_shared<std::binary_semaphore>(0);
    post([f, finished] {
        f();
        finished->release();
    });
    finished->acquire();
}

void Handoff::runPosted()
{
    // One wake-up per post, but a wake-up may find several functions (or none,
    // when an earlier one took them all).
    for (;;) {
        std::function<void()> f;
        {
            std::lock_guard lock(m_mutex);
            if (m_posted.empty())
                return;
            f = std::move(m_posted.front());
            m_posted.pop_front();
        }
        f();
    }
}
