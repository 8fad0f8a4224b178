/*
 * Builds the measurement tab: three read-only grids over the passing, fast-lap and unregistered
 * DisplayQuery models, plus a navy monitor of raw lines. `makeGrid` wraps each GridModel in a
 * QTableView whose column widths ProportionalColumns keeps in step with the viewport. `enter` sets
 * and opens the passing and fast-lap statements for the given day, leaving `qmi` as it is.
 * `showRawMonitor` and `showUnregistered` only update their widgets.
 */
#include "screens/measurementscreen.h"

#include "app/settings.h"
#include "screens/displayqueries.h"
#include "screens/gridmodel.h"
#include "screens/rowcolours.h"

#include <QEvent>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QSqlQueryModel>
#include <QTableView>
#include <QVBoxLayout>

namespace {

QFont gridFont()
{
    QFont f(QStringLiteral("ＭＳ Ｐゴシック"));
    f.setPixelSize(12);
    return f;
}

// Sample texts of the widest digit give the width a column's values need; a column with a sample
// is rigid.
const QString kUc = QStringLiteral("888888");
const QString kTpid = QStringLiteral("8888888");
const QString kNo = QStringLiteral("888");
const QString kLap = QStringLiteral("8:88.888");
const QString kTotal = QStringLiteral("88:88.888");
const QString kClock = QStringLiteral("88:88:88.888");

// `width` and `sample` are what `makeGrid` reads; the field names must match the query's columns.
const QList<GridColumn> kPassingColumns{
    {QStringLiteral("UC"), QStringLiteral("uc"), 38, Qt::AlignLeft, kUc},
    {QStringLiteral("TPID"), QStringLiteral("tpid"), 50, Qt::AlignHCenter, kTpid},
    {QStringLiteral("NO"), QStringLiteral("tpno"), 28, Qt::AlignLeft, kNo},
    {QStringLiteral("氏名"), QStringLiteral("uname"), 78, Qt::AlignLeft, {}},
    {QStringLiteral("ﾗｯﾌﾟﾀｲﾑ"), QStringLiteral("ltime"), 60, Qt::AlignRight, kLap},
    {QStringLiteral("LAP"), QStringLiteral("lap"), 30, Qt::AlignRight, kNo},
    {QStringLiteral("ﾄｰﾀﾙﾀｲﾑ"), QStringLiteral("ttime"), 60, Qt::AlignRight, kTotal},
    {QStringLiteral("ｸﾗｽ"), QStringLiteral("clas"), 110, Qt::AlignLeft, {}},
    {QStringLiteral("通過時刻"), QStringLiteral("ptime"), 70, Qt::AlignRight, kClock},
};

const QList<GridColumn> kFastLapColumns{
    {QStringLiteral("UC"), QStringLiteral("uc"), 34, Qt::AlignLeft, kUc},
    {QStringLiteral("TPID"), QStringLiteral("tpid"), 50, Qt::AlignHCenter, kTpid},
    {QStringLiteral("NO"), QStringLiteral("tpno"), 28, Qt::AlignLeft, kNo},
    {QStringLiteral("氏名"), QStringLiteral("uname"), 78, Qt::AlignLeft, {}},
    {QStringLiteral("ﾗｯﾌﾟﾀｲﾑ"), QStringLiteral("ltime"), 60, Qt::AlignRight, kLap},
    {QStringLiteral("LAP"), QStringLiteral("lap"), 30, Qt::AlignRight, kNo},
};

// `tpid` must stay column 0: `showUnregistered` matches on it.
const QList<GridColumn> kUnregisteredColumns{
    {QStringLiteral("TPID"), QStringLiteral("tpid"), 70, Qt::AlignLeft, kTpid},
    {QStringLiteral("氏名"), QStringLiteral("uname"), 100, Qt::AlignLeft, {}},
};

// Columns keep their designed widths at the designed size and share out
// whatever room a larger window gives. When the room is short (a scroll bar
// appears), the text columns give way; the time and number columns never do.
class ProportionalColumns : public QObject {
public:
    struct Width {
        int designed;
        bool rigid;
    };

    ProportionalColumns(QTableView *view, QList<Width> widths)
        : QObject(view), m_view(view), m_widths(std::move(widths))
    {
        view->viewport()->installEventFilter(this);
    }

protected:
    // Returning false lets the viewport still handle its own resize.
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Resize)
            spread();
        return false;
    }

private:
    void spread()
    {
        int designed = 0;
        int flexible = 0;
        for (const Width &w : std::as_const(m_widths)) {
            designed += w.designed;
            flexible += w.rigid ? 0 : w.designed;
        }
        // One pixel spare, or rounding shows a horizontal scroll bar.
        const int room = m_view->viewport()->width() - 1;
        // `qMax` avoids dividing by zero when there are no columns.
        const double scale = double(room) / qMax(1, designed);
        const int shortBy = designed - room;
        int used = 0;
        for (int c = 0; c < m_widths.size(); ++c) {
            const Width &w = m_widths[c];
            int px = w.designed;
            if (scale >= 1.0)
                px = c == m_widths.size() - 1 ? qMax(w.designed, room - used) : int(w.designed * scale);
            else if (!w.rigid && flexible > 0)
                px = qMax(kNarrowest, w.designed - (shortBy * w.designed + flexible - 1) / flexible);
            m_view->setColumnWidth(c, px);
            used += px;
        }
    }

    static constexpr int kNarrowest = 24;
    QTableView *m_view;
    QList<Width> m_widths;
};

} // namespace

QTableView *makeGrid(const QString &objectName, GridModel *model, QWidget *parent)
{
    auto *v = new QTableView(parent);
    v->setObjectName(objectName);
    v->setModel(model);
    v->setFont(gridFont());
    v->setEditTriggers(QAbstractItemView::NoEditTriggers);
    v->setSelectionBehavior(QAbstractItemView::SelectRows);
    v->setSelectionMode(QAbstractItemView::SingleSelection);
    // Row height of 17 px for the 12 px grid font.
    v->verticalHeader()->setDefaultSectionSize(17);
    v->verticalHeader()->hide();
    v->horizontalHeader()->setFont(gridFont());
    QList<ProportionalColumns::Width> widths;
    const QFontMetrics fm(v->font());
    for (const GridColumn &c : model->columns())
        widths.append({qMax(c.width, fm.horizontalAdvance(c.sample) + 8), !c.sample.isEmpty()});
    // Parented to the view, so it is deleted with it.
    new ProportionalColumns(v, widths);
    v->setStyleSheet(QStringLiteral("QTableView::item { padding: 0px 1px; }"));
    return v;
}

MeasurementScreen::MeasurementScreen(const Settings &settings, DisplayQuery &qtime, DisplayQuery &qtop,
                                     DisplayQuery &qmi, QWidget *parent)
    : QWidget(parent), m_settings(settings), m_qtime(qtime), m_qtop(qtop), m_qmi(qmi)
{
    setObjectName(QStringLiteral("TabSheet2"));
    auto *passings = new GridModel(qtime.model(), kPassingColumns, this);
    // The listed fields arrive, in this order, as `v[0]` to `v[3]`.
    passings->setColourRule(
        {QStringLiteral("lap"), QStringLiteral("period"), QStringLiteral("del"), QStringLiteral("delpe")},
        [this](const QStringList &v) { return passingRowColour(m_settings, v[0], v[1], v[2], v[3]); });
    m_passings = makeGrid(QStringLiteral("DBGrid1"), passings, this);
    m_fastLaps = makeGrid(QStringLiteral("DBGrid5"), new GridModel(qtop.model(), kFastLapColumns, this), this);
    m_unregistered = makeGrid(QStringLiteral("DBGrid2"), new GridModel(qmi.model(), kUnregisteredColumns, this), this);

    m_monitor = new QPlainTextEdit(this);
    m_monitor->setObjectName(QStringLiteral("Memo1"));
    m_monitor->setReadOnly(true);
    m_monitor->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont small = gridFont();
    small.setPixelSize(10);
    m_monitor->setFont(small);
    // Tab stops every eight space widths, so tabbed columns in raw lines stay aligned.
    m_monitor->setTabStopDistance(QFontMetricsF(small).horizontalAdvance(u' ') * 8);
    m_monitor->setStyleSheet(QStringLiteral("QPlainTextEdit { background: navy; color: white; }"));

    // Passings take three fifths of the width. On the right, fast laps, unregistered transponders
    // and the monitor share the height 3:1:2.
    auto *side = new QVBoxLayout;
    side->addWidget(m_fastLaps, 3);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(m_unregistered, 1);
    side->addLayout(bottom, 1);
    side->addWidget(m_monitor, 2);
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(m_passings, 3);
    layout->addLayout(side, 2);
}

void MeasurementScreen::enter(const QDate &today)
{
    // A `Pay` of 0 makes both lists members-only.
    const bool membersOnly = m_settings.Pay == 0;
    m_qtime.setText(MeasurementQueries::passingList(membersOnly, today));
    m_qtime.open();
    m_qtop.setText(MeasurementQueries::fastLaps(membersOnly, today));
    m_qtop.open();
}

void MeasurementScreen::showRawMonitor(const QList<QByteArray> &lines)
{
    QStringList text;
    for (const QByteArray &l : lines)
        text << QString::fromLatin1(l).remove(QChar(1));
    m_monitor->setPlainText(text.join(u'\n'));
}

void MeasurementScreen::showUnregistered(const QString &tpid)
{
    QAbstractItemModel *m = m_unregistered->model();
    // Linear search over column 0. When no row matches, the current selection is left as it is.
    for (int r = 0; r < m->rowCount(); ++r) {
        if (m->index(r, 0).data().toString() == tpid) {
            m_unregistered->selectRow(r);
            m_unregistered->scrollTo(m->index(r, 0));
            return;
        }
    }
}
