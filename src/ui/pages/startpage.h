#pragma once

#include "ui/pages/timingpage.h"

// What the timing window shows before a page is chosen from the menu.
class StartPage : public TimingPage {
    Q_OBJECT
public:
    explicit StartPage(QWidget *parent = nullptr);
};
