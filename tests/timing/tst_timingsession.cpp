#include "datafolder.h"
#include "db/sql.h"
#include "decoder/recorddecode.h"
#include "decoder/recordreader.h"
#include "settings/settings.h"
#include "testdb.h"
#include "timing/timingsession.h"

#include <QTest>

namespace {

struct Day {
    TestDb db;
    Settings settings;
    TimingSession session{db.db(), settings};
    RecordReader reader;
    TimeBase base;

    Day()
    {
        settings.Pay = 1;
        session.start(QDate(2026, 12, 11));
        for (const char *tpid : {"1000001", "1000002"})
            db.exec(QStringLiteral("insert into puser (tpid,uname,unamek,syori,payd) values (?,'R','ｱ','Y','Y')"),
                    {QString::fromLatin1(tpid)});
    }
    int stored() const { return db.count(QStringLiteral("select count(*) from practice")); }
};

} // namespace

class TestTimingSession : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void waitsForTheFirstReceiveEvent()
    {
        Day d;
        QCOMPARE(d.session.ambdataset(d.reader, d.base), 0);
    }

    // Whatever is dropped in front of it — a short code, a status line, a
    // record cut short of its time, 4 KB of noise, the same passing sent
    // twice — the good passing behind it is timed in the same tick.
    void droppedRecordsCostNoTick_data()
    {
        QTest::addColumn<QByteArray>("between");
        QTest::addColumn<int>("refused");
        QTest::addColumn<int>("duplicates");
        const QByteArray first = decoderLine("1000001", 100);
        QTest::newRow("short code") << decoderLine("1234", 101) << 0 << 0;
        QTest::newRow("status line") << QByteArray("\x01#\t101\t9\t0\t9.5\t3\t\r\n") << 0 << 0;
        QTest::newRow("time field empty") << QByteArray("\x01@\t101\t5\t1000001\t\t12\t80\t\r\n") << 1 << 0;
        QTest::newRow("no TAB after the time") << QByteArray("\x01@\t101\t5\t1000001\t101.5\r\n") << 1 << 0;
        QByteArray noise;
        for (int i = 0; i < 100; ++i)
            noise += "\x01@\t101\t5\t" + QByteArray(30, char('a' + i % 26)) + "\r\n";
        QTest::newRow("4 KB of noise lines") << noise << 0 << 0;
        QTest::newRow("the same passing again") << first << 0 << 1;
        QTest::newRow("sent three times") << first + first << 0 << 2;
    }
    void droppedRecordsCostNoTick()
    {
        QFETCH(QByteArray, between);
        Day d;
        d.reader.receive(decoderLine("1000001", 100) + between + decoderLine("1000002", 102));
        QCOMPARE(d.session.ambdataset(d.reader, d.base), 2);
        QVERIFY(d.reader.records().isEmpty());
        QCOMPARE(d.stored(), 2);
        QTEST(d.session.refused(), "refused");
        QTEST(d.session.skipped(), "duplicates");
        // Nothing was timed at 0 and nobody's run broke.
        QCOMPARE(d.db.count(QStringLiteral("select count(*) from practice where ptimev=0")), 0);
    }

    // A passing the day holds already — the decoder sent it again after the
    // program started anew — is not timed twice.
    void duplicateAcrossARestartIsDropped()
    {
        Day d;
        d.reader.receive(decoderLine("1000001", 100) + decoderLine("1000001", 110));
        QCOMPARE(d.session.ambdataset(d.reader, d.base), 2);
        d.session.close();
        d.session.start(QDate(2026, 12, 11));
        RecordReader again;
        again.receive(decoderLine("1000001", 110) + decoderLine("1000001", 120));
        QCOMPARE(d.session.ambdataset(again, d.base), 1);
        QCOMPARE(d.session.skipped(), 1);
        QCOMPARE(d.db.count(QStringLiteral("select max(lap) from practice")), 2);
    }

    // A passing the database refuses stays at the head of the queue and is
    // stored exactly once when the database takes it again.
    void refusedPassingIsKeptForTheNextTick()
    {
        Day d;
        d.reader.receive(decoderLine("1000001", 100) + decoderLine("1000002", 102));
        d.db.exec(QStringLiteral("create trigger full before insert on practice begin "
                                 "select raise(abort, 'disk full'); end"));
        QVERIFY_THROWS_EXCEPTION(DbError, d.session.ambdataset(d.reader, d.base));
        QCOMPARE(d.reader.records().size(), 2);
        QCOMPARE(d.db.count(QStringLiteral("select count(*) from sanka")), 0);
        QVERIFY(d.session.announcements().isEmpty());

        d.db.exec(QStringLiteral("drop trigger full"));
        QCOMPARE(d.session.ambdataset(d.reader, d.base), 2);
        QCOMPARE(d.stored(), 2);
        QCOMPARE(d.db.count(QStringLiteral("select count(*) from sanka")), 2);
        QCOMPARE(d.session.announcements().size(), 2);
    }
};

QTEST_GUILESS_MAIN(TestTimingSession)
#include "tst_timingsession.moc"
