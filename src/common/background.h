#pragma once

#include <QFutureWatcher>
#include <QObject>
#include <QPromise>
#include <QThreadPool>
#include <QUnhandledException>
#include <QtConcurrent/QtConcurrentRun>

#include <atomic>
#include <exception>
#include <functional>
#include <utility>

// Long work — a copy of the database, a day deleted, a past day moved —
// runs on the thread pool and reports back through a QFutureWatcher owned by
// the object that asked. Should that object go first (its window was
// closed), the work is cancelled: it stops where stopping leaves nothing
// half-made (QPromise::isCanceled) and nothing calls back into what is gone.
// The program waits for whatever still runs before it ends (waitForAll).
namespace Background {

namespace Detail {
inline std::atomic<int> watched{0};
}

// Watched work not yet reported back (tests wait for none; a window asks
// before it closes).
inline int underWay()
{
    return Detail::watched;
}

// The work's result, or the exception it threw (a DbError stays a DbError).
template <typename T> T resultOf(const QFuture<T> &future)
{
    try {
        if constexpr (std::is_void_v<T>)
            future.waitForFinished();
        else
            return future.result();
    } catch (const QUnhandledException &e) {
        if (e.exception())
            std::rethrow_exception(e.exception());
        throw;
    }
}

// Watches `future` from `owner`'s thread: `done(future)` runs there when the
// work has ended, unless it was cancelled; `progress` hears its progress
// values. The watcher goes with `owner`, and then cancels the work.
template <typename T>
QFuture<T> watch(QObject *owner, QFuture<T> future, std::function<void(const QFuture<T> &)> done,
                 std::function<void(int)> progress = {})
{
    auto *watcher = new QFutureWatcher<T>(owner);
    ++Detail::watched;
    if (progress)
        QObject::connect(watcher, &QFutureWatcherBase::progressValueChanged, owner, std::move(progress));
    QObject::connect(watcher, &QFutureWatcherBase::finished, owner, [watcher, done = std::move(done)] {
        const QFuture<T> ended = watcher->future();
        watcher->deleteLater();
        if (done && !ended.isCanceled())
            done(ended);
    });
    QObject::connect(watcher, &QObject::destroyed, [future]() mutable {
        future.cancel();
        --Detail::watched;
    });
    watcher->setFuture(future);
    return future;
}

// Runs `work(QPromise<T> &)` on the thread pool, watched as above.
template <typename T, typename Work>
QFuture<T> run(QObject *owner, Work &&work, std::function<void(const QFuture<T> &)> done,
               std::function<void(int)> progress = {})
{
    return watch<T>(owner, QtConcurrent::run(std::forward<Work>(work)), std::move(done), std::move(progress));
}

// For the end of the program: every piece of work that was started has ended.
inline void waitForAll()
{
    QThreadPool::globalInstance()->waitForDone();
}

} // namespace Background
