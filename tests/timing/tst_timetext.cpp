/*
 * Checks the text forms of a time in milliseconds through QTest's data-driven pairs: each *_data
 * slot declares columns and rows, and the slot of the same name runs once per row, fetching that
 * row and comparing. timeText right-aligns a running time to twelve characters and shows only the
 * units it needs, growing past twelve only from 100 hours on. clockText always prints hours,
 * minutes and seconds, zero-padded. Both are called with int and qint64 values, and a negative
 * time gets its minus sign in front of the digits.
 */
#include "timing/timetext.h"

#include <QTest>

class TestTimeText : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void timeText_data()
    {
        QTest::addColumn<int>("ms");
        QTest::addColumn<QString>("text");
        // Under a minute only seconds and milliseconds show, padded on the left to twelve
        // characters so the point stays at index 8.
        QTest::newRow("zero") << 0 << QStringLiteral("       0.000");
        QTest::newRow("9 ms") << 9 << QStringLiteral("       0.009");
        QTest::newRow("90 ms") << 90 << QStringLiteral("       0.090");
        QTest::newRow("999 ms") << 999 << QStringLiteral("       0.999");
        QTest::newRow("1 s") << 1000 << QStringLiteral("       1.000");
        QTest::newRow("S.FFF") << 5123 << QStringLiteral("       5.123");
        QTest::newRow("SS.FFF") << 45123 << QStringLiteral("      45.123");
        QTest::newRow("59.999") << 59999 << QStringLiteral("      59.999");
        QTest::newRow("1 min") << 60000 << QStringLiteral("    1:00.000");
        QTest::newRow("M:SS.FFF") << 307123 << QStringLiteral("    5:07.123");
        QTest::newRow("MM:SS.FFF") << 2707123 << QStringLiteral("   45:07.123");
        QTest::newRow("59:59.999") << 3599999 << QStringLiteral("   59:59.999");
        // Hours show from 3,600,000 ms, again with minutes and seconds zero-padded.
        QTest::newRow("1 h") << 3600000 << QStringLiteral(" 1:00:00.000");
        QTest::newRow("H:MM:SS.FFF") << 3907123 << QStringLiteral(" 1:05:07.123");
        QTest::newRow("10 h") << 36000000 << QStringLiteral("10:00:00.000");
        QTest::newRow("HH:MM:SS.FFF") << 43507123 << QStringLiteral("12:05:07.123");
        // From 100 h the hours take three digits and the text grows to thirteen characters rather
        // than being cut.
        QTest::newRow("100 h grows") << 360000000 << QStringLiteral("100:00:00.000");
        // 2,147,483,647 ms is 596 h (2,145,600,000 ms), 31 min (1,860,000 ms) and 23.647 s.
        QTest::newRow("largest") << 2147483647 << QStringLiteral("596:31:23.647");
        // Struck-out consecutive-lap times.
        QTest::newRow("negative seconds") << -5123 << QStringLiteral("      -5.123");
        QTest::newRow("negative minutes") << -307123 << QStringLiteral("   -5:07.123");
        // The minus sign stands before the leading 0 even when no whole second has passed.
        QTest::newRow("negative below 1 s") << -90 << QStringLiteral("      -0.090");
        // The int minimum has no positive int counterpart, yet its magnitude of 2,147,483,648 ms
        // prints whole.
        QTest::newRow("smallest") << int(-2147483647 - 1) << QStringLiteral("-596:31:23.648");
    }
    void timeText()
    {
        QFETCH(int, ms);
        QFETCH(QString, text);
        // The leading :: reaches the free function, which this slot of the same name would
        // otherwise hide.
        QCOMPARE(::timeText(ms), text);
    }

    // A decoder clock run wild goes past 2^31 ms; such a time prints as it
    // is, neither wrapped negative nor as zero.
    void beyond32Bits_data()
    {
        QTest::addColumn<qint64>("ms");
        QTest::addColumn<QString>("duration");
        QTest::addColumn<QString>("clock");
        // clang-format off
        QTest::newRow("2^31") << (qint64(1) << 31) << QStringLiteral("596:31:23.648") << QStringLiteral("596:31:23.648");
        // 4,294,967,297 ms is 1193 h (4,294,800,000 ms), 2 min and 47.297 s.
        QTest::newRow("2^32 + 1") << (qint64(1) << 32) + 1 << QStringLiteral("1193:02:47.297") << QStringLiteral("1193:02:47.297");
        QTest::newRow("a trillion") << qint64(1000000000000) << QStringLiteral("277777:46:40.000") << QStringLiteral("277777:46:40.000");
        QTest::newRow("negative beyond") << -(qint64(1) << 31) - 1 << QStringLiteral("-596:31:23.649") << QStringLiteral("-596:31:23.649");
        // clang-format on
    }
    void beyond32Bits()
    {
        QFETCH(qint64, ms);
        QTEST(::timeText(ms), "duration");
        // Past 99 hours the two functions give the same text.
        QTEST(::clockText(ms), "clock");
    }

    // Announcements cut the units out by position, whatever the size.
    void positionsAreFixed_data()
    {
        QTest::addColumn<int>("ms");
        QTest::newRow("seconds") << 5123;
        QTest::newRow("minutes") << 307123;
        QTest::newRow("hours") << 43507123;
    }
    void positionsAreFixed()
    {
        QFETCH(int, ms);
        const QString t = ::timeText(ms);
        QCOMPARE(t.size(), 12);
        // Fields sit at fixed indexes: hours 0–1, minutes 3–4, seconds 6–7, milliseconds 9–11; a
        // blank field trims to an empty string, which toInt reads as 0, the expected unit.
        QCOMPARE(t.mid(9, 3).toInt(), ms % 1000);
        QCOMPARE(t.mid(6, 2).trimmed().toInt(), ms / 1000 % 60);
        QCOMPARE(t.mid(3, 2).trimmed().toInt(), ms / 60000 % 60);
        QCOMPARE(t.mid(0, 2).trimmed().toInt(), ms / 3600000);
        QCOMPARE(t.at(8), u'.');
    }

    void clockText_data()
    {
        QTest::addColumn<int>("ms");
        QTest::addColumn<QString>("text");
        QTest::newRow("seconds") << 5123 << QStringLiteral("00:00:05.123");
        QTest::newRow("tens of seconds") << 45123 << QStringLiteral("00:00:45.123");
        QTest::newRow("minutes") << 307123 << QStringLiteral("00:05:07.123");
        QTest::newRow("tens of minutes") << 2707123 << QStringLiteral("00:45:07.123");
        QTest::newRow("hours") << 3907123 << QStringLiteral("01:05:07.123");
        QTest::newRow("tens of hours") << 43507123 << QStringLiteral("12:05:07.123");
        QTest::newRow("morning") << 27545678 << QStringLiteral("07:39:05.678");
        QTest::newRow("afternoon") << 59945500 << QStringLiteral("16:39:05.500");
        QTest::newRow("midnight") << 0 << QStringLiteral("00:00:00.000");
        // Hours do not wrap at 24: 86,460,000 ms is 24 h and 60 s.
        QTest::newRow("past 24 h") << 86460000 << QStringLiteral("24:01:00.000");
        // A negative time gets its minus sign in front of the zero-padded text.
        QTest::newRow("negative") << -5123 << QStringLiteral("-00:00:05.123");
    }
    void clockText()
    {
        QFETCH(int, ms);
        QFETCH(QString, text);
        QCOMPARE(::clockText(ms), text);
    }
};

QTEST_APPLESS_MAIN(TestTimeText)
#include "tst_timetext.moc"
