#pragma once

#include "live/timingoptions.h"
#include "settings/settings.h"

#include <QPointer>
#include <QWidget>

class Clock;
class QPushButton;
class TFprac;

// The launcher: "実行" opens the timing window, "ＣＬＯＳＥ" saves the settings
// and ends the program. Closing it with the window frame does not save.
class TFprmain : public QWidget {
    Q_OBJECT
public:
    TFprmain(Settings &settings, QString dataDir, const Clock &clock, TimingOptions options = {},
             QWidget *parent = nullptr);

    void run();          // "実行"
    bool closeAndSave(); // "ＣＬＯＳＥ"; false when the operator chose to stay

    // A system shutdown: the timing window closes and archives, whatever the
    // exit lock says, and the settings are saved. "実行" does nothing after it.
    void shutDown();

    // The timing window while it is open.
    TFprac *timingWindow() const;

private:
    QString saveSettings();

    Settings &m_settings;
    QString m_dataDir;
    const Clock &m_clock;
    TimingOptions m_options;
    QPointer<TFprac> m_timing;
    bool m_savedOnce = false;
    bool m_shutDown = false;
};
