#pragma once
// TFormStampaRateiRisconti: the accrual ("Ratei") or deferral ("Risconti") entries of the journal.

#include "economic/FrmStampaPriNotUtente.h"

namespace corvan::economic {

class TFormStampaRateiRisconti : public TPriNotPrintForm {
    Q_OBJECT
public:
    explicit TFormStampaRateiRisconti(QWidget* parent = nullptr);
    ~TFormStampaRateiRisconti() override;
    static void ShowForm(const QString& caption, const QString& user);
    QString TemplateName() const override;

    controls::TCVRadioGroup* RGRatRisc = nullptr;

protected:
    QString Restriction(QVariantHash& values) const override;
    void Adapt(report::ReportDefinition& t) override;
};

} // namespace corvan::economic
