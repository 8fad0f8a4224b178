/*
 * Drives the passing processor end to end through a Track harness, whose settings, state, db,
 * processor and queue the cases use directly. A case registers riders with rider(), feeds passings
 * with pass() or laps(), then reads the stored practice row by its uc with row(), the rider's
 * standing with sanka(), counts with count() and the spoken texts from queue. Together the cases
 * check what each passing writes and says: lap limits, runs and restarts, bests, consecutive-lap
 * times, the period rule, members-only gating and English wording. They also check that
 * rebuildStandings finds the same standing as live timing and that a failed write leaves state,
 * rows and queue as they were.
 */
#include "announce/spokenlanguage.h"
#include "riders/riderregistry.h"
#include "timing/periodrule.h"
#include "track.h"

#include <QTest>

using Kind = PassingResult::Kind;
// Registering Kind as a metatype lets it be a data column compared with QTEST.
Q_DECLARE_METATYPE(PassingResult::Kind)

class TestPassingProcessor : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void lapLimits_data()
    {
        QTest::addColumn<QString>("mint");
        QTest::addColumn<QString>("maxt");
        QTest::addColumn<int>("gap");
        QTest::addColumn<Kind>("kind");
        // clang-format off
        QTest::newRow("equal to the minimum counts") << "5" << "15" << 5000 << Kind::Lap;
        // One millisecond under the minimum is enough to turn the passing into a restart.
        QTest::newRow("just below the minimum") << "5" << "15" << 4999 << Kind::Restart;
        QTest::newRow("equal to the maximum counts") << "5" << "15" << 15000 << Kind::Lap;
        QTest::newRow("just above the maximum") << "5" << "15" << 15001 << Kind::Restart;
        // Limits in seconds may carry decimals, so "3.5" gives an inclusive 3500 ms minimum.
        QTest::newRow("decimal minimum") << "3.5" << "15" << 3500 << Kind::Lap;
        QTest::newRow("below the decimal minimum") << "3.5" << "15" << 3499 << Kind::Restart;
        QTest::newRow("decoder clock set back") << "5" << "15" << -2000 << Kind::Restart;
        // 15400 ms is under 15.5 s, so the lap counts even though it is over the 15 s default.
        QTest::newRow("decimal maximum accepted") << "5" << "15.5" << 15400 << Kind::Lap;
        // clang-format on
    }
    void lapLimits()
    {
        QFETCH(QString, mint);
        QFETCH(QString, maxt);
        QFETCH(int, gap);
        Track t;
        t.settings.Mint = mint;
        t.settings.Maxt = maxt;
        t.rider(QStringLiteral("1000001"));
        // This is the rider's first passing, so the passing after it is judged against it.
        t.pass(QStringLiteral("1000001"), 100000);
        const PassingResult r = t.pass(QStringLiteral("1000001"), 100000 + gap);
        QTEST(r.kind, "kind");
        const QVariantMap row = t.row(r.uc);
        // A counted lap stays in run 1 (sno), becomes lap 1 and stores the gap as its lap time.
        if (r.kind == Kind::Lap) {
            QCOMPARE(row[QStringLiteral("lap")].toInt(), 1);
            QCOMPARE(row[QStringLiteral("ltimev")].toInt(), gap);
            QCOMPARE(row[QStringLiteral("sno")].toInt(), 1);
        } else {
            QCOMPARE(row[QStringLiteral("lap")].toInt(), 0);
            QCOMPARE(row[QStringLiteral("ltime")].toString(), QStringLiteral("0.000"));
            QCOMPARE(row[QStringLiteral("ttime")].toString(), QStringLiteral("0.000"));
            QCOMPARE(row[QStringLiteral("sno")].toInt(), 2);
        }
    }

    void firstPassingOfTheDay()
    {
        Track t;
        t.rider(QStringLiteral("1000001"));
        t.state.ucCounter = 41;
        const PassingResult r = t.pass(QStringLiteral("1000001"), 27545678);
        QCOMPARE(r.kind, Kind::First);
        // The counter of 41 gives uc 42, and the row is read back by that uc.
        QCOMPARE(r.uc, 42);
        const QVariantMap row = t.row(42);
        QCOMPARE(row[QStringLiteral("pdate")].toString(), QStringLiteral("2026-12-11"));
        // 27545678 ms is 27545.678 s, which is 7 h (25200 s) plus 39 min (2340 s) plus 5.678 s.
        QCOMPARE(row[QStringLiteral("ptime")].toString(), QStringLiteral("07:39:05.678"));
        QCOMPARE(row[QStringLiteral("ptimev")].toInt(), 27545678);
        QCOMPARE(row[QStringLiteral("lap")].toInt(), 0);
        QCOMPARE(row[QStringLiteral("ltime")].toString(), QStringLiteral("0.000"));
        // A first passing's total is "0"; a restart row shows "0.000" instead.
        QCOMPARE(row[QStringLiteral("ttime")].toString(), QStringLiteral("0"));
        QCOMPARE(row[QStringLiteral("sno")].toInt(), 1);
        QCOMPARE(row[QStringLiteral("period")].toString(), QStringLiteral("0"));
        QCOMPARE(row[QStringLiteral("l5time")].toString(), QStringLiteral("0.000"));
        QCOMPARE(row[QStringLiteral("uname")].toString(), QStringLiteral("Rider 1000001"));
        const QVariantMap s = t.sanka(QStringLiteral("1000001"));
        QCOMPARE(s[QStringLiteral("ptimev")].toInt(), 27545678);
        // The standing takes the time of day of the first passing as its best-lap time of day even
        // though no lap time exists yet; an unnumbered rider keeps it empty.
        QCOMPARE(s[QStringLiteral("blappt")].toString(), QStringLiteral("07:39:05.678"));
        QCOMPARE(s[QStringLiteral("blapt")].toString(), QStringLiteral("0.000"));
        QCOMPARE(s[QStringLiteral("l4lap")].toString(), QStringLiteral("0"));
        QCOMPARE(s[QStringLiteral("l2lap")].toString(), QStringLiteral("0"));
        // The first passing is queued to be said.
        QVERIFY(r.queued);
    }

    void restartStartsTheNextRun()
    {
        Track t;
        const QString id = QStringLiteral("1000001");
        t.rider(id);
        // laps() passes at the start time and then after each lap, so here at 100000, 111000 and
        // 121500.
        t.laps(id, 100000, {11000, 10500}); // run 1: laps of 11.0 and 10.5
        // A 60 s gap is past the maximum, so this passing restarts and opens run 2.
        const PassingResult restart = t.pass(id, 100000 + 21500 + 60000);
        QCOMPARE(restart.kind, Kind::Restart);
        QVariantMap row = t.row(restart.uc);
        QCOMPARE(row[QStringLiteral("sno")].toInt(), 2);
        // The restart clears the section best for the new run, while the rider's best lap of 10500
        // carries over.
        QCOMPARE(row[QStringLiteral("ksbest")].toInt(), 0);
        QCOMPARE(row[QStringLiteral("kbest")].toInt(), 10500);
        QCOMPARE(row[QStringLiteral("ttimev")].toInt(), 0);

        const PassingResult lap1 = t.pass(id, 100000 + 21500 + 60000 + 12000);
        row = t.row(lap1.uc);
        QCOMPARE(row[QStringLiteral("lap")].toInt(), 1);
        QCOMPARE(row[QStringLiteral("sno")].toInt(), 2);
        // The first lap of a new run is its section best, and 12000 does not beat the rider's
        // 10500.
        QCOMPARE(row[QStringLiteral("ksbest")].toInt(), 12000); // a run's first lap is its section best
        QCOMPARE(row[QStringLiteral("kbest")].toInt(), 10500);
        // Consecutive sums never reach back across a restart, so the first lap of run 2 has no
        // 2-lap time.
        QCOMPARE(row[QStringLiteral("l2timev")].toInt(), 0); // no sum across the restart
    }

    void bestsOfTwoRidersInOneTick()
    {
        Track t;
        const QString a = QStringLiteral("1000001"), b = QStringLiteral("1000002");
        t.rider(a);
        t.rider(b);
        t.laps(a, 100000, {12000});
        t.laps(b, 100500, {11000});
        // a passes at 123000 after 112000, an 11000 lap that ties b's 11000 from 100500 to 111500.
        const PassingResult pb = t.pass(a, 123000);      // 11.0: a's personal best
        // 150000 - 111500 = 38500 ms is past the maximum, so b restarts rather than laps.
        const PassingResult restart = t.pass(b, 150000); // 38.5 s: b restarts
        // blap is the lap on which each rider set the best, so a's is lap 2 and b's lap 1. Each
        // row's kbest is its own rider's best, untouched by the other rider's equal time.
        QCOMPARE(t.sanka(a)[QStringLiteral("blapv")].toInt(), 11000);
        QCOMPARE(t.sanka(a)[QStringLiteral("blap")].toInt(), 2);
        QCOMPARE(t.sanka(b)[QStringLiteral("blapv")].toInt(), 11000);
        QCOMPARE(t.sanka(b)[QStringLiteral("blap")].toInt(), 1);
        QCOMPARE(t.row(restart.uc)[QStringLiteral("kbest")].toInt(), 11000);
        QCOMPARE(t.row(pb.uc)[QStringLiteral("kbest")].toInt(), 11000);
    }

    // Returns the bests announced for a lap, as "S", "P", "O".
    void bestFlags_data()
    {
        QTest::addColumn<int>("overallBefore");
        QTest::addColumn<int>("lap2");
        QTest::addColumn<QString>("said");
        QTest::addColumn<int>("overallAfter");
        // Lap 1 is 12.000 in both cases.
        QTest::newRow("slower: nothing") << 9000 << 12500 << "" << 9000;
        // Equal to its own 12000 is neither said nor stored as a new best lap.
        QTest::newRow("equal to own best: not a personal best") << 9000 << 12000 << "" << 9000;
        QTest::newRow("faster than own best") << 9000 << 11000 << "P" << 9000;
        // A tie with another rider's 11000 counts as the overall best, and O hides the P the lap
        // also earns.
        QTest::newRow("equal to the overall best: overall best") << 11000 << 11000 << "O" << 11000;
        // 10000 beats the day's 11000, so the overall best drops to 10000.
        QTest::newRow("faster than the overall best") << 11000 << 10000 << "O" << 10000;
    }
    void bestFlags()
    {
        QFETCH(int, overallBefore);
        QFETCH(int, lap2);
        Track t;
        const QString id = QStringLiteral("1000001"), other = QStringLiteral("1000002");
        t.rider(id);
        t.rider(other);
        // The day's best so far is another rider's.
        t.laps(other, 50000, {overallBefore});
        t.settings.Best = t.settings.SBest = t.settings.ABest = 1;
        // Setting the word for each best to one letter makes the spoken text reduce to that
        // letter.
        t.settings.Wsbest = QStringLiteral("P");
        t.settings.Wssbest = QStringLiteral("S");
        t.settings.Wsabest = QStringLiteral("O");
        t.laps(id, 100000, {12000});
        const PassingResult r = t.pass(id, 112000 + lap2);
        QString said = r.text;
        // The separators are stripped so that only the letters of the bests are left to compare.
        said.remove(u',').remove(u'。');
        QTEST(said, "said");
        QTEST(t.state.overallBestLap, "overallAfter");
        // The rider's best lap moves to lap 2 exactly when P or O was said, since no case here
        // says S.
        const bool updated = t.sanka(id)[QStringLiteral("blap")].toInt() == 2;
        QCOMPARE(updated, !said.isEmpty());
    }

    void riderWithoutNumberGetsNoBests()
    {
        Track t;
        const QString id = QStringLiteral("1000001");
        t.rider(id, QString());
        t.settings.Best = t.settings.ABest = 1;
        t.laps(id, 100000, {12000, 11000});
        QCOMPARE(t.state.overallBestLap, 0);
        // No practice row carries a personal best for an unnumbered rider.
        QCOMPARE(t.count(QStringLiteral("select max(kbest) from practice")), 0);
        QCOMPARE(t.sanka(id)[QStringLiteral("blapv")].toInt(), 0);
        // No best lap, so no time of day of one either: live and rebuilt.
        QCOMPARE(t.sanka(id)[QStringLiteral("blappt")].toString(), QString());
        // rebuildStandings recomputes the standing from the rows, and it must also leave blappt
        // empty.
        t.processor.rebuildStandings();
        QCOMPARE(t.sanka(id)[QStringLiteral("blappt")].toString(), QString());
    }

    void unregisteredTransponder()
    {
        Track t;
        const PassingResult r = t.pass(QStringLiteral("7654321"), 100000);
        // An unknown transponder writes no practice row but adds a puser row with processing off,
        // unpaid, silent and nameless.
        QCOMPARE(r.kind, Kind::Unregistered);
        QCOMPARE(t.count(QStringLiteral("select count(*) from practice")), 0);
        QCOMPARE(t.count(QStringLiteral("select count(*) from puser where tpid='7654321' and syori='N' and payd='N' "
                                        "and kdp='0' and ksound='0' and uname=''")),
                 1);
        QCOMPARE(t.queue.texts(), QStringList{QStringLiteral("未登録のトランスポンダーです。")});

        // From now on a known non-member: timed when everyone is, its first passing said only.
        QCOMPARE(t.pass(QStringLiteral("7654321"), 110000).kind, Kind::First);
        QCOMPARE(t.pass(QStringLiteral("7654321"), 120000).kind, Kind::Lap);
        // The queue holds the unregistered text and the first passing; the lap is not said because
        // syori is 'N'.
        QCOMPARE(t.queue.size(), 2);
    }

    // A run in English says the rider's name (or the English reading he
    // gave) in English words, and the unregistered text in English.
    void englishRun()
    {
        Track t(SpokenLanguage::English);
        // These settings turn on the rider's name, number, the lap count and the lap time in each
        // spoken text.
        t.settings.Name = t.settings.Num = t.settings.Syuu = t.settings.ALap = 1;
        t.rider(QStringLiteral("1000001"), QStringLiteral("12"));
        t.rider(QStringLiteral("1000002"), QStringLiteral("33"));
        // An English reading, when set, is spoken instead of the stored name.
        RiderRegistry(t.db.db()).setEnglishReading(QStringLiteral("1000002"), QStringLiteral("Hanako Sato"));
        t.laps(QStringLiteral("1000001"), 100000, {12345});
        t.laps(QStringLiteral("1000002"), 101000, {13000});
        // The unknown transponder gets the unregistered text in English at the end of the queue.
        t.pass(QStringLiteral("7654321"), 120000);
        QCOMPARE(
            t.queue.texts(),
            (QStringList{"Rider 1000001, number 12", "Rider 1000001, number 12, lap 1, twelve point three four five",
                         "Hanako Sato, number 33", "Hanako Sato, number 33, lap 1, thirteen point zero zero zero",
                         "unregistered transponder"}));
    }

    void membersOnly()
    {
        Track t;
        // Pay 0 times only members who have paid; the Day harness elsewhere uses 1 for timing
        // everyone.
        t.settings.Pay = 0;
        t.rider(QStringLiteral("1000001"), QStringLiteral("7"), QStringLiteral("N"));
        t.state.ucCounter = 5;
        const PassingResult r = t.pass(QStringLiteral("1000001"), 100000);
        QCOMPARE(r.kind, Kind::NotCounted);
        QCOMPARE(t.count(QStringLiteral("select count(*) from practice")), 0);
        QCOMPARE(t.count(QStringLiteral("select count(*) from sanka")), 0);
        QVERIFY(t.queue.isEmpty());
        // A passing that is not counted writes no row and no standing, says nothing and takes no
        // uc.
        QCOMPARE(t.state.ucCounter, 5);
    }

    void membersOnlyRiderNoLongerPaid()
    {
        Track t;
        t.settings.Pay = 0;
        t.rider(QStringLiteral("1000001"));
        t.laps(QStringLiteral("1000001"), 100000, {12000});
        // payd is read at the time of each passing, so the update applies to the next passing.
        t.db.exec(QStringLiteral("update puser set payd='N' where tpid='1000001'"));
        const qsizetype said = t.queue.size();
        QCOMPARE(t.pass(QStringLiteral("1000001"), 124000).kind, Kind::NotCounted);
        QCOMPARE(t.count(QStringLiteral("select count(*) from practice")), 2);
        QCOMPARE(t.queue.size(), said);
        // The counter stays at the two passings already stored.
        QCOMPARE(t.state.ucCounter, 2);
    }

    void handOff_data()
    {
        QTest::addColumn<QString>("syori");
        QTest::addColumn<QString>("ksound");
        QTest::addColumn<int>("queued"); // of a first passing and a lap
        // clang-format off
        QTest::newRow("announced rider") << "Y" << "0" << 2;
        QTest::newRow("voice processing off: first passing only") << "N" << "0" << 1;
        QTest::newRow("rider chose silence: first passing only") << "Y" << "1" << 1;
        // clang-format on
    }
    void handOff()
    {
        QFETCH(QString, syori);
        QFETCH(QString, ksound);
        Track t;
        t.rider(QStringLiteral("1000001"), QStringLiteral("7"), QStringLiteral("Y"), syori, ksound);
        t.laps(QStringLiteral("1000001"), 100000, {12000});
        // A first passing is always queued; the lap is queued only for a rider who is processed
        // and not silent.
        QTEST(int(t.queue.size()), "queued");
    }

    void consecutiveLaps()
    {
        Track t;
        const QString id = QStringLiteral("1000001");
        t.rider(id);
        t.settings.Maxt = QStringLiteral("20");
        t.laps(id, 100000, {10000, 11000, 12000, 13000, 14000});
        struct Expect {
            int lap;
            int l2, l3, l4, l5;
            const char *r2, *r4, *r5;
        };
        const Expect expected[] = {
            {1, 0, 0, 0, 0, "", "", ""},
            {2, 21000, 0, 0, 0, "1-2", "", ""},
            {3, 23000, 33000, 0, 0, "2-3", "", ""},
            {4, 25000, 36000, 46000, 0, "3-4", "1-4", ""},
            {5, 27000, 39000, 50000, 60000, "4-5", "2-5", "1-5"},
        };
        for (const Expect &e : expected) {
            // The first passing is uc 1, so lap n is stored at uc n + 1.
            const QVariantMap r = t.row(e.lap + 1);
            QCOMPARE(r[QStringLiteral("lap")].toInt(), e.lap);
            QCOMPARE(r[QStringLiteral("l2timev")].toInt(), e.l2);
            QCOMPARE(r[QStringLiteral("l3timev")].toInt(), e.l3);
            QCOMPARE(r[QStringLiteral("l4timev")].toInt(), e.l4);
            QCOMPARE(r[QStringLiteral("l5timev")].toInt(), e.l5);
        }
        // 60000 ms is shown as minutes and seconds, right-aligned in 12 characters.
        QCOMPARE(t.row(6)[QStringLiteral("l5time")].toString(), QStringLiteral("    1:00.000"));
        const QVariantMap s = t.sanka(id);
        // The standing keeps the fastest time of each length and the laps it spans: 21000 over
        // laps 1 to 2, and 46000 over laps 1 to 4.
        QCOMPARE(s[QStringLiteral("l2timev")].toInt(), 21000);
        QCOMPARE(s[QStringLiteral("l2lap")].toString(), QStringLiteral("1-2"));
        QCOMPARE(s[QStringLiteral("l4timev")].toInt(), 46000);
        QCOMPARE(s[QStringLiteral("l4lap")].toString(), QStringLiteral("1-4"));
        QCOMPARE(s[QStringLiteral("l5lap")].toString(), QStringLiteral("1-5"));
        QCOMPARE(s[QStringLiteral("l5time")].toString(), QStringLiteral("    1:00.000"));
    }

    void runBests()
    {
        Track t;
        const QString a = QStringLiteral("1000001"), b = QStringLiteral("1000002");
        t.rider(a);
        t.rider(b);
        // With dayHasPassings set, the first overall run best of the day is said rather than kept
        // silent.
        t.state.dayHasPassings = true;
        t.settings.Clapsu = 3;
        // Clapsu 3 judges runs over 3 laps, and the two switches turn on the personal and overall
        // run-best words "P" and "O".
        t.settings.Clapbest = t.settings.Clapbestz = 1;
        t.settings.Wsclap = QStringLiteral("P");
        t.settings.Wsclapz = QStringLiteral("O");
        t.laps(a, 100000, {10000, 10000});
        // a's first 3-lap time of the day is also the day's: said as the overall run best only.
        QCOMPARE(t.pass(a, 130000).text, QStringLiteral(",O30秒ｾﾞﾛｾﾞﾛｾﾞﾛ"));
        QCOMPARE(t.state.overallBestRun, 30000);
        // Laps of 10, 10 and 11 s make 31.0, which is slower than both bests.
        QCOMPARE(t.pass(a, 141000).text, QString()); // 31.0: slower, nothing
        t.laps(b, 100000, {11000, 11000, 11000});    // b: 33.0 is b's own first: personal
        QCOMPARE(t.queue.texts().last(), QStringLiteral(",P33秒ｾﾞﾛｾﾞﾛｾﾞﾛ"));
        // a: 10 + 11 + 8 = 29.0 beats the day's 30.0.
        QCOMPARE(t.pass(a, 149000).text, QStringLiteral(",O29秒ｾﾞﾛｾﾞﾛｾﾞﾛ"));
        // b: 33.0 again ties its own best: no flag, no change.
        t.pass(b, 100000 + 44000);
        QCOMPARE(t.queue.texts().last(), QString());
        QCOMPARE(t.sanka(b)[QStringLiteral("l3lap")].toString(), QStringLiteral("1-3"));
        QCOMPARE(t.sanka(a)[QStringLiteral("l3timev")].toInt(), 29000);
    }

    void periodRule_data()
    {
        QTest::addColumn<int>("period");
        QTest::addColumn<int>("total");
        QTest::addColumn<int>("laps");
        QTest::addColumn<QString>("incoming");
        QTest::addColumn<int>("storedTotal");
        QTest::addColumn<int>("storedLaps");
        QTest::addColumn<QString>("mark");
        QTest::addColumn<bool>("replaces");
        QTest::newRow("before the period") << 300 << 295000 << 29 << "0" << 0 << 0 << "0" << false;
        // The period closes only when the total is strictly greater than the period; 300000 equals
        // 300 s.
        QTest::newRow("exactly the period is not past it") << 300 << 300000 << 30 << "0" << 0 << 0 << "0" << false;
        QTest::newRow("first result") << 300 << 305500 << 30 << "0" << 0 << 0 << "1" << true;
        QTest::newRow("after the period") << 300 << 315800 << 31 << "1" << 305500 << 30 << "2" << false;
        QTest::newRow("same laps, less time") << 300 << 303000 << 30 << "0" << 305500 << 30 << "1" << true;
        // A full tie replaces the stored result, so the later one wins.
        QTest::newRow("same laps, same time") << 300 << 305500 << 30 << "0" << 305500 << 30 << "1" << true;
        // More laps win, whatever the time: as the rebuild ranks them.
        QTest::newRow("more laps, more time") << 300 << 306000 << 31 << "0" << 305500 << 30 << "1" << true;
        // Fewer laps never replace the stored result, even at the same time.
        QTest::newRow("fewer laps, same time") << 300 << 305500 << 29 << "0" << 305500 << 30 << "1" << false;
        // A period of 0 turns the rule off, and the mark stays 0.
        QTest::newRow("period off keeps the mark") << 0 << 305500 << 30 << "0" << 0 << 0 << "0" << false;
        // A closed run stays closed whatever the period length became.
        QTest::newRow("closed, period raised") << 500 << 315800 << 31 << "1" << 305500 << 30 << "2" << false;
        // The incoming mark 1 always becomes 2, whatever the period length.
        QTest::newRow("closed, period off") << 0 << 315800 << 31 << "1" << 305500 << 30 << "2" << false;
    }
    void periodRule()
    {
        QFETCH(int, period);
        QFETCH(int, total);
        QFETCH(int, laps);
        QFETCH(QString, incoming);
        QFETCH(int, storedTotal);
        QFETCH(int, storedLaps);
        const PeriodDecision d = ::periodRule(period, total, laps, incoming, storedTotal, storedLaps);
        QTEST(d.mark, "mark");
        QTEST(d.replacesStored, "replaces");
    }

    void periodMarksOfARun()
    {
        Track t;
        const QString id = QStringLiteral("1000001");
        t.rider(id);
        t.settings.PeriodTime = 30;
        // Total 1 lets the passing's total be stored and said, which the period texts rely on.
        t.settings.Total = 1;
        // A 20 s maximum admits every lap used here.
        t.settings.Maxt = QStringLiteral("20");
        // Totals 10, 20, 30 (not past), 40.5 (ends it), 50.5; a restart; then a new run.
        t.laps(id, 100000, {10000, 10000, 10000, 10500, 10000});
        QStringList marks;
        for (int uc = 1; uc <= 6; ++uc)
            marks << t.row(uc)[QStringLiteral("period")].toString();
        // Marks per uc are the first passing and laps 1 to 5. The 30.0 total of lap 3 is not past
        // 30 s, lap 4 at 40.5 closes the period with 1, and lap 5 gets 2.
        QCOMPARE(marks, (QStringList{"0", "0", "0", "0", "1", "2"}));
        QVariantMap s = t.sanka(id);
        QCOMPARE(s[QStringLiteral("lap")].toInt(), 4);
        QCOMPARE(s[QStringLiteral("periodtv")].toInt(), 40500);
        QCOMPARE(s[QStringLiteral("periodt")].toString(), QStringLiteral("      40.500"));
        // The standing records the time of day of the closing passing, which is uc 5.
        QCOMPARE(s[QStringLiteral("periptime")].toString(), t.row(5)[QStringLiteral("ptime")].toString());
        // The closing passing's text, the fifth in the queue, begins with the period-end text.
        QVERIFY(t.queue.texts()[4].startsWith(QStringLiteral("ピリオド計測終了です。")));

        const PassingResult restart = t.pass(id, 100000 + 50500 + 60000);
        QCOMPARE(t.row(restart.uc)[QStringLiteral("period")].toString(), QStringLiteral("0"));
        // The new run ends its own period with 4 laps in 40.2 s: a better result.
        qint64 at = 100000 + 50500 + 60000;
        // The new run closes on lap 4 at 40.2 s; with the same laps and less time it replaces the
        // 40.5 s result.
        for (int l : {10000, 10000, 10000, 10200})
            t.pass(id, at += l);
        QCOMPARE(t.sanka(id)[QStringLiteral("periodtv")].toInt(), 40200);
    }

    // ピリオド時間 changed by staff while a run is on: a run closes its period
    // once, and the new length counts for runs still open. The stored
    // result is the one the rebuild finds too.
    void periodLengthChangedMidRun_data()
    {
        QTest::addColumn<int>("changedAfterLap");
        QTest::addColumn<int>("newPeriod");
        QTest::addColumn<QString>("marks");  // laps 1 to 9, after the first passing's "0"
        QTest::addColumn<int>("closingLap"); // 0: the period never closed
        // clang-format off
        QTest::newRow("raised after the closing") << 6 << 50 << "000001222" << 6;
        QTest::newRow("lowered after the closing") << 7 << 10 << "000001222" << 6;
        QTest::newRow("cleared after the closing") << 6 << 0 << "000001222" << 6;
        // Raised to 50 s before the closing, the period closes only on lap 9 at 54 s.
        QTest::newRow("raised before the closing") << 4 << 50 << "000000001" << 9;
        // Lowered to 20 s after lap 2, the period closes on lap 4 at 24 s.
        QTest::newRow("lowered before the closing") << 2 << 20 << "000122222" << 4;
        // Cleared before it closed, the period never closes and every passing keeps 0.
        QTest::newRow("cleared before the closing") << 4 << 0 << "000000000" << 0;
        // clang-format on
    }
    void periodLengthChangedMidRun()
    {
        QFETCH(int, changedAfterLap);
        QFETCH(int, newPeriod);
        QFETCH(QString, marks);
        QFETCH(int, closingLap);
        Track t;
        const QString id = QStringLiteral("1000001");
        t.rider(id);
        t.settings.PeriodTime = 30;
        t.settings.Maxt = QStringLiteral("20");
        qint64 at = 100000;
        t.pass(id, at);
        QString stored;
        for (int lap = 1; lap <= 9; ++lap) {
            const PassingResult r = t.pass(id, at += 6000);
            stored += t.row(r.uc)[QStringLiteral("period")].toString();
            if (lap == changedAfterLap)
                t.settings.PeriodTime = newPeriod;
        }
        QCOMPARE(stored, marks);
        const QString periodEnd = QStringLiteral("ピリオド計測終了です。");
        // The period-end text is said once if the period closed and not at all otherwise.
        QCOMPARE(t.queue.texts().filter(periodEnd).size(), closingLap > 0 ? 1 : 0);
        const auto result = [&t, &id] {
            const QVariantMap s = t.sanka(id);
            return std::pair(s[QStringLiteral("lap")].toInt(), s[QStringLiteral("periodtv")].toInt());
        };
        // The standing holds the closing lap and that lap's total, for example 6 laps and 36000
        // ms.
        QCOMPARE(result(), std::pair(closingLap, closingLap * 6000));
        t.processor.rebuildStandings();
        QCOMPARE(result(), std::pair(closingLap, closingLap * 6000));
    }

    // The next passing is judged against the day's rows as they are now,
    // whoever changed them on the connection — the statement box included,
    // and after the table was made anew; a write beside the day changes
    // nothing of it.
    void foldFollowsEveryWriterOfTheDay_data()
    {
        QTest::addColumn<QStringList>("statements");
        QTest::addColumn<int>("lap"); // of the next passing
        // Deleting the latest row makes the previous passing the one the next passing is judged
        // against.
        const QString dropLast = QStringLiteral("delete from practice where uc=(select max(uc) from practice)");
        QTest::newRow("nothing") << QStringList{} << 4;
        QTest::newRow("a rider edited at the desk")
            << QStringList{QStringLiteral("update puser set passw='x' where tpid='1000001'")} << 4;
        // A row in another table does not touch the day's passings.
        QTest::newRow("a car nobody owns")
            << QStringList{QStringLiteral("insert into sighting (pdate,tpid,ptimev) values ('2026-12-11','9',1)")} << 4;
        // With lap 3 gone, the last passing is lap 2 at 112000, and 127000 - 112000 = 15000 is
        // exactly the inclusive maximum, so the next passing is lap 3.
        QTest::newRow("the last row deleted") << QStringList{dropLast} << 3;
        QTest::newRow("the table made anew")
            << QStringList{QStringLiteral("create table p2 as select * from practice"),
                           QStringLiteral("drop table practice"), QStringLiteral("alter table p2 rename to practice"),
                           dropLast}
            << 3;
    }
    void foldFollowsEveryWriterOfTheDay()
    {
        QFETCH(QStringList, statements);
        Track t;
        const QString id = QStringLiteral("1000001");
        t.rider(id);
        t.laps(id, 100000, {6000, 6000, 6000});
        for (const QString &sql : statements)
            t.db.exec(sql);
        // The gap from the last passing is 127000 - 118000 = 9000 ms, a lap in every case.
        const PassingResult r = t.pass(id, 100000 + 4 * 6000 + 3000);
        QCOMPARE(r.kind, Kind::Lap);
        QTEST(t.row(r.uc)[QStringLiteral("lap")].toInt(), "lap");
    }

    // A passing whose rows cannot all be written leaves nothing behind and
    // can be processed again.
    void failedPassingChangesNothing()
    {
        Track t;
        const QString id = QStringLiteral("1000001");
        t.rider(id);
        t.settings.ABest = 1;
        t.laps(id, 100000, {12000});
        const TimingState before = t.state;
        const QVariantMap sankaBefore = t.sanka(id);
        // The first passing and the lap were both queued, so taking two leaves the queue empty for
        // the check after the failure.
        t.queue.takeFirst();
        t.queue.takeFirst();
        // The trigger aborts every insert into practice, so the next passing cannot write its row.
        t.db.exec(
            QStringLiteral("create trigger fail before insert on practice begin select raise(abort, 'disk'); end"));

        // pass() throws DbError. The uc counter, the overall best, the standing and the queue are
        // all checked to be unchanged.
        QVERIFY_THROWS_EXCEPTION(DbError, t.pass(id, 123000));
        QCOMPARE(t.state.ucCounter, before.ucCounter);
        QCOMPARE(t.state.overallBestLap, before.overallBestLap);
        QCOMPARE(t.sanka(id), sankaBefore);
        QVERIFY(t.queue.isEmpty());

        t.db.exec(QStringLiteral("drop trigger fail"));
        const PassingResult r = t.pass(id, 123000);
        // The failed attempt used no uc, so the retry takes the next one.
        QCOMPARE(r.uc, before.ucCounter + 1);
        QCOMPARE(t.count(QStringLiteral("select count(*) from practice where ptimev=123000")), 1);
        // Once the trigger is gone, the same passing is processed again and sets the best lap to
        // 123000 - 112000 = 11000.
        QCOMPARE(t.sanka(id)[QStringLiteral("blapv")].toInt(), 11000);
    }

    void namesWithQuotes()
    {
        Track t;
        // The doubled quotes are SQL escapes, so the stored name and class each hold a single
        // quote.
        t.db.exec(QStringLiteral("insert into puser (tpid,uname,unamek,tpno,syori,payd,clas) "
                                 "values ('1000001','O''Brien','ｵﾌﾞﾗｲｴﾝ',3,'Y','Y','4''WD')"));
        t.laps(QStringLiteral("1000001"), 100000, {12000});
        // The quoted name reaches the practice row and the quoted class reaches the standing with
        // the quote intact.
        QCOMPARE(t.row(2)[QStringLiteral("uname")].toString(), QStringLiteral("O'Brien"));
        QCOMPARE(t.sanka(QStringLiteral("1000001"))[QStringLiteral("clas")].toString(), QStringLiteral("4'WD"));
    }
};

QTEST_GUILESS_MAIN(TestPassingProcessor)
#include "tst_passingprocessor.moc"
