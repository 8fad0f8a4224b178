/*
 * Checks text the operator typed and stores it only when it is valid. The lap limits keep the text
 * as typed, while period time and interval are trimmed and parsed to integers.
 */
#include "settings/settingsinput.h"

#include "settings/settings.h"

#include <QCoreApplication>

namespace SettingsInput {

QString applyMinLap(const QString &text, Settings &settings)
{
    if (!SettingsFile::isUsableLapLimit(text))
        return QCoreApplication::translate("SettingsInput",
                                           "最小ラップには0より大きく86400以下の数値（秒）を入力してください。");
    settings.Mint = text;
    return {};
}

QString applyMaxLap(const QString &text, Settings &settings)
{
    if (!SettingsFile::isUsableLapLimit(text))
        return QCoreApplication::translate("SettingsInput",
                                           "最大ラップには0より大きく86400以下の数値（秒）を入力してください。");
    settings.Maxt = text;
    return {};
}

QString applyPeriodTime(const QString &text, Settings &settings)
{
    bool ok = false;
    // Any integer passes, including 0 and negatives; " 30 " becomes 30.
    const int seconds = text.trimmed().toInt(&ok);
    if (!ok)
        return QCoreApplication::translate("SettingsInput", "ピリオド時間には整数（秒）を入力してください。");
    settings.PeriodTime = seconds;
    return {};
}

QString applyTotalInterval(const QString &text, int &interval)
{
    bool ok = false;
    const int laps = text.trimmed().toInt(&ok);
    // A rejected value leaves interval unchanged, so a stored interval is at least 1.
    if (!ok || laps < 1)
        return QCoreApplication::translate("SettingsInput", "周毎には1以上の整数を入力してください。");
    interval = laps;
    return {};
}

bool readsEveryLap(const QStringList &yomi)
{
    for (int k = 0; k < Settings::kYomiEntries; ++k)
        if (yomi.value(k) != u'1')
            return false;
    return true;
}

QStringList yomiFromTicks(const QList<bool> &ticks)
{
    QStringList out;
    for (int k = 0; k < Settings::kYomiEntries; ++k)
        out << (ticks.value(k) ? QStringLiteral("1") : QStringLiteral("0"));
    return out;
}

} // namespace SettingsInput
