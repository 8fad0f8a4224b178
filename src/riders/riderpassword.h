#pragma once

#include <QSqlDatabase>
#include <QString>

// The rider's own password (`puser.passw`) that the rider pages ask before
// showing a rider's laps; empty when none is set or the rider is unknown.
// Throws DbError.
QString riderPassword(const QSqlDatabase &db, const QString &tpid);
