#pragma once

#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>

#include <stdexcept>

class QSqlError;

// A database operation that failed. `heading` says in the program's language
// what happened and what to do (disk full, file damaged, no permission, ...);
// `detail` keeps the engine's own words and the statement for support.
// `message` is both.
class DbError : public std::runtime_error {
public:
    explicit DbError(const QString &heading, const QString &detail = {});
    // A statement the engine refused, told by the engine's error code; with
    // the connection, a code a damaged file makes the engine give (read-only,
    // disk full) is told as the damage it is.
    static DbError fromSql(const QSqlError &error, const QString &sql, const QSqlDatabase &db = QSqlDatabase());

    QString message() const { return QString::fromUtf8(what()); }
    const QString &heading() const { return m_heading; }
    const QString &detail() const { return m_detail; }

private:
    QString m_heading;
    QString m_detail;
};

// How a select's rows are read: once from first to last, or back and forth
// (a grid scrolling through them).
enum class Rows { ForwardOnly, Scrollable };

// Runs one statement with its values bound, never spliced into the text.
// Throws DbError when the database refuses it. A select comes back positioned
// before its first row.
QSqlQuery execSql(const QSqlDatabase &db, const QString &sql, const QVariantList &binds = {},
                  Rows rows = Rows::ForwardOnly);

// The first column of the first row, or an invalid QVariant when there is none.
QVariant selectValue(const QSqlDatabase &db, const QString &sql, const QVariantList &binds = {});

// Statements prepared once and kept, for paths that run the same statements
// over and over (every passing). A select must be finish()ed once read, so it
// holds no lock on its tables.
class PreparedStatements {
public:
    explicit PreparedStatements(QSqlDatabase db) : m_db(std::move(db)) {}
    QSqlQuery &exec(const QString &sql, const QVariantList &binds = {}); // throws DbError

private:
    QSqlDatabase m_db;
    QHash<QString, QSqlQuery> m_queries;
};

// A LIKE pattern (used with `escape '\\'`) that matches text anywhere; `%`
// and `_` typed by a user are plain characters.
QString likeContaining(QString text);

// Identifier quoted for the statement text; only for names the program itself
// chooses (tables, columns), never for values.
QString sqlName(const QString &identifier);
