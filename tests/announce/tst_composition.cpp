#include "announce/composition.h"
#include "settings/settings.h"

#include <QTest>

Q_DECLARE_METATYPE(AnnouncedPassing)
Q_DECLARE_METATYPE(Settings)

namespace {

AnnouncedPassing lap(int k, const char *lapText, const char *totalText = "    1:05.123")
{
    AnnouncedPassing p;
    p.status = LapStatus::Ok;
    p.lap = k;
    p.lapText = QLatin1String(lapText);
    p.totalText = QLatin1String(totalText);
    p.reading = QStringLiteral("ﾀﾅｶ");
    p.number = QStringLiteral("12");
    return p;
}

Settings quiet()
{
    Settings s; // every announcement switch is off by default
    s.Short = 1;
    s.Start = 1;
    return s;
}

} // namespace

class TestComposition : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void text_data()
    {
        QTest::addColumn<AnnouncedPassing>("passing");
        QTest::addColumn<Settings>("settings");
        QTest::addColumn<int>("interval");
        QTest::addColumn<QString>("text");

        // clang-format off
        QTest::newRow("all off: empty") << lap(5, "      58.123") << quiet() << 1 << "";

        Settings named = quiet();
        named.Name = named.Num = named.Syuu = named.ALap = 1;
        QTest::newRow("name, number, lap count and lap time") << lap(5, "    1:05.123") << named << 1 << "ﾀﾅｶ選手,12ﾊﾞﾝ、5周目,,1分05秒ｲﾁﾆｨｻﾝ";

        AnnouncedPassing shortcut = lap(0, "0.000");
        shortcut.status = LapStatus::Min;
        Settings shortOn = quiet();
        shortOn.Name = shortOn.Syuu = 1;
        shortOn.Short = 0;
        QTest::newRow("too short") << shortcut << shortOn << 1 << "ﾀﾅｶ選手,ショートカット";

        AnnouncedPassing first = lap(0, "0.000");
        first.status = LapStatus::Max;
        Settings startOn = quiet();
        startOn.Name = startOn.Num = 1;
        startOn.Start = 0;
        QTest::newRow("run start") << first << startOn << 1 << "ﾀﾅｶ選手,12ﾊﾞﾝ、計測開始";

        Settings minutesOnly = quiet();
        QTest::newRow("lap minutes said without the lap time") << lap(3, "    1:05.123") << minutesOnly << 1 << ",1分";

        Settings bests = quiet();
        bests.Best = bests.SBest = 1;
        AnnouncedPassing pbRun1 = lap(1, "      12.345");
        pbRun1.personalBest = true;
        QTest::newRow("first lap of the day is no personal best") << pbRun1 << bests << 1 << "";
        AnnouncedPassing pbRun2 = pbRun1;
        pbRun2.run = 2;
        // The texts' own "。" and the one after them are both said.
        QTest::newRow("first lap of run 2 is") << pbRun2 << bests << 1 << ",ﾍﾞｽﾄ。。";
        AnnouncedPassing sb = lap(4, "      12.345");
        sb.sectionBest = true;
        QTest::newRow("section best") << sb << bests << 1 << ",ﾍﾞｽ。。";

        Settings runBests = quiet();
        runBests.Clapbest = runBests.Clapbestz = 1;
        AnnouncedPassing prb = lap(4, "      12.345");
        prb.personalRunBest = true;
        prb.runTimeText = QStringLiteral("      33.123");
        QTest::newRow("personal run best") << prb << runBests << 1 << ",連続ラップ個人ベスト33秒ｲﾁﾆｨｻﾝ";
        AnnouncedPassing orb = lap(4, "      12.345");
        orb.overallRunBest = true;
        orb.overallRunTimeText = QStringLiteral("    1:01.500");
        QTest::newRow("overall run best") << orb << runBests << 1 << ",連続ラップベスト01分01秒ｺﾞｰｾﾞﾛｾﾞﾛ";

        Settings totals = quiet();
        totals.Total = 1;
        QTest::newRow("total on its interval") << lap(6, "      12.345", "    1:15.678") << totals << 3 << "1分15秒ﾛｸﾅﾅﾊﾁ";
        QTest::newRow("total off its interval") << lap(7, "      12.345") << totals << 3 << "";
        AnnouncedPassing periodEnd = lap(7, "      12.345", "    5:02.000");
        periodEnd.periodMark = QStringLiteral("1");
        QTest::newRow("period end says the total anyway") << periodEnd << totals << 3 << "ピリオド計測終了です。5分02秒ｾﾞﾛｾﾞﾛｾﾞﾛ";
        QTest::newRow("interval 0 only at the period end") << lap(6, "      12.345") << totals << 0 << "";
        QTest::newRow("total at lap 1 is the lap") << lap(1, "      12.345", "      12.345") << totals << 1 << "12秒ｻﾝﾖﾝｺﾞｰ";
        Settings lapAndTotal = totals;
        lapAndTotal.ALap = 1;
        QTest::newRow("lap and total") << lap(2, "      12.345", "      25.000") << lapAndTotal << 1 << "12秒ｻﾝﾖﾝｺﾞｰ,,ﾄｰﾀﾙ,25秒ｾﾞﾛｾﾞﾛｾﾞﾛ";
        Settings noTotalAt2 = totals;
        noTotalAt2.Yomi[1] = QStringLiteral("0");
        QTest::newRow("total reading table off at lap 2") << lap(2, "      12.345") << noTotalAt2 << 1 << "";
        // clang-format on
    }
    void text()
    {
        QFETCH(AnnouncedPassing, passing);
        QFETCH(Settings, settings);
        QFETCH(int, interval);
        QTEST(compose(passing, settings, interval, true).text, "text");
    }

    void overallBest()
    {
        Settings s = quiet();
        s.ABest = 1;
        AnnouncedPassing p = lap(3, "      12.345");
        p.overallBest = true;

        const Composition fresh = compose(p, s, 1, false);
        QCOMPARE(fresh.text, QString());
        QVERIFY(fresh.firstOverallBest);

        const Composition later = compose(p, s, 1, true);
        QCOMPARE(later.text, QStringLiteral(",ﾍﾞｽﾄﾗｯﾌﾟ,ｵﾌﾞｵｰﾙ。。"));
        QVERIFY(!later.firstOverallBest);

        s.Sndchoice3 = 1;
        const Composition sound = compose(p, s, 1, true);
        QCOMPARE(sound.text, QString());
        QCOMPARE(sound.sounds, QList<SoundRequest>{SoundRequest::OverallBest});
    }

    void soundsInsteadOfWords()
    {
        Settings s = quiet();
        s.Best = s.Clapbest = 1;
        s.Sndchoice2 = s.Sndchoiceclap = 1;
        AnnouncedPassing p = lap(4, "      12.345");
        p.personalBest = p.personalRunBest = true;
        p.runTimeText = QStringLiteral("      33.000");
        const Composition c = compose(p, s, 1, true);
        QCOMPARE(c.text, QString());
        QCOMPARE(c.sounds, (QList<SoundRequest>{SoundRequest::PersonalBest, SoundRequest::PersonalRunBest}));
    }
};

QTEST_APPLESS_MAIN(TestComposition)
#include "tst_composition.moc"
