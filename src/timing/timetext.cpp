/*
 * Formats a millisecond count as the fixed 12-character time text. unsignedTimeText splits the
 * count into hours, minutes, seconds and milliseconds, leaves out leading units that are zero, and
 * right-aligns the result. timeText places any minus sign before the leading unit; clockText
 * zero-pads to the full hh:mm:ss.fff form.
 */
#include "timing/timetext.h"

namespace {

QString twoDigits(qint64 v)
{
    return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0'));
}

QString unsignedTimeText(qint64 n, const QString &sign)
{
    const QString fff = QStringLiteral("%1").arg(n % 1000, 3, 10, QLatin1Char('0'));
    const qint64 s = n / 1000;
    // 5123 ms gives "5.123". The sign is added before justifying, so it sits next to the digits.
    if (s < 60)
        return (sign + QString::number(s) + u'.' + fff).rightJustified(12);
    const qint64 m = s / 60;
    const QString ss = twoDigits(s % 60);
    if (m < 60)
        return (sign + QString::number(m) + u':' + ss + u'.' + fff).rightJustified(12);
    const qint64 h = m / 60;
    // For 3907123 ms, s=3907, m=65 and h=1, giving "1:05:07.123".
    const QString hh = h < 10 ? QString::number(h) : twoDigits(h);
    return (sign + hh + u':' + twoDigits(m % 60) + u':' + ss + u'.' + fff).rightJustified(12);
}

} // namespace

QString timeText(qint64 ms)
{
    const qint64 n = ms;
    return n < 0 ? unsignedTimeText(-n, QStringLiteral("-")) : unsignedTimeText(n, {});
}

QString clockText(qint64 ms)
{
    const qint64 n = ms;
    const QString t = unsignedTimeText(qAbs(n), {}).trimmed();
    QString prefix;
    // The prefix is chosen by trimmed length. 27545678 ms gives "7:39:05.678" (11 characters),
    // which becomes "07:39:05.678"; 12 characters need no prefix.
    switch (t.size()) {
    case 5:
        prefix = QStringLiteral("00:00:0");
        break;
    case 6:
        prefix = QStringLiteral("00:00:");
        break;
    case 8:
        prefix = QStringLiteral("00:0");
        break;
    case 9:
        prefix = QStringLiteral("00:");
        break;
    case 11:
        prefix = QStringLiteral("0");
        break;
    default:
        break;
    }
    return (n < 0 ? QStringLiteral("-") : QString()) + prefix + t;
}
