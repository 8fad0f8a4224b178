#pragma once

// A report rendered to PDF and read back as poppler reads it.
#include <QImage>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

class RenderedPdf {
public:
    explicit RenderedPdf(const std::function<int(QPagedPaintDevice &)> &paint)
    {
        QPdfWriter writer(path());
        writer.setResolution(300);
        pages = paint(writer);
    }

    QString path() const { return m_dir.filePath(QStringLiteral("report.pdf")); }

    // The text of all pages, laid out as on paper.
    QString text() const
    {
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path(), QStringLiteral("-")});
        if (!p.waitForFinished(30000) || p.exitCode() != 0)
            qFatal("pdftotext failed (poppler-utils installed?)");
        return QString::fromUtf8(p.readAllStandardOutput());
    }

    // The first page at 50 dots per inch (about 2 dots per millimetre), or finer.
    QImage firstPage(int dpi = 50) const
    {
        QProcess p;
        const QString prefix = m_dir.filePath(QStringLiteral("page"));
        p.start(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QString::number(dpi),
                                             QStringLiteral("-singlefile"), path(), prefix});
        if (!p.waitForFinished(30000) || p.exitCode() != 0)
            qFatal("pdftoppm failed (poppler-utils installed?)");
        return QImage(prefix + QStringLiteral(".png"));
    }

    int pages = 0;

private:
    QTemporaryDir m_dir;
};

// The colour at a point of the page, in millimetres from the paper's corner.
inline QColor colourAt(const QImage &page, double xMm, double yMm)
{
    return page.pixelColor(int(xMm / 25.4 * 50), int(yMm / 25.4 * 50));
}

// Whether two colours are the same to the eye, after a render's smoothing.
inline bool near(QColor a, QColor b)
{
    return qAbs(a.red() - b.red()) < 40 && qAbs(a.green() - b.green()) < 40 && qAbs(a.blue() - b.blue()) < 40;
}
