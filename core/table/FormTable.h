#pragma once
// TFormTable: the base of every form that keeps a table. It carries the modes ("RICERCA",
// "INSERIMENTO", "MODIFICA") and the rights that accept them, the enabling of edits and buttons, the
// three status panels, the record lock around "MODIFICA", Trova / Inserimento / Modifica / Conferma /
// Abbandona / Cancella through the entity's stored functions, and the mandatory check. A concrete form
// declares its fields (control <-> column, in the order of the entity's arguments), its data set,
// package and entity, and its own checks.
//
// A refused or failed write keeps what the user typed and the mode; the lock of "MODIFICA" is released
// whenever the form leaves that mode or closes, is never asked with an empty stamp, and only a row
// this form locked is ever released.

#include "core/data/StoredCall.h"
#include "core/table/Permissions.h"
#include "core/table/RightsPanel.h"

#include <QDialog>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

class QAction;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace corvan {
class TCVStoredProc;
class TDataSet;
class TDataSource;
namespace controls {
class TCVEdit;
class TCVStatusBar;
class TCVwwDBGrid;
}
}

namespace corvan::table {

inline const QString ModeRicerca = QStringLiteral("RICERCA");
inline const QString ModeInserimento = QStringLiteral("INSERIMENTO");
inline const QString ModeModifica = QStringLiteral("MODIFICA");

// true when every visible (with all its containers), enabled, mandatory TCVEdit of the form has a
// non-blank, valid value; otherwise shows "Campi obbligatori non inseriti o errati" and returns false.
// The box names the first field missing under its details ("Dettagli >>").
bool CheckMandatoryEdits(QWidget* form);
// The first edit that check finds missing or invalid, null when none.
controls::TCVEdit* FirstMissingMandatory(QWidget* form);
// The message of the check, with the caption of what is missing as its details part when one is given:
// "Campi obbligatori non inseriti o errati (Cod. ABI)".
QString MandatoryMessage(const QString& missing = QString());
// Shows the check's box for a form whose own check found `control` missing (null: none named).
void ShowMandatoryMissing(const QString& caption, QWidget* control);
// Asks whether to give up what is being typed ("Annullare l'operazione in corso ?") with Si and No, so
// that the answer reads as the question does; true on Si. Enter answers No.
bool AskAbandon(const QString& caption, const QString& question = QString());

// The caption a user reads beside a control: its buddy label, its label in a form or grid layout, or
// the title of the box around it; empty when it has none.
QString ControlCaption(QWidget* control);

enum TableFieldFlag {
    FieldIns = 1,    // an argument of Ins, in declaration order
    FieldUpd = 2,    // an argument of Upd, after the keys
    FieldSearch = 4, // an entry of the look-up
    FieldKeyEdit = 8, // a key typed by the user: enabled with read right outside "MODIFICA", IsInsert while inserting
    FieldData = FieldIns | FieldUpd | FieldSearch,
};

struct TTableField {
    QPointer<QWidget> control;
    QString column;
    unsigned flags = FieldData;
    QString direction = QStringLiteral("INOUT"); // of its look-up entry
};

// The five functions of a form's entity, from their declarations.
struct TEntityCalls {
    const sf::Declared* ins = nullptr;
    const sf::Declared* upd = nullptr;
    const sf::Declared* del = nullptr;
    const sf::Declared* lock = nullptr;
    const sf::Declared* release = nullptr;

    template <class Ins, class Upd, class Del, class Lock, class Release> static TEntityCalls of()
    {
        return { &Ins::fn, &Upd::fn, &Del::fn, &Lock::fn, &Release::fn };
    }
};

class TFormTable : public QDialog {
    Q_OBJECT
public:
    explicit TFormTable(QWidget* parent = nullptr);
    ~TFormTable() override;

    // --- what the open procedure sets
    // Caption, user and rights: the status panels, mode "RICERCA".
    void Setup(const QString& caption, const QString& user, const QString& rights);
    void SetStoredProc(TCVStoredProc* proc) { m_proc = proc; }
    TCVStoredProc* StoredProc() const { return m_proc; }

    // --- what a concrete form declares
    void SetEntity(const QString& package, const QString& entity);
    // The entity's five functions by their declarations (TEntityCalls::of<fn...Ins, ...>()).
    void SetEntity(const TEntityCalls& calls) { m_calls = calls; }
    // Forms whose row is locked through another entity's RLkDph and Rls than the one that writes it.
    void SetLockEntity(const QString& entity) { m_lockEntity = entity; }
    // The data set behind the grid; the form does not own it.
    void SetMainDataSet(TDataSet* dataSet);
    TTableField& AddField(QWidget* control, const QString& column, unsigned flags = FieldData);
    // Forms over several levels put the fields of the level shown in place of the others; returns those.
    QList<TTableField> ReplaceFields(QList<TTableField> fields);
    // The key columns of the current row, in key order (default: the data set's key fields).
    void SetKeyColumns(const QStringList& columns) { m_keyColumns = columns; }
    // Edits enabled only while inserting or modifying, loaded from each row the grid moves to.
    void SetEditsOnlyWhileEditing(bool on) { m_editsOnlyWhileEditing = on; }
    // Whether the form has a print button that the print right enables.
    void SetHasPrint(bool on);
    // Forms with a refresh button ("Aggiorna", beside the print button).
    void SetHasRefresh(bool on);
    // Forms whose entity has no lock functions: "MODIFICA" is entered without asking a lock.
    void SetWithoutLock(bool on) { m_withoutLock = on; }
    // Forms whose grid moves with the find form's choices: the grid is hidden while it is shown.
    void SetGridHiddenWhileFinding(bool on) { m_hideGridWhileFinding = on; }
    // Forms whose user's panel has two blanks after "UTENTE :"; set before Setup.
    void SetUserBlanks(UserBlanks blanks) { m_userBlanks = blanks; }

    // --- state
    const QString& Mode() const { return m_mode; }
    const TRights& Rights() const { return m_rights; }
    const QString& Caption() const { return m_caption; }
    const QString& UserName() const { return m_user; }
    TDataSet* MainDataSet() const { return m_dataSet; }
    TDataSource* MainDataSource() const { return m_source; }
    const QList<TTableField>& Fields() const { return m_fields; }
    // The key of the row this form holds locked (empty when none).
    const QStringList& LockedKey() const { return m_lockedKey; }

    // Every change of mode goes here; false when the request is refused (the mode stays) or the lock is
    // refused (the mode becomes "RICERCA").
    bool SetMode(const QString& mode);

    // --- commands (buttons, menu items, grid double click)
    virtual bool Trova();
    virtual void Inserimento();
    bool Modifica();
    virtual bool Conferma();
    void Abbandona();
    virtual bool Cancella();
    // Re-reads the rows and finds the current one again by its "ID"; the edits follow in "RICERCA".
    virtual void Aggiorna();
    // Releases the lock and closes; stays open when the release fails.
    virtual bool Esci();

    // Copy the current row into the edits, or empty them (forms over several data sets load their own).
    virtual void LoadRecord();
    virtual void ClearEdits();

    // --- widgets
    QWidget* EditPanel = nullptr;
    controls::TCVwwDBGrid* DBGrid = nullptr;
    controls::TCVStatusBar* StatusBar = nullptr;
    QPushButton* BtnLookUp = nullptr;
    QPushButton* BtnInserimento = nullptr;
    QPushButton* BtnModifica = nullptr;
    QPushButton* BtnCancella = nullptr;
    QPushButton* BtnAnnulla = nullptr;
    QPushButton* BtnConferma = nullptr;
    QToolButton* btnStampa = nullptr;
    QToolButton* btnRefresh = nullptr;

protected:
    // Whether the form admits "INSERIMENTO" or "MODIFICA" now (beyond the rights): forms that keep only
    // one of their pages, say.
    virtual bool ModeAllowed(const QString& mode) const { return true; }
    // The form's own checks before the mandatory one (they show their own message).
    virtual bool OwnChecks() { return true; }
    // After the lock of "MODIFICA" was refused (its diagnostic shown), the form back in "RICERCA".
    virtual void LockRefused() { }
    // Argument arrays; the defaults follow the declared fields.
    virtual QStringList KeyValues() const;
    virtual QStringList InsArgs() const;
    virtual QStringList UpdArgs() const;
    virtual QStringList DelArgs() const;
    // The writes as calls: the entity's functions with the arrays above, unless the form makes its own
    // from a declaration (TStoredCall::of<fn...>({...})).
    virtual TStoredCall InsCall() const;
    virtual TStoredCall UpdCall() const;
    virtual TStoredCall DelCall() const;
    // After a successful insert, with the arguments (the new key in the last output slot).
    virtual void AfterInsert(const QStringList& args);
    virtual void UpdateControls();
    // Forms that ask before closing outside "RICERCA" give the question (none by default): asked once
    // per closing whichever way the form is closed, Annulla keeps the form open with its lock, Ok
    // gives the lock back and closes.
    virtual QString CloseQuestion() const { return QString(); }
    // true when the form may close now (asking the question when it has one).
    bool MayClose();

    void done(int result) override;
    void closeEvent(QCloseEvent* event) override;
    // Showing takes away the wait frame that the menu put up.
    void showEvent(QShowEvent* event) override;

private:
    void buildUi();
    bool lockCurrent();
    bool releaseLock();
    bool callEntity(TStoredCall& call, const char* suffix, const QString& entity);
    bool isSingleRecord();
    QString fieldText(const QString& column) const;
    void setControlText(QWidget* control, const QString& text);
    QString controlText(QWidget* control) const;

    QString m_caption;
    QString m_user;
    QString m_rightsText;
    TRights m_rights;
    QString m_mode = ModeRicerca;
    QString m_package;
    QString m_entity;
    QString m_lockEntity;
    TEntityCalls m_calls;
    TCVStoredProc* m_proc = nullptr;
    TDataSet* m_dataSet = nullptr;
    TDataSource* m_source = nullptr;
    QList<TTableField> m_fields;
    QStringList m_keyColumns;
    QStringList m_lockedKey;
    bool m_editsOnlyWhileEditing = false;
    bool m_hasPrint = false;
    bool m_withoutLock = false;
    bool m_hideGridWhileFinding = false;
    bool m_closeConfirmed = false;
    UserBlanks m_userBlanks = UserBlanks::One;
    QList<QAction*> m_actions; // Trova, Inserisci, Modifica, Cancella, Abbandona, Conferma
protected:
    // Sets the captions again in the language now loaded (also on a language change).
    virtual void retranslateUi();
    void changeEvent(QEvent* event) override;
};

} // namespace corvan::table
