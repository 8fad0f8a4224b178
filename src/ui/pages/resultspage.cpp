/*
 * Builds and wires the results tab: the passings grid on the left, a vertical splitter whose upper
 * stack holds the lap, period or run ranking and whose lower stack holds the matching bests, and
 * the participants grid on the right, plus the class, ranking, pause, invalidation and search
 * controls and the information label. The grids show models owned by LiveLists. The page builds a
 * ResultsSelection from the settings, the controller's day, the class box, the clicked rider and
 * the ranking choice, and asks LiveLists to show or reopen lists for it. Operator actions go
 * through attempt, which turns a DbError into a warning box, while background refreshes go through
 * openQuietly, which drops the error. m_menuRow carries the row a right-click menu opened on to
 * the strike-out and personal-settings actions.
 */
#include "ui/pages/resultspage.h"

#include "ui/pages/resultscolumns.h"

#include "db/sql.h"
#include "live/timingcontroller.h"
#include "riders/riderregistry.h"
#include "settings/infostyle.h"
#include "settings/settings.h"
#include "timing/standings.h"
#include "timing/strikeout.h"
#include "ui/colorref.h"
#include "ui/colourmenu.h"
#include "ui/dialogs/personalsettingspanel.h"
#include "ui/fonts.h"
#include "ui/gridmodel.h"
#include "ui/gridview.h"
#include "ui/rowcolours.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QEvent>
#include <QFontDialog>
#include <QFontInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QSplitter>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QStackedWidget>
#include <QTableView>
#include <QVBoxLayout>

using namespace ResultsQueries;
using List = LiveLists::List;

namespace {

// Shared by the three ranking grids. QT_TRANSLATE_NOOP only marks the text for translation, so
// tr() is applied where the tooltip is set.
const char *const kRankingHint =
    QT_TRANSLATE_NOOP("ResultsPage", "表内をｸﾘｯｸするとそのユーザーの計測結果が表示されます。");

// Attaches a colour rule over one field and returns the same model, so the call can nest inside
// makeGrid. The rule receives that field's value as v[0] and hands it to the plain function
// `rule`.
GridModel *colouredBy(GridModel *model, const QString &field, RowColour (*rule)(const QString &))
{
    model->setColourRule({field}, [rule](const QStringList &v) { return rule(v[0]); });
    return model;
}

// An invalid index, such as a click below the last row or no current index, gives an empty
// QSqlRecord. Callers test it with isEmpty() and then do nothing.
QSqlRecord rowOf(const DisplayQuery &q, const QModelIndex &index)
{
    return index.isValid() ? q.model()->record(index.row()) : QSqlRecord();
}

} // namespace

// The grids and controls must exist before the layouts below take them, so buildGrids and
// buildControls run first. cbset comes last and fills the class box with its signals blocked, so
// building opens no lists.
ResultsPage::ResultsPage(Settings &settings, TimingController &controller, LiveLists &lists, QWidget *parent)
    : TimingPage(PageId::Results, parent), m_settings(settings), m_controller(controller), m_lists(lists)
{
    setObjectName(QStringLiteral("TabSheet6"));
    buildGrids();
    buildControls();

    auto *top = new QHBoxLayout;
    auto *classLabel = new QLabel(tr("クラス指定"), this);
    top->addWidget(classLabel);
    top->addWidget(m_class);
    top->addWidget(m_ranking);
    top->addWidget(m_pause);
    top->addWidget(m_invalidation);
    top->addWidget(new QLabel(tr("検索"), this));
    top->addWidget(m_search);
    top->addWidget(m_info, 1);
    top->addWidget(m_corner);

    auto *body = new QHBoxLayout;
    // The stretch factors 372, 312 and 212 divide the width between passings, rankings and
    // participants in those proportions.
    body->addWidget(m_passings, 372);
    body->addWidget(m_splitter, 312);
    body->addWidget(m_participants, 212);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(top);
    layout->addLayout(body, 1);
    // The info editor is placed by setGeometry and is not in any layout. Raising it keeps it above
    // the widgets the layout added after it.
    m_infoEditor->raise();
    cbset();
}

// Creates every grid over a LiveLists model. The lap and the period ranking share the FastLaps
// model (qtop) and differ only in their columns and in the field their colour rule reads.
void ResultsPage::buildGrids()
{
    m_passings = makeGrid(QStringLiteral("DBGrid7"),
                          new GridModel(m_lists.rows(List::Passings), ResultsColumns::passings(), this), this);
    auto *passingModel = static_cast<GridModel *>(m_passings->model());
    // Passing rows are coloured from four fields read in this order: lap, period, del, delpe. The
    // lambda passes them by position to passingRowColour together with the current settings.
    passingModel->setColourRule(
        {QStringLiteral("lap"), QStringLiteral("period"), QStringLiteral("del"), QStringLiteral("delpe")},
        [this](const QStringList &v) { return passingRowColour(m_settings, v[0], v[1], v[2], v[3]); });
    // ColourMenu's callback reopens the passings so a changed colour shows at once. If that fails,
    // the grid keeps its rows.
    new ColourMenu(m_passings, m_settings, [this] { openQuietly(List::Passings); });

    QSqlQueryModel *qtop = m_lists.rows(List::FastLaps);
    m_lapRanking = makeGrid(
        QStringLiteral("DBGrid8"),
        colouredBy(new GridModel(qtop, ResultsColumns::lapRanking(), this), QStringLiteral("del"), lapRankingColour),
        this);
    m_periodRanking = makeGrid(QStringLiteral("DBGrid10"),
                               colouredBy(new GridModel(qtop, ResultsColumns::periodRanking(), this),
                                          QStringLiteral("delpe"), periodRankingColour),
                               this);
    // The two run models are kept in members because showRunLength swaps their columns whenever
    // the run length changes.
    m_runRankingModel = new GridModel(m_lists.rows(List::RunRanking), ResultsColumns::runRanking(2), this);
    m_runRanking = makeGrid(QStringLiteral("DBGrid15"), m_runRankingModel, this);
    m_bestLaps = makeGrid(QStringLiteral("DBGrid12"),
                          colouredBy(new GridModel(m_lists.rows(List::BestLaps), ResultsColumns::bestLaps(), this),
                                     QStringLiteral("kdisp"), selectedParticipantColour),
                          this);
    m_periodResults =
        makeGrid(QStringLiteral("DBGrid13"),
                 colouredBy(new GridModel(m_lists.rows(List::PeriodResults), ResultsColumns::periodResults(), this),
                            QStringLiteral("kdisp"), selectedParticipantColour),
                 this);
    m_runBestsModel = colouredBy(new GridModel(m_lists.rows(List::RunBests), ResultsColumns::runBests(2), this),
                                 QStringLiteral("kdisp"), selectedParticipantColour);
    m_runBests = makeGrid(QStringLiteral("DBGrid16"), m_runBestsModel, this);
    // Applies the 2-lap columns and the average format before any choice is made, so the run grids
    // match the first run choice from the start.
    showRunLength(2);
    m_participants =
        makeGrid(QStringLiteral("DBGrid9"),
                 new GridModel(m_lists.rows(List::Participants), ResultsColumns::participants(), this), this);
    for (QTableView *g : {m_lapRanking, m_periodRanking, m_runRanking})
        g->setToolTip(tr(kRankingHint));
    m_participants->setToolTip(
        tr("表内をｸﾘｯｸするとそのユーザーの計測結果が表示されます。 表を右クリックすると個人設定が出来ます。"));

    // Both stacks hold their grids in the same order (lap, period, run), so showChoice can bring
    // both halves to the front with one index.
    m_upper = new QStackedWidget;
    m_upper->addWidget(m_lapRanking);
    m_upper->addWidget(m_periodRanking);
    m_upper->addWidget(m_runRanking);
    m_lower = new QStackedWidget;
    m_lower->addWidget(m_bestLaps);
    m_lower->addWidget(m_periodResults);
    m_lower->addWidget(m_runBests);
    m_splitter = new QSplitter(Qt::Vertical, this);
    m_splitter->setObjectName(QStringLiteral("Splitter1"));
    m_splitter->addWidget(m_upper);
    m_splitter->addWidget(m_lower);
    m_splitter->setHandleWidth(7);
    // Neither half of the splitter can be dragged down to zero height.
    m_splitter->setChildrenCollapsible(false);
    m_splitter->setStyleSheet(QStringLiteral("QSplitter::handle { background: navy; }"));
    // The upper half starts 288 pixels high; a taller window gives the rest below.
    m_splitter->setStretchFactor(0, 0);
    m_splitter->setStretchFactor(1, 1);
    m_splitter->setSizes({288, 400});

    // Every click handler runs through attempt, so a database error appears in a box instead of
    // leaving the slot as an exception. The run ranking passes false: its click loads the rider's
    // passings without selecting one.
    connect(m_participants, &QTableView::clicked, this,
            [this](const QModelIndex &i) { attempt([&] { participantClicked(i); }); });
    connect(m_lapRanking, &QTableView::clicked, this,
            [this](const QModelIndex &i) { attempt([&] { rankingRowClicked(m_lapRanking, i, true); }); });
    connect(m_periodRanking, &QTableView::clicked, this,
            [this](const QModelIndex &i) { attempt([&] { rankingRowClicked(m_periodRanking, i, true); }); });
    connect(m_runRanking, &QTableView::clicked, this,
            [this](const QModelIndex &i) { attempt([&] { rankingRowClicked(m_runRanking, i, false); }); });

    // "削除" and "復元" on the lap and the period ranking.
    const auto strikeMenu = [this](QTableView *grid, bool period, const char *name) {
        auto *menu = new QMenu(grid);
        QAction *del = menu->addAction(tr("削除"));
        // The object names come from `name`: PMLapDelete, PMLapRestore, PMPeriodDelete and
        // PMPeriodRestore.
        del->setObjectName(QStringLiteral("PM%1Delete").arg(QLatin1String(name)));
        QAction *restore = menu->addAction(tr("復元"));
        restore->setObjectName(QStringLiteral("PM%1Restore").arg(QLatin1String(name)));
        connect(del, &QAction::triggered, this, [this, period] { strikeOut(period, false); });
        connect(restore, &QAction::triggered, this, [this, period] { strikeOut(period, true); });
        // Before the menu opens, the clicked FastLaps row is copied into m_menuRow, so strikeOut
        // acts on that row as it read then, even if a passing reorders the list. A negative row
        // leaves m_menuRow empty, and strikeOut then uses the grid's current row.
        rowMenu(grid, menu,
                [this](int row) { m_menuRow = row < 0 ? QSqlRecord() : m_lists.rows(List::FastLaps)->record(row); });
    };
    strikeMenu(m_lapRanking, false, "Lap");
    strikeMenu(m_periodRanking, true, "Period");

    // The panel works on the controller's database connection, the same one the lists read.
    m_personal = new PersonalSettingsPanel(m_controller.db(), this);
    connect(m_personal, &PersonalSettingsPanel::saved, this, [this] {
        // A rider who just hid himself leaves the lists at once.
        for (const List l : {List::Passings, List::FastLaps, List::PeriodResults, List::BestLaps, List::Participants})
            openQuietly(l);
    });
    auto *personalMenu = new QMenu(m_participants);
    QAction *personal = personalMenu->addAction(tr("個人設定"));
    personal->setObjectName(QStringLiteral("PMpersonal"));
    connect(personal, &QAction::triggered, this, &ResultsPage::personalSettings);
    // Same capture as on the rankings, here from the Participants model, for personalSettings to
    // read.
    rowMenu(m_participants, personalMenu,
            [this](int row) { m_menuRow = row < 0 ? QSqlRecord() : m_lists.rows(List::Participants)->record(row); });
}

void ResultsPage::buildControls()
{
    m_class = new QComboBox(this);
    m_class->setObjectName(QStringLiteral("CBclass3"));
    m_class->setMinimumWidth(120);
    // A class choice reopens every list, so it runs through attempt like the grid clicks.
    connect(m_class, &QComboBox::currentIndexChanged, this, [this] { attempt([this] { classChosen(); }); });

    m_ranking = new QComboBox(this);
    m_ranking->setObjectName(QStringLiteral("CBoxsentaku"));
    m_ranking->addItems({tr("Ｌａｐタイム順"), tr("ピリオドタイム順"), tr("２連続Ｌａｐ計測順"),
                         tr("３連続Ｌａｐ計測順"), tr("４連続Ｌａｐ計測順"), tr("５連続Ｌａｐ計測順")});
    // With the index at -1 the box shows its placeholder, so no ranking is chosen at start.
    // rankingCaption returns the placeholder in that state, and the handler below ignores -1.
    m_ranking->setPlaceholderText(tr("Lapタイム順"));
    m_ranking->setCurrentIndex(-1);
    connect(m_ranking, &QComboBox::currentIndexChanged, this, [this](int c) {
        // Ranking(c) takes the box index as the enum value: item 0 is Ranking(0), item 5 is
        // Ranking(5).
        if (c >= 0)
            attempt([this, c] { rankingChosen(Ranking(c)); });
    });

    m_pause = new QCheckBox(tr("表示更新の一時停止"), this);
    m_pause->setObjectName(QStringLiteral("CkBstop"));
    // Pausing is left to LiveLists. The page only passes the check state on.
    connect(m_pause, &QCheckBox::toggled, this, [this](bool on) { m_lists.setDisplayPaused(on); });
    m_invalidation = new QCheckBox(tr("無効処理"), this);
    m_invalidation->setObjectName(QStringLiteral("CkBmuko"));
    // Not wrapped in attempt: turning invalidation off reopens FastLaps through openQuietly, which
    // catches errors itself.
    connect(m_invalidation, &QCheckBox::toggled, this, &ResultsPage::invalidationToggled);

    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("Edit19"));
    m_search->setMaximumWidth(90);
    connect(m_search, &QLineEdit::returnPressed, this, [this] { attempt([this] { searchEntered(); }); });

    m_info = new QLabel(this);
    m_info->setObjectName(QStringLiteral("Label8"));
    m_info->setAutoFillBackground(true);
    // A long text never widens the window: it wraps at its edge, whole.
    m_info->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_info->setWordWrap(true);
    m_info->setStyleSheet(QStringLiteral("QLabel#Label8 { background: white; }"));
    m_info->setContextMenuPolicy(Qt::CustomContextMenu);
    auto *infoMenu = new QMenu(m_info);
    QAction *font = infoMenu->addAction(tr("フォント設定"));
    font->setObjectName(QStringLiteral("PMinfoFont"));
    QAction *text = infoMenu->addAction(tr("表示文"));
    text->setObjectName(QStringLiteral("PMinfoText"));
    connect(font, &QAction::triggered, this, &ResultsPage::chooseInfoFont);
    connect(text, &QAction::triggered, this, [this] { showInfoEditor(true); });
    // The connection's context is infoMenu, so it ends with the menu. The click point is mapped to
    // screen coordinates for popup.
    connect(m_info, &QWidget::customContextMenuRequested, infoMenu,
            [this, infoMenu](const QPoint &at) { infoMenu->popup(m_info->mapToGlobal(at)); });

    m_infoEditor = new QLineEdit(this);
    m_infoEditor->setObjectName(QStringLiteral("EdInfo"));
    // Fixed geometry over the top row: x 232, y 8, width 497 and the line edit's own height. It
    // stays hidden until the info menu or a double-click on the corner panel shows it.
    m_infoEditor->setGeometry(232, 8, 497, m_infoEditor->sizeHint().height());
    m_infoEditor->hide();
    connect(m_infoEditor, &QLineEdit::returnPressed, this, &ResultsPage::infoEntered);

    m_corner = new QFrame(this);
    m_corner->setObjectName(QStringLiteral("Panel11"));
    m_corner->setFixedSize(41, 33);
    m_corner->setAutoFillBackground(true);
    m_corner->setStyleSheet(QStringLiteral("QFrame#Panel11 { background: white; }"));
    // The page filters the corner panel's events so that a double-click opens the info editor; see
    // eventFilter.
    m_corner->installEventFilter(this);
    // Applies the stored font, colour and text to the label, now that m_info exists.
    showInfoFont();
}

bool ResultsPage::eventFilter(QObject *watched, QEvent *event)
{
    // A double-click on the corner opens the editor with the text it already holds. The menu's
    // "表示文" item copies the label's text into it first. The event then goes on to the base filter.
    if (watched == m_corner && event->type() == QEvent::MouseButtonDblClick)
        showInfoEditor(false);
    return TimingPage::eventFilter(watched, event);
}

void ResultsPage::cbset()
{
    QStringList items;
    try {
        const QueryText q = classes();
        QSqlQuery rows = execSql(m_controller.db(), q.sql, q.binds);
        while (rows.next())
            items << rows.value(0).toString();
    } catch (const DbError &) {
        // Without the archive the box offers every class only.
    }
    // The blocker keeps clear() and addItem() from firing classChosen, which would clear the rider
    // and reopen every list.
    const QSignalBlocker quiet(m_class);
    m_class->clear();
    // The queries know "every class" by its Japanese name, whatever the box shows.
    m_class->addItem(tr("全表示"), kAllClasses);
    for (const QString &c : std::as_const(items))
        m_class->addItem(c, c);
    // Index 0 is the every-class item, so every refill returns to "全表示".
    m_class->setCurrentIndex(0);
}

QString ResultsPage::classChoice() const
{
    // Returns the item data, not the text: kAllClasses for the first item and the class name for
    // the rest.
    return m_class->currentData().toString();
}

QString ResultsPage::classCaption() const
{
    return m_class->currentText();
}

QString ResultsPage::rankingCaption() const
{
    return m_ranking->currentIndex() < 0 ? m_ranking->placeholderText() : m_ranking->currentText();
}

// Only DbError is caught. The box opens without blocking and deletes itself when closed, so the
// slot returns at once and the lists keep their rows.
void ResultsPage::attempt(const std::function<void()> &work)
{
    try {
        work();
    } catch (const DbError &e) {
        // The lists keep what they showed; the operator learns why.
        auto *box =
            new QMessageBox(QMessageBox::Warning, window()->windowTitle(),
                            tr("計測データを表示できませんでした。\n%1").arg(e.message()), QMessageBox::Ok, this);
        box->setObjectName(QStringLiteral("MBdberror"));
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->open();
    }
}

void ResultsPage::openQuietly(List l)
{
    try {
        // A list whose statement is still empty has never been shown, so there is nothing to
        // reopen, and it is skipped.
        if (!m_lists.list(l).text().sql.isEmpty())
            m_lists.reopen(l);
    } catch (const DbError &) {
        // The grid keeps what it showed.
    }
}

ResultsSelection ResultsPage::selection() const
{
    // Fields in order: the members-only setting, the controller's day, the class data, the clicked
    // rider if any, and the ranking choice.
    return {m_settings.membersOnly(), m_controller.today(), classChoice(), m_rider, m_choice};
}

ResultsSelection ResultsPage::publicSelection() const
{
    ResultsSelection s = selection();
    // Only the rider is dropped. The class, the day and the ranking stay as the operator chose
    // them.
    s.rider.reset();
    return s;
}

void ResultsPage::showLists(unsigned which)
{
    // The run columns and the grids in front are set before LiveLists opens the lists. `which` is
    // a bit mask of ResultsLists values.
    showRunLength(runLength(m_choice));
    showChoice();
    m_lists.showResults(selection(), which);
}

void ResultsPage::showChoice()
{
    // A run choice puts index 2 (run ranking and run bests) in front. PeriodTime gives 1 (period
    // ranking and period results). Any other choice, None included, gives 0.
    const int front = isRun(m_choice) ? 2 : m_choice == Ranking::PeriodTime ? 1 : 0;
    m_upper->setCurrentIndex(front);
    m_lower->setCurrentIndex(front);
}

void ResultsPage::enter()
{
    // Coming back shows the ranking the box names, for everybody.
    m_rider.reset();
    showLists(ResultsLists::All);
    // Lets listeners read rankingChoice, classCaption and rankingCaption again.
    Q_EMIT rankingChanged();
}

void ResultsPage::classChosen()
{
    // A new class clears the clicked rider, so every list is shown for everybody in that class.
    m_rider.reset();
    showLists(ResultsLists::All);
    Q_EMIT rankingChanged();
}

void ResultsPage::rankingChosen(Ranking choice)
{
    // Stored before showChoice and showLists, because both read m_choice.
    m_choice = choice;
    showChoice();
    // The rebuild clears the participant's mark.
    setsanka(m_controller.db());
    m_rider.reset();
    // The passings and the participants stay as the operator left them.
    showLists(ResultsLists::Rankings);
    Q_EMIT rankingChanged();
}

// Column 4 of the run bests is formatted by averageLapText from the raw value and n. The lambda
// captures n, so the format is replaced on each new length along with the columns.
void ResultsPage::showRunLength(int n)
{
    m_runRankingModel->setColumns(ResultsColumns::runRanking(n));
    m_runBestsModel->setColumns(ResultsColumns::runBests(n));
    m_runBestsModel->setFormat(4, [n](const QVariant &v) { return averageLapText(v.toLongLong(), n); });
}

void ResultsPage::participantClicked(const QModelIndex &index)
{
    const QSqlRecord row = rowOf(m_lists.list(List::Participants), index);
    const QString tpid = row.value(QStringLiteral("tpid")).toString();
    const QSqlDatabase db = m_controller.db();
    // Without a reading nobody can be announced, and nobody selected.
    const std::optional<Rider> rider = tpid.isEmpty() ? std::nullopt : RiderRegistry(db).find(tpid);
    if (!rider || rider->unamek.isEmpty())
        return;
    // The participant is marked in the database before m_rider is set, so the lists opened below
    // narrow to this rider.
    markParticipant(db, tpid);
    m_rider = SelectedRider{tpid, row.value(QStringLiteral("uname")).toString()};
    // The participants stay as listed: the operator clicks on through them.
    showLists(ResultsLists::All & ~ResultsLists::Participants);
}

void ResultsPage::rankingRowClicked(QTableView *grid, const QModelIndex &index, bool moveToPassing)
{
    // The lap and the period ranking share FastLaps. Only the run ranking reads RunRanking.
    const QSqlRecord row = rowOf(m_lists.list(grid == m_runRanking ? List::RunRanking : List::FastLaps), index);
    if (row.isEmpty())
        return;
    const QVariant uc = row.value(QStringLiteral("uc"));
    // Shows the rider's passings for the controller's day, chosen by the clicked row's tpid and
    // uname.
    m_lists.show(List::Passings, riderPassings(m_controller.today(), row.value(QStringLiteral("tpid")).toString(),
                                               row.value(QStringLiteral("uname")).toString()));
    // uc was read before the passings were replaced, and it picks the same passing in the new
    // list.
    if (moveToPassing)
        selectPassing(m_passings, List::Passings, uc);
}

bool ResultsPage::selectPassing(QTableView *grid, List source, const QVariant &uc)
{
    QSqlQueryModel *rows = m_lists.rows(source);
    // Walks the rows one at a time and calls fetchMore on reaching the end of what has been
    // fetched, so a passing beyond the first batch is still found. It returns false only when
    // nothing more can be fetched. The row number r is used on both the source model and the grid,
    // so the grid must show `source` row for row. Values are compared as QVariant.
    for (int r = 0;; ++r) {
        if (r >= rows->rowCount()) {
            if (!rows->canFetchMore())
                return false;
            rows->fetchMore();
            continue;
        }
        if (rows->record(r).value(QStringLiteral("uc")) == uc) {
            grid->selectRow(r);
            grid->scrollTo(grid->model()->index(r, 0));
            return true;
        }
    }
}

void ResultsPage::personalSettings()
{
    // Uses the right-clicked row when the menu captured one, and otherwise the participants grid's
    // current row.
    const QSqlRecord row =
        m_menuRow.isEmpty() ? rowOf(m_lists.list(List::Participants), m_participants->currentIndex()) : m_menuRow;
    const QString tpid = row.value(QStringLiteral("tpid")).toString();
    if (tpid.isEmpty())
        return;
    // Over the rider list, where the rider clicked.
    m_personal->move(qMax(0, m_participants->geometry().right() - m_personal->width()),
                     m_participants->geometry().top());
    m_personal->open(tpid);
}

void ResultsPage::searchEntered()
{
    // Shows only the participants matching the typed text. The members-only setting goes into the
    // search as well.
    m_lists.show(List::Participants, search(m_search->text(), m_settings.membersOnly()));
}

void ResultsPage::invalidationToggled(bool on)
{
    // Turning invalidation off reopens FastLaps, so both rankings show the current marks again.
    m_lists.setInvalidationMode(on);
    if (!on)
        openQuietly(List::FastLaps);
}

void ResultsPage::strikeOut(bool period, bool restore)
{
    // Strike and restore are refused unless "無効処理" is checked. The box opens without blocking and
    // deletes itself when closed.
    if (!m_invalidation->isChecked()) {
        auto *box = new QMessageBox(QMessageBox::Information, window()->windowTitle(),
                                    tr("この処理を行うには、無効処理をチェックしてから行ってください。"),
                                    QMessageBox::Ok, this);
        box->setObjectName(QStringLiteral("MBmuko"));
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->open();
        return;
    }
    QTableView *grid = period ? m_periodRanking : m_lapRanking;
    // Prefers the row the menu opened on. Without one, it uses the current row of the grid that
    // matches `period`.
    const QSqlRecord row = m_menuRow.isEmpty() ? rowOf(m_lists.list(List::FastLaps), grid->currentIndex()) : m_menuRow;
    if (row.isEmpty())
        return;
    const QSqlDatabase db = m_controller.db();
    try {
        // A period is named by tpid and ptime. A single lap is named by its passing number uc.
        if (period) {
            const QString tpid = row.value(QStringLiteral("tpid")).toString();
            const QString ptime = row.value(QStringLiteral("ptime")).toString();
            restore ? Strikeout::restorePeriod(db, tpid, ptime) : Strikeout::strikePeriod(db, tpid, ptime);
        } else {
            const int uc = row.value(QStringLiteral("uc")).toInt();
            restore ? Strikeout::restoreLap(db, uc) : Strikeout::strikeLap(db, uc);
        }
    } catch (const DbError &e) {
        // The failure is reported in a modal box. The lists below are still reopened either way.
        QMessageBox::warning(this, window()->windowTitle(), tr("無効処理ができませんでした。\n%1").arg(e.message()));
    }
    // The ranking shows the new marks even while "無効処理" holds it; the
    // selection stays on the same passing, wherever its row moved.
    const QVariant uc = row.value(QStringLiteral("uc"));
    // Every list that shows strike marks is reopened. PeriodResults is reopened only for a period
    // change.
    openQuietly(List::FastLaps);
    openQuietly(List::BestLaps);
    if (period)
        openQuietly(List::PeriodResults);
    openQuietly(List::Passings);
    // Looks for the same passing in the reopened FastLaps. If it is no longer listed, the
    // selection and the current index are cleared, so a later action without a menu row cannot
    // fall on the row that took its place.
    if (!selectPassing(grid, List::FastLaps, uc)) {
        grid->clearSelection();
        grid->setCurrentIndex({});
    }
}
