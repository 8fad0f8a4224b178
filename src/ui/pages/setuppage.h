#pragma once

#include "announce/spokenlanguage.h"
#include "ui/pages/timingpage.h"

#include <functional>

class QCheckBox;
class QLineEdit;
class QTableWidget;
class RadioGroup;
class RiderAnnounceList;
class TimingController;
struct Settings;

// The tab "設定": what is announced and in which words, the lap limits, who
// is timed, the period length and the total reading table `PG2`. Every
// control writes its setting in its own handler; nothing reads the controls.
class SetupPage : public TimingPage {
    Q_OBJECT
public:
    // `language`: the run's announcements, for which the voice's words are shown.
    SetupPage(Settings &settings, TimingController &controller, SpokenLanguage language, QWidget *parent = nullptr);

    // Screen entry: the total reading table rebuilt from the settings, so
    // ticks not confirmed are dropped.
    void enter() override;
    // The announce ticks of `PG1` reach the riders.
    void leave() override;
    RiderAnnounceList *riderList() const { return m_riders; }
    bool isProtected() const override;
    bool offersSpeechStop() const override { return true; }

private:
    void load();
    QWidget *announceGroup();
    QWidget *bestGroup();
    QWidget *limitsGroup();
    QWidget *totalReadingGroup();
    void rebuildTotalReading();
    void applyTotalReading();
    // A number field: taken when left or Enter is pressed; a text that is
    // not a number is said and the value in force comes back.
    QCheckBox *bindFlag(QCheckBox *box, int &value);
    QLineEdit *bindText(QLineEdit *edit, QString &value);
    // A word the Japanese voice says: kept, but not to be typed for the English one.
    QLineEdit *bindWords(QLineEdit *edit, QString &value);
    RadioGroup *bindChoice(RadioGroup *group, int &value);
    void numberField(QLineEdit *edit, const std::function<QString(const QString &)> &apply,
                     const std::function<QString()> &current);

    Settings &m_settings;
    TimingController &m_controller;
    const SpokenLanguage m_language;
    QTableWidget *m_totalReading = nullptr;
    RiderAnnounceList *m_riders = nullptr;
    QList<std::function<void()>> m_loaders;
};
