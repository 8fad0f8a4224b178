#pragma once

#include <QFont>

// The screens and reports are laid out for the Windows fonts "ＭＳ Ｐゴシック" and
// "ＭＳ ゴシック"; the IPA fonts have the same metrics.
void installFontSubstitutes();

namespace Fonts {
// "ＭＳ Ｐゴシック", the program's face; found through the substitutes above.
QString pGothicFamily();
QFont pGothic(int pointSize = -1, int weight = -1);
// At a size in pixels, as the grids are designed.
QFont pGothicPixels(int pixelSize);
} // namespace Fonts
