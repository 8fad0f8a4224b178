#pragma once

#include <QString>

// How a time becomes text for the speech engine: never a number with a
// decimal point, but counters (分, 秒, 時間) and the decimals spelled digit by
// digit in half-width katakana, so 12.345 s reads "12秒ｻﾝﾖﾝｺﾞｰ".
// Every input is a 12-character time text (timeText()).
namespace SpokenTime {

// "ｾﾞﾛ" ... "ｷｭｳ" for a digit; anything else comes back unchanged.
QString digitWord(const QString &c);

struct Pieces {
    QString minutes; // may be empty
    QString seconds;
};

// secondsOption: 0 reads minutes and both second digits, anything else only the
// units digit of the seconds. decimalsOption: 1 drops the third decimal, 2 the
// second and third, anything else reads all three.
// The minutes piece carries a leading ",".
Pieces lapReading(const QString &timeText, int secondsOption, int decimalsOption);

// Minutes and seconds with all three decimals; the reading options play no part.
Pieces totalReading(const QString &timeText);

// Hours, minutes and seconds with leading zeros kept, zero units left out,
// and the first `words` decimals spelled (01分05秒ｲﾁﾆｨｻﾝ).
QString spokenTime(const QString &timeText, int words = 3);

} // namespace SpokenTime
