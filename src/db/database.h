#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// Connections to DATA_DIR/Lapdesk.db. The program's own is named "DB";
// others (a web view, a test peeking beside the program) get names of their own.
namespace Database {

inline constexpr char kConnectionName[] = "DB";
inline constexpr char kFileName[] = "Lapdesk.db";

// Opens (creating when missing) the database in dataDir under the connection
// name: the folder and the file the user's alone, WAL journal,
// synchronous=FULL, and in a database not yet upgraded the installed tables
// `practice` and `puser` when they are not there yet. A database file that is
// no regular file is refused. Throws DbError on failure.
QSqlDatabase open(const QString &dataDir, const QString &connectionName = QLatin1String(kConnectionName));

// The database file of dataDir.
QString filePath(const QString &dataDir);

// Why the database file of dataDir cannot hold the day (it is a device, a
// folder, a link to /dev/null...), or empty when it is a regular file or not
// there yet.
QString fileProblem(const QString &dataDir);

// What `pragma integrity_check` finds wrong, at most `limit` lines; empty
// when the file is sound. Throws DbError when the check itself cannot run.
QStringList damage(const QSqlDatabase &db, int limit = 5);

// Closes and forgets the connection (all queries on it must be gone).
void close(const QString &connectionName = QLatin1String(kConnectionName));

// The tables as an installation brings them (`practice`, `puser`), where missing.
void createInstalledTables(const QSqlDatabase &db);

// The indexes of the hot paths; tables that do not exist yet are skipped.
void ensureIndexes(const QSqlDatabase &db);

// The program's own tables beside the documented layout: `sighting` keeps
// the passings that stored no row (a transponder nobody owned, a rider not
// counted), so that a replay or the journal's healing knows they were seen; `passinghealth` the decoder's
// hits and strength of each stored passing, by its `uc`.
void ensureOwnTables(const QSqlDatabase &db);

bool tableExists(const QSqlDatabase &db, const QString &table);

} // namespace Database

// A connection open for the lifetime of the object: opened by the constructor
// (throws DbError), closed and forgotten by the destructor. Whatever holds
// queries on it must be destroyed first.
class DatabaseConnection {
public:
    explicit DatabaseConnection(const QString &dataDir, QString name = QLatin1String(Database::kConnectionName));
    ~DatabaseConnection();
    DatabaseConnection(const DatabaseConnection &) = delete;
    DatabaseConnection &operator=(const DatabaseConnection &) = delete;

    QSqlDatabase db() const { return m_db; }
    const QString &name() const { return m_name; }

private:
    QString m_name;
    QSqlDatabase m_db;
};
