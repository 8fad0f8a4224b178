/*
 * The administrator's second tab: a box of checkboxes that write the screen-protection flags into
 * the page's settings, a box that turns the LAN live view for riders' phones on and off, a
 * maintenance panel that floats over both, and a row that runs the old-data conversion as a
 * background job. Every tool that can change data (an editable table, a typed statement that is
 * executed, restoring a struck-out date) first goes through backupThen, which copies the database
 * off the window's thread and only then runs the change with the copy's path. After each change
 * the live lists are reread so the live screens follow. The page is behind the password when the
 * settings ask for it, and entering it hides the maintenance panel again.
 */
#include "ui/pages/admin2page.h"

#include "admin/databasebackup.h"
#include "admin/maintenance.h"
#include "admin/oldconversion.h"
#include "admin/protection.h"
#include "admin/tableviewer.h"
#include "common/background.h"
#include "common/clock.h"
#include "db/datekey.h"
#include "db/sql.h"
#include "live/livelists.h"
#include "live/liveviewswitch.h"
#include "live/runningday.h"
#include "live/timingcontroller.h"
#include "settings/settings.h"
#include "timing/standings.h"
#include "timing/strikeout.h"
#include "ui/dialogs/confirmbox.h"
#include "ui/dialogs/operatormessage.h"
#include "ui/gridview.h"
#include "web/webview.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The names offered in the table combo box after its "-" entry, in this order, so item i of the
// box is kTables[i - 1].
const char *const kTables[] = {"practice", "practice2", "pracwork", "puser",  "sanka",
                               "kojin",    "checkv",    "CLAPDATA", "GROUPS", "SANKAWORK"};

// Each database call on the page asks the running day for its connection at the moment of use
// instead of keeping one in the page.
QSqlDatabase dbOf(RunningDay &day)
{
    return day.db();
}

} // namespace

Admin2Page::Admin2Page(RunningDay &day, QWidget *parent)
    : TimingPage(PageId::Admin2, parent), m_day(day), m_settings(day.settings())
{
    setObjectName(QStringLiteral("TabSheet7"));
    auto *protect = new QGroupBox(tr("画面プロテクト"), this);
    protect->setObjectName(QStringLiteral("GBprotect"));
    protect->setGeometry(72, 32, 200, 150);
    auto *v = new QVBoxLayout(protect);
    // Each entry ties a checkbox to one int flag in m_settings: the box starts checked when the
    // flag is nonzero, and a click writes 1 or 0 into the flag.
    const struct {
        const char *name;
        QString caption;
        int *flag;
    } boxes[] = {
        {"CkBexit", tr("終了"), &m_settings.CEnd},      {"CkB2", tr("計測"), &m_settings.GDp2},
        {"CkB4", tr("印刷 ﾗｯﾌﾟﾀｲﾑ"), &m_settings.GDp4}, {"CkB5", tr("印刷 連続計測"), &m_settings.GDp5},
        {"CkB3", tr("設定"), &m_settings.GDp3},
    };
    for (const auto &b : boxes) {
        auto *box = new QCheckBox(b.caption, protect);
        box->setObjectName(QString::fromLatin1(b.name));
        box->setChecked(*b.flag != 0);
        // The pointer is copied out so the lambda captures the flag itself and not the loop
        // element b, which is gone once the loop moves on.
        int *flag = b.flag;
        connect(box, &QCheckBox::clicked, this, [flag](bool on) { *flag = on ? 1 : 0; });
        v->addWidget(box);
    }

    // The live-view box, like the protection box, is placed by fixed geometry and is not part of
    // the page's layout.
    liveViewBox()->setGeometry(300, 32, 440, 150);

    // The maintenance panel is a child of the page but sits in no layout, so it floats at a fixed
    // place over the boxes when shown.
    m_maintenance = maintenancePanel();
    auto *check = new QPushButton(tr("チェック"), this);
    check->setObjectName(QStringLiteral("CuteButton21"));
    check->setFixedWidth(64);
    connect(check, &QPushButton::clicked, this, [this] {
        // Toggles the panel: shown when hidden, hidden when shown; raise keeps it above the
        // protection box it covers.
        m_maintenance->setVisible(m_maintenance->isHidden());
        m_maintenance->raise();
    });
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(check, 0, Qt::AlignLeft | Qt::AlignTop);
    bottom->addSpacing(232);
    bottom->addWidget(conversionRow(), 1, Qt::AlignTop);
    auto *layout = new QVBoxLayout(this);
    // The stretch pushes the check button and the conversion row down to the bottom edge.
    layout->addStretch(1);
    layout->addLayout(bottom);
    // The panel starts hidden; enter hides it again on every visit.
    m_maintenance->hide();
}

Admin2Page::~Admin2Page() = default;

QWidget *Admin2Page::maintenancePanel()
{
    auto *panel = new QGroupBox(tr("メンテナンス"), this);
    panel->setObjectName(QStringLiteral("Plmainte"));
    panel->resize(840, 540);
    // It lies over the protection box and must hide it.
    panel->setAutoFillBackground(true);

    m_tables = new QComboBox(panel);
    m_tables->setObjectName(QStringLiteral("CBtable"));
    // Item 0 is only a placeholder: the activated handler ignores index 0.
    m_tables->addItem(QStringLiteral("-"));
    for (const char *t : kTables)
        m_tables->addItem(QString::fromLatin1(t));
    m_tableName = new QLineEdit(panel);
    m_tableName->setObjectName(QStringLiteral("EdTable"));
    m_tableName->setPlaceholderText(tr("テーブル名（Enter で表示）"));
    // The box is read only when a table is opened, so ticking it changes nothing in a grid that is
    // already open; the table must be opened again.
    m_editable = new QCheckBox(QStringLiteral("Check"), panel);
    m_editable->setObjectName(QStringLiteral("CkBedit"));
    m_editable->setToolTip(tr("チェックして開くと、表の値を直接書き換えられます"));
    // A copy of the database on request, not only before a destructive tool.
    auto *backupNow = new QPushButton(tr("バックアップ"), panel);
    backupNow->setObjectName(QStringLiteral("BTbackup"));
    // The backup button uses the same backupThen as the destructive tools, with a continuation
    // that only reports the path of the copy.
    connect(backupNow, &QPushButton::clicked, this,
            [this] { backupThen([this](const QString &path) { say(tr("バックアップを作りました: %1").arg(path)); }); });
    auto *tableRow = new QHBoxLayout;
    tableRow->addWidget(m_tables);
    tableRow->addWidget(m_tableName, 1);
    tableRow->addWidget(m_editable);
    tableRow->addWidget(backupNow);

    m_sql = new QPlainTextEdit(panel);
    m_sql->setObjectName(QStringLiteral("MemoSQL"));
    m_sql->setPlaceholderText(QStringLiteral("SQL"));
    m_sql->setFixedHeight(64);
    auto *open = new QPushButton(tr("開く"), panel);
    open->setObjectName(QStringLiteral("BTopen"));
    auto *exec = new QPushButton(tr("実行"), panel);
    exec->setObjectName(QStringLiteral("BTexec"));
    auto *sqlButtons = new QVBoxLayout;
    sqlButtons->addWidget(open);
    sqlButtons->addWidget(exec);
    auto *sqlRow = new QHBoxLayout;
    sqlRow->addWidget(m_sql, 1);
    sqlRow->addLayout(sqlButtons);

    m_viewer = new TableViewer(this);
    m_grid = new QTableView(panel);
    m_grid->setObjectName(QStringLiteral("DBGmainte"));
    m_grid->setModel(m_viewer);
    m_grid->setFont(gridFont());
    m_grid->verticalHeader()->setDefaultSectionSize(QFontMetrics(gridFont()).height() + 4);
    m_grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                            QAbstractItemView::AnyKeyPressed);

    auto *restore = new QPushButton(tr("無効処理データの復元"), panel);
    restore->setObjectName(QStringLiteral("BTrestore"));
    // The restore date starts at today as the running day's clock gives it.
    m_restoreDate = new QDateEdit(panel);
    m_restoreDate->setObjectName(QStringLiteral("DTrestore"));
    m_restoreDate->setCalendarPopup(true);
    m_restoreDate->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
    m_restoreDate->setDate(m_day.clock().today());
    auto *restoreRow = new QHBoxLayout;
    restoreRow->addWidget(restore);
    restoreRow->addWidget(m_restoreDate);
    restoreRow->addStretch(1);

    m_status = new QLabel(panel);
    m_status->setObjectName(QStringLiteral("LBmainte"));
    m_status->setWordWrap(true);
    m_status->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_status->setMinimumHeight(40);

    auto *layout = new QVBoxLayout(panel);
    layout->addLayout(tableRow);
    layout->addLayout(sqlRow);
    layout->addWidget(m_grid, 1);
    layout->addLayout(restoreRow);
    layout->addWidget(m_status);

    // activated comes from the user's choice, so picking the same table again reopens it and reads
    // it afresh.
    connect(m_tables, &QComboBox::activated, this, [this](int i) {
        if (i > 0)
            openTable(m_tables->itemText(i));
    });
    // The trimmed name is passed on; an empty one is dropped by openTable.
    connect(m_tableName, &QLineEdit::returnPressed, this, [this] { openTable(m_tableName->text().trimmed()); });
    connect(open, &QPushButton::clicked, this, &Admin2Page::openTyped);
    connect(exec, &QPushButton::clicked, this, &Admin2Page::executeTyped);
    connect(restore, &QPushButton::clicked, this, &Admin2Page::restoreDate);
    connect(m_viewer, &TableViewer::editFailed, this, [this](const QString &m) { say(m, true); });
    // An edit in the grid changes what the live screens show.
    connect(m_viewer, &QAbstractItemModel::dataChanged, this, [this] { m_day.lists().rereadLists(); });
    return panel;
}

QWidget *Admin2Page::conversionRow()
{
    auto *row = new QWidget(this);
    m_convert = new QPushButton(tr("旧データの変換"), row);
    m_convert->setObjectName(QStringLiteral("BTconvert"));
    m_convertLabel = new QLabel(tr("データ数"), row);
    m_convertLabel->setObjectName(QStringLiteral("LBconvert"));
    m_convertBar = new QProgressBar(row);
    m_convertBar->setObjectName(QStringLiteral("PBconvert"));
    // With range 0..1 at value 0 the bar shows empty, and its text is the label's caption.
    m_convertBar->setRange(0, 1);
    m_convertBar->setValue(0);
    m_convertBar->setFormat(m_convertLabel->text());
    m_convertBar->setMinimumWidth(260);
    m_convertNote = new QLabel(row);
    m_convertNote->setObjectName(QStringLiteral("LBconvertNote"));
    m_convertNote->setWordWrap(true);
    m_convertNote->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto *grid = new QGridLayout(row);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(m_convert, 0, 0);
    grid->addWidget(m_convertLabel, 0, 1);
    grid->addWidget(m_convertBar, 0, 2);
    grid->addWidget(m_convertNote, 1, 0, 1, 4);
    grid->setColumnStretch(3, 1);

    // One job for the page; convert refuses to start another while it runs.
    m_job = new ConversionJob(this);
    connect(m_convert, &QPushButton::clicked, this, &Admin2Page::convert);
    connect(m_job, &ConversionJob::backupMade, this,
            [this](const QString &path) { m_convertNote->setText(tr("変換前のデータを保存しました: %1").arg(path)); });
    connect(m_job, &ConversionJob::progress, this, [this](qint64 done, qint64 total, bool writing) {
        // While writing, the text counts the changed rows being written; before that, Maintenance
        // words the reading progress.
        const QString text = writing ? tr("変更 %1/%2 件を書き込み中").arg(done).arg(total)
                                     : Maintenance::conversionProgress(done, total);
        m_convertLabel->setText(text);
        // QProgressBar takes int, so totals and counts above INT_MAX are cut to INT_MAX.
        m_convertBar->setRange(0, int(std::min<qint64>(total, INT_MAX)));
        m_convertBar->setValue(int(std::min<qint64>(done, INT_MAX)));
        m_convertBar->setFormat(text);
    });
    connect(m_job, &ConversionJob::finished, this, [this](qint64 rows, qint64 changed) {
        m_convert->setEnabled(true);
        const QString done = tr("変換済み %1 件").arg(rows);
        m_convertLabel->setText(done);
        m_convertBar->setRange(0, 1);
        m_convertBar->setValue(1);
        m_convertBar->setFormat(done);
        m_day.lists().rereadLists();
        // The summary is put in front of the note's earlier text, which holds the backup path from
        // backupMade.
        m_convertNote->setText(tr("変換が終わりました（%1 件のうち %2 件を書き換え）。%3")
                                   .arg(rows)
                                   .arg(changed)
                                   .arg(m_convertNote->text()));
    });
    connect(m_job, &ConversionJob::failed, this, [this](const QString &message) {
        m_convert->setEnabled(true);
        m_convertLabel->setText(tr("データ数"));
        m_convertBar->setRange(0, 1);
        m_convertBar->setValue(0);
        m_convertBar->setFormat(tr("変換できませんでした"));
        // The message is HTML-escaped because the note shows rich text here, and each newline
        // becomes <br> so multi-line errors keep their lines.
        m_convertNote->setText(tr("<font color=red>旧データの変換ができませんでした。データは変換前のまま"
                                  "です。</font><br>") +
                               message.toHtmlEscaped().replace(u'\n', QStringLiteral("<br>")));
    });
    return row;
}

QWidget *Admin2Page::liveViewBox()
{
    auto *box = new QGroupBox(tr("ライダーのスマートフォン"), this);
    box->setObjectName(QStringLiteral("GBweb"));
    m_web = new QCheckBox(tr("ライブ表示 (LAN)"), box);
    m_web->setObjectName(QStringLiteral("CkBweb"));
    m_webPort = new QLineEdit(box);
    m_webPort->setObjectName(QStringLiteral("EdWebPort"));
    m_webPort->setFixedWidth(64);
    m_webAddress = new QLabel(box);
    m_webAddress->setObjectName(QStringLiteral("LBweb"));
    m_webAddress->setWordWrap(true);
    m_webAddress->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto *top = new QHBoxLayout;
    top->addWidget(m_web);
    top->addSpacing(16);
    top->addWidget(new QLabel(tr("ポート"), box));
    top->addWidget(m_webPort);
    top->addStretch(1);
    auto *v = new QVBoxLayout(box);
    v->addLayout(top);
    v->addWidget(m_webAddress, 1, Qt::AlignTop);

    connect(m_web, &QCheckBox::clicked, this, &Admin2Page::switchLiveView);
    // Off, the port waits for the box; on, a new one is served at once.
    connect(m_webPort, &QLineEdit::editingFinished, this, [this] {
        // With the box off, a new port is only kept in the field until the box is ticked.
        if (m_web->isChecked())
            switchLiveView(true);
    });
    // --web, or a port that went away, changes the view from elsewhere too.
    connect(&m_day.web(), &WebView::switched, this, &Admin2Page::showLiveView);
    // Filled once at build time; switched and enter keep it current afterwards.
    showLiveView();
    return box;
}

void Admin2Page::switchLiveView(bool on)
{
    // apply returns an empty text on success and the reason otherwise; the box is redrawn from the
    // WebView either way, so a failed switch leaves the checkbox showing the real state.
    const QString why = LiveViewSwitch::apply(m_day, on, m_webPort->text());
    showLiveView();
    if (!why.isEmpty())
        tellOperator(this, why);
}

void Admin2Page::showLiveView()
{
    // Everything shown comes from the WebView itself, so the box is right whichever path changed
    // the view.
    const WebView &view = m_day.web();
    m_web->setChecked(view.isOn());
    m_webPort->setText(LiveViewSwitch::shownPort(m_day));
    m_webAddress->setText(view.isOn() ? tr("スマートフォンで開くアドレス:\n%1").arg(view.addresses().join(u'\n'))
                                      : tr("チェックすると、同じ LAN のスマートフォンで通過・ランキング・"
                                           "自分のラップを見られます。"));
}

void Admin2Page::enter()
{
    showLiveView();
    m_maintenance->hide();
    // Back at its starting place, under the protection box's corner, for the next time it is
    // opened.
    m_maintenance->move(72, 32);
}

bool Admin2Page::isProtected() const
{
    // Whether the page asks for the password is left to Protection and the current settings.
    return Protection::asksPassword(GuardedPage::Admin2, m_settings);
}

void Admin2Page::say(const QString &text, bool problem)
{
    // An empty style sheet returns the label to its normal colour after an earlier error.
    m_status->setStyleSheet(problem ? QStringLiteral("color: red;") : QString());
    m_status->setText(text);
}

void Admin2Page::backupThen(std::function<void(const QString &path)> next)
{
    // The copy is made off the window's thread: the window stays painted and
    // timing goes on, but the panel takes no input until it is done. Should
    // the page go first, the copy stops and leaves no file.
    m_maintenance->setEnabled(false);
    // The conversion button is disabled too, so a conversion cannot start its own backup during
    // this copy.
    m_convert->setEnabled(false);
    say(tr("変更前のデータを保存しています… %1%").arg(0));
    Background::watch<QString>(
        this, DatabaseBackup::makeInBackground(m_day.dataDir(), m_day.clock().now()),
        [this, next = std::move(next)](const QFuture<QString> &copy) {
            m_maintenance->setEnabled(true);
            // Conversion is enabled again only if its job is not running, since the job may have
            // been started before the copy.
            m_convert->setEnabled(!m_job->isRunning());
            try {
                // A failed copy throws from resultOf, so next never runs and no change is made
                // without a backup; a DbError thrown by next itself is shown the same way.
                next(Background::resultOf(copy));
            } catch (const DbError &e) {
                say(e.message(), true);
            }
        },
        [this](int percent) { say(tr("変更前のデータを保存しています… %1%").arg(percent)); });
}

void Admin2Page::openTable(const QString &name)
{
    if (name.isEmpty())
        return;
    // Opens the grid and reports; for an editable table the message also names the copy made
    // before it.
    const auto open = [this, name](bool editable, const QString &backup) {
        try {
            m_viewer->openTable(dbOf(m_day), name, editable);
            say(m_viewer->editable() ? tr("%1: 値を書き換えると、すぐに表に保存されます。").arg(name) + u'\n' +
                                           tr("書き換える前のデータを保存しました: %1").arg(backup)
                                     : tr("%1: 表示のみ").arg(name));
        } catch (const DbError &e) {
            say(e.message(), true);
        }
    };
    // The old grid is closed first, so during the copy no table is open in the grid to take an
    // edit.
    m_viewer->close();
    if (!m_editable->isChecked())
        open(false, {});
    else
        // Every edit is stored at once: the copy comes before the grid can take one.
        backupThen([open](const QString &path) { open(true, path); });
}

void Admin2Page::openTyped()
{
    const QString sql = m_sql->toPlainText().trimmed();
    if (sql.isEmpty())
        return;
    try {
        // A typed query is always opened view-only, so no backup is made for it.
        m_viewer->openQuery(dbOf(m_day), sql);
        say(tr("開きました（表示のみ）"));
    } catch (const DbError &e) {
        say(e.message(), true);
    }
}

void Admin2Page::executeTyped()
{
    const QString sql = m_sql->toPlainText().trimmed();
    if (sql.isEmpty())
        return;
    // The grid lets go of its table first: a statement may change or drop it.
    m_viewer->close();
    // The statement is only run in the continuation, after the copy exists.
    backupThen([this, sql](const QString &path) { executeAfterBackup(sql, path); });
}

void Admin2Page::executeAfterBackup(const QString &sql, const QString &backup)
{
    const QString saved = tr("変更前のデータを保存しました: %1").arg(backup);
    try {
        // Whether the statement only reads is decided before it runs, while the tables it names
        // are still as they were.
        const bool writes = !Maintenance::readsOnly(dbOf(m_day), sql);
        const int n = Maintenance::executeTyped(dbOf(m_day), sql);
        // A statement that changed tables is not left one key away from running again.
        if (writes)
            m_sql->clear();
        m_day.lists().rereadLists();
        // A negative n means the statement gave no row count; for example n = 3 reports "実行しました（3
        // 行）。" followed by the backup path.
        say((n >= 0 ? tr("実行しました（%1 行）。").arg(n) : tr("実行しました。")) + saved);
    } catch (const DbError &e) {
        // On failure the backup path is still given, since the copy was made before the statement
        // ran.
        say(e.message() + u'\n' + saved, true);
    }
}

void Admin2Page::restoreDate()
{
    const QDate day = m_restoreDate->date();
    // Order: the operator confirms, then the copy is made, then restoreAfterBackup undoes the
    // strike-out for that day.
    confirmThen(this, tr("確認してください。"), Maintenance::restoreQuestion(day),
                [this, day] { backupThen([this, day](const QString &path) { restoreAfterBackup(day, path); }); });
}

void Admin2Page::restoreAfterBackup(const QDate &day, const QString &backup)
{
    const QString saved = tr("変更前のデータを保存しました: %1").arg(backup);
    try {
        const QSqlDatabase db = dbOf(m_day);
        // Undoes the invalidation recorded for that date in the database.
        Strikeout::restoreDate(db, day);
        // Today's bests include the laps again at once.
        if (day == m_day.controller().timingDay())
            setsanka(db);
        // Reread whichever day was restored, since the live lists read the same tables.
        m_day.lists().rereadLists();
        say(tr("%1 の無効処理を元に戻しました。").arg(DateKey::dateText(day)) + saved);
    } catch (const DbError &e) {
        say(e.message() + u'\n' + saved, true);
    }
}

void Admin2Page::convert()
{
    // A click while the job runs is ignored; the button is also disabled then.
    if (m_job->isRunning())
        return;
    qint64 records = 0;
    try {
        // The number of records is read first for the confirmation question; if it cannot be read,
        // the error goes to the note and no question is asked.
        records = OldDataConversion::recordCount(dbOf(m_day));
    } catch (const DbError &e) {
        m_convertNote->setText(e.message());
        return;
    }
    confirmThen(this, tr("確認してください。"), Maintenance::conversionQuestion(records), [this] {
        // When start refuses, the row is left as it was and the button stays enabled.
        if (!m_job->start(m_day.dataDir(), m_day.clock().now()))
            return;
        m_convert->setEnabled(false);
        m_convertNote->clear();
        m_convertBar->setRange(0, 0); // the backup first: no count to show yet
        m_convertBar->setFormat(tr("バックアップ中"));
    });
}
