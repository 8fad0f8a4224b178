#include "riders/riderregistry.h"

#include <QSqlQuery>

namespace {

const QString kColumns = QStringLiteral("tpid,uname,unamek,tpno,syori,payd,clas,kdp,ksound");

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

QVariantList values(const Rider &r)
{
    return {r.tpid, r.uname, r.unamek, r.tpno, r.syori, r.payd, r.clas, r.kdp, r.ksound};
}

} // namespace

RiderRegistry::RiderRegistry(QSqlDatabase db) : m_db(db), m_sql(std::move(db)) {}

std::optional<Rider> RiderRegistry::find(const QString &tpid) const
{
    QSqlQuery &q =
        m_sql.exec(QStringLiteral("select ") + kColumns + QStringLiteral(" from puser where tpid=?"), {tpid});
    std::optional<Rider> r;
    if (q.next())
        r = riderFrom(q);
    q.finish();
    return r;
}

void RiderRegistry::addUnregistered(const QString &tpid)
{
    m_sql.exec(QStringLiteral("insert into puser (tpid,kdp,ksound,syori,payd) values (?,'0','0','N','N')"), {tpid});
}

void RiderRegistry::insertOrUpdate(const Rider &rider)
{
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
    return q.numRowsAffected() > 0;
}

bool RiderRegistry::insertOrClaimUnnamed(const Rider &rider)
{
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
    m_sql.exec(QStringLiteral("delete from puser where tpid=?"), {tpid});
}

QList<Rider> RiderRegistry::search(const QString &text, bool onlyUnregistered) const
{
    const QString pattern = likeContaining(text);
    QSqlQuery q =
        execSql(m_db,
                QStringLiteral("select ") + kColumns +
                    QStringLiteral(" from puser where (uname like ? escape '\\' or unamek like ? escape "
                                   "'\\' or tpid like ? escape '\\')") +
                    (onlyUnregistered ? QStringLiteral(" and uname=''") : QString()) + QStringLiteral(" order by tpid"),
                {pattern, pattern, pattern});
    QList<Rider> out;
    while (q.next())
        out.append(riderFrom(q));
    return out;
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
    return membersOnly ? QStringLiteral("a.tpid=b.tpid and kdp='0' and b.payd='Y'")
                       : QStringLiteral("a.tpid=b.tpid and kdp='0'");
}
