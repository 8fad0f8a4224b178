#pragma once

#include "app/settings.h"

#include <QDialog>

// The timing window. Shown modally by the launcher; only its menu "閉じる"
// closes it, never the window frame.
class TFprac : public QDialog {
    Q_OBJECT
public:
    TFprac(Settings &settings, QString dataDir, QWidget *parent = nullptr);

    // The menu "閉じる".
    void closeTiming();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    void prepareTables();

    Settings &m_settings;
    QString m_dataDir;
    bool m_prepared = false;
    bool m_closing = false;
};
