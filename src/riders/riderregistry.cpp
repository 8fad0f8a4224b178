/*
 * Reads and writes rider rows of `puser`, and the English reading kept in `riderextra`, through
 * RiderRegistry. Single-statement calls go through the shared prepared-statement cache `m_sql`;
 * readers call `finish` on the shared query once they have read it. Saves that touch several
 * tables use `execSql` on `m_db` inside a Transaction and call `commit` only after every step.
 * Flags are written through RiderRules so `kdp` and `ksound` hold '0' or '1'. The static members
 * give the grids SQL fragments that share the search and visibility conditions used here.
 */
#include "riders/riderregistry.h"

#include "db/datekey.h"
#include "db/dayarchive.h"
#include "db/transaction.h"
#include "riders/riderrules.h"

#include <QSqlQuery>

namespace {

// `riderFrom` reads by position 0 to 8 and `values` binds in the same order, so a change here must
// change both and the nine placeholders of every insert.
const QString kColumns = QStringLiteral("tpid,uname,unamek,tpno,syori,payd,clas,kdp,ksound");

// Expects a row selected with `kColumns`. `tpno` stays a QVariant, so a null number remains null
// instead of becoming 0.
Rider riderFrom(const QSqlQuery &q)
{
    Rider r;
    r.tpid = q.value(0).toString();
    r.uname = q.value(1).toString();
    r.unamek = q.value(2).toString();
    r.tpno = q.value(3);
    r.syori = q.value(4).toString();
    r.payd = q.value(5).toString();
    r.clas = q.value(6).toString();
    r.kdp = q.value(7).toString();
    r.ksound = q.value(8).toString();
    return r;
}

// `kdp` and `ksound` pass through `flagText`, so anything but '1' is bound as '0'; for example, an
// empty `kdp` is stored '0'.
QVariantList values(const Rider &r)
{
    return {r.tpid,
            r.uname,
            r.unamek,
            r.tpno,
            r.syori,
            r.payd,
            r.clas,
            RiderRules::flagText(r.kdp),
            RiderRules::flagText(r.ksound)};
}

// A name added by the decoder is '' (the column default); an imported
// rider may have none at all.
QString searchCondition(bool onlyUnregistered)
{
    // Three placeholders, all filled with the same pattern by `searchBinds`, with backslash named
    // as the LIKE escape character. `coalesce` makes a null `uname` and '' both count as
    // unregistered.
    return QStringLiteral("(uname like ? escape '\\' or unamek like ? escape '\\' or tpid like ? escape '\\')") +
           (onlyUnregistered ? QStringLiteral(" and coalesce(uname,'')=''") : QString());
}

} // namespace

// `m_db` serves `execSql` and transactions; `m_sql` prepares statements on the same connection.
RiderRegistry::RiderRegistry(QSqlDatabase db) : m_db(db), m_sql(std::move(db)) {}

std::optional<Rider> RiderRegistry::find(const QString &tpid) const
{
    QSqlQuery &q =
        m_sql.exec(QStringLiteral("select ") + kColumns + QStringLiteral(" from puser where tpid=?"), {tpid});
    std::optional<Rider> r;
    if (q.next())
        r = riderFrom(q);
    // Releases the shared query's result so the next `exec` of this statement starts clean.
    q.finish();
    return r;
}

// Checks `puser` first, then today's and the archive's passings. `limit 1` stops at the first
// passing found, and the table names come only from the fixed list.
bool RiderRegistry::isKnown(const QString &tpid) const
{
    if (find(tpid))
        return true;
    for (const char *table : {"practice", "practice2"}) {
        QSqlQuery &q = m_sql.exec(
            QStringLiteral("select 1 from ") + QLatin1String(table) + QStringLiteral(" where tpid=? limit 1"), {tpid});
        const bool found = q.next();
        q.finish();
        if (found)
            return true;
    }
    return false;
}

void RiderRegistry::addUnregistered(const QString &tpid)
{
    // `uname` is left to the column default. A tpid already present conflicts with the unique tpid
    // that the upserts below rely on, so this insert fails instead of resetting the row.
    m_sql.exec(QStringLiteral("insert into puser (tpid,kdp,ksound,syori,payd) values (?,'0','0','N','N')"), {tpid});
}

void RiderRegistry::insertOrUpdate(const Rider &rider)
{
    // A new row takes the defaults of the unlisted columns; an existing row keeps them, because
    // the update sets only the eight listed ones.
    m_sql.exec(QStringLiteral("insert into puser (") + kColumns +
                   QStringLiteral(") values (?,?,?,?,?,?,?,?,?) on conflict(tpid) do update set uname=excluded.uname,"
                                  "unamek=excluded.unamek,tpno=excluded.tpno,syori=excluded.syori,"
                                  "payd=excluded.payd,clas=excluded.clas,kdp=excluded.kdp,ksound=excluded.ksound"),
               values(rider));
}

bool RiderRegistry::insertIfMissing(const Rider &rider)
{
    QSqlQuery &q = m_sql.exec(QStringLiteral("insert or ignore into puser (") + kColumns +
                                  QStringLiteral(") values (?,?,?,?,?,?,?,?,?)"),
                              values(rider));
    // 0 when "or ignore" skipped an existing tpid, 1 when the row was added.
    return q.numRowsAffected() > 0;
}

bool RiderRegistry::insertOrClaimUnnamed(const Rider &rider)
{
    // The `where` on the update turns the conflict into a no-op when the stored `uname` is
    // non-empty, so a named rider gives 0 affected rows. A row with a null or '' name is
    // overwritten and gives 1.
    QSqlQuery &q = m_sql.exec(QStringLiteral("insert into puser (") + kColumns +
                                  QStringLiteral(") values (?,?,?,?,?,?,?,?,?) on conflict(tpid) do update set "
                                                 "uname=excluded.uname, unamek=excluded.unamek, tpno=excluded.tpno, "
                                                 "syori=excluded.syori, payd=excluded.payd, clas=excluded.clas, "
                                                 "kdp=excluded.kdp, ksound=excluded.ksound "
                                                 "where coalesce(puser.uname,'')=''"),
                              values(rider));
    return q.numRowsAffected() > 0;
}

void RiderRegistry::remove(const QString &tpid)
{
    // Not in a transaction: the `puser` row stays deleted even when the second delete fails.
    m_sql.exec(QStringLiteral("delete from puser where tpid=?"), {tpid});
    try {
        m_sql.exec(QStringLiteral("delete from riderextra where tpid=?"), {tpid});
    } catch (const DbError &) {
        // A database not yet brought to the current layout holds no readings.
    }
}

QString RiderRegistry::englishReading(const QString &tpid) const
{
    // Any DbError, such as a missing table, yields an empty reading. A stored reading is trimmed
    // before it is returned.
    try {
        QSqlQuery &q = m_sql.exec(QStringLiteral("select readingen from riderextra where tpid=?"), {tpid});
        const QString reading = q.next() ? q.value(0).toString().trimmed() : QString();
        q.finish();
        return reading;
    } catch (const DbError &) {
        return {};
    }
}

void RiderRegistry::setEnglishReading(const QString &tpid, const QString &reading)
{
    // Trimming first makes a whitespace-only reading delete the row instead of storing blanks.
    const QString r = reading.trimmed();
    if (r.isEmpty())
        m_sql.exec(QStringLiteral("delete from riderextra where tpid=?"), {tpid});
    else
        m_sql.exec(QStringLiteral("insert into riderextra (tpid,readingen) values (?,?) "
                                  "on conflict(tpid) do update set readingen=excluded.readingen"),
                   {tpid, r});
}

QList<Rider> RiderRegistry::search(const QString &text, bool onlyUnregistered) const
{
    // Uses a local query instead of the shared cache, so the loop below is not disturbed by other
    // statements. It has the same condition and order as `searchSql`, so the grid and this list
    // agree for the same text.
    QSqlQuery q = execSql(m_db,
                          QStringLiteral("select ") + kColumns + QStringLiteral(" from puser where ") +
                              searchCondition(onlyUnregistered) + QStringLiteral(" order by tpid"),
                          searchBinds(text));
    QList<Rider> out;
    while (q.next())
        out.append(riderFrom(q));
    return out;
}

QString RiderRegistry::searchSql(bool onlyUnregistered)
{
    return QStringLiteral("select * from puser where ") + searchCondition(onlyUnregistered) +
           QStringLiteral(" order by tpid");
}

QVariantList RiderRegistry::searchBinds(const QString &text)
{
    // One pattern is bound three times: name, reading, tpid.
    const QString pattern = likeContaining(text);
    return {pattern, pattern, pattern};
}

bool RiderRegistry::save(const RiderEdit &e, const QList<QDate> &passingDays)
{
    // Returns before any transaction is opened, so nothing is written.
    if (e.tpid.isEmpty())
        return false;
    const QString yes = QStringLiteral("Y");
    const QString no = QStringLiteral("N");
    Transaction tx(m_db);
    // An empty flag is "ON" and is stored so.
    execSql(m_db,
            QStringLiteral("update puser set uname=?,unamek=?,tpno=?,clas=?,passw=?,syori=?,payd=?,"
                           "kdp=case kdp when '1' then '1' else '0' end,"
                           "ksound=case ksound when '1' then '1' else '0' end where tpid=?"),
            {e.uname, e.unamek, RiderRules::numberValue(e.tpno), e.clas, e.passw, e.syori ? yes : no, e.payd ? yes : no,
             e.tpid});
    // `sanka` carries its own copies of class and name, so they are rewritten with the rider's
    // row.
    execSql(m_db, QStringLiteral("update sanka set clas=?,uname=? where tpid=?"), {e.clas, e.uname, e.tpid});
    // For each given day, `correctDay` rewrites class and name on that rider's passings, matching
    // `pdate` in `DateKey::stored` form.
    for (const QDate &day : passingDays)
        DayArchive::correctDay(m_db, QStringLiteral("clas=?,uname=?"), {e.clas, e.uname},
                               QStringLiteral("tpid=? and pdate=?"), {e.tpid, DateKey::stored(day)});
    // No value leaves `riderextra` untouched; an empty string deletes the reading.
    if (e.englishReading)
        setEnglishReading(e.tpid, *e.englishReading);
    tx.commit();
    return true;
}

bool RiderRegistry::registerRider(const Registration &r)
{
    Transaction tx(m_db);
    // The count is taken inside the transaction, so the update-or-insert choice and the write
    // happen together. The update path leaves `passw`, `kdp` and `ksound` as stored; the insert
    // path sets both flags to '0'.
    const bool listed =
        selectValue(m_db, QStringLiteral("select count(*) from puser where tpid=?"), {r.tpid}).toInt() > 0;
    const QVariant number = RiderRules::numberValue(r.tpno);
    if (listed)
        execSql(m_db, QStringLiteral("update puser set uname=?,unamek=?,tpno=?,syori='Y',payd='Y',clas=? where tpid=?"),
                {r.uname, r.unamek, number, r.clas, r.tpid});
    else
        execSql(m_db,
                QStringLiteral("insert into puser (tpid,uname,unamek,tpno,syori,payd,clas,kdp,ksound) "
                               "values (?,?,?,?,'Y','Y',?,'0','0')"),
                {r.tpid, r.uname, r.unamek, number, r.clas});
    tx.commit();
    return listed;
}

void RiderRegistry::setAnnounced(const QList<QPair<QString, bool>> &ticks)
{
    Transaction tx(m_db);
    // All ticks land in one commit. A tpid with no row changes nothing.
    for (const auto &[tpid, on] : ticks)
        m_sql.exec(QStringLiteral("update puser set syori=? where tpid=?"),
                   {on ? QStringLiteral("Y") : QStringLiteral("N"), tpid});
    tx.commit();
}

std::optional<PersonalSettings> RiderRegistry::personal(const QString &tpid) const
{
    QSqlQuery q = execSql(m_db, QStringLiteral("select passw,kdp,ksound from puser where tpid=?"), {tpid});
    if (!q.next())
        return std::nullopt;
    // '1' gives 1; '0', '' and null give 0.
    return PersonalSettings{q.value(0).toString(), RiderRules::flagIndex(q.value(1).toString()),
                            RiderRules::flagIndex(q.value(2).toString())};
}

bool RiderRegistry::savePersonal(const QString &tpid, const PersonalSettings &p)
{
    // Item numbers are stored as text, for example 1 becomes "1".
    const QString kdp = QString::number(p.kdp);
    Transaction tx(m_db);
    const QSqlQuery rider = execSql(m_db, QStringLiteral("update puser set passw=?,kdp=?,ksound=? where tpid=?"),
                                    {p.passw, kdp, QString::number(p.ksound), tpid});
    // Returns before `commit`, so `sanka` is not touched.
    if (rider.numRowsAffected() < 1)
        return false;
    // Copies `kdp` to today's participants so hiding takes effect there too.
    execSql(m_db, QStringLiteral("update sanka set kdp=? where tpid=?"), {kdp, tpid});
    tx.commit();
    return true;
}

QString RiderRegistry::allRidersSql()
{
    return QStringLiteral("select * from puser order by tpid");
}

QString RiderRegistry::unregisteredRidersSql()
{
    return QStringLiteral("select * from puser where uname='' order by tpid");
}

QString RiderRegistry::visibleRidersTable()
{
    return QStringLiteral("puser b");
}

QString RiderRegistry::visibleRidersCondition(bool membersOnly)
{
    // Assumes passings aliased `a` and `visibleRidersTable`'s `puser b`; `payd='Y'` is added only
    // for members-only lists.
    return QStringLiteral("a.tpid=b.tpid and ") + shownCondition(QStringLiteral("b.kdp")) +
           (membersOnly ? QStringLiteral(" and b.payd='Y'") : QString());
}

QString RiderRegistry::shownCondition(const QString &kdpColumn)
{
    // Only '1' hides: an empty flag is "ON", as the rider's own settings show it.
    return QStringLiteral("coalesce(%1,'0')<>'1'").arg(kdpColumn);
}
