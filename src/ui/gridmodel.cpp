/*
 * A table model in front of a QSqlQueryModel that shows chosen fields in a chosen order.
 * mapFields() turns every field name into a source column index: those of the columns, the colour
 * fields and the marks. It must run again whenever the query or any of those lists changes, which
 * is why the source's reset and each setter call it inside a model reset. data() reads the source
 * through those indices, applies a column's format and mark, and asks the colour rule with the
 * colour fields' values. Row counts and incremental fetching pass straight through to the source.
 */
#include "ui/gridmodel.h"

#include <QCoreApplication>
#include <QSqlQueryModel>
#include <QSqlRecord>

GridModel::GridModel(QSqlQueryModel *source, QList<GridColumn> columns, QObject *parent)
    : QAbstractTableModel(parent), m_source(source), m_columns(std::move(columns))
{
    // The source's reset is mirrored as this model's reset. The field map is rebuilt between begin
    // and end, because the new query may hold its fields at other positions.
    connect(source, &QAbstractItemModel::modelAboutToBeReset, this, &GridModel::beginResetModel);
    connect(source, &QAbstractItemModel::modelReset, this, [this] {
        mapFields();
        endResetModel();
    });
    // Rows map one to one, so rows appended to the source are announced here with the same
    // numbers.
    connect(source, &QAbstractItemModel::rowsAboutToBeInserted, this,
            [this](const QModelIndex &, int first, int last) { beginInsertRows({}, first, last); });
    connect(source, &QAbstractItemModel::rowsInserted, this, &GridModel::endInsertRows);
    mapFields();
}

void GridModel::setColourRule(QStringList fields, ColourRule rule)
{
    beginResetModel();
    m_colourFields = std::move(fields);
    m_rule = std::move(rule);
    mapFields();
    endResetModel();
}

void GridModel::setColumns(QList<GridColumn> columns)
{
    beginResetModel();
    m_columns = std::move(columns);
    mapFields();
    endResetModel();
}

// No mapFields() call is needed here, because formats are keyed by grid column and not by field.
void GridModel::setFormat(int column, std::function<QString(const QVariant &)> format)
{
    beginResetModel();
    m_formats.insert(column, std::move(format));
    endResetModel();
}

void GridModel::setMark(int column, const QString &field, std::function<QString(const QVariant &)> mark)
{
    beginResetModel();
    // sourceColumn starts at -1 and is filled in by the mapFields() call below.
    m_marks.insert(column, {field, -1, std::move(mark)});
    mapFields();
    endResetModel();
}

void GridModel::mapFields()
{
    const QSqlRecord r = m_source ? m_source->record() : QSqlRecord();
    for (Mark &m : m_marks)
        m.sourceColumn = r.indexOf(m.field);
    m_sourceColumns.clear();
    for (const GridColumn &c : std::as_const(m_columns))
        m_sourceColumns.append(r.indexOf(c.field));
    m_colourColumns.clear();
    for (const QString &f : std::as_const(m_colourFields))
        m_colourColumns.append(r.indexOf(f));
}

int GridModel::rowCount(const QModelIndex &parent) const
{
    // A tree parent has no rows. So does a model whose source is gone, because the QPointer is
    // null once the query model is deleted.
    return parent.isValid() || !m_source ? 0 : m_source->rowCount();
}

int GridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant GridModel::sourceValue(int row, int sourceColumn) const
{
    if (sourceColumn < 0)
        return {};
    return m_source->data(m_source->index(row, sourceColumn));
}

QVariant GridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || !m_source)
        return {};
    switch (role) {
    case Qt::DisplayRole: {
        // Time texts are padded to a fixed width; the cell aligns them.
        const QVariant v = sourceValue(index.row(), m_sourceColumns.value(index.column(), -1));
        QVariant shown;
        if (const auto f = m_formats.constFind(index.column()); f != m_formats.constEnd())
            shown = (*f)(v);
        else
            shown = v.typeId() == QMetaType::QString ? QVariant(v.toString().trimmed()) : v;
        if (const auto m = m_marks.constFind(index.column()); m != m_marks.constEnd()) {
            // The mark comes from its own field. For example, mark "*" and shown text "12" give
            // "*12", while an empty mark leaves the text alone.
            const QString mark = m->make(sourceValue(index.row(), m->sourceColumn));
            if (!mark.isEmpty())
                return mark + shown.toString();
        }
        return shown;
    }
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(m_columns[index.column()].align | Qt::AlignVCenter);
    case Qt::BackgroundRole:
    case Qt::ForegroundRole: {
        if (!m_rule)
            return {};
        QStringList values;
        // The rule receives text values in the order of m_colourFields, whether or not those
        // fields are shown. It is called separately for the background role and the foreground
        // role.
        for (int c : m_colourColumns)
            values << sourceValue(index.row(), c).toString();
        const RowColour colour = m_rule(values);
        // An invalid colour leaves the cell to the grid's own drawing.
        const QColor c = role == Qt::BackgroundRole ? colour.background : colour.text;
        return c.isValid() ? QVariant(c) : QVariant();
    }
    default:
        return {};
    }
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= m_columns.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole) {
        // Lists of columns are built before a translator is installed.
        const QByteArray title = m_columns[section].title.toUtf8();
        // Translated at display time in the "GridColumn" context, matching where the titles are
        // marked.
        return QCoreApplication::translate("GridColumn", title.constData());
    }
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::AlignCenter);
    return {};
}

bool GridModel::canFetchMore(const QModelIndex &parent) const
{
    // Fetching more loads the next block into the source, whose row-insert signals reach the view
    // through the connections in the constructor.
    return !parent.isValid() && m_source && m_source->canFetchMore();
}

void GridModel::fetchMore(const QModelIndex &parent)
{
    if (!parent.isValid() && m_source)
        m_source->fetchMore();
}
