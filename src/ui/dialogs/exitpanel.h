#pragma once

#include <QWidget>

class AdminPasswordCheck;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

// `Plend`: covers the whole timing window while closing is locked, until the
// administrator password is typed into `Edit34`. Timing goes on underneath:
// nothing of the window is closed before the password is accepted. Esc or
// キャンセル dismisses it; a wrong password is said for a few seconds, then
// the panel goes. The box is masked and emptied whenever the panel goes.
class ExitPanel : public QWidget {
    Q_OBJECT
public:
    ExitPanel(const QString &dataDir, QWidget *window);

    void ask();
    // Asking, checking or saying the password was wrong.
    bool isBusy() const;

    static constexpr int kRefusedMs = 3000;

Q_SIGNALS:
    void accepted();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void enter();
    void checked(bool right, const QString &problem);
    void dismiss();

    AdminPasswordCheck *m_check;
    QLabel *m_locked;
    QLabel *m_prompt;
    QLineEdit *m_box;
    QPushButton *m_cancel;
    QTimer *m_refusedTimer;
};
