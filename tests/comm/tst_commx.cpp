#include "comm/commx.h"
#include "ptypair.h"

#include <QDir>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <thread>

#include <cerrno>
#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

namespace {
QByteArray pattern(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char(i * 7 % 256); // every byte value, XON and XOFF included
    return bytes;
}

int countEntries(const char *dir)
{
    return int(QDir(QString::fromLatin1(dir)).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot).size());
}
int threadCount()
{
    return countEntries("/proc/self/task");
}
int fdCount()
{
    return countEntries("/proc/self/fd");
}

// The decoder's settings: everything at its default but flow control.
void openOn(TCommX &comm, const Pty &pty)
{
    comm.SetDevice(pty.path);
    comm.SetFlowCtrl(cfcNone);
    comm.Open();
}

QString openError(TCommX &comm, QString *reason = nullptr)
{
    try {
        comm.Open();
    } catch (const ECommError &e) {
        if (reason)
            *reason = e.reason();
        return e.message();
    }
    return {};
}

// Reads what each OnReceive announces, byte by byte as the record reader does.
struct ReceiveLog {
    QByteArray bytes;
    QList<int> sizes;
    bool offThread = false;
    bool shortRead = false;

    void attach(TCommX &comm)
    {
        QObject::connect(&comm, &TCommX::OnReceive, &comm, [this, &comm](int size) {
            offThread |= QThread::currentThread() != qApp->thread();
            sizes.append(size);
            for (int i = 0; i < size; ++i) {
                const int c = comm.ReadChar();
                shortRead |= c < 0;
                bytes.append(char(c));
            }
        });
    }
};

enum class Refusal { NoDevice, NotATerminal, HeldByOther, BitRate, CharSize, Parity, StopBits };
} // namespace

Q_DECLARE_METATYPE(Refusal)
Q_DECLARE_METATYPE(TCommFlowCtrls)

class TestCommX : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void defaults()
    {
        TCommX c;
        QCOMPARE(c.PortNo(), 1);
        QCOMPARE(c.ConfiguredDevice(), QStringLiteral("/dev/ttyUSB0"));
        QCOMPARE(c.BitRate(), 9600);
        QCOMPARE(c.CharSize(), 8);
        QCOMPARE(c.ParityBit(), cpbNone);
        QCOMPARE(c.StopBit(), csb1);
        QCOMPARE(c.FlowCtrl(), cfcRtsCts);
        QCOMPARE(c.TimeOutTrans(), 3000);
        QCOMPARE(c.TimeOutReceive(), 3000);
        QCOMPARE(c.BufLenTrans(), 2048);
        QCOMPARE(c.BufLenReceive(), 2048);
        QCOMPARE(c.Handle(), -1);
        c.SetPortNo(3);
        QCOMPARE(c.ConfiguredDevice(), QStringLiteral("/dev/ttyUSB2"));
        c.SetDevice(QStringLiteral("/dev/serial/by-id/usb-decoder"));
        QCOMPARE(c.ConfiguredDevice(), QStringLiteral("/dev/serial/by-id/usb-decoder"));
    }

    void sendsInBlocks_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<TCommFlowCtrls>("flow");
        QTest::addColumn<QList<int>>("blocks");
        QTest::newRow("5000 bytes") << 5000 << cfcNone << QList<int>{2048, 2048, 904};
        QTest::newRow("5000 bytes, half duplex") << 5000 << cfcHalfHigh << QList<int>{2048, 2048, 904};
        QTest::newRow("exactly one block") << 2048 << cfcNone << QList<int>{2048};
        QTest::newRow("one byte") << 1 << cfcNone << QList<int>{1};
        QTest::newRow("empty text") << 0 << cfcNone << QList<int>{};
    }
    void sendsInBlocks()
    {
        QFETCH(int, size);
        QFETCH(TCommFlowCtrls, flow);
        QFETCH(QList<int>, blocks);
        Pty pty;
        TCommX comm;
        openOn(comm, pty);
        comm.SetFlowCtrl(flow);
        QList<int> sent;
        bool offThread = false;
        connect(&comm, &TCommX::OnTrans, this, [&](int n) {
            offThread |= QThread::currentThread() != qApp->thread();
            sent.append(n);
        });
        const QByteArray bytes = pattern(size);
        QVERIFY(comm.SendText(bytes));
        QCOMPARE(pty.receive(size), bytes);
        QTRY_COMPARE(sent, blocks);
        QVERIFY(!offThread);
        QCOMPARE(pty.receive(1, 50), QByteArray()); // nothing more on the wire
    }

    void receivesInOrderOnOwnerThread_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("a decoder line") << QByteArray("\x01@\t101\t5\t1234567\t27545.678\t12\t80\t\r\n");
        QTest::newRow("100 kB, every byte value") << pattern(100000);
    }
    void receivesInOrderOnOwnerThread()
    {
        QFETCH(QByteArray, bytes);
        Pty pty;
        TCommX comm;
        openOn(comm, pty);
        ReceiveLog log;
        log.attach(comm);
        QVERIFY(pty.send(bytes));
        QTRY_COMPARE(log.bytes.size(), bytes.size());
        QCOMPARE(log.bytes, bytes);
        QVERIFY(!log.offThread);
        QVERIFY(!log.shortRead);
        QVERIFY(!log.sizes.contains(0));
        QCOMPARE(comm.InCount(), 0);
    }

    // A handler may run the event loop (a Read that waits, a message box);
    // bytes arriving meanwhile are announced after it returns, never inside.
    void receiveHandlerNotReentered()
    {
        Pty pty;
        TCommX comm;
        openOn(comm, pty);
        int depth = 0;
        int deepest = 0;
        QByteArray got;
        connect(&comm, &TCommX::OnReceive, this, [&](int size) {
            deepest = std::max(deepest, ++depth);
            QByteArray buf(size, 0);
            QCOMPARE(comm.Read(buf.data(), size), size);
            got += buf;
            if (got == "hello") {
                QVERIFY(pty.send("world"));
                QTest::qWait(100);
            }
            --depth;
        });
        QVERIFY(pty.send("hello"));
        QTRY_COMPARE(got, QByteArray("helloworld"));
        QCOMPARE(deepest, 1);
    }

    // Read waits for the rest, which the port's own thread receives meanwhile.
    void readWaitsForTheRest()
    {
        Pty pty;
        TCommX comm;
        openOn(comm, pty);
        QVERIFY(pty.send("hel"));
        std::thread later([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            pty.send("lo!");
        });
        char buf[5];
        const qsizetype got = comm.Read(buf, 5);
        later.join();
        QCOMPARE(got, 5);
        QCOMPARE(QByteArray(buf, 5), QByteArray("hello"));
        QCOMPARE(comm.ReadChar(), int('!'));
        comm.SetTimeOutReceive(50);
        QCOMPARE(comm.Read(buf, 5), 0);
    }

    // The adapter is pulled while the port is reading: the owner hears of it
    // once, the threads are gone and the port opens again on a new device.
    void unpluggedAdapter()
    {
        const int threadsBefore = threadCount();
        auto pty = std::make_unique<Pty>();
        TCommX comm;
        openOn(comm, *pty);
        QCOMPARE(threadCount(), threadsBefore + 2);
        ReceiveLog log;
        log.attach(comm);
        QSignalSpy lost(&comm, &TCommX::deviceLost);
        QVERIFY(pty->send("last line\r\n"));
        QTRY_COMPARE(log.bytes, QByteArray("last line\r\n"));

        pty->unplug();
        QTRY_COMPARE(lost.count(), 1);
        QVERIFY(!comm.IsOpen());
        QCOMPARE(comm.Handle(), -1);
        QCOMPARE(comm.ReadChar(), -1);
        QVERIFY(!comm.SendText("x"));
        QTRY_COMPARE(threadCount(), threadsBefore);
        // Its threads have ended: whatever they still posted is in the queue.
        QCoreApplication::sendPostedEvents();
        QCOMPARE(lost.count(), 1);
        pty.reset();

        Pty replugged;
        comm.SetDevice(replugged.path);
        comm.Open();
        QVERIFY(replugged.send("again\r\n"));
        QTRY_COMPARE(log.bytes, QByteArray("last line\r\nagain\r\n"));
        QVERIFY(comm.SendText("?"));
        QCOMPARE(replugged.receive(1), QByteArray("?"));
    }

    void openRefused_data()
    {
        QTest::addColumn<Refusal>("refusal");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("reason"); // what the staff are told beside the message
        const QString cannotOpen = QString::fromUtf8(CommMessage::CannotOpen);
        // clang-format off
        QTest::newRow("no such device") << Refusal::NoDevice << cannotOpen << QStringLiteral("/dev/ttyKyteMissing というデバイスはありません");
        QTest::newRow("not a terminal") << Refusal::NotATerminal << cannotOpen << QStringLiteral("/dev/null はシリアルデバイスではありません");
        QTest::newRow("held by another port") << Refusal::HeldByOther << cannotOpen << QStringLiteral("は他のプログラムが使用中です");
        QTest::newRow("bit rate 12345") << Refusal::BitRate << QString::fromUtf8(CommMessage::BitRate) << QString();
        // A pseudo-terminal only does 8 bits without parity, as some adapters do.
        QTest::newRow("7 data bits") << Refusal::CharSize << QString::fromUtf8(CommMessage::CharSize) << QString();
        QTest::newRow("even parity") << Refusal::Parity << QString::fromUtf8(CommMessage::Parity) << QString();
        QTest::newRow("1.5 stop bits with 8 data bits") << Refusal::StopBits << QString::fromUtf8(CommMessage::StopBits) << QString();
        // clang-format on
    }
    // A refused Open leaves nothing behind: no descriptor, no thread, no lock.
    void openRefused()
    {
        QFETCH(Refusal, refusal);
        QFETCH(QString, message);
        QFETCH(QString, reason);
        Pty pty;
        TCommX other;
        TCommX comm;
        comm.SetDevice(pty.path);
        switch (refusal) {
        case Refusal::NoDevice:
            comm.SetDevice(QStringLiteral("/dev/ttyKyteMissing"));
            break;
        case Refusal::NotATerminal:
            comm.SetDevice(QStringLiteral("/dev/null"));
            break;
        case Refusal::HeldByOther:
            openOn(other, pty);
            break;
        case Refusal::BitRate:
            comm.SetBitRate(12345);
            break;
        case Refusal::CharSize:
            comm.SetCharSize(7);
            break;
        case Refusal::Parity:
            comm.SetParityBit(cpbEven);
            break;
        case Refusal::StopBits:
            comm.SetStopBit(csb1p5);
            break;
        }
        const int fds = fdCount();
        const int threads = threadCount();
        QString told;
        QCOMPARE(openError(comm, &told), message);
        QVERIFY2(reason.isEmpty() ? told.isEmpty() : told.contains(reason), qPrintable(told));
        QVERIFY(!comm.IsOpen());
        QCOMPARE(fdCount(), fds);
        QCOMPARE(threadCount(), threads);
        other.Close();
        TCommX sound;
        openOn(sound, pty);
    }

    // Tests run as root, who may open anything: the permission case is the
    // text alone. It names the device and the way out.
    void permissionReasonNamesTheGroup()
    {
        const QString told = CommMessage::openFailureReason(EACCES, QStringLiteral("/dev/ttyUSB0"));
        QVERIFY(told.contains(QStringLiteral("/dev/ttyUSB0 を開く権限がありません")));
        QVERIFY(told.contains(QStringLiteral("dialout")));
        QCOMPARE(CommMessage::openFailureReason(EPERM, QStringLiteral("/dev/ttyUSB0")), told);
    }

    // Open on an open port is refused; naming another device moves the port.
    void openWhileOpen()
    {
        Pty first;
        Pty second;
        TCommX comm;
        openOn(comm, first);
        QCOMPARE(openError(comm), QString::fromUtf8(CommMessage::AlreadyOpen));
        QVERIFY(comm.SendText("still open"));
        QCOMPARE(first.receive(10), QByteArray("still open"));

        comm.SetDevice(second.path);
        QVERIFY(comm.IsOpen());
        QCOMPARE(comm.OpenedDevice(), second.path);
        QVERIFY(comm.SendText("moved"));
        QCOMPARE(second.receive(5), QByteArray("moved"));
        QCOMPARE(first.receive(1, 50), QByteArray());
    }

    // Line settings reach the device at once while open, at Open otherwise;
    // one the device refuses is not kept and the port runs on as it was.
    void lineSettings()
    {
        Pty pty;
        TCommX comm;
        comm.SetBitRate(19200);
        comm.SetFlowCtrl(cfcXonXoff);
        termios t{};
        QCOMPARE(::tcgetattr(pty.slave, &t), 0);
        QVERIFY(cfgetospeed(&t) != B19200);
        comm.SetDevice(pty.path);
        comm.Open();
        QCOMPARE(::tcgetattr(pty.slave, &t), 0);
        QCOMPARE(cfgetospeed(&t), speed_t(B19200));
        QCOMPARE(t.c_iflag & (IXON | IXOFF), tcflag_t(IXON | IXOFF));
        QCOMPARE(int(t.c_cc[VSTART]), 17);
        QCOMPARE(int(t.c_cc[VSTOP]), 19);

        comm.SetBitRate(38400);
        comm.SetFlowCtrl(cfcRtsCts);
        comm.SetStopBit(csb2);
        QCOMPARE(::tcgetattr(pty.slave, &t), 0);
        QCOMPARE(cfgetospeed(&t), speed_t(B38400));
        QCOMPARE(t.c_iflag & (IXON | IXOFF), tcflag_t(0));
        QCOMPARE(t.c_cflag & (CRTSCTS | CSTOPB), tcflag_t(CRTSCTS | CSTOPB));

        QVERIFY_THROWS_EXCEPTION(ECommError, comm.SetParityBit(cpbOdd));
        QCOMPARE(comm.ParityBit(), cpbNone);
        QVERIFY(comm.IsOpen());
        QVERIFY(comm.SendText("ok"));
        QCOMPARE(pty.receive(2), QByteArray("ok"));
    }

    void writeWaitsForRoom_data()
    {
        QTest::addColumn<bool>("moves");
        QTest::newRow("line moves again") << true;
        QTest::newRow("line stays stopped") << false;
    }
    // With 32 blocks pending Write waits for the line, on the calling thread
    // and without running its events; a line that stays stopped for
    // TimeOutTrans fails the write, and the port goes on.
    void writeWaitsForRoom()
    {
        QFETCH(bool, moves);
        Pty pty;
        TCommX comm;
        comm.SetBufLenTrans(16);
        comm.SetTimeOutTrans(moves ? 60000 : 300);
        openOn(comm, pty);
        QSignalSpy sent(&comm, &TCommX::OnTrans);
        QCOMPARE(::tcflow(pty.slave, TCOOFF), 0);

        std::atomic<int> pendingWhileWaiting = -1;
        std::thread line([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            pendingWhileWaiting = comm.PendingBlocks();
            if (moves)
                ::tcflow(pty.slave, TCOON);
        });
        bool eventsRan = false;
        QTimer::singleShot(0, this, [&] { eventsRan = true; });
        const QByteArray bytes = pattern(40 * 16);
        const bool written = comm.SendText(bytes);
        line.join();
        QCOMPARE(written, moves);
        QVERIFY(!eventsRan);
        QCOMPARE(pendingWhileWaiting.load(), TCommX::kMaxPendingBlocks);
        if (moves) {
            QCOMPARE(pty.receive(bytes.size()), bytes);
            QTRY_COMPARE(sent.count(), 40);
        } else {
            QCOMPARE(::tcflow(pty.slave, TCOON), 0);
            QVERIFY(comm.SendText("after"));
            QByteArray arrived;
            QTRY_VERIFY((arrived += pty.readAvailable()).endsWith("after"));
        }
    }

    // Blocks the line never took are not reported sent, and closing does not
    // wait for them.
    void closeWithBlocksPending()
    {
        const int threadsBefore = threadCount();
        Pty pty;
        TCommX comm;
        comm.SetTimeOutTrans(60000);
        openOn(comm, pty);
        QSignalSpy sent(&comm, &TCommX::OnTrans);
        QCOMPARE(::tcflow(pty.slave, TCOOFF), 0);
        QVERIFY(comm.SendText(pattern(5000)));
        QCOMPARE(comm.PendingBlocks(), 3);
        comm.Close();
        QCOMPARE(threadCount(), threadsBefore);
        QTest::qWait(50);
        QCOMPARE(sent.count(), 0);
    }

    // A line that does not move within TimeOutTrans drops the block; the
    // port goes on with the next one once the line moves again.
    void writeTimesOut()
    {
        Pty pty;
        TCommX comm;
        comm.SetTimeOutTrans(100);
        openOn(comm, pty);
        QSignalSpy sent(&comm, &TCommX::OnTrans);
        QCOMPARE(::tcflow(pty.slave, TCOOFF), 0);
        QVERIFY(comm.SendText("stuck"));
        QTRY_COMPARE(comm.PendingBlocks(), 0);
        QCOMPARE(sent.count(), 0);
        QCOMPARE(::tcflow(pty.slave, TCOON), 0);
        QVERIFY(comm.SendText("next"));
        QCOMPARE(pty.receive(4), QByteArray("next"));
        QTRY_COMPARE(sent.count(), 1);
    }

    void discardOutput()
    {
        Pty pty;
        TCommX comm;
        comm.SetTimeOutTrans(60000);
        openOn(comm, pty);
        QCOMPARE(::tcflow(pty.slave, TCOOFF), 0);
        QSignalSpy sent(&comm, &TCommX::OnTrans);
        QVERIFY(comm.SendText(pattern(5000)));
        QTest::qWait(50); // the send thread is now stuck on its first block
        comm.DiscardOutput();
        QCOMPARE(comm.PendingBlocks(), 0);
        QCOMPARE(::tcflow(pty.slave, TCOON), 0);
        QVERIFY(comm.SendText("after"));
        QCOMPARE(pty.receive(5), QByteArray("after"));
        QCOMPARE(pty.receive(1, 50), QByteArray());
        // Only what really went out is reported sent.
        QTRY_COMPARE(sent.count(), 1);
        QCOMPARE(sent.first().first().toInt(), 5);
    }
};

QTEST_GUILESS_MAIN(TestCommX)
#include "tst_commx.moc"
