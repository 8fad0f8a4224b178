#include "screens/measurementscreen.h"

#include "app/settings.h"
#include "screens/displayqueries.h"
#include "screens/gridmodel.h"
#include "screens/rowcolours.h"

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

const QList<GridColumn> kPassingColumns{
    {QStringLiteral("UC"), QStringLiteral("uc"), 38},
    {QStringLiteral("TPID"), QStringLiteral("tpid"), 50, Qt::AlignHCenter},
    {QStringLiteral("NO"), QStringLiteral("tpno"), 28},
    {QStringLiteral("氏名"), QStringLiteral("uname"), 78},
    {QStringLiteral("ﾗｯﾌﾟﾀｲﾑ"), QStringLiteral("ltime"), 60, Qt::AlignRight},
    {QStringLiteral("LAP"), QStringLiteral("lap"), 30, Qt::AlignRight},
    {QStringLiteral("ﾄｰﾀﾙﾀｲﾑ"), QStringLiteral("ttime"), 60, Qt::AlignRight},
    {QStringLiteral("ｸﾗｽ"), QStringLiteral("clas"), 110},
    {QStringLiteral("通過時刻"), QStringLiteral("ptime"), 70, Qt::AlignRight},
};

const QList<GridColumn> kFastLapColumns{
    {QStringLiteral("UC"), QStringLiteral("uc"), 34},
    {QStringLiteral("TPID"), QStringLiteral("tpid"), 50, Qt::AlignHCenter},
    {QStringLiteral("NO"), QStringLiteral("tpno"), 28},
    {QStringLiteral("氏名"), QStringLiteral("uname"), 78},
    {QStringLiteral("ﾗｯﾌﾟﾀｲﾑ"), QStringLiteral("ltime"), 60, Qt::AlignRight},
    {QStringLiteral("LAP"), QStringLiteral("lap"), 30, Qt::AlignRight},
};

const QList<GridColumn> kUnregisteredColumns{
    {QStringLiteral("TPID"), QStringLiteral("tpid"), 70},
    {QStringLiteral("氏名"), QStringLiteral("uname"), 100},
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
    v->verticalHeader()->setDefaultSectionSize(17);
    v->verticalHeader()->setFixedWidth(12);
    v->horizontalHeader()->setFont(gridFont());
    for (int c = 0; c < model->columns().size(); ++c)
        v->setColumnWidth(c, model->columns()[c].width);
    v->horizontalHeader()->setStretchLastSection(true);
    return v;
}

MeasurementScreen::MeasurementScreen(const Settings &settings, DisplayQuery &qtime, DisplayQuery &qtop,
                                     DisplayQuery &qmi, QWidget *parent)
    : QWidget(parent), m_settings(settings), m_qtime(qtime), m_qtop(qtop), m_qmi(qmi)
{
    setObjectName(QStringLiteral("TabSheet2"));
    auto *passings = new GridModel(qtime.model(), kPassingColumns, this);
    passings->setColourRule({QStringLiteral("lap"), QStringLiteral("period"), QStringLiteral("del"),
                             QStringLiteral("delpe")},
                            [this](const QStringList &v) { return passingRowColour(m_settings, v[0], v[1], v[2], v[3]); });
    m_passings = makeGrid(QStringLiteral("DBGrid1"), passings, this);
    m_fastLaps = makeGrid(QStringLiteral("DBGrid5"), new GridModel(qtop.model(), kFastLapColumns, this), this);
    m_unregistered =
        makeGrid(QStringLiteral("DBGrid2"), new GridModel(qmi.model(), kUnregisteredColumns, this), this);

    m_monitor = new QPlainTextEdit(this);
    m_monitor->setObjectName(QStringLiteral("Memo1"));
    m_monitor->setReadOnly(true);
    m_monitor->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont small = gridFont();
    small.setPixelSize(10);
    m_monitor->setFont(small);
    m_monitor->setTabStopDistance(QFontMetricsF(small).horizontalAdvance(u' ') * 4);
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
}

void MeasurementScreen::enter(const QDate &today)
{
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
    for (int r = 0; r < m->rowCount(); ++r) {
        if (m->index(r, 0).data().toString() == tpid) {
            m_unregistered->selectRow(r);
            m_unregistered->scrollTo(m->index(r, 0));
            return;
        }
    }
}
