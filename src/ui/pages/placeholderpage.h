#pragma once

#include "ui/pages/timingpage.h"

#include <functional>

// A page that is not built yet, or that cannot work because the day did not
// start: its caption, centred.
class PlaceholderPage : public TimingPage {
    Q_OBJECT
public:
    PlaceholderPage(PageId id, const QString &caption, std::function<bool()> guard = {}, QWidget *parent = nullptr);

    bool isProtected() const override { return m_guard && m_guard(); }

private:
    std::function<bool()> m_guard;
};
