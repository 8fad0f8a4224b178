#pragma once

#include <QWidget>

class AdminPasswordCheck;
class QLabel;
class QLineEdit;
class TimingPage;

// The panel that covers a whole page until the administrator password is
// typed (Pl2 … Pl9). While it covers, nothing of the page can be reached.
// The typed text never stays in the box: it is taken away as the check
// starts, which runs off the window's thread.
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
    void checked(bool accepted, const QString &problem);
    void uncover();

    AdminPasswordCheck *m_check;
    QLineEdit *m_box;
    QLabel *m_checking;
    QString m_focusAfter;
    // A check started before the page was covered again opens nothing.
    int m_round = 0;
    int m_checkRound = 0;
};
