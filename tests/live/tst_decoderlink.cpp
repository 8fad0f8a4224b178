// The decoder port of the timing window on pseudo-terminals: an adapter that
// is pulled out and plugged in again, and one that is not there at all.
#include "common/clock.h"
#include "datafolder.h"
#include "db/tableupdate.h"
#include "live/decoderlink.h"
#include "live/timingcontroller.h"
#include "ptypair.h"
#include "settings/settings.h"
#include "testdb.h"

#include <QFile>

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <termios.h>

class TestDecoderLink : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void missingDeviceIsRefusedWithAReason()
    {
        TestDb t;
        Settings s;
        const FixedClock clock(QDateTime(QDate(2026, 12, 11), QTime(10, 0)));
        DecoderLink link(s, clock, QStringLiteral("/dev/no-such-decoder"));
        QVERIFY(!link.open());
        QVERIFY(!link.isOpen());
        QVERIFY(!link.lastError().isEmpty());
    }

    // The decoder line has three wires: with RTS/CTS handshake on, nothing
    // the program sends ever leaves the PC. Off at the first connection and
    // at every one after.
    void noHandshakeOnTheLine()
    {
        Settings s;
        const FixedClock clock(QDateTime(QDate(2026, 12, 11), QTime(10, 0)));
        QTemporaryDir dir;
        const QString name = dir.filePath(QStringLiteral("decoder"));
        auto first = std::make_unique<Pty>();
        QVERIFY(QFile::link(first->path, name));
        DecoderLink link(s, clock, name);
        QVERIFY2(link.open(), qPrintable(link.lastError()));
        termios t{};
        QCOMPARE(::tcgetattr(first->slave, &t), 0);
        QCOMPARE(t.c_cflag & CRTSCTS, tcflag_t(0));
        QCOMPARE(t.c_iflag & (IXON | IXOFF), tcflag_t(0));
        QByteArray sent;
        QTRY_VERIFY((sent += first->readAvailable()).contains(",0,9,36000,"));

        // Pulled out and plugged in again: the same.
        first->releaseSlave();
        first.reset();
        QTRY_VERIFY(!link.isOpen());
        Pty second;
        QVERIFY(QFile::remove(name));
        QVERIFY(QFile::link(second.path, name));
        QTRY_VERIFY_WITH_TIMEOUT(link.isOpen(), 10000);
        QCOMPARE(::tcgetattr(second.slave, &t), 0);
        QCOMPARE(t.c_cflag & CRTSCTS, tcflag_t(0));
        sent.clear();
        QTRY_VERIFY((sent += second.readAvailable()).contains(",0,9,36000,"));
    }

    // An adapter chosen by its stable name on "管理１" is the one opened, and
    // another chosen later is taken at "ポート再接続"; --port outranks both.
    void adapterChosenByName()
    {
        Settings s;
        const FixedClock clock(QDateTime(QDate(2026, 12, 11), QTime(10, 0)));
        QTemporaryDir dir;
        Pty first, second, given;
        const QString firstName = dir.filePath(QStringLiteral("usb-first"));
        const QString secondName = dir.filePath(QStringLiteral("usb-second"));
        QVERIFY(QFile::link(first.path, firstName));
        QVERIFY(QFile::link(second.path, secondName));
        s.PortDevice = firstName;
        DecoderLink link(s, clock, QString());
        QVERIFY2(link.open(), qPrintable(link.lastError()));
        QCOMPARE(link.deviceName(), firstName);
        s.PortDevice = secondName;
        QVERIFY2(link.reopen(), qPrintable(link.lastError()));
        QCOMPARE(link.deviceName(), secondName);

        DecoderLink overridden(s, clock, given.path);
        QVERIFY2(overridden.open(), qPrintable(overridden.lastError()));
        QCOMPARE(overridden.deviceName(), given.path);
    }

    // Pulled out: the owner hears of it once and nothing spins; plugged in
    // again under the same name: picked up without anyone pressing a thing.
    void adapterPluggedBackInIsPickedUp()
    {
        TestDb t;
        tableupdate(t.db());
        Settings s;
        const FixedClock clock(QDateTime(QDate(2026, 12, 11), QTime(10, 0)));
        TimingController c(s, t.db(), clock, SpokenLanguage::Japanese);
        QTemporaryDir dir;
        const QString name = dir.filePath(QStringLiteral("decoder"));
        auto first = std::make_unique<Pty>();
        QVERIFY(QFile::link(first->path, name));
        DecoderLink link(s, clock, name);
        connect(&link, &DecoderLink::received, &c, &TimingController::receive);
        QVERIFY2(link.open(), qPrintable(link.lastError()));
        QSignalSpy lost(&link, &DecoderLink::portLost);
        QSignalSpy back(&link, &DecoderLink::portReopened);

        first.reset(); // both ends gone: the adapter is out
        QTRY_COMPARE(lost.count(), 1);
        QVERIFY(!link.isOpen());

        Pty second;
        QVERIFY(QFile::remove(name));
        QVERIFY(QFile::link(second.path, name));
        QTRY_COMPARE_WITH_TIMEOUT(back.count(), 1, 10000);
        QVERIFY(link.isOpen());
        second.releaseSlave();
        QVERIFY(second.send(decoderLine("1000001", 100)));
        QTRY_COMPARE(c.reader().records().size(), 1);
        QCOMPARE(lost.count(), 1);
    }
};

QTEST_GUILESS_MAIN(TestDecoderLink)
#include "tst_decoderlink.moc"
