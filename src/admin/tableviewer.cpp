/*
 * Shows a whole table or a typed select in a QSqlQueryModel and, when editable, writes each cell
 * edit straight to the database. An editable table is selected with rowid as column 0, so
 * columnCount, data and headerData shift every visible column by hidden(). setData uses that rowid
 * to update the row and keeps the read-back value in m_written, because the fetched rows are not
 * queried again. Each open starts with close(), so no edits or table name from the previous grid
 * remain.
 */
#include "admin/tableviewer.h"

#include "admin/maintenance.h"
#include "db/sql.h"
#include "db/transaction.h"

#include <QSqlError>
#include <QSqlRecord>

TableViewer::TableViewer(QObject *parent) : QSqlQueryModel(parent) {}

void TableViewer::reset()
{
    m_editable = false;
    m_written.clear();
    m_table.clear();
}

void TableViewer::close()
{
    reset();
    clear();
}

void TableViewer::openTable(const QSqlDatabase &db, const QString &table, bool allowEdits)
{
    // Clears m_editable first, so a failed open leaves a read-only, empty grid.
    close();
    m_db = db;
    if (allowEdits) {
        try {
            setQuery(execSql(db, QStringLiteral("select rowid, * from ") + sqlName(table), {}, Rows::Scrollable));
            // Set only after the rowid select succeeded; a failed one leaves hidden() at 0 for the
            // plain select below.
            m_editable = true;
            m_table = table;
            return;
        } catch (const DbError &) {
            // No rowid (a view): shown read-only below, or the table's own error.
        }
    }
    setQuery(execSql(db, QStringLiteral("select * from ") + sqlName(table), {}, Rows::Scrollable));
}

void TableViewer::openQuery(const QSqlDatabase &db, const QString &sql)
{
    close();
    m_db = db;
    // Only what reads is run at all: "実行" is the way to change a table.
    if (!Maintenance::readsOnly(db, sql))
        throw DbError(tr("「開く」は表示する文（select）だけを開きます。変更する文は「実行」で実行してください。"),
                      sql);
    // The commit is reached only after the statement proved to be a select.
    Transaction tx(db);
    QSqlQuery q(db);
    // Scrollable, so the grid can move back over rows already fetched.
    q.setForwardOnly(false);
    if (!q.exec(sql))
        throw DbError::fromSql(q.lastError(), sql, db);
    if (!q.isSelect())
        throw DbError(tr("「開く」は表示する文（select）だけを開きます。変更する文は「実行」で実行してください。"),
                      sql);
    tx.commit();
    setQuery(std::move(q));
}

int TableViewer::columnCount(const QModelIndex &parent) const
{
    // Example: a three-column table opened editable has four query columns with rowid first, and
    // shows three.
    return std::max(0, QSqlQueryModel::columnCount(parent) - hidden());
}

QVariant TableViewer::data(const QModelIndex &item, int role) const
{
    if (!item.isValid())
        return {};
    if (role == Qt::DisplayRole || role == Qt::EditRole) {
        // An edited cell shows the value read back after its update, not the value fetched before
        // it.
        const auto it = m_written.constFind({item.row(), item.column()});
        if (it != m_written.constEnd())
            return *it;
    }
    return QSqlQueryModel::data(QSqlQueryModel::index(item.row(), item.column() + hidden()), role);
}

QVariant TableViewer::headerData(int section, Qt::Orientation orientation, int role) const
{
    return QSqlQueryModel::headerData(orientation == Qt::Horizontal ? section + hidden() : section, orientation, role);
}

Qt::ItemFlags TableViewer::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QSqlQueryModel::flags(index);
    if (m_editable && index.isValid())
        f |= Qt::ItemIsEditable;
    return f;
}

bool TableViewer::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!m_editable || role != Qt::EditRole || !index.isValid())
        return false;
    // An unchanged value counts as success without writing anything.
    if (data(index, Qt::EditRole) == value)
        return true;
    try {
        // Column 0 of the underlying query is the rowid, because setData goes on only when the
        // grid is editable.
        const QVariant rowid = QSqlQueryModel::data(QSqlQueryModel::index(index.row(), 0));
        const QString column = record().fieldName(index.column() + hidden());
        execSql(m_db, QStringLiteral("update %1 set %2=? where rowid=?").arg(sqlName(m_table), sqlName(column)),
                {value, rowid});
        // Read back: the column's type decides what was stored.
        m_written.insert(
            {index.row(), index.column()},
            selectValue(m_db, QStringLiteral("select %2 from %1 where rowid=?").arg(sqlName(m_table), sqlName(column)),
                        {rowid}));
    } catch (const DbError &e) {
        Q_EMIT editFailed(e.message());
        return false;
    }
    // Emitted only after a successful write, so the view repaints from m_written.
    Q_EMIT dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
    return true;
}
