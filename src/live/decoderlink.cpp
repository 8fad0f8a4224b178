/*
 * Drives the decoder's serial port. The constructor sets up the port, wires its receive and loss
 * signals, and arms two timers. Both open() and tryReconnect() go through openPort() and then
 * beginConnection(). close(), reopen() and lost() stop both timers and clear the pending clock.
 * beginConnection() reads the GPS setting to decide whether a protocol command goes out, followed
 * kProtocolToClockMs later by the clock command. m_awaitingClock links that delayed timer to the
 * by-hand setClock(), so each connection sends its clock command only once. Every outgoing command
 * passes through sendCommand(), which writes it to the journal before the port.
 */
#include "live/decoderlink.h"

#include "comm/commerror.h"
#include "comm/commx.h"
#include "common/clock.h"
#include "decoder/decodercommands.h"
#include "live/decoderjournal.h"
#include "settings/settings.h"

#include <QThread>

DecoderLink::DecoderLink(const Settings &settings, const Clock &clock, const QString &device, QObject *parent)
    : QObject(parent), m_settings(settings), m_clock(clock), m_deviceOverride(device), m_port(new TCommX(this))
{
    m_port->setObjectName(QStringLiteral("CommAMB"));
    // The decoder line has no flow control: with the component's default
    // RTS/CTS a three-wire cable never lets a command out.
    m_port->SetFlowCtrl(cfcNone);
    applyPortChoice();
    connect(m_port, &TCommX::OnReceive, this, &DecoderLink::receive);
    connect(m_port, &TCommX::deviceLost, this, &DecoderLink::lost);
    m_reconnect.setInterval(kReconnectEveryMs);
    connect(&m_reconnect, &QTimer::timeout, this, &DecoderLink::tryReconnect);
    // Single-shot: each connection's protocol command is followed by exactly one timed clock
    // attempt, and beginConnection restarts it.
    m_clockTimer.setSingleShot(true);
    m_clockTimer.setInterval(kProtocolToClockMs);
    connect(&m_clockTimer, &QTimer::timeout, this, &DecoderLink::sendClock);
}

DecoderLink::~DecoderLink()
{
    m_reconnect.stop();
    m_clockTimer.stop();
    m_port->Close();
}

bool DecoderLink::isOpen() const
{
    return m_port->IsOpen();
}

QString DecoderLink::deviceName() const
{
    // Before a successful open this is the device the settings chose; once open, it is the one
    // actually opened.
    return m_port->IsOpen() ? m_port->OpenedDevice() : m_port->ConfiguredDevice();
}

bool DecoderLink::openPort()
{
    try {
        m_port->Open();
    } catch (const ECommError &e) {
        m_lastError = e.message();
        m_lastReason = e.reason();
        m_port->Close();
        return false;
    }
    m_lastError.clear();
    m_lastReason.clear();
    // Never cleared again, so wasOpen tells a lost adapter from one that was never there.
    m_wasOpen = true;
    return true;
}

bool DecoderLink::open()
{
    // Open flushes both directions of the line itself, so what arrives from
    // here on is the decoder speaking now: shown, journalled, and timed once
    // its clock is set.
    if (!openPort()) {
        // tryReconnect then retries every kReconnectEveryMs (3000 ms) until a port opens or the
        // link is closed.
        m_reconnect.start();
        return false;
    }
    m_reconnect.stop();
    beginConnection();
    return true;
}

void DecoderLink::beginConnection()
{
    // With any GPS value but 0, no start-up commands go out and awaitingClock stays false.
    const bool clockFollows = m_settings.GPS == 0;
    if (m_journal)
        m_journal->connected(m_port->OpenedDevice(), clockFollows);
    // Set before `connected` is emitted, so its handlers already see awaitingClock as true.
    m_awaitingClock = clockFollows;
    Q_EMIT connected(clockFollows);
    if (!clockFollows)
        return;
    const QByteArray protocol = DecoderCommands::protocolStartup(m_settings.DcID);
    // With no protocol command to send, the clock command goes out at once instead of after the
    // 500 ms pause.
    if (protocol.isEmpty()) {
        sendClock();
        return;
    }
    sendCommand("protocol", protocol);
    m_clockTimer.start();
}

void DecoderLink::sendClock()
{
    // Checked so a clock already set by hand, or a connection already ended, sends nothing when
    // the timer fires.
    if (m_awaitingClock)
        sendClockNow();
}

bool DecoderLink::sendClockNow()
{
    if (!m_port->IsOpen())
        return false;
    // The decoder ID is asked for at sending time; with no source set it is empty.
    const QByteArray id = m_decoderId ? m_decoderId() : QByteArray();
    const bool sent = sendCommand("clock", DecoderCommands::clock(id, m_clock.now().time()));
    // Cleared and signalled even when SendText returns false; only the return value reports the
    // failed write.
    m_awaitingClock = false;
    Q_EMIT clockSent();
    return sent;
}

bool DecoderLink::setClock()
{
    // Set by hand before the start-up one went out: this one counts.
    m_clockTimer.stop();
    // With the port closed this returns false and leaves awaitingClock as it was.
    return sendClockNow();
}

bool DecoderLink::changeProtocol(const QString &value)
{
    const QByteArray command = DecoderCommands::protocolManual(m_settings.DcID, value);
    if (command.isEmpty() || !m_port->IsOpen())
        return false;
    return sendCommand("protocol", command);
}

bool DecoderLink::sendCommand(const QByteArray &what, const QByteArray &bytes)
{
    if (m_journal)
        m_journal->sent(what, bytes);
    // The journal entry is written before the port write, so the journal holds the command whether
    // or not it went out.
    return m_port->SendText(bytes);
}

bool DecoderLink::send(const QByteArray &command)
{
    if (!m_port->IsOpen())
        return false;
    return sendCommand("command", command);
}

void DecoderLink::close()
{
    m_reconnect.stop();
    m_clockTimer.stop();
    m_awaitingClock = false;
    if (!m_port->IsOpen())
        return;
    // The decoder's settling times, slept: running the window's events in
    // here would let a page act on a day that is closing.
    m_port->DiscardOutput();
    // These sleeps block the thread for 1.1 s in all (300 + 500 + 300 ms).
    QThread::msleep(300);
    m_port->DiscardInput();
    QThread::msleep(500);
    m_port->Close();
    if (m_journal)
        m_journal->disconnected("closed");
    QThread::msleep(300);
}

void DecoderLink::applyPortChoice()
{
    // The --port device wins over the PortDevice setting, which wins over the port number; for
    // example, Pcom1 0 selects port number 1.
    if (!m_deviceOverride.isEmpty())
        m_port->SetDevice(m_deviceOverride);
    else if (!m_settings.PortDevice.isEmpty())
        m_port->SetDevice(m_settings.PortDevice);
    else
        m_port->SetPortNo(m_settings.Pcom1 + 1);
}

bool DecoderLink::reopen()
{
    m_reconnect.stop();
    m_clockTimer.stop();
    // The pending clock is dropped before the port choice is reapplied; open() then either starts
    // a fresh connection or leaves the reconnect timer running.
    m_awaitingClock = false;
    if (m_port->IsOpen()) {
        m_port->Close();
        if (m_journal)
            m_journal->disconnected("reopen");
    }
    // Staff may have chosen another port on "管理１" since.
    applyPortChoice();
    return open();
}

void DecoderLink::receive(int size)
{
    // A negative size becomes an empty buffer; a read of zero or fewer bytes journals and emits
    // nothing.
    QByteArray bytes(qMax(0, size), Qt::Uninitialized);
    const qsizetype n = m_port->Read(bytes.data(), bytes.size());
    if (n <= 0)
        return;
    bytes.truncate(n);
    if (m_journal)
        m_journal->received(bytes);
    Q_EMIT received(bytes);
}

void DecoderLink::lost()
{
    // Any clock still pending for the lost connection is abandoned; the next connection gets its
    // own.
    m_clockTimer.stop();
    m_awaitingClock = false;
    if (m_journal)
        m_journal->disconnected("lost");
    Q_EMIT portLost();
    m_reconnect.start();
}

void DecoderLink::tryReconnect()
{
    // A port opened meanwhile, for example by reopen(), just ends the retries.
    if (m_port->IsOpen()) {
        m_reconnect.stop();
        return;
    }
    if (!openPort())
        return; // not back yet
    m_reconnect.stop();
    beginConnection();
    // Emitted after `connected`, so listeners see the new connection before the reopen notice.
    Q_EMIT portReopened();
}
