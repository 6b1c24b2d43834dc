#pragma once
// TFormStampaQuietanze (ELQUIET): the list of the treasurer's receipts of a year with, for each
// receipt, its link lines and what they point to (chapter, assessment and its detail, collection
// order), with the count and total of the receipts ("RptStampaQuietanze.rtm"). Every criterion is a
// bound value. Amounts print without the currency symbol; the program's symbol is left as it is.

#include "revenue/RevenueListPrintForm.h"

namespace corvan::revenue {

class TDMQuietanze;

class TFormStampaQuietanze : public TRevenueListPrintForm {
    Q_OBJECT
public:
    explicit TFormStampaQuietanze(TDMQuietanze* data, QWidget* parent = nullptr);
    // `flag` not 0 (the menu): a receipts module of its own; 0: the receipts form's.
    static void ShowForm(const QString& caption, const QString& user, int flag);

    // The condition of the criteria filled, with the values it binds (the year first).
    QString Condizione(QVariantHash& values) const;
    // How many receipts and their total, each receipt once, for the condition.
    qint64 NumeroQuietanze() const { return m_count; }
    qint64 TotaleQuietanze() const { return m_total; }

    controls::TCVDBLookupCombo* CBEser = nullptr;
    controls::TCVEdit *EdtDaQuiet = nullptr, *EdtAQuiet = nullptr, *EdtDaRev = nullptr, *EdtARev = nullptr, *EdtDaAcc = nullptr,
                      *EdtAAcc = nullptr;
    controls::TCVRadioGroup* RGContab = nullptr;

protected:
    CORVAN_PRINT_FORM(TFormStampaQuietanze);
    void Adapt(report::ReportDefinition& t) override;
    void CloseData() override;

private:
    void lookUp(controls::TCVEdit* edit, bool receipts, const char* field);
    TDMQuietanze* m_data;
    qint64 m_count = 0, m_total = 0;
};

} // namespace corvan::revenue
