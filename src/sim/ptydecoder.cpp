#include "sim/ptydecoder.h"

#include "decoder/recordreader.h"

#include <QDateTime>
#include <QIODevice>
#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <pty.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace {
// Stop generating while this much waits for the far end to read.
constexpr qsizetype kOutHighWater = 64 * 1024;
// How long the far end gets to read what is left before the device goes.
constexpr qint64 kDrainMs = 5000;
// A jump between two passing times longer than a day is a clock change (an
// absolute GPS clock, a garbled line), no reason to wait.
constexpr qint64 kMaxWaitMs = 24LL * 3600 * 1000;
constexpr qint64 kMaxSeconds = 1000000000000LL;

std::optional<qint64> passingMs(QByteArray line)
{
    // Fields 1 to 4 go; field 5 is the time.
    for (int i = 0; i < 4; ++i) {
        if (!line.contains('\t'))
            return std::nullopt;
        RecordReader::nextField(line);
    }
    if (!line.contains('\t'))
        return std::nullopt;
    const QByteArray t = RecordReader::nextField(line);
    const qsizetype point = t.indexOf('.');
    bool ok = false;
    const qint64 whole = (point < 0 ? t : t.left(point)).toLongLong(&ok);
    // Beyond any clock a decoder keeps: not a time to pace by.
    if (!ok || whole < 0 || whole > kMaxSeconds)
        return std::nullopt;
    QByteArray frac = point < 0 ? QByteArray() : t.mid(point + 1).left(3);
    frac += QByteArray(3 - frac.size(), '0');
    bool fracOk = false;
    const qint64 ms = frac.toLongLong(&fracOk);
    if (!fracOk)
        return std::nullopt;
    return whole * 1000 + ms;
}
} // namespace

QList<QPair<qint64, QByteArray>> replaySchedule(const QByteArray &capture)
{
    QList<QPair<qint64, QByteArray>> out;
    qint64 at = 0;
    std::optional<qint64> previous;
    qsizetype from = 0;
    while (from < capture.size()) {
        qsizetype cr = capture.indexOf('\r', from);
        qsizetype end = cr < 0 ? capture.size() : cr + 1;
        if (cr >= 0 && end < capture.size() && capture[end] == '\n')
            ++end;
        const QByteArray line = capture.mid(from, end - from);
        from = end;
        if (const std::optional<qint64> t = passingMs(cr < 0 ? line : line.left(line.indexOf('\r')))) {
            // A clock set backwards (or a new day), or one that leaps
            // further than a day, is no reason to wait.
            if (previous && *t > *previous && *t - *previous <= kMaxWaitMs)
                at += *t - *previous;
            previous = t;
        }
        out.append({at, line});
    }
    return out;
}

PtyDecoder::PtyDecoder(const SimOptions &options, QObject *parent)
    : QObject(parent), m_options(options), m_track(options.track),
      m_clock(options.gps ? DecoderClock::gps(options.gpsEpochMs >= 0 ? options.gpsEpochMs
                                                                      : QDateTime::currentMSecsSinceEpoch())
                          : DecoderClock::powerOn())
{
}

PtyDecoder::~PtyDecoder()
{
    stop();
    if (m_master >= 0)
        ::close(m_master);
    if (m_slave >= 0)
        ::close(m_slave);
}

void PtyDecoder::setReplay(const QByteArray &capture)
{
    m_replaying = true;
    m_replay.clear();
    for (const auto &[at, line] : replaySchedule(capture))
        m_replay.append(Pending{at, line, {}});
}

bool PtyDecoder::open(QString *error)
{
    termios raw{};
    cfmakeraw(&raw);
    cfsetispeed(&raw, B9600);
    cfsetospeed(&raw, B9600);
    char name[256] = {};
    if (::openpty(&m_master, &m_slave, name, &raw, nullptr) != 0) {
        if (error)
            *error = tr("疑似端末を開けません: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    // Our own slave descriptor stays open: without it the master reports a
    // hang-up until the program opens the device, and bytes sent before
    // that would be lost.
    ::fcntl(m_master, F_SETFL, ::fcntl(m_master, F_GETFL) | O_NONBLOCK);
    ::fcntl(m_master, F_SETFD, FD_CLOEXEC);
    ::fcntl(m_slave, F_SETFD, FD_CLOEXEC);
    m_path = QString::fromLocal8Bit(name);
    return true;
}

void PtyDecoder::start()
{
    m_readable = new QSocketNotifier(m_master, QSocketNotifier::Read, this);
    connect(m_readable, &QSocketNotifier::activated, this, &PtyDecoder::readCommands);
    m_writable = new QSocketNotifier(m_master, QSocketNotifier::Write, this);
    m_writable->setEnabled(false);
    connect(m_writable, &QSocketNotifier::activated, this, [this] {
        flush();
        sendDue();
    });
    m_timer = new QTimer(this);
    m_timer->setSingleShot(true);
    m_timer->setTimerType(Qt::PreciseTimer);
    connect(m_timer, &QTimer::timeout, this, &PtyDecoder::sendDue);
    m_elapsed.start();
    m_timer->start(0);
}

void PtyDecoder::stop()
{
    if (m_timer)
        m_timer->stop();
    if (m_readable)
        m_readable->setEnabled(false);
    if (m_writable)
        m_writable->setEnabled(false);
}

qint64 PtyDecoder::simNowMs() const
{
    if (m_options.fast)
        return std::numeric_limits<qint64>::max();
    return static_cast<qint64>(static_cast<double>(m_elapsed.nsecsElapsed()) * m_options.speed / 1e6);
}

std::optional<PtyDecoder::Pending> PtyDecoder::peek()
{
    if (!m_next) {
        if (m_replaying) {
            if (!m_replay.isEmpty())
                m_next = m_replay.takeFirst();
        } else {
            m_next = Pending{0, {}, m_track.next()};
            m_next->atMs = m_next->event.atMs;
        }
    }
    if (m_next && m_options.durationMs > 0 && m_next->atMs > m_options.durationMs)
        return std::nullopt;
    return m_next;
}

void PtyDecoder::sendDue()
{
    if (m_done)
        return;
    const qint64 now = simNowMs();
    while (m_out.size() < kOutHighWater) {
        const std::optional<Pending> p = peek();
        if (!p) {
            // Generated sessions run to the end of their duration; a replay
            // ends with its last line.
            const bool over = m_replaying || m_options.fast || now >= m_options.durationMs;
            if (over) {
                m_done = true;
                m_draining.start();
                waitForReader();
            } else {
                m_timer->start(static_cast<int>((m_options.durationMs - now) / m_options.speed) + 1);
            }
            return;
        }
        if (p->atMs > now) {
            const double wait = static_cast<double>(p->atMs - now) / m_options.speed;
            m_timer->start(static_cast<int>(std::min(wait, 1e9)) + 1);
            return;
        }
        m_next.reset();
        send(*p);
    }
    // The far end is not reading; carry on once the writable notifier says so.
}

void PtyDecoder::send(const Pending &p)
{
    QByteArray bytes;
    if (m_replaying) {
        bytes = p.raw;
        writeLog("line\t" + QByteArray::number(p.atMs) + '\t' + p.raw.trimmed());
    } else {
        // A command that came in while this event was waiting moves it on.
        const qint64 at = std::max(p.atMs, m_clockSetMs);
        const QByteArray seconds = m_clock.textAt(at);
        ++m_recordNo;
        if (p.event.kind == TrackEvent::Passing) {
            bytes = DecoderWire::passing(m_options.decoderId, m_recordNo, p.event.tpid, seconds, p.event.hits,
                                         p.event.strength);
            writeLog("passing\t" + QByteArray::number(at) + '\t' + p.event.tpid + '\t' + seconds);
        } else {
            bytes = DecoderWire::status(m_options.decoderId, m_recordNo, seconds, p.event.strength);
            writeLog("status\t" + QByteArray::number(at) + '\t' + seconds);
        }
        m_lastSentMs = at;
    }
    if (m_capture)
        m_capture->write(bytes);
    m_out += bytes;
    flush();
}

void PtyDecoder::flush()
{
    while (!m_out.isEmpty()) {
        const ssize_t n = ::write(m_master, m_out.constData(), static_cast<size_t>(m_out.size()));
        if (n > 0) {
            m_out.remove(0, n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        break; // full (EAGAIN) or gone: try again when writable
    }
    if (m_writable)
        m_writable->setEnabled(!m_out.isEmpty());
}

void PtyDecoder::readCommands()
{
    char buf[512];
    const ssize_t n = ::read(m_master, buf, sizeof buf);
    if (n <= 0) {
        if (n == 0 || (errno != EAGAIN && errno != EINTR))
            m_readable->setEnabled(false);
        return;
    }
    m_commands.receive(QByteArray(buf, n));
    while (const std::optional<DecoderCommand> c = m_commands.next()) {
        // Without pauses there is no clock to read: the command lands after
        // the last line sent.
        const qint64 at = m_options.fast ? m_lastSentMs : simNowMs();
        writeLog("command\t" + QByteArray::number(at) + '\t' + c->line);
        // A clock command names the decoder it is for, or nobody (before the
        // program has heard a line); other decoders' commands are not ours.
        if (c->kind == DecoderCommand::Clock && !m_clock.isGps() &&
            (c->decoderId.isEmpty() || c->decoderId == m_options.decoderId)) {
            m_clockSetMs = at;
            m_clock.setTimeOfDay(m_clockSetMs, c->seconds);
        }
        Q_EMIT commandReceived(*c);
    }
}

void PtyDecoder::waitForReader()
{
    int waiting = 0;
    if (m_out.isEmpty())
        ::ioctl(m_slave, TIOCINQ, &waiting);
    if ((m_out.isEmpty() && waiting == 0 && m_draining.elapsed() >= 50) || m_draining.elapsed() > kDrainMs) {
        Q_EMIT finished();
        return;
    }
    QTimer::singleShot(20, this, &PtyDecoder::waitForReader);
}

void PtyDecoder::writeLog(const QByteArray &line)
{
    if (!m_log)
        return;
    m_log->write(line + '\n');
}
