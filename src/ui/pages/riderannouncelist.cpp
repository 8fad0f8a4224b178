/*
 * A rider table with a search box, in one of two forms chosen at construction: Announce shows
 * TPID, name and a tick for announcing, and Pick shows only TPID and name. Enter in the search box
 * runs rebuild, which asks RiderRegistry for the riders matching the text and refills every row; a
 * database error there is shown to the operator. writeBack sends every row's tick back through the
 * registry and does nothing for Pick. A chosen rider leaves the widget only as the picked signal:
 * a double click sends the TPID with withRider false, and Enter in the grid sends it with true.
 */
#include "ui/pages/riderannouncelist.h"

#include "db/sql.h"
#include "riders/riderregistry.h"
#include "ui/dialogs/operatormessage.h"
#include "ui/gridview.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QVBoxLayout>

RiderAnnounceList::RiderAnnounceList(QSqlDatabase db, Kind kind, QWidget *parent)
    : QWidget(parent), m_db(std::move(db)), m_kind(kind), m_search(new QLineEdit(this)),
      m_grid(new QTableWidget(0, kind == Kind::Announce ? 3 : 2, this))
{
    const bool announce = kind == Kind::Announce;
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(new QLabel(announce ? tr("アナウンス選手") : tr("ライダー（選んで Enter で右へ）"), this));
    auto *search = new QHBoxLayout;
    search->addWidget(new QLabel(tr("検索"), this));
    m_search->setObjectName(announce ? QStringLiteral("Edit2") : QStringLiteral("EdPick"));
    search->addWidget(m_search);
    v->addLayout(search);
    // rebuild throws DbError, and nothing above a signal handler would catch it, so it is caught
    // here.
    connect(m_search, &QLineEdit::returnPressed, this, [this] {
        try {
            rebuild();
        } catch (const DbError &e) {
            tellOperator(this, e.message());
        }
    });

    m_grid->setObjectName(announce ? QStringLiteral("PG1") : QStringLiteral("PGpick"));
    m_grid->setHorizontalHeaderLabels({QStringLiteral("TPID"), tr("名前"), tr("読上げ")});
    m_grid->verticalHeader()->hide();
    m_grid->verticalHeader()->setDefaultSectionSize(20);
    m_grid->setFont(gridFont());
    m_grid->setColumnWidth(0, 60);
    m_grid->setColumnWidth(1, 80);
    m_grid->setColumnWidth(2, 40);
    // In Pick form the name column takes the spare width; in Announce form the narrow tick column
    // stays 40 wide.
    m_grid->horizontalHeader()->setStretchLastSection(!announce);
    // The columns' widths plus room for the frame and scroll bar: 204 for Announce, 164 for Pick.
    m_grid->setMinimumWidth(60 + 80 + (announce ? 40 : 0) + 24);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // Enter on the grid is caught in eventFilter before the view uses it to move the current cell.
    m_grid->installEventFilter(this);
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, [this](int row) {
        if (const QTableWidgetItem *t = m_grid->item(row, 0))
            Q_EMIT picked(t->text(), false);
    });
    v->addWidget(m_grid, 1);
}

void RiderAnnounceList::rebuild()
{
    const QList<Rider> riders = RiderRegistry(m_db).search(m_search->text(), false);
    // Dropping to zero rows first deletes every old item, so no row keeps a tick or name from the
    // previous search.
    m_grid->setRowCount(0);
    m_grid->setRowCount(int(riders.size()));
    for (int r = 0; r < riders.size(); ++r) {
        auto *tpid = new QTableWidgetItem(riders[r].tpid);
        tpid->setTextAlignment(Qt::AlignCenter);
        // No ItemIsEditable flag: a cell's text can be selected but never typed over.
        tpid->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        m_grid->setItem(r, 0, tpid);
        auto *name = new QTableWidgetItem(riders[r].uname);
        name->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        m_grid->setItem(r, 1, name);
        if (m_kind == Kind::Pick)
            continue;
        auto *say = new QTableWidgetItem;
        say->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        // A tick appears only when syori is exactly 'Y'; any other value shows unticked.
        say->setCheckState(riders[r].syori == u'Y' ? Qt::Checked : Qt::Unchecked);
        m_grid->setItem(r, 2, say);
    }
}

void RiderAnnounceList::writeBack()
{
    if (m_kind == Kind::Pick)
        return;
    QList<QPair<QString, bool>> ticks;
    // Each row has items in columns 0 and 2, because rebuild gives every Announce row both.
    for (int r = m_grid->rowCount() - 1; r >= 0; --r)
        ticks.append({m_grid->item(r, 0)->text(), m_grid->item(r, 2)->checkState() == Qt::Checked});
    // An empty list, as with a search that found nobody, makes no registry call at all.
    if (!ticks.isEmpty())
        RiderRegistry(m_db).setAnnounced(ticks);
}

QString RiderAnnounceList::currentTpid() const
{
    const int row = m_grid->currentRow();
    const QTableWidgetItem *t = row >= 0 ? m_grid->item(row, 0) : nullptr;
    return t ? t->text() : QString();
}

bool RiderAnnounceList::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_grid && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Enter with no current row falls through to the view's own handling.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !currentTpid().isEmpty()) {
            Q_EMIT picked(currentTpid(), true);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
