#pragma once

#include "settings/settings.h"

#include <QObject>
#include <QTimer>

#include <functional>

// The pages change the settings in place; this looks at them twice a second
// and writes the file as soon as they differ from what was written last, so
// a change survives a closed window, a crash or a power cut, not only a
// "ＣＬＯＳＥ".
class SettingsAutosave : public QObject {
    Q_OBJECT
public:
    // `save` writes the settings and returns an empty string, or the reason
    // it could not.
    using Save = std::function<QString()>;
    static constexpr int kIntervalMs = 500;

    SettingsAutosave(const Settings &settings, Save save, QObject *parent = nullptr);

    // What is on disk now matches the settings: after the file was read, or
    // saved by someone else.
    void markSaved();
    // Writes now if anything changed; returns the reason of a failure.
    QString saveIfChanged();

Q_SIGNALS:
    // Said once per run of failures, not on every look.
    void failed(const QString &why);

private:
    const Settings &m_settings;
    Save m_save;
    Settings m_written;
    QTimer m_timer;
    bool m_failing = false;
};
