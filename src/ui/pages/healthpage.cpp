/*
 * Shows the decoder's counters and a health table of the transponders seen today, refreshed every
 * kRefreshEveryMs while the page is shown. enter refreshes at once and starts the timer, and leave
 * stops it. showDecoder copies the controller's decoder view into labels. showTransponders
 * rebuilds the table from HealthQueries using the controller's weak limits, and paints a row red
 * where the controller's isWeak says so. A DbError from the table query is swallowed, so the
 * decoder counts still update.
 */
#include "ui/pages/healthpage.h"

#include "db/sql.h"
#include "health/healthqueries.h"
#include "live/timingcontroller.h"
#include "ui/fonts.h"
#include "ui/gridview.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Ten headers, in the same order as kWidths and as the cells built in showTransponders.
QStringList columns()
{
    return {QStringLiteral("TPID"),      HealthPage::tr("氏名"),    HealthPage::tr("通過"),
            HealthPage::tr("ﾋｯﾄ中央値"), HealthPage::tr("ﾋｯﾄ最低"), HealthPage::tr("強度中央値"),
            HealthPage::tr("強度最低"),  HealthPage::tr("当日ﾋｯﾄ"), HealthPage::tr("当日強度"),
            HealthPage::tr("状態")};
}
// One width per header; the constructor indexes this by header count, so a new column needs a
// width here too.
const int kWidths[] = {64, 96, 44, 66, 56, 70, 60, 60, 60, 260};

// Shows "-" until the first refresh fills it in.
QLabel *value(QWidget *parent, const char *name)
{
    auto *l = new QLabel(QStringLiteral("-"), parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setMinimumWidth(120);
    return l;
}

// Vertical centring is always added to whatever horizontal alignment is asked for.
QTableWidgetItem *cell(const QString &text, Qt::Alignment align = Qt::AlignRight)
{
    auto *item = new QTableWidgetItem(text);
    item->setTextAlignment(align | Qt::AlignVCenter);
    return item;
}

} // namespace

HealthPage::HealthPage(TimingController &controller, QWidget *parent)
    : TimingPage(PageId::Health, parent), m_controller(controller), m_timer(new QTimer(this))
{
    setObjectName(QStringLiteral("TabHealth"));
    auto *decoder = new QGroupBox(tr("デコーダー"), this);
    auto *grid = new QGridLayout(decoder);
    m_linesPerMinute = value(decoder, "LBlinesPerMinute");
    m_records = value(decoder, "LBrecords");
    m_noise = value(decoder, "LBnoise");
    m_held = value(decoder, "LBheld");
    m_resets = value(decoder, "LBresets");
    m_refused = value(decoder, "LBrefused");
    m_duplicates = value(decoder, "LBduplicates");
    m_lastRecord = value(decoder, "LBlastRecord");
    // Eight pairs laid out two per grid row.
    const QList<std::pair<QString, QLabel *>> rows{
        {tr("受信行/分"), m_linesPerMinute},        {tr("レコード"), m_records},
        {tr("ノイズ行 (レコードでない)"), m_noise}, {tr("時計設定前のレコード"), m_held},
        {tr("デコーダーのリセット"), m_resets},     {tr("最終レコード"), m_lastRecord},
        {tr("時刻が読めないレコード"), m_refused},  {tr("重複したレコード"), m_duplicates},
    };
    for (int i = 0; i < rows.size(); ++i) {
        // Pair i goes to grid row i / 2, with its label in column (i % 2) * 2 and its value just
        // right of it. For example, i = 5 (最終レコード) lands in row 2, columns 2 and 3.
        grid->addWidget(new QLabel(rows[i].first, decoder), i / 2, (i % 2) * 2);
        grid->addWidget(rows[i].second, i / 2, (i % 2) * 2 + 1);
    }
    // Column 3 is the right-hand value column, which takes the spare width.
    grid->setColumnStretch(3, 1);

    auto *transponders = new QGroupBox(tr("トランスポンダー (直近%1回の通過)").arg(TransponderHealth::kRecent), this);
    auto *box = new QVBoxLayout(transponders);
    m_rule = new QLabel(transponders);
    m_rule->setObjectName(QStringLiteral("LBweakRule"));
    m_rule->setWordWrap(true);
    const QStringList headers = columns();
    // The table starts empty; showTransponders sets the row count on each refresh.
    m_transponders = new QTableWidget(0, int(headers.size()), transponders);
    m_transponders->setObjectName(QStringLiteral("SGhealth"));
    m_transponders->setHorizontalHeaderLabels(headers);
    m_transponders->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_transponders->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_transponders->verticalHeader()->hide();
    m_transponders->setFont(gridFont());
    // Row height is the grid font's line height plus 6 pixels.
    m_transponders->verticalHeader()->setDefaultSectionSize(QFontMetrics(gridFont()).height() + 6);
    for (int c = 0; c < int(headers.size()); ++c)
        m_transponders->setColumnWidth(c, kWidths[c]);
    m_transponders->horizontalHeader()->setStretchLastSection(true);
    box->addWidget(m_rule);
    box->addWidget(m_transponders, 1);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(decoder);
    layout->addWidget(transponders, 1);

    // The timer only runs between enter and leave.
    m_timer->setInterval(kRefreshEveryMs);
    connect(m_timer, &QTimer::timeout, this, &HealthPage::refresh);
}

void HealthPage::enter()
{
    refresh();
    m_timer->start();
}

void HealthPage::leave()
{
    m_timer->stop();
}

void HealthPage::refresh()
{
    // The decoder counts are shown first, outside the try, so a failing table query cannot stop
    // them.
    showDecoder();
    try {
        showTransponders();
    } catch (const DbError &) {
        // The next refresh tries again; timing goes on meanwhile.
    }
}

void HealthPage::showDecoder()
{
    const DecoderHealthView d = m_controller.decoderHealthView();
    m_linesPerMinute->setText(QString::number(d.linesPerMinute));
    m_records->setText(QString::number(d.records));
    // noiseRate is a fraction, so 0.034 shows as "3.4%" with one decimal place.
    m_noise->setText(tr("%1 (直近1分 %2%)").arg(d.noise).arg(d.noiseRate * 100, 0, 'f', 1));
    // An empty style sheet drops the red bold once the warning clears.
    m_noise->setStyleSheet(d.noiseWarning ? QStringLiteral("QLabel { color: #c00000; font-weight: bold; }")
                                          : QString());
    m_held->setText(QString::number(d.heldBeforeClock));
    m_resets->setText(QString::number(d.resets));
    m_refused->setText(QString::number(d.refused));
    m_duplicates->setText(QString::number(d.duplicates));
    // A negative age means no record has come in. Otherwise the age is shown in whole seconds,
    // truncated, so 2500 ms reads "2 秒前".
    m_lastRecord->setText(d.lastRecordAgeMs < 0 ? tr("なし") : tr("%1 秒前").arg(d.lastRecordAgeMs / 1000));
}

void HealthPage::showTransponders()
{
    const WeakLimits limits = m_controller.weakLimits();
    // The rule text is built from the same constants and limits that the judgement uses, so it
    // changes with them.
    m_rule->setText(
        tr("弱い: 直近%1回の中央値がヒット %2・強度 %3 未満、または (%4回目の通過から) 当日中央値の60%未満。"
           "%5回続けて良好に戻るまで表示します。")
            .arg(TransponderHealth::kJudged)
            .arg(limits.hits)
            .arg(limits.strength)
            .arg(TransponderHealth::kOwnFrom)
            .arg(TransponderWatch::kRecovery));
    const QList<TransponderHealth> rows = HealthQueries::transponders(m_controller.db(), m_controller.today(), limits);
    // Setting the row count drops any rows beyond the new list; each remaining cell gets a new
    // item below.
    m_transponders->setRowCount(int(rows.size()));
    const QColor weakColour(0xc0, 0, 0);
    for (int r = 0; r < rows.size(); ++r) {
        const TransponderHealth &h = rows[r];
        // The running day's watch holds the mark until the readings are sound again.
        const bool weak = m_controller.isWeak(h.tpid);
        // A rider still marked weak whose current readings give no reason is shown as waiting for
        // recovery.
        const QString why = h.reason.isEmpty() ? tr("回復待ち") : h.reason;
        const QList<QTableWidgetItem *> items{
            cell(h.tpid, Qt::AlignHCenter),
            cell(h.name, Qt::AlignLeft),
            cell(QString::number(h.passings)),
            cell(QString::number(h.medianHits)),
            cell(QString::number(h.lowestHits)),
            cell(QString::number(h.medianStrength)),
            cell(QString::number(h.lowestStrength)),
            cell(QString::number(h.dayMedianHits)),
            cell(QString::number(h.dayMedianStrength)),
            cell(weak ? tr("▼ 弱い (%1)").arg(why) : tr("良好"), Qt::AlignLeft),
        };
        // The whole row turns red when it is weak. setItem hands each item to the table, which
        // replaces the item from the previous refresh.
        for (int c = 0; c < items.size(); ++c) {
            if (weak)
                items[c]->setForeground(weakColour);
            m_transponders->setItem(r, c, items[c]);
        }
    }
}
