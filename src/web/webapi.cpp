#include "web/webapi.h"

#include "db/datekey.h"
#include "db/sql.h"
#include "queries/displayqueries.h"
#include "queries/resultsselection.h"
#include "riders/riderpassword.h"
#include "riders/riderregistry.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlQuery>
#include <QSqlRecord>

#include <limits>

namespace {

WebReply json(const QJsonValue &v, int status = 200)
{
    WebReply r;
    r.status = status;
    r.body = v.isArray() ? QJsonDocument(v.toArray()).toJson(QJsonDocument::Compact)
                         : QJsonDocument(v.toObject()).toJson(QJsonDocument::Compact);
    return r;
}

WebReply error(int status, const QString &message)
{
    return json(QJsonObject{{QStringLiteral("error"), message}}, status);
}

// A JSON key and the column it comes from; numeric columns become numbers.
struct Field {
    QString key;
    QString column;
    bool number = false;
};

QJsonValue valueOf(const QSqlRecord &rec, const Field &f)
{
    const QVariant v = rec.value(f.column);
    if (v.isNull())
        return QJsonValue::Null;
    return f.number ? QJsonValue(v.toLongLong()) : QJsonValue(v.toString());
}

// Runs the statement, reads every row and finishes it at once: a statement
// left open would hold its snapshot and keep the log from being reset.
// Riders hidden from display never leave the program, whatever the statement.
template <typename RowFn> void eachRow(const QSqlDatabase &db, const QueryText &text, RowFn &&fn)
{
    QSqlQuery q = execSql(db, text.sql, text.binds);
    while (q.next()) {
        const QSqlRecord rec = q.record();
        if (rec.indexOf(QStringLiteral("kdp")) >= 0 && rec.value(QStringLiteral("kdp")).toString() == u"1")
            continue;
        fn(rec);
    }
    q.finish();
}

QJsonArray rows(const QSqlDatabase &db, const QueryText &text, const QList<Field> &fields)
{
    QJsonArray out;
    eachRow(db, text, [&](const QSqlRecord &rec) {
        QJsonObject o;
        for (const Field &f : fields)
            o.insert(f.key, valueOf(rec, f));
        out.append(o);
    });
    return out;
}

const QList<Field> kPassingFields{
    {QStringLiteral("uc"), QStringLiteral("uc"), true},   {QStringLiteral("tpid"), QStringLiteral("tpid")},
    {QStringLiteral("tpno"), QStringLiteral("tpno")},     {QStringLiteral("name"), QStringLiteral("uname")},
    {QStringLiteral("class"), QStringLiteral("clas")},    {QStringLiteral("lap"), QStringLiteral("lap"), true},
    {QStringLiteral("ltime"), QStringLiteral("ltime")},   {QStringLiteral("ltimev"), QStringLiteral("ltimev"), true},
    {QStringLiteral("ttime"), QStringLiteral("ttime")},   {QStringLiteral("ptime"), QStringLiteral("ptime")},
    {QStringLiteral("period"), QStringLiteral("period")}, {QStringLiteral("del"), QStringLiteral("del")},
};

// The measurement screen's passing list, oldest first after a passing.
QueryText listAfter(const QueryText &list, qint64 after, int limit, const QString &tpid = {})
{
    QueryText t{QStringLiteral("select * from (") + list.sql + QStringLiteral(") where uc>?"), list.binds};
    t.binds << after;
    if (!tpid.isNull()) {
        t.sql += QStringLiteral(" and tpid=?");
        t.binds << tpid;
    }
    t.sql += QStringLiteral(" order by uc limit ?");
    t.binds << limit;
    return t;
}

// "lap", "period" or "clap2".."clap5" as the results screen's choice.
std::optional<ResultsQueries::Ranking> choiceOf(const QString &kind)
{
    using ResultsQueries::Ranking;
    if (kind == u"lap")
        return Ranking::LapTime;
    if (kind == u"period")
        return Ranking::PeriodTime;
    if (kind.size() == 5 && kind.startsWith(u"clap") && kind.at(4) >= u'2' && kind.at(4) <= u'5')
        return ResultsQueries::runOf(kind.at(4).digitValue());
    return std::nullopt;
}

std::optional<qint64> wholeNumber(const QString &text)
{
    bool ok = false;
    const qint64 v = text.toLongLong(&ok);
    if (!ok || v < 0 || text.startsWith(u'+'))
        return std::nullopt;
    return v;
}

constexpr int kMaxClassLength = 64;
constexpr int kMaxTpidLength = 32;

} // namespace

WebApi::WebApi(const QString &dataDir, WebSource source, const QString &connectionName)
    : m_connection(dataDir, connectionName), m_source(std::move(source))
{
}

WebReply WebApi::get(const QString &path, const QUrlQuery &query, const QByteArray &password, const QString &client)
{
    try {
        if (path == u"/api/day")
            return day();
        if (path == u"/api/passings")
            return passings(query);
        if (path == u"/api/rankings")
            return rankings(query, false);
        if (path == u"/api/bests")
            return rankings(query, true);
        static const QString riders = QStringLiteral("/api/riders/");
        static const QString laps = QStringLiteral("/laps");
        if (path.startsWith(riders) && path.endsWith(laps) && path.size() > riders.size() + laps.size()) {
            const QString tpid = path.mid(riders.size(), path.size() - riders.size() - laps.size());
            if (!tpid.contains(u'/'))
                return riderLaps(tpid, password, client);
        }
        return error(404, QStringLiteral("ページが見つかりません。"));
    } catch (const DbError &) {
        return error(503, QStringLiteral("データベースを読めませんでした。少し待ってからもう一度お試しください。"));
    }
}

WebReply WebApi::day()
{
    const QDate today = m_source.today();
    const QueryText list = MeasurementQueries::passingList(m_source.membersOnly(), today);
    const QVariant count =
        selectValue(m_connection.db(), QStringLiteral("select count(*) from (") + list.sql + u')', list.binds);
    QJsonObject decoder{{QStringLiteral("connected"), m_source.decoderConnected()},
                        {QStringLiteral("lastRecordMs"), m_source.msSinceLastRecord()}};
    return json(QJsonObject{{QStringLiteral("date"), today.toString(Qt::ISODate)},
                            {QStringLiteral("decoder"), decoder},
                            {QStringLiteral("passings"), count.toLongLong()}});
}

WebReply WebApi::passings(const QUrlQuery &query)
{
    qint64 after = 0;
    if (query.hasQueryItem(QStringLiteral("after"))) {
        const auto v = wholeNumber(query.queryItemValue(QStringLiteral("after")));
        if (!v)
            return error(400, QStringLiteral("after には 0 以上の整数 (通過番号) を指定してください。"));
        after = *v;
    }
    int limit = kDefaultLimit;
    if (query.hasQueryItem(QStringLiteral("limit"))) {
        const auto v = wholeNumber(query.queryItemValue(QStringLiteral("limit")));
        if (!v || *v == 0)
            return error(400, QStringLiteral("limit には 1 以上の整数を指定してください。"));
        limit = int(std::min<qint64>(*v, kMaxLimit));
    }
    return json(passingsAfter(after, limit));
}

QJsonArray WebApi::passingsAfter(qint64 uc, int limit)
{
    const QueryText list = MeasurementQueries::passingList(m_source.membersOnly(), m_source.today());
    return rows(m_connection.db(), listAfter(list, uc, limit), kPassingFields);
}

qint64 WebApi::newestPassing()
{
    const QueryText list = MeasurementQueries::passingList(m_source.membersOnly(), m_source.today());
    // The list is newest first: its first row, read backwards through the
    // day's index, not the whole day.
    return selectValue(m_connection.db(), QStringLiteral("select uc from (") + list.sql + QStringLiteral(") limit 1"),
                       list.binds)
        .toLongLong();
}

WebReply WebApi::rankings(const QUrlQuery &query, bool bests)
{
    using namespace ResultsQueries;
    const auto choice = choiceOf(query.queryItemValue(QStringLiteral("kind")));
    if (!choice)
        return error(400,
                     QStringLiteral("kind には lap, period, clap2, clap3, clap4, clap5 のどれかを指定してください。"));
    const QString cls = query.queryItemValue(QStringLiteral("class"), QUrl::FullyDecoded);
    if (cls.size() > kMaxClassLength)
        return error(400, QStringLiteral("class が長すぎます。"));
    const ResultsSelection selection{m_source.membersOnly(), m_source.today(), cls, {}, *choice};
    const QueryText shown = bests ? shownBests(selection) : shownRanking(selection);
    const int n = runLength(*choice);
    const QString run = QStringLiteral("L%1").arg(n);
    const Field tpid{QStringLiteral("tpid"), QStringLiteral("tpid")};
    const Field name{QStringLiteral("name"), QStringLiteral("uname")};
    const Field clas{QStringLiteral("class"), QStringLiteral("clas")};
    const QSqlDatabase db = m_connection.db();

    if (!bests) {
        // The upper grid of the results screen for the choice.
        if (*choice == Ranking::LapTime)
            return json(rows(db, shown,
                             {tpid,
                              name,
                              {QStringLiteral("ltime"), QStringLiteral("ltime")},
                              {QStringLiteral("ltimev"), QStringLiteral("ltimev"), true},
                              {QStringLiteral("lap"), QStringLiteral("lap"), true},
                              {QStringLiteral("ptime"), QStringLiteral("ptime")},
                              clas,
                              {QStringLiteral("del"), QStringLiteral("del")}}));
        if (*choice == Ranking::PeriodTime)
            return json(rows(db, shown,
                             {tpid,
                              name,
                              {QStringLiteral("lap"), QStringLiteral("lap"), true},
                              {QStringLiteral("ttime"), QStringLiteral("ttime")},
                              {QStringLiteral("ttimev"), QStringLiteral("ttimev"), true},
                              {QStringLiteral("ptime"), QStringLiteral("ptime")},
                              clas,
                              {QStringLiteral("del"), QStringLiteral("delpe")}}));
        return json(rows(db, shown,
                         {tpid,
                          name,
                          {QStringLiteral("time"), run + QStringLiteral("Time")},
                          {QStringLiteral("timev"), run + QStringLiteral("Timev"), true},
                          {QStringLiteral("laps"), QStringLiteral("CLAP")},
                          clas,
                          {QStringLiteral("ptime"), QStringLiteral("ptime")}}));
    }
    // The lower grid.
    if (*choice == Ranking::LapTime)
        return json(rows(db, shown,
                         {tpid,
                          name,
                          {QStringLiteral("ltime"), QStringLiteral("blapt")},
                          {QStringLiteral("ltimev"), QStringLiteral("blapv"), true},
                          {QStringLiteral("lap"), QStringLiteral("blap"), true},
                          {QStringLiteral("ptime"), QStringLiteral("blappt")},
                          clas}));
    if (*choice == Ranking::PeriodTime)
        return json(rows(db, shown,
                         {tpid,
                          name,
                          {QStringLiteral("lap"), QStringLiteral("lap"), true},
                          {QStringLiteral("ttime"), QStringLiteral("periodt")},
                          {QStringLiteral("ttimev"), QStringLiteral("periodtv"), true},
                          {QStringLiteral("ptime"), QStringLiteral("periptime")},
                          clas}));
    QJsonArray out;
    eachRow(db, shown, [&](const QSqlRecord &rec) {
        const qint64 v = rec.value(run + QStringLiteral("Timev")).toLongLong();
        out.append(QJsonObject{{QStringLiteral("tpid"), valueOf(rec, tpid)},
                               {QStringLiteral("name"), valueOf(rec, name)},
                               {QStringLiteral("time"), rec.value(run + QStringLiteral("Time")).toString()},
                               {QStringLiteral("timev"), v},
                               {QStringLiteral("laps"), rec.value(run + QStringLiteral("Lap")).toString()},
                               {QStringLiteral("class"), valueOf(rec, clas)},
                               {QStringLiteral("average"), averageLapText(v, n)}});
    });
    return json(out);
}

void WebApi::forgetOldTries()
{
    m_tries.removeIf([this](const auto &it) {
        const Tries &t = it.value();
        return !t.lockedSince.isValid() || t.lockedSince.elapsed() >= m_waitMs;
    });
}

WebReply WebApi::riderLaps(const QString &tpid, const QByteArray &password, const QString &client)
{
    const bool members = m_source.membersOnly();
    std::optional<Rider> rider;
    if (tpid.size() <= kMaxTpidLength)
        rider = RiderRegistry(m_connection.db()).find(tpid);
    if (!rider || rider->kdp != u"0" || (members && rider->payd != u"Y"))
        return error(404, QStringLiteral("このライダーは表示できません。"));

    const QString stored = riderPassword(m_connection.db(), tpid);
    if (!stored.isEmpty()) {
        // Per address too: someone guessing from his phone must not lock the
        // rider out of his own page on his.
        const std::pair key{tpid, client};
        if (m_tries.size() >= kMaxTriesKept)
            forgetOldTries();
        Tries &t = m_tries[key];
        if (t.lockedSince.isValid()) {
            if (t.lockedSince.elapsed() < m_waitMs)
                return error(
                    429, QStringLiteral("パスワードを3回間違えました。しばらく待ってからもう一度入力してください。"));
            t = {};
        }
        if (password.isNull())
            return error(403, QStringLiteral("このライダーのラップを見るにはパスワードが必要です。"));
        if (QString::fromUtf8(password) != stored) {
            if (++t.wrong >= kTriesBeforeWait)
                t.lockedSince.start();
            return error(403, QStringLiteral("パスワードが違います。"));
        }
        m_tries.remove(key);
    }
    const QueryText list = MeasurementQueries::passingList(members, m_source.today());
    return json(rows(m_connection.db(), listAfter(list, 0, std::numeric_limits<int>::max(), tpid), kPassingFields));
}
