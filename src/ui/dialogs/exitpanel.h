#pragma once

#include <QWidget>

class AdminPasswordCheck;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedLayout;
class QTimer;

// `Plend`: takes the place of the whole timing window's content (in the
// window's stack; the content, menus included, disabled meanwhile) while
// closing is locked, until the administrator password is typed into
// `Edit34`. Timing goes on meanwhile:
// nothing of the window is closed before the password is accepted. Esc or
// キャンセル dismisses it; a wrong password is said for a few seconds, then
// the panel goes. The box is masked and emptied whenever the panel goes.
class ExitPanel : public QWidget {
    Q_OBJECT
public:
    // Added to `stack`, beside `content`, whose place it takes while it asks.
    ExitPanel(const QString &dataDir, QStackedLayout *stack, QWidget *content);

    void ask();
    // Asking, checking or saying the password was wrong.
    bool isBusy() const;

    static constexpr int kRefusedMs = 3000;

Q_SIGNALS:
    void accepted();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void enter();
    void checked(bool right, const QString &problem);
    void dismiss();

    QStackedLayout *m_stack;
    QWidget *m_content;
    AdminPasswordCheck *m_check;
    QLabel *m_locked;
    QLabel *m_prompt;
    QLineEdit *m_box;
    QPushButton *m_cancel;
    QTimer *m_refusedTimer;
};
