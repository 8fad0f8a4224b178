// The path from the receive event to the grids: records are processed as
// soon as the event has ended (not at the next Timer1 tick), never while the
// voice speaks (Timer1 stopped), and the live lists are re-opened at most
// every 100 ms, so a burst shows together.
#include "common/clock.h"
#include "datafolder.h"
#include "db/tableupdate.h"
#include "live/livelists.h"
#include "live/timingcontroller.h"
#include "queries/displayqueries.h"
#include "settings/settings.h"
#include "testdb.h"

#include <QElapsedTimer>
#include <QSqlQueryModel>
#include <QTest>

namespace {

// A controller started on a day with one rider, 山田 on 1000001.
struct Started {
    TestDb t;
    Settings s;
    const FixedClock clock{QDateTime(QDate(2026, 12, 11), QTime(10, 0))};
    TimingController c{s, t.db(), clock, SpokenLanguage::Japanese};

    Started()
    {
        tableupdate(t.db());
        t.exec(QStringLiteral("insert into puser (tpid,uname,unamek,tpno,payd,syori,kdp) "
                              "values ('1000001','山田','ﾔﾏﾀﾞ',1,'Y','Y','0')"));
        c.start();
    }
};

} // namespace

class TestTimingController : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void processedRightAfterTheReceiveEvent()
    {
        Started day;
        TestDb &t = day.t;
        TimingController &c = day.c;
        c.timer1().start(60000); // no tick in this test: only the receive path
        c.receive(decoderLine("1000001", 36000));
        QCOMPARE(c.reader().records().size(), 1); // not inside the receive event
        QCoreApplication::processEvents();
        QCOMPARE(c.reader().records().size(), 0);
        QCOMPARE(t.count(QStringLiteral("select count(*) from practice")), 1);

        // The voice speaks (Timer1 stopped): the record waits for it.
        c.timer1().stop();
        c.receive(decoderLine("1000001", 36012));
        // The same turn of the event loop that timed the first one above.
        QCoreApplication::processEvents();
        QCOMPARE(c.reader().records().size(), 1);
        c.timer1().start(1);
        QTRY_COMPARE(c.reader().records().size(), 0);
        QCOMPARE(t.count(QStringLiteral("select count(*) from practice")), 2);
        c.close();
    }

    void gridsAtMostEveryHundredMs()
    {
        Started day;
        TestDb &t = day.t;
        TimingController &c = day.c;
        LiveLists lists(c);
        lists.show(LiveLists::List::Passings, MeasurementQueries::passingList(false, c.today()));
        const QSqlQueryModel *grid = lists.list(LiveLists::List::Passings).model();
        QElapsedTimer since;
        since.start();
        c.receive(decoderLine("1000001", 36000));
        QCoreApplication::processEvents();
        QCOMPARE(grid->rowCount(), 1); // the first at once
        c.receive(decoderLine("1000001", 36012));
        QCoreApplication::processEvents();
        c.receive(decoderLine("1000001", 36024));
        QCoreApplication::processEvents();
        QCOMPARE(t.count(QStringLiteral("select count(*) from practice")), 3);
        if (since.elapsed() < LiveLists::kRefreshEveryMs - 20)
            QCOMPARE(grid->rowCount(), 1); // stored, shown with the next refresh
        QTRY_COMPARE_WITH_TIMEOUT(grid->rowCount(), 3, 300);
        QVERIFY(since.elapsed() >= LiveLists::kRefreshEveryMs);
        c.close();
    }
};

QTEST_GUILESS_MAIN(TestTimingController)
#include "tst_timingcontroller.moc"
