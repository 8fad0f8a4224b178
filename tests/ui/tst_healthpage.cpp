// The marks on the screens: "通過漏れ?" on the lap that swallowed a passing
// and "▼" beside a weak transponder's rider in the measurement screen's
// passing list, and 表示 > デコーダー状態 with both kinds of health.
#include "datafolder.h"
#include "live/livelists.h"
#include "live/timingcontroller.h"
#include "settings/settings.h"
#include "sim/tracksim.h"
#include "ui/fonts.h"
#include "ui/tfprac.h"
#include "windowtest.h"

#include <QLabel>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>

namespace {

struct Track {
    QTemporaryDir dir;
    Settings settings;
    FixedClock clock{QDateTime(QDate(2026, 12, 11), QTime(10, 0))};
    std::unique_ptr<TFprac> window;
    quint32 record = 0;

    Track()
    {
        registerRiders(dir.path(),
                       {{"1000001", "山田", "ﾔﾏﾀﾞ", "1", "Y", "0"}, {"1000002", "佐藤", "ｻﾄｳ", "2", "Y", "0"}});
        settings.Maxt = QStringLiteral("40");
        window = std::make_unique<TFprac>(settings, dir.path(), clock, recordedSpeech());
        window->show();
        takeMessages();
    }
    ~Track() { window->closeTiming(); }

    void pass(const QByteArray &tpid, double seconds, int hits, int strength)
    {
        window->controller()->receive(DecoderWire::passing(
            "101", ++record, tpid, DecoderWire::secondsText(qint64(seconds * 1000)), hits, strength));
        window->controller()->processRecords();
        QTRY_VERIFY(!window->lists()->refreshPending());
    }

    // Column `title` of DBGrid1, newest first, as shown.
    QStringList shown(const QString &title)
    {
        auto *grid = window->findChild<QTableView *>(QStringLiteral("DBGrid1"));
        QAbstractItemModel *m = grid->model();
        int column = -1;
        for (int c = 0; c < m->columnCount(); ++c)
            if (m->headerData(c, Qt::Horizontal).toString() == title)
                column = c;
        QStringList out;
        for (int r = 0; column >= 0 && r < m->rowCount(); ++r)
            out << m->index(r, column).data().toString();
        return out;
    }
};

} // namespace

class TestHealthPage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { installFontSubstitutes(); }
    void cleanup() { takeMessages(); }

    void marksInThePassingList()
    {
        Track t;
        t.window->showPage(TFprac::Measurement);
        // 山田: laps of 12 s, one passing missed after his fourth lap.
        double at = 36000;
        for (double lap : {0.0, 12.0, 12.1, 11.9, 12.0, 24.2, 12.0}) {
            at += lap;
            t.pass("1000001", at, 30, 100);
        }
        // 佐藤: his transponder fades.
        for (int i = 0; i < 6; ++i)
            t.pass("1000002", 36005 + i * 13, 30, 100 - i * 18);
        t.window->showPage(TFprac::Measurement);
        const QStringList check = t.shown(QStringLiteral("確認"));
        QCOMPARE(check.count(QStringLiteral("通過漏れ?")), 1);
        const QStringList lapTimes = t.shown(QStringLiteral("ﾗｯﾌﾟﾀｲﾑ"));
        QCOMPARE(lapTimes[check.indexOf(QStringLiteral("通過漏れ?"))], QStringLiteral("24.200"));
        const QStringList names = t.shown(QStringLiteral("氏名"));
        QVERIFY(names.contains(QStringLiteral("▼佐藤")));
        QVERIFY(names.contains(QStringLiteral("山田")));
        QVERIFY(!names.contains(QStringLiteral("▼山田")));

        // Struck out on the results screen, the lap keeps no mark.
        t.window->controller()->db().exec(QStringLiteral("update practice set del='1' where ltimev=24200"));
        t.window->showPage(TFprac::Results);
        t.window->showPage(TFprac::Measurement);
        QCOMPARE(t.shown(QStringLiteral("確認")).count(QStringLiteral("通過漏れ?")), 0);
    }

    void healthPage()
    {
        Track t;
        for (int i = 0; i < 6; ++i) {
            t.pass("1000001", 36000 + i * 12, 30 + i, 100);
            t.pass("1000002", 36005 + i * 13, 30, 100 - i * 18);
        }
        // Noise running into a record: the record is read, the noise counted.
        t.window->controller()->receive("\x7f\xfe#noise" +
                                        DecoderWire::passing("101", 99, "1000001", "36080.000", 30, 100));
        t.window->controller()->processRecords();
        t.window->showPage(TFprac::Health);
        auto *table = t.window->findChild<QTableWidget *>(QStringLiteral("SGhealth"));
        QVERIFY(table);
        QCOMPARE(table->rowCount(), 2);
        QCOMPARE(table->item(0, 0)->text(), QStringLiteral("1000001"));
        QCOMPARE(table->item(0, 1)->text(), QStringLiteral("山田"));
        QCOMPARE(table->item(0, 2)->text(), QStringLiteral("7"));
        QCOMPARE(table->item(0, 9)->text(), QStringLiteral("良好"));
        QCOMPARE(table->item(1, 5)->text(), QStringLiteral("55")); // median strength of 100 ... 10
        QCOMPARE(table->item(1, 6)->text(), QStringLiteral("10"));
        QCOMPARE(table->item(1, 9)->text(), QStringLiteral("▼ 弱い (強度 28 < 40)"));
        QCOMPARE(t.window->findChild<QLabel *>(QStringLiteral("LBrecords"))->text(), QStringLiteral("13"));
        QVERIFY(t.window->findChild<QLabel *>(QStringLiteral("LBnoise"))->text().startsWith(QStringLiteral("1 ")));
        QCOMPARE(t.window->findChild<QLabel *>(QStringLiteral("LBresets"))->text(), QStringLiteral("0"));
    }

    // Noise on the loop shows in the status line once it passes 5 % of the
    // last minute's lines, and not before.
    void noiseInTheStatusLine()
    {
        Track t;
        auto *status = t.window->findChild<QLabel *>(QStringLiteral("LBport"));
        for (int i = 0; i < 38; ++i)
            t.pass("1000001", 36000 + i * 12, 30, 100);
        const TimingController *c = t.window->controller();
        const qint64 before = c->linesToday();
        t.window->controller()->receive("\x7f\xfe\r\n\x13#\r\n");
        // The status line looks every second: once it counts the noise, it has judged it.
        QTRY_VERIFY_WITH_TIMEOUT(c->linesToday() > before &&
                                     status->text().contains(QStringLiteral("本日 %1 件").arg(c->linesToday())),
                                 3000);
        QVERIFY2(!status->text().contains(QStringLiteral("ノイズ")), qPrintable(status->text()));
        t.window->controller()->receive("\x7f\xfe\r\n");
        QTRY_VERIFY_WITH_TIMEOUT(status->text().contains(QStringLiteral("ノイズ 7% (表示 > デコーダー状態)")), 3000);
    }
};

QTEST_MAIN(TestHealthPage)
#include "tst_healthpage.moc"
