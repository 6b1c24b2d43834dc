#pragma once
// TDlgDettRow: what the dialogs of one detail row of an invoice share (rate, CIG/CUP, withholding,
// article). They open in "INSERIMENTO" (a new row) or "MODIFICA" (the row current in the detail
// query), show the mode in the status bar, and write through the stored calls of their row:
// "Conferma" closes with 1 only when the call succeeded, so a refused write keeps what was typed.

#include "core/forms/AttributeDialog.h"

#include <QString>
#include <functional>
#include <initializer_list>

class QBoxLayout;

namespace corvan {
class TDataSet;
class TDataSource;
}

namespace corvan::controls {
class TCVDBLookupCombo;
class TCVEdit;
class TCVStatusBar;
}

namespace corvan::invoices {

class TDMIva;

class TDlgDettRow : public forms::TAttributeDialog
{
    Q_OBJECT
public:
    bool IsModifica() const { return m_mode == QLatin1String("MODIFICA"); }
    const QString& Mode() const { return m_mode; }
    const QString& IdFatt() const { return m_idFatt; }

    controls::TCVStatusBar* StatusBar = nullptr;

    // Checks the mandatory codes, then saves; 1 on success.
    void BtnConfermaClick();

protected:
    TDlgDettRow(const char* objectName, const QString& idFatt, const QString& mode, QWidget* parent = nullptr);

    // The invoice data module of the invoice form now open.
    static TDMIva* Iva();
    // "Conferma" and "Annulla", then the status bar with the mode in its second panel.
    void addFoot(QBoxLayout* layout);
    // A code edit and its combo follow each other: a typed code puts the combo (and its rows) on the
    // code's row, or on none; a choice writes its key into the edit. `changed` runs after either.
    void mirror(controls::TCVEdit* edit, controls::TCVDBLookupCombo* combo, std::function<void()> changed = {});
    // Opens the look-ups; in "MODIFICA" fills the controls from the detail row with their change
    // handlers still, and disables the controls that name the row.
    void loadRow(std::initializer_list<TDataSet*> lookups, TDataSet* row, const std::function<void(TDataSet* row)>& fill,
                 std::initializer_list<QWidget*> key);
    // The rate combo over the VAT rates.
    controls::TCVDBLookupCombo* rateCombo(const char* name, TDataSource* rates);
    // Shows a dialog of the kind on the invoice in the mode: 1 when it wrote its row, 2 otherwise.
    template <class Dialog>
    static int Run(const QString& idFatt, const QString& mode)
    {
        Dialog dialog(idFatt, mode);
        TDlgDettRow& row = dialog;
        row.load();
        const int result = row.run();
        row.unload();
        return result == 1 ? 1 : 2;
    }
    virtual void load() = 0;
    // Closes what the dialog opened for itself.
    virtual void unload() {}
    // The stored call of the row: insert or update by the mode.
    virtual bool save() = 0;
    void retranslateUi() override;

    // True while the dialog fills its controls itself, so that their change handlers keep still.
    bool m_loading = false;

private:
    QString m_idFatt;
    QString m_mode;
    bool m_syncing = false;
};

} // namespace corvan::invoices
