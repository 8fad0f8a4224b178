/*
 * Runs one open terminal descriptor with a send thread and a receive thread, and owns the
 * descriptor from construction until destruction. start creates the eventfds and threads; stop
 * sets m_stopping, signals the stop eventfd and joins both threads. Blocks pass from enqueue
 * through m_blocks to sendLoop, which writes each one with writeBlock and frames half-duplex
 * bursts on RTS. finishBlock frees room for waitForRoom. receiveLoop reads into m_received,
 * limited by m_receiveCap, and take hands the bytes out. Both threads report through m_events, and
 * lost() is reported at most once per session through m_lostReported.
 */
#include "comm/portsession.h"

#include "comm/commerror.h"

#include <QDeadlineTimer>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <linux/serial.h>
#include <optional>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace {
// Linux has no wait for modem-line changes that can share a poll with the
// data (TIOCMIWAIT takes a thread to itself), so where the driver keeps line
// counters they are sampled at this interval.
constexpr int kLineSampleMs = 100;
constexpr qsizetype kReadChunk = 4096;
constexpr qsizetype kCompactAfter = 4096;

// Half-duplex timing around each burst: settle before raising the send line,
// let the transceiver switch, and hold the line after the last stop bit.
constexpr int kBurstLeadMs = 100;
constexpr int kBurstSwitchMs = 10;
constexpr int kBurstTailMs = 20;

// A time-out of 0 means none, as it always has for this port; Close still
// ends the wait.
QDeadlineTimer writeDeadline(int ms)
{
    // 3000 gives a deadline 3 s away; 0 or a negative value never expires.
    return ms > 0 ? QDeadlineTimer(ms) : QDeadlineTimer(QDeadlineTimer::Forever);
}

int makeEvent()
{
    // An eventfd counts signals until it is read, and being non-blocking lets drainEvent return at
    // once when nothing is pending.
    return ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
}

void signalEvent(int fd)
{
    const quint64 one = 1;
    // Adds 1 to the counter, so poll reports the descriptor readable until it is drained.
    [[maybe_unused]] ssize_t n = ::write(fd, &one, sizeof one);
}

void drainEvent(int fd)
{
    quint64 count = 0;
    // One read resets the counter to 0, however many signals were sent.
    [[maybe_unused]] ssize_t n = ::read(fd, &count, sizeof count);
}

void closeFd(int &fd)
{
    if (fd >= 0)
        ::close(fd);
    // Setting the descriptor to -1 makes a second call do nothing.
    fd = -1;
}

struct LineCounters {
    serial_icounter_struct c{};

    // Fails on drivers that keep no counters; receiveLoop then never samples.
    bool read(int fd) { return ::ioctl(fd, TIOCGICOUNT, &c) == 0; }
};

// Turns the difference between two counter samples into owner events:
// line errors first, then modem-line changes and breaks.
void reportLineChanges(const PortSession::Events &events, const serial_icounter_struct &a,
                       const serial_icounter_struct &b)
{
    // The counters only grow, so any difference means at least one event since the last sample.
    // Parity going from 4 to 6 raises the Parity bit once.
    int errors = 0;
    if (b.overrun != a.overrun || b.buf_overrun != a.buf_overrun)
        errors |= LineError::Overrun;
    if (b.parity != a.parity)
        errors |= LineError::Parity;
    if (b.frame != a.frame)
        errors |= LineError::Framing;
    int signal = 0;
    if (b.cts != a.cts)
        signal |= LineEvent::Cts;
    if (b.dsr != a.dsr)
        signal |= LineEvent::Dsr;
    if (b.dcd != a.dcd)
        signal |= LineEvent::Carrier;
    if (b.rng != a.rng)
        signal |= LineEvent::Ring;
    if (errors)
        events.lineError(errors);
    if (signal)
        events.lineSignal(signal);
    if (b.brk != a.brk)
        events.lineBreak();
}
} // namespace

PortSession::PortSession(int fd, Events events) : m_fd(fd), m_events(std::move(events)) {}

PortSession::~PortSession()
{
    // The threads are joined before any descriptor they poll is closed.
    stop();
    closeFd(m_stopFd);
    closeFd(m_sendWakeFd);
    closeFd(m_receiveWakeFd);
    ::close(m_fd);
}

void PortSession::start(TCommFlowCtrls flow, int timeOutTrans, qsizetype receiveCap)
{
    // These fields are written before the threads start, so both threads see them.
    m_flow = flow;
    m_timeOutTrans = timeOutTrans;
    m_receiveCap = receiveCap;
    m_stopFd = makeEvent();
    m_sendWakeFd = makeEvent();
    if (m_stopFd < 0 || m_sendWakeFd < 0)
        throw ECommError(CommMessage::SendThread);
    try {
        // The send thread never uses m_receiveWakeFd, so it can start before that eventfd exists.
        m_sendThread = std::thread(&PortSession::sendLoop, this);
    } catch (const std::system_error &) {
        throw ECommError(CommMessage::SendThread);
    }
    m_receiveWakeFd = makeEvent();
    try {
        // An eventfd failure goes through the same catch, so the send thread is stopped as well.
        if (m_receiveWakeFd < 0)
            throw std::system_error(errno, std::generic_category());
        m_receiveThread = std::thread(&PortSession::receiveLoop, this);
    } catch (const std::system_error &) {
        // Joining is required here: destroying a joinable std::thread calls std::terminate.
        stop();
        throw ECommError(CommMessage::ReceiveThread);
    }
}

void PortSession::stop()
{
    // Only the first call signals the stop event. The event is never drained, so every later poll
    // on it returns at once.
    if (!m_stopping.exchange(true) && m_stopFd >= 0)
        signalEvent(m_stopFd);
    if (m_sendThread.joinable())
        m_sendThread.join();
    if (m_receiveThread.joinable())
        m_receiveThread.join();
    // Wakes owner-thread callers in waitForRoom and waitForData, whose predicates test m_stopping.
    m_roomChanged.notify_all();
    m_dataArrived.notify_all();
}

bool PortSession::pause(int ms) const
{
    pollfd p{m_stopFd, POLLIN, 0};
    // True only when the full time passed. A stop, or a poll error, makes it return false at once.
    return ::poll(&p, 1, ms) == 0;
}

// --- sending ---------------------------------------------------------------

int PortSession::pendingBlocks() const
{
    std::lock_guard lock(m_sendMutex);
    return m_pendingBlocks;
}

void PortSession::enqueue(QByteArray block)
{
    {
        std::lock_guard lock(m_sendMutex);
        // The count includes the block being written until finishBlock runs after it.
        ++m_pendingBlocks;
        m_blocks.push_back(std::move(block));
    }
    signalEvent(m_sendWakeFd);
}

void PortSession::waitForRoom(std::chrono::milliseconds wait)
{
    std::unique_lock lock(m_sendMutex);
    // Returns on room, stop or time-out alike, so the caller must test the count again.
    m_roomChanged.wait_for(lock, wait, [this] { return m_pendingBlocks < kMaxPendingBlocks || m_stopping; });
}

void PortSession::finishBlock()
{
    {
        std::lock_guard lock(m_sendMutex);
        // Clamped at 0 so the count cannot go negative.
        m_pendingBlocks = std::max(0, m_pendingBlocks - 1);
    }
    m_roomChanged.notify_all();
}

void PortSession::discardOutput()
{
    {
        std::lock_guard lock(m_sendMutex);
        // Only queued blocks are dropped here; the block in writeBlock stays counted until
        // finishBlock.
        m_pendingBlocks -= int(m_blocks.size());
        m_blocks.clear();
        // The changed generation ends writeBlock's loop at its next check.
        ++m_discardGeneration;
    }
    // The block being written stops at its next wake-up.
    signalEvent(m_sendWakeFd);
    {
        // The write mutex keeps the flush from falling in the middle of a write call.
        std::lock_guard lock(m_writeMutex);
        ::tcflush(m_fd, TCOFLUSH);
    }
    std::unique_lock lock(m_sendMutex);
    // Waits up to 1 s for the cut-short block to be finished. The second flush then drops anything
    // it wrote after the first flush.
    m_roomChanged.wait_for(lock, std::chrono::seconds(1), [this] { return m_pendingBlocks == 0 || m_stopping; });
    lock.unlock();
    std::lock_guard write(m_writeMutex);
    ::tcflush(m_fd, TCOFLUSH);
}

void PortSession::sendLoop()
{
    // Holds the mode the burst began in, so endBurst restores RTS for that mode even if m_flow
    // changes meanwhile.
    std::optional<TCommFlowCtrls> burst;
    while (!m_stopping) {
        std::optional<QByteArray> block;
        quint64 generation = 0;
        {
            std::lock_guard lock(m_sendMutex);
            if (!m_blocks.empty()) {
                block = std::move(m_blocks.front());
                m_blocks.pop_front();
            }
            // The generation is read under the same lock as the pop, so a discard made after it
            // shows as a mismatch in writeBlock.
            generation = m_discardGeneration;
        }
        if (!block) {
            // With the queue empty the burst ends before sleeping, which releases the line between
            // bursts.
            if (burst) {
                endBurst(*burst);
                burst.reset();
            }
            pollfd fds[2] = {{m_sendWakeFd, POLLIN, 0}, {m_stopFd, POLLIN, 0}};
            // A stop also wakes the poll, and the loop condition then exits.
            if (::poll(fds, 2, -1) > 0 && (fds[0].revents & POLLIN))
                drainEvent(m_sendWakeFd);
            continue;
        }
        const TCommFlowCtrls flow = m_flow;
        if (!burst && LineControl::isHalfDuplex(flow)) {
            beginBurst(flow);
            burst = flow;
        }
        const qsizetype written = writeBlock(*block, generation);
        // Only bytes that really left count as sent.
        if (written > 0)
            m_events.transmitted(int(written));
        // Runs even when the block was cut short, so each popped block lowers the count once.
        finishBlock();
    }
}

qsizetype PortSession::writeBlock(const QByteArray &block, quint64 generation)
{
    const QDeadlineTimer deadline = writeDeadline(m_timeOutTrans);
    qsizetype done = 0;
    // The loop ends when the block is out, on stop, or on a discard made after this block was
    // taken.
    while (done < block.size() && !m_stopping && m_discardGeneration == generation) {
        ssize_t n;
        {
            std::lock_guard lock(m_writeMutex);
            n = ::write(m_fd, block.constData() + done, size_t(block.size() - done));
        }
        if (n > 0) {
            done += n;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        // EAGAIN means the kernel buffer is full; the poll below waits for room.
        if (n < 0 && errno != EAGAIN) {
            // EIO and its kin: the device hung up under us.
            if (!m_lostReported.exchange(true))
                m_events.lost();
            break;
        }
        const qint64 left = deadline.remainingTime(); // -1: no time-out
        if (left == 0)
            break; // the line did not move within TimeOutTrans; the rest is dropped
        pollfd fds[3] = {{m_fd, POLLOUT, 0}, {m_stopFd, POLLIN, 0}, {m_sendWakeFd, POLLIN, 0}};
        // The poll wakes on room in the buffer, on stop or on a new-block signal, and the loop
        // condition is checked again.
        if (::poll(fds, 3, int(left)) > 0 && (fds[2].revents & POLLIN))
            drainEvent(m_sendWakeFd); // new blocks are picked up later; a discard shows in the generation
    }
    return done;
}

void PortSession::beginBurst(TCommFlowCtrls flow)
{
    pause(kBurstLeadMs);
    // cfcHalfHigh raises RTS to send and cfcHalfLow lowers it, the opposite of the idle level.
    LineControl::setModemLine(m_fd, TIOCM_RTS, flow == cfcHalfHigh);
    pause(kBurstSwitchMs);
}

void PortSession::endBurst(TCommFlowCtrls flow)
{
    // write() returns once the bytes are in the kernel; the send line must
    // stay until the UART has shifted the last of them out.
    const QDeadlineTimer deadline = writeDeadline(m_timeOutTrans);
    int queued = 0;
    // Checks the output queue every 2 ms until it is empty, the deadline passes, stop is signalled
    // or the ioctl fails.
    while (::ioctl(m_fd, TIOCOUTQ, &queued) == 0 && queued > 0 && !deadline.hasExpired() && pause(2)) {
    }
    pause(kBurstTailMs);
    // Restores the idle level: low for cfcHalfHigh, high for the other modes.
    LineControl::setModemLine(m_fd, TIOCM_RTS, flow != cfcHalfHigh);
}

// --- receiving -------------------------------------------------------------

void PortSession::setReceiveCap(qsizetype bytes)
{
    m_receiveCap = bytes;
    // Wakes the receive thread so it works out its room again.
    signalEvent(m_receiveWakeFd);
}

qsizetype PortSession::available() const
{
    std::lock_guard lock(m_receiveMutex);
    return m_received.size() - m_readPos;
}

qsizetype PortSession::receiveRoom() const
{
    // Cap 65536 with 70000 held gives 0, and the receive thread then stops asking for data.
    return std::max<qsizetype>(0, m_receiveCap - available());
}

qsizetype PortSession::take(char *to, qsizetype max)
{
    qsizetype n;
    bool wasFull;
    {
        std::lock_guard lock(m_receiveMutex);
        const qsizetype held = m_received.size() - m_readPos;
        // With no room the receive thread only wakes on its event, so a take that makes room must
        // signal it.
        wasFull = held >= m_receiveCap;
        n = std::min(max, held);
        if (n <= 0)
            return 0;
        std::memcpy(to, m_received.constData() + m_readPos, size_t(n));
        m_readPos += n;
        if (m_readPos == m_received.size()) {
            m_received.clear();
            m_readPos = 0;
        } else if (m_readPos > kCompactAfter && m_readPos * 2 > m_received.size()) {
            m_received.remove(0, m_readPos);
            m_readPos = 0;
        }
    }
    if (wasFull)
        signalEvent(m_receiveWakeFd);
    return n;
}

void PortSession::waitForData(std::chrono::milliseconds wait)
{
    std::unique_lock lock(m_receiveMutex);
    // Also returns once the receive thread has ended, so readers do not wait out the full time
    // after a hang-up.
    m_dataArrived.wait_for(lock, wait,
                           [this] { return m_received.size() > m_readPos || m_stopping || m_receiveEnded; });
}

void PortSession::discardInput()
{
    ::tcflush(m_fd, TCIFLUSH);
    {
        std::lock_guard lock(m_receiveMutex);
        m_received.clear();
        m_readPos = 0;
    }
    // Wakes the receive thread to work out its room again.
    signalEvent(m_receiveWakeFd);
}

void PortSession::append(const char *data, qsizetype size)
{
    {
        std::lock_guard lock(m_receiveMutex);
        m_received.append(data, size);
    }
    m_dataArrived.notify_all();
    // received() is raised only when m_receiveNotice turns from false to true, so later arrivals
    // add no callbacks until the flag is cleared.
    if (!m_receiveNotice.exchange(true))
        m_events.received();
}

void PortSession::drainAfterHangUp()
{
    char chunk[kReadChunk];
    ssize_t n;
    // Reads until the descriptor returns 0 or an error, whatever the receive cap.
    while ((n = ::read(m_fd, chunk, sizeof chunk)) > 0)
        append(chunk, n);
}

void PortSession::receiveLoop()
{
    LineCounters seen;
    // Sampling runs only if the counters could be read at the start; otherwise poll waits with no
    // time-out.
    const bool sampling = seen.read(m_fd);
    char chunk[kReadChunk];
    bool gone = false;
    while (!m_stopping && !gone) {
        const qsizetype room = receiveRoom();
        // With no room left the descriptor is still watched for a hang-up,
        // which poll reports whatever was asked for.
        pollfd fds[3] = {{m_fd, short(room > 0 ? POLLIN : 0), 0}, {m_stopFd, POLLIN, 0}, {m_receiveWakeFd, POLLIN, 0}};
        const int r = ::poll(fds, 3, sampling ? kLineSampleMs : -1);
        if (r < 0) {
            // A poll error other than EINTR ends the loop and counts as a lost device.
            gone = errno != EINTR;
            continue;
        }
        if (m_stopping)
            break;
        if (fds[2].revents & POLLIN)
            drainEvent(m_receiveWakeFd);
        const short ev = fds[0].revents;
        if (ev & (POLLHUP | POLLERR | POLLNVAL)) {
            // A pulled adapter stays "readable with hang-up" for ever and reads
            // return 0: take what is left, then stop watching.
            drainAfterHangUp();
            gone = true;
        } else if (ev & POLLIN) {
            // Reads at most the room left: with room 1000 no more than 1000 bytes are taken, so
            // the cap is kept.
            const ssize_t n = ::read(m_fd, chunk, size_t(std::min(room, kReadChunk)));
            if (n > 0)
                append(chunk, n);
            else if (n == 0 || (errno != EAGAIN && errno != EINTR))
                gone = true;
        }
        if (sampling && !gone) {
            LineCounters now;
            if (now.read(m_fd)) {
                reportLineChanges(m_events, seen.c, now.c);
                seen = now;
            }
        }
    }
    // Set before the notify so waitForData sees it.
    m_receiveEnded = true;
    m_dataArrived.notify_all();
    // Reported only when the loop ended by itself and not through stop. The flag is shared with
    // writeBlock, so lost() comes at most once.
    if (gone && !m_stopping && !m_lostReported.exchange(true))
        m_events.lost();
}
