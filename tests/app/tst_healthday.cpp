// Decoder and transponder health end to end: the program timing without a
// window on a pty the test plays as the decoder, read back over the web view
// and from what it says on stderr.
#include "datafolder.h"
#include "headlessprogram.h"
#include "settings/settings.h"
#include "sim/tracksim.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

namespace {

const QString kWeakLine = QStringLiteral("の電波が弱くなっています");

QJsonDocument getJson(QNetworkAccessManager &nam, const QString &url)
{
    std::unique_ptr<QNetworkReply> reply(nam.get(QNetworkRequest(QUrl(url))));
    QDeadlineTimer deadline(10000);
    while (!reply->isFinished() && !deadline.hasExpired())
        QTest::qWait(10);
    return QJsonDocument::fromJson(reply->readAll());
}

int stored(const QString &dir)
{
    return peekRows(dir, QStringLiteral("select count(*) from practice")).value(0).toInt();
}

QString tpidOf(int car)
{
    return QString::number(1000001 + car);
}

void registerCars(const QString &dir, int cars)
{
    QList<RiderRow> riders;
    for (int i = 0; i < cars; ++i)
        riders.append(
            {tpidOf(i), QStringLiteral("ライダー%1").arg(i + 1), QStringLiteral("ﾗｲﾀﾞｰ"), QString::number(i + 1)});
    registerRiders(dir, riders);
}

// Lap limits of a track whose slowest lap is well below the maximum: a lap
// that swallowed a passing still counts as one lap.
void setMaxLap(const QString &dir, const QString &seconds)
{
    Settings s;
    s.Maxt = seconds;
    QVERIFY(SettingsFile::save(s, dir + QStringLiteral("/Lapdesk.ini")).isEmpty());
}

struct Passing {
    qint64 ms = 0;
    int car = 0;
};

} // namespace

class TestHealthDay : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A transponder whose hits or strength fall is said on stderr within 3
    // passings of the first one below the limit (defaults: 5 hits, 40
    // strength), and not before.
    void weakWithinThreePassings_data()
    {
        QTest::addColumn<QList<int>>("hits");
        QTest::addColumn<QList<int>>("strength");
        QTest::newRow("strength falls") << QList<int>(14, 30)
                                        << QList<int>{100, 96, 98, 90, 84, 77, 70, 61, 52, 44, 39, 33, 28, 22};
        QTest::newRow("hits fall") << QList<int>{30, 28, 31, 26, 22, 19, 15, 11, 8, 6, 4, 3, 2, 2}
                                   << QList<int>(14, 100);
        // One bad reading in between is no weak transponder; the fall after it is.
        QTest::newRow("one dip, then a fall")
            << QList<int>(14, 30) << QList<int>{100, 98, 20, 99, 97, 96, 80, 60, 45, 38, 36, 30, 25, 20};
    }
    void weakWithinThreePassings()
    {
        QFETCH(QList<int>, hits);
        QFETCH(QList<int>, strength);
        QTemporaryDir dir;
        registerCars(dir.path(), 1);
        HeadlessProgram program;
        program.channels = QProcess::ForwardedOutputChannel;
        QVERIFY(program.start(QStringLiteral(KYTE_BIN), dir.path()));

        // The first passing whose reading lies below a threshold — 5 hits,
        // 40 strength, or from the 10th passing on 60 % of the transponder's
        // median so far — with the next one below too (a lone dip is no fall).
        const auto median = [](QList<int> v) {
            std::sort(v.begin(), v.end());
            return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2.0;
        };
        const auto below = [&](qsizetype i) {
            const bool own = i >= 9;
            return i < hits.size() &&
                   (hits[i] < 5 || strength[i] < 40 || (own && hits[i] < 0.6 * median(hits.first(i + 1))) ||
                    (own && strength[i] < 0.6 * median(strength.first(i + 1))));
        };
        int crossing = -1;
        for (int i = 0; i < hits.size() && crossing < 0; ++i)
            if (below(i) && below(i + 1))
                crossing = i;
        QVERIFY(crossing > 0);

        QByteArray said;
        int markedAt = -1;
        for (int i = 0; i < hits.size(); ++i) {
            const QByteArray line =
                DecoderWire::passing("101", quint32(i + 1), tpidOf(0).toLatin1(),
                                     DecoderWire::secondsText(36000000 + i * 12000), hits[i], strength[i]);
            QVERIFY(program.decoder.send(line));
            QTRY_COMPARE_WITH_TIMEOUT(stored(dir.path()), i + 1, 10000);
            QTest::qWait(50);
            said += program.process.readAllStandardError();
            if (markedAt < 0 && QString::fromUtf8(said).contains(kWeakLine))
                markedAt = i;
        }
        QVERIFY2(markedAt >= crossing,
                 qPrintable(QStringLiteral("marked at %1, below from %2").arg(markedAt).arg(crossing)));
        QVERIFY2(markedAt - crossing < 3,
                 qPrintable(QStringLiteral("marked at %1, below from %2").arg(markedAt).arg(crossing)));
        QCOMPARE(QString::fromUtf8(said).count(kWeakLine), 1);
        QVERIFY(QString::fromUtf8(said).contains(tpidOf(0)));
        // Every reading is kept with its passing.
        QCOMPARE(
            peekRows(dir.path(), QStringLiteral("select count(*) from passinghealth p join practice r on r.uc=p.uc"))
                .value(0)
                .toInt(),
            int(hits.size()));
        QCOMPARE(program.stop(), 0);
    }

    // A day of 2,000 passings of 20 cars: pit stops (restarts), slow out
    // laps at the start of runs, slow laps now and then, and one passing the
    // loop missed. Only the lap that swallowed it is marked "通過漏れ?".
    void oneMissedPassingInADay()
    {
        constexpr int kCars = 20;
        constexpr int kPassings = 2000;
        QTemporaryDir dir;
        registerCars(dir.path(), kCars);
        setMaxLap(dir.path(), QStringLiteral("40"));

        QRandomGenerator random(27);
        QList<qint64> pace(kCars);
        QList<qint64> next(kCars);
        QList<int> lapInRun(kCars, 0);
        for (int c = 0; c < kCars; ++c) {
            pace[c] = 11000 + random.bounded(3500);
            next[c] = 36000000 + random.bounded(int(pace[c]));
        }
        QList<Passing> day;
        while (day.size() < kPassings + 1) {
            const int c = int(std::min_element(next.begin(), next.end()) - next.begin());
            day.append({next[c], c});
            qint64 lap = pace[c] + random.bounded(int(pace[c] / 15)) - pace[c] / 30;
            if (lapInRun[c] <= 1 && random.bounded(3) == 0)
                lap = pace[c] * 19 / 10; // out of the pits, tyres cold: still a lap
            else if (random.bounded(10) == 0)
                lap += 1000 + random.bounded(3000);
            ++lapInRun[c];
            if (random.bounded(40) == 0) { // in the pits for longer than 最大ラップ: a restart
                lap += 45000 + random.bounded(45000);
                lapInRun[c] = 0;
            }
            next[c] += lap;
        }
        // The loop misses one passing of car 7 in the middle of a run: one
        // between ordinary laps, with ordinary laps of the run before them.
        QList<qsizetype> seven;
        for (qsizetype i = 0; i < day.size(); ++i)
            if (day[i].car == 7)
                seven.append(i);
        const auto ordinary = [&](qsizetype k) { return day[seven[k]].ms - day[seven[k - 1]].ms < 16000; };
        qsizetype k = seven.size() / 2;
        while (k + 1 < seven.size() && !(ordinary(k - 2) && ordinary(k - 1) && ordinary(k) && ordinary(k + 1)))
            ++k;
        QVERIFY(k + 1 < seven.size());
        const qsizetype dropped = seven[k];
        const qint64 before = day[seven[k - 1]].ms;
        const qint64 after = day[seven[k + 1]].ms;
        day.remove(dropped);
        QCOMPARE(int(day.size()), kPassings);

        HeadlessProgram program;
        QVERIFY(program.start(QStringLiteral(KYTE_BIN), dir.path()));
        QByteArray wire;
        for (int i = 0; i < day.size(); ++i)
            wire += DecoderWire::passing("101", quint32(i + 1), tpidOf(day[i].car).toLatin1(),
                                         DecoderWire::secondsText(day[i].ms), 30, 100);
        QVERIFY(program.decoder.send(wire));
        QTRY_COMPARE_WITH_TIMEOUT(stored(dir.path()), kPassings, 120000);
        QVERIFY2(peekRows(dir.path(), QStringLiteral("select count(*) from practice where lap='0' and sno>1"))
                         .value(0)
                         .toInt() > 20,
                 "the day has pit-stop restarts");

        QNetworkAccessManager nam;
        QStringList marked;
        for (int c = 0; c < kCars; ++c) {
            const QJsonArray laps =
                getJson(nam, program.url(QStringLiteral("/api/riders/%1/laps").arg(tpidOf(c)))).array();
            QVERIFY(!laps.isEmpty());
            for (const QJsonValue &v : laps) {
                const QJsonObject lap = v.toObject();
                if (lap.value("missed").toBool())
                    marked << QStringLiteral("%1 lap %2 %3 ms")
                                  .arg(lap.value("tpid").toString())
                                  .arg(lap.value("lap").toInt())
                                  .arg(lap.value("ltimev").toInteger());
            }
        }
        QCOMPARE(marked,
                 QStringList{QStringLiteral("%1 lap %2 %3 ms")
                                 .arg(tpidOf(7))
                                 .arg(peekRows(dir.path(),
                                               QStringLiteral("select lap from practice where tpid='%1' and ptimev=%2")
                                                   .arg(tpidOf(7))
                                                   .arg(after))
                                          .value(0)
                                          .toInt())
                                 .arg(after - before)});
        QCOMPARE(program.stop(), 0);
    }
};

QTEST_GUILESS_MAIN(TestHealthDay)
#include "tst_healthday.moc"
