/*
 * Builds the text and sound requests for one passing, in Japanese with the settings' words or in
 * fixed English words. Pieces go in a fixed order: name, period end, number, lap count, then the
 * shortcut or start mark, and a passing that is not Ok stops there. After them come the lap time,
 * each enabled best (spoken, or played as a sound when its choice is 1), and the total on chosen
 * laps. Both languages test the same settings, so the two voices say the same pieces.
 */
#include "announce/composition.h"

#include "announce/spokenenglish.h"
#include "announce/spokentime.h"
#include "settings/settings.h"

namespace {

// A best is said as "," + text + "。" or, with its sound choice, played.
void announceBest(Composition &c, int soundChoice, SoundRequest request, const QString &spoken)
{
    // Set even when the sound is played instead of spoken, so the announcement is still kept from
    // being dropped.
    c.best = true;
    if (soundChoice == 1)
        c.sounds << request;
    else
        c.text += spoken;
}

// The English announcement: the pieces of the Japanese one in the same
// order and under the same settings, each its own clause.
Composition composeEnglish(const AnnouncedPassing &p, const Settings &s, int totalInterval, bool dayHasPassings)
{
    Composition c;
    QStringList said;
    const int k = p.lap;
    // Does what announceBest does, but collects clauses so they can be joined by commas.
    const auto best = [&c, &said](int soundChoice, SoundRequest request, const QString &spoken) {
        c.best = true;
        if (soundChoice == 1)
            c.sounds << request;
        else
            said << spoken;
    };

    if (s.Name == 1 && !p.englishName.isEmpty())
        said << p.englishName;
    if (s.PeriodTime > 0 && p.periodMark == u'1')
        said << QStringLiteral("end of period");
    if (s.Num == 1 && !p.number.isEmpty())
        said << QStringLiteral("number ") + p.number;
    if (s.Syuu == 1 && k > 0)
        said << QStringLiteral("lap ") + QString::number(k);
    if (p.status == LapStatus::Min && s.Short == 0)
        said << QStringLiteral("shortcut");
    if (p.status == LapStatus::Max && s.Start == 0)
        said << QStringLiteral("timing started");
    if (p.status != LapStatus::Ok) {
        // A shortcut or start passing says only its opening pieces; no lap time and no bests.
        c.text = said.join(QStringLiteral(", "));
        return c;
    }

    const SpokenTime::Pieces lap = SpokenEnglish::lapReading(p.lapText, s.Times, s.Timems);
    QStringList lapTime;
    if (!lap.minutes.isEmpty())
        lapTime << lap.minutes;
    // From lap 101 on the total is never said; below that, sayTotalAtLap decides.
    const bool sayTotalHere = k < 101 && s.sayTotalAtLap(k);
    // Seconds on every lap with ALap, otherwise only on lap 1 when the total is due there.
    if (s.ALap == 1 || (sayTotalHere && k == 1 && s.Total == 1))
        lapTime << lap.seconds;
    if (!lapTime.isEmpty())
        said << lapTime.join(u' ');

    if (s.SBest == 1 && p.sectionBest && k != 1)
        best(s.Sndchoice1, SoundRequest::SectionBest, QStringLiteral("section best"));
    // The first lap of the first run never says a personal best.
    if (s.Best == 1 && p.personalBest && !(k == 1 && p.run <= 1))
        best(s.Sndchoice2, SoundRequest::PersonalBest, QStringLiteral("personal best"));
    if (s.ABest == 1 && p.overallBest) {
        if (dayHasPassings)
            best(s.Sndchoice3, SoundRequest::OverallBest, QStringLiteral("best lap of the day"));
        else
            c.firstOverallBest = true;
    }
    if (s.Clapbest == 1 && p.personalRunBest)
        best(s.Sndchoiceclap, SoundRequest::PersonalRunBest,
             QStringLiteral("personal best run, ") + SpokenEnglish::spokenTime(p.runTimeText));
    if (s.Clapbestz == 1 && p.overallRunBest)
        best(s.Sndchoiceclapz, SoundRequest::OverallRunBest,
             QStringLiteral("best run of the day, ") + SpokenEnglish::spokenTime(p.overallRunTimeText));

    // Example: totalInterval 5 matches laps 5, 10 and 15; 0 or less matches none and is never used
    // as a divisor.
    const bool onInterval = totalInterval > 0 && k % totalInterval == 0;
    // Lap 1 is left out here; a period end says the total whatever the interval.
    if (s.Total == 1 && k > 1 && k < 101 && ((sayTotalHere && onInterval) || p.periodMark == u'1')) {
        const SpokenTime::Pieces total = SpokenEnglish::totalReading(p.totalText);
        // Empty minutes are left out, so no leading space appears.
        const QString time = total.minutes.isEmpty() ? total.seconds : total.minutes + u' ' + total.seconds;
        said << (s.ALap == 1 ? QStringLiteral("total, ") + time : time);
    }
    c.text = said.join(QStringLiteral(", "));
    return c;
}

} // namespace

QString englishName(const QString &name, const QString &englishReading)
{
    // The English reading is tried before the name; the first one holding any ASCII letter after
    // NFKC is used.
    for (const QString &candidate : {englishReading, name}) {
        // Full-width letters become plain ones; a name in Japanese script the
        // English voice cannot say.
        const QString plain = candidate.normalized(QString::NormalizationForm_KC).simplified();
        bool readable = false;
        // Example: a full-width "ＴＡＲＯ" becomes "TARO" and is returned; a name only in kana has no
        // ASCII letter and gives an empty result.
        for (const QChar ch : plain)
            readable = readable || (ch.unicode() < 0x80 && ch.isLetter());
        if (readable)
            return plain;
    }
    return {};
}

QString unregisteredText(const Settings &s, SpokenLanguage language)
{
    return language == SpokenLanguage::English ? QStringLiteral("unregistered transponder") : s.Mitouroku;
}

QStringList englishOpeningPhrases(const QString &englishName, const QString &number)
{
    QStringList phrases;
    if (!englishName.isEmpty())
        phrases << englishName + u',';
    if (!number.isEmpty())
        phrases << QStringLiteral("number ") + number + u',';
    return phrases;
}

QStringList openingPhrases(const QString &reading, const QString &number, const Settings &s)
{
    QStringList phrases;
    if (!reading.isEmpty())
        phrases << reading + s.Keisyo + u',';
    if (!number.isEmpty())
        phrases << number + QStringLiteral("ﾊﾞﾝ、");
    return phrases;
}

Composition compose(const AnnouncedPassing &p, const Settings &s, int totalInterval, bool dayHasPassings,
                    SpokenLanguage language)
{
    if (language == SpokenLanguage::English)
        return composeEnglish(p, s, totalInterval, dayHasPassings);
    Composition c;
    QString &t = c.text;
    const int k = p.lap;

    // Unlike the English voice, the name piece is added even when the reading is empty, with
    // s.Keisyo and a comma after it.
    if (s.Name == 1)
        t += p.reading + s.Keisyo + u',';
    if (s.PeriodTime > 0 && p.periodMark == u'1')
        t += s.Periodsd;
    if (s.Num == 1 && !p.number.isEmpty())
        t += p.number + QStringLiteral("ﾊﾞﾝ、");
    if (s.Syuu == 1 && k > 0)
        t += QString::number(k) + QStringLiteral("周目,");
    if (p.status == LapStatus::Min && s.Short == 0)
        t += QStringLiteral("ショートカット");
    if (p.status == LapStatus::Max && s.Start == 0)
        t += QStringLiteral("計測開始");
    // The text keeps only its opening pieces; lap time, bests and total are skipped.
    if (p.status != LapStatus::Ok)
        return c;

    const SpokenTime::Pieces lap = SpokenTime::lapReading(p.lapText, s.Times, s.Timems);
    // The minutes piece always goes in; seconds follow only under ALap, or on lap 1 as below.
    t += lap.minutes;
    if (s.ALap == 1)
        t += lap.seconds;
    const bool sayTotalHere = k < 101 && s.sayTotalAtLap(k);
    // The ALap test keeps the seconds from being added twice.
    if (sayTotalHere && s.ALap != 1 && k == 1 && s.Total == 1)
        t += lap.seconds;

    if (s.SBest == 1 && p.sectionBest && k != 1)
        announceBest(c, s.Sndchoice1, SoundRequest::SectionBest, u',' + s.Wssbest + u'。');
    if (s.Best == 1 && p.personalBest && !(k == 1 && p.run <= 1))
        announceBest(c, s.Sndchoice2, SoundRequest::PersonalBest, u',' + s.Wsbest + u'。');
    if (s.ABest == 1 && p.overallBest) {
        if (dayHasPassings)
            announceBest(c, s.Sndchoice3, SoundRequest::OverallBest, u',' + s.Wsabest + u'。');
        else
            c.firstOverallBest = true;
    }
    if (s.Clapbest == 1 && p.personalRunBest)
        announceBest(c, s.Sndchoiceclap, SoundRequest::PersonalRunBest,
                     u',' + s.Wsclap + SpokenTime::spokenTime(p.runTimeText, 3));
    if (s.Clapbestz == 1 && p.overallRunBest)
        announceBest(c, s.Sndchoiceclapz, SoundRequest::OverallRunBest,
                     u',' + s.Wsclapz + SpokenTime::spokenTime(p.overallRunTimeText, 3));

    const bool onInterval = totalInterval > 0 && k % totalInterval == 0;
    // Example: totalInterval 10 and lap 20 says the total if sayTotalAtLap(20) holds; at lap 23
    // only a period end says it.
    if (s.Total == 1 && k > 1 && k < 101 && ((sayTotalHere && onInterval) || p.periodMark == u'1')) {
        if (s.ALap == 1)
            t += QStringLiteral(",,ﾄｰﾀﾙ,");
        const SpokenTime::Pieces total = SpokenTime::totalReading(p.totalText);
        t += total.minutes + total.seconds;
    }
    return c;
}
