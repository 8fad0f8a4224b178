// Number fields as typed on the settings page: taken, or refused with the
// value in force kept.
#include "settings/settings.h"
#include "settings/settingsinput.h"

#include <QTest>

// Each test builds a fresh Settings, so the values compared after a refusal are the ones a new
// Settings starts with.
class TestSettingsInput : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void lapLimits_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("taken");
        QTest::newRow("whole") << "7" << true;
        QTest::newRow("decimal") << "3.5" << true;
        QTest::newRow("spaces kept as typed") << " 4 " << true;
        QTest::newRow("zero, which the file reads as the default") << "0" << false;
        QTest::newRow("negative") << "-1" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("unit typed") << "5秒" << false;
        QTest::newRow("full-width digits") << "５" << false;
    }

    void lapLimits()
    {
        QFETCH(QString, typed);
        QFETCH(bool, taken);
        Settings s;
        // The apply functions return an error text, which is empty when the input was taken. The
        // same typed text goes to both limits, so each row must be valid for both or invalid for
        // both.
        QCOMPARE(SettingsInput::applyMinLap(typed, s).isEmpty(), taken);
        QCOMPARE(SettingsInput::applyMaxLap(typed, s).isEmpty(), taken);
        // A refusal keeps the starting value, "5" for Mint and "15" for Maxt. A taken value is
        // stored exactly as typed, so " 4 " keeps its spaces.
        QCOMPARE(s.Mint, taken ? typed : QStringLiteral("5"));
        QCOMPARE(s.Maxt, taken ? typed : QStringLiteral("15"));
    }

    void wholeNumbers_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("period");   // PeriodTime after, from 300
        QTest::addColumn<int>("interval"); // every … laps after, from 1
        QTest::newRow("whole") << "240" << 240 << 240;
        QTest::newRow("zero: periods off") << "0" << 0 << 1;
        QTest::newRow("negative") << "-5" << -5 << 1;
        QTest::newRow("decimal") << "2.5" << 300 << 1;
        QTest::newRow("text") << "abc" << 300 << 1;
    }

    void wholeNumbers()
    {
        QFETCH(QString, typed);
        QFETCH(int, period);
        QFETCH(int, interval);
        Settings s;
        int every = 1;
        // Whether the period was taken is read from PeriodTime moving off its starting 300, so a
        // row typing "300" could not be told apart from a refusal.
        QCOMPARE(SettingsInput::applyPeriodTime(typed, s).isEmpty(), period != 300);
        QCOMPARE(s.PeriodTime, period);
        // The interval refuses zero and negatives that the period takes: "0" and "-5" leave every
        // at 1.
        QCOMPARE(SettingsInput::applyTotalInterval(typed, every).isEmpty(), interval != 1);
        QCOMPARE(every, interval);
    }

    void totalReading()
    {
        // readsEveryLap holds only for a full-length list of "1". One "0" at index 99, or a list
        // cut to 50 entries, makes it false.
        QStringList yomi(Settings::kYomiEntries, QStringLiteral("1"));
        QVERIFY(SettingsInput::readsEveryLap(yomi));
        yomi[99] = QStringLiteral("0");
        QVERIFY(!SettingsInput::readsEveryLap(yomi));
        QVERIFY(!SettingsInput::readsEveryLap(yomi.mid(0, 50)));
        QList<bool> ticks(Settings::kYomiEntries, true);
        ticks[4] = false;
        // yomiFromTicks writes one entry per tick, with "0" where the tick is off, so the single
        // cleared tick at index 4 gives exactly one "0".
        const QStringList written = SettingsInput::yomiFromTicks(ticks);
        QCOMPARE(written.size(), Settings::kYomiEntries);
        QCOMPARE(written.count(QStringLiteral("0")), 1);
        QCOMPARE(written[4], QStringLiteral("0"));
    }
};

QTEST_GUILESS_MAIN(TestSettingsInput)
#include "tst_settingsinput.moc"
