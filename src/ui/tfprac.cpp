/*
 * Runs the timing window: a dialog whose menu switches between timing pages in a scrolling stack,
 * under status labels for the port, audio, dropped speech, decoder loss, storage problems and
 * notices. The running day is created and started on the first show; then the pages are installed
 * and the status signals are wired. showPage calls leave and enter around every page switch.
 * Closing goes from closeFromMenu through the exit lock to closeTiming. closeTiming leaves the
 * current page, closes the day, deletes the riders' display and the pages before the day, and
 * accepts. A close that arrives during start-up is held until startDay returns.
 */
#include "ui/tfprac.h"

#include "admin/protection.h"
#include "announce/speechoutput.h"
#include "db/sql.h"
#include "live/decoderjournal.h"
#include "live/decoderlink.h"
#include "live/runningday.h"
#include "live/timingcontroller.h"
#include "settings/settings.h"
#include "ui/caption.h"
#include "ui/colorref.h"
#include "ui/dialogs/exitpanel.h"
#include "ui/dialogs/passwordpanel.h"
#include "ui/errorbox.h"
#include "ui/pages/pagefactory.h"
#include "ui/pages/resultspage.h"
#include "ui/ridersdisplay.h"
#include "web/webview.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QScrollArea>
#include <QStackedLayout>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <cstdio>

namespace {

// Sized by the page shown, not by the largest page: a tall settings page must
// not stretch the window while the grids are on screen.
class PageStack : public QStackedWidget {
public:
    // The size hints follow the current page, so the layout is recomputed whenever the page
    // changes.
    explicit PageStack(QWidget *parent) : QStackedWidget(parent)
    {
        connect(this, &QStackedWidget::currentChanged, this, [this] { updateGeometry(); });
    }
    QSize sizeHint() const override { return currentWidget() ? currentWidget()->sizeHint() : QSize(); }
    QSize minimumSizeHint() const override { return currentWidget() ? currentWidget()->minimumSizeHint() : QSize(); }
};

// The port state label is refreshed once a second while the day runs.
constexpr int kStatusEveryMs = 1000;

} // namespace

TFprac::TFprac(Settings &settings, QString dataDir, const Clock &clock, TimingOptions options, QWidget *parent)
    : QDialog(parent), m_settings(settings), m_dataDir(std::move(dataDir)), m_clock(clock),
      m_options(std::move(options))
{
    setObjectName(QStringLiteral("TFprac"));
    setWindowTitle(timingCaption(false));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowMinMaxButtonsHint | Qt::CustomizeWindowHint);
    resize(1000, 724);
    QPalette window = palette();
    // The window background comes from the colour value kept in the settings.
    window.setColor(QPalette::Window, fromColorRef(m_settings.ClPage));
    setPalette(window);

    auto *menu = new QMenuBar(this);
    buildMenu(menu);

    m_speechStop = new QCheckBox(tr("音声ストップ"), this);
    m_speechStop->setObjectName(QStringLiteral("CBoxstop"));
    m_speechStop->hide();
    // Ignored while no started day exists; the box only passes its state on to the day's speech
    // output.
    connect(m_speechStop, &QCheckBox::toggled, this, [this](bool on) {
        if (m_day && m_day->isStarted())
            m_day->speech().setSpeechStop(on);
    });

    m_noAudio = new QLabel(tr("音声出力デバイスがありません"), this);
    m_noAudio->setObjectName(QStringLiteral("LBnoaudio"));
    m_noAudio->setStyleSheet(QStringLiteral("QLabel { color: #c00000; font-weight: bold; }"));
    m_noAudio->hide();

    m_problem = new QLabel(this);
    m_problem->setObjectName(QStringLiteral("LBproblem"));
    m_problem->setStyleSheet(QStringLiteral("QLabel { background: #c00000; color: white; padding: 4px; }"));
    m_problem->setWordWrap(true);
    m_problem->hide();

    m_portState = new QLabel(this);
    m_portState->setObjectName(QStringLiteral("LBport"));

    m_speechDropped = new QLabel(this);
    m_speechDropped->setObjectName(QStringLiteral("LBspeechDropped"));
    m_speechDropped->setToolTip(tr("読上げ遅れの上限（管理１）までに読み上げられなかったラップの数"));
    m_speechDropped->hide();

    // Across the window while the decoder is away: not a dialog, timing of
    // everything else goes on underneath.
    m_decoderLost = new QLabel(this);
    m_decoderLost->setObjectName(QStringLiteral("LBdecoderLost"));
    m_decoderLost->setStyleSheet(QStringLiteral(
        "QLabel { background: #d00000; color: white; font-size: 18px; font-weight: bold; padding: 8px; }"));
    m_decoderLost->setAlignment(Qt::AlignCenter);
    m_decoderLost->setWordWrap(true);
    m_decoderLost->hide();

    m_notices = new QLabel(this);
    m_notices->setObjectName(QStringLiteral("LBnotices"));
    m_notices->setStyleSheet(QStringLiteral("QLabel { background: #fff3b0; color: black; padding: 3px; }"));
    m_notices->setWordWrap(true);
    m_notices->hide();

    // The timer is started only in startDay, after the day has started, and stopped in
    // closeTiming.
    m_statusTimer = new QTimer(this);
    m_statusTimer->setInterval(kStatusEveryMs);
    connect(m_statusTimer, &QTimer::timeout, this, &TFprac::showPortState);

    m_pages = new PageStack(this);
    m_pages->setObjectName(QStringLiteral("PageControl1"));

    // The window's content, menus included, and the exit panel that takes its
    // place while closing is locked.
    m_content = new QWidget(this);
    // Laid on the dialog itself, so the content is its first entry and the exit panel can be
    // stacked over it later.
    m_cover = new QStackedLayout(this);
    m_cover->addWidget(m_content);
    auto *layout = new QVBoxLayout(m_content);
    layout->setContentsMargins(4, 0, 4, 4);
    layout->setMenuBar(menu);
    auto *top = new QHBoxLayout;
    top->addWidget(m_speechStop);
    top->addWidget(m_noAudio);
    top->addStretch(1);
    top->addWidget(m_speechDropped);
    top->addWidget(m_portState);
    layout->addLayout(top);
    layout->addWidget(m_decoderLost);
    layout->addWidget(m_problem);
    layout->addWidget(m_notices);
    // A page taller or wider than the screen (a 1366 x 768 track laptop)
    // scrolls instead of growing the window past it.
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("SBpages"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    // The stack sizes itself by the current page, so the scroll area follows the page that is
    // shown.
    scroll->setWidget(m_pages);
    layout->addWidget(scroll, 1);
}

TFprac::~TFprac()
{
    // Pages show the day's queries: they go first.
    delete m_ridersDisplay;
    delete m_pages;
    // page() checks this pointer, so a lookup after this point gets null instead of a deleted
    // stack.
    m_pages = nullptr;
    m_day.reset();
}

RunningDay *TFprac::day()
{
    // Only a started day counts; each accessor below returns null otherwise.
    return m_day && m_day->isStarted() ? m_day.get() : nullptr;
}

TimingController *TFprac::controller()
{
    return day() ? &m_day->controller() : nullptr;
}

LiveLists *TFprac::lists()
{
    return day() ? &m_day->lists() : nullptr;
}

SpeechEngine *TFprac::speechEngine()
{
    return day() ? &m_day->engine() : nullptr;
}

DecoderLink *TFprac::decoderLink()
{
    return day() ? &m_day->link() : nullptr;
}

void TFprac::buildMenu(QMenuBar *menu)
{
    // Each page entry is a named action that shows its page through showPage.
    const auto entry = [this](QMenu *m, const QString &text, const char *name, Page page) {
        QAction *a = m->addAction(text);
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, [this, page] { showPage(page); });
    };
    QMenu *file = menu->addMenu(tr("ファイル"));
    QAction *reopen = file->addAction(tr("ポート再接続"));
    reopen->setObjectName(QStringLiteral("MNreopen"));
    connect(reopen, &QAction::triggered, this, &TFprac::reopenPort);
    QAction *close = file->addAction(tr("閉じる"));
    close->setObjectName(QStringLiteral("MNclose"));
    connect(close, &QAction::triggered, this, &TFprac::closeFromMenu);

    QMenu *timing = menu->addMenu(tr("計測"));
    entry(timing, tr("データ取込み画面"), "MNmeasure", Measurement);
    entry(timing, tr("計測データ表示画面"), "MNresults", Results);
    QMenu *view = menu->addMenu(tr("表示"));
    QAction *big = view->addAction(tr("大型表示"));
    big->setObjectName(QStringLiteral("MNbigscreen"));
    connect(big, &QAction::triggered, this, &TFprac::openRidersDisplay);
    entry(view, tr("デコーダー状態"), "MNhealth", Health);
    QMenu *print = menu->addMenu(tr("印刷"));
    entry(print, tr("ラップタイム"), "MNprintlap", Print);
    entry(print, tr("連続ラップ計測"), "MNprintrun", PrintRuns);
    QAction *setup = menu->addAction(tr("設定"));
    setup->setObjectName(QStringLiteral("MNsetup"));
    connect(setup, &QAction::triggered, this, [this] { showPage(Setup); });
    QMenu *admin = menu->addMenu(tr("管理"));
    entry(admin, tr("管理１"), "MNadmin1", Admin1);
    entry(admin, tr("管理２"), "MNadmin2", Admin2);
    QAction *riders = menu->addAction(tr("ユーザー登録"));
    riders->setObjectName(QStringLiteral("MNriders"));
    connect(riders, &QAction::triggered, this, [this] { showPage(Riders); });
    QMenu *about = menu->addMenu(QStringLiteral("Kyte"));
    // A disabled entry that only shows the build's version.
    about->addAction(tr("バージョン %1").arg(QStringLiteral(KYTE_VERSION)))->setEnabled(false);
}

TimingPage *TFprac::page(Page id) const
{
    // A linear search of the stack. It gives null before the pages are installed and after closing
    // has emptied the stack.
    for (int i = 0; m_pages && i < m_pages->count(); ++i)
        if (auto *p = qobject_cast<TimingPage *>(m_pages->widget(i)); p && p->id() == id)
            return p;
    return nullptr;
}

void TFprac::showPage(Page id)
{
    TimingPage *next = page(id);
    if (!next)
        return;
    // The page being left writes back its edits first. Choosing the page already shown does not
    // call leave.
    if (TimingPage *current = page(currentPage()); current && current != next)
        current->leave();
    // Once shown, the box stays visible, since nothing here hides it again.
    if (next->offersSpeechStop())
        m_speechStop->show();
    // A database error on entering is reported, and the page is still shown as it is.
    try {
        next->enter();
    } catch (const DbError &e) {
        showStorageProblem(e.message());
    }
    m_pages->setCurrentWidget(next);
    // Protected pages are gated behind the password, except in snapshot mode.
    PasswordPanel::gate(next, next->isProtected() && !m_options.snapshot, m_dataDir);
}

RidersDisplay *TFprac::openRidersDisplay()
{
    auto *results = qobject_cast<ResultsPage *>(page(Results));
    // Needs a started day and the results page; otherwise nothing opens and null is returned.
    if (!day() || !results)
        return nullptr;
    // Created once and reused: later calls only hand it the live view again and place it.
    if (!m_ridersDisplay)
        m_ridersDisplay = new RidersDisplay(m_settings, m_day->controller(), m_day->lists(), *results, this);
    m_ridersDisplay->setLiveView(&m_day->web());
    m_ridersDisplay->open();
    return m_ridersDisplay;
}

TFprac::Page TFprac::currentPage() const
{
    const TimingPage *p = qobject_cast<TimingPage *>(m_pages->currentWidget());
    // When a password panel stands in the stack, the page behind it is the one reported. With
    // neither, the start page is reported.
    if (const auto *panel = qobject_cast<PasswordPanel *>(m_pages->currentWidget()))
        p = panel->page();
    return p ? p->id() : Start;
}

void TFprac::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Runs only on the first show, so start-up messages appear over a window that is already
    // visible.
    if (!m_started) {
        m_started = true;
        // While this flag is set, closeTiming only notes the request and does not tear the day
        // down.
        m_starting = true;
        startDay();
        m_starting = false;
        // A shutdown that came while a start-up message was open.
        if (m_closeWhenStarted)
            closeTiming();
    }
}

void TFprac::startDay()
{
    m_day = std::make_unique<RunningDay>(m_settings, m_dataDir, m_clock, m_options, this);
    try {
        m_day->start();
    } catch (const DbError &e) {
        // The pages are still installed, built without a day, so the window can be shown and
        // closed.
        m_day.reset();
        installPages();
        showDbError(this, tr("データベースを準備できませんでした。"), e);
        return;
    }
    installPages();
    // The port label is refreshed right away when the port is lost or reopened, not only on the
    // timer.
    connect(&m_day->link(), &DecoderLink::portLost, this, &TFprac::showPortState);
    connect(&m_day->link(), &DecoderLink::portReopened, this, &TFprac::showPortState);
    // In snapshot mode a closed port is not reported.
    if (!m_day->link().isOpen() && !m_options.snapshot)
        reportPortFailure();
    reportWebView();
    showPortState();
    m_statusTimer->start();
    // Said once on stderr too; here it stays for whoever wonders why it is
    // quiet. A picture of the pages (--snapshot) has nobody listening.
    m_noAudio->setVisible(!m_options.snapshot && !m_day->hasAudioOutput());
    connect(&m_day->speech(), &SpeechOutput::droppedChanged, this, [this](int n) {
        m_speechDropped->setText(tr("読み上げ省略 %1 件").arg(n));
        m_speechDropped->setVisible(n > 0);
    });
    TimingController *c = &m_day->controller();
    connect(c, &TimingController::untimedPassingsChanged, this, &TFprac::showNotices);
    showNotices();
    DecoderJournal &journal = m_day->journal();
    // Only the latest journal problem is kept, and it is shown together with the other notices.
    const auto journalNotice = [this](const QString &text) {
        m_journalNotice = text;
        showNotices();
    };
    if (!journal.lastError().isEmpty())
        journalNotice(journal.lastError());
    connect(&journal, &DecoderJournal::failed, this, journalNotice);
    connect(&journal, &DecoderJournal::capReached, this, [journalNotice](const QString &path) {
        journalNotice(tr("デコーダー記録 %1 が1日の上限に達したため、本日はこれ以上記録しません"
                         "（計測は続いています）。")
                          .arg(path));
    });
    // The title reflects the controller's automatic day change.
    setWindowTitle(timingCaption(c->automaticDayChange()));
    connect(m_day.get(), &RunningDay::dayCopied, this, [this](const RunningDay::DayCopy &copy) {
        m_dayCopyNotice = copy.error.isEmpty() ? tr("日次バックアップを作りました: %1").arg(copy.path)
                                               : tr("日次バックアップを作れませんでした: %1").arg(copy.error);
        showNotices();
    });
    connect(c, &TimingController::storageFailed, this, &TFprac::showStorageProblem);
    connect(c, &TimingController::storageRecovered, m_problem, &QWidget::hide);
    // A day change re-enters the current page, so it shows the new day's data.
    connect(c, &TimingController::dayChanged, this, [this] { showPage(currentPage()); });
    if (m_options.openMeasurement)
        showPage(Measurement);
}

void TFprac::installPages()
{
    for (TimingPage *p : makeTimingPages(day())) {
        m_pages->addWidget(p);
        // A page asking to come forward goes through the same leave and enter path as a menu
        // choice.
        connect(p, &TimingPage::frontRequested, this, [this, p] { showPage(p->id()); });
    }
    // The start page is made current without enter being called on it.
    m_pages->setCurrentWidget(page(Start));
}

void TFprac::closeFromMenu()
{
    // The port closes only once closing is accepted: while the panel asks,
    // passings go on being received, stored and shown.
    if (!Protection::exitLocked(m_settings)) {
        closeTiming();
        return;
    }
    if (!m_exitPanel) {
        // Made once, stacked over the content through m_cover, and reused for every later close.
        m_exitPanel = new ExitPanel(m_dataDir, m_cover, m_content);
        connect(m_exitPanel, &ExitPanel::accepted, this, &TFprac::closeTiming);
    }
    m_exitPanel->ask();
}

void TFprac::closeTiming()
{
    if (m_starting) {
        // Nothing is pulled away from under the start; it closes right after.
        m_closeWhenStarted = true;
        return;
    }
    // A second request, such as the exit panel accepting after a close has already run, does
    // nothing.
    if (m_closing)
        return;
    m_closing = true;
    m_statusTimer->stop();
    // The shown page writes back its edits before the day closes.
    if (TimingPage *current = page(currentPage()))
        current->leave();
    if (m_day) {
        try {
            m_day->close();
        } catch (const DbError &e) {
            showDbError(this, tr("当日のデータを保存できませんでした。"), e);
        }
    }
    // Pages show the day's queries: they go before the day does.
    delete m_ridersDisplay;
    m_ridersDisplay = nullptr;
    // Pages are removed and deleted one at a time until widget(0) returns null for the empty
    // stack.
    while (QWidget *w = m_pages->widget(0)) {
        m_pages->removeWidget(w);
        delete w;
    }
    m_day.reset();
    // Ends the dialog with an accepted result once the day and its pages are gone.
    accept();
}

void TFprac::closeEvent(QCloseEvent *event)
{
    // Once closeTiming has begun, the close event is let through.
    if (m_closing) {
        event->accept();
        return;
    }
    // Every other close is refused here; only closeTiming ends the window.
    event->ignore();
    // The title bar's close button does what "ファイル → 閉じる" does, the
    // exit lock's question included, once this event is over.
    if (event->spontaneous())
        QTimer::singleShot(0, this, &TFprac::closeFromMenu);
}

void TFprac::keyPressEvent(QKeyEvent *event)
{
    // Enter belongs to the field it was typed in: it must not press whichever
    // button of the window (or of a message over it) was last the default.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TFprac::reject()
{
    // Escape must not close the timing window.
}
