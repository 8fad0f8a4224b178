#include "db/sql.h"

#include <QSqlError>

DbError::DbError(const QString &message) : std::runtime_error(message.toStdString()) {}

QSqlQuery execSql(const QSqlDatabase &db, const QString &sql, const QVariantList &binds, Rows rows)
{
    QSqlQuery q(db);
    q.setForwardOnly(rows == Rows::ForwardOnly);
    bool ok = q.prepare(sql);
    if (ok) {
        for (const QVariant &v : binds)
            q.addBindValue(v);
        ok = q.exec();
    }
    if (!ok)
        throw DbError(q.lastError().text() + QStringLiteral(" [") + sql + u']');
    return q;
}

QVariant selectValue(const QSqlDatabase &db, const QString &sql, const QVariantList &binds)
{
    QSqlQuery q = execSql(db, sql, binds);
    return q.next() ? q.value(0) : QVariant();
}

QString likeContaining(QString text)
{
    text.replace(u'\\', QStringLiteral("\\\\"));
    text.replace(u'%', QStringLiteral("\\%"));
    text.replace(u'_', QStringLiteral("\\_"));
    return u'%' + text + u'%';
}

QString sqlName(const QString &identifier)
{
    QString escaped = identifier;
    escaped.replace(u'"', QStringLiteral("\"\""));
    return u'"' + escaped + u'"';
}

QSqlQuery &PreparedStatements::exec(const QString &sql, const QVariantList &binds)
{
    auto it = m_queries.find(sql);
    if (it == m_queries.end()) {
        QSqlQuery q(m_db);
        q.setForwardOnly(true);
        if (!q.prepare(sql))
            throw DbError(q.lastError().text() + QStringLiteral(" [") + sql + u']');
        it = m_queries.insert(sql, q);
    }
    QSqlQuery &q = *it;
    q.finish();
    for (int i = 0; i < binds.size(); ++i)
        q.bindValue(i, binds[i]);
    if (!q.exec())
        throw DbError(q.lastError().text() + QStringLiteral(" [") + sql + u']');
    return q;
}
