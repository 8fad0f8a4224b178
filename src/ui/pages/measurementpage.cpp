/*
 * The live measurement page: a passing grid, fast laps, transponders not yet registered, and the
 * decoder's raw lines. The three grids read LiveLists rows. enter sets the passing and fast-lap
 * queries for today under the members-only setting, reopens the unregistered list and reloads the
 * missed passings. The passing grid colours rows from the settings, puts a weak mark beside the
 * name through the controller, and flags missed passings in its check column from the LiveLists
 * set. Controller and list signals feed the raw monitor and select a newly seen transponder.
 */
#include "ui/pages/measurementpage.h"

#include "admin/protection.h"
#include "db/sql.h"
#include "health/missedpassings.h"
#include "live/livelists.h"
#include "live/timingcontroller.h"
#include "queries/displayqueries.h"
#include "settings/settings.h"
#include "ui/colourmenu.h"
#include "ui/fonts.h"
#include "ui/gridmodel.h"
#include "ui/gridview.h"
#include "ui/rowcolours.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QSqlQueryModel>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Short names for the grid's sample strings.
const QString &kUc = GridSample::uc;
const QString &kTpid = GridSample::tpid;
const QString &kNo = GridSample::number;
const QString &kLap = GridSample::lap;
const QString &kTotal = GridSample::total;
const QString &kClock = GridSample::clock;
// On the lap that looks like two: a passing the loop may have missed.
const char *const kMissedMark = QT_TRANSLATE_NOOP("MeasurementPage", "通過漏れ?");

// The last column binds uc a second time, but its format shows only the missed-passing mark, never
// the number; kNameColumn and kCheckColumn must follow the order of this list.
const QList<GridColumn> kPassingColumns{
    {QStringLiteral("UC"), QStringLiteral("uc"), 38, Qt::AlignLeft, kUc},
    {QStringLiteral("TPID"), QStringLiteral("tpid"), 50, Qt::AlignHCenter, kTpid},
    {QStringLiteral("NO"), QStringLiteral("tpno"), 28, Qt::AlignLeft, kNo},
    {QStringLiteral(QT_TRANSLATE_NOOP("GridColumn", "氏名")), QStringLiteral("uname"), 90, Qt::AlignLeft, {}},
    {QStringLiteral(QT_TRANSLATE_NOOP("GridColumn", "ﾗｯﾌﾟﾀｲﾑ")), QStringLiteral("ltime"), 60, Qt::AlignRight, kLap},
    {QStringLiteral("LAP"), QStringLiteral("lap"), 30, Qt::AlignRight, kNo},
    {QStringLiteral(QT_TRANSLATE_NOOP("GridColumn", "ﾄｰﾀﾙﾀｲﾑ")), QStringLiteral("ttime"), 60, Qt::AlignRight, kTotal},
    {QStringLiteral(QT_TRANSLATE_NOOP("GridColumn", "ｸﾗｽ")), QStringLiteral("clas"), 100, Qt::AlignLeft, {}},
    {QStringLiteral(QT_TRANSLATE_NOOP("GridColumn", "通過時刻")), QStringLiteral("ptime"), 70, Qt::AlignRight, kClock},
    {QStringLiteral(QT_TRANSLATE_NOOP("GridColumn", "確認")), QStringLiteral("uc"), 64, Qt::AlignLeft,
     QString::fromUtf8(kMissedMark)},
};
// Index 3 is the uname column and index 9 is the second uc column of kPassingColumns.
constexpr int kNameColumn = 3;
constexpr int kCheckColumn = 9;
// Beside a rider whose transponder is weak; no colour rule uses it.
const QString kWeakMark = QStringLiteral("▼");

const QList<GridColumn> kFastLapColumns{
    {QStringLiteral("UC"), QStringLiteral("uc"), 34, Qt::AlignLeft, kUc},
    {QStringLiteral("TPID"), QStringLiteral("tpid"), 50, Qt::AlignHCenter, kTpid},
    {QStringLiteral("NO"), QStringLiteral("tpno"), 28, Qt::AlignLeft, kNo},
    {QStringLiteral(QT_TRANSLATE_NOOP("GridColumn", "氏名")), QStringLiteral("uname"), 78, Qt::AlignLeft, {}},
    {QStringLiteral(QT_TRANSLATE_NOOP("GridColumn", "ﾗｯﾌﾟﾀｲﾑ")), QStringLiteral("ltime"), 60, Qt::AlignRight, kLap},
    {QStringLiteral("LAP"), QStringLiteral("lap"), 30, Qt::AlignRight, kNo},
};

const QList<GridColumn> kUnregisteredColumns{
    {QStringLiteral("TPID"), QStringLiteral("tpid"), 70, Qt::AlignLeft, kTpid},
    {QStringLiteral(QT_TRANSLATE_NOOP("GridColumn", "氏名")), QStringLiteral("uname"), 100, Qt::AlignLeft, {}},
};

} // namespace

MeasurementPage::MeasurementPage(Settings &settings, TimingController &controller, LiveLists &lists, QWidget *parent)
    : TimingPage(PageId::Measurement, parent), m_settings(settings), m_controller(controller), m_lists(lists)
{
    using List = LiveLists::List;
    setObjectName(QStringLiteral("TabSheet2"));
    auto *passings = new GridModel(lists.rows(List::Passings), kPassingColumns, this);
    // Each row's lap, period, del and delpe values reach passingRowColour in that order, as v[0]
    // to v[3].
    passings->setColourRule(
        {QStringLiteral("lap"), QStringLiteral("period"), QStringLiteral("del"), QStringLiteral("delpe")},
        [this](const QStringList &v) { return passingRowColour(m_settings, v[0], v[1], v[2], v[3]); });
    // The mark beside the name is worked out from the same row's tpid field, so it follows the
    // controller's current weak set.
    passings->setMark(kNameColumn, QStringLiteral("tpid"), [this](const QVariant &tpid) {
        return m_controller.isWeak(tpid.toString()) ? kWeakMark : QString();
    });
    passings->setFormat(kCheckColumn, [this](const QVariant &uc) {
        // The row's uc is looked up in the missed-passing set; tr is applied here so the mark
        // shows translated.
        return m_lists.missedPassings().contains(uc.toInt()) ? tr(kMissedMark) : QString();
    });
    m_passings = makeGrid(QStringLiteral("DBGrid1"), passings, this);
    // After the colour menu changes a setting, the passings are reopened. A DbError is ignored, so
    // a failed reload leaves the grid as it was.
    new ColourMenu(m_passings, settings, [this] {
        try {
            m_lists.reopen(LiveLists::List::Passings);
        } catch (const DbError &) {
        }
    });
    m_fastLaps =
        makeGrid(QStringLiteral("DBGrid5"), new GridModel(lists.rows(List::FastLaps), kFastLapColumns, this), this);
    m_unregistered = makeGrid(QStringLiteral("DBGrid2"),
                              new GridModel(lists.rows(List::Unregistered), kUnregisteredColumns, this), this);

    m_monitor = new QPlainTextEdit(this);
    m_monitor->setObjectName(QStringLiteral("Memo1"));
    m_monitor->setReadOnly(true);
    m_monitor->setLineWrapMode(QPlainTextEdit::NoWrap);
    const QFont small = Fonts::pGothicPixels(10);
    m_monitor->setFont(small);
    // Tab stops are eight space widths apart in the small font.
    m_monitor->setTabStopDistance(QFontMetricsF(small).horizontalAdvance(u' ') * 8);
    m_monitor->setStyleSheet(QStringLiteral("QPlainTextEdit { background: navy; color: white; }"));

    auto *side = new QVBoxLayout;
    side->addWidget(m_fastLaps, 3);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(m_unregistered, 1);
    side->addLayout(bottom, 1);
    side->addWidget(m_monitor, 2);
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(m_passings, 3);
    layout->addLayout(side, 2);

    connect(&controller, &TimingController::rawMonitorChanged, this, &MeasurementPage::showRawMonitor);
    connect(&lists, &LiveLists::unregisteredAdded, this, &MeasurementPage::showUnregistered);
}

void MeasurementPage::enter()
{
    const bool membersOnly = m_settings.membersOnly();
    const QDate today = m_controller.today();
    // The queries are set on each entry, so a change to members-only or to the day takes effect
    // the next time the page is entered.
    m_lists.show(LiveLists::List::Passings, MeasurementQueries::passingList(membersOnly, today));
    m_lists.show(LiveLists::List::FastLaps, MeasurementQueries::fastLaps(membersOnly, today));
    // A transponder registered on another page leaves the unregistered list.
    m_lists.reopen(LiveLists::List::Unregistered);
    // A lap struck out on another page keeps no mark.
    m_lists.readMissedPassings();
}

void MeasurementPage::showRawMonitor(const QList<QByteArray> &lines)
{
    QStringList text;
    for (const QByteArray &l : lines)
        text << QString::fromLatin1(l).remove(QChar(1));
    m_monitor->setPlainText(text.join(u'\n'));
}

void MeasurementPage::showUnregistered(const QString &tpid)
{
    QAbstractItemModel *m = m_unregistered->model();
    // Searches column 0 of the model for the tpid, then selects and scrolls to the first match;
    // when no row matches, nothing changes.
    for (int r = 0; r < m->rowCount(); ++r) {
        if (m->index(r, 0).data().toString() == tpid) {
            m_unregistered->selectRow(r);
            m_unregistered->scrollTo(m->index(r, 0));
            return;
        }
    }
}

bool MeasurementPage::isProtected() const
{
    return Protection::asksPassword(GuardedPage::Measurement, m_settings);
}
