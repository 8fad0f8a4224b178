/*
 * The timing window: a dialog with a menu bar, a speech-stop box, a port label, a storage-problem
 * banner and a stack of pages, where every page is a captioned placeholder except the start page
 * and, once the day has started, the measurement screen. Nothing touches the database or the port
 * until the first show event. At that point startDay opens the database, builds the
 * TimingController, opens the decoder link, starts speech and swaps the real measurement screen
 * into the stack. The only way out is finish(): it stops the port, timer and speech, has the
 * controller save the day, then destroys everything in dependency order and accepts the dialog.
 */
#include "app/tfprac.h"

#include "announce/mediasoundplayer.h"
#include "announce/openjtalkengine.h"
#include "announce/soundplayer.h"
#include "announce/speechoutput.h"
#include "app/decoderlink.h"
#include "app/timingcontroller.h"
#include "common/clock.h"
#include "db/database.h"
#include "db/sql.h"
#include "screens/measurementscreen.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Ties a page number to the caption its placeholder shows.
struct PageInfo {
    TFprac::Page page;
    const char *caption;
};

// Pages in the order of the tab sheets; captions as the menu shows them.
constexpr PageInfo kPages[] = {
    {TFprac::Start, ""},        {TFprac::Measurement, "計測"}, {TFprac::Setup, "設定"},
    {TFprac::Print, "印刷"},    {TFprac::Admin1, "管理１"},    {TFprac::Results, "計測データ"},
    {TFprac::Admin2, "管理２"}, {TFprac::Riders, "ﾕｰｻﾞｰ登録"}, {TFprac::PrintRuns, "印刷連続Lap"},
};

QWidget *placeholderPage(int number, const QString &caption)
{
    auto *page = new QLabel(caption);
    page->setObjectName(QStringLiteral("TabSheet%1").arg(number));
    page->setAlignment(Qt::AlignCenter);
    return page;
}

// Keeps the name "TabSheet1" because Start is page 1.
QWidget *startPage()
{
    auto *start = new QLabel(QStringLiteral("Kyte Practice"));
    start->setObjectName(QStringLiteral("TabSheet1"));
    start->setAlignment(Qt::AlignCenter);
    start->setFont(QFont(QStringLiteral("ＭＳ Ｐゴシック"), 28, QFont::Bold));
    return start;
}

// Interval in milliseconds for Timer2; startSpeech passes that timer to SpeechOutput.
constexpr int kSpeechInterval = 250;

const QString kCaption = QStringLiteral("Morvane - Kyte Practice");
const QString kPortFailed = QStringLiteral("ポートオープンが出来ませんでした。指定を確認してください。");

} // namespace

// Only builds widgets; the database, controller, port and speech wait for the first show event.
TFprac::TFprac(Settings &settings, QString dataDir, const Clock &clock, TimingOptions options, QWidget *parent)
    : QDialog(parent), m_settings(settings), m_dataDir(std::move(dataDir)), m_clock(clock),
      m_options(std::move(options))
{
    setObjectName(QStringLiteral("TFprac"));
    setWindowTitle(kCaption);
    // The hints list the title and min/max buttons but no close button, so the frame offers no
    // close button; closeEvent refuses frame closes as well.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowMinMaxButtonsHint | Qt::CustomizeWindowHint);
    resize(1000, 724);

    auto *menu = new QMenuBar(this);
    buildMenu(menu);

    m_speechStop = new QCheckBox(QStringLiteral("音声ストップ"), this);
    m_speechStop->setObjectName(QStringLiteral("CBoxstop"));
    m_speechStop->hide();
    // Before startDay has made m_speech, a toggle changes nothing; the box also stays hidden until
    // the measurement page is entered.
    connect(m_speechStop, &QCheckBox::toggled, this, [this](bool on) {
        if (m_speech)
            m_speech->setSpeechStop(on);
    });
    // Only its interval is set here; finish stops it before speech is torn down.
    m_timer2 = new QTimer(this);
    m_timer2->setObjectName(QStringLiteral("Timer2"));
    m_timer2->setInterval(kSpeechInterval);

    // Hidden until the controller reports storageFailed, and hidden again on storageRecovered.
    m_problem = new QLabel(this);
    m_problem->setObjectName(QStringLiteral("LBproblem"));
    m_problem->setStyleSheet(QStringLiteral("QLabel { background: #c00000; color: white; padding: 4px; }"));
    m_problem->setWordWrap(true);
    m_problem->hide();

    m_portState = new QLabel(this);
    m_portState->setObjectName(QStringLiteral("LBport"));

    m_pages = new QStackedWidget(this);
    m_pages->setObjectName(QStringLiteral("PageControl1"));
    // Pages go in kPages order, so the stack index is always the page number minus one; showPage
    // and currentPage rely on this, which means kPages must follow the enum's order.
    for (const PageInfo &p : kPages)
        m_pages->addWidget(p.page == Start ? startPage() : placeholderPage(p.page, QString::fromUtf8(p.caption)));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 0, 4, 4);
    layout->setMenuBar(menu);
    auto *top = new QHBoxLayout;
    top->addWidget(m_speechStop);
    top->addStretch(1);
    top->addWidget(m_portState);
    layout->addLayout(top);
    layout->addWidget(m_problem);
    layout->addWidget(m_pages, 1);
}

TFprac::~TFprac() = default;

void TFprac::buildMenu(QMenuBar *menu)
{
    // Each menu entry captures its page by value and switches to it when triggered.
    const auto entry = [this](QMenu *m, const QString &text, const char *name, Page page) {
        QAction *a = m->addAction(text);
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, [this, page] { showPage(page); });
    };
    QMenu *file = menu->addMenu(QStringLiteral("ファイル"));
    QAction *reopen = file->addAction(QStringLiteral("ポート再接続"));
    reopen->setObjectName(QStringLiteral("MNreopen"));
    connect(reopen, &QAction::triggered, this, &TFprac::reopenPort);
    QAction *close = file->addAction(QStringLiteral("閉じる"));
    close->setObjectName(QStringLiteral("MNclose"));
    connect(close, &QAction::triggered, this, &TFprac::closeTiming);

    QMenu *timing = menu->addMenu(QStringLiteral("計測"));
    entry(timing, QStringLiteral("データ取込み画面"), "MNmeasure", Measurement);
    entry(timing, QStringLiteral("計測データ表示画面"), "MNresults", Results);
    QMenu *print = menu->addMenu(QStringLiteral("印刷"));
    entry(print, QStringLiteral("ラップタイム"), "MNprintlap", Print);
    entry(print, QStringLiteral("連続ラップ計測"), "MNprintrun", PrintRuns);
    QAction *setup = menu->addAction(QStringLiteral("設定"));
    setup->setObjectName(QStringLiteral("MNsetup"));
    connect(setup, &QAction::triggered, this, [this] { showPage(Setup); });
    QMenu *admin = menu->addMenu(QStringLiteral("管理"));
    entry(admin, QStringLiteral("管理１"), "MNadmin1", Admin1);
    entry(admin, QStringLiteral("管理２"), "MNadmin2", Admin2);
    QAction *riders = menu->addAction(QStringLiteral("ユーザー登録"));
    riders->setObjectName(QStringLiteral("MNriders"));
    connect(riders, &QAction::triggered, this, [this] { showPage(Riders); });
    QMenu *about = menu->addMenu(QStringLiteral("Kyte"));
    // A disabled entry that only displays the version.
    about->addAction(QStringLiteral("バージョン %1").arg(QStringLiteral(KYTE_VERSION)))->setEnabled(false);
}

// Switches to stack index page - 1; for example Results (6) goes to index 5.
void TFprac::showPage(Page page)
{
    // Entering Measurement reloads the screen for the controller's current day. A DbError only
    // raises the banner, and the page still switches. Before startDay succeeds there is no screen,
    // so the placeholder is shown.
    if (page == Measurement && m_measurement && m_controller) {
        m_speechStop->show();
        try {
            m_measurement->enter(m_controller->today());
        } catch (const DbError &e) {
            showStorageProblem(e.message());
        }
    }
    m_pages->setCurrentIndex(page - 1);
}

TFprac::Page TFprac::currentPage() const
{
    // The inverse of showPage's page - 1 mapping.
    return static_cast<Page>(m_pages->currentIndex() + 1);
}

void TFprac::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Later show events, such as a restore, must not start the day a second time.
    if (!m_started) {
        m_started = true;
        startDay();
    }
}

// Order matters: the controller needs the database, and the link needs the controller. The
// controller is only started once the port has been tried.
void TFprac::startDay()
{
    try {
        m_db = Database::open(m_dataDir);
        m_controller = std::make_unique<TimingController>(m_settings, m_db, m_clock);
        openPort();
        m_controller->start();
    } catch (const DbError &e) {
        // The link is dropped before the controller because it holds a reference to it. After this
        // early return controller() is null, speech never starts, and the pages stay as
        // placeholders.
        m_link.reset(); // it feeds the controller
        m_controller.reset();
        QMessageBox::critical(this, windowTitle(),
                              QStringLiteral("データベースを準備できませんでした。\n%1").arg(e.message()));
        return;
    }
    startSpeech();
    // Adds a title suffix when the controller runs in automatic day-change mode.
    if (m_controller->automaticDayChange())
        setWindowTitle(kCaption + QStringLiteral("         自動日次更新モードで実行中"));
    TimingController *c = m_controller.get();
    // The measurement screen shows grids built from the controller's three queries.
    m_measurement = new MeasurementScreen(m_settings, c->qtime(), c->qtop(), c->qmi());
    // The new screen is inserted at the placeholder's index before the old one is removed, so
    // every other page keeps its page - 1 index.
    QWidget *old = m_pages->widget(Measurement - 1);
    m_pages->insertWidget(Measurement - 1, m_measurement);
    m_pages->removeWidget(old);
    old->deleteLater();
    connect(c, &TimingController::rawMonitorChanged, m_measurement, &MeasurementScreen::showRawMonitor);
    connect(c, &TimingController::unregisteredAdded, m_measurement, &MeasurementScreen::showUnregistered);
    connect(c, &TimingController::storageFailed, this, &TFprac::showStorageProblem);
    connect(c, &TimingController::storageRecovered, m_problem, &QWidget::hide);
    // When the day rolls over, the measurement page is re-entered, but only if it is the page
    // being shown.
    connect(c, &TimingController::dayChanged, this, [this] {
        if (currentPage() == Measurement)
            showPage(Measurement);
    });
    // Every started day opens on the start page.
    m_pages->setCurrentIndex(Start - 1);
}

// The link is created even if opening fails, so reopenPort can retry later. Its lost and reopened
// signals refresh the port label.
void TFprac::openPort()
{
    m_link = std::make_unique<DecoderLink>(m_settings, *m_controller, m_clock, m_options.portDevice);
    connect(m_link.get(), &DecoderLink::portLost, this, &TFprac::showPortState);
    connect(m_link.get(), &DecoderLink::portReopened, this, &TFprac::showPortState);
    if (m_link->open()) {
        m_link->sendStartupCommands();
    } else {
        // Timing goes on without the port; the message must not hold up the start.
        auto *box = new QMessageBox(QMessageBox::Warning, windowTitle(), kPortFailed, QMessageBox::Ok, this);
        box->setObjectName(QStringLiteral("MBport"));
        box->setInformativeText(
            m_link->deviceName() + QStringLiteral("\n") + m_link->lastError() +
            QStringLiteral("\n\n計測はポートなしで続けます。「ファイル → ポート再接続」で開き直せます。"));
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->open();
    }
    showPortState();
}

// Does nothing when startDay failed before a link existed. A failed reopen shows a blocking
// warning with the device name and the system's reason.
void TFprac::reopenPort()
{
    if (!m_link)
        return;
    if (m_link->reopen())
        m_link->sendStartupCommands();
    else
        QMessageBox::warning(this, windowTitle(),
                             kPortFailed + QStringLiteral("\n\n%1\n%2").arg(m_link->deviceName(), m_link->lastError()));
    showPortState();
}

// The label names the device in both states; when the port is not open it turns red and bold and
// points to the reconnect menu entry.
void TFprac::showPortState()
{
    if (!m_link)
        return;
    const bool open = m_link->isOpen();
    m_portState->setText(
        open ? QStringLiteral("デコーダー: %1").arg(m_link->deviceName())
             : QStringLiteral("デコーダー未接続: %1（ファイル → ポート再接続）").arg(m_link->deviceName()));
    m_portState->setStyleSheet(open ? QString() : QStringLiteral("QLabel { color: #c00000; font-weight: bold; }"));
}

void TFprac::startSpeech()
{
    // A factory in the timing options takes priority over the default engine.
    m_engine = m_options.makeEngine ? m_options.makeEngine() : std::make_unique<OpenJTalkEngine>();
    m_players = std::make_unique<SoundPlayers>([] { return std::make_unique<MediaSoundPlayer>(); });
    // SpeechOutput draws on the controller's announcements and is driven by the controller's
    // timer1 and this window's Timer2.
    m_speech = std::make_unique<SpeechOutput>(m_controller->announcements(), *m_engine, *m_players, m_settings,
                                              &m_controller->timer1(), m_timer2);
    m_speech->start();
}

// Shows the storage failure message in the red banner above the pages.
void TFprac::showStorageProblem(const QString &message)
{
    m_problem->setText(
        QStringLiteral("計測データを保存できません。通過記録は保持され、自動的に再試行します。\n%1").arg(message));
    m_problem->show();
}

void TFprac::closeTiming()
{
    // The menu's close and a system shutdown (below) both end in finish().
    finish();
}

void TFprac::shutDown()
{
    finish();
}

// m_closing makes a second call do nothing. It also lets closeEvent accept from this point on.
void TFprac::finish()
{
    if (m_closing)
        return;
    m_closing = true;
    // The port is closed first so no more passings reach the controller while it saves.
    if (m_link)
        m_link->close();
    m_timer2->stop();
    if (m_engine)
        m_engine->stopAndClear();
    if (m_controller) {
        try {
            // A failure to save is reported, but teardown carries on so the window still closes.
            m_controller->close();
        } catch (const DbError &e) {
            QMessageBox::critical(this, windowTitle(),
                                  QStringLiteral("当日のデータを保存できませんでした。\n%1").arg(e.message()));
        }
    }
    // The screen goes before the controller whose queries it displays. Speech goes before the
    // engine and players it uses, and the link before the controller it feeds.
    delete m_measurement; // its grids show the controller's queries
    m_measurement = nullptr;
    m_speech.reset();
    m_link.reset();
    m_players.reset();
    m_engine.reset();
    m_controller.reset();
    // The window's handle is released before Database::close.
    m_db = QSqlDatabase();
    Database::close();
    // accept() ends the launcher's modal run of this dialog.
    accept();
}

void TFprac::closeEvent(QCloseEvent *event)
{
    // A frame close is refused unless finish() is under way.
    if (m_closing)
        event->accept();
    else
        event->ignore();
}

// QDialog sends Escape to reject(); the empty body keeps the window open.
void TFprac::reject()
{
    // Escape must not close the timing window.
}
