#pragma once

#include "ui/pages/timingpage.h"

struct Settings;

// The tab "管理２": the protection flags ("画面プロテクト") and the button
// "チェック" that shows and hides the maintenance panel. Always behind the
// password panel.
class Admin2Page : public TimingPage {
    Q_OBJECT
public:
    explicit Admin2Page(Settings &settings, QWidget *parent = nullptr);

    // Screen entry: the maintenance panel starts hidden, at its place.
    void enter() override;
    bool isProtected() const override;

private:
    Settings &m_settings;
    QWidget *m_maintenance;
};
