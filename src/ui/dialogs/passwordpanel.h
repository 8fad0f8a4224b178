#pragma once

#include <QPointer>
#include <QWidget>

class AdminPasswordCheck;
class QLabel;
class QLineEdit;
class QStackedWidget;
class TimingPage;

// The panel that takes a page's place until the administrator password is
// typed (Pl2 … Pl9): beside the page in the window's page stack, so that
// while it is shown the page is out of the window, and disabled besides.
// The typed text never stays in the box: it is taken away as the check
// starts, which runs off the window's thread.
class PasswordPanel : public QWidget {
    Q_OBJECT
public:
    // Shown instead of `page` (which its stack shows) when `cover` is true,
    // the page otherwise; made the first time a page needs it.
    static void gate(TimingPage *page, bool cover, const QString &dataDir);
    // The page's panel, or null when it never needed one.
    static PasswordPanel *of(TimingPage *page);

    // Takes the page's place (in view, with the focus) and disables it.
    void cover();
    bool isCovering() const { return m_covering; }
    TimingPage *page() const { return m_page; }

private:
    PasswordPanel(TimingPage *page, QStackedWidget *stack, const QString &dataDir);
    void enter();
    void checked(bool accepted, const QString &problem);
    void uncover();

    QPointer<TimingPage> m_page;
    QStackedWidget *m_stack;
    bool m_covering = false;
    AdminPasswordCheck *m_check;
    QLineEdit *m_box;
    QLabel *m_checking;
    QString m_focusAfter;
    // A check started before the page was covered again opens nothing.
    int m_round = 0;
    int m_checkRound = 0;
};
