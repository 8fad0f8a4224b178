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

    // A dropped record ends the tick; what follows it waits for the next one.
    void droppedRecordEndsTheTick()
    {
        Day d;
        d.reader.receive(decoderLine("1000001", 100) + decoderLine("1234", 101) + decoderLine("1000002", 102));
        QCOMPARE(d.session.ambdataset(d.reader, d.base), 1);
        QCOMPARE(d.reader.records().size(), 1);
        QCOMPARE(d.session.ambdataset(d.reader, d.base), 1);
        QVERIFY(d.reader.records().isEmpty());
        QCOMPARE(d.stored(), 2);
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
