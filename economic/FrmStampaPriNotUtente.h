#pragma once
// The twin prints of journal entries over the journal's view: the manual entries
// (TFormStampaPriNotUtente, "RptMovimentiManuali.rtm": the entries without a chapter) and the accruals
// or deferrals (TFormStampaRateiRisconti, "RptRateiRisconti.rtm", titled "Giornale dei " and the kind),
// within ranges of years, registration numbers and dates.

#include "economic/JournalPrintForm.h"

namespace corvan::economic {

class TPriNotPrintForm : public TJournalPrintForm {
    Q_OBJECT
public:
    void Abbandona() override;
    // Leaving a year edit: the numbers of the entries of the years chosen.
    void YearsChanged();

    controls::TCVEdit *EdtEsercizioInizio = nullptr, *EdtEsercizioFine = nullptr;

protected:
    TPriNotPrintForm(const char* objectName, bool accruals, QWidget* parent);
    void OnShow() override;
    bool Check() override;
    bool PreparaDati() override;
    // The view's rows that the print keeps, with its values.
    virtual QString Restriction(QVariantHash& values) const = 0;

private:
    bool m_accruals;
};

class TFormStampaPriNotUtente : public TPriNotPrintForm {
    Q_OBJECT
public:
    explicit TFormStampaPriNotUtente(QWidget* parent = nullptr);
    ~TFormStampaPriNotUtente() override;
    static void ShowForm(const QString& caption, const QString& user);
    QString TemplateName() const override;

protected:
    QString Restriction(QVariantHash& values) const override;
};

} // namespace corvan::economic
