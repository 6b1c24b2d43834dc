#pragma once
// TFormStampaMastroImp: the ledger of commitments (MASTROIMP). The details of the year's commitments
// within ranges of numbers, dates, chapters, U.E.B. and cost centres and for one creditor, in the
// order chosen, each with what it imputes, what was liquidated and ordered of it and what is still
// to order, the totals by year and the commitments' initial amounts ("RptMastroImpegni.rtm",
// personal layouts allowed).

#include "expenditure/prints/RegisterPrintForm.h"

class QComboBox;

namespace corvan::budget {
class TDMPEG;
}

namespace corvan::expenditure {

class TDMGestSpese;

class TFormStampaMastroImp : public TRegisterPrintForm {
    Q_OBJECT
public:
    TFormStampaMastroImp(TDMGestSpese* data, budget::TDMPEG* peg, QWidget* parent = nullptr);
    static void ShowForm(const QString& caption, const QString& user);

    // The year left: with four digits the year-bound look-ups follow it; the criteria are cleared and
    // the commitments' range is the year's first and last.
    void YearChanged();
    // The order of the ledger for the item of "Ordinamento" (none: the view's own).
    QString LedgerOrder() const;

    controls::TCVEdit *CVEEsercizio = nullptr, *CVEDaImp = nullptr, *CVEAImp = nullptr, *CVECapitolo = nullptr, *CVEArticolo = nullptr,
                      *CVECapFin = nullptr, *CVEArtFin = nullptr, *CVEDaUEB = nullptr, *CVEAUEB = nullptr, *CVECreditore = nullptr,
                      *EdtCdcInizio = nullptr, *EdtCdcFine = nullptr;
    QLabel *LblDesImpInizio = nullptr, *LblDesImpFine = nullptr, *LblDesCapitolo = nullptr, *LblDesCapFin = nullptr, *LblDesCreditore = nullptr,
           *LblDesCdcInizio = nullptr, *LblDesCdcFine = nullptr;
    controls::TCVDBDateTime *DEData = nullptr, *DEDataFin = nullptr;
    QComboBox* CBOrdinamento = nullptr;

protected:
    CORVAN_PRINT_FORM(TFormStampaMastroImp);
    void CloseData() override;
    void retranslateUi();
    void changeEvent(QEvent* event) override;

private:
    void clearCriteria();
    void colourEndDate();
    TDMGestSpese* m_data;
    budget::TDMPEG* m_peg;
};

} // namespace corvan::expenditure
