#pragma once
// The frame of the small dialogs of an asset card: the mode ("INSERIMENTO" or "MODIFICA") in the status
// bar, the asset's key and kind, the owner arguments of the kind, the next start date of a new period,
// the colour of a date control, "Conferma" and "Annulla", and the release of the row the caller locked
// on every close in "MODIFICA".

#include <QDialog>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <utility>
#include "core/controls/Captions.h"
#include "core/controls/ControlsFwd.h"
#include "core/data/DataFwd.h"
#include "inventory/assets/dialogs/CardPickers.h"

class QFormLayout;
class QGroupBox;
class QPushButton;
class QVBoxLayout;

namespace corvan::inventory {
class TDMInventario;
class TDMPatrimonio;
}

namespace corvan::inventory::dialogs {

// Asset kinds: 0 movable asset, 1 building, 2 land, 4 road network, 5 public work.
enum AssetKind : int { KindMovable = 0, KindBuilding = 1, KindLand = 2, KindRoad = 4, KindPublicWork = 5 };

// The owner column and the asset table of a kind; empty for another.
QString OwnerColumn(int kind);
QString AssetTable(int kind);
// The five owner arguments (IDFABBRICATO, IDTERRENO, IDOPERAPUBBL, IDRETEVIARIA, IDBENEMOBILE): the
// kind's one holds the key, the others are empty.
QStringList OwnerArguments(int kind, const QString& key);
// The three of the insurance policies (IDFABBRICATO, IDOPERAPUBBL, IDBENEMOBILE), kinds 1, 5 and 0.
QStringList InsuranceOwnerArguments(int kind, const QString& key);
// "dd/mm/yyyy": the day after the latest end date of the asset's rows of `table`, else the asset's
// origin date; empty when neither is known.
QString NextStartDate(TCVOraSession* session, const QString& table, int kind, const QString& key);
// White while the control holds a date, light yellow while it is empty.
void FollowDateColour(controls::TCVDBDateTime* date);
// The heritage data module for a dialog's life, made on the inventory's session when none is open;
// null when one is.
std::unique_ptr<TDMPatrimonio> OwnPatrimonio();
// New captions of a radio group's items, the value chosen kept.
void RetitleRadio(controls::TCVRadioGroup* group, const QStringList& captions);

// Modal results of the open procedures.
inline constexpr int mrOk = 1;
inline constexpr int mrCancel = 2;

class TCardDialog : public QDialog {
    Q_OBJECT
public:
    // The tests' hand on the dialogs: runs in place of the modal loop and gives the result.
    using Driver = std::function<int(TCardDialog&)>;
    static Driver SetDriver(Driver driver);

    QString Mode() const { return m_mode; }
    bool Editing() const;
    QString AssetKey() const { return m_key; }
    int Kind() const { return m_kind; }

    // Checks, then inserts or updates; closes with mrOk on success.
    bool Conferma();
    // Closes with mrCancel after the release of the row this dialog edits (kept open when a release
    // that must succeed fails).
    bool Annulla();
    // The close box and Escape.
    void reject() override;

    QPushButton *BtnConferma = nullptr, *BtnAnnulla = nullptr;
    controls::TCVStatusBar* StatusBar = nullptr;

protected:
    TCardDialog(const char* objectName, const QString& mode, const QString& key, int kind, QWidget* parent);
    // Builds the dialog of `Dialog` from `args`, runs it and gives the modal result.
    template <class Dialog, class... Args>
    static int Open(Args&&... args)
    {
        Dialog dialog(std::forward<Args>(args)...);
        return dialog.run();
    }

    // The window title, the dialog's layout and its first group box of rows, captions translated by `tr`.
    struct CardForm {
        QVBoxLayout* top;
        QGroupBox* group;
        QFormLayout* form;
    };
    CardForm openForm(const char* title, const char* groupCaption, TrFunction tr);
    // A multi-language memo on a row of the form.
    controls::TCVMemo* memoRow(const CardForm& card, const char* name, const char* caption, int height, TrFunction tr);
    // "Data inizio" and "Data fine" ("EdtDataI", "EdtDataF") on two rows of the form.
    void periodRows(const CardForm& card, controls::TCVDBDateTime*& from, controls::TCVDBDateTime*& to);
    // A code and its combo on a row of the form, handed to `edit` and `combo`.
    CodePair codeRow(const CardForm& card, const char* caption, TrFunction tr, controls::TCVEdit*& edit, controls::TCVDBLookupCombo*& combo,
                     const char* editName, const char* comboName, TDataSource* source, const char* key, const QStringList& shown);
    // The form's group, then the act's group (" Atto (Delibera/Determina)") under it.
    Picker actGroup(const CardForm& card, const char* keyName, const char* descriptionName, const char* labelName, const char* clearName);
    // The parties' shared list with no condition left on it, open.
    void openAllParties();
    // Adds the buttons and the status bar under what the dialog laid out in `body`.
    void finishLayout(QVBoxLayout* body);
    // Runs the dialog (or the driver) and gives the modal result.
    int run();

    // The dialog's own check (its message shown); the insert or update.
    virtual bool check() = 0;
    virtual bool save() = 0;
    // Releases the row edited; false when the release failed. The row named by setRow() by default,
    // else nothing to release.
    virtual bool release();

    // When the row is released.
    enum class Releasing {
        Leaving, // on a close other than "Conferma" in "MODIFICA", whatever the release answers
        BeforeAnnulla, // as Leaving, but "Annulla" stays open when the release fails
        EveryClose, // every close, in either mode and "Conferma" included, and refused when the release
                    // fails (a dialog that takes its lock itself)
    };
    void setReleasing(Releasing releasing) { m_releasing = releasing; }

    // The entity of the row the dialog edits and where its key is read (the current row of `rows`).
    void setRow(const char* package, const char* entity, const char* keyColumn, std::function<TDataSet*()> rows);
    // The key of the row edited; empty when none.
    QString editedKey() const;
    // The insert or update of the row named by setRow().
    bool saveRow(const QStringList& values);

    bool call(const char* package, const char* function, QStringList& args);
    // "fn<entity>Ins" with the values and an output slot in "INSERIMENTO", "fn<entity>Upd" with the
    // row's key before the values in "MODIFICA".
    bool insertOrUpdate(const char* package, const char* entity, QStringList values, const QString& rowKey);
    // "fn<entity>Rls" of the row; false when there is no row.
    bool releaseRow(const char* package, const char* entity, const QString& rowKey);
    // The mode of a dialog that turns from "INSERIMENTO" to "MODIFICA" while open.
    void setMode(const QString& mode) { m_mode = mode; }
    // Shows a message with the dialog's caption.
    void say(const QString& text, int icon);
    TDMInventario* inv() const;
    static TCVStoredProc* Proc();

    // The guard of the codes that follow their combos.
    bool m_syncing = false;

    void done(int result) override;
    virtual void retranslateUi();
    void changeEvent(QEvent* event) override;

private:
    // The release of a close other than "Conferma" and "Annulla"; false when the close is refused.
    bool releaseBeforeClose();

    QString m_mode, m_key;
    int m_kind;
    bool m_closing = false;
    Releasing m_releasing = Releasing::Leaving;
    const char *m_package = nullptr, *m_entity = nullptr, *m_keyColumn = nullptr;
    std::function<TDataSet*()> m_rows;
};

} // namespace corvan::inventory::dialogs
