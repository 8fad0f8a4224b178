#include "db/sql.h"

#include <QSqlError>

namespace {

QString joined(const QString &heading, const QString &detail)
{
    return detail.isEmpty() ? heading : heading + QStringLiteral("\n詳細: ") + detail;
}

// SQLite's primary result codes (the low byte of an extended code).
enum SqliteCode {
    Perm = 3,
    Busy = 5,
    Locked = 6,
    ReadOnly = 8,
    IoErr = 10,
    Corrupt = 11,
    Full = 13,
    CantOpen = 14,
    NotADb = 26
};

QString headingFor(int code)
{
    switch (code & 0xff) {
    case Full:
        return QStringLiteral("ディスクがいっぱいで書き込めません。不要なファイルを消して空きを作ってください。"
                              "通過記録は保持され、空きができると保存されます。");
    case Corrupt:
    case NotADb:
        return QStringLiteral("データベースファイルが壊れています。計測を止めずに、後でバックアップから戻すか、"
                              "サポートに連絡してください。");
    case Perm:
    case ReadOnly:
    case CantOpen:
        return QStringLiteral("データベースファイルに書き込めません。データフォルダとファイルの書き込み権限を"
                              "確認してください。");
    case Busy:
    case Locked:
        return QStringLiteral("データベースを別のプログラムが使っています。そのプログラムを閉じてください。");
    case IoErr:
        return QStringLiteral("ディスクの読み書きに失敗しました。ディスクやUSBメモリの接続を確認してください。");
    default:
        return QStringLiteral("データベースの処理に失敗しました。");
    }
}

} // namespace

DbError::DbError(const QString &heading, const QString &detail)
    : std::runtime_error(joined(heading, detail).toStdString()), m_heading(heading), m_detail(detail)
{
}

DbError DbError::fromSql(const QSqlError &error, const QString &sql)
{
    return DbError(headingFor(error.nativeErrorCode().toInt()), error.text() + QStringLiteral(" [") + sql + u']');
}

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
        throw DbError::fromSql(q.lastError(), sql);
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
            throw DbError::fromSql(q.lastError(), sql);
        it = m_queries.insert(sql, q);
    }
    QSqlQuery &q = *it;
    q.finish();
    for (int i = 0; i < binds.size(); ++i)
        q.bindValue(i, binds[i]);
    if (!q.exec())
        throw DbError::fromSql(q.lastError(), sql);
    return q;
}
