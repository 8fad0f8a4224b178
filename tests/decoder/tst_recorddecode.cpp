/*
 * Checks decodeRecord, which turns one TAB-separated record into a passing with a transponder code
 * and a time in milliseconds, and the TimeBase it shares across calls. The first timed record sets
 * the base when it is empty, and later records are measured from it; a local clock takes base 0,
 * while seconds since 1970 take the start of a day. Other rows cover what gets dropped: bad or
 * short codes, times that are empty, signed, malformed or too large, and hit and strength readings
 * that are missing or not numbers.
 */
#include "decoder/recorddecode.h"

#include <QDateTime>
#include <QTest>
#include <QTimeZone>

class TestRecordDecode : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void decode_data()
    {
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<qint64>("baseIn"); // -1: empty
        QTest::addColumn<bool>("passing");
        QTest::addColumn<QString>("tpid");
        QTest::addColumn<qint64>("ms");
        QTest::addColumn<qint64>("baseOut");

        // clang-format off
        QTest::newRow("local clock sets base 0") << QByteArray("5\t1234567\t27545.678\t12\t80\t") << -1LL << true << "1234567" << 27545678LL << 0LL;
        // 1324652400 plus 32400 is a multiple of 86400, so the base is a day start at UTC+9;
        // 1324712345.5 lies 59945.5 s past it, which gives 59945500 ms.
        QTest::newRow("absolute clock sets a day base") << QByteArray("5\t1234567\t1324712345.5\t12\t80\t") << -1LL << true << "1234567" << 59945500LL << 1324652400LL;
        // The first record of an absolute clock sets the base and keeps its
        // milliseconds exactly as later records on that base do.
        QTest::newRow("absolute first record exact") << QByteArray("5\t1234567\t1797093947.288\t") << -1LL << true << "1234567" << 92747288LL << 1797001200LL;
        QTest::newRow("same time on that base") << QByteArray("5\t1234567\t1797093947.288\t") << 1797001200LL << true << "1234567" << 92747288LL << 1797001200LL;
        // The time is truncated, not rounded: the sixteen nines yield 12999, not 13000.
        QTest::newRow("more digits than ms") << QByteArray("5\t1234567\t12.9999999999999999\t") << -1LL << true << "1234567" << 12999LL << 0LL;
        QTest::newRow("later time on that base") << QByteArray("6\t1234567\t1324712346.25\t12\t80\t") << 1324652400LL << true << "1234567" << 59946250LL << 1324652400LL;
        QTest::newRow("whole seconds on that base") << QByteArray("6\t1234567\t1324712346\t") << 1324652400LL << true << "1234567" << 59946000LL << 1324652400LL;
        // With base 27000 already set, 27545.678 is 545.678 s past it, so the result is 545678 ms
        // and the base stays.
        QTest::newRow("fraction kept as sent") << QByteArray("5\t1234567\t27545.678\t") << 27000LL << true << "1234567" << 545678LL << 27000LL;
        // A record cut short of its time's TAB has no time: timed at 0 it broke the run.
        QTest::newRow("time without a TAB after it") << QByteArray("5\t1234567\t27545.678") << -1LL << false << "" << 0LL << -1LL;
        QTest::newRow("empty time") << QByteArray("5\t1234567\t\t12\t80\t") << -1LL << false << "" << 0LL << -1LL;
        // A rejected record leaves a base that is already set as it was.
        QTest::newRow("a point for a time") << QByteArray("5\t1234567\t.\t") << 27000LL << false << "" << 0LL << 27000LL;
        QTest::newRow("truncated to whole ms") << QByteArray("5\t1234567\t12.3456\t") << -1LL << true << "1234567" << 12345LL << 0LL;
        // 0.29 must give 290; the nearest double lies just below 0.29, so multiplying it by 1000
        // and truncating would give 289.
        QTest::newRow("15 digits before truncating") << QByteArray("5\t1234567\t0.29\t") << -1LL << true << "1234567" << 290LL << 0LL;
        // Four digits are accepted when the code is 9991, although a four-digit 1234 is dropped.
        QTest::newRow("9991 counts") << QByteArray("5\t9991\t10.5\t") << -1LL << true << "9991" << 10500LL << 0LL;
        // A code longer than 7 keeps its first 7 digits.
        QTest::newRow("long code cut to 7") << QByteArray("5\t12345678\t10.5\t") << -1LL << true << "1234567" << 10500LL << 0LL;
        QTest::newRow("letters in the code") << QByteArray("5\t12A4567\t10.5\t") << -1LL << false << "" << 0LL << -1LL;
        QTest::newRow("noise byte in the code") << QByteArray("5\t1234\x8f" "567\t10.5\t") << -1LL << false << "" << 0LL << -1LL;
        QTest::newRow("short code dropped") << QByteArray("5\t1234\t10.5\t") << -1LL << false << "" << 0LL << -1LL;
        QTest::newRow("status line dropped") << QByteArray("#status") << -1LL << false << "" << 0LL << -1LL;
        QTest::newRow("letters in the time") << QByteArray("5\t1234567\t12a.5\t") << -1LL << false << "" << 0LL << -1LL;
        QTest::newRow("two points") << QByteArray("5\t1234567\t1.2.3\t") << -1LL << false << "" << 0LL << -1LL;
        // Forty nines overflow 64-bit milliseconds, and the record is dropped rather than wrapped.
        QTest::newRow("time beyond 64-bit ms") << (QByteArray("5\t1234567\t") + QByteArray(40, '9') + "\t") << -1LL << false << "" << 0LL << -1LL;
        QTest::newRow("signed time") << QByteArray("5\t1234567\t-5\t") << -1LL << false << "" << 0LL << -1LL;
        // clang-format on
    }
    void decode()
    {
        QFETCH(QByteArray, record);
        QFETCH(qint64, baseIn);
        QFETCH(bool, passing);
        QFETCH(QString, tpid);
        QFETCH(qint64, ms);
        QFETCH(qint64, baseOut);
        TimeBase base;
        if (baseIn >= 0)
            base.set(baseIn);
        const std::optional<DecodedPassing> p = decodeRecord(record, base);
        QCOMPARE(p.has_value(), passing);
        if (passing) {
            QCOMPARE(p->tpid, tpid);
            QCOMPARE(p->ms, ms);
        }
        // Maps an empty base to -1 so that it compares with baseOut.
        QCOMPARE(base.isEmpty() ? -1 : base.seconds(), baseOut);
    }

    // A decoder on GPS time counts seconds since 1970 UTC. The program may be
    // started (and so take its base) at any hour: before 09:00 JST the UTC
    // date is still yesterday's, which once moved the whole day by 24 hours.
    void absoluteClockTakesTheTimingDay_data()
    {
        QTest::addColumn<QTime>("firstRecordAt"); // JST, the start's first record
        QTest::newRow("restart at 08:59") << QTime(8, 59);
        QTest::newRow("restart at 09:01") << QTime(9, 1);
        QTest::newRow("restart at 00:00:30") << QTime(0, 0, 30);
        QTest::newRow("restart at 23:59") << QTime(23, 59);
    }
    void absoluteClockTakesTheTimingDay()
    {
        QFETCH(QTime, firstRecordAt);
        const QDate day(2026, 12, 13);
        // QTimeZone(32400) is a fixed UTC+9 offset, so 08:59 on this day is 23:59 UTC on the day
        // before.
        const auto decoderSeconds = [&day](const QTime &jst) {
            return QDateTime(day, jst, QTimeZone(32400)).toSecsSinceEpoch();
        };
        const auto record = [&](const QTime &jst) {
            return QByteArray("5\t1234567\t") + QByteArray::number(decoderSeconds(jst)) + ".250\t";
        };
        TimeBase base;
        // The third argument names the timing day, and the base comes from it rather than from the
        // UTC date of the first record.
        const std::optional<DecodedPassing> first = decodeRecord(record(firstRecordAt), base, day);
        QVERIFY(first);
        QCOMPARE(first->ms, firstRecordAt.msecsSinceStartOfDay() + 250);
        const std::optional<DecodedPassing> later = decodeRecord(record(QTime(10, 0)), base, day);
        QVERIFY(later);
        // The 10:00 record is measured from the same base, whatever hour set it.
        QCOMPARE(later->ms, QTime(10, 0).msecsSinceStartOfDay() + 250);
        QCOMPARE(base.seconds(), absoluteDayBase(day));
    }

    // Fields 6 and 7, hits and strength, when both are there as numbers.
    void readings_data()
    {
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<int>("hits"); // -1: none
        QTest::addColumn<int>("strength");
        QTest::newRow("both") << QByteArray("5\t1234567\t100.5\t12\t80\t") << 12 << 80;
        // Without the TAB after it the strength is not taken, and then hits is not taken either.
        QTest::newRow("strength without a TAB after it") << QByteArray("5\t1234567\t100.5\t12\t80") << -1 << -1;
        QTest::newRow("none") << QByteArray("5\t1234567\t100.5\t") << -1 << -1;
        QTest::newRow("not numbers") << QByteArray("5\t1234567\t100.5\tx\t80\t") << -1 << -1;
        // 99999999999 is beyond int, so the readings are dropped as a pair.
        QTest::newRow("too long to be one") << QByteArray("5\t1234567\t100.5\t12\t99999999999\t") << -1 << -1;
    }
    void readings()
    {
        QFETCH(QByteArray, record);
        QFETCH(int, hits);
        QFETCH(int, strength);
        TimeBase base;
        const std::optional<DecodedPassing> p = decodeRecord(record, base);
        QVERIFY(p);
        QCOMPARE(p->ms, qint64(100500)); // timed whatever the readings
        // A signal is present only when both readings parsed.
        QCOMPARE(p->signal.has_value(), hits >= 0);
        if (p->signal) {
            QCOMPARE(p->signal->hits, hits);
            QCOMPARE(p->signal->strength, strength);
        }
    }
};

QTEST_APPLESS_MAIN(TestRecordDecode)
#include "tst_recorddecode.moc"
