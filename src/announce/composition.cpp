#include "announce/composition.h"

#include "announce/spokentime.h"
#include "settings/settings.h"

namespace {

// A best is said as "," + text + "。" or, with its sound choice, played.
void announceBest(Composition &c, int soundChoice, SoundRequest request, const QString &spoken)
{
    c.best = true;
    if (soundChoice == 1)
        c.sounds << request;
    else
        c.text += spoken;
}

} // namespace

QStringList openingPhrases(const QString &reading, const QString &number, const Settings &s)
{
    QStringList phrases;
    if (!reading.isEmpty())
        phrases << reading + s.Keisyo + u',';
    if (!number.isEmpty())
        phrases << number + QStringLiteral("ﾊﾞﾝ、");
    return phrases;
}

Composition compose(const AnnouncedPassing &p, const Settings &s, int totalInterval, bool dayHasPassings)
{
    Composition c;
    QString &t = c.text;
    const int k = p.lap;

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
    if (p.status != LapStatus::Ok)
        return c;

    const SpokenTime::Pieces lap = SpokenTime::lapReading(p.lapText, s.Times, s.Timems);
    t += lap.minutes;
    if (s.ALap == 1)
        t += lap.seconds;
    const bool sayTotalHere = k < 101 && s.sayTotalAtLap(k);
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
    if (s.Total == 1 && k > 1 && k < 101 && ((sayTotalHere && onInterval) || p.periodMark == u'1')) {
        if (s.ALap == 1)
            t += QStringLiteral(",,ﾄｰﾀﾙ,");
        const SpokenTime::Pieces total = SpokenTime::totalReading(p.totalText);
        t += total.minutes + total.seconds;
    }
    return c;
}
