#pragma once

#include <QList>
#include <QString>

class QImage;
class QPainter;
class QRectF;

// A QR code of a text — the live view's address on screens and paper: its
// modules, painted as dark squares on a light ground with the quiet zone
// readers need around it.
class QrCode {
public:
    // Light modules around the code, as the standard asks.
    static constexpr int kQuietZone = 4;

    // Error correction M: a smudged printout or glare on a screen still reads.
    // Empty, or too long for any QR code: a null code that paints nothing.
    explicit QrCode(const QString &text);

    bool isNull() const { return m_size == 0; }
    // Modules along a side, without the quiet zone.
    int size() const { return m_size; }
    bool isDark(int x, int y) const { return m_dark.at(y * m_size + x); }

    // The largest square that fits, centred in `area`, quiet zone included.
    // Modules are whole device units when that costs at most a tenth of the
    // size: crisp on a screen, exact in a PDF.
    void paint(QPainter &painter, const QRectF &area) const;
    // Black on white, `scale` pixels a module, quiet zone included.
    QImage toImage(int scale) const;

private:
    int m_size = 0;
    QList<bool> m_dark;
};
