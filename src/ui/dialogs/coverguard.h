#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

// While `cover` is shown over `area`, no control of `area` outside the cover
// takes input: no keys, accelerators or mnemonics, no mouse, wheel or context
// menu, and no focus. Tab and Shift+Tab walk the cover's own controls only.
// A widget shown over the cover by the page's own code stays out of reach too.
class CoverGuard : public QObject {
public:
    CoverGuard(QWidget *area, QWidget *cover);
    ~CoverGuard() override;

    bool isActive() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void arm(bool on);
    bool inside(const QWidget *outer, const QObject *receiver) const;
    bool underCover(QObject *receiver) const;
    void walk(bool forward);

    QPointer<QWidget> m_area;
    QPointer<QWidget> m_cover;
    bool m_armed = false;
};
