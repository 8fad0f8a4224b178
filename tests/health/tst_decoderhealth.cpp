// The decoder's counts: noise rate over the last minute, resets seen.
#include "health/decoderhealth.h"

#include <QTest>

class TestDecoderHealth : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void noiseWarning_data()
    {
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("noise");
        QTest::addColumn<bool>("warning");
        QTest::newRow("quiet") << 100 << 0 << false;
        QTest::newRow("5 % is still fine") << 100 << 5 << false;
        QTest::newRow("6 %") << 100 << 6 << true;
        QTest::newRow("too few lines to judge") << 10 << 5 << false;
    }
    void noiseWarning()
    {
        QFETCH(int, lines);
        QFETCH(int, noise);
        QFETCH(bool, warning);
        DecoderHealth h;
        for (int i = 0; i < lines; ++i)
            h.linesReceived(1000 + i * 100, 1, i < noise ? 1 : 0, i < noise ? 0 : 1);
        const qint64 now = 1000 + lines * 100;
        QCOMPARE(h.noiseWarning(now), warning);
        QCOMPARE(h.noise(), qint64(noise));
        QCOMPARE(h.records(), qint64(lines - noise));
        // A minute later the noise is forgotten; the totals stay.
        QVERIFY(!h.noiseWarning(now + DecoderHealth::kWindowMs));
        QCOMPARE(h.linesPerMinute(now + DecoderHealth::kWindowMs), 0);
        QCOMPARE(h.noise(), qint64(noise));
    }

    void linesPerMinuteAndAge()
    {
        DecoderHealth h;
        QCOMPARE(h.lastRecordAgeMs(5000), qint64(-1));
        h.linesReceived(0, 3, 0, 2);
        h.linesReceived(30000, 2, 1, 1);
        h.linesReceived(50000, 1, 1, 0); // noise only: no record
        QCOMPARE(h.linesPerMinute(55000), 6);
        QCOMPARE(h.linesPerMinute(75000), 3);
        QCOMPARE(h.lastRecordAgeMs(55000), qint64(25000));
    }

    // The decoder's time going back is a reset; a clock set or a new day is not.
    void resets()
    {
        DecoderHealth h;
        for (qint64 t : {1000, 2000, 3000, 500, 900})
            h.passingTime(t);
        QCOMPARE(h.resets(), 1);
        h.timesRestart();
        h.passingTime(100);
        QCOMPARE(h.resets(), 1);
        h.passingTime(100); // the same time twice is no reset
        QCOMPARE(h.resets(), 1);
    }
};

QTEST_GUILESS_MAIN(TestDecoderHealth)
#include "tst_decoderhealth.moc"
