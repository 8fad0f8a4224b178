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

// Where the first byte lies that does not start a valid CP932 character (a
// sequence cut off at the end included); -1 when every byte is valid.
qsizetype invalidAt(const QByteArray &bytes);
// The same for UTF-8.
qsizetype invalidUtf8At(const QByteArray &bytes);

// The characters of `text` that a file in CP932 does not give back as they
// were (missing from CP932, or read back as another), each once, in order.
QString unrepresentable(const QString &text);

} // namespace Cp932
