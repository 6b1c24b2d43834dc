#pragma once
// TFormDlgBM ("Predisposizione del bene"): a movable asset prepared while a purchase invoice is
// recorded. The new row exists from the opening; "Conferma" prepares it (state P, with its origin
// row naming the invoice and the supplier), "Annulla" deletes it.

#include "inventory/assets/DialogParts.h"
#include <QCoreApplication>
#include <QDialog>
#include <functional>
#include "core/controls/ControlsFwd.h"

class QLabel;
class QPushButton;
class QSpinBox;

namespace corvan::inventory {

class TDMInventario;
class TDMPatrimonio;

class TFormDlgBM : public TInventoryDialog, public Driven<TFormDlgBM> {
    Q_OBJECT
public:
    TFormDlgBM(TDMInventario* inventario, TDMPatrimonio* patrimonio, const QString& idFatt, const QString& idCredDeb,
               QWidget* parent = nullptr);
    ~TFormDlgBM() override;

    // The invoice key, the dialog's own last text (kept, never read), the supplier. 1 prepared, 2 none.
    static int ShowForm(const QString& idFatt, QString& lastMode, const QString& idCredDeb);
    // Tests run the dialog through a driver in place of the modal loop; returns the previous one.

    // The key of the new row (empty when none could be had).
    void Apri();
    bool Conferma();
    void Annulla();
    // "Totale" from unit amount and quantity.
    void CalcolaTotale();
    // The 19 values of the preparation, in its order.
    QStringList Argomenti() const;

    controls::TCVEdit *EdtNumBene = nullptr, *EdtMatricola = nullptr, *EdtCategoria = nullptr, *EdtClasse = nullptr,
                      *EdtCollConEc = nullptr, *EdtRilComp = nullptr;
    controls::TCVDBLookupCombo *EdtLkpTipoBene = nullptr, *EdtLkpCategoria = nullptr, *EdtLkpClasse = nullptr, *CBTitProp = nullptr,
                               *EdtLkpConserv = nullptr, *CBRilComp = nullptr;
    controls::TCVMemo *EdtDesBene = nullptr, *MNote = nullptr;
    controls::TCVDBDateTime *EdtDataScad = nullptr, *EdtDataComp = nullptr;
    QSpinBox* EdtQta = nullptr;
    controls::TCVCurrencyEdit *EdtImpUni = nullptr, *EdtTotale = nullptr;
    QLabel *LblMastro = nullptr, *LblConto = nullptr;
    QPushButton *BtnConferma = nullptr, *BtnAnnulla = nullptr, *LblCollConEc = nullptr;

protected:
    void reject() override;

private:
    void showAccount();

    TDMInventario* m_inv;
    TDMPatrimonio* m_pat;
    QString m_idFatt, m_idCredDeb;
    bool m_syncing = false;
};

} // namespace corvan::inventory
