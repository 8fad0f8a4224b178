/*
 * Reads one rider's stored `passw` from `puser` by tpid.
 */
#include "riders/riderpassword.h"

#include "db/sql.h"

QString riderPassword(const QSqlDatabase &db, const QString &tpid)
{
    return selectValue(db, QStringLiteral("select passw from puser where tpid=?"), {tpid}).toString();
}
