#pragma once

#include <QImage>
#include <QList>
#include <QPainter>
#include <QRectF>
#include <QStringList>

#include <functional>

class QPagedPaintDevice;

// The header and footer pictures of a track (`Img1`, `Img2`), loaded when a
// report starts. A file that cannot be loaded is left out and named in
// `missing`, so the report still prints.
struct ReportPictures {
    QImage header;
    QImage footer;
    QStringList missing; // one sentence per picture left out

    static ReportPictures load(const QString &headerFile, const QString &footerFile);
};

// Millimetres on the paper; fonts in points, the laid-out face of the reports.
class Sheet {
public:
    explicit Sheet(QPainter &p);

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
    void font(double points, bool bold = false);
    // Height above the baseline of the current font.
    double ascent() const;
    double width(const QString &text) const;
    // Text wider than `width` is narrowed to fit, so it never runs into
    // the next cell or a divider.
    void text(double left, double top, const QString &text, double width = 0);
    void rightText(double right, double top, const QString &text, double width = 0);
    void centredText(double centre, double top, const QString &text);
    void hline(double left, double top, double length);
    void vline(double left, double top, double length);
    void frame(double left, double top, double w, double h);

private:
    // Narrows the font for `text` to `width` (0: any width); returns the font to restore.
    QFont fitted(const QString &text, double width);
    void draw(const QRectF &r, Qt::Alignment h, const QString &text);
    void pen();

    QPainter &m_p;
    double m_scale;
    double m_x = 0;
    double m_y = 0;
};

// The page frame every report shares: A4 portrait with 10 mm margins, the
// track's header picture, the band under it saying what the report is, the
// footer (our mark, the track's picture, the live view's QR code and
// address) and the rows paged down the columns, a new page with all of it
// when the last column is full.
class ReportFrame {
public:
    // The band under the header picture: its dividers, its cells and the
    // print stamp at its right end.
    struct Band {
        QList<double> dividers;
        std::function<void(Sheet &)> cells;
        QString stamp;
    };
    // The columns the rows flow down, each under its header line.
    struct Columns {
        int count = 1;
        double width = 0;
        std::function<void(Sheet &)> header;
    };

    ReportFrame(QPainter &painter, QPagedPaintDevice &device, const ReportPictures &pictures, QString liveUrl);

    // Opens the first page. Call once, before the first row.
    void begin(Band band, Columns columns);
    // Places a row of `height`, with the sheet's origin on it.
    Sheet &place(double height);
    int pages() const { return m_pages; }

private:
    void startPage();
    void paintBand();
    void paintFooter();

    QPagedPaintDevice &m_device;
    Sheet m_s;
    const ReportPictures &m_pictures;
    QString m_liveUrl;
    Band m_band;
    Columns m_columns;
    int m_column = 0;
    double m_y = 0;
    int m_pages = 1;
};

// A report's own part: its band's cells and its rows, laid onto the frame.
class ReportContent {
public:
    virtual ~ReportContent() = default;
    virtual void paint(ReportFrame &frame) const = 0;
};

// Paints a report onto any paged device: a printer, its preview, a PDF
// writer. With a `liveUrl` (the live view is on) every footer carries its
// QR code and the address. Returns the page count.
int paintReport(QPagedPaintDevice &device, const ReportContent &content, const ReportPictures &pictures,
                const QString &liveUrl = {});

// The fixed picture at the left of every report footer: our own mark.
void paintKyteMark(QPainter &painter, const QRectF &area);
