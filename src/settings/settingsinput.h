#pragma once

#include <QList>
#include <QString>
#include <QStringList>

struct Settings;

// Number fields as the operator types them. Each returns an empty string when
// the text was taken, else the message to show; the value in force then stays.
namespace SettingsInput {

// "最小ラップ" (Mint) and "最大ラップ" (Maxt): seconds, decimals allowed.
QString applyMinLap(const QString &text, Settings &settings);
QString applyMaxLap(const QString &text, Settings &settings);
// "ピリオド時間" (PeriodTime): whole seconds; 0 or less switches periods off.
QString applyPeriodTime(const QString &text, Settings &settings);
// "周毎": say the total every that many laps; not a setting of the file.
QString applyTotalInterval(const QString &text, int &interval);

// The "全周" box of the total reading table: on when every lap is read.
bool readsEveryLap(const QStringList &yomi);
// "トータル読上げ更新": the ticks of laps 1 … 100 become the Yomi entries.
QStringList yomiFromTicks(const QList<bool> &ticks);

} // namespace SettingsInput
