// The decoder journal on its own: what goes in comes back out, marks and all;
// it is in the file before what it carries is timed; it stops at its cap and
// says so; a file cut off mid-entry reads up to the cut.
#include "common/clock.h"
#include "live/decoderjournal.h"

#include <QBuffer>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QDate kDay(2026, 12, 12);

QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QList<JournalEntry> readBack(const QByteArray &bytes, bool *damaged = nullptr)
{
    QBuffer b;
    b.setData(bytes);
    b.open(QIODevice::ReadOnly);
    JournalReader r(b);
    QString why;
    if (!r.readHeader(&why))
        return {};
    QList<JournalEntry> out;
    while (const std::optional<JournalEntry> e = r.next())
        out.append(*e);
    if (damaged)
        *damaged = r.damaged();
    return out;
}

} // namespace

class TestDecoderJournal : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Decoder bytes that look like marks, or like nothing at all, stay bytes.
    void roundTrip()
    {
        QTemporaryDir dir;
        const FixedClock clock(QDateTime(kDay, QTime(10, 0)));
        const QByteArray tricky = QByteArray("\nD 10:00:00.000 5\nE 1\n\x00\xff\r", 24);
        {
            DecoderJournal j(dir.path(), kDay, clock);
            QVERIFY(j.open());
            QCOMPARE(j.path(), dir.filePath(QStringLiteral("2026-12-12.amb")));
            j.started();
            j.connected(QStringLiteral("/dev/ttyUSB0"), true);
            j.sent("clock", "\x01?,,0,9,36000,\r\n");
            j.received(tricky);
            j.received("x");
            j.disconnected("lost");
            j.closed();
        }
        const QByteArray bytes = fileBytes(dir.filePath(QStringLiteral("2026-12-12.amb")));
        QVERIFY(JournalReader::isJournal(bytes));
        QVERIFY(!JournalReader::isJournal("\x01@\t101\t1\t1000001\t36000.500\t\r\n"));
        bool damaged = true;
        const QList<JournalEntry> e = readBack(bytes, &damaged);
        QVERIFY(!damaged);
        QCOMPARE(e.size(), 7);
        QCOMPARE(e[0].kind, JournalEntry::Started);
        QCOMPARE(e[1].kind, JournalEntry::Connected);
        QVERIFY(e[1].clockFollows);
        QCOMPARE(e[1].what, QByteArray("/dev/ttyUSB0"));
        QCOMPARE(e[2].kind, JournalEntry::Sent);
        QCOMPARE(e[2].what, QByteArray("clock"));
        QCOMPARE(e[2].bytes, QByteArray("\x01?,,0,9,36000,\r\n"));
        QCOMPARE(e[3].kind, JournalEntry::Received);
        QCOMPARE(e[3].bytes, tricky);
        QCOMPARE(e[4].bytes, QByteArray("x"));
        QCOMPARE(e[5].kind, JournalEntry::Disconnected);
        QCOMPARE(e[5].what, QByteArray("lost"));
        QCOMPARE(e[6].kind, JournalEntry::Closed);
        QVERIFY(e[3].time.startsWith("10:00:0")); // hh:mm:ss.zzz
        QCOMPARE(e[3].time.size(), 12);
    }

    // The journal never holds less than the database: by the time the link
    // hands the bytes on to be timed, they are in the file, marks before them
    // included.
    void inTheFileBeforeTheRecordsAreTimed()
    {
        QTemporaryDir dir;
        const FixedClock clock(QDateTime(kDay, QTime(10, 0)));
        DecoderJournal j(dir.path(), kDay, clock);
        QVERIFY(j.open());
        j.started();
        j.connected(QStringLiteral("/dev/ttyUSB0"), true);
        j.sent("clock", "\x01?,,0,9,36000,\r\n");
        j.received("\x01@\t101\t1\t1000");
        j.received("001\t36000.500\t\r\n");
        const QList<JournalEntry> e = readBack(fileBytes(j.path()));
        QCOMPARE(e.size(), 5);
        QCOMPARE(e[3].bytes + e[4].bytes, QByteArray("\x01@\t101\t1\t1000001\t36000.500\t\r\n"));
    }

    // Garbage without end cannot fill the disk: the day's file stops at its
    // cap, with a last mark, and the owner hears of it once.
    void stopsAtTheCap()
    {
        QTemporaryDir dir;
        const FixedClock clock(QDateTime(kDay, QTime(10, 0)));
        constexpr qint64 kCap = 4096;
        DecoderJournal j(dir.path(), kDay, clock, kCap);
        QSignalSpy capped(&j, &DecoderJournal::capReached);
        QVERIFY(j.open());
        for (int i = 0; i < 1000; ++i)
            j.received(QByteArray(100, char('a' + i % 26)));
        j.flush();
        QCOMPARE(capped.count(), 1);
        QVERIFY(j.isCapped());
        const QByteArray bytes = fileBytes(j.path());
        QVERIFY2(bytes.size() <= kCap + 32, qPrintable(QString::number(bytes.size())));
        const QList<JournalEntry> e = readBack(bytes);
        QVERIFY(e.size() > 10);
        QCOMPARE(e.constLast().kind, JournalEntry::Capped);

        // The same day again (a second start): still capped, nothing added.
        DecoderJournal again(dir.path(), kDay, clock, kCap);
        QSignalSpy cappedAgain(&again, &DecoderJournal::capReached);
        QVERIFY(again.open());
        again.received("more");
        again.flush();
        QCOMPARE(cappedAgain.count(), 1);
        QCOMPARE(fileBytes(j.path()), bytes);

        // The next day starts a file of its own.
        j.rotate(kDay.addDays(1), 0, false);
        QVERIFY(!j.isCapped());
        j.received("next day");
        j.flush();
        const QList<JournalEntry> next = readBack(fileBytes(j.path()));
        QCOMPARE(j.path(), dir.filePath(QStringLiteral("2026-12-13.amb")));
        QCOMPARE(next.size(), 2);
        QCOMPARE(next[0].kind, JournalEntry::Continued);
        QCOMPARE(next[0].timeBase, std::optional<qint64>(0));
        QCOMPARE(next[1].bytes, QByteArray("next day"));
    }

    // The program died mid-write: everything before the cut reads back.
    void cutOffMidEntry_data()
    {
        QTest::addColumn<int>("cut");
        for (const int cut : {1, 5, 12, 20})
            QTest::addRow("%d bytes short", cut) << cut;
    }
    void cutOffMidEntry()
    {
        QFETCH(int, cut);
        QTemporaryDir dir;
        const FixedClock clock(QDateTime(kDay, QTime(10, 0)));
        QString path;
        {
            DecoderJournal j(dir.path(), kDay, clock);
            QVERIFY(j.open());
            path = j.path();
            j.received("first");
            j.received("second receive event");
        }
        const QByteArray bytes = fileBytes(path);
        bool damaged = false;
        const QList<JournalEntry> e = readBack(bytes.left(bytes.size() - cut), &damaged);
        QVERIFY(damaged);
        QCOMPARE(e.size(), 1);
        QCOMPARE(e[0].bytes, QByteArray("first"));
    }
};

QTEST_GUILESS_MAIN(TestDecoderJournal)
#include "tst_decoderjournal.moc"
