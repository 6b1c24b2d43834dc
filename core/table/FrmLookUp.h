#pragma once
// TFrmLookUp ("Trova e Filtra"): the one search form of every list. The caller hands over its data
// source and a TPar naming, for each of its controls, the column it stands for, its value and whether
// it filters the search ("IN"), receives the chosen row's value ("OUT") or both ("INOUT"). The user
// adds conditions field by field, keeps them as named filters in Filter.ini and picks a row, whose
// values go back into the caller's controls.
//
// Conditions reach the database as bound parameters: what the user types is never part of the SQL.

#include <QDialog>
#include <QList>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <functional>

class QComboBox;
class QLineEdit;
class QPushButton;
class QMenu;

namespace corvan {
class TDataSet;
class TField;
class TDataSource;
class TCVOraDataSet;
namespace controls {
class TCVRadioGroup;
class TCVwwDBGrid;
class TCVStatusBar;
}
}

namespace corvan::table {

struct TParEntry {
    QString controlName;
    QString fieldName;
    QString value;
    QString direction; // "IN", "OUT", "INOUT"; empty for an entry added without a value
    bool fixed = false;

    bool filters() const
    {
        return (direction == QLatin1String("IN") || direction == QLatin1String("INOUT")) && !value.trimmed().isEmpty();
    }
};

class TPar {
public:
    // An entry with an empty value keeps only its control and field names.
    void AddParam(const QString& controlName, const QString& fieldName, const QString& value,
        const QString& direction, bool fixed = false);
    int Count() const { return m_entries.size(); }
    const TParEntry& At(int i) const { return m_entries.at(i); }
    const QList<TParEntry>& Entries() const { return m_entries; }

private:
    QList<TParEntry> m_entries;
};

enum TFilterMode : int { ModeExact = 0, ModePart = 1, ModeStart = 2 };

struct TFilterField {
    QString FieldName;
    QString Value;
    int Mode = ModeExact;
    bool Fixed = false;
};

// A condition ready for a data set: text with ":NAME" parameters and their values.
struct TFilterSql {
    QString text;
    QList<QPair<QString, QVariant>> params;
};

// The current conditions of a look-up (at most one per column) and their storage in Filter.ini.
class TFilter {
public:
    // prefix: the calling form's name followed by the user name.
    explicit TFilter(const QString& prefix);

    const QString& Prefix() const { return m_prefix; }
    const QList<TFilterField>& Fields() const { return m_fields; }
    const TFilterField* Find(const QString& fieldName) const;
    // Sets the condition of the column: an empty value removes one that is not fixed; a fixed one is
    // never changed.
    void Set(const QString& fieldName, const QString& value, int mode, bool fixed = false);
    void DropUnfixed();
    void Clear() { m_fields.clear(); }

    // The clauses, joined by " and ", over the data set's fields (texts by UPPER(..) LIKE, numbers
    // and dates by equality). Throws EDatabaseError for a column the data set lacks or a value that
    // does not suit the column's type.
    TFilterSql Sql(const TDataSet& dataSet, const QString& paramPrefix = QStringLiteral("LKPV")) const;
    // The clauses as text with the values quoted, for showing only.
    QString DisplayText() const;

    // Saved filters of this prefix (section = prefix + name).
    QStringList SavedNames() const;
    bool Exists(const QString& name) const;
    // Never overwrites; false for an empty or existing name.
    bool Save(const QString& name) const;
    // Replaces every condition with the saved ones (not fixed); false when the section is missing.
    bool Load(const QString& name);
    void Remove(const QString& name) const;

    // ".\Filter.ini" of the current folder unless set (tests).
    static QString IniPath();
    static void SetIniPath(const QString& path);

private:
    QString m_prefix;
    QList<TFilterField> m_fields;
};

class TFrmLookUp : public QDialog {
    Q_OBJECT
public:
    TFrmLookUp(QWidget* callingForm, const TPar& params, TDataSource* source, const QString& caption,
        const QString& user, QWidget* parent = nullptr);
    ~TFrmLookUp() override;

    TFilter& Filter() { return m_filter; }
    TDataSet* DataSet() const { return m_dataSet; }

    // What the user does in the form, also for tests.
    void ChooseField(const QString& displayLabel);
    void SetSearchValue(const QString& value);
    void SetSearchMode(int mode);
    // "Esegui ricerca": applies the conditions; false after "Valore incongruo".
    bool ExecuteSearch();
    bool NewSearch();
    void NewFilter();
    // Salva: asks the name (proposing the selected one or "Filtro001").
    void SaveFilter();
    bool SaveFilterAs(const QString& name);
    bool SelectSavedFilter(const QString& name);
    void DeleteSavedFilter();
    QStringList SavedFilterNames() const;
    void Apply() { accept(); }

    // Asks the filter's name; tests replace it.
    using NamePrompt = std::function<bool(QWidget* parent, QString& name)>;
    static void SetNamePrompt(NamePrompt prompt);

    QComboBox* CBField = nullptr;
    QComboBox* CBFilter = nullptr;
    QLineEdit* EdtSearch = nullptr;
    controls::TCVRadioGroup* CBType = nullptr;
    controls::TCVwwDBGrid* DBGrid = nullptr;
    QPushButton* BtnEsegui = nullptr;
    QPushButton* BtnApplica = nullptr;
    QPushButton* BtnNuovaRicerca = nullptr;

private:
    friend bool ShowLookUp(QWidget*, const TPar&, TDataSource*, const QString&, const QString&);
    void buildUi();
    void fillFieldChooser();
    void showGridField(const QString& name, bool on);
    void fieldChanged();
    void valueEdited();
    void leaveSavedFilter();
    bool applyConditions(bool withOwn);
    bool setDataSetCondition(const TFilterSql& sql);
    QString fieldNameOfLabel(const QString& label) const;
    void storeCurrentValue();

    QPointer<QWidget> m_caller;
    TPar m_params;
    QPointer<TDataSource> m_source;
    TDataSet* m_dataSet = nullptr;
    TCVOraDataSet* m_oraDataSet = nullptr;
    TFilter m_filter;
    // The columns of the grid, in the data set's order.
    QStringList m_gridFields;
    QString m_ownCondition;
    bool m_ownFiltered = false;
    bool m_updating = false;
    bool m_fitted = false;

protected:
    void showEvent(QShowEvent* event) override;
    // Sets the captions again in the language now loaded (also on a language change).
    virtual void retranslateUi();
    void changeEvent(QEvent* event) override;
};

// Opens the look-up modally; true when a row was chosen (its values are then in the caller's
// controls and the caller's data set stands on it with its own condition back).
bool ShowLookUp(QWidget* callingForm, const TPar& params, TDataSource* source, const QString& caption,
    const QString& user);

// Tests run the form through a driver in place of the modal loop: it gets the prepared form and
// returns QDialog::Accepted or Rejected. Returns the previous driver.
using LookUpDriver = std::function<int(TFrmLookUp& form)>;
LookUpDriver SetLookUpDriver(LookUpDriver driver);

// Caption and user of the last look-up (reused by later look-ups such as the city one).
QString LastLookUpCaption();
QString LastLookUpUser();

// Columns a look-up does not show: the lock stamp, the session code, the row id, and internal ids
// ("IDR...") that the form has given no caption.
bool IsTechnicalColumn(const TField& field);

// Puts a value into the calling form's control of that name (ignoring case): edits, date pickers,
// radio groups, look-up combos, labels. False when there is no such control.
bool WriteControlValue(QWidget* form, const QString& controlName, const QString& value);
// The text of such a control ("" when missing).
QString ReadControlValue(QWidget* form, const QString& controlName);

} // namespace corvan::table
