#pragma once

#include "live/timingoptions.h"
#include "settings/settings.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class Clock;
class QPushButton;
class SettingsAutosave;
class TFprac;

// The launcher: "実行" opens the timing window, "ＣＬＯＳＥ" saves the settings
// and ends the program. Any change of the settings is written within a second
// besides, and closing with the window frame writes them too.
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

    // Called before each "実行" opens the timing window (the language chosen
    // on 管理１ applies from the next window on).
    void setBeforeEachRun(std::function<void()> prepare);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QString saveSettings();

    Settings &m_settings;
    QString m_dataDir;
    const Clock &m_clock;
    TimingOptions m_options;
    QPointer<TFprac> m_timing;
    SettingsAutosave *m_autosave = nullptr;
    bool m_savedOnce = false;
    bool m_shutDown = false;
    std::function<void()> m_beforeEachRun;
};
