#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>

#include <stdexcept>

// A statement that failed: the database's words and the statement, for the
// operator's error display.
class DbError : public std::runtime_error {
public:
    explicit DbError(const QString &message);
    QString message() const { return QString::fromUtf8(what()); }
};

// Runs one statement with its values bound, never spliced into the text.
// Throws DbError when the database refuses it. A select comes back positioned
// before its first row, forward-only.
QSqlQuery execSql(const QSqlDatabase &db, const QString &sql, const QVariantList &binds = {});

// The first column of the first row, or an invalid QVariant when there is none.
QVariant selectValue(const QSqlDatabase &db, const QString &sql, const QVariantList &binds = {});

// Identifier quoted for the statement text; only for names the program itself
// chooses (tables, columns), never for values.
QString sqlName(const QString &identifier);
