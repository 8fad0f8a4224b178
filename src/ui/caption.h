#pragma once

#include <QCoreApplication>
#include <QString>

// The timing window's caption; it says when the day changes by itself.
inline QString timingCaption(bool automaticDayChange)
{
    const QString caption = QStringLiteral("Morvane - Kyte Practice");
    return automaticDayChange
               ? QCoreApplication::translate("TFprac", "%1         自動日次更新モードで実行中").arg(caption)
               : caption;
}
