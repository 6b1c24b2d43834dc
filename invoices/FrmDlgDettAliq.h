#pragma once
// TFormDlgDettAliq: one VAT rate row of the invoice's working copy: the rate, the taxable amount, the
// tax the rate gives (which the clerk may type over) and the difference between the two.

#include "values/Amount.h"
#include "invoices/DlgDettRow.h"

class QLabel;

namespace corvan {
class TCVOraQuery;
class TDataSource;
}

namespace corvan::controls {
class TCVCalcButton;
class TCVCurrencyEdit;
class TCVDBLookupCombo;
class TCVEdit;
}

namespace corvan::invoices {

class TFormDlgDettAliq : public TDlgDettRow {
    Q_OBJECT
public:
    // The invoice key and "INSERIMENTO" or "MODIFICA" (the row current in CIFattAliq); 1 when a row
    // was written, 2 otherwise.
    static int ShowForm(const QString& idFatt, const QString& mode);

    TFormDlgDettAliq(const QString& idFatt, const QString& mode, QWidget* parent = nullptr);

    // The tax of a taxable amount at a rate in ten-thousandths of a percent, to the cent, half away
    // from zero.
    static Amount Tax(Amount taxable, qint64 rate4);

    controls::TCVEdit* EdtCodIva = nullptr;
    controls::TCVDBLookupCombo* DBLkCBAliq = nullptr;
    controls::TCVCurrencyEdit* EdtImponibile = nullptr;
    controls::TCVCalcButton* BtnCalcImponibile = nullptr;
    controls::TCVCurrencyEdit* EdtImposta = nullptr;
    controls::TCVCurrencyEdit* EdtScarto = nullptr;
    controls::TCVCurrencyEdit* EdtTotImponibile = nullptr;
    // SImponibile and SImposta of the invoice's rows (parameter Piffatt)
    TCVOraQuery* CfSumImp = nullptr;

protected:
    void load() override;
    void unload() override;
    bool save() override;
    void retranslateUi() override;

private:
    // The rate of the code in CIAliquote, in ten-thousandths (0 for none).
    qint64 rate() const;
    // The tax the rate gives for the taxable amount now shown.
    Amount computedTax() const;
    void taxableChanged();
    void taxChanged();

    TDataSource* m_rates = nullptr;
    QLabel *m_lblCodIva = nullptr, *m_lblImponibile = nullptr, *m_lblImposta = nullptr, *m_lblScarto = nullptr,
           *m_lblTotImponibile = nullptr;
};

} // namespace corvan::invoices
