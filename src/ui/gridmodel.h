#pragma once

#include "ui/rowcolours.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QStringList>

#include <functional>

class QSqlQueryModel;

// One column of a grid: title, field of the query, width in pixels and the
// alignment of its cells (the titles are always centred).
struct GridColumn {
    // The Japanese title, marked QT_TRANSLATE_NOOP("GridColumn", …) where it
    // is written: the grid shows it in the program's language.
    QString title;
    QString field;
    int width = 64;
    Qt::Alignment align = Qt::AlignLeft;
    // The widest value the column must show in full; widens the column when
    // the font needs more room than the designed width.
    QString sample;
};

// A grid's view of a query: the listed fields in the listed order, and the
// colours of a row decided from fields that need not be shown.
class GridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using ColourRule = std::function<RowColour(const QStringList &values)>;

    GridModel(QSqlQueryModel *source, QList<GridColumn> columns, QObject *parent = nullptr);

    void setColourRule(QStringList fields, ColourRule rule);
    // Other fields under the same titles and widths (a grid switched to
    // another run length).
    void setColumns(QList<GridColumn> columns);
    // A calculated column: the text shown is made from the field's value.
    void setFormat(int column, std::function<QString(const QVariant &)> format);
    // A mark put in front of a column's text, made from another field of the
    // row (a weak transponder beside the rider's name); empty: none.
    void setMark(int column, const QString &field, std::function<QString(const QVariant &)> mark);
    const QList<GridColumn> &columns() const { return m_columns; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;

private:
    void mapFields();
    QVariant sourceValue(int row, int sourceColumn) const;

    QPointer<QSqlQueryModel> m_source;
    QList<GridColumn> m_columns;
    QList<int> m_sourceColumns;
    QStringList m_colourFields;
    QList<int> m_colourColumns;
    ColourRule m_rule;
    QHash<int, std::function<QString(const QVariant &)>> m_formats;
    struct Mark {
        QString field;
        int sourceColumn = -1;
        std::function<QString(const QVariant &)> make;
    };
    QHash<int, Mark> m_marks;
};
