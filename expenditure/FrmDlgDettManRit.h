#pragma once
// TFormDlgDettManRit: the withholdings of one payment-order detail, one row per withholding type:
// the amount each is computed on and what the server's calculation proposes from the type's rates
// (subject share, withholding, INPS, regional, provincial and municipal surcharges), which the clerk
// may type over. Opened while the payment order is locked by the expenditure form; every write is a
// stored call of PkGestSpeseMand. Always gives 1: the caller re-reads the detail's withholdings.

#include "core/controls/ControlsFwd.h"
#include "core/forms/AttributeDialog.h"

#include <QString>

class QGroupBox;
class QLabel;

namespace corvan::invoices {
class TDMIva;
}

namespace corvan::expenditure {

class TDMGestSpese;

class TFormDlgDettManRit : public forms::TAttributeDialog
{
    Q_OBJECT
public:
    static int ShowForm(const QString& idMand, const QString& numDettMand);

    controls::TCVwwDBGrid* DBGrid = nullptr;
    QGroupBox* GrpDatiRit = nullptr;
    QLabel *LblCodRit = nullptr, *LblImpDettRit = nullptr;
    controls::TCVEdit* EdtCodRit = nullptr;
    controls::TCVDBLookupCombo* DbLkRit = nullptr;
    controls::TCVCurrencyEdit* EdtImpDettRit = nullptr;
    // the result panels: the rate of the type and the amount
    QGroupBox *GrpImpAss = nullptr, *GrpImpEffRit = nullptr, *GrpImpINPS = nullptr, *GrpImpReg = nullptr, *GrpImpProv = nullptr,
              *GrpImpCom = nullptr;
    controls::TCVCurrencyEdit *EdtPercAss = nullptr, *EdtPercRit = nullptr, *EdtPercINPS = nullptr, *EdtPercReg = nullptr,
                              *EdtPercProv = nullptr, *EdtPercCom = nullptr;
    controls::TCVCurrencyEdit *EdtImpAss = nullptr, *EdtImpEffRit = nullptr, *EdtImpINPS = nullptr, *EdtImpReg = nullptr,
                              *EdtImpProv = nullptr, *EdtImpCom = nullptr;
    QPushButton *BtnInserimento = nullptr, *BtnModifica = nullptr, *BtnCancella = nullptr;
    invoices::TDMIva* DMIva = nullptr;

    // "RICERCA", "INSERIMENTO" or "MODIFICA"
    const QString& Mode() const { return m_mode; }

    void BtnInserimentoClick();
    void BtnModificaClick();
    void BtnAnnullaClick();
    void BtnCancellaClick();
    void BtnConfermaClick();
    // Leaving the amount: the server's proposal for a valid type and an amount not zero.
    void EdtImpDettRitExit();

    // Closing gives 1 as well.
    void reject() override { done(1); }

protected:
    void retranslateUi() override;

private:
    TFormDlgDettManRit(TDMGestSpese* data, QWidget* parent = nullptr);
    ~TFormDlgDettManRit() override;
    void open(const QString& idMand, const QString& numDettMand);
    void close();
    void setMode(const QString& mode);
    bool hasRows() const;
    // The type code names a withholding type (and the type's row is current).
    bool typeValid();
    void typeChanged();
    void loadEditor();
    void emptyEditor();
    void enableResults();
    // The seven amounts and the type as the stored calls take them, after the keys.
    QStringList editorArgs() const;
    void refreshRows(const QString& locateType = QString());

    TDMGestSpese* m_data = nullptr;
    QString m_idMand, m_numDettMand;
    QString m_mode;
    bool m_syncing = false;
    bool m_loading = false;
};

} // namespace corvan::expenditure
