#pragma once
// A table model over any data set, for grids: one column per visible field (title: display label),
// cells through the fields' display texts, rows as the data set reads them (fetchMore reads the next
// block).

#include <QAbstractTableModel>
#include <QHash>
#include <QPointer>
#include <QStringList>

#include <functional>

namespace corvan {

class TDataSet;
class TDataSource;
class TField;

class DataSetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // Raw value of a cell (Qt::UserRole): the field's value() for that row.
    static constexpr int ValueRole = Qt::UserRole;
    // The field name of a column (headerData, horizontal).
    static constexpr int FieldNameRole = Qt::UserRole + 1;
    // Whether a column was given a caption (a title of the grid or a label of its field), else it
    // shows its field name (headerData, horizontal, bool).
    static constexpr int CaptionGivenRole = Qt::UserRole + 2;

    // Called when a grid asks to sort by a column (a title click).
    using SortHandler = std::function<void(TDataSet& dataSet, TField& field, Qt::SortOrder order)>;

    explicit DataSetModel(QObject* parent = nullptr);
    explicit DataSetModel(TDataSource* source, QObject* parent = nullptr);
    ~DataSetModel() override;

    void setDataSource(TDataSource* source);
    TDataSource* dataSource() const { return m_source; }
    TDataSet* dataSet() const;

    // The field names shown, in order (empty: every visible field).
    void setColumns(const QStringList& fieldNames);
    TField* fieldForColumn(int column) const;
    int columnForField(const QString& fieldName) const;
    // Titles of columns by field name, in the source language of "corvan::ColumnTitles": they win over
    // the fields' own labels, so a grid keeps them whichever data set it shows and however often it opens.
    void setColumnTitles(const QHash<QString, QByteArray>& titles);

    // The data set's current record as a row (-1 when none), and moving it.
    int currentRow() const;
    void setCurrentRow(int row);

    void setSortHandler(SortHandler handler) { m_sortHandler = std::move(handler); }
    // The picture of a cell (Qt::DecorationRole) from its row; none without a handler.
    using DecorationHandler = std::function<QVariant(const TDataSet& dataSet, int row, int column)>;
    void setDecorationHandler(DecorationHandler handler) { m_decorationHandler = std::move(handler); }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

signals:
    void currentRowChanged(int row);

private:
    void rebuild();
    void onDataChanged();
    void onRecordChanged(TField* field);
    void onScrolled();
    void onFetched(int first, int last);

    QPointer<TDataSource> m_source;
    QStringList m_columnNames;
    QList<TField*> m_columns;
    QHash<QString, QByteArray> m_titles;
    int m_rows = 0;
    DecorationHandler m_decorationHandler;
    SortHandler m_sortHandler;
};

} // namespace corvan
