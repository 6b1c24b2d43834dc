#pragma once
// TFormStampaBrogliaccio: the provisional journal ("RptBrogliaccio.rtm"): the journal's lines within
// ranges of years, numbers and dates, of the kinds of source movement ticked, within ranges of budget
// unit, chapter and article and of the debit and credit ledgers and accounts, in the order chosen.

#include "economic/JournalPrintForm.h"

#include <QList>

class QCheckBox;

namespace corvan::budget {
class TDMPEG;
}

namespace corvan::economic {

class TFormStampaBrogliaccio : public TJournalPrintForm {
    Q_OBJECT
public:
    explicit TFormStampaBrogliaccio(QWidget* parent = nullptr);
    ~TFormStampaBrogliaccio() override;

    static void ShowForm(const QString& caption, const QString& user);

    void Abbandona() override;
    QString TemplateName() const override;

    controls::TCVEdit *EdtEsercizioInizio = nullptr, *EdtEsercizioFine = nullptr, *EdtUebInizio = nullptr, *EdtUebFine = nullptr,
                      *EdtCapInizio = nullptr, *EdtArtInizio = nullptr, *EdtCapFine = nullptr, *EdtArtFine = nullptr,
                      *EdtMastroDareInizio = nullptr, *EdtMastroDareFine = nullptr, *EdtMastroAvereInizio = nullptr,
                      *EdtMastroAvereFine = nullptr, *EdtContoDareInizio = nullptr, *EdtContoDareFine = nullptr,
                      *EdtContoAvereInizio = nullptr, *EdtContoAvereFine = nullptr;
    // in the order of the print function's flags: assessments, collection orders, commitments, payment
    // orders, issued invoices, received invoices, adjustments, closing, opening
    QList<QCheckBox*> Kinds;
    controls::TCVRadioGroup* RGOrdinamento = nullptr;

    // the budget units, chapters and the chart's ledgers and accounts the ranges are checked against
    budget::TDMPEG* DMPEG() const { return m_peg; }

protected:
    void OnShow() override;
    bool Check() override;
    bool PreparaDati() override;
    void CloseData() override;

private:
    budget::TDMPEG* m_peg = nullptr;
};

} // namespace corvan::economic
