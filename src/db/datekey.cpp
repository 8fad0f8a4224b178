/*
 * Formats a QDate into one of three fixed ten-character patterns and parses those patterns back,
 * and converts one written form into another by parsing and then formatting. An invalid date
 * formats to an empty string, so any text that fails to parse converts to an empty string.
 */
#include "db/datekey.h"

namespace {
const QString kDateText = QStringLiteral("yyyy/MM/dd");
const QString kKey = QStringLiteral("MM/dd/yyyy");
const QString kStored = QStringLiteral("yyyy-MM-dd");

QDate parse(const QString &text, const QString &format)
{
    // Fixed width only: "2011/1/5" is not a date text of ours.
    return text.size() == 10 ? QDate::fromString(text, format) : QDate();
}

QString format(const QDate &d, const QString &fmt)
{
    return d.isValid() ? d.toString(fmt) : QString();
}
} // namespace

namespace DateKey {

QString dateText(const QDate &d)
{
    return format(d, kDateText);
}
QString key(const QDate &d)
{
    return format(d, kKey);
}
QString stored(const QDate &d)
{
    return format(d, kStored);
}

QDate fromDateText(const QString &text)
{
    return parse(text, kDateText);
}
QDate fromKey(const QString &k)
{
    return parse(k, kKey);
}
QDate fromStored(const QString &s)
{
    return parse(s, kStored);
}

// For example "2011/01/05" becomes "01/05/2011", while "2011/1/5" is nine characters long and
// becomes empty.
QString keyFromDateText(const QString &text)
{
    return key(fromDateText(text));
}
QString storedFromKey(const QString &k)
{
    return stored(fromKey(k));
}
QString keyFromStored(const QString &s)
{
    return key(fromStored(s));
}

} // namespace DateKey
