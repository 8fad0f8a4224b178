/*
 * Reads time texts as English words. Units sit at fixed positions of a 12-character text, counted
 * from 1: hours at 1-2, minutes at 4-5, seconds at 7-8 and decimals at 10-12. Blank units are left
 * out, and number spells only 0 to 99.
 */
#include "announce/spokenenglish.h"

#include <QStringList>

namespace {

const char *const kOnes[20] = {"zero",     "one",     "two",     "three",     "four",     "five",    "six",
                               "seven",    "eight",   "nine",    "ten",       "eleven",   "twelve",  "thirteen",
                               "fourteen", "fifteen", "sixteen", "seventeen", "eighteen", "nineteen"};
const char *const kTens[10] = {"", "", "twenty", "thirty", "forty", "fifty", "sixty", "seventy", "eighty", "ninety"};

// A unit of a time text ("05", " 1", "  "): its value, or -1 when blank.
int unitValue(const QString &unit)
{
    bool ok = false;
    const int v = unit.trimmed().toInt(&ok);
    return ok ? v : -1;
}

// counted(1, "hour", "hours") gives "one hour"; 2 gives "two hours".
QString counted(int n, const char *one, const char *many)
{
    return SpokenEnglish::number(n) + u' ' + QLatin1String(n == 1 ? one : many);
}

QString minutesPiece(const QString &unit)
{
    const int m = unitValue(unit);
    // Zero or blank minutes give an empty string, so no minutes are said.
    return m > 0 ? counted(m, "minute", "minutes") : QString();
}

// "twelve point three four five"; blank decimals are left out.
QString secondsPiece(int seconds, const QString &d1, const QString &d2, const QString &d3)
{
    // Blank seconds (-1) are read as "zero".
    QString s = SpokenEnglish::number(qMax(0, seconds));
    QStringList decimals;
    for (const QString &d : {d1, d2, d3})
        if (!d.trimmed().isEmpty())
            decimals << SpokenEnglish::digitWord(d);
    if (!decimals.isEmpty())
        s += QStringLiteral(" point ") + decimals.join(u' ');
    return s;
}

// Positions count from 1; a position past the end gives an empty string, which counts as a blank
// decimal.
QString at(const QString &s, int position)
{
    return s.mid(position - 1, 1);
}

} // namespace

namespace SpokenEnglish {

QString number(int n)
{
    // 45 gives "forty-five", 40 gives "forty", and 120 stays "120".
    if (n < 0 || n > 99)
        return QString::number(n);
    if (n < 20)
        return QLatin1String(kOnes[n]);
    const QString tens = QLatin1String(kTens[n / 10]);
    return n % 10 == 0 ? tens : tens + u'-' + QLatin1String(kOnes[n % 10]);
}

QString digitWord(const QString &c)
{
    // Anything other than one digit is returned unchanged.
    if (c.size() == 1 && c[0] >= u'0' && c[0] <= u'9')
        return QLatin1String(kOnes[c[0].unicode() - u'0']);
    return c;
}

SpokenTime::Pieces lapReading(const QString &timeText, int secondsOption, int decimalsOption)
{
    // Option 0 reads minutes and both seconds digits; any other value reads only the seconds ones
    // digit. decimalsOption 1 keeps two decimals and 2 keeps one.
    const bool allSeconds = secondsOption == 0;
    QString d2 = at(timeText, 11), d3 = at(timeText, 12);
    if (decimalsOption == 1) {
        d3.clear();
    } else if (decimalsOption == 2) {
        d2.clear();
        d3.clear();
    }
    SpokenTime::Pieces p;
    if (allSeconds)
        p.minutes = minutesPiece(timeText.mid(3, 2));
    // For "00:01:32.755" with secondsOption 1, this reads position 8 ("2"), giving "two point
    // seven five five", or "two point seven five" with decimalsOption 1.
    const int seconds = unitValue(allSeconds ? timeText.mid(6, 2) : at(timeText, 8));
    p.seconds = secondsPiece(seconds, at(timeText, 10), d2, d3);
    return p;
}

SpokenTime::Pieces totalReading(const QString &timeText)
{
    SpokenTime::Pieces p;
    p.minutes = minutesPiece(timeText.mid(3, 2));
    p.seconds = secondsPiece(unitValue(timeText.mid(6, 2)), at(timeText, 10), at(timeText, 11), at(timeText, 12));
    return p;
}

QString spokenTime(const QString &timeText)
{
    // Padding lines the units up: "05:32.755" becomes "   05:32.755", which reads as "five minutes
    // thirty-two point seven five five".
    const QString t = timeText.trimmed().rightJustified(12, u' ');
    QStringList parts;
    if (const int h = unitValue(t.mid(0, 2)); h > 0)
        parts << counted(h, "hour", "hours");
    if (const QString m = minutesPiece(t.mid(3, 2)); !m.isEmpty())
        parts << m;
    parts << secondsPiece(unitValue(t.mid(6, 2)), at(t, 10), at(t, 11), at(t, 12));
    return parts.join(u' ');
}

} // namespace SpokenEnglish
