#pragma once

#include <QEventLoop>
#include <QTimer>

// Waits without freezing the window: timers and repaints go on, but clicks
// and keys wait until the pause is over, so nothing re-enters the caller.
inline void pauseEventLoop(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}
