#include "db/bulkcopy.h"

#include "db/sql.h"
#include "db/transaction.h"

#include <QCoreApplication>
#include <QStringList>

namespace {

struct Column {
    QString name;
    QString type;
    QVariant defaultValue;
    bool notNull = false;
    bool primaryKey = false;

    // Only name and type count, ignoring case; the not-null, default and key flags do not, so two
    // layouts that differ only there compare equal and replace keeps the existing table.
    bool operator==(const Column &o) const
    {
        return name.compare(o.name, Qt::CaseInsensitive) == 0 && type.compare(o.type, Qt::CaseInsensitive) == 0;
    }
};

QList<Column> columnsOf(const QSqlDatabase &db, const QString &table)
{
    QSqlQuery q = execSql(
        db, QStringLiteral("select name, type, dflt_value, \"notnull\", pk from pragma_table_info(?)"), {table});
    QList<Column> cols;
    while (q.next())
        cols.append(
            {q.value(0).toString(), q.value(1).toString(), q.value(2), q.value(3).toBool(), q.value(4).toBool()});
    return cols;
}

QList<Column> existingColumnsOf(const QSqlDatabase &db, const QString &table)
{
    QList<Column> cols = columnsOf(db, table);
    if (cols.isEmpty())
        throw DbError(QCoreApplication::translate("BulkCopy", "テーブルがありません: %1").arg(table));
    return cols;
}

QString definition(const Column &c)
{
    QString d = sqlName(c.name) + u' ' + c.type;
    if (c.notNull)
        d += QStringLiteral(" not null");
    if (c.primaryKey)
        d += QStringLiteral(" primary key");
    if (!c.defaultValue.isNull())
        d += QStringLiteral(" default ") + c.defaultValue.toString(); // already SQL text
    return d;
}

QString selectFrom(const QString &source, const QString &where)
{
    return QStringLiteral(" from ") + sqlName(source) +
           (where.isEmpty() ? QString() : QStringLiteral(" where ") + where);
}

void insertShared(const QSqlDatabase &db, const QString &target, const QString &source, const QString &where,
                  const QVariantList &binds)
{
    const QList<Column> targetCols = existingColumnsOf(db, target);
    QStringList names;
    // Columns follow the source's order and take the target's spelling of the name; one list
    // serves both sides of the insert, since the names match regardless of case.
    for (const Column &s : existingColumnsOf(db, source)) {
        for (const Column &t : targetCols) {
            if (t.name.compare(s.name, Qt::CaseInsensitive) == 0) {
                names << sqlName(t.name);
                break;
            }
        }
    }
    const QString list = names.join(u',');
    execSql(db,
            QStringLiteral("insert into ") + sqlName(target) + QStringLiteral(" (") + list +
                QStringLiteral(") select ") + list + selectFrom(source, where),
            binds);
}

} // namespace

namespace BulkCopy {

void append(const QSqlDatabase &db, const QString &target, const QString &source, const QString &where,
            const QVariantList &binds)
{
    insertShared(db, target, source, where, binds);
}

void replace(const QSqlDatabase &db, const QString &target, const QString &source, const QString &where,
             const QVariantList &binds)
{
    Transaction tx(db);
    const QList<Column> sourceCols = existingColumnsOf(db, source);
    const QList<Column> targetCols = columnsOf(db, target);
    // QList equality needs the same count and order: a source of (tpid, uc) against a target of
    // (TPID, UC) keeps the table, while an added or reordered column forces a rebuild.
    if (targetCols == sourceCols) {
        execSql(db, QStringLiteral("delete from ") + sqlName(target));
    } else {
        QStringList indexSql;
        // The index statements are read before the drop, because dropping the table removes its
        // indexes.
        QSqlQuery ix = execSql(
            db,
            QStringLiteral(
                "select sql from sqlite_master where type='index' and sql is not null and tbl_name=? collate nocase"),
            {target});
        while (ix.next())
            indexSql << ix.value(0).toString();
        // Ends the read statement so it is no longer open when the table is dropped.
        ix.finish();

        QStringList defs;
        for (const Column &c : sourceCols)
            defs << definition(c);
        // An empty column list means the target did not exist yet, so there is nothing to drop.
        if (!targetCols.isEmpty())
            execSql(db, QStringLiteral("drop table ") + sqlName(target));
        execSql(db, QStringLiteral("create table ") + sqlName(target) + QStringLiteral(" (") + defs.join(u',') + u')');
        for (const QString &sql : std::as_const(indexSql)) {
            try {
                execSql(db, sql);
            } catch (const DbError &) {
                // The index named a column the new layout no longer has.
            }
        }
    }
    insertShared(db, target, source, where, binds);
    tx.commit();
}

void shadow(const QSqlDatabase &db, const QString &target, const QString &like)
{
    QStringList defs;
    for (const Column &c : existingColumnsOf(db, like))
        defs << definition(c);
    // Because of "if not exists", a second call on the same connection keeps the temp table
    // already made, whatever columns it has.
    execSql(db, QStringLiteral("create temp table if not exists ") + sqlName(target) + QStringLiteral(" (") +
                    defs.join(u',') + u')');
}

} // namespace BulkCopy
