#pragma once

#include <QFrame>
#include <QSqlDatabase>

class QLabel;
class QLineEdit;
class QPushButton;
class RadioGroup;

// "個人設定" of the results page's rider list: `Panel2` over the page, where
// a rider behind his own password hides his data or his announcements and
// changes the password. Compact (the password asked) or full (the choices).
class PersonalSettingsPanel : public QFrame {
    Q_OBJECT
public:
    PersonalSettingsPanel(QSqlDatabase db, QWidget *parent);

    // For the rider picked when the menu was opened: the list may be
    // refreshed by passings meanwhile, and the panel must stay his.
    void open(const QString &tpid);
    QString tpid() const { return m_tpid; }
    bool isFull() const { return m_full; }

Q_SIGNALS:
    // The choices were stored: the live lists show them.
    void saved();

protected:
    bool event(QEvent *event) override;

private:
    void passwordEntered();
    void buttonPressed();
    void showFull();
    void showChoices(int kdp, int ksound);
    // The rider was removed from the list while the panel was open.
    void riderGone();
    // Hidden and back to the compact form.
    void putAway();

    QSqlDatabase m_db;
    QString m_tpid;
    QString m_riderText;
    bool m_full = false;
    QLabel *m_rider;
    QLabel *m_prompt;
    QLineEdit *m_password;
    QPushButton *m_button;
    QLabel *m_hint;
    QWidget *m_choices;
    QLineEdit *m_new1;
    QLineEdit *m_new2;
    RadioGroup *m_display;
    RadioGroup *m_announce;
};
