#include "decoder/recordreader.h"

#include <QTest>

namespace {
const QByteArray kLine = "x\t101\t5\t1234567\t27545.678\t12\t80\t\r\n";
const QByteArray kRecord = "5\t1234567\t27545.678\t12\t80\t";
} // namespace

class TestRecordReader : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void lineInTwoChunks_data()
    {
        QTest::addColumn<int>("split");
        for (int i = 0; i <= kLine.size(); ++i)
            QTest::addRow("split at %d", i) << i;
    }
    // Wherever the port cuts the line, exactly one record comes out.
    void lineInTwoChunks()
    {
        QFETCH(int, split);
        RecordReader r;
        r.receive(kLine.left(split));
        r.receive(kLine.mid(split));
        QCOMPARE(r.records(), RecordQueue{kRecord});
        QCOMPARE(r.lastDecoderId(), QByteArray("101"));
        QCOMPARE(r.rawMonitor(), QList<QByteArray>{kLine.left(kLine.size() - 2)});
        // Split between CR and LF, the LF waits in front of the next line.
        QCOMPARE(r.pending(), split == kLine.size() - 1 ? QByteArray("\n") : QByteArray());
        QVERIFY(r.isReceiving());
    }

    // Noise without a line end in front of a record: the text before the
    // record's SOH is a fragment, counted as noise, and the record is read.
    void fragmentBeforeARecord_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<RecordQueue>("records");
        QTest::addColumn<int>("noise");
        const QByteArray record = "\x01@\t101\t7\t1000001\t36000.125\t30\t99\t\r\n";
        const RecordQueue one{"7\t1000001\t36000.125\t30\t99\t"};
        QTest::newRow("line noise") << QByteArray("\x7f\xfe#~") + record << one << 1;
        QTest::newRow("a record cut short") << QByteArray("\x01@\t101\t6\t100") + record << one << 1;
        QTest::newRow("two fragments in one line") << QByteArray("zz\x01@\t1\x01@\t") + record << one << 1;
        QTest::newRow("a clean record") << record << one << 0;
        QTest::newRow("the LF of a chunk's last CR") << QByteArray("\n") + record << one << 0;
        QTest::newRow("a noise line on its own")
            << QByteArray("\x7f\xfe#~\r\n") + record << RecordQueue{"\x7f\xfe#~", one[0]} << 1;
        QTest::newRow("a status line is no noise") << QByteArray("\x01#\t101\t8\t0\t36001.000\t12\t\r\n") + record
                                                   << RecordQueue{"8\t0\t36001.000\t12\t", one[0]} << 0;
    }
    void fragmentBeforeARecord()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(RecordQueue, records);
        QFETCH(int, noise);
        RecordReader r;
        r.receive(bytes);
        QCOMPARE(r.records(), records);
        QCOMPARE(r.noiseCount(), qint64(noise));
        QCOMPARE(r.passingCount(), qint64(1));
        QCOMPARE(r.lastDecoderId(), QByteArray("101"));
    }

    // A CR ending a chunk: its LF lands in the next line's first field, which
    // is never used, so the next record is unharmed.
    void crAtEndOfChunk()
    {
        RecordReader r;
        r.receive(kLine.left(kLine.size() - 1));
        r.receive("\n" + kLine);
        QCOMPARE(r.records(), (RecordQueue{kRecord, kRecord}));
    }

    void decoderId_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QByteArray>("id");
        QTest::addColumn<QByteArray>("record");
        QTest::newRow("full line") << QByteArray("x\t202\trest\t") << QByteArray("202") << QByteArray("rest\t");
        QTest::newRow("ends after the first TAB: unchanged") << QByteArray("x\t") << QByteArray("101") << QByteArray();
        QTest::newRow("no second TAB: emptied") << QByteArray("x\t9") << QByteArray() << QByteArray("9");
        QTest::newRow("no TAB at all: queued whole") << QByteArray("#status") << QByteArray() << QByteArray("#status");
        QTest::newRow("ends after the second TAB") << QByteArray("x\t303\t") << QByteArray("303") << QByteArray();
    }
    void decoderId()
    {
        QFETCH(QByteArray, line);
        QFETCH(QByteArray, id);
        QFETCH(QByteArray, record);
        RecordReader r;
        r.receive(kLine);
        r.receive(line + "\r\n");
        QCOMPARE(r.lastDecoderId(), id);
        QCOMPARE(r.records().size(), 2);
        QCOMPARE(r.records().last(), record);
    }

    void monitorKeepsLast18Lines()
    {
        RecordReader r;
        QByteArray burst;
        for (int i = 0; i < 25; ++i)
            burst += "x\t" + QByteArray::number(i) + "\t5\t1234567\t1.0\t\r\n";
        r.receive(burst);
        QCOMPARE(r.rawMonitor().size(), RecordReader::kMonitorLines);
        QCOMPARE(r.rawMonitor().first(), QByteArray("x\t7\t5\t1234567\t1.0\t"));
        QCOMPARE(r.records().size(), 25);
    }

    // An empty line must not hold back the complete passings behind it.
    void emptyLineDoesNotDelayTheRest()
    {
        RecordReader r;
        r.receive(kLine + "\r\n" + kLine);
        QCOMPARE(r.records().size(), 2);
        QVERIFY(r.pending().isEmpty());
    }

    void notReceivingBeforeTheFirstEvent()
    {
        RecordReader r;
        QVERIFY(!r.isReceiving());
        r.receive("partial");
        QVERIFY(r.isReceiving());
        QVERIFY(r.records().isEmpty());
    }

    // Noise that never ends a line must not grow the buffer for ever; the
    // cut-off head shows in the monitor and the line after it is read.
    void heldUntilTheClock_data()
    {
        QTest::addColumn<int>("split"); // where the clock command falls in the second line
        for (int i = 0; i <= kLine.size(); ++i)
            QTest::addRow("clock after %d bytes of the second line", i) << i;
    }
    // Lines that complete before the clock command are shown, not queued, and
    // counted when they carry a passing; a line begun before it is held too.
    void heldUntilTheClock()
    {
        QFETCH(int, split);
        const QByteArray status = "#\t101\t6\t0\t5.100\t3\t\r\n";
        RecordReader r;
        r.holdUntilClock();
        r.receive(kLine + status + kLine.left(split));
        r.clockSet();
        r.receive(kLine.mid(split) + kLine);
        QVERIFY(!r.isHolding());
        // Any byte of the second line before the clock holds it back too.
        const bool begun = split > 0;
        QCOMPARE(r.records().size(), begun ? 1 : 2);
        QCOMPARE(r.heldPassings(), begun ? 2 : 1);
        QCOMPARE(r.rawMonitor().size(), 4);
        QCOMPARE(r.lineCount(), 4);
        QCOMPARE(r.lastDecoderId(), QByteArray("101"));
    }

    void cutAtUnplug_data()
    {
        QTest::addColumn<int>("cut"); // bytes of the line that got through before the unplug
        QTest::addColumn<bool>("clockFollows");
        for (const bool clock : {true, false})
            for (int i = 1; i < kLine.size() - 1; ++i)
                QTest::addRow("%s, cut after %d bytes", clock ? "clock set" : "GPS", i) << i << clock;
    }
    // The adapter pulled mid-record and plugged in again: the cut bytes are a
    // fragment, and the first whole record of the new connection is timed.
    void cutAtUnplug()
    {
        QFETCH(int, cut);
        QFETCH(bool, clockFollows);
        RecordReader r;
        r.receive(kLine + kLine.left(cut));
        r.records().clear();
        r.newConnection();
        if (clockFollows) {
            r.holdUntilClock();
            r.clockSet();
        }
        r.receive(kLine);
        QCOMPARE(r.records(), RecordQueue{kRecord});
        QCOMPARE(r.noiseCount(), 1);
        QCOMPARE(r.rawMonitor().last(), kLine.left(kLine.size() - 2));
        QCOMPARE(r.rawMonitor().at(r.rawMonitor().size() - 2), kLine.left(cut));
    }

    void endlessLineIsBounded()
    {
        RecordReader r;
        const QByteArray noise(5000, 'z');
        r.receive(noise);
        QCOMPARE(r.pending().size(), RecordReader::kMaxLineBytes);
        QCOMPARE(r.rawMonitor().size(), 1);
        QCOMPARE(r.rawMonitor().first().size(), 5000 - RecordReader::kMaxLineBytes);
        r.receive("\r\n" + kLine);
        QCOMPARE(r.records().last(), kRecord);
        QCOMPARE(r.lastDecoderId(), QByteArray("101"));
    }
};

QTEST_APPLESS_MAIN(TestRecordReader)
#include "tst_recordreader.moc"
