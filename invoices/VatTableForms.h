#pragma once
// The open procedures of the VAT tables (ALIQIVA: the rates, REGSEZ: the registers and sections),
// registered with the command dispatcher, and the little that their forms share.

#include "core/table/FormTable.h"

#include <QList>
#include <QString>

class QTableView;

namespace corvan {
class TCVOraSession;
class TCVStoredProc;
class TDataSet;
class TDataSource;
namespace controls {
class TCVEdit;
class TCVwwDBGrid;
}
}

namespace corvan::invoices {

void RegisterVatTableForms();

// Widens the column of the widest visible field so that the columns fill the grid's width less 22
// pixels (nothing when they already do).
void StretchWidestColumn(QTableView* grid);

// What the VAT table forms share: closing while inserting or modifying asks the form's question (the
// table form's close question); the widest column of each list fills its list when the form first
// shows.
class TVatTableForm : public table::TFormTable {
    Q_OBJECT
public:
    using table::TFormTable::TFormTable;

protected:
    QString CloseQuestion() const override = 0;
    virtual QList<QTableView*> StretchedGrids() const = 0;
    // The form's lists, closed once it has closed.
    virtual void CloseDataSets() = 0;

    void done(int result) override;
    void showEvent(QShowEvent* event) override;

private:
    bool m_stretched = false;
};

// A read-only list of whole rows over the source, with the table forms' row colours.
controls::TCVwwDBGrid* ListGrid(QWidget* parent, const char* name, TDataSource* source, const QStringList& columns);
// A mandatory code typed through its edit mask ("999999999": digits, "aaaaaaaaa": letters or digits).
controls::TCVEdit* CodeEdit(QWidget* parent, const char* name, const QString& mask);
// The mandatory description in every language, wide enough to be read whole.
controls::TCVEdit* DescriptionEdit(QWidget* parent, const char* name);

// A rate or percentage of the current row in ten-thousandths (0 when empty).
qint64 FieldValue4(TDataSet* dataSet, const char* field);

} // namespace corvan::invoices
