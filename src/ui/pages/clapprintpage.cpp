/*
 * Shows and prints one day's runs of n consecutive laps: either every run of the rider clicked in
 * the left-hand list, or each rider's best run in the chosen class. Two DisplayQuery objects feed
 * the page: m_riders fills the rider list and m_rows fills the right-hand grid. showRiderRuns and
 * showAllRiders swap that grid's columns and formats, and m_riderView records which of the two was
 * shown last. Date, lap count, class and button signals all run through attempt, which turns a
 * DbError into a message to the operator. Printing builds a ClapReport, puts its last statement in
 * the hidden statement box and hands a paint callback to the preview dialog.
 */
#include "ui/pages/clapprintpage.h"

#include "admin/protection.h"
#include "common/clock.h"
#include "db/sql.h"
#include "live/runningday.h"
#include "live/timingcontroller.h"
#include "queries/resultsqueries.h"
#include "reports/clapreport.h"
#include "reports/lapreport.h"
#include "reports/reportpainter.h"
#include "settings/settings.h"
#include "timing/standings.h"
#include "ui/dialogs/operatormessage.h"
#include "ui/dialogs/reportpreview.h"
#include "ui/dialogs/tfpassw.h"
#include "ui/gridmodel.h"
#include "ui/gridview.h"
#include "ui/namedcontrols.h"
#include "web/webview.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The rider list on the left, bound to the tpid and uname fields of m_riders; chooseRider reads
// the clicked row's record from the same model.
const QList<GridColumn> kRiderColumns = {
    {QStringLiteral("TPID"), QStringLiteral("tpid"), 64, Qt::AlignHCenter, GridSample::tpid},
    {QStringLiteral(QT_TRANSLATE_NOOP("GridColumn", "氏名")), QStringLiteral("uname"), 120, Qt::AlignLeft, {}},
};

// A null or non-numeric value reaches averageLapText as 0, because toLongLong returns 0 when it
// can't convert.
QString average(const QVariant &ms, int n)
{
    return ResultsQueries::averageLapText(ms.toLongLong(), n);
}

// The rider's runs: passing time, lap range, time, average, class.
QList<GridColumn> riderRunColumns(int n)
{
    // The time fields are named after n, so with n = 3 the grid reads l3time and l3timev;
    // riderRuns must be opened with the same n, or those columns find no field. The lap field
    // holds a single lap number, which showRiderRuns turns into a range.
    return {{QStringLiteral(QT_TRANSLATE_NOOP("GridColumn", "計測時刻")), QStringLiteral("ptime"), 80, Qt::AlignHCenter,
             GridSample::clock},
            {QStringLiteral(" "), QStringLiteral("lap"), 48, Qt::AlignHCenter, QStringLiteral("88-88")},
            {QStringLiteral(QT_TRANSLATE_NOOP("GridColumn", "計測ﾀｲﾑ")), QStringLiteral("l%1time").arg(n), 72,
             Qt::AlignRight, GridSample::total},
            {QStringLiteral(QT_TRANSLATE_NOOP("GridColumn", "平均")), QStringLiteral("l%1timev").arg(n), 64,
             Qt::AlignRight, GridSample::lap},
            {QStringLiteral(QT_TRANSLATE_NOOP("GridColumn", "クラス")), QStringLiteral("clas"), 82, Qt::AlignLeft, {}}};
}

// Every rider's best run: name, lap range, time, average, class.
QList<GridColumn> bestRunColumns(int n)
{
    // Fields use a capital L and n, so n = 5 reads L5lap, L5time and L5timev. The lap field
    // already holds the range text, so showAllRiders shows it as it stands.
    return {
        {QStringLiteral(QT_TRANSLATE_NOOP("GridColumn", "計測時刻")), QStringLiteral("uname"), 100, Qt::AlignLeft, {}},
        {QStringLiteral(" "), QStringLiteral("L%1lap").arg(n), 44, Qt::AlignHCenter, QStringLiteral("88-88")},
        {QStringLiteral(QT_TRANSLATE_NOOP("GridColumn", "計測ﾀｲﾑ")), QStringLiteral("L%1time").arg(n), 72,
         Qt::AlignRight, GridSample::total},
        {QStringLiteral(QT_TRANSLATE_NOOP("GridColumn", "平均")), QStringLiteral("L%1timev").arg(n), 64, Qt::AlignRight,
         GridSample::lap},
        {QStringLiteral(QT_TRANSLATE_NOOP("GridColumn", "クラス")), QStringLiteral("clas"), 82, Qt::AlignLeft, {}}};
}

} // namespace

// The outer grid puts the date and lap choice at (0,0), the rider list at (1,0), the class group
// at (0,1) and the rows at (1,1); only column 1 and row 1 stretch.
ClapPrintPage::ClapPrintPage(RunningDay &day, QWidget *parent)
    : TimingPage(PageId::PrintRuns, parent), m_day(day), m_riders(day.db()), m_rows(day.db())
{
    setObjectName(QStringLiteral("TabSheet9"));
    auto *layout = new QGridLayout(this);

    auto *choice = new QGridLayout;
    choice->addWidget(new QLabel(tr("印刷対象日付"), this), 0, 0);
    m_date = new QDateEdit(m_day.controller().today(), this);
    m_date->setObjectName(QStringLiteral("DTPs"));
    m_date->setCalendarPopup(true);
    m_date->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
    choice->addWidget(m_date, 0, 1);
    choice->addWidget(new QLabel(tr("計測周回数"), this), 1, 0);
    auto *lapsRow = new QHBoxLayout;
    m_lapsBox = readOnlyBox(this, "Edclap2");
    m_lapsBox->setMaximumWidth(40);
    // The read-only box and the spin box both start at 3; after that the valueChanged handler
    // keeps the box in step.
    m_lapsBox->setText(QStringLiteral("3"));
    m_laps = new QSpinBox(this);
    m_laps->setObjectName(QStringLiteral("UpDn2"));
    // The spin box can only offer lap counts that ClapReportData declares as its limits.
    m_laps->setRange(ClapReportData::kMinLaps, ClapReportData::kMaxLaps);
    // This runs before the signals are connected, so no handler fires while the page is being
    // built.
    m_laps->setValue(3);
    lapsRow->addWidget(m_lapsBox);
    lapsRow->addWidget(m_laps);
    lapsRow->addStretch(1);
    choice->addLayout(lapsRow, 1, 1);
    layout->addLayout(choice, 0, 0);

    auto *riders = new QVBoxLayout;
    m_riderGrid = makeGrid(QStringLiteral("DBGrid17"), new GridModel(m_riders.model(), kRiderColumns, this), this);
    riders->addWidget(m_riderGrid, 1);
    riders->addWidget(new QLabel(tr("上記リストをクリックし、個別データ表示"), this));
    auto *chosen = new QGridLayout;
    chosen->addWidget(new QLabel(QStringLiteral("TPID"), this), 0, 0);
    m_tpid = readOnlyBox(this, "Edit43");
    chosen->addWidget(m_tpid, 0, 1);
    chosen->addWidget(new QLabel(tr("名前"), this), 1, 0);
    m_name = readOnlyBox(this, "Edit45");
    chosen->addWidget(m_name, 1, 1);
    riders->addLayout(chosen);
    // Double-clicking the TPID box shows the last statement of the report.
    m_statement = new QPlainTextEdit(this);
    m_statement->setObjectName(QStringLiteral("MEclapsql"));
    m_statement->setReadOnly(true);
    m_statement->setMaximumHeight(90);
    m_statement->hide();
    riders->addWidget(m_statement);
    // Lets eventFilter see double-clicks on the read-only TPID box, which toggle the statement
    // box.
    m_tpid->installEventFilter(this);
    auto *printRiderButton = namedButton(this, "CuteButton26", tr("印刷"), 36);
    riders->addWidget(printRiderButton);
    layout->addLayout(riders, 1, 0);

    auto *all = new QGroupBox(tr("全選手対象"), this);
    auto *allLayout = new QHBoxLayout(all);
    m_class = new QComboBox(all);
    m_class->setObjectName(QStringLiteral("CBclass4"));
    m_class->setMinimumWidth(140);
    auto *printAllButton = namedButton(all, "CuteButton25", tr("印刷"), 36);
    allLayout->addWidget(m_class);
    allLayout->addWidget(printAllButton);
    allLayout->addStretch(1);
    layout->addWidget(all, 0, 1);

    // The first columns match the starting value of 3 laps; m_rows stays closed until a rider or
    // class is chosen.
    m_rowModel = new GridModel(m_rows.model(), riderRunColumns(3), this);
    m_rowGrid = makeGrid(QStringLiteral("DBGrid18"), m_rowModel, this);
    m_shown = new QLabel(tr("選手をクリックするか、クラスを選んでください。"), this);
    m_shown->setObjectName(QStringLiteral("LBclapshown"));
    m_shown->setWordWrap(true);
    auto *rows = new QVBoxLayout;
    rows->addWidget(m_shown);
    rows->addWidget(m_rowGrid, 1);
    layout->addLayout(rows, 1, 1);
    layout->setColumnStretch(1, 1);
    layout->setRowStretch(1, 1);

    connect(m_date, &QDateEdit::dateChanged, this, [this] { attempt([this] { dayChanged(); }); });
    // A new lap count redraws whichever view was shown last. m_riderView starts true, so before
    // any rider is chosen showRiderRuns returns early because the TPID box is empty.
    connect(m_laps, &QSpinBox::valueChanged, this, [this](int n) {
        m_lapsBox->setText(QString::number(n));
        attempt([this] { m_riderView ? showRiderRuns() : showAllRiders(); });
    });
    // chooseRider wraps its own work in attempt.
    connect(m_riderGrid, &QTableView::clicked, this, &ClapPrintPage::chooseRider);
    connect(m_class, &QComboBox::activated, this, [this] { attempt([this] { showAllRiders(); }); });
    connect(printRiderButton, &QPushButton::clicked, this, [this] { attempt([this] { printRider(); }); });
    connect(printAllButton, &QPushButton::clicked, this, [this] { attempt([this] { printAll(); }); });
}

bool ClapPrintPage::isProtected() const
{
    return Protection::asksPassword(GuardedPage::PrintRuns, m_day.settings());
}

int ClapPrintPage::laps() const
{
    return m_laps->value();
}

QDate ClapPrintPage::chosenDay() const
{
    return m_date->date();
}

QString ClapPrintPage::chosenClass() const
{
    return m_class->currentData().toString();
}

// Each entry rebuilds the class box and reloads the rider list with LapReportData::participants
// under the members-only setting; the day-based ClapReportData::riders query replaces it only when
// the date changes.
void ClapPrintPage::enter()
{
    fillClasses();
    m_riders.setText(LapReportData::participants(m_day.settings().membersOnly()));
    m_riders.open();
}

void ClapPrintPage::fillClasses()
{
    QStringList items;
    const QueryText q = ResultsQueries::classes();
    // execSql is not wrapped here, so a DbError leaves enter to its caller.
    QSqlQuery classes = execSql(m_day.db(), q.sql, q.binds);
    while (classes.next())
        items << classes.value(0).toString();
    // The choice is kept across the rebuild. If that class is gone, findData returns -1, and max
    // turns it into 0, the "every class" entry.
    const QString current = chosenClass();
    // Keeps the box's signals quiet while it is cleared and refilled.
    const QSignalBlocker quiet(m_class);
    m_class->clear();
    // The reports know "every class" by its Japanese name, whatever the box shows.
    m_class->addItem(tr("全表示"), kAllClasses);
    for (const QString &c : std::as_const(items))
        m_class->addItem(c, c);
    m_class->setCurrentIndex(std::max(0, m_class->findData(current)));
}

void ClapPrintPage::dayChanged()
{
    m_riders.setText(ClapReportData::riders(chosenDay()));
    m_riders.open();
    // The rows belong to the old day, so they are closed; m_riderView is kept, so the next lap
    // change redraws the same kind of view.
    m_rows.close();
    m_shown->setText(tr("選手をクリックするか、クラスを選んでください。"));
}

void ClapPrintPage::chooseRider(const QModelIndex &index)
{
    // The record is copied out of the model before the lambda captures it by value.
    const QSqlRecord row = m_riders.model()->record(index.row());
    attempt([this, row] {
        // When takeRider returns false, the previous rider's rows are closed and nothing new is
        // shown.
        if (!TFpassw::takeRider(this, m_day.db(), row, m_tpid, m_name)) {
            m_rows.close();
            return;
        }
        showRiderRuns();
    });
}

void ClapPrintPage::showRiderRuns()
{
    // Set before the empty check, so that lap changes made after a rider is clicked keep redrawing
    // this view.
    m_riderView = true;
    if (m_tpid->text().isEmpty())
        return;
    const int n = laps();
    m_rowModel->setColumns(riderRunColumns(n));
    // The lap field is the last lap of the run, so with n = 3 and lap 7 the cell reads "5-7".
    m_rowModel->setFormat(
        1, [n](const QVariant &lap) { return QStringLiteral("%1-%2").arg(lap.toInt() - (n - 1)).arg(lap.toInt()); });
    // Column 3 is the average; its millisecond total is divided over the same n.
    m_rowModel->setFormat(3, [n](const QVariant &ms) { return average(ms, n); });
    m_rows.setText(ClapReportData::riderRuns(m_tpid->text(), chosenDay(), n));
    m_rows.open();
    m_shown->setText(tr("%1  %2 (%3)  連続 %4 周の全計測、速い順")
                         .arg(chosenDay().toString(QStringLiteral("yyyy/MM/dd")), m_name->text(), m_tpid->text())
                         .arg(n));
}

void ClapPrintPage::showAllRiders()
{
    // setsankawork runs with the same day, class and n before the bestRuns query is opened.
    m_riderView = false;
    const int n = laps();
    setsankawork(m_day.db(), chosenDay(), chosenClass(), n);
    m_rowModel->setColumns(bestRunColumns(n));
    // The range arrives as text and is shown unchanged.
    m_rowModel->setFormat(1, [](const QVariant &range) { return range.toString(); });
    m_rowModel->setFormat(3, [n](const QVariant &ms) { return average(ms, n); });
    m_rows.setText(ClapReportData::bestRuns(chosenDay(), chosenClass(), n));
    m_rows.open();
    m_shown->setText(tr("%1  全選手の連続 %2 周のベスト、速い順（クラス: %3）")
                         .arg(chosenDay().toString(QStringLiteral("yyyy/MM/dd")))
                         .arg(n)
                         .arg(m_class->currentText()));
}

void ClapPrintPage::printRider()
{
    // Nothing is printed until takeRider has filled both boxes.
    if (m_tpid->text().isEmpty() || m_name->text().isEmpty())
        return;
    // The statement box gets the report's last statement even when it stays hidden.
    ClapReport report = ClapReportData::riderReport(m_day.db(), m_tpid->text(), chosenDay(), laps());
    m_statement->setPlainText(report.lastStatement);
    // If the report brings no name, the name in the box is used.
    if (report.uname.isEmpty())
        report.uname = m_name->text();
    // The missing-picture list goes to the preview along with the paint callback.
    const ReportPictures pictures = ReportPictures::load(m_day.settings().Img1, m_day.settings().Img2);
    const QDateTime printed = m_day.clock().now();
    const QString liveUrl = m_day.web().pageUrl();
    // The callback captures report, pictures, printed and liveUrl by reference.
    previewReport(
        this, tr("連続ラップ %1 %2").arg(report.tpid, report.uname),
        [&](QPagedPaintDevice &device) { paintClapReport(device, report, pictures, printed, liveUrl); },
        pictures.missing);
}

void ClapPrintPage::printAll()
{
    const ClapReport report = ClapReportData::allRidersReport(m_day.db(), chosenDay(), chosenClass(), laps());
    m_statement->setPlainText(report.lastStatement);
    // Redraws the grid as the all-riders view for the same day, class and n as the report.
    showAllRiders();
    const ReportPictures pictures = ReportPictures::load(m_day.settings().Img1, m_day.settings().Img2);
    const QDateTime printed = m_day.clock().now();
    const QString liveUrl = m_day.web().pageUrl();
    previewReport(
        this, tr("連続ラップ 全選手"),
        [&](QPagedPaintDevice &device) { paintClapReport(device, report, pictures, printed, liveUrl); },
        pictures.missing);
}

bool ClapPrintPage::eventFilter(QObject *watched, QEvent *event)
{
    // Only double-clicks on the TPID box toggle the box. The event still goes on to the base
    // class, because false is never returned on its own here.
    if (watched == m_tpid && event->type() == QEvent::MouseButtonDblClick)
        m_statement->setVisible(!m_statement->isVisible());
    return TimingPage::eventFilter(watched, event);
}

void ClapPrintPage::attempt(const std::function<void()> &work)
{
    // Only DbError is caught; any other exception leaves the slot.
    try {
        work();
    } catch (const DbError &e) {
        tellOperator(this, tr("データを読み出せませんでした。\n%1").arg(e.message()));
    }
}
