#pragma once

#include <QSqlDatabase>

// Everything written between construction and commit() lands together or not
// at all. Built on savepoints, so a transaction may open inside another one
// (the outermost decides what reaches the disk). Without commit() the
// destructor rolls back. Throws DbError when the database refuses.
class Transaction {
public:
    explicit Transaction(QSqlDatabase db);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    void commit();

private:
    QSqlDatabase m_db;
    QString m_name;
    bool m_open = true;
};
