#pragma once

#include "announce/announcementqueue.h"
#include "ui/pages/timingpage.h"

#include <QDate>

#include <functional>

class QLineEdit;
class QPushButton;
class QWidget;
class RiderAdminPanel;
class RunningDay;

// The tab "管理１": the rider registry (RiderAdminPanel), the voice and the speech test, the
// sound files, the decoder port and commands, the automatic day change, the
// administrator password and the language of the program. Always behind the password panel, which comes
// back as soon as the focus leaves the page.
class Admin1Page : public TimingPage {
    Q_OBJECT
public:
    explicit Admin1Page(RunningDay &day, QWidget *parent = nullptr);

    bool isProtected() const override;
    void enter() override;
    // The print page's first selected day, for the passings a rider's save
    // renames; today until a print page says otherwise.
    void setPassingDay(std::function<QDate()> passingDay);

private:
    QWidget *voiceGroup();
    QWidget *soundPanel();
    QWidget *portGroup();
    QWidget *dayChangeGroup();
    QWidget *passwordGroup();
    QWidget *languageGroup();
    void soundRow(QWidget *panel, int row, const QString &caption, SoundRequest sound, const char *editName,
                  const char *playName);
    void changePassword();
    void recoverOnFocusLoss(QWidget *old, QWidget *now);
    bool eventFilter(QObject *watched, QEvent *event) override;

    RunningDay &m_day;
    QWidget *m_soundPanel = nullptr;
    QLineEdit *m_protocolValue = nullptr;
    QPushButton *m_timeSet = nullptr;
    QLineEdit *m_newPassword = nullptr;
    QLineEdit *m_repeatPassword = nullptr;
    RiderAdminPanel *m_riders = nullptr;
};
