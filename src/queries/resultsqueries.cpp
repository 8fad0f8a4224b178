/*
 * Builds the results screen's statements as text paired with bound values, and reads the riders'
 * display. Statement appends pieces and their values in the same order, so placeholders and binds
 * stay matched. dayPassings is the common base, one day's passings joined to the visible riders,
 * and riderLines and classLine narrow it. The Ranking helpers map the choice to a run length and
 * the run-time column `l<n>timev`. markParticipant moves the selection mark inside one
 * transaction. riderBoard takes each rider's first place in a ranking statement, then looks up
 * each rider's latest passing and best valid lap.
 */
#include "queries/resultsqueries.h"

#include "db/datekey.h"
#include "db/sql.h"
#include "db/transaction.h"
#include "riders/riderregistry.h"
#include "timing/standings.h"
#include "timing/timetext.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace ResultsQueries {

namespace {

// An empty box and kAllClasses both mean no class filter.
bool allClasses(const QString &cls)
{
    return cls.isEmpty() || cls == kAllClasses;
}

// Builds one statement from its pieces, keeping text and values in step.
class Statement {
public:
    Statement &add(const QString &sql, const QVariantList &binds = {})
    {
        // A space goes only between pieces, and values are appended in the order pieces are added,
        // so pieces must be added in the order their placeholders appear.
        m_text.sql += (m_text.sql.isEmpty() ? QString() : QStringLiteral(" ")) + sql;
        m_text.binds += binds;
        return *this;
    }
    Statement &addIf(bool on, const QString &sql, const QVariantList &binds = {})
    {
        return on ? add(sql, binds) : *this;
    }
    Statement &classLine(const QString &cls, const QString &column = QStringLiteral("clas"))
    {
        // E.g. cls "A" adds "and a.clas=?" with value "A", while an empty box or kAllClasses adds
        // nothing.
        return addIf(!allClasses(cls), QStringLiteral("and %1=?").arg(column), {cls});
    }
    QueryText text() const { return m_text; }

private:
    QueryText m_text;
};

// Passings of the day joined to the riders on display.
Statement dayPassings(const QString &select, bool membersOnly, const QDate &day, const QVariantList &selectBinds = {})
{
    Statement s;
    // The select list's values go first because its placeholders come before `pdate=?` in the
    // text. consecutiveRanking relies on this.
    s.add(select + QStringLiteral(" from practice a, ") + RiderRegistry::visibleRidersTable(), selectBinds)
        .add(QStringLiteral("where pdate=?"), {DateKey::stored(day)})
        .add(QStringLiteral("and ") + RiderRegistry::visibleRidersCondition(membersOnly));
    return s;
}

Statement &riderLines(Statement &s, const std::optional<SelectedRider> &rider)
{
    if (rider)
        s.add(QStringLiteral("and a.tpid=? and a.uname=?"), {rider->tpid, rider->uname});
    return s;
}

QString runColumn(int n)
{
    return QStringLiteral("l%1timev").arg(n);
}

} // namespace

bool isRun(Ranking r)
{
    // Relies on Run2 through Run5 being consecutive in the enum.
    return r >= Ranking::Run2 && r <= Ranking::Run5;
}

int runLength(Ranking r)
{
    // Run2 gives 0+2 = 2 and Run5 gives 3+2 = 5, while LapTime, PeriodTime and None fall back to
    // 2.
    return isRun(r) ? int(r) - int(Ranking::Run2) + 2 : 2;
}

Ranking runOf(int n)
{
    // n = 4 gives Run2 + 2 = Run4, and n = 1 or 6 gives None.
    return n >= 2 && n <= 5 ? Ranking(int(Ranking::Run2) + n - 2) : Ranking::None;
}

QueryText passingList(bool membersOnly, const QDate &day, const QString &cls, const std::optional<SelectedRider> &rider)
{
    Statement s = dayPassings(
        QStringLiteral("select uc,ptime,a.uname,ltime,lap,ttime,a.clas,ptimev,period,kdp,del,delpe"), membersOnly, day);
    riderLines(s, rider).classLine(cls, QStringLiteral("a.clas")).add(QStringLiteral("order by uc desc"));
    return s.text();
}

QueryText lapRanking(bool membersOnly, const QDate &day, const QString &cls, const std::optional<SelectedRider> &rider)
{
    Statement s = dayPassings(QStringLiteral("select a.tpid,a.tpno,uc,a.uname,ltime,ltimev,ttime,ttimev,lap,kdp,"
                                             "ptime,a.clas,del,delpe,sno,period"),
                              membersOnly, day);
    riderLines(s, rider)
        .classLine(cls, QStringLiteral("a.clas"))
        .add(QStringLiteral("and ltimev>0 order by del,ltimev"));
    return s.text();
}

QueryText chosenRanking(Ranking choice, const QDate &day, const QString &cls)
{
    Statement s = dayPassings(QStringLiteral("select a.tpid,a.tpno,uc,a.uname,ltime,ltimev,ttime,ttimev,lap,kdp,"
                                             "ptime,a.clas,del,period,delpe,sno"),
                              true, day);
    const bool period = choice == Ranking::PeriodTime;
    // The period ranking keeps period '1' rows and orders by delpe, then most laps, then lowest
    // ttimev. The lap ranking orders by del, then ltimev.
    s.addIf(period, QStringLiteral("and period='1'"))
        .classLine(cls, QStringLiteral("a.clas"))
        .add(QStringLiteral("and ltimev>0"))
        .add(period ? QStringLiteral("order by delpe,lap desc,ttimev") : QStringLiteral("order by del,ltimev"));
    return s.text();
}

QueryText participants(bool membersOnly, const QString &cls)
{
    return Statement()
        .add(QStringLiteral("select * from sanka where tpid<>'' and ") + RiderRegistry::shownCondition())
        .addIf(membersOnly, QStringLiteral("and payd='Y'"))
        .classLine(cls)
        .add(QStringLiteral("order by ptimev desc"))
        .text();
}

QueryText periodResults(bool membersOnly, const QString &cls)
{
    return Statement()
        .add(QStringLiteral("select * from sanka where periodtv>0 and ") + RiderRegistry::shownCondition())
        .addIf(membersOnly, QStringLiteral("and payd='Y'"))
        .classLine(cls)
        .add(QStringLiteral("order by lap desc,periodtv"))
        .text();
}

QueryText bestLaps(bool membersOnly, const QString &cls)
{
    return Statement()
        .add(QStringLiteral("select * from sanka where blapv>0 and ") + RiderRegistry::shownCondition())
        .addIf(membersOnly, QStringLiteral("and payd='Y'"))
        .classLine(cls)
        .add(QStringLiteral("order by blapv"))
        .text();
}

QueryText consecutiveRanking(Ranking run, const QDate &day, const QString &cls,
                             const std::optional<SelectedRider> &rider)
{
    // label − 1 is bound twice into the CLAP expression. For Run3 the value is 2, so lap 7 gives
    // "5-7" and lap 2 gives ''.
    const int label = runLength(run);
    Statement s =
        dayPassings(QStringLiteral("select a.tpid,pdate,uc,a.uname,ltime,ltimev,l2time,l2timev,l3time,l3timev,"
                                   "l4time,l4timev,l5time,l5timev,lap,kdp,ptime,a.clas,del,"
                                   "case when lap>? then (lap-?)||'-'||lap else '' end as CLAP"),
                    true, day, {label - 1, label - 1});
    riderLines(s, rider).classLine(cls, QStringLiteral("a.clas"));
    // Only with a run does the statement keep rows having that run's time and sort by it (Run4:
    // "and l4timev>0 order by l4timev"). Without a run, every matching passing of the day stays.
    if (isRun(run))
        s.add(QStringLiteral("and %1>0 order by %1").arg(runColumn(label)));
    return s.text();
}

QueryText consecutiveBests(Ranking run, const QString &cls)
{
    // A non-run choice uses runs of 2, the column l2timev.
    const int n = runLength(run);
    return Statement()
        .add(QStringLiteral("select * from sanka where %1>0 and payd='Y' and ").arg(runColumn(n)) +
             RiderRegistry::shownCondition())
        .classLine(cls)
        .add(QStringLiteral("order by %1").arg(runColumn(n)))
        .text();
}

QueryText riderPassings(const QDate &day, const QString &tpid, const QString &uname)
{
    return {QStringLiteral("select * from practice where pdate=? and tpid=? and uname=? order by uc desc"),
            {DateKey::stored(day), tpid, uname}};
}

QueryText search(const QString &text, bool membersOnly)
{
    // The same pattern is bound twice, once for tpid and once for uname. The escape clause makes
    // backslash the pattern's escape character.
    const QString pattern = likeContaining(text);
    return Statement()
        .add(QStringLiteral("select * from sanka where (tpid like ? escape '\\' or uname like ? escape '\\') and ") +
                 RiderRegistry::shownCondition(),
             {pattern, pattern})
        .addIf(membersOnly, QStringLiteral("and payd='Y'"))
        .add(QStringLiteral("order by tpid"))
        .text();
}

QueryText classes()
{
    // Today's passings and the registry too: on a track's first day the
    // archive holds no class yet.
    return {QStringLiteral("select clas from practice2 where clas<>'' and clas<>'-' union "
                           "select clas from practice where clas<>'' and clas<>'-' union "
                           "select clas from puser where clas<>'' and clas<>'-' order by clas"),
            {}};
}

void markParticipant(const QSqlDatabase &db, const QString &tpid)
{
    // Every row's mark is cleared before the rider's rows are set, so at most that rider stays
    // marked, and a tpid with no rows leaves nobody marked. The commit comes only after all four
    // updates have run.
    Transaction tx(db);
    for (const char *table : {"sanka", "sankawork"}) {
        const QString t = QLatin1String(table);
        execSql(db, QStringLiteral("update %1 set kdisp='0'").arg(t));
        execSql(db, QStringLiteral("update %1 set kdisp='1' where tpid=?").arg(t), {tpid});
    }
    tx.commit();
}

QString averageLapText(qint64 runMs, int n)
{
    // n ≤ 0 gives an empty text instead of a division by zero.
    if (n <= 0)
        return {};
    // Integer division, e.g. 95000 ms over 3 laps gives 31666 ms before formatting.
    return timeText(qint32(runMs / n)).trimmed();
}

QList<BoardLine> riderBoard(const QSqlDatabase &db, const QueryText &ranking, const QDate &day, int lines)
{
    QList<BoardLine> out;
    // An empty statement or no lines asked returns an empty board without touching the database.
    if (ranking.sql.isEmpty() || lines <= 0)
        return out;
    QSqlQuery rows = execSql(db, ranking.sql, ranking.binds);
    QStringList seen;
    // Stops once `lines` distinct riders are collected or the rows run out. A rider's later rows
    // in the ranking are skipped, so the first place counts.
    while (out.size() < lines && rows.next()) {
        const QSqlRecord r = rows.record();
        const QString tpid = r.value(QStringLiteral("tpid")).toString();
        if (seen.contains(tpid))
            continue;
        seen << tpid;
        BoardLine line;
        line.tpid = tpid;
        line.uname = r.value(QStringLiteral("uname")).toString();
        out.append(line);
    }
    // The ranking statement is finished before the per-rider queries run.
    rows.finish();
    const QString stored = DateKey::stored(day);
    for (BoardLine &line : out) {
        // Laps, last lap and tpno come from the rider's highest-uc passing of the day. Without
        // one, the defaults of 0 and empty text remain.
        QSqlQuery last = execSql(db,
                                 QStringLiteral("select lap, ltime, tpno from practice where tpid=? and pdate=? "
                                                "order by uc desc limit 1"),
                                 {line.tpid, stored});
        if (last.next()) {
            line.laps = last.value(0).toInt();
            line.lastLap = last.value(1).toString().trimmed();
            line.tpno = last.value(2).toString();
        }
        // The best lap is the smallest positive ltimev among passings whose del is '0'.
        line.bestLap = selectValue(db,
                                   QStringLiteral("select ltime from practice where tpid=? and pdate=? and ltimev>0 "
                                                  "and del='0' order by ltimev limit 1"),
                                   {line.tpid, stored})
                           .toString()
                           .trimmed();
    }
    return out;
}

} // namespace ResultsQueries
