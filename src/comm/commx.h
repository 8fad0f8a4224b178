#pragma once

#include "comm/commerror.h"
#include "comm/linesettings.h"
#include "comm/portdevice.h"

#include <QObject>
#include <QString>

#include <memory>

class Handoff;
class PortSession;

// The serial port the decoder talks through. Open, Close, the property setters,
// Read and Write belong to the owner's thread, and every event arrives there.
// Writes go out on a send thread in blocks; a receive thread waits for the line
// and keeps what arrives until the owner reads it.
//
// Port number n opens /dev/ttyUSB<n-1>; SetDevice() names a device file
// instead (the program's --port). A device that disappears while open ends in
// deviceLost(), with the port closed and ready to be opened again.
class TCommX : public QObject {
    Q_OBJECT
public:
    static constexpr int kMaxPendingBlocks = 32;

    explicit TCommX(QObject *parent = nullptr);
    ~TCommX() override;

    // ECommError when already open, when the device cannot be opened or a
    // line setting is refused; the port is closed again in the last cases.
    void Open();
    // Stops both threads and closes the device; never waits for the line.
    void Close();
    bool IsOpen() const { return m_session != nullptr; }
    int Handle() const;

    int PortNo() const { return m_portNo; }
    void SetPortNo(int portNo);
    QString Device() const { return m_device; }
    void SetDevice(const QString &path);
    // What Open starts from: the explicit device or the one of PortNo.
    QString ConfiguredDevice() const;
    // The file actually opened (possibly its /dev/serial/by-id name).
    QString OpenedDevice() const { return m_opened; }

    int BitRate() const { return m_line.bitRate; }
    void SetBitRate(int bitRate);
    int CharSize() const { return m_line.charSize; }
    void SetCharSize(int charSize);
    TCommParityBits ParityBit() const { return m_line.parity; }
    void SetParityBit(TCommParityBits parity);
    TCommStopBits StopBit() const { return m_line.stopBits; }
    void SetStopBit(TCommStopBits stopBits);
    TCommFlowCtrls FlowCtrl() const { return m_line.flow; }
    void SetFlowCtrl(TCommFlowCtrls flow);
    int TimeOutTrans() const { return m_timeOutTrans; }
    void SetTimeOutTrans(int ms);
    int TimeOutReceive() const { return m_timeOutReceive; }
    void SetTimeOutReceive(int ms);
    // Linux tty drivers have no settable buffer sizes: BufLenTrans is the
    // largest block handed to the send thread; BufLenReceive, above 64 KiB,
    // raises how much the receive queue takes before the thread stops reading.
    int BufLenTrans() const { return m_bufLenTrans; }
    void SetBufLenTrans(int bytes);
    int BufLenReceive() const { return m_bufLenReceive; }
    void SetBufLenReceive(int bytes);

    // Hands the bytes to the send thread in blocks of at most BufLenTrans.
    // With kMaxPendingBlocks waiting it waits, at most TimeOutTrans, for one
    // to be sent. False if the line does not move or the port ends first.
    bool Write(const char *data, qsizetype count);
    bool SendText(const QByteArray &text) { return Write(text.constData(), text.size()); }
    int PendingBlocks() const;
    void DiscardOutput();

    // Up to `count` received bytes, waiting at most TimeOutReceive for the
    // rest; -1 when the port is closed and nothing came.
    qsizetype Read(char *buffer, qsizetype count);
    // The next received byte 0..255, or -1.
    int ReadChar();
    // Received bytes waiting to be read.
    qsizetype InCount() const;
    void DiscardInput();

    // False when the port is closed or the device has no such line.
    bool SetRTS(bool on);
    bool SetDTR(bool on);

Q_SIGNALS:
    void OnTrans(int TransSize);
    // ReceiveSize bytes can be read at once; not raised again while a handler
    // of it is still running.
    void OnReceive(int ReceiveSize);
    void OnSignal(int EventMask);
    void OnBreak();
    void OnError(int ErrorState);
    // The device went away (USB adapter pulled); the port is now closed.
    void deviceLost();

private:
    template <typename F> void post(F &&f);
    bool isCurrent(quint64 id) const { return m_session && m_sessionId == id; }
    void deliverReceive(quint64 id);
    void emitReceive();
    void deliverLost(quint64 id);
    void changeLine(const LineSettings &next, const char *failure);
    void reopenIfOpen();
    qsizetype receiveCap() const;

    LineSettings m_line;
    int m_portNo = 1;
    QString m_device;
    int m_timeOutTrans = 3000;
    int m_timeOutReceive = 3000;
    int m_bufLenTrans = 2048;
    int m_bufLenReceive = 2048;

    PortDevice m_finder;
    QString m_opened;
    std::shared_ptr<PortSession> m_session;
    quint64 m_sessionId = 0;
    bool m_inReceive = false;
    bool m_receiveDeferred = false;
    // The port's threads reach the owner's thread only through this.
    Handoff *m_handoff;
};
