#pragma once

#include "admin/adminpassword.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QTimer;

// `Plend`: covers the whole timing window while closing is locked, until the
// administrator password is typed into `Edit34`. A wrong password is said for
// a few seconds, then the panel goes; the window never stops meanwhile.
class ExitPanel : public QWidget {
    Q_OBJECT
public:
    ExitPanel(const QString &dataDir, QWidget *window);

    void ask();

    static constexpr int kRefusedMs = 3000;

Q_SIGNALS:
    void accepted();
    void refused();

private:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void enter();
    void restore();

    AdminPassword m_password;
    QLabel *m_locked;
    QLabel *m_prompt;
    QLineEdit *m_box;
    QTimer *m_refusedTimer;
};
