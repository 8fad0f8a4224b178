// The weak-transponder rule: the median of the last passings against the
// limits and against the transponder's own day.
#include "health/signalhealth.h"

#include <QTest>

namespace {

QList<PassingSignal> readings(const QList<int> &hits, const QList<int> &strength)
{
    QList<PassingSignal> out;
    for (qsizetype i = 0; i < hits.size(); ++i)
        out.append({hits[i], strength[i]});
    return out;
}

} // namespace

class TestSignalHealth : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void weakMark_data()
    {
        QTest::addColumn<QList<int>>("hits");
        QTest::addColumn<QList<int>>("strength");
        QTest::addColumn<bool>("weak");
        QTest::addColumn<QString>("reason");
        QTest::newRow("sound") << QList<int>{30, 28, 33} << QList<int>{100, 95, 105} << false << QString();
        QTest::newRow("one bad reading") << QList<int>{30, 28, 33, 31} << QList<int>{100, 95, 20, 104} << false
                                         << QString();
        QTest::newRow("two of the last three weak")
            << QList<int>{30, 28, 33, 31} << QList<int>{100, 95, 38, 30} << true << QStringLiteral("強度 38 < 40");
        QTest::newRow("few hits") << QList<int>{30, 4, 3} << QList<int>{100, 95, 99} << true
                                  << QStringLiteral("ヒット 4 < 5");
        // Above the limits, but far below what this transponder usually gets.
        QTest::newRow("below its own day") << QList<int>{50, 52, 49, 51, 50, 50, 48, 25, 24, 22} << QList<int>(10, 120)
                                           << true << QStringLiteral("ヒット 24 < 当日中央値 49 の60%");
        QTest::newRow("at the limit is not below")
            << QList<int>{5, 5, 5} << QList<int>{40, 40, 40} << false << QString();
        // Too few passings for the day to say what is usual.
        QTest::newRow("below its own day too early")
            << QList<int>{50, 52, 49, 51, 50, 25, 24, 22} << QList<int>(8, 120) << false << QString();
        QTest::newRow("both") << QList<int>{3, 3, 3} << QList<int>{10, 10, 10} << true
                              << QStringLiteral("強度 10 < 40、ヒット 3 < 5");
    }
    void weakMark()
    {
        QFETCH(QList<int>, hits);
        QFETCH(QList<int>, strength);
        QFETCH(bool, weak);
        QFETCH(QString, reason);
        const TransponderHealth h =
            assessTransponder(QStringLiteral("1000001"), readings(hits, strength), WeakLimits{});
        QCOMPARE(h.weak, weak);
        QCOMPARE(h.reason, reason);
        QCOMPARE(h.passings, int(hits.size()));
    }

    // Median and lowest are of the last ten passings; the day's median of all.
    void lastTenAndDay()
    {
        QList<int> hits;
        QList<int> strength;
        for (int i = 0; i < 15; ++i) {
            hits << (i < 5 ? 90 : 20 + i);
            strength << 100 + i;
        }
        const TransponderHealth h = assessTransponder(QStringLiteral("1"), readings(hits, strength), WeakLimits{});
        QCOMPARE(h.lowestHits, 25);
        QCOMPARE(h.medianHits, 29); // 25 ... 34
        QCOMPARE(h.lowestStrength, 105);
        QCOMPARE(h.dayMedianHits, 32);
        QCOMPARE(h.dayMedianStrength, 107);
    }

    // The watch says "turned weak" once per fall: a transponder hovering at
    // the limit stays marked until five passings in a row are sound, and is
    // said again only after that.
    void watchTurnsWeakOnce()
    {
        TransponderWatch watch;
        const QString t = QStringLiteral("1000002");
        QList<bool> turned;
        QList<bool> marked;
        for (int s : {100, 100, 30, 30, 100, 100, 30, 30, 100, 100, 100, 100, 100, 100, 30, 30}) {
            turned << watch.add(t, {30, s}, WeakLimits{});
            marked << watch.isWeak(t);
        }
        QCOMPARE(turned, (QList<bool>{false, false, false, true, false, false, false, false, false, false, false, false,
                                      false, false, false, true}));
        QCOMPARE(marked, (QList<bool>{false, false, false, true, true, true, true, true, true, true, true, true, true,
                                      false, false, true}));
        QVERIFY(watch.isWeak(t));
        QVERIFY(!watch.isWeak(QStringLiteral("1000003")));
        watch.clear();
        QVERIFY(watch.weak().isEmpty());
    }

    // The limits are the settings' values.
    void ownLimits()
    {
        const WeakLimits strict{20, 90};
        QVERIFY(assessTransponder(QStringLiteral("1"), readings({30, 30, 30}, {85, 85, 85}), strict).weak);
        QVERIFY(!assessTransponder(QStringLiteral("1"), readings({30, 30, 30}, {85, 85, 85}), WeakLimits{}).weak);
    }
};

QTEST_GUILESS_MAIN(TestSignalHealth)
#include "tst_signalhealth.moc"
