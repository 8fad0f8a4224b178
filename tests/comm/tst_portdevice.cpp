#include "comm/portdevice.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Device files are stood in for by plain files: only the links matter.
class TestPortDevice : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    QString path(const QString &name) const { return m_dir.filePath(name); }
    void link(const QString &target, const QString &name)
    {
        QFile::remove(path(name));
        QVERIFY(QFile::link(path(target), path(name)));
    }

private Q_SLOTS:
    void init()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("by-id")));
        for (const char *dev : {"pts-a", "pts-b", "pts-c"}) {
            QFile f(path(QLatin1String(dev)));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
    }
    void cleanup()
    {
        QVERIFY(m_dir.remove());
        m_dir = QTemporaryDir();
    }

    // What "管理１" offers: every adapter under its stable name, in order.
    void presentAdaptersByStableName()
    {
        link(QStringLiteral("pts-b"), QStringLiteral("by-id/usb-FTDI_B-if00-port0"));
        link(QStringLiteral("pts-a"), QStringLiteral("by-id/usb-FTDI_A-if00-port0"));
        QCOMPARE(PortDevice::present(path(QStringLiteral("by-id"))),
                 (QStringList{path(QStringLiteral("by-id/usb-FTDI_A-if00-port0")),
                              path(QStringLiteral("by-id/usb-FTDI_B-if00-port0"))}));
        QCOMPARE(PortDevice::present(path(QStringLiteral("no-such-dir"))), QStringList());
    }

    // The machine's own ports: those that answer, in number order (ttyS10
    // after ttyS2); a pseudo-terminal or a plain file is no UART.
    void builtInPortsThatAnswer()
    {
        for (const char *dev : {"ttyS0", "ttyS1", "ttyS2", "ttyS10", "ttyUSB0"}) {
            QFile f(path(QLatin1String(dev)));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        const auto answers = [](const QString &d) { return !d.endsWith(QLatin1String("S1")); };
        QCOMPARE(PortDevice::builtIn(m_dir.path(), answers),
                 (QStringList{path(QStringLiteral("ttyS0")), path(QStringLiteral("ttyS2")),
                              path(QStringLiteral("ttyS10"))}));
        QVERIFY(!PortDevice::isUart(path(QStringLiteral("ttyS0"))));
        QVERIFY(!PortDevice::isUart(QStringLiteral("/dev/ptmx")));
        QVERIFY(!PortDevice::isUart(path(QStringLiteral("no-such-port"))));
    }

    void portNumberIsTheUsbAdapter_data()
    {
        QTest::addColumn<int>("portNo");
        QTest::addColumn<QString>("device");
        QTest::newRow("1") << 1 << QStringLiteral("/dev/ttyUSB0");
        QTest::newRow("3") << 3 << QStringLiteral("/dev/ttyUSB2");
    }
    void portNumberIsTheUsbAdapter()
    {
        QFETCH(int, portNo);
        QFETCH(QString, device);
        QCOMPARE(PortDevice::forPortNo(portNo), device);
    }

    void withoutStableNameTheDeviceItself()
    {
        link(QStringLiteral("pts-a"), QStringLiteral("ttyUSB0"));
        PortDevice finder(path(QStringLiteral("by-id")));
        QCOMPARE(finder.resolve(path(QStringLiteral("ttyUSB0"))), path(QStringLiteral("ttyUSB0")));
        QCOMPARE(finder.resolve(path(QStringLiteral("missing"))), path(QStringLiteral("missing")));
    }

    // The decoder's adapter is pulled and comes back as ttyUSB1 while another
    // adapter takes ttyUSB0: the port follows the decoder's adapter.
    void followsTheAdapterAcrossReplugs()
    {
        const QString ours = QStringLiteral("by-id/usb-Kyte_Decoder_A1-if00-port0");
        link(QStringLiteral("pts-a"), QStringLiteral("ttyUSB0"));
        link(QStringLiteral("pts-a"), ours);
        PortDevice finder(path(QStringLiteral("by-id")));
        const QString configured = path(QStringLiteral("ttyUSB0"));
        QCOMPARE(finder.resolve(configured), path(ours));

        QFile::remove(configured);
        QFile::remove(path(ours));
        QCOMPARE(finder.resolve(configured), configured); // unplugged: nothing better to offer

        link(QStringLiteral("pts-b"), QStringLiteral("ttyUSB1"));
        link(QStringLiteral("pts-b"), ours);
        link(QStringLiteral("pts-c"), QStringLiteral("ttyUSB0"));
        link(QStringLiteral("pts-c"), QStringLiteral("by-id/usb-Other_GPS-if00-port0"));
        QCOMPARE(finder.resolve(configured), path(ours));

        // While ours is away the configured device is all there is.
        QFile::remove(path(ours));
        QCOMPARE(finder.resolve(configured), path(QStringLiteral("by-id/usb-Other_GPS-if00-port0")));
        link(QStringLiteral("pts-b"), ours);
        QCOMPARE(finder.resolve(configured), path(ours));
    }
};

QTEST_APPLESS_MAIN(TestPortDevice)
#include "tst_portdevice.moc"
