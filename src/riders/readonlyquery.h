#pragma once

#include <QSqlDatabase>
#include <QString>

class QSqlQueryModel;

// The registration page's statement box. The page is open to every rider at
// the track, so the box only reads: a statement that would change a table is
// refused by the database itself, and riders' passwords (`puser.passw`) read
// as nothing.
namespace ReadOnlyQuery {

// Runs `sql` into `model`, every row read. Empty on success, else why in
// Japanese; the model is then empty.
QString run(const QSqlDatabase &db, const QString &sql, QSqlQueryModel &model);

} // namespace ReadOnlyQuery
