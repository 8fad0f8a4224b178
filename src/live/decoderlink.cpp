#include "live/decoderlink.h"

#include "comm/commerror.h"
#include "comm/commx.h"
#include "common/clock.h"
#include "common/pause.h"
#include "decoder/decodercommands.h"
#include "settings/settings.h"

#include <QCoreApplication>

namespace {
constexpr int kReconnectEvery = 3000;
} // namespace

DecoderLink::DecoderLink(const Settings &settings, const Clock &clock, const QString &device, QObject *parent)
    : QObject(parent), m_settings(settings), m_clock(clock), m_port(new TCommX(this))
{
    m_port->setObjectName(QStringLiteral("CommAMB"));
    if (device.isEmpty())
        m_port->SetPortNo(settings.Pcom1 + 1);
    else
        m_port->SetDevice(device);
    connect(m_port, &TCommX::OnReceive, this, &DecoderLink::receive);
    connect(m_port, &TCommX::deviceLost, this, [this] {
        Q_EMIT portLost();
        m_reconnect.start();
    });
    m_reconnect.setInterval(kReconnectEvery);
    connect(&m_reconnect, &QTimer::timeout, this, &DecoderLink::tryReconnect);
}

DecoderLink::~DecoderLink()
{
    m_reconnect.stop();
    m_port->Close();
}

bool DecoderLink::isOpen() const
{
    return m_port->IsOpen();
}

QString DecoderLink::deviceName() const
{
    return m_port->IsOpen() ? m_port->OpenedDevice() : m_port->ConfiguredDevice();
}

bool DecoderLink::open()
{
    pauseEventLoop(500);
    try {
        m_port->Open();
        pauseEventLoop(200);
        m_port->DiscardOutput();
        pauseEventLoop(200);
        m_port->DiscardInput();
        m_lastError.clear();
        return true;
    } catch (const ECommError &e) {
        m_lastError = e.message();
        m_port->Close();
        return false;
    }
}

void DecoderLink::sendStartupCommands(const QByteArray &decoderId)
{
    if (m_settings.GPS != 0)
        return;
    const QByteArray protocol = DecoderCommands::protocolStartup(m_settings.DcID);
    if (!protocol.isEmpty()) {
        m_port->SendText(protocol);
        pauseEventLoop(500);
    }
    m_port->SendText(DecoderCommands::clock(decoderId, m_clock.now().time()));
    Q_EMIT clockSent();
}

void DecoderLink::close()
{
    m_reconnect.stop();
    if (!m_port->IsOpen())
        return;
    m_port->DiscardOutput();
    pauseEventLoop(300);
    m_port->DiscardInput();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    pauseEventLoop(500);
    m_port->Close();
    pauseEventLoop(300);
}

bool DecoderLink::reopen()
{
    m_reconnect.stop();
    m_port->Close();
    return open();
}

void DecoderLink::receive(int size)
{
    QByteArray bytes(qMax(0, size), Qt::Uninitialized);
    const qsizetype n = m_port->Read(bytes.data(), bytes.size());
    if (n <= 0)
        return;
    bytes.truncate(n);
    Q_EMIT received(bytes);
}

void DecoderLink::tryReconnect()
{
    try {
        m_port->Open();
    } catch (const ECommError &) {
        return; // not back yet
    }
    m_reconnect.stop();
    Q_EMIT portReopened();
}
