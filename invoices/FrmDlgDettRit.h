#pragma once
// TFormDlgDettRit: one withholding row of the invoice's working copy: the withholding type, the
// taxable amount, and the amounts the server calculates from the type's rates (subject share,
// withholding, INPS, regional, provincial and municipal surcharges). A row is written only after a
// calculation of the type and taxable amount shown.

#include "values/Amount.h"
#include "invoices/DlgDettRow.h"

class QGridLayout;
class QGroupBox;
class QLabel;
class QWidget;

namespace corvan {
class TDataSource;
}

namespace corvan::controls {
class TCVCurrencyEdit;
class TCVDBLookupCombo;
class TCVEdit;
}

namespace corvan::invoices {

class TFormDlgDettRit : public TDlgDettRow {
    Q_OBJECT
public:
    // The invoice key and "INSERIMENTO" or "MODIFICA" (the row current in CIRitenute); 1 when a row
    // was written, 2 otherwise.
    static int ShowForm(const QString& idFatt, const QString& mode);

    TFormDlgDettRit(const QString& idFatt, const QString& mode, QWidget* parent = nullptr);

    controls::TCVEdit* EdtCodRit = nullptr;
    controls::TCVDBLookupCombo* DBLkRit = nullptr;
    controls::TCVCurrencyEdit* EdtImponibile = nullptr;
    QPushButton* BtnCalcola = nullptr;
    // the result panels, each shown for a valid type whose rate is not 0
    QWidget* PnlRit = nullptr;
    QGroupBox *GrpImpAss = nullptr, *GrpImpEffRit = nullptr, *GrpImpINPS = nullptr, *GrpImpReg = nullptr, *GrpImpProv = nullptr,
              *GrpImpCom = nullptr;
    controls::TCVCurrencyEdit *EdtPercAss = nullptr, *EdtPercRit = nullptr, *EdtPercINPS = nullptr, *EdtPercReg = nullptr,
                              *EdtPercProv = nullptr, *EdtPercCom = nullptr;
    controls::TCVCurrencyEdit *EdtImpAss = nullptr, *EdtImpEffRit = nullptr, *EdtImpINPS = nullptr, *EdtImpReg = nullptr,
                              *EdtImpProv = nullptr, *EdtImpCom = nullptr;

    // The server's calculation for a valid type and a taxable amount not 0; true when it ran.
    bool Calcola();
    // A calculation stands for the type and the taxable amount shown (a change of either voids it).
    bool Calculated() const;

protected:
    void load() override;
    bool save() override;
    void retranslateUi() override;

private:
    bool typeValid() const;
    void typeChanged();
    void showPanels();

    TDataSource* m_types = nullptr;
    QGridLayout* m_others = nullptr;
    QLabel *m_lblCodRit = nullptr, *m_lblImponibile = nullptr;
    bool m_calculated = false;
    Amount m_calculatedOn;
};

} // namespace corvan::invoices
