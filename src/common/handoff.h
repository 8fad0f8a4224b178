#pragma once

#include <QObject>

#include <deque>
#include <functional>
#include <mutex>

// Runs functions on the thread this object lives in, handed over from any
// thread. The functions and what they carry cross under a std::mutex, so the
// hand-off is ordered for every tool that checks threads (ThreadSanitizer
// included, which cannot see inside Qt's own event queue); Qt only carries the
// wake-up, an argument-free call by name.
class Handoff : public QObject {
    Q_OBJECT
public:
    explicit Handoff(QObject *parent = nullptr) : QObject(parent) {}
    // After its thread has ended, or on its own thread.
    ~Handoff() override;

    // Queues `f` for this object's thread and returns at once. Functions run in
    // the order they were posted; those still queued when the object is
    // deleted are dropped.
    void post(std::function<void()> f);
    // Runs `f` on this object's thread and returns when it has finished; from
    // that thread itself it runs at once. The thread must be running an event
    // loop.
    void call(const std::function<void()> &f);

private Q_SLOTS:
    void runPosted();

private:
    std::mutex m_mutex;
    std::deque<std::function<void()>> m_posted;
};
