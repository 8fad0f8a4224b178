/*
 * Draws the riders' big-screen board: a title, the ranking in rows sized to the window, and a
 * bottom band with the latest passings and the live-view QR code. refresh reloads the ranking and
 * the passings from the controller's database. It runs when the live lists refresh, when the
 * results page's ranking changes, and on each resize, since the row count depends on the height.
 * paintEvent only draws what refresh stored. The screen and full-screen state are kept in the
 * settings, written on moves and double clicks and read by open.
 */
#include "ui/ridersdisplay.h"

#include "db/sql.h"
#include "live/livelists.h"
#include "live/timingcontroller.h"
#include "settings/settings.h"
#include "ui/fonts.h"
#include "ui/pages/resultspage.h"
#include "web/webview.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QSqlQueryModel>
#include <QSqlRecord>

namespace {

// The number of latest passings kept and drawn in the bottom band.
constexpr int kLatest = 4;
// Line height and type as parts of the window height: at 1080 pixels the
// ranking type is 54 pixels, readable from the driver stand.
constexpr double kLine = 0.068;
constexpr double kType = 0.05;

// A board column given as fractions of the window width: left 0.10 and right 0.44 on a 1000-pixel
// window give a cell starting at x 100, 340 pixels wide.
struct Column {
    const char *title;
    double left;
    double right;
    Qt::Alignment align;
};

// The ranking columns, in the order paintEvent's values fill them. The latest passings reuse the
// name, lap and last-lap columns.
const Column kColumns[] = {
    {QT_TRANSLATE_NOOP("RidersDisplay", "順位"), 0.01, 0.08, Qt::AlignRight},
    {QT_TRANSLATE_NOOP("RidersDisplay", "氏名"), 0.10, 0.44, Qt::AlignLeft},
    {"No", 0.44, 0.52, Qt::AlignRight},
    {QT_TRANSLATE_NOOP("RidersDisplay", "周回"), 0.52, 0.62, Qt::AlignRight},
    {QT_TRANSLATE_NOOP("RidersDisplay", "ラスト"), 0.62, 0.80, Qt::AlignRight},
    {QT_TRANSLATE_NOOP("RidersDisplay", "ベスト"), 0.80, 0.98, Qt::AlignRight},
};

} // namespace

RidersDisplay::RidersDisplay(Settings &settings, TimingController &controller, LiveLists &lists, ResultsPage &page,
                             QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::WindowDoesNotAcceptFocus), m_settings(settings), m_controller(controller),
      m_page(page)
{
    setObjectName(QStringLiteral("FMbigscreen"));
    setWindowTitle(tr("大型表示 - Kyte Practice"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    setMinimumSize(320, 180);
    resize(960, 540);
    connect(&lists, &LiveLists::displayRefreshed, this, &RidersDisplay::refresh);
    connect(&page, &ResultsPage::rankingChanged, this, &RidersDisplay::refresh);
}

int RidersDisplay::rankingPixelSize(int height)
{
    // Never below 8 pixels: a 100-pixel-high window would otherwise get 5.
    return qMax(8, int(height * kType));
}

int RidersDisplay::rankingLineCount() const
{
    // Title, header, the latest passings with their header; the rest ranks.
    const int line = qMax(1, int(height() * kLine));
    // At 1080 pixels a line is 73 pixels and 14 lines fit, so 14 - 3 - 4 leaves 7 ranking rows. At
    // least one row is kept, even on a tiny window.
    return qMax(1, height() / line - 3 - kLatest);
}

void RidersDisplay::open()
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    const QScreen *timing = parentWidget() ? parentWidget()->screen() : nullptr;
    // The remembered screen index. An index out of range gives null, so a monitor that is gone
    // falls back to another screen.
    QScreen *target = screens.value(m_settings.BigScreen, nullptr);
    // Over the timing window only when there is no other screen, whatever a
    // day with one screen remembered.
    if (!target || (target == timing && screens.size() > 1)) {
        target = nullptr;
        // Takes the last screen in the list that the timing window is not on. With a single screen
        // none is found, and the primary screen is used.
        for (QScreen *s : screens)
            if (s != timing)
                target = s;
        if (!target)
            target = QGuiApplication::primaryScreen();
    }
    if (target) {
        const QRect area = target->availableGeometry();
        // Keeps the current size, shrunk to fit the screen's available area, and places it at that
        // area's top-left corner.
        setGeometry(QRect(QPoint(), size().boundedTo(area.size())).translated(area.topLeft()));
    }
    if (m_settings.BigFull == 1)
        showFullScreen();
    else
        showNormal();
    // Loads the rows now instead of waiting for the next passing.
    refresh();
}

void RidersDisplay::setLiveView(WebView *view)
{
    if (view == m_web)
        return;
    // Drops every connection from the old view to this display before following the new one.
    if (m_web)
        disconnect(m_web, nullptr, this, nullptr);
    m_web = view;
    if (m_web)
        connect(m_web, &WebView::switched, this, &RidersDisplay::takeLiveView);
    takeLiveView();
}

void RidersDisplay::takeLiveView()
{
    // Looking up the addresses at every passing's repaint would be waste.
    m_liveUrl = m_web && m_web->isOn() ? m_web->pageUrl() : QString();
    // Cached for paintLiveView, which draws nothing when the code is null.
    m_liveCode = QrCode(m_liveUrl);
    update();
}

void RidersDisplay::refresh()
{
    // The public day: the ranking the box names and everybody's passings,
    // whatever rider the operator narrowed the grids to.
    const QSqlDatabase db = m_controller.db();
    try {
        // The public selection, not the operator's grid filters, drives both lists.
        const ResultsSelection shown = m_page.publicSelection();
        // Asks for only as many rows as the current height can show.
        m_lines = ResultsQueries::riderBoard(db, ResultsQueries::shownRanking(shown), shown.day, rankingLineCount());
        const QueryText passings = ResultsQueries::passingList(shown.membersOnly, shown.day, shown.cls);
        QSqlQuery q = execSql(db, passings.sql, passings.binds);
        QStringList latest;
        // Reads at most kLatest rows, in the query's order. Each row is packed as name, lap and
        // time joined by tabs, which paintEvent splits again.
        while (latest.size() < kLatest && q.next()) {
            latest << QStringLiteral("%1\t%2\t%3")
                          .arg(q.value(QStringLiteral("uname")).toString(), q.value(QStringLiteral("lap")).toString(),
                               q.value(QStringLiteral("ltime")).toString().trimmed());
        }
        // Stored only after the loop succeeds, so a failing query leaves the previous list.
        m_latest = latest;
    } catch (const DbError &) {
        // Keeps what it showed; the next passing tries again.
    }
    update();
}

void RidersDisplay::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
    const int w = width();
    const int line = qMax(1, int(height() * kLine));
    QFont font = Fonts::pGothicPixels(rankingPixelSize(height()));
    font.setBold(true);
    p.setFont(font);
    const auto cell = [&](const Column &c, int y, const QString &text) {
        // The cell rectangle comes from the column's fractions and the shared line height.
        const QRect box(int(w * c.left), y, int(w * (c.right - c.left)), line);
        p.drawText(box, int(c.align | Qt::AlignVCenter), text);
    };

    int y = 0;
    p.setPen(QColor(255, 255, 0));
    p.drawText(QRect(int(w * 0.01), y, int(w * 0.98), line), Qt::AlignLeft | Qt::AlignVCenter,
               tr("%1　%2").arg(m_page.rankingCaption(), m_page.classCaption()));
    y += line;
    p.setPen(QColor(160, 200, 255));
    for (const Column &c : kColumns)
        cell(c, y, tr(c.title));
    y += line;
    p.setPen(Qt::white);
    for (int i = 0; i < m_lines.size(); ++i) {
        const ResultsQueries::BoardLine &l = m_lines[i];
        // Every second row gets a dark stripe behind it.
        if (i % 2)
            p.fillRect(QRect(0, y, w, line), QColor(30, 30, 50));
        // The rank is the row's position plus one, so the shown rank follows riderBoard's order.
        const QStringList values{QString::number(i + 1),  l.uname,   l.tpno,
                                 QString::number(l.laps), l.lastLap, l.bestLap};
        for (int c = 0; c < values.size(); ++c)
            cell(kColumns[c], y, values[c]);
        y += line;
    }

    // The band is pinned to the bottom and holds kLatest rows plus its title: 5 × 73 = 365 pixels
    // on a 1080 window, starting at y 715.
    y = height() - line * (kLatest + 1);
    const QRect band(0, y, w, line * (kLatest + 1));
    p.fillRect(band, QColor(20, 40, 70));
    p.setPen(QColor(160, 200, 255));
    p.drawText(QRect(int(w * 0.01), y, int(w * 0.98), line), Qt::AlignLeft | Qt::AlignVCenter, tr("最新の通過"));
    p.setPen(Qt::white);
    for (const QString &passing : std::as_const(m_latest)) {
        y += line;
        const QStringList v = passing.split(u'\t');
        cell(kColumns[1], y, v.value(0));
        cell(kColumns[3], y, v.value(1));
        cell(kColumns[4], y, v.value(2));
    }
    // Drawn last, so the code and the address lie over the band's fill.
    paintLiveView(p, band, line);
}

void RidersDisplay::paintLiveView(QPainter &p, const QRect &band, int line)
{
    if (m_liveCode.isNull())
        return;
    // The band's right end, clear of the latest passings' last lap time:
    // at 1080 lines about 19 cm on a 50-inch screen, read from a few metres.
    const int pad = qMax(2, line / 8);
    const int right = band.right() - pad;
    // The left edge is the larger of two values: the end of the last-lap column plus the padding,
    // or the edge that makes the square as wide as the band is high. At 1920 × 1080 that gives
    // 1545 and 1563, so the square is 347 pixels wide, starts at 1563 and stays clear of the lap
    // times.
    const int left = qMax(int(band.width() * kColumns[4].right) + pad, right - (band.height() - 2 * pad));
    const QRect square(left, band.top() + pad, right - left, band.height() - 2 * pad);
    m_liveCode.paint(p, square);
    // The address beside it on the band's title line, for whoever types it.
    QFont font = p.font();
    const int textLeft = int(band.width() * 0.25);
    // The text runs from a quarter of the width up to the square, right-aligned.
    const int room = left - pad - textLeft;
    const QString text = tr("ライブ表示 %1").arg(m_liveUrl);
    font.setPixelSize(rankingPixelSize(height()));
    const int wide = QFontMetrics(font).horizontalAdvance(text);
    // Text that is too wide is shrunk in proportion: 54 pixels with 600 pixels of text in 400 of
    // room becomes 36, and never goes below 8.
    if (wide > room && room > 0)
        font.setPixelSize(qMax(8, font.pixelSize() * room / wide));
    p.setFont(font);
    p.setPen(QColor(255, 255, 0));
    p.drawText(QRect(textLeft, band.top(), room, line), Qt::AlignRight | Qt::AlignVCenter, text);
}

void RidersDisplay::mouseDoubleClickEvent(QMouseEvent *)
{
    // Flips full screen and stores the new state, so the next open repeats it.
    m_settings.BigFull = isFullScreen() ? 0 : 1;
    if (m_settings.BigFull == 1)
        showFullScreen();
    else
        showNormal();
}

void RidersDisplay::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    rememberScreen();
}

void RidersDisplay::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The height decides how many ranking rows fit, so a resize reloads them.
    refresh();
}

void RidersDisplay::rememberScreen()
{
    // Skipped while hidden, so a move before the window is shown does not overwrite the remembered
    // screen.
    if (isVisible())
        m_settings.BigScreen = int(QGuiApplication::screens().indexOf(screen()));
}
