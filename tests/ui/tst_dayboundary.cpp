// Midnight with the window open: the lists and the live view stay on the
// timing day until the day change archives it, and the new day's clock
// starts at 00:00. The clock is moved by hand.
#include "datafolder.h"
#include "live/livelists.h"
#include "live/runningday.h"
#include "live/timingcontroller.h"
#include "localhttp.h"
#include "settings/settings.h"
#include "ui/fonts.h"
#include "ui/tfprac.h"
#include "windowtest.h"

#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QTableView>
#include <QTemporaryDir>

namespace {

const QDate kDay(2026, 12, 11);
constexpr double kMidnight = 86400;

struct Night {
    QTemporaryDir dir;
    Settings settings;
    FixedClock clock{QDateTime(kDay, QTime(23, 59))};
    quint16 port = freeTcpPort();
    std::unique_ptr<TFprac> window;

    explicit Night(bool dayChange)
    {
        registerRiders(dir.path(), {{"1000001", "山田", "ﾔﾏﾀﾞ", "1", "Y", "0"}});
        settings.Pay = 1;
        settings.NextDay = dayChange ? 1 : 0;
        settings.WebOn = 1;
        settings.WebPort = port;
        window = std::make_unique<TFprac>(settings, dir.path(), clock, recordedSpeech());
        window->show();
        takeMessages();
        pass(kMidnight - 60); // 23:59:00
        pass(kMidnight - 50);
    }
    ~Night() { window->closeTiming(); }

    void pass(double s)
    {
        window->controller()->receive(decoderLine("1000001", s));
        window->controller()->processRecords();
        QTRY_VERIFY(!window->lists()->refreshPending());
    }
    // The passing list of the measurement screen as a page switch opens it.
    QStringList listed()
    {
        window->showPage(TFprac::Results);
        window->showPage(TFprac::Measurement);
        auto *grid = window->findChild<QTableView *>(QStringLiteral("DBGrid1"));
        const QSqlQueryModel *rows = window->lists()->list(LiveLists::List::Passings).model();
        QStringList out;
        for (int r = 0; grid && r < grid->model()->rowCount(); ++r)
            out << rows->record(r).value(QStringLiteral("ptime")).toString();
        return out;
    }
    QByteArray apiDay() { return httpBody(httpGet(port, "/api/day")); }
};

} // namespace

class TestDayBoundary : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { installFontSubstitutes(); }
    void cleanup() { takeMessages(); }

    // Without the day change the passings after midnight stay on the timing
    // day, and so do the lists and the live view.
    void withoutTheDayChange()
    {
        Night n(false);
        n.clock.set(QDateTime(kDay.addDays(1), QTime(0, 1)));
        n.pass(kMidnight + 70);
        const QStringList rows = n.listed();
        QCOMPARE(rows.size(), 3);
        QVERIFY2(rows.first().startsWith(QStringLiteral("24:01:10")), qPrintable(rows.join(u',')));
        QCOMPARE(n.window->controller()->today(), kDay);
        QTRY_VERIFY2(n.apiDay().contains("\"date\":\"2026-12-11\""), n.apiDay().constData());
        QVERIFY2(n.apiDay().contains("\"passings\":3"), n.apiDay().constData());
    }

    // With it the old day is archived, the new one starts empty, and its
    // passings read 00:00 onwards.
    void withTheDayChange()
    {
        Night n(true);
        n.clock.set(QDateTime(kDay.addDays(1), QTime(0, 1)));
        n.window->controller()->checkDay();
        n.pass(kMidnight + 70);
        n.pass(kMidnight + 80);
        const QStringList rows = n.listed();
        QCOMPARE(rows.size(), 2);
        QVERIFY2(rows.first().startsWith(QStringLiteral("00:01:20")), qPrintable(rows.join(u',')));
        QCOMPARE(peekRows(n.dir.path(), QStringLiteral("select ptime, lap from practice order by uc")),
                 (QStringList{QStringLiteral("00:01:10.000|0"), QStringLiteral("00:01:20.000|1")}));
        QTRY_VERIFY2(n.apiDay().contains("\"date\":\"2026-12-12\""), n.apiDay().constData());
        QVERIFY2(n.apiDay().contains("\"passings\":2"), n.apiDay().constData());
    }
};

QTEST_MAIN(TestDayBoundary)
#include "tst_dayboundary.moc"
