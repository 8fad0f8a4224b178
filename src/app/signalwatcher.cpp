/*
 * Turns termination signals into a Qt signal with the self-pipe technique. onSignal writes the
 * signal number as one byte into one end of a socket pair, and the watcher's socket notifier reads
 * it from the other end on the event loop. catchEarly sets up the pair and the handlers once, and
 * the constructor attaches the notifier.
 */
#include "app/signalwatcher.h"

#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int g_fds[2] = {-1, -1};
constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

void onSignal(int number)
{
    const char byte = static_cast<char>(number);
    // Only async-signal-safe calls here; a full socket means one is pending.
    [[maybe_unused]] const ssize_t n = ::write(g_fds[0], &byte, 1);
}

} // namespace

void SignalWatcher::catchEarly()
{
    if (g_fds[0] >= 0)
        return;
    // If the pair cannot be made, no handler is installed, and the constructor then creates no
    // notifier.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_fds) != 0)
        return;
    ::fcntl(g_fds[0], F_SETFL, ::fcntl(g_fds[0], F_GETFL) | O_NONBLOCK);
    struct sigaction sa {};
    sa.sa_handler = onSignal;
    sigemptyset(&sa.sa_mask);
    // SA_RESTART makes system calls that a signal interrupted resume instead of failing.
    sa.sa_flags = SA_RESTART;
    for (const int s : kSignals)
        ::sigaction(s, &sa, nullptr);
}

SignalWatcher::SignalWatcher(QObject *parent) : QObject(parent)
{
    catchEarly();
    if (g_fds[1] < 0)
        return;
    m_notifier = new QSocketNotifier(g_fds[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &SignalWatcher::readSignal);
}

SignalWatcher::~SignalWatcher()
{
    // Default handling is restored before the ends are closed, so a late signal cannot write to a
    // closed descriptor. With the descriptors reset to -1, catchEarly can set everything up again.
    for (const int s : kSignals)
        ::signal(s, SIG_DFL);
    delete m_notifier;
    for (int &fd : g_fds) {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
}

void SignalWatcher::readSignal()
{
    char byte = 0;
    if (::read(g_fds[1], &byte, 1) == 1)
        Q_EMIT terminationRequested(byte);
}
