/*
 * Table-driven checks of SpokenTime's readings of right-aligned time strings: lapReading and
 * totalReading split a time into a minutes piece and a seconds piece with spoken decimals, and
 * spokenTime builds one string with hours, minutes and seconds.
 */
#include "announce/spokentime.h"

#include <QTest>

class TestSpokenTime : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void lapReading_data()
    {
        QTest::addColumn<QString>("time");
        QTest::addColumn<int>("secondsOption");
        QTest::addColumn<int>("decimalsOption");
        QTest::addColumn<QString>("minutes");
        QTest::addColumn<QString>("seconds");
        // clang-format off
        QTest::newRow("all, 3 digits") << "      12.345" << 0 << 0 << "" << "12秒ｻﾝﾖﾝｺﾞｰ";
        // decimalsOption 0, 1 and 2 keep three, two and one decimal digits.
        QTest::newRow("all, 2 digits") << "      12.345" << 0 << 1 << "" << "12秒ｻﾝﾖﾝ";
        QTest::newRow("all, 1 digit") << "      12.345" << 0 << 2 << "" << "12秒ｻﾝ";
        // secondsOption 1 keeps only the units digit of the seconds.
        QTest::newRow("units only, 3 digits") << "      12.345" << 1 << 0 << "" << "2秒ｻﾝﾖﾝｺﾞｰ";
        QTest::newRow("units only, 1 digit") << "      12.345" << 1 << 2 << "" << "2秒ｻﾝ";
        QTest::newRow("single seconds digit") << "       9.050" << 0 << 0 << "" << "9秒ｾﾞﾛｺﾞｰｾﾞﾛ";
        // From one minute up with secondsOption 0, the minutes piece starts with a comma and the
        // seconds keep two digits; with option 1 the minutes are left out.
        QTest::newRow("a minute and more") << "    1:05.123" << 0 << 0 << ",1分" << "05秒ｲﾁﾆｨｻﾝ";
        QTest::newRow("a minute, units only") << "    1:05.123" << 1 << 0 << "" << "5秒ｲﾁﾆｨｻﾝ";
        QTest::newRow("whole minute") << "    1:00.500" << 0 << 0 << ",1分" << "00秒ｺﾞｰｾﾞﾛｾﾞﾛ";
        // An option outside 0 to 2 reads all three digits.
        QTest::newRow("unknown option reads all") << "      12.345" << 0 << 7 << "" << "12秒ｻﾝﾖﾝｺﾞｰ";
        // clang-format on
    }
    void lapReading()
    {
        QFETCH(QString, time);
        QFETCH(int, secondsOption);
        QFETCH(int, decimalsOption);
        const SpokenTime::Pieces p = SpokenTime::lapReading(time, secondsOption, decimalsOption);
        QTEST(p.minutes, "minutes");
        QTEST(p.seconds, "seconds");
    }

    void totalReading_data()
    {
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("minutes");
        QTest::addColumn<QString>("seconds");
        // clang-format off
        QTest::newRow("minutes") << "    2:05.678" << "2分" << "05秒ﾛｸﾅﾅﾊﾁ";
        // Zero minutes under an hour are left unsaid, and the hour is in neither piece.
        QTest::newRow("an hour: minutes 00 unsaid") << " 1:00:05.000" << "" << "05秒ｾﾞﾛｾﾞﾛｾﾞﾛ";
        QTest::newRow("seconds") << "      45.010" << "" << "45秒ｾﾞﾛｲﾁｾﾞﾛ";
        // clang-format on
    }
    void totalReading()
    {
        QFETCH(QString, time);
        const SpokenTime::Pieces p = SpokenTime::totalReading(time);
        QTEST(p.minutes, "minutes");
        QTEST(p.seconds, "seconds");
    }

    void spokenTime_data()
    {
        QTest::addColumn<QString>("time");
        QTest::addColumn<int>("words");
        QTest::addColumn<QString>("spoken");
        QTest::newRow("seconds") << "      12.345" << 3 << "12秒ｻﾝﾖﾝｺﾞｰ";
        // Each part is padded to two digits; a zero seconds part after minutes is left out.
        QTest::newRow("leading zero kept") << "       1.234" << 3 << "01秒ﾆｨｻﾝﾖﾝ";
        QTest::newRow("minutes") << "    1:05.123" << 3 << "01分05秒ｲﾁﾆｨｻﾝ";
        QTest::newRow("zero seconds unsaid") << "    1:00.500" << 3 << "01分ｺﾞｰｾﾞﾛｾﾞﾛ";
        QTest::newRow("below a second") << "       0.123" << 3 << "ｲﾁﾆｨｻﾝ";
        QTest::newRow("hours") << " 1:23:45.678" << 3 << "01時間23分45秒ﾛｸﾅﾅﾊﾁ";
        QTest::newRow("tens of hours") << "12:34:56.789" << 3 << "12時間34分56秒ﾅﾅﾊﾁｷｭｳ";
        // words is how many decimals are read as words; the rest stay digits.
        QTest::newRow("one decimal as words") << "      12.345" << 1 << "12秒ｻﾝ45";
    }
    void spokenTime()
    {
        QFETCH(QString, time);
        QFETCH(int, words);
        QTEST(SpokenTime::spokenTime(time, words), "spoken");
    }
};

// Only pure functions are called, so no application object is made.
QTEST_APPLESS_MAIN(TestSpokenTime)
#include "tst_spokentime.moc"
