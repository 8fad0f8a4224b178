/*
 * Checks the exact bytes the DecoderCommands builders send: each command begins with \x01 and '?',
 * carries comma-separated fields and ends with CR LF. The clock command sends seconds since
 * midnight, so 09:05:07 gives 9×3600 + 5×60 + 7 = 32707, and 13:00 gives 46800. Without a decoder
 * ID the clock still goes out with an empty field, while both protocol commands give an empty byte
 * array.
 */
#include "decoder/decodercommands.h"

#include <QTest>

class TestDecoderCommands : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void bytes_data()
    {
        QTest::addColumn<QByteArray>("sent");
        QTest::addColumn<QByteArray>("expected");
        // clang-format off
        QTest::newRow("start-up protocol") << DecoderCommands::protocolStartup(QStringLiteral("101")) << QByteArray("\x01?,101,0,37,0,\r\n");
        QTest::newRow("start-up clock before any line") << DecoderCommands::clock(QByteArray(), QTime(9, 5, 7)) << QByteArray("\x01?,,0,9,32707,\r\n");
        QTest::newRow("time set after decoder 101 spoke") << DecoderCommands::clock("101", QTime(13, 0, 0)) << QByteArray("\x01?,101,0,9,46800,\r\n");
        QTest::newRow("midnight") << DecoderCommands::clock("101", QTime(0, 0, 0)) << QByteArray("\x01?,101,0,9,0,\r\n");
        QTest::newRow("manual protocol") << DecoderCommands::protocolManual(QStringLiteral("101"), QStringLiteral("3")) << QByteArray("\x01?,101,0,37,3,5291893\r\n");
        QTest::newRow("no decoder ID: no start-up protocol") << DecoderCommands::protocolStartup(QString()) << QByteArray();
        QTest::newRow("no decoder ID: no manual protocol") << DecoderCommands::protocolManual(QString(), QStringLiteral("3")) << QByteArray();
        // clang-format on
    }
    void bytes()
    {
        QFETCH(QByteArray, sent);
        QFETCH(QByteArray, expected);
        QCOMPARE(sent, expected);
    }
};

QTEST_APPLESS_MAIN(TestDecoderCommands)
#include "tst_decodercommands.moc"
