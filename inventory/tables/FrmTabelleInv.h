#pragma once
// The forms of the inventory's code lists: one table form shaped by each list's configuration (its
// entity, its query, its order, its grid columns and the fields of its row panel), opened from the
// menu by the list's own open procedure.

#include "core/data/DataFwd.h"
#include "core/table/FormTable.h"

#include <QList>
#include <QStringList>
#include <functional>

class QLineEdit;
class QTabBar;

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
    bool checked = false;    // a code checked against the rows of its level
    const char* where = "";  // combo: the condition of its look-up list
    const char* lookupJoins = ""; // combo: tables joined to its look-up list ("t")
    // combo: the field whose choice its list follows (":FIELD" in `where`); a new choice there empties it
    const char* parent = nullptr;
    const char* from = nullptr; // the alias of a joined table the row's value is read from
    // combo: a long list, read whole when a row is first written; until then it reads the row shown
    bool onDemand = false;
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
    // the grid's columns with their titles (default: the key "Codice" and each field by its caption);
    // "a.COLUMN" reads the language column of the table joined as "a"
    QList<QPair<const char*, const char*>> columns;
    const char* joins = "";   // tables joined to the list's own ("t") for the grid
    // a list whose rows this flag marks modifiable ("S"): the others keep their description (the
    // first field) and are not deleted
    const char* modifiable = nullptr;
    const char* id = nullptr; // the expression of "ID" when it is not the key
    // two levels on two pages: the tab of this level and the list of the level below
    const char* tab = nullptr;
    const char* detail = nullptr;
    // a level below: the key column of the row above that its rows carry (and its caption), and its
    // own key columns when the row above's key is one of them
    const char* master = nullptr;
    const char* masterCaption = nullptr;
    const char* keys = nullptr;
};

// Every list of the inventory but the ones with forms of their own.
const QList<ListConfig>& InventoryLists();
const ListConfig* FindList(const QString& procedure);
// The level below a list's own, null when it has one level.
const ListConfig* DetailList(const ListConfig& config);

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
    // The query of the level shown.
    TCVOraQuery* Query() const { return m_levels.at(m_level).query; }
    TCVOraQuery* LevelQuery(int level) const { return m_levels.at(level).query; }
    int LevelCount() const { return int(m_levels.size()); }
    int Level() const { return m_level; }
    // Shows a level (only while searching).
    bool SetLevel(int level);
    QTabBar* Tabs() const { return m_tabs; }
    // Whether the current row may get a new description and be deleted (lists without the flag: always).
    bool IsModificabile() const;
    bool Cancella() override;
    void ClearEdits() override;
    // The control of a column, null when the list has none.
    QWidget* FieldControl(const QString& column) const;

protected:
    void retranslateUi() override;
    QString CloseQuestion() const override;
    void LockRefused() override;
    QStringList InsArgs() const override;
    QStringList UpdArgs() const override;
    void AfterInsert(const QStringList& args) override;
    void UpdateControls() override;

private:
    struct LevelData {
        const ListConfig* config = nullptr;
        TCVOraQuery* query = nullptr;
        TDataSource* source = nullptr; // the link of the level below
        QWidget* group = nullptr;
        QList<table::TTableField> fields;
        QStringList gridColumns;
        QList<QPair<const char*, const char*>> titles; // grid column, title
    };
    void buildLevel(LevelData& level, TCVOraSession* session, QWidget* parent);
    QString masterValue(const char* column) const;
    void showMaster();

    const ListConfig& m_config;
    QList<LevelData> m_levels;
    int m_level = 0;
    QTabBar* m_tabs = nullptr;
    QLineEdit* m_masterCode = nullptr;
    QLineEdit* m_masterDescription = nullptr;
    QList<TCVOraQuery*> m_lookups;
    QList<TCVOraQuery*> m_onDemand; // look-ups still reading only the row shown
    QList<QPair<QWidget*, const char*>> m_labels;
};

void RegisterInventoryTableForms();

} // namespace corvan::inventory
