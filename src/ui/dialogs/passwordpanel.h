#pragma once

#include "admin/adminpassword.h"

#include <QWidget>

class QLineEdit;
class TimingPage;

// The panel that covers a whole page until the administrator password is
// typed (Pl2 … Pl9). The password box keeps its text between visits.
class PasswordPanel : public QWidget {
    Q_OBJECT
public:
    // Shown over `page` when `cover` is true, hidden otherwise; made the first
    // time a page needs it.
    static void gate(TimingPage *page, bool cover, const QString &dataDir);
    // The page's panel, or null when it never needed one.
    static PasswordPanel *of(TimingPage *page);

    // Covers the page and takes the focus.
    void cover();
    bool isCovering() const { return !isHidden(); }

private:
    PasswordPanel(TimingPage *page, const QString &dataDir);
    bool eventFilter(QObject *watched, QEvent *event) override;
    void enter();

    AdminPassword m_password;
    QLineEdit *m_box;
    QString m_focusAfter;
};
