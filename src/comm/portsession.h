#pragma once

#include "comm/linesettings.h"

#include <QByteArray>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

// One open port: its descriptor, the blocks waiting to be sent, the bytes
// received and not yet read, and the send and receive threads. The threads
// report through Events; those callbacks run on the threads and must only post
// to the owner's thread.
class PortSession {
public:
    struct Events {
        std::function<void(int size)> transmitted;
        // Bytes arrived since the last clearReceiveNotice().
        std::function<void()> received;
        std::function<void(int mask)> lineSignal;
        std::function<void()> lineBreak;
        std::function<void(int mask)> lineError;
        // The device is gone (hang-up, adapter pulled); reported by whichever
        // thread sees it first, after the last bytes it could read.
        std::function<void()> lost;
    };

    static constexpr int kMaxPendingBlocks = 32;

    PortSession(int fd, Events events);
    ~PortSession();
    PortSession(const PortSession &) = delete;
    PortSession &operator=(const PortSession &) = delete;

    int fd() const { return m_fd; }

    // Starts the send thread, then the receive thread; ECommError if either
    // cannot be created.
    void start(TCommFlowCtrls flow, int timeOutTrans, qsizetype receiveCap);
    // Ends both threads; they only ever block in poll on the stop event, so
    // this never waits for the device.
    void stop();

    void setFlow(TCommFlowCtrls flow) { m_flow = flow; }
    void setTimeOutTrans(int ms) { m_timeOutTrans = ms; }
    void setReceiveCap(qsizetype bytes);

    int pendingBlocks() const;
    // Stopped, or the device is gone: no more bytes will come or go.
    bool ended() const { return m_stopping || m_receiveEnded; }
    void enqueue(QByteArray block);
    // Returns when a block is done, the session stops or `wait` has passed.
    void waitForRoom(std::chrono::milliseconds wait);
    void discardOutput();

    qsizetype available() const;
    qsizetype take(char *to, qsizetype max);
    void waitForData(std::chrono::milliseconds wait);
    void clearReceiveNotice() { m_receiveNotice = false; }
    void discardInput();

private:
    void sendLoop();
    qsizetype writeBlock(const QByteArray &block, quint64 generation);
    void beginBurst(TCommFlowCtrls flow);
    void endBurst(TCommFlowCtrls flow);
    void finishBlock();

    void receiveLoop();
    void append(const char *data, qsizetype size);
    void drainAfterHangUp();

    bool pause(int ms) const;
    qsizetype receiveRoom() const;

    const int m_fd;
    const Events m_events;
    int m_stopFd = -1;
    int m_sendWakeFd = -1;
    int m_receiveWakeFd = -1;
    std::atomic<bool> m_stopping{false};
    std::atomic<bool> m_lostReported{false};
    std::atomic<TCommFlowCtrls> m_flow{cfcNone};
    std::atomic<int> m_timeOutTrans{3000};
    std::atomic<qsizetype> m_receiveCap{65536};

    mutable std::mutex m_sendMutex;
    std::condition_variable m_roomChanged;
    std::deque<QByteArray> m_blocks;
    int m_pendingBlocks = 0; // queued plus the one being written
    std::atomic<quint64> m_discardGeneration{0};
    std::mutex m_writeMutex;

    mutable std::mutex m_receiveMutex;
    std::condition_variable m_dataArrived;
    QByteArray m_received;
    qsizetype m_readPos = 0;
    std::atomic<bool> m_receiveNotice{false};
    std::atomic<bool> m_receiveEnded{false};

    std::thread m_sendThread;
    std::thread m_receiveThread;
};
