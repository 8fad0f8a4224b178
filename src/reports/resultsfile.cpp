/*
 * Turns a lap report into the results file and writes it. bytes builds the lines in order: the day
 * or day range, the rider with the best lap, the column titles, then one line per passing, with a
 * date line before each new day. Every line is encoded as CP932 and ends in CR LF. write hands the
 * bytes to a QSaveFile, which replaces the target only on commit.
 */
#include "reports/resultsfile.h"

#include "common/cp932.h"
#include "db/datekey.h"
#include "reports/reporttext.h"

#include <QSaveFile>

namespace ResultsFile {

QByteArray bytes(const LapReport &report)
{
    // Read by other programs: the same Japanese header in every language.
    QStringList lines;
    QString days = QStringLiteral("計測日:") + DateKey::key(report.start);
    if (!report.oneDay())
        days += u'-' + DateKey::key(report.end);
    lines << days;
    const QString &best = report.bestLapText;
    // Only the best lap's text up to and including its first space is kept, so "A B" becomes "A ";
    // text with no space is kept whole.
    const qsizetype space = best.indexOf(u' ');
    lines << QStringLiteral("TPID:") + report.tpid + QStringLiteral("  氏名:") + report.uname +
                 QStringLiteral("  ベスト:") + (space < 0 ? best : best.left(space + 1));
    lines << QStringLiteral("通過時刻,ラップタイム,トータルタイム,周回数,ランク");
    // For one day, the start date counts as already written, so no date line appears; otherwise
    // the null date makes the first row write its date.
    QDate written = report.oneDay() ? report.start : QDate();
    for (const LapRow &r : report.rows) {
        if (r.pdate != written) {
            lines << DateKey::dateText(r.pdate);
            written = r.pdate;
        }
        // A rank of "0" is written as "-"; every row ends with a comma.
        const QString rank = r.rank == QLatin1String("0") ? QStringLiteral("-") : r.rank;
        lines << r.ptime + u',' + r.ltime + u',' + r.ttime + u',' + QString::number(r.lap) + u',' + rank + u',';
    }
    QByteArray out;
    for (const QString &l : std::as_const(lines))
        out += Cp932::encode(l) + "\r\n";
    return out;
}

QString defaultName(const QString &tpid)
{
    return withCsvSuffix(QStringLiteral("UsersResult") + tpid);
}

QString withCsvSuffix(const QString &name)
{
    return name.endsWith(QLatin1String("csv"), Qt::CaseInsensitive) ? name : name + QStringLiteral(".CSV");
}

QString write(const QString &path, const LapReport &report)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return ReportText::tr("%1 に書き込めません: %2").arg(path, file.errorString());
    const QByteArray data = bytes(report);
    // Both a short write and a failed commit are reported; an uncommitted QSaveFile discards its
    // temporary file, so the old file is kept.
    if (file.write(data) != data.size() || !file.commit())
        return ReportText::tr("%1 に書き込めません: %2").arg(path, file.errorString());
    return {};
}

} // namespace ResultsFile
