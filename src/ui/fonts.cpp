#include "ui/fonts.h"

void installFontSubstitutes()
{
    QFont::insertSubstitution(Fonts::pGothicFamily(), QStringLiteral("IPAPGothic"));
    QFont::insertSubstitution(QStringLiteral("ＭＳ ゴシック"), QStringLiteral("IPAGothic"));
    QFont::insertSubstitution(QStringLiteral("MS PGothic"), QStringLiteral("IPAPGothic"));
    QFont::insertSubstitution(QStringLiteral("MS Gothic"), QStringLiteral("IPAGothic"));
}

namespace Fonts {

QString pGothicFamily()
{
    return QStringLiteral("ＭＳ Ｐゴシック");
}

QFont pGothic(int pointSize, int weight)
{
    return QFont(pGothicFamily(), pointSize, weight);
}

QFont pGothicPixels(int pixelSize)
{
    QFont f(pGothicFamily());
    f.setPixelSize(pixelSize);
    return f;
}

} // namespace Fonts
