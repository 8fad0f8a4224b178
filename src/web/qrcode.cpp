/*
 * Encodes a text into QR modules with libqrencode and paints them. The constructor copies each
 * module's dark bit, row by row, into m_dark, which both painters read through isDark(). toImage()
 * renders through paint() at a whole-number scale.
 */
#include "web/qrcode.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <qrencode.h>

#include <cmath>
#include <memory>

QrCode::QrCode(const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    if (bytes.isEmpty())
        return;
    // 8-bit data as it is: a URL's case and symbols must come back exactly.
    std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
        QRcode_encodeData(int(bytes.size()), reinterpret_cast<const unsigned char *>(bytes.constData()), 0,
                          QR_ECLEVEL_M),
        &QRcode_free);
    if (!code)
        return;
    m_size = code->width;
    m_dark.resize(qsizetype(m_size) * m_size);
    for (qsizetype i = 0; i < m_dark.size(); ++i)
        m_dark[i] = (code->data[i] & 1) != 0;
}

void QrCode::paint(QPainter &painter, const QRectF &area) const
{
    if (isNull())
        return;
    const int total = m_size + 2 * kQuietZone;
    const double side = std::min(area.width(), area.height());
    double module = side / total;
    // For example, a 21-module code plus two 4-module quiet zones is 29 modules. In 100 units a
    // module is 3.448; 3 is below 0.9 × 3.448, so the fraction stays. In 300 units a module is
    // 10.34, and 10 ≥ 9.31, so it becomes 10.
    if (std::floor(module) >= 0.9 * module)
        module = std::floor(module);
    if (module <= 0)
        return;
    const double full = module * total;
    // Rounding the corner keeps whole-unit modules on whole device units.
    const QPointF corner(std::round(area.center().x() - full / 2), std::round(area.center().y() - full / 2));
    // One path filled once: separate squares would leave hairlines between
    // them where a viewer smooths their edges.
    QPainterPath dark;
    for (int y = 0; y < m_size; ++y)
        for (int x = 0; x < m_size;) {
            if (!isDark(x, y)) {
                ++x;
                continue;
            }
            // Each run of dark modules in a row becomes one rectangle.
            int end = x;
            while (end < m_size && isDark(end, y))
                ++end;
            dark.addRect(QRectF(corner.x() + (kQuietZone + x) * module, corner.y() + (kQuietZone + y) * module,
                                (end - x) * module, module));
            x = end;
        }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(Qt::NoPen);
    painter.fillRect(QRectF(corner, QSizeF(full, full)), Qt::white);
    dark.setFillRule(Qt::WindingFill);
    painter.fillPath(dark, Qt::black);
    painter.restore();
}

QImage QrCode::toImage(int scale) const
{
    if (isNull() || scale < 1)
        return {};
    const int total = (m_size + 2 * kQuietZone) * scale;
    QImage image(total, total, QImage::Format_Grayscale8);
    image.fill(Qt::white);
    QPainter painter(&image);
    // The side is an exact multiple of the modules, so each one is exactly `scale` pixels.
    paint(painter, QRectF(0, 0, total, total));
    return image;
}
