#pragma once
// The forms of the inventory's code lists: one table form shaped by each list's configuration (its
// entity, its query, its order, its grid columns and the fields of its row panel), opened from the
// menu by the list's own open procedure.

#include "core/table/FormTable.h"

#include <QList>
#include <QStringList>
#include <functional>

namespace corvan {
class TCVOraQuery;
class TCVOraSession;
class TDataSource;
}

namespace corvan::inventory {

enum class FieldKind { Edit, Memo, Radio, Combo };

// One field of a list's row panel, in the order of the entity's arguments.
struct ListField {
    const char* column;
    const char* caption; // translated in the context of TFormTabInv
    FieldKind kind = FieldKind::Edit;
    bool mandatory = false;
    bool multiLanguage = false;
    const char* mask = "";
    int maxLength = 0;
    QStringList items;  // radio: the captions (translated), then the values after "="
    const char* lookup = ""; // combo: "TABLE KEY DESCRIPTION" of its look-up list
    unsigned flags = table::FieldData;
};

// A list: what its form shows and writes.
struct ListConfig {
    const char* procedure; // "TFormMansioni": the open procedure is its ShowForm
    const char* package;
    const char* entity;
    const char* table;
    const char* key;
    const char* order;  // the grid's order
    const char* group;  // the caption of the row panel
    QList<ListField> fields;
    bool typedKey = false; // the key is typed by the user (its edit leads the fields)
    bool print = false;    // a print button that the print right enables
    // the grid's columns with their titles (default: the key "Codice" and each field by its caption)
    QList<QPair<const char*, const char*>> columns;
};

// Every list of the inventory but the ones with forms of their own.
const QList<ListConfig>& InventoryLists();
const ListConfig* FindList(const QString& procedure);

class TFormTabInv : public table::TFormTable {
    Q_OBJECT
public:
    TFormTabInv(const ListConfig& config, TCVOraSession* session, TCVStoredProc* proc, QWidget* parent = nullptr);
    ~TFormTabInv() override;

    static void ShowForm(const ListConfig& config, const QString& caption, const QString& user, const QString& rights);
    // Tests drive the modal form through this (the form shown, before exec).
    using Driver = std::function<void(TFormTabInv&)>;
    static Driver SetDriver(Driver driver);

    const ListConfig& Config() const { return m_config; }
    TCVOraQuery* Query() const { return m_query; }
    // The control of a column, null when the list has none.
    QWidget* FieldControl(const QString& column) const;
    bool Esci() override;

protected:
    void retranslateUi() override;

private:
    const ListConfig& m_config;
    TCVOraQuery* m_query = nullptr;
    QList<TCVOraQuery*> m_lookups;
    QList<QPair<QWidget*, const char*>> m_labels;
    QList<QPair<const char*, const char*>> m_titles; // grid column, title
};

void RegisterInventoryTableForms();

} // namespace corvan::inventory
