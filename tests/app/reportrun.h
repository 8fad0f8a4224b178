#pragma once

// The program run for one report command, and what a PDF it wrote says.
#include <QProcess>
#include <QString>
#include <QStringList>

struct ReportRun {
    int code = -1;
    QString err;
};

inline ReportRun runReport(const QStringList &args)
{
    QProcess p;
    p.start(QStringLiteral(KYTE_BIN), args);
    if (!p.waitForFinished(60000))
        qFatal("kyte-practice did not finish");
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardError())};
}

// The text of the PDF laid out as on the page.
inline QString pdfText(const QString &path)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}
