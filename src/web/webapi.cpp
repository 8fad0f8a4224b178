#include "web/webapi.h"

#include "db/datekey.h"
#include "db/sql.h"
#include "health/healthqueries.h"
#include "queries/displayqueries.h"
#include "riders/riderpassword.h"
#include "riders/riderregistry.h"
#include "web/weblanguage.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>
#include <limits>

using ResultsQueries::Ranking;

namespace {

// Why a request is refused, thrown from anywhere below `get`, which turns it
// into the reply.
struct Refusal {
    enum Kind {
        BadRequest,  // a parameter out of its range
        Forbidden,   // a rider's password missing or wrong
        NotFound,    // no such address, or a rider not shown
        TooMany,     // a rider's password locked for the address
        Unavailable, // the database cannot be read just now
    };
    Kind kind;
    const char *message; // marked for translation in the context "WebApi"
};

// The one place a refusal becomes an HTTP status.
int statusOf(Refusal::Kind kind)
{
    switch (kind) {
    case Refusal::BadRequest:
        return 400;
    case Refusal::Forbidden:
        return 403;
    case Refusal::NotFound:
        return 404;
    case Refusal::TooMany:
        return 429;
    case Refusal::Unavailable:
        break;
    }
    return 503;
}

WebReply json(const QJsonValue &v, int status = 200)
{
    WebReply r;
    r.status = status;
    r.body = v.isArray() ? QJsonDocument(v.toArray()).toJson(QJsonDocument::Compact)
                         : QJsonDocument(v.toObject()).toJson(QJsonDocument::Compact);
    return r;
}

[[noreturn]] void refuse(Refusal::Kind kind, const char *message)
{
    throw Refusal{kind, message};
}

// A JSON key and the column it comes from; numeric columns become numbers.
struct Field {
    QString key;
    QString column;
    bool number = false;
};

Field textField(const char *key, const QString &column)
{
    return {QString::fromLatin1(key), column};
}

Field numberField(const char *key, const QString &column)
{
    return {QString::fromLatin1(key), column, true};
}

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
    numberField("uc", QStringLiteral("uc")),       textField("tpid", QStringLiteral("tpid")),
    textField("tpno", QStringLiteral("tpno")),     textField("name", QStringLiteral("uname")),
    textField("class", QStringLiteral("clas")),    numberField("lap", QStringLiteral("lap")),
    textField("ltime", QStringLiteral("ltime")),   numberField("ltimev", QStringLiteral("ltimev")),
    textField("ttime", QStringLiteral("ttime")),   textField("ptime", QStringLiteral("ptime")),
    textField("period", QStringLiteral("period")), textField("del", QStringLiteral("del")),
};

// The keys every ranking row starts with.
const Field kTpid = textField("tpid", QStringLiteral("tpid"));
const Field kName = textField("name", QStringLiteral("uname"));
const Field kClass = textField("class", QStringLiteral("clas"));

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

std::optional<qint64> wholeNumber(const QString &text)
{
    bool ok = false;
    const qint64 v = text.toLongLong(&ok);
    if (!ok || v < 0 || text.startsWith(u'+'))
        return std::nullopt;
    return v;
}

// The parameter `name` as a whole number of at least `least`; `absent`
// without it.
qint64 wholeParameter(const QUrlQuery &query, const QString &name, qint64 absent, qint64 least, const char *refusal)
{
    if (!query.hasQueryItem(name))
        return absent;
    const auto v = wholeNumber(query.queryItemValue(name));
    if (!v || *v < least)
        refuse(Refusal::BadRequest, refusal);
    return *v;
}

// `kind`: "lap", "period" or "clap2".."clap5", the results screen's choice.
Ranking rankingOf(const QString &kind)
{
    if (kind == u"lap")
        return Ranking::LapTime;
    if (kind == u"period")
        return Ranking::PeriodTime;
    if (kind.size() == 5 && kind.startsWith(u"clap") && kind.at(4) >= u'2' && kind.at(4) <= u'5')
        return ResultsQueries::runOf(kind.at(4).digitValue());
    refuse(
        Refusal::BadRequest,
        QT_TRANSLATE_NOOP("WebApi", "kind には lap, period, clap2, clap3, clap4, clap5 のどれかを指定してください。"));
}

// The columns of a run of n laps: "L3Time", "L3Timev", "L3Lap".
QString runColumn(int n, const char *suffix)
{
    return QStringLiteral("L%1%2").arg(n).arg(QLatin1String(suffix));
}

constexpr int kMaxClassLength = 64;
constexpr int kMaxTpidLength = 32;

} // namespace

WebApi::WebApi(const QString &dataDir, WebSource source, const QString &connectionName)
    : m_connection(dataDir, connectionName), m_source(std::move(source))
{
}

WebReply WebApi::get(const QString &path, const QUrlQuery &query, const QByteArray &password, const QString &client,
                     const QString &language)
{
    const auto error = [&language](const char *message) {
        return QJsonObject{{QStringLiteral("error"), WebLanguage::translate(language, "WebApi", message)}};
    };
    try {
        return json(answer(path, query, password, client));
    } catch (const Refusal &r) {
        return json(error(r.message), statusOf(r.kind));
    } catch (const DbError &) {
        return json(error(QT_TRANSLATE_NOOP("WebApi",
                                            "データベースを読めませんでした。少し待ってからもう一度お試しください。")),
                    statusOf(Refusal::Unavailable));
    }
}

QJsonValue WebApi::answer(const QString &path, const QUrlQuery &query, const QByteArray &password,
                          const QString &client)
{
    if (path == u"/api/day")
        return day();
    if (path == u"/api/passings")
        return passings(query);
    if (path == u"/api/rankings")
        return ranking(selection(query));
    if (path == u"/api/bests")
        return bests(selection(query));
    static const QString riders = QStringLiteral("/api/riders/");
    static const QString laps = QStringLiteral("/laps");
    if (path.startsWith(riders) && path.endsWith(laps) && path.size() > riders.size() + laps.size()) {
        const QString tpid = path.mid(riders.size(), path.size() - riders.size() - laps.size());
        if (!tpid.contains(u'/'))
            return riderLaps(tpid, password, client);
    }
    refuse(Refusal::NotFound, QT_TRANSLATE_NOOP("WebApi", "ページが見つかりません。"));
}

// GET /api/day: {"date": "2026-12-11", "decoder": {"connected", "lastRecordMs"
// (-1: nothing yet)}, "passings": the count of the day's visible passings}.
QJsonObject WebApi::day()
{
    const QDate today = m_source.today();
    const QueryText list = MeasurementQueries::passingList(m_source.membersOnly(), today);
    const QVariant count =
        selectValue(m_connection.db(), QStringLiteral("select count(*) from (") + list.sql + u')', list.binds);
    QJsonObject decoder{{QStringLiteral("connected"), m_source.decoderConnected()},
                        {QStringLiteral("lastRecordMs"), m_source.msSinceLastRecord()}};
    return {{QStringLiteral("date"), today.toString(Qt::ISODate)},
            {QStringLiteral("decoder"), decoder},
            {QStringLiteral("passings"), count.toLongLong()}};
}

// GET /api/passings?after=<uc, 0>&limit=<1.., 100, at most 1000>: the day's
// visible passings after `after`, oldest first, each with "uc", "tpid",
// "tpno", "name", "class", "lap", "ltime", "ltimev", "ttime", "ptime",
// "period", "del".
QJsonArray WebApi::passings(const QUrlQuery &query)
{
    const qint64 after =
        wholeParameter(query, QStringLiteral("after"), 0, 0,
                       QT_TRANSLATE_NOOP("WebApi", "after には 0 以上の整数 (通過番号) を指定してください。"));
    const qint64 limit = wholeParameter(query, QStringLiteral("limit"), kDefaultLimit, 1,
                                        QT_TRANSLATE_NOOP("WebApi", "limit には 1 以上の整数を指定してください。"));
    return passingsAfter(after, int(std::min<qint64>(limit, kMaxLimit)));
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

// ?kind=lap|period|clap2..clap5&class=<text, at most 64; none: every class>
// of /api/rankings and /api/bests, as the results screen would choose.
ResultsSelection WebApi::selection(const QUrlQuery &query) const
{
    const Ranking ranking = rankingOf(query.queryItemValue(QStringLiteral("kind")));
    const QString cls = query.queryItemValue(QStringLiteral("class"), QUrl::FullyDecoded);
    if (cls.size() > kMaxClassLength)
        refuse(Refusal::BadRequest, QT_TRANSLATE_NOOP("WebApi", "class が長すぎます。"));
    return {m_source.membersOnly(), m_source.today(), cls, {}, ranking};
}

// GET /api/rankings: the upper grid of the results screen for the kind.
QJsonArray WebApi::ranking(const ResultsSelection &s)
{
    switch (s.ranking) {
    case Ranking::LapTime:
        return lapRanking(s);
    case Ranking::PeriodTime:
        return periodRanking(s);
    default:
        return runRanking(s);
    }
}

// GET /api/bests: the lower grid of the results screen for the kind.
QJsonArray WebApi::bests(const ResultsSelection &s)
{
    switch (s.ranking) {
    case Ranking::LapTime:
        return bestLaps(s);
    case Ranking::PeriodTime:
        return periodResults(s);
    default:
        return runBests(s);
    }
}

// kind=lap: "tpid", "name", "ltime", "ltimev", "lap", "ptime", "class", "del".
QJsonArray WebApi::lapRanking(const ResultsSelection &s)
{
    return rows(m_connection.db(), ResultsQueries::shownRanking(s),
                {kTpid, kName, textField("ltime", QStringLiteral("ltime")),
                 numberField("ltimev", QStringLiteral("ltimev")), numberField("lap", QStringLiteral("lap")),
                 textField("ptime", QStringLiteral("ptime")), kClass, textField("del", QStringLiteral("del"))});
}

// kind=period: "tpid", "name", "lap", "ttime", "ttimev", "ptime", "class",
// "del" (the period's mark).
QJsonArray WebApi::periodRanking(const ResultsSelection &s)
{
    return rows(m_connection.db(), ResultsQueries::shownRanking(s),
                {kTpid, kName, numberField("lap", QStringLiteral("lap")), textField("ttime", QStringLiteral("ttime")),
                 numberField("ttimev", QStringLiteral("ttimev")), textField("ptime", QStringLiteral("ptime")), kClass,
                 textField("del", QStringLiteral("delpe"))});
}

// kind=clapN: "tpid", "name", "time", "timev", "laps" ("3-5"), "class", "ptime".
QJsonArray WebApi::runRanking(const ResultsSelection &s)
{
    const int n = ResultsQueries::runLength(s.ranking);
    return rows(m_connection.db(), ResultsQueries::shownRanking(s),
                {kTpid, kName, textField("time", runColumn(n, "Time")), numberField("timev", runColumn(n, "Timev")),
                 textField("laps", QStringLiteral("CLAP")), kClass, textField("ptime", QStringLiteral("ptime"))});
}

// Bests, kind=lap: "tpid", "name", "ltime", "ltimev", "lap", "ptime", "class".
QJsonArray WebApi::bestLaps(const ResultsSelection &s)
{
    return rows(m_connection.db(), ResultsQueries::shownBests(s),
                {kTpid, kName, textField("ltime", QStringLiteral("blapt")),
                 numberField("ltimev", QStringLiteral("blapv")), numberField("lap", QStringLiteral("blap")),
                 textField("ptime", QStringLiteral("blappt")), kClass});
}

// Bests, kind=period: "tpid", "name", "lap", "ttime", "ttimev", "ptime", "class".
QJsonArray WebApi::periodResults(const ResultsSelection &s)
{
    return rows(m_connection.db(), ResultsQueries::shownBests(s),
                {kTpid, kName, numberField("lap", QStringLiteral("lap")), textField("ttime", QStringLiteral("periodt")),
                 numberField("ttimev", QStringLiteral("periodtv")), textField("ptime", QStringLiteral("periptime")),
                 kClass});
}

// Bests, kind=clapN: "tpid", "name", "time", "timev", "laps", "class",
// "average" (the run's average lap).
QJsonArray WebApi::runBests(const ResultsSelection &s)
{
    const int n = ResultsQueries::runLength(s.ranking);
    QJsonArray out;
    eachRow(m_connection.db(), ResultsQueries::shownBests(s), [&](const QSqlRecord &rec) {
        const qint64 v = rec.value(runColumn(n, "Timev")).toLongLong();
        out.append(QJsonObject{{QStringLiteral("tpid"), valueOf(rec, kTpid)},
                               {QStringLiteral("name"), valueOf(rec, kName)},
                               {QStringLiteral("time"), rec.value(runColumn(n, "Time")).toString()},
                               {QStringLiteral("timev"), v},
                               {QStringLiteral("laps"), rec.value(runColumn(n, "Lap")).toString()},
                               {QStringLiteral("class"), valueOf(rec, kClass)},
                               {QStringLiteral("average"), ResultsQueries::averageLapText(v, n)}});
    });
    return out;
}

void WebApi::forgetOldTries()
{
    m_tries.removeIf([this](const auto &it) {
        const Tries &t = it.value();
        return !t.lockedSince.isValid() || t.lockedSince.elapsed() >= m_waitMs;
    });
}

// GET /api/riders/<tpid>/laps, header X-Rider-Password when the rider set
// one: the rider's passings of the day as /api/passings gives them. 404 for
// a rider not shown, 403 for a missing or wrong password, 429 while locked.
QJsonArray WebApi::riderLaps(const QString &tpid, const QByteArray &password, const QString &client)
{
    const bool members = m_source.membersOnly();
    std::optional<Rider> rider;
    if (tpid.size() <= kMaxTpidLength)
        rider = RiderRegistry(m_connection.db()).find(tpid);
    if (!rider || rider->kdp != u"0" || (members && rider->payd != u"Y"))
        refuse(Refusal::NotFound, QT_TRANSLATE_NOOP("WebApi", "このライダーは表示できません。"));
    checkPassword(tpid, password, client);
    const QueryText list = MeasurementQueries::passingList(members, m_source.today());
    QJsonArray laps =
        rows(m_connection.db(), listAfter(list, 0, std::numeric_limits<int>::max(), tpid), kPassingFields);
    // "通過漏れ?": a lap that looks like two, for the rider to see as staff do.
    const QSet<int> missed = HealthQueries::missedPassings(m_connection.db(), m_source.today(),
                                                           m_source.maxLapMs ? m_source.maxLapMs() : 0, tpid);
    for (QJsonValueRef v : laps) {
        QJsonObject lap = v.toObject();
        if (missed.contains(lap.value(QLatin1String("uc")).toInt())) {
            lap.insert(QStringLiteral("missed"), true);
            v = lap;
        }
    }
    return laps;
}

// Refuses a rider's page without his password; three wrong ones in a row
// from an address lock it there for the wait.
void WebApi::checkPassword(const QString &tpid, const QByteArray &password, const QString &client)
{
    const QString stored = riderPassword(m_connection.db(), tpid);
    if (stored.isEmpty())
        return;
    // Per address too: someone guessing from his phone must not lock the
    // rider out of his own page on his.
    const std::pair key{tpid, client};
    if (m_tries.size() >= kMaxTriesKept)
        forgetOldTries();
    Tries &t = m_tries[key];
    if (t.lockedSince.isValid()) {
        if (t.lockedSince.elapsed() < m_waitMs)
            refuse(Refusal::TooMany,
                   QT_TRANSLATE_NOOP("WebApi",
                                     "パスワードを3回間違えました。しばらく待ってからもう一度入力してください。"));
        t = {};
    }
    // Guesses spread over many addresses still add up for the rider.
    RiderTries &r = m_riderTries[tpid];
    if (r.lockedSince.isValid()) {
        if (r.lockedSince.elapsed() < (qint64(m_waitMs) << std::min(r.waits - 1, 10)))
            refuse(Refusal::TooMany, QT_TRANSLATE_NOOP("WebApi", "このライダーのパスワードが何度も間違えられました。"
                                                                 "しばらく待ってからもう一度入力してください。"));
        r.lockedSince.invalidate();
        r.wrong = 0;
    }
    if (password.isNull())
        refuse(Refusal::Forbidden, QT_TRANSLATE_NOOP("WebApi", "このライダーのラップを見るにはパスワードが必要です。"));
    if (QString::fromUtf8(password) != stored) {
        if (++t.wrong >= kTriesBeforeWait)
            t.lockedSince.start();
        if (++r.wrong >= kRiderTriesBeforeWait) {
            ++r.waits;
            r.lockedSince.start();
        }
        refuse(Refusal::Forbidden, QT_TRANSLATE_NOOP("WebApi", "パスワードが違います。"));
    }
    m_tries.remove(key);
    m_riderTries.remove(tpid);
}
