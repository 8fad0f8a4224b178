#pragma once

#include "app/settings.h"
#include "app/timingoptions.h"

#include <QDialog>
#include <QSqlDatabase>

#include <memory>

class Clock;
class DecoderLink;
class SoundPlayers;
class SpeechOutput;
class MeasurementScreen;
class QCheckBox;
class QLabel;
class QStackedWidget;
class QTimer;
class TimingController;

// The timing window. Shown modally by the launcher; only its menu "閉じる"
// (or a system shutdown) closes it, never the window frame.
class TFprac : public QDialog {
    Q_OBJECT
public:
    // The pages, numbered as the menu knows them.
    enum Page { Start = 1, Measurement, Setup, Print, Admin1, Results, Admin2, Riders, PrintRuns };

    TFprac(Settings &settings, QString dataDir, const Clock &clock, TimingOptions options = {},
           QWidget *parent = nullptr);
    ~TFprac() override;

    // The menu "閉じる".
    void closeTiming();
    // A system shutdown: close and archive whatever the exit lock says.
    void shutDown();

    void showPage(Page page);
    Page currentPage() const;

    // Null until the window was shown and the day started.
    TimingController *controller() { return m_controller.get(); }
    SpeechEngine *speechEngine() { return m_engine.get(); }
    DecoderLink *decoderLink() { return m_link.get(); }

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    void buildMenu(class QMenuBar *menu);
    void startDay();
    void startSpeech();
    void openPort();
    void reopenPort();
    void showPortState();
    void finish();
    void showStorageProblem(const QString &message);

    Settings &m_settings;
    QString m_dataDir;
    const Clock &m_clock;
    QSqlDatabase m_db;
    TimingOptions m_options;
    std::unique_ptr<TimingController> m_controller;
    std::unique_ptr<DecoderLink> m_link;
    std::unique_ptr<SpeechEngine> m_engine;
    std::unique_ptr<SoundPlayers> m_players;
    std::unique_ptr<SpeechOutput> m_speech;
    QTimer *m_timer2 = nullptr;
    QStackedWidget *m_pages = nullptr;
    MeasurementScreen *m_measurement = nullptr;
    QCheckBox *m_speechStop = nullptr;
    QLabel *m_problem = nullptr;
    QLabel *m_portState = nullptr;
    bool m_started = false;
    bool m_closing = false;
};
