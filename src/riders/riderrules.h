#pragma once

#include <QString>
#include <QVariant>

// What the rider pages make of typed values before they are stored.
namespace RiderRules {

// No class chosen: "-".
QString className(const QString &typed);

// What the number column (`tpno`, smallint) holds, typed or imported.
inline constexpr int kMinNumber = -32768;
inline constexpr int kMaxNumber = 32767;

// A typed rider number: the text to store and show, or why it cannot be
// stored (then nothing is saved and the field keeps what was typed).
struct Number {
    QString text;
    QString error;
};
// The administration page: "0" or nothing is "99".
Number adminNumber(const QString &typed);
// The registration page: nothing is "99" too, as in the rider file, so a
// rider reads the same from every page and survives a file round trip.
Number registrationNumber(const QString &typed);
// The column value of a checked number text: null when empty.
QVariant numberValue(const QString &text);

// The personal settings' new password: box １ when both boxes agree,
// otherwise the stored one stays.
QString personalPassword(const QString &stored, const QString &box1, const QString &box2);
// `kdp` or `ksound` as an item number: '1' is "OFF", anything else "ON"
// (rows written by older versions may hold nothing).
int flagIndex(const QString &value);
// The same flag as it is stored: '1' or '0', never empty.
QString flagText(const QString &value);

} // namespace RiderRules
