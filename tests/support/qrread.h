#pragma once

// What a phone's camera would read: the QR codes zbarimg finds in a picture.
#include <QImage>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

inline QStringList readQrCodes(const QImage &image)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("picture.png"));
    if (!image.save(file))
        qFatal("cannot save the picture for zbarimg");
    QProcess p;
    p.start(QStringLiteral("zbarimg"), {QStringLiteral("--quiet"), QStringLiteral("--raw"), QStringLiteral("-Sdisable"),
                                        QStringLiteral("-Sqrcode.enable"), file});
    // zbarimg exits with 4 when it finds nothing.
    if (!p.waitForFinished(30000) || (p.exitCode() != 0 && p.exitCode() != 4))
        qFatal("zbarimg failed (zbar-tools installed?)");
    return QString::fromUtf8(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}
