/*
 * Checks compose(), which turns one announced passing and the announcement settings into spoken
 * text or sound requests: Japanese by default, English when asked. Each case builds a passing with
 * lap(). It starts from quiet() settings and turns on only the switches under test, so the
 * expected text holds nothing but those parts. The text and english slots take their rows through
 * QTest's _data and fetch pairing. The other slots call compose() directly and also cover
 * englishName, englishOpeningPhrases and unregisteredText.
 */
#include "announce/composition.h"
#include "settings/settings.h"

#include <QTest>

// Both types are data columns fetched by value below, so they must be registered as metatypes.
Q_DECLARE_METATYPE(AnnouncedPassing)
Q_DECLARE_METATYPE(Settings)

namespace {

// A plain Ok passing at lap k that is always named and numbered, so each row changes only the
// fields its case is about. The texts keep the right-aligned padded form: "      12.345" under a
// minute, "    1:05.123" past one.
AnnouncedPassing lap(int k, const char *lapText, const char *totalText = "    1:05.123")
{
    AnnouncedPassing p;
    p.status = LapStatus::Ok;
    p.lap = k;
    p.lapText = QLatin1String(lapText);
    p.totalText = QLatin1String(totalText);
    // Both the reading and englishName are set. Japanese rows say the reading and English rows the
    // Latin name; the unnamed row clears englishName to show the number coming first.
    p.reading = QStringLiteral("ﾀﾅｶ");
    p.englishName = QStringLiteral("Tanaka");
    p.number = QStringLiteral("12");
    return p;
}

// Every announcement switch is off. Short and Start are set to 1 here, and the rows that want the
// shortcut or start phrase set them back to 0, so for these two fields 1 is the silent value.
Settings quiet()
{
    Settings s; // every announcement switch is off by default
    s.Short = 1;
    s.Start = 1;
    return s;
}

// Starts from quiet() and sets each named int member to 1 through a pointer to member;
// said({&Settings::Total}) turns on the total alone. Short and Start, silent at 1, are set to 0 by
// hand where a case needs their phrase.
Settings said(std::initializer_list<int Settings::*> switches)
{
    Settings s = quiet();
    for (int Settings::*on : switches)
        s.*on = 1;
    return s;
}

} // namespace

class TestComposition : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each row names the case and gives the passing, the settings, the total interval and the
    // exact expected text. A row whose text is empty proves that nothing is said while its
    // switches are off.
    void text_data()
    {
        QTest::addColumn<AnnouncedPassing>("passing");
        QTest::addColumn<Settings>("settings");
        QTest::addColumn<int>("interval");
        QTest::addColumn<QString>("text");

        // clang-format off
        QTest::newRow("all off: empty") << lap(5, "      58.123") << quiet() << 1 << "";

        // Name, number, lap count and lap time come in that fixed order, joined by commas. A lap
        // of 1:05.123 is said in minutes and seconds.
        Settings named = quiet();
        named.Name = named.Num = named.Syuu = named.ALap = 1;
        QTest::newRow("name, number, lap count and lap time") << lap(5, "    1:05.123") << named << 1 << "ﾀﾅｶ選手,12ﾊﾞﾝ、5周目,,1分05秒ｲﾁﾆｨｻﾝ";

        // Status Min at lap 0 is the shortcut case. With Short at 0 its phrase takes the place of
        // the lap count, so only the name comes before it.
        AnnouncedPassing shortcut = lap(0, "0.000");
        shortcut.status = LapStatus::Min;
        Settings shortOn = quiet();
        shortOn.Name = shortOn.Syuu = 1;
        shortOn.Short = 0;
        QTest::newRow("too short") << shortcut << shortOn << 1 << "ﾀﾅｶ選手,ショートカット";

        // Status Max with Start at 0 gives the timing-start phrase after the name and the number.
        AnnouncedPassing first = lap(0, "0.000");
        first.status = LapStatus::Max;
        Settings startOn = quiet();
        startOn.Name = startOn.Num = 1;
        startOn.Start = 0;
        QTest::newRow("run start") << first << startOn << 1 << "ﾀﾅｶ選手,12ﾊﾞﾝ、計測開始";

        // With everything quiet, a lap of a minute or more still says its minutes: 1:05.123 gives
        // the minutes part alone, while the 58.123 lap of the first row says nothing.
        Settings minutesOnly = quiet();
        QTest::newRow("lap minutes said without the lap time") << lap(3, "    1:05.123") << minutesOnly << 1 << ",1分";

        Settings bests = quiet();
        bests.Best = bests.SBest = 1;
        // A personal best on lap 1 of the first run stays silent even with Best on. The copy with
        // run set to 2 is announced on the same lap 1, so the silence depends on the run, not the
        // lap.
        AnnouncedPassing pbRun1 = lap(1, "      12.345");
        pbRun1.personalBest = true;
        QTest::newRow("first lap of the day is no personal best") << pbRun1 << bests << 1 << "";
        AnnouncedPassing pbRun2 = pbRun1;
        pbRun2.run = 2;
        // The texts' own "。" and the one after them are both said.
        QTest::newRow("first lap of run 2 is") << pbRun2 << bests << 1 << ",ﾍﾞｽﾄ。。";
        // A section best on lap 4 is said with SBest on, with a phrase of its own that differs
        // from the personal best's.
        AnnouncedPassing sb = lap(4, "      12.345");
        sb.sectionBest = true;
        QTest::newRow("section best") << sb << bests << 1 << ",ﾍﾞｽ。。";

        // Each run-best phrase is followed by its run time, not the lap text: 33.123 for the
        // personal run best, and 1:01.500 for the overall one, said with a zero-padded minute.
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

        // With interval 3, lap 6 falls on the interval and says the total, while lap 7 does not
        // and is silent. A period mark of "1" on lap 7 says the period-end phrase and the total
        // anyway. Interval 0 says no total on lap 6.
        Settings totals = quiet();
        totals.Total = 1;
        QTest::newRow("total on its interval") << lap(6, "      12.345", "    1:15.678") << totals << 3 << "1分15秒ﾛｸﾅﾅﾊﾁ";
        QTest::newRow("total off its interval") << lap(7, "      12.345") << totals << 3 << "";
        AnnouncedPassing periodEnd = lap(7, "      12.345", "    5:02.000");
        periodEnd.periodMark = QStringLiteral("1");
        QTest::newRow("period end says the total anyway") << periodEnd << totals << 3 << "ピリオド計測終了です。5分02秒ｾﾞﾛｾﾞﾛｾﾞﾛ";
        QTest::newRow("interval 0 only at the period end") << lap(6, "      12.345") << totals << 0 << "";
        // With Total alone the total is said bare. The ﾄｰﾀﾙ word between lap and total appears
        // only in the row that also has ALap on.
        QTest::newRow("total at lap 1 is the lap") << lap(1, "      12.345", "      12.345") << totals << 1 << "12秒ｻﾝﾖﾝｺﾞｰ";
        Settings lapAndTotal = totals;
        lapAndTotal.ALap = 1;
        QTest::newRow("lap and total") << lap(2, "      12.345", "      25.000") << lapAndTotal << 1 << "12秒ｻﾝﾖﾝｺﾞｰ,,ﾄｰﾀﾙ,25秒ｾﾞﾛｾﾞﾛｾﾞﾛ";
        // Setting Yomi[1] to "0" silences the total at lap 2, even at interval 1.
        Settings noTotalAt2 = totals;
        noTotalAt2.Yomi[1] = QStringLiteral("0");
        QTest::newRow("total reading table off at lap 2") << lap(2, "      12.345") << noTotalAt2 << 1 << "";
        // clang-format on
    }
    // Compares the composed text with the row's text column. dayHasPassings is passed as true, so
    // the fresh-day rule for the overall best never applies here.
    void text()
    {
        QFETCH(AnnouncedPassing, passing);
        QFETCH(Settings, settings);
        QFETCH(int, interval);
        QTEST(compose(passing, settings, interval, true).text, "text");
    }

    // With dayHasPassings false the overall best is not said and firstOverallBest is raised
    // instead. With true it is said and the flag stays down. Turning on Sndchoice3 swaps the words
    // for a single OverallBest sound request.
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

    // With sound choices on for both bests the text is empty, and the sounds list holds
    // PersonalBest before PersonalRunBest.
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

    // English rows add a dayHasPassings column, because the silent first overall best of a fresh
    // day is one of their cases.
    void english_data()
    {
        QTest::addColumn<AnnouncedPassing>("passing");
        QTest::addColumn<Settings>("settings");
        QTest::addColumn<int>("interval");
        QTest::addColumn<bool>("dayHasPassings");
        QTest::addColumn<QString>("text");

        const Settings named = said({&Settings::Name, &Settings::Num, &Settings::Syuu, &Settings::ALap});
        Settings namedBest = named;
        namedBest.Best = 1;
        AnnouncedPassing pb = lap(3, "      12.345");
        pb.personalBest = true;
        AnnouncedPassing ob = pb;
        ob.personalBest = false;
        ob.overallBest = true;
        Settings namedAllBests = namedBest;
        namedAllBests.ABest = namedAllBests.SBest = 1;
        AnnouncedPassing sb = lap(4, "      12.345");
        sb.sectionBest = true;

        Settings runBests = said({&Settings::Clapbest, &Settings::Clapbestz});
        AnnouncedPassing prb = lap(4, "      12.345");
        prb.personalRunBest = true;
        prb.runTimeText = QStringLiteral("      36.123");
        AnnouncedPassing orb = lap(4, "      12.345");
        orb.overallRunBest = true;
        orb.overallRunTimeText = QStringLiteral("    1:01.500");

        Settings totals = said({&Settings::Total});
        Settings lapAndTotal = said({&Settings::Total, &Settings::ALap});
        AnnouncedPassing periodEnd = lap(7, "      12.345", "    5:02.000");
        periodEnd.periodMark = QStringLiteral("1");
        Settings periodNamed = said({&Settings::Name, &Settings::Total});

        AnnouncedPassing restart = lap(0, "0.000");
        restart.status = LapStatus::Min;
        Settings shortOn = said({&Settings::Name, &Settings::Syuu});
        shortOn.Short = 0;
        AnnouncedPassing first = lap(0, "0.000");
        first.status = LapStatus::Max;
        Settings startOn = said({&Settings::Name, &Settings::Num});
        startOn.Start = 0;

        // Times and Timems change how the digits are said. With Times at 1 only the units digit of
        // the whole seconds is kept, so 1:12.345 gives "two point three four five". Timems 1 keeps
        // two decimals and Timems 2 keeps one.
        Settings unitsOnly = said({&Settings::ALap});
        unitsOnly.Times = 1;
        Settings twoDecimals = said({&Settings::ALap});
        twoDecimals.Timems = 1;
        Settings oneDecimal = said({&Settings::ALap});
        oneDecimal.Timems = 2;
        // With the English name cleared the voice has nothing to read, so the announcement opens
        // with the number phrase.
        AnnouncedPassing unnamed = lap(5, "      12.345");
        unnamed.englishName.clear();

        // clang-format off
        QTest::newRow("all off: empty") << lap(5, "      58.123") << quiet() << 1 << true << "";
        QTest::newRow("lap") << lap(3, "      12.345") << named << 1 << true << "Tanaka, number 12, lap 3, twelve point three four five";
        QTest::newRow("personal best") << pb << namedBest << 1 << true << "Tanaka, number 12, lap 3, twelve point three four five, personal best";
        QTest::newRow("first lap of the day is no personal best") << lap(1, "      12.345") << namedBest << 1 << true << "Tanaka, number 12, lap 1, twelve point three four five";
        QTest::newRow("section best") << sb << namedAllBests << 1 << true << "Tanaka, number 12, lap 4, twelve point three four five, section best";
        QTest::newRow("overall best") << ob << namedAllBests << 1 << true << "Tanaka, number 12, lap 3, twelve point three four five, best lap of the day";
        QTest::newRow("first overall best of a fresh day is silent") << ob << namedAllBests << 1 << false << "Tanaka, number 12, lap 3, twelve point three four five";
        QTest::newRow("personal run best") << prb << runBests << 1 << true << "personal best run, thirty-six point one two three";
        QTest::newRow("overall run best") << orb << runBests << 1 << true << "best run of the day, one minute one point five zero zero";
        QTest::newRow("total on its interval") << lap(6, "      12.345", "    1:15.678") << totals << 3 << true << "one minute fifteen point six seven eight";
        QTest::newRow("total off its interval") << lap(7, "      12.345") << totals << 3 << true << "";
        QTest::newRow("lap and total") << lap(2, "      12.345", "      25.000") << lapAndTotal << 1 << true << "twelve point three four five, total, twenty-five point zero zero zero";
        QTest::newRow("period end with its total") << periodEnd << periodNamed << 3 << true << "Tanaka, end of period, five minutes two point zero zero zero";
        QTest::newRow("too short") << restart << shortOn << 1 << true << "Tanaka, shortcut";
        QTest::newRow("run start") << first << startOn << 1 << true << "Tanaka, number 12, timing started";
        QTest::newRow("a minute and more") << lap(5, "    1:05.123") << named << 1 << true << "Tanaka, number 12, lap 5, one minute five point one two three";
        QTest::newRow("lap minutes said without the lap time") << lap(3, "    2:05.123") << quiet() << 1 << true << "two minutes";
        QTest::newRow("whole seconds: units digit only") << lap(3, "    1:12.345") << unitsOnly << 1 << true << "two point three four five";
        QTest::newRow("two decimals") << lap(3, "      12.345") << twoDecimals << 1 << true << "twelve point three four";
        QTest::newRow("one decimal") << lap(3, "       9.050") << oneDecimal << 1 << true << "nine point zero";
        QTest::newRow("a name the voice cannot read: the number first") << unnamed << named << 1 << true << "number 12, lap 5, twelve point three four five";
        // clang-format on
    }
    // Besides the exact text, every character must be below 0x80. This keeps the Japanese words of
    // the settings, such as the texts said in Japanese rows, out of the English voice.
    void english()
    {
        QFETCH(AnnouncedPassing, passing);
        QFETCH(Settings, settings);
        QFETCH(int, interval);
        QFETCH(bool, dayHasPassings);
        const Composition c = compose(passing, settings, interval, dayHasPassings, SpokenLanguage::English);
        QTEST(c.text, "text");
        // The Japanese words of the settings never reach the English voice.
        for (const QChar ch : c.text)
            QVERIFY2(ch.unicode() < 0x80, qPrintable(c.text));
    }

    // In English too, the sound choices replace the words while still marking the composition
    // best. unregisteredText gives a fixed English phrase, but in Japanese it returns the
    // Mitouroku setting as it is.
    void englishSoundsAndUnregistered()
    {
        Settings s = said({&Settings::Best, &Settings::Clapbest});
        s.Sndchoice2 = s.Sndchoiceclap = 1;
        AnnouncedPassing p = lap(4, "      12.345");
        p.personalBest = p.personalRunBest = true;
        p.runTimeText = QStringLiteral("      33.000");
        const Composition c = compose(p, s, 1, true, SpokenLanguage::English);
        QCOMPARE(c.text, QString());
        QVERIFY(c.best);
        QCOMPARE(c.sounds, (QList<SoundRequest>{SoundRequest::PersonalBest, SoundRequest::PersonalRunBest}));

        QCOMPARE(unregisteredText(s, SpokenLanguage::English), QStringLiteral("unregistered transponder"));
        QCOMPARE(unregisteredText(s, SpokenLanguage::Japanese), s.Mitouroku);
    }

    // The reading wins when it holds letters, and a reading of blanks falls back to the name.
    // Full-width letters and the ideographic space come out as ASCII. A name in Japanese script
    // alone gives nothing to say.
    void englishName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("reading");
        QTest::addColumn<QString>("said");
        QTest::newRow("the name") << "Tanaka"
                                  << ""
                                  << "Tanaka";
        QTest::newRow("the reading wins") << "Tanaka"
                                          << "Tah-nah-kah"
                                          << "Tah-nah-kah";
        QTest::newRow("full-width letters") << "Ｔａｎａｋａ　Ｋｅｎ"
                                            << ""
                                            << "Tanaka Ken";
        QTest::newRow("Japanese script: nothing") << "田中"
                                                  << ""
                                                  << "";
        QTest::newRow("Japanese script with a reading") << "田中"
                                                        << "Tanaka"
                                                        << "Tanaka";
        QTest::newRow("a reading of no letters falls back") << "Tanaka"
                                                            << "  "
                                                            << "Tanaka";
    }
    // The leading :: reaches the free function, which the slot of the same name would otherwise
    // hide inside the class.
    void englishName()
    {
        QFETCH(QString, name);
        QFETCH(QString, reading);
        QTEST(::englishName(name, reading), "said");
    }

    // What is made ahead is what an announcement opens with.
    void englishOpeningPhrasesOpenTheText()
    {
        const Settings s = said({&Settings::Name, &Settings::Num, &Settings::Syuu, &Settings::ALap});
        // The phrases made ahead are the name and the number phrase, each with its trailing comma.
        // A composed English lap must start with the first, and with Name off, with the second.
        const QStringList phrases = englishOpeningPhrases(QStringLiteral("Tanaka"), QStringLiteral("12"));
        QCOMPARE(phrases, (QStringList{QStringLiteral("Tanaka,"), QStringLiteral("number 12,")}));
        QVERIFY(compose(lap(3, "      12.345"), s, 1, true, SpokenLanguage::English).text.startsWith(phrases[0]));
        Settings numbered = s;
        numbered.Name = 0;
        QVERIFY(
            compose(lap(3, "      12.345"), numbered, 1, true, SpokenLanguage::English).text.startsWith(phrases[1]));
    }
};

// Runs the slots without creating an application object.
QTEST_APPLESS_MAIN(TestComposition)
#include "tst_composition.moc"
