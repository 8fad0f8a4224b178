#include "db/transaction.h"

#include "db/sql.h"

#include <atomic>

namespace {
std::atomic<quint64> g_serial{0};
}

Transaction::Transaction(QSqlDatabase db) : m_db(std::move(db)), m_name(QStringLiteral("tx%1").arg(++g_serial))
{
    execSql(m_db, QStringLiteral("savepoint ") + m_name);
}

Transaction::~Transaction()
{
    if (!m_open)
        return;
    try {
        execSql(m_db, QStringLiteral("rollback to ") + m_name);
        execSql(m_db, QStringLiteral("release ") + m_name);
    } catch (const DbError &) {
        // The database rolled back by itself (disk full, I/O error): nothing left to undo.
    }
}

void Transaction::commit()
{
    execSql(m_db, QStringLiteral("release ") + m_name);
    m_open = false;
}
