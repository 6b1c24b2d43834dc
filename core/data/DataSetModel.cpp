/*
 * Shows the fetched rows of a data set as a Qt table, working from a cached column list and row
 * count rather than the live ones. Signals of the data source lead to a full reset, a repaint of
 * cells or inserted rows, depending on whether the cached shape still fits. Cell reads go straight
 * to the data set by row, while sorting and cell pictures are left to handlers set from outside.
 * The cached row count and columns change only between matching begin and end calls, because Qt
 * views rely on that.
 */
#include "core/data/DataSetModel.h"

#include <QCoreApplication>

#include "core/data/DataSet.h"

namespace corvan {

DataSetModel::DataSetModel(QObject* parent) : QAbstractTableModel(parent) {}

DataSetModel::DataSetModel(TDataSource* source, QObject* parent) : QAbstractTableModel(parent) { setDataSource(source); }

DataSetModel::~DataSetModel() = default;

TDataSet* DataSetModel::dataSet() const { return m_source ? m_source->dataSet() : nullptr; }

void DataSetModel::setDataSource(TDataSource* source)
{
    if (m_source == source)
        return;
    // Cuts every connection from the old source to this model, the lambdas included since they use
    // this as context; otherwise the old source would go on resetting the model.
    if (m_source)
        disconnect(m_source, nullptr, this, nullptr);
    m_source = source;
    if (source) {
        connect(source, &TDataSource::dataChanged, this, &DataSetModel::onDataChanged);
        connect(source, &TDataSource::activeChanged, this, &DataSetModel::rebuild);
        connect(source, &TDataSource::recordChanged, this, &DataSetModel::onRecordChanged);
        // A state change names no field, so the null makes onRecordChanged repaint the whole
        // current row.
        connect(source, &TDataSource::stateChanged, this, [this] { onRecordChanged(nullptr); });
        connect(source, &TDataSource::scrolled, this, &DataSetModel::onScrolled);
        connect(source, &TDataSource::recordsFetched, this, &DataSetModel::onFetched);
        // By the time destroyed is emitted the QPointer is already null, so the model empties
        // itself here without asking the data set and keeps no raw field pointers.
        connect(source, &QObject::destroyed, this, [this] {
            beginResetModel();
            m_columns.clear();
            m_rows = 0;
            endResetModel();
        });
    }
    rebuild();
}

void DataSetModel::setColumns(const QStringList& fieldNames)
{
    m_columnNames = fieldNames;
    rebuild();
}

namespace {
// Without names the visible fields come in data set order. With names the given order holds, a
// hidden field is shown if named, and an unknown name is skipped.
QList<TField*> columnsOf(const TDataSet* ds, const QStringList& names)
{
    QList<TField*> out;
    if (!ds)
        return out;
    if (names.isEmpty()) {
        for (int i = 0; i < ds->fieldCount(); ++i)
            if (ds->fieldAt(i)->visible())
                out.append(ds->fieldAt(i));
        return out;
    }
    for (const QString& n : names)
        if (TField* f = ds->findField(n))
            out.append(f);
    return out;
}
} // namespace

void DataSetModel::rebuild()
{
    beginResetModel();
    TDataSet* ds = dataSet();
    m_columns = columnsOf(ds, m_columnNames);
    // A closed data set gives no rows but keeps its columns, so the header can still be drawn.
    m_rows = ds && ds->active() ? ds->fetchedRecordCount() : 0;
    endResetModel();
    emit currentRowChanged(currentRow());
}

void DataSetModel::onDataChanged()
{
    TDataSet* ds = dataSet();
    const QList<TField*> cols = columnsOf(ds, m_columnNames);
    const int rows = ds && ds->active() ? ds->fetchedRecordCount() : 0;
    // A reset costs the views their selection, so it is done only when the fields or the row count
    // differ; otherwise a repaint is enough.
    if (cols != m_columns || rows != m_rows) {
        rebuild();
        return;
    }
    if (rows > 0 && !cols.isEmpty())
        emit dataChanged(index(0, 0), index(rows - 1, int(cols.size()) - 1));
    emit headerDataChanged(Qt::Horizontal, 0, int(cols.size()) - 1);
    emit currentRowChanged(currentRow());
}

void DataSetModel::onRecordChanged(TField* field)
{
    const int row = currentRow();
    // The data set may stand on a record the model has not taken in yet, for instance row 60 while
    // m_rows is 50; there is no cell to repaint then.
    if (row < 0 || row >= m_rows || m_columns.isEmpty())
        return;
    if (field) {
        // A field without a column falls through to a repaint of the whole row, whose pictures may
        // depend on it.
        const int col = int(m_columns.indexOf(field));
        if (col >= 0) {
            emit dataChanged(index(row, col), index(row, col));
            return;
        }
    }
    emit dataChanged(index(row, 0), index(row, int(m_columns.size()) - 1));
}

void DataSetModel::onScrolled() { emit currentRowChanged(currentRow()); }

void DataSetModel::onFetched(int /*first*/, int last)
{
    TDataSet* ds = dataSet();
    if (!ds)
        return;
    // last counts from 0: with m_rows 50 and last 99, rows becomes 100 and rows 50 to 99 are
    // inserted.
    const int rows = std::min(last + 1, ds->fetchedRecordCount());
    // Rows already taken in by fetchMore are not inserted a second time.
    if (rows <= m_rows)
        return;
    beginInsertRows(QModelIndex(), m_rows, rows - 1);
    m_rows = rows;
    endInsertRows();
}

TField* DataSetModel::fieldForColumn(int column) const
{
    return column >= 0 && column < m_columns.size() ? m_columns[column] : nullptr;
}

int DataSetModel::columnForField(const QString& fieldName) const
{
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns[i]->fieldName().compare(fieldName, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int DataSetModel::currentRow() const
{
    TDataSet* ds = dataSet();
    // Record numbers start at 1 and rows at 0, so record 1 is row 0 and a record number of 0 gives
    // -1.
    return ds && ds->active() ? ds->recNo() - 1 : -1;
}

void DataSetModel::setCurrentRow(int row)
{
    TDataSet* ds = dataSet();
    if (ds && ds->active() && row >= 0)
        ds->setRecNo(row + 1);
}

int DataSetModel::rowCount(const QModelIndex& parent) const
{
    // A table has no child rows; Qt asks with a valid parent to find out.
    if (parent.isValid())
        return 0;
    return m_rows;
}

int DataSetModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_columns.size()); }

QVariant DataSetModel::data(const QModelIndex& index, int role) const
{
    TDataSet* ds = dataSet();
    if (!ds || !index.isValid() || index.row() >= m_rows || index.column() >= m_columns.size())
        return {};
    const TField* f = m_columns[index.column()];
    switch (role) {
    case Qt::DisplayRole:
        // The field's own index is used, not the column: with chosen columns, column 0 may be the
        // data set's field 4.
        return ds->displayTextAt(index.row(), f->index());
    case Qt::EditRole:
    case ValueRole:
        return ds->valueAt(index.row(), f->index());
    case Qt::DecorationRole:
        return m_decorationHandler ? m_decorationHandler(*ds, index.row(), index.column()) : QVariant();
    case Qt::TextAlignmentRole:
        switch (f->dataType()) {
        case FieldType::Integer:
        case FieldType::Amount:
        case FieldType::Number:
            return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
        default:
            return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
        }
    default:
        return {};
    }
}

void DataSetModel::setColumnTitles(const QHash<QString, QByteArray>& titles)
{
    m_titles.clear();
    // Keys are stored in upper case and headerData looks them up the same way, so the case of
    // field names does not matter. The new set replaces the old one entirely.
    for (auto it = titles.cbegin(); it != titles.cend(); ++it)
        m_titles.insert(it.key().toUpper(), it.value());
    if (!m_columns.isEmpty())
        emit headerDataChanged(Qt::Horizontal, 0, int(m_columns.size()) - 1);
}

QVariant DataSetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal) {
        const TField* f = fieldForColumn(section);
        if (!f)
            return {};
        if (role == Qt::DisplayRole) {
            // column titles that the forms give in the source language are shown translated
            const auto title = m_titles.constFind(f->fieldName().toUpper());
            const QByteArray label = title != m_titles.cend() ? *title : f->displayLabel().toUtf8();
            // A text without a translation comes back unchanged, so plain field labels can take
            // the same path.
            return QCoreApplication::translate("corvan::ColumnTitles", label.constData());
        }
        if (role == FieldNameRole)
            return f->fieldName();
        if (role == CaptionGivenRole)
            return m_titles.contains(f->fieldName().toUpper()) || f->hasDisplayLabel();
        return {};
    }
    if (role == Qt::DisplayRole)
        return section + 1;
    return {};
}

Qt::ItemFlags DataSetModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

bool DataSetModel::canFetchMore(const QModelIndex& parent) const
{
    if (parent.isValid())
        return false;
    TDataSet* ds = dataSet();
    // More can come either from the database or from rows the data set has read but this model has
    // not announced.
    return ds && ds->active() && (!ds->allFetched() || ds->fetchedRecordCount() > m_rows);
}

void DataSetModel::fetchMore(const QModelIndex& parent)
{
    if (parent.isValid())
        return;
    TDataSet* ds = dataSet();
    if (!ds || !ds->active())
        return;
    // Reads a new block only when the model has caught up; otherwise the waiting rows are
    // announced first.
    if (ds->fetchedRecordCount() <= m_rows)
        ds->fetchMore();
    // rows read while the data set's controls were disabled arrive here too
    const int rows = ds->fetchedRecordCount();
    // If recordsFetched arrived during the call above, onFetched has already raised m_rows and
    // nothing is inserted twice.
    if (rows > m_rows) {
        beginInsertRows(QModelIndex(), m_rows, rows - 1);
        m_rows = rows;
        endInsertRows();
    }
}

void DataSetModel::sort(int column, Qt::SortOrder order)
{
    TDataSet* ds = dataSet();
    TField* f = fieldForColumn(column);
    // The model never reorders rows itself; without a handler, or for column -1, the request does
    // nothing.
    if (ds && f && m_sortHandler)
        m_sortHandler(*ds, *f, order);
}

} // namespace corvan
