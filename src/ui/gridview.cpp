/*
 * Builds the program's read-only grids and their row menus. makeGrid() sets up a QTableView and
 * attaches a ProportionalColumns filter, which lays out every column again whenever the viewport
 * is resized. A column with a sample value is rigid and at least as wide as that sample. rowMenu()
 * selects the row under the pointer and hands it to the callback before the menu shows.
 */
#include "ui/gridview.h"

#include "ui/fonts.h"
#include "ui/gridmodel.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QMenu>
#include <QTableView>
#include <QTimer>

namespace {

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
        // The viewport is watched rather than the view, because the viewport's width is what the
        // columns share out. That width also changes when a vertical scroll bar appears.
        view->viewport()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Resize)
            spread();
        // Returning false lets the resize still reach the viewport.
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
        // For example, designed widths 100 and 200 with room 449 give a scale of about 1.497. The
        // first column gets 149 and the last gets room minus used, 300, so the sum is exactly 449.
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

QFont gridFont()
{
    return Fonts::pGothicPixels(12);
}

QTableView *makeGrid(const QString &objectName, GridModel *model, QWidget *parent)
{
    auto *v = new QTableView(parent);
    v->setObjectName(objectName);
    v->setModel(model);
    v->setFont(gridFont());
    v->setEditTriggers(QAbstractItemView::NoEditTriggers);
    v->setSelectionBehavior(QAbstractItemView::SelectRows);
    v->setSelectionMode(QAbstractItemView::SingleSelection);
    v->verticalHeader()->setDefaultSectionSize(17);
    v->verticalHeader()->hide();
    v->horizontalHeader()->setFont(gridFont());
    QList<ProportionalColumns::Width> widths;
    const QFontMetrics fm(v->font());
    for (const GridColumn &c : model->columns())
        widths.append({qMax(c.width, fm.horizontalAdvance(c.sample) + 8), !c.sample.isEmpty()});
    // Parented to the view, so the filter is deleted along with the grid.
    new ProportionalColumns(v, widths);
    v->setStyleSheet(QStringLiteral("QTableView::item { padding: 0px 1px; }"));
    return v;
}

void rowMenu(QTableView *grid, QMenu *menu, std::function<void(int row)> picked)
{
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    // The menu is the connection's context, so the handler stops when the menu is destroyed. A
    // click outside the rows shows nothing and leaves the selection alone.
    QObject::connect(grid, &QWidget::customContextMenuRequested, menu, [grid, menu, picked](const QPoint &at) {
        const QModelIndex index = grid->indexAt(at);
        if (!index.isValid())
            return;
        grid->setCurrentIndex(index);
        grid->selectRow(index.row());
        picked(index.row());
        // The menu is shown without blocking. When it hides, picked(-1) is deferred by a zero
        // timer, so the chosen entry still sees the picked row.
        menu->popup(grid->viewport()->mapToGlobal(at));
    });
    // A chosen entry runs before the next turn of the event loop.
    QObject::connect(menu, &QMenu::aboutToHide, menu,
                     [menu, picked] { QTimer::singleShot(0, menu, [picked] { picked(-1); }); });
}
