#pragma once
// The pickers the asset card dialogs share: an act (its key hidden, its description shown), an
// invoice shown by number, date and amount, and an invoice shown by its description. Each empties
// what it shows when its key changes and fills it again from the look-up that holds the key.

#include <QString>
#include <QStringList>
#include "core/controls/Captions.h"
#include "core/controls/ControlsFwd.h"
#include "core/data/DataFwd.h"

class QFormLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QWidget;

namespace corvan::inventory::dialogs {

// Whether acts and invoices are linked records of this installation.
bool ActsLinked();
bool InvoicesLinked();
// The clickable look of a picker's label, enabled only when `on`.
void LinkLook(QPushButton* label, bool on);

// Label, description and clear button in one row of `group`, the hidden key beside them.
struct Picker {
    controls::TCVEdit* key;
    controls::TCVMemo* description;
    QPushButton* label;
    QPushButton* clear;
};
Picker PickerGroup(QGroupBox* group, const char* keyName, const char* descriptionName, const char* labelName, const char* clearName);

// An act: the label opens the acts' look-up, the description follows the key (the act's DESESTESA)
// and is read-only while acts are linked records.
Picker ActPicker(QGroupBox* group, const char* keyName, const char* descriptionName, const char* labelName, const char* clearName);
// An invoice by its description from the invoices' look-up; the label looks up `source` (the current
// key as start value) and is enabled while invoices are linked records.
Picker InvoiceByDescription(QGroupBox* group, TDataSource* source, const char* keyName, const char* descriptionName, const char* labelName,
                            const char* clearName);

// An invoice shown by number, date and amount; the label looks up the purchase documents.
struct InvoiceRow {
    controls::TCVEdit* EdtIdFatt;
    QPushButton *LblFattura, *BtnDelFattura;
    QLabel *DBNumFatt, *DBDataFatt, *DBImpFatt;
    // The look-up; true when an invoice was chosen.
    bool choose(QWidget* dialog) const;
};
InvoiceRow InvoiceByNumber(QGroupBox* group);

// A memo that keeps to its column's size as it is typed.
void KeepToSize(controls::TCVMemo* memo, int size);

// A code typed beside its look-up combo on `source`: each follows the other; the combo shows
// `shown` ("FIELD\twidth\tcaption" entries). Digits only, at most 9 of them.
struct CodePair {
    controls::TCVEdit* edit;
    controls::TCVDBLookupCombo* combo;
    QHBoxLayout* row;
};
CodePair CodeAndCombo(QWidget* parent, const char* editName, const char* comboName, TDataSource* source, const char* key,
                      const QStringList& shown, bool& syncing);

// The opening of the maintenance dialogs: the parties, officials and maintenance types they choose from
// opened, and the mandatory type ("EdtTipoManut" beside "CBTipoManut") on a row of `form` with `caption`
// (translated by the dialog's tr).
CodePair MaintenanceTypeRow(QWidget* group, QFormLayout* form, const char* caption, TrFunction tr, bool& syncing);

} // namespace corvan::inventory::dialogs
