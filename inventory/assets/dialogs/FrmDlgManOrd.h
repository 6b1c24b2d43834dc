#pragma once
// TFormDlgManOrd: one recurring maintenance of an asset of any kind (its type, its period in days,
// months or years, notes) and its details, each intervention with executor, official, dates, cost,
// act and invoice. A new maintenance, once saved, stays open in "MODIFICA" under its lock so that its
// details can be added; details are written at once, each under its own lock.

#include "inventory/assets/dialogs/CardDialog.h"

class QWidget;

namespace corvan::inventory::dialogs {

class TFormDlgManOrd : public TCardDialog {
    Q_OBJECT
public:
    TFormDlgManOrd(const QString& mode, const QString& key, const QString& invoice, int kind, QWidget* parent = nullptr);
    ~TFormDlgManOrd() override;
    // mrOk when anything was written (a maintenance saved and then left by "Annulla" too), so that
    // the caller re-reads its list.
    static int ShowForm(const QString& mode, const QString& key, const QString& invoice, int kind);

    QString DetailMode() const { return m_detailMode; }
    bool Saved() const { return m_saved; }
    // the details' commands
    void InserimentoDett();
    bool ModificaDett();
    bool CancellaDett();
    bool AnnullaDett();
    bool ConfermaDett();

    controls::TCVEdit *EdtTipoManut = nullptr, *EdtMisura = nullptr, *EdtEsec = nullptr, *EdtFunz = nullptr;
    controls::TCVDBLookupCombo *CBTipoManut = nullptr, *CBEsec = nullptr, *CBFunz = nullptr;
    controls::TCVRadioGroup* RGUnita = nullptr;
    controls::TCVMemo* MNote = nullptr;
    QPushButton* BtnDettagli = nullptr;
    QWidget* PnlDett = nullptr;
    controls::TCVwwDBGrid* DBGridDett = nullptr;
    QPushButton *BtnInsDett = nullptr, *BtnModDett = nullptr, *BtnCanDett = nullptr, *BtnAnnDett = nullptr, *BtnConfDett = nullptr;
    controls::TCVStatusBar* StatusBarDett = nullptr;
    controls::TCVDBDateTime *EdtDataInizioL = nullptr, *EdtDataFineL = nullptr;
    controls::TCVCurrencyEdit* EdtImpCosto = nullptr;
    Picker Atto {};
    InvoiceRow Fattura {};

protected:
    bool check() override;
    bool save() override;
    bool release() override;
    void retranslateUi() override;

private:
    void setDialogMode(const QString& mode);
    void setDetailMode(const QString& mode);
    void loadDetail();
    void clearDetail();
    QStringList detailKey() const;
    QStringList detailValues() const;

    QString m_invoice, m_detailMode;
    bool m_saved = false;
};

} // namespace corvan::inventory::dialogs
