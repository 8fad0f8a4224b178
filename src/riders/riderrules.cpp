/*
 * Turns typed rider numbers, classes, passwords and flags into the values `puser` stores. Both
 * number entry points fall back on `checked` for the integer and range test.
 */
#include "riders/riderrules.h"

#include <QCoreApplication>

namespace RiderRules {

namespace {

// A trimmed integer within the column range is stored normalised, so " 007" gives "7". "40000" or
// "abc" returns the typed text unchanged with a message.
Number checked(const QString &typed)
{
    const QString t = typed.trimmed();
    bool ok = false;
    const int n = t.toInt(&ok);
    if (!ok || n < kMinNumber || n > kMaxNumber)
        return {typed,
                QCoreApplication::translate("RiderRules", "番号は -32768 から 32767 までの整数で入力してください。")};
    return {QString::number(n), {}};
}

} // namespace

QString className(const QString &typed)
{
    return typed.isEmpty() ? QStringLiteral("-") : typed;
}

Number adminNumber(const QString &typed)
{
    const QString t = typed.trimmed();
    // Only an exact "0" becomes "99"; "00" goes to `checked` and is stored "0".
    if (t.isEmpty() || t == u'0')
        return {QStringLiteral("99"), {}};
    return checked(t);
}

Number registrationNumber(const QString &typed)
{
    if (typed.trimmed().isEmpty())
        return {QStringLiteral("99"), {}};
    return checked(typed);
}

QVariant numberValue(const QString &text)
{
    // A null int. Text is not rechecked here, so it must come from a Number already checked.
    if (text.isEmpty())
        return QVariant(QMetaType::fromType<int>());
    return text.toInt();
}

QString personalPassword(const QString &stored, const QString &box1, const QString &box2)
{
    return box1 == box2 ? box1 : stored;
}

int flagIndex(const QString &value)
{
    return value == u'1' ? 1 : 0;
}

} // namespace RiderRules

QString RiderRules::flagText(const QString &value)
{
    return flagIndex(value) == 1 ? QStringLiteral("1") : QStringLiteral("0");
}
