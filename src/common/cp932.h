#pragma once

#include <QByteArray>
#include <QString>

// Code page 932 (Shift-JIS with the NEC and IBM extensions), the encoding of the
// settings file and of the CSV files that Windows tools exchange with us.
namespace Cp932 {

// Bytes that are not valid CP932 become U+FFFD; decoding never fails.
QString decode(const QByteArray &bytes);

// Characters CP932 cannot hold become "?", as Windows writes them.
QByteArray encode(const QString &text);

} // namespace Cp932
