#include "common/handoff.h"

#include <QThread>

#include <condition_variable>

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
    std::mutex m;
    std::condition_variable finished;
    bool done = false;
    post([&] {
        f();
        std::lock_guard lock(m);
        done = true;
        finished.notify_one();
    });
    std::unique_lock lock(m);
    finished.wait(lock, [&] { return done; });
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
