#pragma once

#include "announce/spokentime.h"

#include <QString>

// Times as the English voice says them: words, never figures, so the voice
// cannot read 12.345 as "twelve thousand" or a date; the decimals digit by
// digit ("twelve point three four five"). The same pieces and reading
// options as SpokenTime; every input is a 12-character time text.
namespace SpokenEnglish {

// "zero" ... "ninety-nine"; anything else as given.
QString number(int n);
// "zero" ... "nine" for a digit; anything else comes back unchanged.
QString digitWord(const QString &c);

// secondsOption: 0 reads minutes and the whole seconds, anything else only the
// units digit of the seconds. decimalsOption: 1 drops the third decimal, 2
// the second and third, anything else reads all three. The minutes piece is
// empty below a minute ("one minute", "two minutes").
SpokenTime::Pieces lapReading(const QString &timeText, int secondsOption, int decimalsOption);

// Minutes and seconds with all three decimals; the reading options play no part.
SpokenTime::Pieces totalReading(const QString &timeText);

// Hours, minutes and seconds, zero units left out, all three decimals
// ("one minute five point one two three").
QString spokenTime(const QString &timeText);

} // namespace SpokenEnglish
