#pragma once

#include <QSqlDatabase>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>

// A data folder of its own with the connection "DB" open on it; closed and
// removed again when the fixture goes.
class TestDb {
public:
    TestDb();
    ~TestDb();
    TestDb(const TestDb &) = delete;
    TestDb &operator=(const TestDb &) = delete;

    QSqlDatabase db() const { return m_db; }
    QString dir() const { return m_dir.path(); }
    void reopen();
    // Closed, the file (its path given) changed by `change`, opened again.
    void reopenAfter(const std::function<void(const QString &file)> &change);

    // Column names of a table, in their order.
    QStringList columns(const QString &table) const;
    QStringList tables() const;
    int count(const QString &sql) const;
    void exec(const QString &sql, const QVariantList &binds = {}) const;

private:
    QTemporaryDir m_dir;
    QSqlDatabase m_db;
};
