#pragma once
// TFormDlgDettArt: one article row of a sale invoice, taken from the price list: the entry, the
// article's code and description, its rate, unit price, quantity and amount, and a discount on the
// unit price.

#include "values/Amount.h"
#include "invoices/DlgDettRow.h"

class QLabel;
class QSpinBox;

namespace corvan {
class TDataSource;
}

namespace corvan::controls {
class TCVCurrencyEdit;
class TCVDBLookupCombo;
class TCVEdit;
class TCVMemo;
}

namespace corvan::invoices {

class TFormDlgDettArt : public TDlgDettRow {
    Q_OBJECT
public:
    // The invoice key and "INSERIMENTO" or "MODIFICA" (the row current in CIDettArt); 1 when a row
    // was written, 2 otherwise.
    static int ShowForm(const QString& idFatt, const QString& mode);

    TFormDlgDettArt(const QString& idFatt, const QString& mode, QWidget* parent = nullptr);

    // The price less the discount in whole percent, to the cent, half away from zero.
    static Amount Discounted(Amount price, int percent);

    // the price-list entry, by its article code
    controls::TCVEdit* EdtCodListino = nullptr;
    controls::TCVDBLookupCombo* DBLkListino = nullptr;
    controls::TCVEdit* EdtCodArt = nullptr;
    controls::TCVMemo* MDesArt = nullptr;
    controls::TCVEdit* EdtCodIva = nullptr;
    controls::TCVDBLookupCombo* DBLkAliq = nullptr;
    controls::TCVCurrencyEdit* EdtImpUni = nullptr;
    controls::TCVCurrencyEdit* EdtQuantita = nullptr;
    controls::TCVCurrencyEdit* EdtImporto = nullptr;
    QSpinBox* SpinSconto = nullptr;

    // Leaving "Sconto %": the unit price becomes the price it started from less the discount.
    void SpinScontoExit();

protected:
    void load() override;
    bool save() override;
    void retranslateUi() override;

private:
    // A valid price-list entry fills the article, its rate and price, and the quantity 1.
    void entryChosen();
    void priceChanged();
    void computeAmount();

    TDataSource *m_list = nullptr, *m_rates = nullptr;
    QLabel *m_lblListino = nullptr, *m_lblCodArt = nullptr, *m_lblAliq = nullptr, *m_lblImpUni = nullptr, *m_lblQuantita = nullptr,
           *m_lblImporto = nullptr, *m_lblSconto = nullptr;
    // the unit price before any discount: the one typed, loaded or taken from the price list
    Amount m_basePrice;
    bool m_discounting = false;
};

} // namespace corvan::invoices
