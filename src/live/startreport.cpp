/*
 * Turns a start report into the lines staff see, each one translatable, joined with newlines; it
 * is empty when the last run ended normally, nothing was recovered and the heal did not fail.
 */
#include "live/startreport.h"

#include <QCoreApplication>

QString StartReport::text() const
{
    QStringList lines;
    const QString format = QStringLiteral("HH:mm:ss");
    // Both times use HH:mm:ss; the gap runs from the last entry of the run that died to this
    // start.
    if (abnormalEnd)
        lines << QCoreApplication::translate("StartReport", "前回の計測は正常に終了していません (最後の記録 %1)。"
                                                            "%1 から %2 までの通過は受信できていません。")
                     .arg(lastRunEnded.toString(format), startedAt.toString(format));
    // With recovered passings, the count of stored passings timed again is added when there are
    // any. Otherwise a dead run without a heal error gets the line that nothing was lost.
    if (recovered > 0)
        lines << (rederived > 0
                      ? QCoreApplication::translate("StartReport",
                                                    "デコーダー記録から保存されていなかった通過 %1 件を取り戻し、"
                                                    "その後の通過 %2 件を計測し直しました。")
                            .arg(recovered)
                            .arg(rederived)
                      : QCoreApplication::translate(
                            "StartReport", "デコーダー記録から保存されていなかった通過 %1 件を取り戻しました。")
                            .arg(recovered));
    else if (abnormalEnd && healError.isEmpty())
        lines << QCoreApplication::translate("StartReport", "失われた通過はありません。");
    if (!healError.isEmpty())
        lines << QCoreApplication::translate("StartReport", "デコーダー記録から通過を取り戻せませんでした: %1")
                     .arg(healError);
    return lines.join(u'\n');
}
