#pragma once

#include "live/timingoptions.h"
#include "ui/pages/timingpage.h"

#include <QDialog>

#include <memory>

class Clock;
class DecoderLink;
class LiveLists;
class ExitPanel;
class QCheckBox;
class QLabel;
class QMenuBar;
class QStackedLayout;
class QStackedWidget;
class RidersDisplay;
class QTimer;
class RunningDay;
class TimingController;
struct Settings;

// The timing window. Shown modally by the launcher; only its menu "閉じる"
// (or a system shutdown) closes it, never the window frame. It owns the
// running day and shows its pages; what a page does is the page's own.
class TFprac : public QDialog {
    Q_OBJECT
public:
    using Page = PageId;
    using enum PageId;

    TFprac(Settings &settings, QString dataDir, const Clock &clock, TimingOptions options = {},
           QWidget *parent = nullptr);
    ~TFprac() override;

    // The menu "閉じる", and a system shutdown: the day is archived whatever
    // the exit lock says, and the window closes.
    void closeTiming();
    // The menu "閉じる": with the exit lock set, only after the password.
    void closeFromMenu();

    void showPage(Page page);
    Page currentPage() const;

    // 表示 > 大型表示: the riders' display, opened or brought up. Null
    // without a running day.
    RidersDisplay *openRidersDisplay();

    // Null until the window was shown and the day started.
    RunningDay *day();
    TimingController *controller();
    LiveLists *lists();
    SpeechEngine *speechEngine();
    DecoderLink *decoderLink();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void reject() override;

private:
    void buildMenu(QMenuBar *menu);
    void startDay();
    void installPages();
    TimingPage *page(Page id) const;
    static QString portFailed();
    // Why the port did not open: the system's reason, or the device and its error.
    QString portFailureReason() const;
    void reportPortFailure();
    void reportWebView();
    void reopenPort();
    void showPortState();
    void showStorageProblem(const QString &message);
    void showNotices();

    Settings &m_settings;
    QString m_dataDir;
    const Clock &m_clock;
    TimingOptions m_options;
    std::unique_ptr<RunningDay> m_day;
    QStackedWidget *m_pages = nullptr;
    QCheckBox *m_speechStop = nullptr;
    QLabel *m_noAudio = nullptr;
    QLabel *m_problem = nullptr;
    QLabel *m_portState = nullptr;
    QLabel *m_speechDropped = nullptr;
    RidersDisplay *m_ridersDisplay = nullptr;
    ExitPanel *m_exitPanel = nullptr;
    QWidget *m_content = nullptr;
    QStackedLayout *m_cover = nullptr;
    QLabel *m_decoderLost = nullptr;
    QLabel *m_notices = nullptr;
    QTimer *m_statusTimer = nullptr;
    QString m_journalNotice;
    QString m_dayCopyNotice; // the copy the last day change made
    bool m_started = false;
    bool m_starting = false;
    bool m_closeWhenStarted = false;
    bool m_closing = false;
};
