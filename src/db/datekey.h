#pragma once

#include <QDate>
#include <QString>

// The three ways a day is written:
//  - the program's date text "yyyy/mm/dd" (screens, date pickers);
//  - the date key "mm/dd/yyyy" (texts such as the results CSV);
//  - the stored form "yyyy-mm-dd" of `pdate`, so that comparisons and
//    "order by" in SQL are chronological.
// Parsing returns an invalid QDate for text that is not such a date.
namespace DateKey {

QString dateText(const QDate &d); // yyyy/mm/dd
QString key(const QDate &d);      // mm/dd/yyyy
QString stored(const QDate &d);   // yyyy-mm-dd

QDate fromDateText(const QString &text);
QDate fromKey(const QString &key);
QDate fromStored(const QString &stored);

// Conversions between the written forms without a QDate in the caller.
QString keyFromDateText(const QString &text);
QString storedFromKey(const QString &key);
QString keyFromStored(const QString &stored);

} // namespace DateKey
