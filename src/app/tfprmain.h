#pragma once

#include "app/settings.h"

#include <QWidget>

class QPushButton;

// The launcher: "実行" opens the timing window, "ＣＬＯＳＥ" saves the settings
// and ends the program. Closing it with the window frame does not save.
class TFprmain : public QWidget {
    Q_OBJECT
public:
    TFprmain(Settings &settings, QString dataDir, QWidget *parent = nullptr);

    void run();      // "実行"
    bool closeAndSave(); // "ＣＬＯＳＥ"; false when the operator chose to stay

private:
    Settings &m_settings;
    QString m_dataDir;
};
