/*
 * Defines the column layouts of the results grids. Each layout is a list of GridColumn entries
 * giving a caption, the query field shown, a number, an alignment and a sample string from
 * GridSample or none. The lists differ mainly in which fields they read; for example, bestLaps
 * reads blapt, blap and blappt where lapRanking reads ltime, lap and ptime. The run lists take n
 * to choose which per-run fields they read.
 */
#include "ui/pages/resultscolumns.h"

#include "ui/gridview.h"

namespace {

// Shared captions are marked with QT_TRANSLATE_NOOP under the GridColumn context. They are stored
// untranslated, so translation happens wherever the captions are used.
const QString kName = QStringLiteral(QT_TRANSLATE_NOOP("GridColumn", "氏名"));
const QString kLapTime = QStringLiteral(QT_TRANSLATE_NOOP("GridColumn", "Lﾀｲﾑ"));
const QString kClass = QStringLiteral(QT_TRANSLATE_NOOP("GridColumn", "ｸﾗｽ"));
const QString kPassed = QStringLiteral(QT_TRANSLATE_NOOP("GridColumn", "通過時刻"));
const QString kPeriodTime = QStringLiteral(QT_TRANSLATE_NOOP("GridColumn", "ﾋﾟﾘｵﾄﾞﾀｲﾑ"));
const QString kRunTime = QStringLiteral(QT_TRANSLATE_NOOP("GridColumn", "Cﾀｲﾑ"));
// These aliases of GridSample's strings let the lists below name their samples briefly.
const QString &kLap = GridSample::lap;
const QString &kTotal = GridSample::total;
const QString &kClock = GridSample::clock;
const QString &kNo = GridSample::number;
// This is the sample for the range columns of the run lists, in the slot where other columns use a
// GridSample value.
const QString kRange = QStringLiteral("88-88");

} // namespace

namespace ResultsColumns {

QList<GridColumn> passings()
{
    return {
        {kPassed, QStringLiteral("ptime"), 72, Qt::AlignHCenter, kClock},
        {kName, QStringLiteral("uname"), 72, Qt::AlignLeft, {}},
        {kLapTime, QStringLiteral("ltime"), 46, Qt::AlignRight, kLap},
        {QStringLiteral("LAP"), QStringLiteral("lap"), 24, Qt::AlignRight, kNo},
        {QStringLiteral(QT_TRANSLATE_NOOP("GridColumn", "ﾄｰﾀﾙﾀｲﾑ")), QStringLiteral("ttime"), 56, Qt::AlignRight,
         kTotal},
        {kClass, QStringLiteral("clas"), 82, Qt::AlignLeft, {}},
    };
}

QList<GridColumn> lapRanking()
{
    return {
        {kName, QStringLiteral("uname"), 72, Qt::AlignLeft, {}},
        {kLapTime, QStringLiteral("ltime"), 48, Qt::AlignRight, kLap},
        {QStringLiteral("LAP"), QStringLiteral("lap"), 30, Qt::AlignLeft, kNo},
        {kPassed, QStringLiteral("ptime"), 72, Qt::AlignRight, kClock},
        {kClass, QStringLiteral("clas"), 82, Qt::AlignLeft, {}},
    };
}

// periodRanking reads the same ttime field as the passing list's total, but captions it as period
// time.
QList<GridColumn> periodRanking()
{
    return {
        {kName, QStringLiteral("uname"), 72, Qt::AlignLeft, {}},
        {QStringLiteral("LAP"), QStringLiteral("lap"), 30, Qt::AlignLeft, kNo},
        {kPeriodTime, QStringLiteral("ttime"), 54, Qt::AlignRight, kTotal},
        {kPassed, QStringLiteral("ptime"), 72, Qt::AlignRight, kClock},
        {kClass, QStringLiteral("clas"), 82, Qt::AlignLeft, {}},
    };
}

QList<GridColumn> bestLaps()
{
    return {
        {kName, QStringLiteral("uname"), 72, Qt::AlignLeft, {}},
        {kLapTime, QStringLiteral("blapt"), 48, Qt::AlignRight, kLap},
        {QStringLiteral("LAP"), QStringLiteral("blap"), 30, Qt::AlignLeft, kNo},
        {kPassed, QStringLiteral("blappt"), 72, Qt::AlignRight, kClock},
        {kClass, QStringLiteral("clas"), 82, Qt::AlignLeft, {}},
    };
}

// Unlike periodRanking, periodResults reads periodt and periptime for the period and passing
// columns.
QList<GridColumn> periodResults()
{
    return {
        {kName, QStringLiteral("uname"), 72, Qt::AlignLeft, {}},
        {QStringLiteral("LAP"), QStringLiteral("lap"), 30, Qt::AlignLeft, kNo},
        {kPeriodTime, QStringLiteral("periodt"), 54, Qt::AlignRight, kTotal},
        {kPassed, QStringLiteral("periptime"), 72, Qt::AlignRight, kClock},
        {kClass, QStringLiteral("clas"), 82, Qt::AlignLeft, {}},
    };
}

QList<GridColumn> participants()
{
    return {
        {QStringLiteral("TPID"), QStringLiteral("tpid"), 58, Qt::AlignHCenter, GridSample::tpid},
        {kName, QStringLiteral("uname"), 72, Qt::AlignLeft, {}},
        {kClass, QStringLiteral("clas"), 82, Qt::AlignLeft, {}},
    };
}

// n picks the run field: with n = 3 the time column reads L3Time. The uncaptioned range column
// reads CLAP whatever n is.
QList<GridColumn> runRanking(int n)
{
    return {
        {kName, QStringLiteral("uname"), 66, Qt::AlignLeft, {}},
        {kRunTime, QStringLiteral("L%1Time").arg(n), 46, Qt::AlignRight, kLap},
        {QString(), QStringLiteral("CLAP"), 32, Qt::AlignHCenter, kRange},
        {kClass, QStringLiteral("clas"), 72, Qt::AlignLeft, {}},
        {kPassed, QStringLiteral("ptime"), 68, Qt::AlignLeft, kClock},
    };
}

// With n = 3 the columns read L3Time, L3Lap and L3Timev, and the last of these is captioned 平均
// (average).
QList<GridColumn> runBests(int n)
{
    return {
        {kName, QStringLiteral("uname"), 68, Qt::AlignLeft, {}},
        {kRunTime, QStringLiteral("L%1Time").arg(n), 46, Qt::AlignRight, kLap},
        {QString(), QStringLiteral("L%1Lap").arg(n), 32, Qt::AlignHCenter, kRange},
        {kClass, QStringLiteral("clas"), 76, Qt::AlignLeft, {}},
        {QStringLiteral(QT_TRANSLATE_NOOP("GridColumn", "平均")), QStringLiteral("L%1Timev").arg(n), 48, Qt::AlignRight,
         kLap},
    };
}

} // namespace ResultsColumns
