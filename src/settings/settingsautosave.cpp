/*
 * Polls the live settings every kIntervalMs and calls the save function only when they differ from
 * the copy last written, updating that copy on success.
 */
#include "settings/settingsautosave.h"

SettingsAutosave::SettingsAutosave(const Settings &settings, Save save, QObject *parent)
    : QObject(parent), m_settings(settings), m_save(std::move(save)), m_written(settings)
{
    m_timer.setInterval(kIntervalMs);
    connect(&m_timer, &QTimer::timeout, this, [this] { saveIfChanged(); });
    m_timer.start();
}

void SettingsAutosave::markSaved()
{
    m_written = m_settings;
    m_failing = false;
}

QString SettingsAutosave::saveIfChanged()
{
    if (m_settings == m_written)
        return {};
    const Settings writing = m_settings;
    const QString why = m_save();
    if (why.isEmpty()) {
        m_written = writing;
        m_failing = false;
    } else if (!m_failing) {
        m_failing = true;
        Q_EMIT failed(why);
    }
    return why;
}
