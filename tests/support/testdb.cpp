/*
 * Implements the TestDb fixture on top of Database. The constructor opens the database of the
 * temporary folder. The destructor, reopen and reopenAfter drop the held handle before
 * Database::close. The query helpers all run execSql on that one handle.
 */
#include "testdb.h"

#include "db/database.h"
#include "db/sql.h"

#include <QSqlQuery>

TestDb::TestDb()
{
    m_db = Database::open(m_dir.path());
}

TestDb::~TestDb()
{
    // Clearing m_db first means no handle still refers to the connection when it is closed.
    m_db = QSqlDatabase();
    Database::close();
}

void TestDb::reopen()
{
    m_db = QSqlDatabase();
    Database::close();
    m_db = Database::open(m_dir.path());
}

void TestDb::reopenAfter(const std::function<void(const QString &file)> &change)
{
    m_db = QSqlDatabase();
    Database::close();
    // The change runs while nothing is open, so it may rewrite or replace the file.
    change(Database::filePath(m_dir.path()));
    m_db = Database::open(m_dir.path());
}

QStringList TestDb::columns(const QString &table) const
{
    QSqlQuery q = execSql(m_db, QStringLiteral("select name from pragma_table_info(?)"), {table});
    QStringList names;
    while (q.next())
        names << q.value(0).toString();
    return names;
}

QStringList TestDb::tables() const
{
    QSqlQuery q =
        execSql(m_db, QStringLiteral("select name from sqlite_master where type='table' order by name collate nocase"));
    QStringList names;
    while (q.next())
        names << q.value(0).toString().toLower();
    return names;
}

int TestDb::count(const QString &sql) const
{
    // This reads the first value of the result, so sql is meant to be a single-value select such
    // as count(*).
    return selectValue(m_db, sql).toInt();
}

void TestDb::exec(const QString &sql, const QVariantList &binds) const
{
    execSql(m_db, sql, binds);
}
