/*
 * Turns 12-character time texts such as "01:05:12.345" into text for speech: minutes and seconds
 * keep their figures followed by a counter, and each decimal becomes its digit word from
 * kDigitWords. lapReading and totalReading cut fixed positions out of the text and return minutes
 * and seconds separately. spokenTime first pads shorter texts to the full layout.
 */
#include "announce/spokentime.h"

namespace {

const QString kDigitWords[10] = {
    QStringLiteral("ｾﾞﾛ"), QStringLiteral("ｲﾁ"), QStringLiteral("ﾆｨ"), QStringLiteral("ｻﾝ"), QStringLiteral("ﾖﾝ"),
    QStringLiteral("ｺﾞｰ"), QStringLiteral("ﾛｸ"), QStringLiteral("ﾅﾅ"), QStringLiteral("ﾊﾁ"), QStringLiteral("ｷｭｳ"),
};

// Character at a 1-based position, empty beyond the end.
QString at(const QString &s, int position)
{
    return s.mid(position - 1, 1);
}

// A unit is said only when it holds something other than blanks or "00", so a lap under a minute
// gets no minutes piece.
bool spokenUnit(const QString &unit)
{
    return !unit.trimmed().isEmpty() && unit != QStringLiteral("00");
}

} // namespace

namespace SpokenTime {

QString digitWord(const QString &c)
{
    // Only a single character '0' to '9' indexes the table; the empty strings that at() gives past
    // the end pass through as empty.
    if (c.size() == 1 && c[0] >= u'0' && c[0] <= u'9')
        return kDigitWords[c[0].unicode() - u'0'];
    return c;
}

Pieces lapReading(const QString &timeText, int secondsOption, int decimalsOption)
{
    const bool allSeconds = secondsOption == 0;
    const QString minutes = allSeconds ? timeText.mid(3, 2) : QString();
    // With a seconds option other than 0, only position 8, the units digit, is read:
    // "00:01:12.345" gives "2".
    const QString seconds = allSeconds ? timeText.mid(6, 2) : at(timeText, 8);
    QString d1 = at(timeText, 10), d2 = at(timeText, 11), d3 = at(timeText, 12);
    if (decimalsOption == 1) {
        d3.clear();
    } else if (decimalsOption == 2) {
        d2.clear();
        d3.clear();
    }
    Pieces p;
    if (spokenUnit(minutes))
        p.minutes = u',' + minutes.trimmed() + u'分';
    p.seconds = seconds.trimmed() + u'秒' + digitWord(d1) + digitWord(d2) + digitWord(d3);
    return p;
}

Pieces totalReading(const QString &timeText)
{
    const QString minutes = timeText.mid(3, 2);
    Pieces p;
    if (spokenUnit(minutes))
        p.minutes = minutes.trimmed() + u'分';
    p.seconds = timeText.mid(6, 2).trimmed() + u'秒' + digitWord(at(timeText, 10)) + digitWord(at(timeText, 11)) +
                digitWord(at(timeText, 12));
    return p;
}

QString spokenTime(const QString &timeText, int words)
{
    QString s = timeText.trimmed();
    // Pads by length to the full layout, e.g. "1:05.123" (8 characters) becomes "00:01:05.123" and
    // "2.345" (5) becomes "00:00:02.345"; other lengths are used as they are.
    switch (s.size()) {
    case 5:
        s.prepend(QStringLiteral("00:00:0"));
        break;
    case 6:
        s.prepend(QStringLiteral("00:00:"));
        break;
    case 8:
        s.prepend(QStringLiteral("00:0"));
        break;
    case 9:
        s.prepend(QStringLiteral("00:"));
        break;
    case 11:
        s.prepend(u'0');
        break;
    default:
        break;
    }
    const auto unit = [&s](int position, const QString &counter) {
        const QString v = s.mid(position - 1, 2);
        // Only "00" is dropped, so "05" stays "05" with its counter.
        return v == QStringLiteral("00") ? QString() : v + counter;
    };
    QString out = unit(1, QStringLiteral("時間")) + unit(4, QStringLiteral("分")) + unit(7, QStringLiteral("秒"));
    for (int i = 1; i <= 3; ++i) {
        const QString d = at(s, 9 + i);
        out += i <= words ? digitWord(d) : d;
    }
    return out;
}

} // namespace SpokenTime
