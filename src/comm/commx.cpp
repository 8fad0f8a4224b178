/*
 * A serial port on Linux termios. Open resolves the device, opens it non-blocking, takes an
 * exclusive lock, sets up the line, and hands the descriptor to a PortSession that reports
 * transmit, receive, signal and loss events through callbacks. Each callback is posted to the
 * owner's thread through Handoff and tagged with a session id, so events from a closed session are
 * dropped. Write splits data into a bounded queue of blocks and Read waits up to its timeout,
 * while setters either reconfigure the open port or store values for the next Open.
 */
#include "comm/commx.h"

#include "comm/portsession.h"
#include "common/handoff.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QScopeGuard>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>

namespace {
using namespace std::chrono_literals;

// Linux tty drivers keep a small fixed input queue of their own; ours absorbs
// what arrives while the owner is busy, and it never holds less than this.
constexpr qsizetype kMinReceiveQueue = 64 * 1024;
} // namespace

// Turns an errno into advice for the staff. Open passes ENOTTY and EBUSY itself for a non-tty
// device or a held lock.
QString CommMessage::openFailureReason(int errnoValue, const QString &device)
{
    switch (errnoValue) {
    case ENOENT:
    case ENODEV:
    case ENXIO:
        return QCoreApplication::translate(
                   "CommMessage", "%1 というデバイスはありません。デコーダーのUSBアダプターが差し込まれているか、"
                                  "ポートの指定が正しいかを確認してください。")
            .arg(device);
    case ENOTTY:
        return QCoreApplication::translate(
                   "CommMessage", "%1 はシリアルデバイスではありません。デコーダーをつないだポートを指定してください。")
            .arg(device);
    case EBUSY:
    case EWOULDBLOCK:
        return QCoreApplication::translate(
                   "CommMessage", "%1 は他のプログラムが使用中です。そのプログラムを終了してから再接続してください。")
            .arg(device);
    case EACCES:
    case EPERM:
        return QCoreApplication::translate("CommMessage",
                                           "%1 を開く権限がありません。このユーザーを dialout グループに入れてください"
                                           "（sudo usermod -aG dialout ユーザー名 を実行して、ログインし直します）。")
            .arg(device);
    default:
        return QCoreApplication::translate("CommMessage", "%1 を開けません: %2")
            .arg(device, QString::fromLocal8Bit(std::strerror(errnoValue)));
    }
}

TCommX::TCommX(QObject *parent) : QObject(parent), m_handoff(new Handoff(this)) {}

TCommX::~TCommX()
{
    Close();
}

template <typename F> void TCommX::post(F &&f)
{
    m_handoff->post(std::forward<F>(f));
}

// An explicit device path takes precedence over the port number.
QString TCommX::ConfiguredDevice() const
{
    return m_device.isEmpty() ? PortDevice::forPortNo(m_portNo) : m_device;
}

int TCommX::Handle() const
{
    return m_session ? m_session->fd() : -1;
}

// The receive queue never drops below 64 KiB: a buffer length of 4096 gives 65536, and 100000
// stays 100000.
qsizetype TCommX::receiveCap() const
{
    return std::max<qsizetype>(m_bufLenReceive, kMinReceiveQueue);
}

void TCommX::Open()
{
    if (m_session)
        throw ECommError(CommMessage::AlreadyOpen);

    const QString path = m_finder.resolve(ConfiguredDevice());
    // O_NOCTTY keeps the port from becoming the process's controlling terminal, and O_NONBLOCK
    // keeps open from waiting on the modem lines.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        throw ECommError(CommMessage::CannotOpen, CommMessage::openFailureReason(errno, path));
    // Each throw between here and dismiss() closes the descriptor.
    auto closeOnError = qScopeGuard([fd] { ::close(fd); });
    // Exclusive: the lock keeps out other instances (root included), TIOCEXCL
    // other programs.
    if (!::isatty(fd))
        throw ECommError(CommMessage::CannotOpen, CommMessage::openFailureReason(ENOTTY, path));
    // A non-blocking flock fails at once when another holder has the lock, and is reported with
    // the "in use" text.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
        throw ECommError(CommMessage::CannotOpen, CommMessage::openFailureReason(EBUSY, path));
    ::ioctl(fd, TIOCEXCL);
    ::tcflush(fd, TCIOFLUSH);
    // Throws CannotOpen if the device refuses the line settings; the guard then closes the
    // descriptor.
    LineControl::apply(fd, m_line, CommMessage::CannotOpen);
    LineControl::setIdleModemLines(fd, m_line.flow);

    // The new id is stored only after the session has started. Each callback carries it, so
    // isCurrent discards anything that arrives after a Close or from an earlier session.
    const quint64 id = m_sessionId + 1;
    PortSession::Events events;
    // Session callbacks are not assumed to run on the owner's thread; each one posts its work
    // there before emitting.
    events.transmitted = [this, id](int size) {
        post([this, id, size] {
            if (isCurrent(id))
                Q_EMIT OnTrans(size);
        });
    };
    events.received = [this, id] { post([this, id] { deliverReceive(id); }); };
    events.lineSignal = [this, id](int mask) {
        post([this, id, mask] {
            if (isCurrent(id))
                Q_EMIT OnSignal(mask);
        });
    };
    events.lineBreak = [this, id] {
        post([this, id] {
            if (isCurrent(id))
                Q_EMIT OnBreak();
        });
    };
    events.lineError = [this, id](int mask) {
        post([this, id, mask] {
            if (isCurrent(id))
                Q_EMIT OnError(mask);
        });
    };
    events.lost = [this, id] { post([this, id] { deliverLost(id); }); };

    // Dismissed just before the session takes ownership, so the descriptor is never closed twice.
    closeOnError.dismiss();
    auto session = std::make_shared<PortSession>(fd, std::move(events)); // owns fd from here
    session->start(m_line.flow, m_timeOutTrans, receiveCap());
    m_sessionId = id;
    m_session = std::move(session);
    m_opened = path;
    m_receiveDeferred = false;
}

// The session is cleared before stopping, so isCurrent fails for any events still queued. The
// local shared pointer keeps the session alive through stop and line teardown, and Read or Write
// calls that hold their own copy then see ended().
void TCommX::Close()
{
    if (!m_session)
        return;
    // The port counts as closed from here: late events are dropped.
    const std::shared_ptr<PortSession> session = std::move(m_session);
    m_session.reset();
    m_opened.clear();
    session->stop();
    // A device that is already gone refuses these; nothing to do about it.
    LineControl::setModemLine(session->fd(), TIOCM_DTR, false);
    LineControl::setModemLine(session->fd(), TIOCM_RTS, false);
    ::tcflush(session->fd(), TCIOFLUSH);
}

// Reopens to pick up a new device. If Open then throws, the port stays closed and the error
// reaches the caller.
void TCommX::reopenIfOpen()
{
    if (!m_session)
        return;
    Close();
    Open();
}

void TCommX::SetPortNo(int portNo)
{
    m_portNo = portNo;
    reopenIfOpen();
}

void TCommX::SetDevice(const QString &path)
{
    m_device = path;
    reopenIfOpen();
}

// On an open port the new settings are tried. If the device refuses, the old settings are put
// back, the error is rethrown and m_line stays unchanged. On a closed port the values are only
// stored for the next Open.
void TCommX::changeLine(const LineSettings &next, const char *failure)
{
    if (m_session) {
        try {
            LineControl::apply(m_session->fd(), next, failure);
        } catch (const ECommError &) {
            // Keep the port running as it was; the refused value is not kept.
            try {
                LineControl::apply(m_session->fd(), m_line, failure);
            } catch (const ECommError &) {
            }
            throw;
        }
        // Only a change of flow control touches the idle modem lines and the session's flow
        // handling.
        if (next.flow != m_line.flow) {
            LineControl::setIdleModemLines(m_session->fd(), next.flow);
            m_session->setFlow(next.flow);
        }
    }
    m_line = next;
}

void TCommX::SetBitRate(int bitRate)
{
    LineSettings next = m_line;
    next.bitRate = bitRate;
    changeLine(next, CommMessage::BitRate);
}

void TCommX::SetCharSize(int charSize)
{
    LineSettings next = m_line;
    next.charSize = charSize;
    changeLine(next, CommMessage::CharSize);
}

void TCommX::SetParityBit(TCommParityBits parity)
{
    LineSettings next = m_line;
    next.parity = parity;
    changeLine(next, CommMessage::Parity);
}

void TCommX::SetStopBit(TCommStopBits stopBits)
{
    LineSettings next = m_line;
    next.stopBits = stopBits;
    changeLine(next, CommMessage::StopBits);
}

void TCommX::SetFlowCtrl(TCommFlowCtrls flow)
{
    LineSettings next = m_line;
    next.flow = flow;
    changeLine(next, CommMessage::FlowCtrl);
}

void TCommX::SetTimeOutTrans(int ms)
{
    // Negative values are refused; 0 is allowed. The receive timeout is used only by Read.
    if (ms < 0)
        throw ECommError(CommMessage::TimeOut);
    m_timeOutTrans = ms;
    if (m_session)
        m_session->setTimeOutTrans(ms);
}

void TCommX::SetTimeOutReceive(int ms)
{
    if (ms < 0)
        throw ECommError(CommMessage::TimeOut);
    m_timeOutReceive = ms;
}

// Sets the block size Write cuts data into; Write sends 10000 bytes at 4096 as blocks of 4096,
// 4096 and 1808.
void TCommX::SetBufLenTrans(int bytes)
{
    if (bytes <= 0)
        throw ECommError(CommMessage::Buffers);
    m_bufLenTrans = bytes;
}

void TCommX::SetBufLenReceive(int bytes)
{
    if (bytes <= 0)
        throw ECommError(CommMessage::Buffers);
    m_bufLenReceive = bytes;
    // An open session takes the new receive cap immediately.
    if (m_session)
        m_session->setReceiveCap(receiveCap());
}

// --- sending ---------------------------------------------------------------

bool TCommX::Write(const char *data, qsizetype count)
{
    // A private copy of the session keeps it alive if Close runs while this call is waiting.
    const std::shared_ptr<PortSession> session = m_session;
    if (!session)
        return false;
    // A line that does not move within TimeOutTrans fails the write rather
    // than hold the caller's thread on it.
    const QDeadlineTimer deadline(m_timeOutTrans);
    qsizetype done = 0;
    while (done < count) {
        // When kMaxPendingBlocks are queued, Write waits in slices of at most 50 ms. It returns
        // false on timeout or when the session ends, and blocks already queued stay queued.
        if (session->pendingBlocks() >= kMaxPendingBlocks) {
            if (deadline.hasExpired() || session->ended())
                return false;
            session->waitForRoom(std::chrono::milliseconds(std::clamp<qint64>(deadline.remainingTime(), 1, 50)));
            continue;
        }
        const qsizetype n = std::min<qsizetype>(m_bufLenTrans, count - done);
        session->enqueue(QByteArray(data + done, n));
        done += n;
    }
    return true;
}

int TCommX::PendingBlocks() const
{
    return m_session ? m_session->pendingBlocks() : 0;
}

void TCommX::DiscardOutput()
{
    if (m_session)
        m_session->discardOutput();
}

// --- receiving -------------------------------------------------------------

qsizetype TCommX::Read(char *buffer, qsizetype count)
{
    const std::shared_ptr<PortSession> session = m_session;
    if (!session)
        return -1;
    // Takes whatever is buffered first, then waits in slices of up to 50 ms until count is
    // reached, the deadline passes or the session ends. With a timeout of 0 it returns only what
    // was already there, and -1 only when the port is closed.
    qsizetype got = session->take(buffer, count);
    const QDeadlineTimer deadline(m_timeOutReceive);
    while (got < count && !deadline.hasExpired() && !session->ended()) {
        session->waitForData(std::chrono::milliseconds(std::clamp<qint64>(deadline.remainingTime(), 1, 50)));
        got += session->take(buffer + got, count - got);
    }
    return got;
}

int TCommX::ReadChar()
{
    unsigned char c = 0;
    // Returns -1 both when the port is closed and when no byte arrives in time.
    return Read(reinterpret_cast<char *>(&c), 1) == 1 ? int(c) : -1;
}

qsizetype TCommX::InCount() const
{
    return m_session ? m_session->available() : 0;
}

void TCommX::DiscardInput()
{
    if (m_session)
        m_session->discardInput();
}

bool TCommX::SetRTS(bool on)
{
    // False when the port is closed or the device refuses the change.
    return m_session && LineControl::setModemLine(m_session->fd(), TIOCM_RTS, on);
}

bool TCommX::SetDTR(bool on)
{
    return m_session && LineControl::setModemLine(m_session->fd(), TIOCM_DTR, on);
}

// --- events on the owner's thread -------------------------------------------

void TCommX::deliverReceive(quint64 id)
{
    // Drops notices from a closed or earlier session. The session's receive notice is cleared
    // before any signal goes out.
    if (!isCurrent(id))
        return;
    m_session->clearReceiveNotice();
    // A handler that reads may run the event loop; the bytes that arrive
    // meanwhile are announced once it has returned, never inside it.
    if (m_inReceive) {
        m_receiveDeferred = true;
        return;
    }
    emitReceive();
}

void TCommX::emitReceive()
{
    // With no bytes waiting nothing is emitted; the count is capped at INT_MAX for the signal's
    // int argument.
    const qsizetype waiting = InCount();
    if (waiting == 0)
        return;
    {
        m_inReceive = true;
        // The guard resets m_inReceive even if a handler throws.
        auto done = qScopeGuard([this] { m_inReceive = false; });
        Q_EMIT OnReceive(int(std::min<qsizetype>(waiting, std::numeric_limits<int>::max())));
    }
    // A receive recorded during the handler is posted again under the current id, but only if the
    // port is still open.
    if (m_receiveDeferred && m_session) {
        m_receiveDeferred = false;
        const quint64 id = m_sessionId;
        post([this, id] { deliverReceive(id); });
    }
}

// Hands over any bytes still waiting, unless an OnReceive handler is already running, then closes
// and emits deviceLost. Close clears the session, so any notices still queued are dropped.
void TCommX::deliverLost(quint64 id)
{
    if (!isCurrent(id))
        return;
    // The last bytes before the hang-up still reach the owner.
    if (!m_inReceive)
        emitReceive();
    Close();
    Q_EMIT deviceLost();
}
