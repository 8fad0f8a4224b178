#pragma once

#include <QHash>
#include <QSqlDatabase>
#include <QSqlQueryModel>

// The maintenance panel's grid: a whole table ("select * from" the name), or
// the result of a typed select. Opened with edits allowed, every edit is
// written to its row at once (found by its rowid, which the grid does not
// show); the page makes a backup before it opens a table so. Rows are fetched as
// the grid scrolls, so a year's archive opens at once.
class TableViewer : public QSqlQueryModel {
    Q_OBJECT
public:
    explicit TableViewer(QObject *parent = nullptr);

    // Throws DbError with the database's own words (a table that does not exist).
    // A table without rowids opens read-only; `editable()` then says so.
    void openTable(const QSqlDatabase &db, const QString &table, bool allowEdits);
    // "開く": the typed text as a query, as typed; read-only.
    void openQuery(const QSqlDatabase &db, const QString &sql);
    void close();

    bool editable() const { return m_editable; }

    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &item, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

Q_SIGNALS:
    // An edit the database refused; the cell keeps its old value.
    void editFailed(const QString &message);

private:
    void reset();
    int hidden() const { return m_editable ? 1 : 0; }

    QSqlDatabase m_db;
    QString m_table;
    bool m_editable = false;
    QHash<QPair<int, int>, QVariant> m_written; // what edits stored, over the fetched rows
};
