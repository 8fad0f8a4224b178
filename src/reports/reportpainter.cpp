/*
 * Lays out two printed reports in millimetres: one rider's lap passings, and runs of consecutive
 * laps for one rider or for every rider of a day and class. Each report is a ReportContent whose
 * paint first gives the frame a band and a header spec through begin, then asks place for one
 * strip per row and draws on the Sheet it returns, with positions measured from that strip.
 * riderBand builds the TPID, name and class strip that both reports share. The two public
 * functions wrap the report in its content class and return whatever paintReport returns.
 */
#include "reports/reportpainter.h"

#include "db/datekey.h"
#include "reports/reporttext.h"
#include "timing/standings.h"

#include <algorithm>

namespace {

constexpr double kPageWidth = 190.0;   // A4 less the margins
// Row heights are given in designer pixels: 18 px is about 4.76 mm and 24 px about 6.35 mm.
constexpr double kPixel = 25.4 / 96.0; // one screen pixel of the report designer

// The band of a one-rider report: TPID, name and class, then one cell of
// the report's own.
struct RiderBand {
    QString tpid;
    QString uname;
    QString clas;     // null: the label alone
    // The band's dividers come from these positions, and each text's width runs up to the next
    // divider less a 0.6 mm gap.
    double nameRight; // the dividers after the name and after the class
    double classRight;
    // Where the class label starts, just past the name divider (70.6 after 68.8 in the lap
    // report).
    double classLeft;
    QString label; // the report's own cell
    double labelLeft;
    double valueLeft;
    QString value;
};

// The class as chosen; every class by its name in the report's language.
QString classText(const QString &clas)
{
    // Only the kAllClasses choice is replaced, by a translated label; any real class name prints
    // as stored.
    return clas == kAllClasses ? ReportText::tr("全表示") : clas;
}

// The band is {dividers, painter, stamp}; the lambda captures b by copy, so it stays valid after
// the RiderBand temporary is gone. Example: the TPID text at 13.2 mm may take 29.6 − 13.2 − 0.6 =
// 15.8 mm.
ReportFrame::Band riderBand(const RiderBand &b, const QString &stamp)
{
    return {{29.6, b.nameRight, b.classRight, 164.6},
            [b](Sheet &s) {
                s.font(11);
                s.text(1.9, 23.3, QStringLiteral("TPID :"));
                s.text(13.2, 23.3, b.tpid, 29.6 - 13.2 - 0.6);
                s.text(31.2, 23.3, ReportText::tr("氏名 ："));
                s.text(42.9, 23.3, b.uname, b.nameRight - 42.9 - 0.6);
                s.text(b.classLeft, 23.3, ReportText::tr("クラス :"));
                // The test is isNull, not isEmpty: the lap report passes QString() to leave the
                // value out, while an empty class from data still reaches text.
                if (!b.clas.isNull())
                    s.text(89.4, 23.3, b.clas, b.classRight - 89.4 - 0.6);
                // The report's own cell uses a smaller font and sits 0.5 mm lower than the rider
                // fields.
                s.font(10);
                s.text(b.labelLeft, 23.8, b.label);
                s.text(b.valueLeft, 23.8, b.value, 164.6 - b.valueLeft - 0.6);
            },
            stamp};
}

// One rider's passings over a day or a range of days, in two columns.
class LapRows : public ReportContent {
public:
    // Only a reference to the report is kept, so the report must outlive this object;
    // paintLapReport keeps both alive for one paintReport call.
    LapRows(const LapReport &report, const QDateTime &printed) : m_report(report), m_printed(printed) {}

    void paint(ReportFrame &frame) const override
    {
        const LapReport &report = m_report;
        // The header spec asks for two columns 95 mm wide, each headed by header.
        frame.begin(riderBand({report.tpid, report.uname, QString(), 68.8, 111.1, 70.6, ReportText::tr("過去最高 :"),
                               112.7, 129.9, report.bestLapText},
                              DateKey::dateText(m_printed.date())),
                    {2, 95.0, header});
        // Seeded with the first row's own lap time, so the first row is paired with itself rather
        // than with zero; the zero case only happens when there are no rows and the loop never
        // runs.
        qint64 previous = report.rows.isEmpty() ? 0 : report.rows.constFirst().ltimev;
        // Starts as a null QDate, which differs from any valid row date, so the first row of a
        // multi-day report always gets a day heading.
        QDate day;
        for (const LapRow &row : report.rows) {
            // A heading is printed each time the date changes from the previous row, so rows are
            // expected to be grouped by date; a one-day report prints none.
            if (!report.oneDay() && row.pdate != day) {
                day = row.pdate;
                Sheet &s = frame.place(9.5);
                s.font(12);
                s.centredText(48.9, 2.1, ReportText::tr("↓ 計測日 %1 ↓").arg(DateKey::dateText(day)));
                s.hline(2.1, 8.5, 91.5);
            }
            const LapCells c = lapCells(row, previous);
            // Updated after the cells are built, so each row is paired with the row just before it
            // in list order, across day headings as well.
            previous = row.ltimev;
            paintRow(frame.place(18 * kPixel), c);
        }
    }

private:
    // Column titles inside a 93.4 × 4.8 mm frame; the period title is set in 5 pt type across two
    // lines, at 1.6 mm and 3.2 mm.
    static void header(Sheet &s)
    {
        s.frame(1.1, 1.3, 93.4, 4.8);
        s.font(9);
        s.text(2.6, 1.9, ReportText::tr("通過時刻"));
        s.text(29.9, 1.9, ReportText::tr("周回数"));
        s.text(44.5, 1.9, ReportText::tr("周回タイム"));
        s.text(66.1, 1.9, ReportText::tr("差"));
        s.text(77.5, 1.9, ReportText::tr("トータル"));
        s.font(5);
        // "ﾋﾟﾘｵﾄﾞ" in two short lines over the period mark.
        const QStringList period = ReportText::tr("ﾋﾟﾘ\nｵﾄﾞ").split(u'\n');
        // QStringList::value gives an empty string for a missing index, so a translation without a
        // newline cannot index past the list.
        s.text(90.2, 1.6, period.value(0));
        s.text(91.0, 3.2, period.value(1));
    }
    // Number cells are drawn with rightText at fixed x positions; the passing time may take 24.1 −
    // 6.3 − 0.4 = 17.4 mm, ending where the run mark begins.
    static void paintRow(Sheet &s, const LapCells &c)
    {
        s.font(9);
        s.text(1.6, 0.3, c.rankMark);
        s.text(6.3, 0.3, c.ptime, 24.1 - 6.3 - 0.4);
        s.rightText(35.5, 0.3, c.lap);
        s.rightText(54.3, 0.3, c.ltime);
        s.rightText(71.5, 0.3, c.difference);
        s.rightText(89.5, 0.3, c.total);
        s.rightText(93.4, 0.3, c.periodMark);
        // The smaller run mark stands on the same baseline as the row.
        const double baseline = 0.3 + s.ascent();
        // The ascent is read while 9 pt is still set, then again at 8 pt. For example, ascents of
        // 3.2 and 2.8 mm put the mark's top at 0.3 + 3.2 − 2.8 = 0.7 mm.
        s.font(8);
        s.text(24.1, baseline - s.ascent(), c.runMark);
        // A rule 3.7 mm down closes each row.
        s.hline(2.1, 3.7, 91.5);
    }

    // A reference member: the LapReport must live at least as long as this object.
    const LapReport &m_report;
    QDateTime m_printed;
};

// The runs of n laps of one rider, or of every rider of a day and class.
class ClapRows : public ReportContent {
public:
    // n is clamped to ClapReportData's limits before anything uses it; the lap tables and titles
    // below hold five places.
    ClapRows(const ClapReport &report, const QDateTime &printed)
        : m_report(report), m_printed(printed),
          m_n(std::clamp(report.n, ClapReportData::kMinLaps, ClapReportData::kMaxLaps))
    {
    }

    void paint(ReportFrame &frame) const override
    {
        // One full-width column; the header lambda captures this because header reads m_n and
        // m_report.
        frame.begin(band(), {1, kPageWidth, [this](Sheet &s) { header(s); }});
        for (const ClapRow &row : m_report.rows)
            paintRow(frame.place(24 * kPixel), row);
    }

private:
    // The stamp here is the print time, not the date. A one-rider report uses the shared rider
    // band with its class; the all-riders list draws its own strip with dividers at 60, 105 and
    // 164.6 mm.
    ReportFrame::Band band() const
    {
        const ClapReport &report = m_report;
        const QString printTime = m_printed.time().toString(QStringLiteral("HH:mm:ss"));
        if (!report.allRiders)
            return riderBand({report.tpid, report.uname, report.clas, 75.1, 125.9, 77.0, ReportText::tr("計測日付："),
                              127.5, 144.7, DateKey::key(report.date)},
                             printTime);
        // What the list is: the day, the run length and the class.
        return {{60.0, 105.0, 164.6},
                [&report, n = m_n](Sheet &s) {
                    // The lambda captures the report by reference and n by value, so it depends on
                    // the ClapReport outliving the frame's painting.
                    s.font(10);
                    s.text(1.9, 23.8, ReportText::tr("計測日付："));
                    s.text(19.1, 23.8, DateKey::key(report.date), 60.0 - 19.1 - 0.6);
                    s.text(61.6, 23.8, ReportText::tr("連続周回数：%1 周").arg(n), 105.0 - 61.6 - 0.6);
                    s.text(106.6, 23.8, ReportText::tr("クラス：%1").arg(classText(report.clas)), 164.6 - 106.6 - 0.6);
                },
                printTime};
    }
    // The left x of each lap column. One rider: every 14.8 mm. All riders: the row of the table is
    // chosen by n, so n = 3 gives kAllRidersLaps[1] = {113.8, 129.6, 145.5}. Only the first n
    // entries are read.
    const double *lapLeft() const
    {
        static const double kOneRiderLaps[5] = {109.3, 124.1, 138.9, 153.7, 168.5};
        static const double kAllRidersLaps[4][5] = {
            {124.4, 145.5}, {113.8, 129.6, 145.5}, {111.1, 124.4, 137.6, 150.8}, {111.1, 121.7, 132.3, 142.9, 153.5}};
        return m_report.allRiders ? kAllRidersLaps[m_n - 2] : kOneRiderLaps;
    }
    void header(Sheet &s) const
    {
        // Marked with QT_TRANSLATE_NOOP under the ReportText context so they are collected for
        // translation; tr translates them when the header is drawn.
        static const char *const kLapTitles[5] = {
            QT_TRANSLATE_NOOP("ReportText", "１周目"), QT_TRANSLATE_NOOP("ReportText", "２周目"),
            QT_TRANSLATE_NOOP("ReportText", "３周目"), QT_TRANSLATE_NOOP("ReportText", "４周目"),
            QT_TRANSLATE_NOOP("ReportText", "５周目")};
        const bool all = m_report.allRiders;
        s.frame(1.1, 1.3, 187.3, 4.8);
        s.font(9);
        if (all) {
            s.text(5.3, 2.1, QStringLiteral("TPID"));
            s.text(21.2, 2.1, ReportText::tr("選手名"));
        }
        // With all riders, TPID and name take the left and the passing time moves to the right
        // end.
        s.text(all ? 172.0 : 5.8, 2.1, ReportText::tr("通過時刻"));
        s.text(all ? 50.3 : 28.8, 2.1, ReportText::tr("周回"));
        s.text(all ? 64.6 : 43.4, 2.1, ReportText::tr("連続計測タイム"));
        s.text(all ? 96.6 : 76.5, 2.1, ReportText::tr("平均"));
        for (int j = 0; j < m_n; ++j)
            s.text(lapLeft()[j], 2.1, ReportText::tr(kLapTitles[j]));
    }
    void paintRow(Sheet &s, const ClapRow &row) const
    {
        const bool all = m_report.allRiders;
        const ClapCells c = clapCells(row, m_n);
        s.font(9);
        if (all) {
            s.text(5.3, 0.3, row.tpid, 21.2 - 5.3 - 0.6);
            // The name may take 50.3 − 21.2 − 2 = 27.1 mm, ending before the lap range.
            s.text(21.2, 0.3, row.uname, 50.3 - 21.2 - 2);
        }
        // The passing time may take 188.4 − 169.3 = 19.1 mm with all riders, or 28.8 − 4.2 − 6 =
        // 18.6 mm for one rider.
        s.text(all ? 169.3 : 4.2, 0.3, row.ptime, all ? 188.4 - 169.3 : 28.8 - 4.2 - 6);
        s.rightText(all ? 56.6 : 35.5, 0.3, c.range);
        s.rightText(all ? 79.6 : 63.8, 0.3, c.clapt);
        s.rightText(all ? 104.2 : 83.1, 0.3, c.average);
        // Neighbouring lap cells are as close as 10.6 mm: a time too wide
        // for its place is narrowed rather than run into the next.
        const double *left = lapLeft();
        for (int j = 0; j < m_n; ++j) {
            // Each lap's right edge is its left x + 7.7 mm, and its width is the gap to the next
            // column less 1 mm, capped at 9.7 mm; the last column uses 14 mm. With all riders and
            // five laps this gives 121.7 − 111.1 − 1 = 9.6 mm; for one rider it gives min(13.8,
            // 9.7) = 9.7 mm.
            const double room = j + 1 < m_n ? left[j + 1] - left[j] - 1.0 : 14.0;
            s.rightText(left[j] + 7.7, 0.3, c.laps[j], std::min(room, 7.7 + 2.0));
        }
        s.hline(2.1, 4.0, 186.3);
    }

    const ClapReport &m_report;
    QDateTime m_printed;
    int m_n;
};

} // namespace

// The content object is a temporary that lasts for the paintReport call; the report it refers to
// lives through that call.
int paintLapReport(QPagedPaintDevice &device, const LapReport &report, const ReportPictures &pictures,
                   const QDateTime &printed, const QString &liveUrl)
{
    return paintReport(device, LapRows(report, printed), pictures, liveUrl);
}

int paintClapReport(QPagedPaintDevice &device, const ClapReport &report, const ReportPictures &pictures,
                    const QDateTime &printed, const QString &liveUrl)
{
    return paintReport(device, ClapRows(report, printed), pictures, liveUrl);
}
