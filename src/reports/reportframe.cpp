/*
 * Lays reports out on A4 pages in millimetres. `Sheet` turns millimetre positions, relative to a
 * movable origin, into device units and draws text, lines and frames, narrowing text that would
 * overflow a given width. `ReportFrame` runs the page flow: `begin` stores the band and column
 * callbacks and paints the first page. Each `place` call then returns the sheet set on the next
 * row, moving to the next column or a new page when the footer would be reached. Every new page
 * repaints the header picture, band, footer and column headers, and `paintReport` sets up device
 * and painter and lets a `ReportContent` drive the frame.
 */
#include "reports/reportframe.h"

#include "reports/reporttext.h"

#include "web/qrcode.h"

#include <QFontMetricsF>
#include <QImageReader>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainterPath>

#include <algorithm>

namespace {

constexpr double kPageHeight = 277.0; // A4 less the margins
constexpr double kFooterHeight = 18.5;
constexpr double kPixel = 25.4 / 96.0;                   // one screen pixel of the report designer
constexpr double kColumnsTop = 30.4;                     // the column headers, under the band
// 30.4 + 32 × 0.2646 ≈ 38.87 mm, where place starts each column.
constexpr double kColumnTop = kColumnsTop + 32 * kPixel; // a column's first row

} // namespace

ReportPictures ReportPictures::load(const QString &headerFile, const QString &footerFile)
{
    ReportPictures p;
    auto read = [&p](const QString &file, const QString &what, QImage &into) {
        // An empty file name means no picture and no message. Only a named file that fails to load
        // is reported, with its name filled into the sentence.
        if (file.isEmpty())
            return;
        QImageReader reader(file);
        into = reader.read();
        if (into.isNull())
            p.missing << what.arg(file);
    };
    read(headerFile, ReportText::tr("ヘッダー イメージ %1 を読み込めないため、ヘッダー イメージなしで印刷します。"),
         p.header);
    read(footerFile, ReportText::tr("フッター イメージ %1 を読み込めないため、フッター イメージなしで印刷します。"),
         p.footer);
    return p;
}

void paintKyteMark(QPainter &painter, const QRectF &area)
{
    painter.save();
    // Everything is sized in sixteenths of the area's height: the flag is a 12u square of four by
    // four 3u cells, dark where row plus column is odd.
    const double u = area.height() / 16.0;
    // A chequered flag, then the name.
    const QRectF flag(area.left() + u, area.top() + 2 * u, 12 * u, 12 * u);
    painter.setPen(Qt::NoPen);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            painter.setBrush((r + c) % 2 ? QColor(0x1f, 0x3a, 0x5f) : QColor(0xe8, 0xee, 0xf5));
            painter.drawRect(QRectF(flag.left() + c * 3 * u, flag.top() + r * 3 * u, 3 * u, 3 * u));
        }
    QFont f;
    f.setFamilies({QStringLiteral("DejaVu Sans"), QStringLiteral("IPAPGothic")});
    // The pixel size is held at 1 or more so a tiny area still gets a valid font size.
    f.setPixelSize(qMax(1, int(5.2 * u)));
    f.setBold(true);
    painter.setFont(f);
    painter.setPen(QColor(0x1f, 0x3a, 0x5f));
    const QRectF name(flag.right() + 2 * u, area.top() + 2 * u, area.right() - flag.right() - 2 * u, 7 * u);
    painter.drawText(name, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Kyte"));
    f.setBold(false);
    f.setPixelSize(qMax(1, int(3.6 * u)));
    painter.setFont(f);
    // Unclipped: the small line's descenders reach below its box.
    painter.drawText(QRectF(name.left(), name.bottom(), name.width(), 5 * u),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip, QStringLiteral("Practice lap timing"));
    painter.restore();
}

// m_scale is device units per millimetre; at 300 dpi it is about 11.81, so a 10 mm rect becomes
// about 118 units.
Sheet::Sheet(QPainter &p) : m_p(p), m_scale(p.device()->logicalDpiX() / 25.4) {}

void Sheet::font(double points, bool bold)
{
    // "ＭＳ Ｐゴシック" of the layout; IPAPGothic has its metrics.
    QFont f(QStringLiteral("IPAPGothic"));
    f.setPointSizeF(points);
    f.setBold(bold);
    m_p.setFont(f);
}

double Sheet::ascent() const
{
    // Font metrics come in device units, and dividing by m_scale gives millimetres like every
    // other position here.
    return QFontMetricsF(m_p.font(), m_p.device()).ascent() / m_scale;
}

double Sheet::width(const QString &text) const
{
    return QFontMetricsF(m_p.font(), m_p.device()).horizontalAdvance(text) / m_scale;
}

void Sheet::text(double left, double top, const QString &text, double width)
{
    // fitted may narrow the painter's font. The kept font is restored after drawing so later text
    // is not narrowed too.
    const QFont keep = fitted(text, width);
    // The 120 × 12 mm box only anchors the text; draw does not clip, so longer text still shows.
    draw(rect(left, top, 120, 12), Qt::AlignLeft, text);
    m_p.setFont(keep);
}

void Sheet::rightText(double right, double top, const QString &text, double width)
{
    const QFont keep = fitted(text, width);
    draw(rect(right - 120, top, 120, 12), Qt::AlignRight, text);
    m_p.setFont(keep);
}

void Sheet::centredText(double centre, double top, const QString &text)
{
    draw(rect(centre - 90, top, 180, 12), Qt::AlignHCenter, text);
}

void Sheet::hline(double left, double top, double length)
{
    pen();
    // A zero-height rect gives both ends of the line at the scaled position.
    m_p.drawLine(rect(left, top, length, 0).topLeft(), rect(left, top, length, 0).topRight());
}

void Sheet::vline(double left, double top, double length)
{
    pen();
    m_p.drawLine(rect(left, top, 0, length).topLeft(), rect(left, top, 0, length).bottomLeft());
}

void Sheet::frame(double left, double top, double w, double h)
{
    pen();
    m_p.setBrush(Qt::NoBrush);
    m_p.drawRect(rect(left, top, w, h));
}

QFont Sheet::fitted(const QString &text, double width)
{
    const QFont keep = m_p.font();
    if (width <= 0)
        return keep;
    const double w = QFontMetricsF(keep, m_p.device()).horizontalAdvance(text) / m_scale;
    if (w > width) {
        QFont narrow = keep;
        // Stretch is the share of the width that is left, floored at 50 percent; text 30 mm long
        // in a 20 mm cell gets stretch 66.
        narrow.setStretch(qMax(50, int(100 * width / w)));
        m_p.setFont(narrow);
    }
    return keep;
}

void Sheet::draw(const QRectF &r, Qt::Alignment h, const QString &text)
{
    m_p.setPen(Qt::black);
    // The pen is set to black each time because line drawing sets its own pen. Top alignment makes
    // the top argument the text's upper edge.
    m_p.drawText(r, int(h | Qt::AlignTop | Qt::TextDontClip | Qt::TextSingleLine), text);
}

void Sheet::pen()
{
    QPen pen(Qt::black);
    // 0.2 mm, whatever the device resolution.
    pen.setWidthF(0.2 * m_scale);
    m_p.setPen(pen);
}

// Keeps a reference to pictures, so they must outlive the frame; paintReport holds the frame on
// its stack while the caller's pictures live.
ReportFrame::ReportFrame(QPainter &painter, QPagedPaintDevice &device, const ReportPictures &pictures, QString liveUrl)
    : m_device(device), m_s(painter), m_pictures(pictures), m_liveUrl(std::move(liveUrl))
{
}

void ReportFrame::begin(Band band, Columns columns)
{
    m_band = std::move(band);
    m_columns = std::move(columns);
    startPage();
}

Sheet &ReportFrame::place(double height)
{
    // A row must end above the footer, at 258.5 mm; the 0.01 mm slack stops rounding in summed
    // heights from pushing an exactly fitting row onward. Example with two columns: a 5 mm row at
    // y 255 moves to the top of column 1. Past the last column a new page starts and the page
    // count grows.
    if (m_y + height > kPageHeight - kFooterHeight + 0.01) {
        if (++m_column >= m_columns.count) {
            m_device.newPage();
            ++m_pages;
            startPage();
        } else {
            m_y = kColumnTop;
        }
    }
    // Column c's rows start c × width mm from the left edge.
    m_s.setOrigin(m_column * m_columns.width, m_y);
    m_y += height;
    return m_s;
}

void ReportFrame::startPage()
{
    m_s.setOrigin(0, 0);
    // A picture that failed to load or was not named is skipped, and the band and footer still
    // print.
    if (!m_pictures.header.isNull())
        m_s.painter().drawImage(m_s.rect(2.6, 0.5, 186.0, 20.4), m_pictures.header);
    paintBand();
    paintFooter();
    // Each column's header callback draws with the origin at its own column, at kColumnsTop.
    for (int c = 0; c < m_columns.count; ++c) {
        m_s.setOrigin(c * m_columns.width, kColumnsTop);
        m_columns.header(m_s);
    }
    m_column = 0;
    m_y = kColumnTop;
}

void ReportFrame::paintBand()
{
    m_s.frame(1.1, 22.0, 187.6, 6.6);
    for (double x : std::as_const(m_band.dividers))
        m_s.vline(x, 22.0, 6.6);
    m_band.cells(m_s);
    m_s.font(8);
    // The stamp gets 17.1 mm: from x 171.2 to 0.4 mm short of the band's right edge at 188.7 (1.1
    // + 187.6).
    m_s.text(166.7, 22.2, QStringLiteral("Print date"));
    m_s.text(171.2, 25.1, m_band.stamp, 188.7 - 171.2 - 0.4);
}

// Our mark at the left, the track's picture at its natural size at the
// right, cut off at the area's edges. The live view's QR code and address,
// when given, take the right end and the picture gives way.
void ReportFrame::paintFooter()
{
    constexpr double kTop = 0.5;
    constexpr double kHeight = 15.9;
    constexpr double kPictureLeft = 59.3;
    constexpr double kRight = 188.7;
    Sheet &s = m_s;
    // Footer coordinates are relative to 258.5 mm, the bottom 18.5 mm of the printable height.
    s.setOrigin(0, kPageHeight - kFooterHeight);
    paintKyteMark(s.painter(), s.rect(1.9, kTop, 47.6, kHeight));
    double pictureRight = kRight;
    const QrCode code(m_liveUrl);
    if (!code.isNull()) {
        // The code is a kHeight square at the right end, with its left at 172.8 mm; the text ends
        // 1 mm before it, at 171.8 mm.
        const double qrLeft = kRight - kHeight;
        code.paint(s.painter(), s.rect(qrLeft, kTop, kHeight, kHeight));
        // The address beside it, for whoever types rather than scans.
        const double textRight = qrLeft - 1.0;
        constexpr double kTextWidth = 62.0;
        const QString caption = ReportText::tr("ライブ表示（スマートフォン）");
        s.font(7);
        s.rightText(textRight, kTop + 4.2, caption, kTextWidth);
        s.rightText(textRight, kTop + 8.2, m_liveUrl, kTextWidth);
        // The picture's space ends 2 mm left of the wider of the two lines, counted at most 62 mm
        // because they are narrowed to that. For example, a 40 mm address lets the picture reach
        // 129.8 mm.
        pictureRight = textRight - std::min(std::max(s.width(caption), s.width(m_liveUrl)), kTextWidth) - 2.0;
    }
    // A picture with no room left, its right end at or before its left, is not drawn.
    if (m_pictures.footer.isNull() || pictureRight <= kPictureLeft)
        return;
    const QImage &img = m_pictures.footer;
    // Natural size comes from the image's dots per metre; without that, the image is taken as a 96
    // dpi screen image.
    const double mmPerDotX = img.dotsPerMeterX() > 0 ? 1000.0 / img.dotsPerMeterX() : kPixel;
    const double mmPerDotY = img.dotsPerMeterY() > 0 ? 1000.0 / img.dotsPerMeterY() : kPixel;
    QPainter &p = s.painter();
    p.save();
    // Clipped to the area so a large picture is cut at the QR text or the right end. save and
    // restore drop the clip afterwards.
    p.setClipRect(s.rect(kPictureLeft, kTop, pictureRight - kPictureLeft, kHeight));
    p.drawImage(s.rect(kPictureLeft, kTop, img.width() * mmPerDotX, img.height() * mmPerDotY), img);
    p.restore();
}

int paintReport(QPagedPaintDevice &device, const ReportContent &content, const ReportPictures &pictures,
                const QString &liveUrl)
{
    // The layout is set before the painter opens the device, so the first page already has the A4
    // size and 10 mm margins that kPageHeight assumes.
    device.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(10, 10, 10, 10),
                                     QPageLayout::Millimeter));
    QPainter painter(&device);
    ReportFrame frame(painter, device, pictures, liveUrl);
    // The content drives the frame, calling begin and then place for each row; the page count is
    // read once painting is done.
    content.paint(frame);
    return frame.pages();
}
