/*
 * Drives the lap-time printing tab. The operator marks a day or a range on the calendar, and the
 * rider list is reloaded for that range. Clicking a rider fills the TPID and name boxes and opens
 * that rider's passings. The buttons then build a lap report for print preview or for CSV export.
 * The range lives in m_start and m_end, which are set by mouse presses caught in the event filter
 * together with the calendar's selectionChanged and clicked signals. takeRange covers days chosen
 * by keyboard. Every database step runs through attempt, so a DbError becomes an operator message
 * instead of leaving the slot.
 */
#include "ui/pages/printpage.h"

#include "admin/protection.h"
#include "common/clock.h"
#include "db/sql.h"
#include "live/runningday.h"
#include "live/timingcontroller.h"
#include "reports/lapreport.h"
#include "reports/reportpainter.h"
#include "reports/resultsfile.h"
#include "settings/settings.h"
#include "ui/daydeletionbox.h"
#include "ui/dialogs/operatormessage.h"
#include "ui/dialogs/reportpreview.h"
#include "ui/dialogs/tfpassw.h"
#include "ui/gridmodel.h"
#include "ui/gridview.h"
#include "ui/namedcontrols.h"
#include "web/webview.h"

#include <QCalendarWidget>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QTableView>
#include <QTextCharFormat>
#include <QVBoxLayout>

namespace {

const QList<GridColumn> kRiderColumns = {
    {QStringLiteral("TPID"), QStringLiteral("tpid"), 64, Qt::AlignHCenter, GridSample::tpid},
    {QStringLiteral(QT_TRANSLATE_NOOP("GridColumn", "氏名")), QStringLiteral("uname"), 120, Qt::AlignLeft, {}},
};

// Each entry pairs a column caption with the query field it shows.
const QList<GridColumn> kPassingColumns = {
    {QStringLiteral("UC"), QStringLiteral("uc"), 52, Qt::AlignRight, GridSample::uc},
    {QStringLiteral("TPID"), QStringLiteral("tpid"), 64, Qt::AlignHCenter, GridSample::tpid},
    {QStringLiteral("NO"), QStringLiteral("tpno"), 34, Qt::AlignRight, GridSample::number},
    {QStringLiteral("TIME"), QStringLiteral("ltime"), 70, Qt::AlignRight, GridSample::lap},
    {QStringLiteral("LAP"), QStringLiteral("lap"), 40, Qt::AlignRight, GridSample::number},
    {QStringLiteral("Total"), QStringLiteral("ttime"), 80, Qt::AlignRight, GridSample::total},
};

} // namespace

PrintPage::PrintPage(RunningDay &day, QWidget *parent)
    : TimingPage(PageId::Print, parent), m_day(day), m_riders(day.db()), m_passings(day.db())
{
    setObjectName(QStringLiteral("TabSheet4"));
    auto *layout = new QGridLayout(this);

    // Days and riders.
    auto *left = new QVBoxLayout;
    left->addWidget(new QLabel(tr("対象日付をクリック（連続日付の指定も可）"), this));
    m_calendar = new QCalendarWidget(this);
    m_calendar->setObjectName(QStringLiteral("MC1"));
    m_calendar->setToolTip(tr("対象日付をクリックします。（連続した指定も可能です。）"));
    m_calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    m_calendar->setGridVisible(true);
    left->addWidget(m_calendar);
    auto *searchRow = new QHBoxLayout;
    searchRow->addWidget(new QLabel(tr("検索"), this));
    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("Edit12"));
    m_search->setToolTip(tr("トランスポンダーID又は名前で検索が出来ます。"));
    searchRow->addWidget(m_search);
    left->addLayout(searchRow);
    // The grid shows m_riders' model through a GridModel built with kRiderColumns. openRiders
    // later changes only the query text behind it.
    m_riderGrid = makeGrid(QStringLiteral("DBGrid4"), new GridModel(m_riders.model(), kRiderColumns, this), this);
    left->addWidget(m_riderGrid, 1);
    layout->addLayout(left, 0, 0, 2, 1);

    // The chosen rider and the passings.
    auto *middle = new QVBoxLayout;
    auto *chosen = new QGridLayout;
    chosen->addWidget(new QLabel(QStringLiteral("TPID"), this), 0, 0);
    m_tpid = readOnlyBox(this, "Edit10");
    chosen->addWidget(m_tpid, 0, 1);
    chosen->addWidget(new QLabel(tr("名前"), this), 1, 0);
    m_name = readOnlyBox(this, "Edit11");
    chosen->addWidget(m_name, 1, 1);
    middle->addLayout(chosen);
    m_passingGrid = makeGrid(QStringLiteral("DBGrid6"), new GridModel(m_passings.model(), kPassingColumns, this), this);
    middle->addWidget(m_passingGrid, 1);
    middle->addWidget(new QLabel(tr("上記リストをクリックし、個別データ表示"), this));
    layout->addLayout(middle, 0, 1, 2, 1);

    // Printing and export, and below them the room of the day deletion.
    auto *actions = new QGroupBox(tr("ラップタイム"), this);
    auto *actionsLayout = new QVBoxLayout(actions);
    auto *printButton = namedButton(actions, "CuteButton5", tr("印刷"), 36);
    auto *exportButton = namedButton(actions, "CuteButton16", tr("テキストへ書き出し"), 36);
    m_step = new QLabel(actions);
    m_step->setObjectName(QStringLiteral("Label87"));
    actionsLayout->addWidget(printButton);
    actionsLayout->addWidget(exportButton);
    actionsLayout->addWidget(m_step);
    layout->addWidget(actions, 0, 2);
    m_dayDeletion = new QWidget(this);
    m_dayDeletion->setObjectName(QStringLiteral("dayDeletionArea"));
    m_dayDeletion->setMinimumSize(220, 160);
    // The deletion box sits inside its own container so that dayDeletionArea can hand that
    // container out. It uses the day's database, data folder and clock.
    auto *deletion = new DayDeletionBox(day.db(), day.dataDir(), day.clock(), m_dayDeletion);
    (new QVBoxLayout(m_dayDeletion))->addWidget(deletion);
    layout->addWidget(m_dayDeletion, 1, 2, Qt::AlignTop);
    layout->setColumnStretch(1, 1);
    layout->setRowStretch(1, 1);

    // Presses on the day cells land on the calendar's inner viewport, found here through Qt's
    // internal object names, so the filter has to sit there to see them.
    m_calendar->findChild<QWidget *>(QStringLiteral("qt_calendar_calendarview"))
        ->findChild<QWidget *>(QStringLiteral("qt_scrollarea_viewport"))
        ->installEventFilter(this);
    // The press cleared m_dragFrom, so the first selection change after it records the day where
    // the drag began. Each later change stretches the highlight from that day to the current
    // selection. A Shift press skips this and leaves the range to calendarClicked.
    connect(m_calendar, &QCalendarWidget::selectionChanged, this, [this] {
        if (m_pressed && !m_shift) {
            if (!m_dragFrom.isValid())
                m_dragFrom = m_calendar->selectedDate();
            highlight(m_dragFrom, m_calendar->selectedDate());
        }
    });
    connect(m_calendar, &QCalendarWidget::clicked, this, &PrintPage::calendarClicked);
    // activated, which comes from Enter or a double click, takes the same path as a click.
    connect(m_calendar, &QCalendarWidget::activated, this, &PrintPage::calendarClicked);
    m_search->installEventFilter(this);
    connect(m_riderGrid, &QTableView::clicked, this, &PrintPage::chooseRider);
    connect(printButton, &QPushButton::clicked, this, [this] { attempt([this] { print(); }); });
    connect(exportButton, &QPushButton::clicked, this, [this] { attempt([this] { exportResults(); }); });

    // After a day is deleted, the rider list is reloaded for the current range and the passing
    // list is closed.
    connect(deletion, &DayDeletionBox::dayDeleted, this, [this] { attempt([this] { showRange(); }); });
    m_deletion = deletion;

    // The page starts with today as a one-day range, so the highlight, the anchor and the
    // calendar's selection agree.
    m_start = m_end = m_anchor = m_day.clock().today();
    m_calendar->setSelectedDate(m_start);
    highlight(m_start, m_end);
}

bool PrintPage::isProtected() const
{
    return Protection::asksPassword(GuardedPage::Print, m_day.settings());
}

bool PrintPage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_search && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            attempt([this] { search(); });
            // Consuming the key stops it from reaching the line edit itself.
            return true;
        }
    } else if (event->type() == QEvent::MouseButtonPress) {
        // A press starts a range; moving over the days draws it out.
        m_pressed = true;
        // Shift at press time decides, in calendarClicked, whether the range runs from m_anchor
        // instead of from the drag start.
        m_shift = static_cast<QMouseEvent *>(event)->modifiers() & Qt::ShiftModifier;
        m_dragFrom = QDate();
    }
    return TimingPage::eventFilter(watched, event);
}

void PrintPage::highlight(const QDate &from, const QDate &to)
{
    // A null date clears the formats of every date, so the old range is wiped before the new one
    // is painted.
    m_calendar->setDateTextFormat(QDate(), QTextCharFormat());
    QTextCharFormat f;
    f.setBackground(QColor(0xb8, 0xd4, 0xf0));
    // from and to may arrive in either order; for example, a drag from day 12 back to day 10
    // paints days 10, 11 and 12.
    for (QDate d = std::min(from, to); d <= std::max(from, to); d = d.addDays(1))
        m_calendar->setDateTextFormat(d, f);
}

void PrintPage::enter()
{
    // Entering picks up any keyboard selection first. It then copies the timing day alone, since
    // start and end are both timingDay, and lists its participants using the settings' membersOnly
    // flag.
    takeRange();
    m_deletion->setSelectedDate(m_start);
    LapReportData::copyDays(m_day.db(), m_day.controller().timingDay(), m_day.controller().timingDay());
    openRiders(LapReportData::participants(m_day.settings().membersOnly()));
}

void PrintPage::takeRange()
{
    // The range drawn on the calendar; a day picked by keyboard stands alone.
    if (m_calendar->selectedDate() < m_start || m_calendar->selectedDate() > m_end)
        m_start = m_end = m_anchor = m_calendar->selectedDate();
}

void PrintPage::calendarClicked(const QDate &date)
{
    // This is the other end of the range: the anchor for a Shift-click, else the day where a drag
    // began, else the clicked day itself. For example, with the anchor on day 3, a Shift-click on
    // day 7 gives the range 3 to 7 and keeps the anchor at 3.
    const QDate from = m_shift ? m_anchor : (m_dragFrom.isValid() ? m_dragFrom : date);
    // Clearing the press state here means a later selection change without a new press does not
    // redraw the highlight.
    m_pressed = m_shift = false;
    m_dragFrom = QDate();
    m_anchor = from;
    m_start = std::min(from, date);
    m_end = std::max(from, date);
    highlight(m_start, m_end);
    attempt([this] { showRange(); });
}

void PrintPage::showRange()
{
    m_deletion->setSelectedDate(m_start);
    // The range's days are copied before its riders are listed. The open passings are closed
    // because they were read for the previous choice.
    LapReportData::copyDays(m_day.db(), m_start, m_end);
    openRiders(LapReportData::workRiders(m_start, m_end));
    m_passings.close();
}

void PrintPage::search()
{
    takeRange();
    // takeRange runs first so that a day chosen by keyboard limits the search.
    openRiders(LapReportData::searchRiders(m_start, m_end, m_search->text()));
}

void PrintPage::openRiders(QueryText text, const QString &positionOn)
{
    m_riders.setText(std::move(text));
    m_riders.open();
    QSqlQueryModel *model = m_riders.model();
    // Every row is fetched so the tpid search below sees the whole list, not only the first batch.
    while (model->canFetchMore())
        model->fetchMore();
    // An empty positionOn leaves the selection as it is; otherwise each row whose tpid matches is
    // selected.
    if (positionOn.isEmpty())
        return;
    for (int row = 0; row < model->rowCount(); ++row)
        if (model->record(row).value(QStringLiteral("tpid")).toString() == positionOn)
            m_riderGrid->selectRow(row);
}

void PrintPage::chooseRider(const QModelIndex &index)
{
    const QSqlRecord row = m_riders.model()->record(index.row());
    attempt([this, row] {
        // takeRider fills the TPID and name boxes from this record. When it returns false, the
        // passing list is closed so it does not keep showing an earlier rider.
        if (!TFpassw::takeRider(this, m_day.db(), row, m_tpid, m_name)) {
            m_passings.close();
            return;
        }
        // The passings are read for the range that is current at the time of the click.
        m_passings.setText(LapReportData::passings(m_tpid->text(), m_start, m_end));
        m_passings.open();
    });
}

void PrintPage::print()
{
    // No report is built, and the operator is asked to click the list, while either box is empty.
    if (m_tpid->text().isEmpty() || m_name->text().isEmpty()) {
        tellOperator(this, tr("表内のデータをクリックし、対象データを選択してください。"));
        return;
    }
    takeRange();
    const QString tpid = m_tpid->text();
    // makedata reports each step through showStep, so the label changes while the report is being
    // built.
    const LapReport report =
        LapReportData::makedata(m_day.db(), tpid, m_start, m_end, [this](int step) { showStep(step); });
    const ReportPictures pictures = ReportPictures::load(m_day.settings().Img1, m_day.settings().Img2);
    const QDateTime printed = m_day.clock().now();
    const QString liveUrl = m_day.web().pageUrl();
    previewReport(
        this, tr("ラップタイム %1 %2").arg(tpid, report.uname),
        [&](QPagedPaintDevice &device) { paintLapReport(device, report, pictures, printed, liveUrl); },
        pictures.missing);
    // The rider list is reopened for the range with the printed rider selected again.
    openRiders(LapReportData::workRiders(m_start, m_end), tpid);
}

void PrintPage::exportResults()
{
    takeRange();
    const QString tpid = m_tpid->text();
    const LapReport report =
        LapReportData::makedata(m_day.db(), tpid, m_start, m_end, [this](int step) { showStep(step); });
    // The suggested file name comes from the tpid. An empty path means the dialog was cancelled,
    // and nothing is written.
    QString path = QFileDialog::getSaveFileName(this, tr("テキストへ書き出し"), ResultsFile::defaultName(tpid),
                                                tr("CSV ファイル (*.csv *.CSV);;すべてのファイル (*)"));
    if (!path.isEmpty()) {
        path = ResultsFile::withCsvSuffix(path);
        // A non-empty return from write is the reason shown to the operator.
        if (const QString why = ResultsFile::write(path, report); !why.isEmpty())
            tellOperator(this, why);
    }
    // After the export, the list is reopened from searchRiders with no search text, and the
    // exported rider is selected again.
    openRiders(LapReportData::searchRiders(m_start, m_end), tpid);
}

void PrintPage::showStep(int step)
{
    m_step->setText(QStringLiteral("Step %1").arg(step));
    // repaint draws the label at once instead of at the next pass of the event loop, because
    // makedata is still running in the same call.
    m_step->repaint();
}

void PrintPage::attempt(const std::function<void()> &work)
{
    // Only DbError is caught; its message is shown below a fixed line of text.
    try {
        work();
    } catch (const DbError &e) {
        tellOperator(this, tr("データを読み出せませんでした。\n%1").arg(e.message()));
    }
}
