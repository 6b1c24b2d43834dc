#pragma once
// TCVwwDBGrid: the data grid of the list forms. A title click sorts the data set by that column
// (ascending, descending, ascending ...), the titles show the direction, and the column layout is kept
// per user in the settings under "SOFTWARE/OSTREVAN/GRIDSETTING/<form>/<grid>".

#include "core/data/DataSet.h"

#include <QHeaderView>
#include <QPointer>
#include <QHash>
#include <QTableView>
#include <QTreeView>

#include <initializer_list>
#include <utility>

namespace corvan {
class DataSetModel;
}

namespace corvan::controls {

// The order text of a data set: a table's order fields, a query's ORDER BY list, else empty.
QString CurrentOrder(TDataSet* dataSet);
// Re-sorts by the field (the field; the field descending when the order already mentions it without
// " DESC"; the field alone when it mentions it with " DESC") and reopens; when reopening fails the
// previous order comes back. Returns false for data sets that have no order.
bool ResortDataSet(TDataSet* dataSet, const QString& field);
// The direction of the field in an order text: 0 ascending, 1 descending, -1 not in it.
int OrderDirection(const QString& order, const QString& field);

// The column layout of a grid (order and widths, each column known by its title), kept per user in
// the settings: the program's grids, and those not bound to a data set, share it.
// The key of a grid: the root followed by the form's and the grid's names.
QString GridSettingsKey(const QWidget* grid);
void SaveColumnLayout(const QHeaderView* header, const QAbstractItemModel* model, const QString& key);
// Applies the saved layout when its titles are the model's columns, else deletes it; true when applied.
bool RestoreColumnLayout(QHeaderView* header, const QAbstractItemModel* model, const QString& key);

class TCVwwDBGrid : public QTableView {
    Q_OBJECT
public:
    static inline const QString SettingsRoot = QStringLiteral("SOFTWARE/OSTREVAN/GRIDSETTING");

    explicit TCVwwDBGrid(QWidget* parent = nullptr);
    ~TCVwwDBGrid() override;

    void SetDataSource(TDataSource* source);
    TDataSource* DataSource() const { return m_source; }
    DataSetModel* Model() const { return m_model; }
    // The designed columns (field names) and their widths in characters (0: the field's).
    void SetColumns(const QStringList& fields, const QList<int>& widthsInChars = {});
    // The designed column of `field` (a description) takes the room the other columns leave, never
    // narrower than its own width; a width the user gives it stays.
    void SetFillColumn(const QString& field);
    // The captions of the columns by field name, in the source language of "corvan::ColumnTitles"
    // (QT_TRANSLATE_NOOP("corvan::ColumnTitles", ...)): shown in the language of the moment, and kept
    // while the data set changes its text. They replace the captions given before.
    void SetColumnTitles(std::initializer_list<std::pair<const char*, const char*>> titles);

    // Where the layout is kept: the root followed by the form's and the grid's names.
    QString SettingsKey() const;
    // Keeps the column layout with the designed columns it was made of.
    void SaveLayout() const;
    // Applies the saved layout when it still fits the designed columns, else deletes it.
    bool RestoreLayout();
    // The designed columns (field names) of the saved layout, empty when none is kept: a grid whose
    // user picks its columns designs them again from these before the layout is applied.
    QStringList SavedFields() const;

    // Whether a title click sorts (grids whose form says the titles do not sort turn it off).
    bool TitleSort = true;

    // The title image of a column: 0 ascending, 1 descending, -1 none.
    int TitleImage(int column) const;

signals:
    // A title was clicked (after the re-sort), with the column's field name.
    void TitleButtonClick(const QString& fieldName);

protected:
    void showEvent(QShowEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    void titleClicked(int section);
    void updateSortIndicator();
    // Width of a designed column from its field: 0 until the field is known.
    int fieldWidth(int column, int chars) const;
    // A text column of no known size: its width follows its first rows.
    bool sizedByRows(int column) const;
    void sizeAutoColumns();
    void sizeColumns();
    void fillRoomLeft();

    QPointer<TDataSource> m_source;
    DataSetModel* m_model;
    QStringList m_designedFields;
    // Columns whose width the grid chose itself (no field yet, or a text of no known size), with
    // the width last given: sized again as fields and rows arrive, unless the user or a saved
    // layout gave another.
    QHash<int, int> m_autoWidths;
    // Widths in characters the form gave columns not laid out yet (their data set closed).
    QHash<int, int> m_pendingChars;
    QList<int> m_designedChars;
    QString m_fillField;
    bool m_filling = false;
    bool m_restored = false;
    QMetaObject::Connection m_selectionConnection;
};

// TCVfcTreeHeader: the header of a tree view that sorts its tree's data by a clicked section.
class TCVfcTreeHeader : public QHeaderView {
    Q_OBJECT
public:
    explicit TCVfcTreeHeader(QWidget* parent = nullptr);

    TDataSource* DbTreeViewDataSource = nullptr;
    // The field name of each section.
    QStringList SectionFields;
    bool HasImages = true;
    // The section remembered by the last click (-1: none) and its image (0, 1; -1 none).
    int RememberedSection() const { return m_remembered; }
    int SectionImage(int section) const { return section == m_remembered ? m_image : -1; }

    void SectionClick(int section);

private:
    int m_remembered = -1;
    int m_image = -1;
};

} // namespace corvan::controls
