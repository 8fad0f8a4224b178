#include "ui/fonts.h"

#include <QStringList>

void installFontSubstitutes()
{
    // Noto CJK after the IPA fonts: it holds the characters of names they
    // lack (𠮷), which would otherwise draw as boxes.
    const QString noto = QStringLiteral("Noto Sans CJK JP");
    QFont::insertSubstitutions(Fonts::pGothicFamily(), QStringList{QStringLiteral("IPAPGothic"), noto});
    QFont::insertSubstitutions(QStringLiteral("ＭＳ ゴシック"), QStringList{QStringLiteral("IPAGothic"), noto});
    QFont::insertSubstitutions(QStringLiteral("MS PGothic"), QStringList{QStringLiteral("IPAPGothic"), noto});
    QFont::insertSubstitutions(QStringLiteral("MS Gothic"), QStringList{QStringLiteral("IPAGothic"), noto});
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
