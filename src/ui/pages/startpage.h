#pragma once

#include "ui/pages/timingpage.h"

class QLabel;
class QrView;
class WebView;

// What the timing window shows before a page is chosen from the menu; while
// the live view is on, its QR code and address for riders' phones.
class StartPage : public TimingPage {
    Q_OBJECT
public:
    explicit StartPage(WebView *web = nullptr, QWidget *parent = nullptr);

private:
    void showLiveView();

    WebView *m_web;
    QWidget *m_live = nullptr;
    QrView *m_code = nullptr;
    QLabel *m_address = nullptr;
};
