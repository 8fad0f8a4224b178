/*
 * Checks the Cp932 codec against fixed pairs of bytes and text. Rows of roundTrip must decode and
 * encode to exactly each other, so each row pins one mapping in both directions. Rows of
 * decodeOnly cover input that decoding accepts but encoding never produces: broken byte sequences
 * and a second byte form of one character. The last two tests cover characters the code page lacks
 * and a text long enough to span many internal chunks.
 */
#include "common/cp932.h"

#include <QTest>

class TestCp932 : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void roundTrip_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("ascii") << QByteArray("Env=1") << QStringLiteral("Env=1");
        QTest::newRow("half-width katakana") << QByteArray("\xCD\xDE\xBD\xC4\xA1") << QStringLiteral("ﾍﾞｽﾄ｡");
        QTest::newRow("kanji") << QByteArray("\x91\x49\x8E\xE8") << QStringLiteral("選手");
        // The characters where CP932 and plain Shift-JIS part ways.
        QTest::newRow("wave dash") << QByteArray("\x81\x60") << QStringLiteral("～");
        QTest::newRow("minus sign") << QByteArray("\x81\x7C") << QStringLiteral("－");
        QTest::newRow("NEC circled digit") << QByteArray("\x87\x40") << QStringLiteral("①");
        QTest::newRow("NEC company mark") << QByteArray("\x87\x8A") << QStringLiteral("㈱");
        QTest::newRow("IBM extension kanji") << QByteArray("\xFB\xFC") << QStringLiteral("髙");
    }
    void roundTrip()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        // Checking both directions makes a mapping that decodes correctly but encodes to a
        // different byte pair fail here.
        QCOMPARE(Cp932::decode(bytes), text);
        QCOMPARE(Cp932::encode(text), bytes);
    }

    void decodeOnly_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        // A lead byte with no trail byte after it yields one replacement character; the preceding
        // ASCII still comes through.
        QTest::newRow("lead byte at the end") << QByteArray("ab\x91") << QStringLiteral("ab\uFFFD");
        QTest::newRow("invalid lead byte") << QByteArray("a\xA0z") << QStringLiteral("a\uFFFDz");
        // Windows writes this kanji in the IBM rows, but the NEC-selected form reads too.
        QTest::newRow("NEC-selected IBM kanji") << QByteArray("\xEE\xE0") << QStringLiteral("髙");
    }
    void decodeOnly()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QCOMPARE(Cp932::decode(bytes), text);
    }

    // Each unencodable character becomes one '?', whatever its UTF-16 length: the emoji is a
    // surrogate pair of two QChars yet gives a single byte.
    void unencodableBecomesQuestionMark() { QCOMPARE(Cp932::encode(QStringLiteral("a😀b한")), QByteArray("a?b?")); }

    void longTextCrossesBufferBoundaries()
    {
        // 5000 copies of one full-width katakana, a double-byte character in this code page,
        // encode to 10000 bytes before the ASCII tail, so the tail shows that nothing is lost or
        // repeated where chunks meet.
        const QString text = QString(5000, QChar(0x30C6)) + QStringLiteral("end");
        QCOMPARE(Cp932::decode(Cp932::encode(text)), text);
    }
};

QTEST_APPLESS_MAIN(TestCp932)
#include "tst_cp932.moc"
