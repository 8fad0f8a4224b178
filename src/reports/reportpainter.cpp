#include "reports/reportpainter.h"

#include "db/datekey.h"
#include "web/qrcode.h"

#include <QFontMetricsF>
#include <QImageReader>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <functional>

namespace {

constexpr double kPageWidth = 190.0; // A4 less the margins
constexpr double kPageHeight = 277.0;
constexpr double kFooterHeight = 18.5;
constexpr double kPixel = 25.4 / 96.0; // one screen pixel of the report designer
constexpr int kAsterisks = 41;

// Millimetres on the paper; fonts in points, the laid-out face of the reports.
class Sheet {
public:
    explicit Sheet(QPainter &p) : m_p(p), m_scale(p.device()->logicalDpiX() / 25.4) {}

    QPainter &painter() { return m_p; }
    QRectF rect(double x, double y, double w, double h) const
    {
        return {(m_x + x) * m_scale, (m_y + y) * m_scale, w * m_scale, h * m_scale};
    }
    // The band being drawn begins here.
    void setOrigin(double x, double y)
    {
        m_x = x;
        m_y = y;
    }
    void font(double points, bool bold = false)
    {
        // "ＭＳ Ｐゴシック" of the layout; IPAPGothic has its metrics.
        QFont f(QStringLiteral("IPAPGothic"));
        f.setPointSizeF(points);
        f.setBold(bold);
        m_p.setFont(f);
    }
    // Height above the baseline of the current font.
    double ascent() const { return QFontMetricsF(m_p.font(), m_p.device()).ascent() / m_scale; }
    double width(const QString &s) const
    {
        return QFontMetricsF(m_p.font(), m_p.device()).horizontalAdvance(s) / m_scale;
    }
    // Text wider than `width` is narrowed to fit, so it never runs into
    // the next cell or a divider.
    void text(double left, double top, const QString &s, double width = 0)
    {
        const QFont keep = fitted(s, width);
        draw(rect(left, top, 120, 12), Qt::AlignLeft, s);
        m_p.setFont(keep);
    }
    void rightText(double right, double top, const QString &s, double width = 0)
    {
        const QFont keep = fitted(s, width);
        draw(rect(right - 120, top, 120, 12), Qt::AlignRight, s);
        m_p.setFont(keep);
    }
    void centredText(double centre, double top, const QString &s)
    {
        draw(rect(centre - 90, top, 180, 12), Qt::AlignHCenter, s);
    }
    void hline(double left, double top, double length)
    {
        pen();
        m_p.drawLine(rect(left, top, length, 0).topLeft(), rect(left, top, length, 0).topRight());
    }
    void vline(double left, double top, double length)
    {
        pen();
        m_p.drawLine(rect(left, top, 0, length).topLeft(), rect(left, top, 0, length).bottomLeft());
    }
    void frame(double left, double top, double w, double h)
    {
        pen();
        m_p.setBrush(Qt::NoBrush);
        m_p.drawRect(rect(left, top, w, h));
    }

private:
    // Narrows the font for `s` to `width` (0: any width); returns the font to restore.
    QFont fitted(const QString &s, double width)
    {
        const QFont keep = m_p.font();
        if (width <= 0)
            return keep;
        const double w = QFontMetricsF(keep, m_p.device()).horizontalAdvance(s) / m_scale;
        if (w > width) {
            QFont narrow = keep;
            narrow.setStretch(qMax(50, int(100 * width / w)));
            m_p.setFont(narrow);
        }
        return keep;
    }
    void draw(const QRectF &r, Qt::Alignment h, const QString &s)
    {
        m_p.setPen(Qt::black);
        m_p.drawText(r, int(h | Qt::AlignTop | Qt::TextDontClip | Qt::TextSingleLine), s);
    }
    void pen()
    {
        QPen pen(Qt::black);
        pen.setWidthF(0.2 * m_scale);
        m_p.setPen(pen);
    }

    QPainter &m_p;
    double m_scale;
    double m_x = 0;
    double m_y = 0;
};

void begin(QPagedPaintDevice &device)
{
    device.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(10, 10, 10, 10),
                                     QPageLayout::Millimeter));
}

void headerPicture(Sheet &s, const ReportPictures &pictures)
{
    if (!pictures.header.isNull())
        s.painter().drawImage(s.rect(2.6, 0.5, 186.0, 20.4), pictures.header);
}

// Page footer: our mark at the left, the track's picture at its natural size
// at the right, cut off at the area's edges. The live view's QR code and
// address, when given, take the right end and the picture gives way.
void footer(Sheet &s, const ReportPictures &pictures, const QString &liveUrl)
{
    constexpr double kTop = 0.5;
    constexpr double kHeight = 15.9;
    constexpr double kPictureLeft = 59.3;
    constexpr double kRight = 188.7;
    s.setOrigin(0, kPageHeight - kFooterHeight);
    paintKyteMark(s.painter(), s.rect(1.9, kTop, 47.6, kHeight));
    double pictureRight = kRight;
    const QrCode code(liveUrl);
    if (!code.isNull()) {
        const double qrLeft = kRight - kHeight;
        code.paint(s.painter(), s.rect(qrLeft, kTop, kHeight, kHeight));
        // The address beside it, for whoever types rather than scans.
        const double textRight = qrLeft - 1.0;
        constexpr double kTextWidth = 62.0;
        const QString caption = QStringLiteral("ライブ表示（スマートフォン）");
        s.font(7);
        s.rightText(textRight, kTop + 4.2, caption, kTextWidth);
        s.rightText(textRight, kTop + 8.2, liveUrl, kTextWidth);
        pictureRight = textRight - std::min(std::max(s.width(caption), s.width(liveUrl)), kTextWidth) - 2.0;
    }
    if (pictures.footer.isNull() || pictureRight <= kPictureLeft)
        return;
    const QImage &img = pictures.footer;
    const double mmPerDotX = img.dotsPerMeterX() > 0 ? 1000.0 / img.dotsPerMeterX() : kPixel;
    const double mmPerDotY = img.dotsPerMeterY() > 0 ? 1000.0 / img.dotsPerMeterY() : kPixel;
    QPainter &p = s.painter();
    p.save();
    p.setClipRect(s.rect(kPictureLeft, kTop, pictureRight - kPictureLeft, kHeight));
    p.drawImage(s.rect(kPictureLeft, kTop, img.width() * mmPerDotX, img.height() * mmPerDotY), img);
    p.restore();
}

// Bands flowing down a column; a full column moves on to the next one, a
// full page to a new page with its header, column headers and footer.
class Flow {
public:
    Flow(QPagedPaintDevice &device, Sheet &sheet, int columns, double columnWidth, double top,
         std::function<void(Sheet &)> pageBands, std::function<void(Sheet &)> columnHeader)
        : m_device(device), m_s(sheet), m_columns(columns), m_width(columnWidth), m_top(top),
          m_pageBands(std::move(pageBands)), m_columnHeader(std::move(columnHeader))
    {
        startPage();
    }

    // Places a band of `height` and returns with the sheet's origin on it.
    void place(double height)
    {
        if (m_y + height > kPageHeight - kFooterHeight + 0.01) {
            if (++m_column >= m_columns) {
                m_device.newPage();
                ++m_pages;
                startPage();
            } else {
                startColumn();
            }
        }
        m_s.setOrigin(m_column * m_width, m_y);
        m_y += height;
    }
    int pages() const { return m_pages; }

private:
    void startPage()
    {
        m_s.setOrigin(0, 0);
        m_pageBands(m_s);
        for (int c = 0; c < m_columns; ++c) {
            m_s.setOrigin(c * m_width, m_top);
            m_columnHeader(m_s);
        }
        m_column = 0;
        startColumn();
    }
    void startColumn() { m_y = m_top + 32 * kPixel; }

    QPagedPaintDevice &m_device;
    Sheet &m_s;
    int m_columns;
    double m_width;
    double m_top;
    std::function<void(Sheet &)> m_pageBands;
    std::function<void(Sheet &)> m_columnHeader;
    int m_column = 0;
    double m_y = 0;
    int m_pages = 1;
};

} // namespace

ReportPictures ReportPictures::load(const QString &headerFile, const QString &footerFile)
{
    ReportPictures p;
    auto read = [&p](const QString &file, const QString &what, QImage &into) {
        if (file.isEmpty())
            return;
        QImageReader reader(file);
        into = reader.read();
        if (into.isNull())
            p.missing << QStringLiteral("%1 %2 を読み込めないため、%1なしで印刷します。").arg(what, file);
    };
    read(headerFile, QStringLiteral("ヘッダー イメージ"), p.header);
    read(footerFile, QStringLiteral("フッター イメージ"), p.footer);
    return p;
}

void paintKyteMark(QPainter &painter, const QRectF &area)
{
    painter.save();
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

int paintLapReport(QPagedPaintDevice &device, const LapReport &report, const ReportPictures &pictures,
                   const QDateTime &printed, const QString &liveUrl)
{
    begin(device);
    QPainter painter(&device);
    const QString printDate = DateKey::dateText(printed.date());

    auto pageBands = [&](Sheet &s) {
        headerPicture(s, pictures);
        s.frame(1.1, 22.0, 187.6, 6.6);
        for (double x : {29.6, 68.8, 111.1, 164.6})
            s.vline(x, 22.0, 6.6);
        s.font(11);
        s.text(1.9, 23.3, QStringLiteral("TPID :"));
        s.text(13.2, 23.3, report.tpid, 29.6 - 13.2 - 0.6);
        s.text(31.2, 23.3, QStringLiteral("氏名 ："));
        s.text(42.9, 23.3, report.uname, 68.8 - 42.9 - 0.6);
        s.text(70.6, 23.3, QStringLiteral("クラス :"));
        s.font(10);
        s.text(112.7, 23.8, QStringLiteral("過去最高 :"));
        s.text(129.9, 23.8, report.bestLapText, 164.6 - 129.9 - 0.6);
        s.font(8);
        s.text(166.7, 22.2, QStringLiteral("Print date"));
        s.text(171.2, 25.1, printDate, 188.7 - 171.2 - 0.4);
        footer(s, pictures, liveUrl);
    };
    auto columnHeader = [](Sheet &s) {
        s.frame(1.1, 1.3, 93.4, 4.8);
        s.font(9);
        s.text(2.6, 1.9, QStringLiteral("通過時刻"));
        s.text(29.9, 1.9, QStringLiteral("周回数"));
        s.text(44.5, 1.9, QStringLiteral("周回タイム"));
        s.text(66.1, 1.9, QStringLiteral("差"));
        s.text(77.5, 1.9, QStringLiteral("トータル"));
        s.font(5);
        s.text(90.2, 1.6, QStringLiteral("ﾋﾟﾘ"));
        s.text(91.0, 3.2, QStringLiteral("ｵﾄﾞ"));
    };
    Sheet s(painter);
    Flow flow(device, s, 2, 95.0, 30.4, pageBands, columnHeader);

    qint64 previous = report.rows.isEmpty() ? 0 : report.rows.constFirst().ltimev;
    QDate day;
    for (const LapRow &row : report.rows) {
        if (!report.oneDay() && row.pdate != day) {
            day = row.pdate;
            flow.place(9.5);
            s.font(12);
            s.centredText(48.9, 2.1, QStringLiteral("↓ 計測日 ") + DateKey::dateText(day) + QStringLiteral(" ↓"));
            s.hline(2.1, 8.5, 91.5);
        }
        const LapCells c = lapCells(row, previous);
        previous = row.ltimev;
        flow.place(18 * kPixel);
        s.font(9);
        s.text(1.6, 0.3, c.rankMark);
        s.text(6.3, 0.3, c.ptime, 24.1 - 6.3 - 0.4);
        s.rightText(35.5, 0.3, c.lap);
        s.rightText(54.3, 0.3, c.ltime);
        s.rightText(71.5, 0.3, c.difference);
        s.rightText(89.5, 0.3, c.total);
        s.rightText(93.4, 0.3, c.periodMark);
        // The smaller run mark stands on the same baseline as the row.
        const double baseline = 0.3 + s.ascent();
        s.font(8);
        s.text(24.1, baseline - s.ascent(), c.runMark);
        s.hline(2.1, 3.7, 91.5);
    }
    return flow.pages();
}

int paintClapReport(QPagedPaintDevice &device, const ClapReport &report, const ReportPictures &pictures,
                    const QDateTime &printed, const QString &liveUrl)
{
    begin(device);
    QPainter painter(&device);
    const int n = std::clamp(report.n, ClapReportData::kMinLaps, ClapReportData::kMaxLaps);
    const QString printTime = printed.time().toString(QStringLiteral("HH:mm:ss"));
    const bool all = report.allRiders;

    static const double kOneRiderLaps[5] = {109.3, 124.1, 138.9, 153.7, 168.5};
    static const double kAllRidersLaps[4][5] = {
        {124.4, 145.5}, {113.8, 129.6, 145.5}, {111.1, 124.4, 137.6, 150.8}, {111.1, 121.7, 132.3, 142.9, 153.5}};
    const double *lapLeft = all ? kAllRidersLaps[n - 2] : kOneRiderLaps;
    static const char *const kLapTitles[5] = {"１周目", "２周目", "３周目", "４周目", "５周目"};

    auto pageBands = [&](Sheet &s) {
        headerPicture(s, pictures);
        if (!all) {
            s.frame(1.1, 22.0, 187.6, 6.6);
            for (double x : {29.6, 75.1, 125.9, 164.6})
                s.vline(x, 22.0, 6.6);
            s.font(11);
            s.text(1.9, 23.3, QStringLiteral("TPID :"));
            s.text(13.2, 23.3, report.tpid, 29.6 - 13.2 - 0.6);
            s.text(31.2, 23.3, QStringLiteral("氏名 ："));
            s.text(42.9, 23.3, report.uname, 75.1 - 42.9 - 0.6);
            s.text(77.0, 23.3, QStringLiteral("クラス :"));
            s.text(89.4, 23.3, report.clas, 125.9 - 89.4 - 0.6);
            s.font(10);
            s.text(127.5, 23.8, QStringLiteral("計測日付："));
            s.text(144.7, 23.8, DateKey::key(report.date), 164.6 - 144.7 - 0.6);
            s.font(8);
            s.text(166.7, 22.2, QStringLiteral("Print date"));
            s.text(171.2, 25.1, printTime, 188.7 - 171.2 - 0.4);
        } else {
            // What the list is: the day, the run length and the class.
            s.frame(1.1, 22.0, 187.6, 6.6);
            for (double x : {60.0, 105.0, 164.6})
                s.vline(x, 22.0, 6.6);
            s.font(10);
            s.text(1.9, 23.8, QStringLiteral("計測日付："));
            s.text(19.1, 23.8, DateKey::key(report.date), 60.0 - 19.1 - 0.6);
            s.text(61.6, 23.8, QStringLiteral("連続周回数：%1 周").arg(n), 105.0 - 61.6 - 0.6);
            s.text(106.6, 23.8, QStringLiteral("クラス：") + report.clas, 164.6 - 106.6 - 0.6);
            s.font(8);
            s.text(166.7, 22.2, QStringLiteral("Print date"));
            s.text(171.2, 25.1, printTime, 188.7 - 171.2 - 0.4);
        }
        footer(s, pictures, liveUrl);
    };
    auto columnHeader = [&](Sheet &s) {
        s.frame(1.1, 1.3, 187.3, 4.8);
        s.font(9);
        if (all) {
            s.text(5.3, 2.1, QStringLiteral("TPID"));
            s.text(21.2, 2.1, QStringLiteral("選手名"));
        }
        s.text(all ? 172.0 : 5.8, 2.1, QStringLiteral("通過時刻"));
        s.text(all ? 50.3 : 28.8, 2.1, QStringLiteral("周回"));
        s.text(all ? 64.6 : 43.4, 2.1, QStringLiteral("連続計測タイム"));
        s.text(all ? 96.6 : 76.5, 2.1, QStringLiteral("平均"));
        for (int j = 0; j < n; ++j)
            s.text(lapLeft[j], 2.1, QString::fromUtf8(kLapTitles[j]));
    };
    Sheet s(painter);
    Flow flow(device, s, 1, kPageWidth, 30.4, pageBands, columnHeader);

    for (const ClapRow &row : report.rows) {
        const ClapCells c = clapCells(row, n);
        flow.place(24 * kPixel);
        s.font(9);
        if (all) {
            s.text(5.3, 0.3, row.tpid, 21.2 - 5.3 - 0.6);
            s.text(21.2, 0.3, row.uname, 50.3 - 21.2 - 2);
        }
        s.text(all ? 169.3 : 4.2, 0.3, row.ptime, all ? 188.4 - 169.3 : 28.8 - 4.2 - 6);
        s.rightText(all ? 56.6 : 35.5, 0.3, c.range);
        s.rightText(all ? 79.6 : 63.8, 0.3, c.clapt);
        s.rightText(all ? 104.2 : 83.1, 0.3, c.average);
        // Neighbouring lap cells are as close as 10.6 mm: a time too wide
        // for its place is narrowed rather than run into the next.
        for (int j = 0; j < n; ++j) {
            const double room = j + 1 < n ? lapLeft[j + 1] - lapLeft[j] - 1.0 : 14.0;
            s.rightText(lapLeft[j] + 7.7, 0.3, c.laps[j], std::min(room, 7.7 + 2.0));
        }
        s.hline(2.1, 4.0, 186.3);
    }
    return flow.pages();
}
