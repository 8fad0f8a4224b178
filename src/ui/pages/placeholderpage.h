#pragma once

#include "ui/pages/timingpage.h"

// A page that cannot work because the day did not start: its caption,
// centred.
class PlaceholderPage : public TimingPage {
    Q_OBJECT
public:
    PlaceholderPage(PageId id, const QString &caption, QWidget *parent = nullptr);
};
