#pragma once

#include <QSqlDatabase>
#include <QString>

// The one connection "DB" to DATA_DIR/Lapdesk.db.
namespace Database {

inline constexpr char kConnectionName[] = "DB";
inline constexpr char kFileName[] = "Lapdesk.db";

// Opens (creating when missing) the database in dataDir under the connection
// name "DB": WAL journal, synchronous=FULL, and the installed tables `practice`
// and `puser` when they are not there yet. Throws DbError on failure.
QSqlDatabase open(const QString &dataDir);

// Closes and forgets the connection "DB" (all queries on it must be gone).
void close();

// The indexes of the hot paths; tables that do not exist yet are skipped.
void ensureIndexes(const QSqlDatabase &db);

bool tableExists(const QSqlDatabase &db, const QString &table);

} // namespace Database
