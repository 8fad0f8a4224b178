/*
 * Turns growth in DecoderHealth's bad-input counters into one translated log line. The constructor
 * snapshots the counts; each next() compares the current counts with that snapshot, then stores
 * them, so every increase is reported exactly once.
 */
#include "health/badinputlog.h"

#include <QCoreApplication>
#include <QStringList>

BadInputLog::BadInputLog(const DecoderHealth &health) : m_health(health), m_last(now()) {}

BadInputLog::Counts BadInputLog::now() const
{
    return {m_health.noise(), m_health.refused(), m_health.duplicates(), m_health.heldBeforeClock()};
}

QString BadInputLog::next()
{
    const Counts c = now();
    QStringList parts;
    // Adds a part only for a kind whose count rose: noise 10 before and 13 now gives "+3 (計 13)".
    const auto grew = [&parts](const char *what, qint64 before, qint64 after) {
        if (after > before)
            parts << QCoreApplication::translate("BadInputLog", "%1 +%2 (計 %3)")
                         .arg(QCoreApplication::translate("BadInputLog", what))
                         .arg(after - before)
                         .arg(after);
    };
    grew(QT_TRANSLATE_NOOP("BadInputLog", "ノイズ行"), m_last.noise, c.noise);
    grew(QT_TRANSLATE_NOOP("BadInputLog", "時刻が読めないレコード"), m_last.refused, c.refused);
    grew(QT_TRANSLATE_NOOP("BadInputLog", "重複したレコード"), m_last.duplicates, c.duplicates);
    grew(QT_TRANSLATE_NOOP("BadInputLog", "時計設定前のレコード"), m_last.held, c.held);
    // The snapshot moves on even when nothing grew, so the next call measures from here.
    m_last = c;
    if (parts.isEmpty())
        return {};
    return QCoreApplication::translate("BadInputLog", "デコーダーからの入力: %1")
        .arg(parts.join(QCoreApplication::translate("BadInputLog", "、")));
}
