#pragma once
// TFormStampaCertVersRit: the certificate of the withholdings on the payment orders of a year, a page
// per creditor of the range in the order of their codes, each payment order with the withholding
// applied and the creditor's totals ("RptCertVersRit.rtm", personal layouts allowed).

#include "withholding/CertificatePrintForm.h"

namespace corvan::withholding {

class TFormStampaCertVersRit : public TCertificatePrintForm {
    Q_OBJECT
public:
    explicit TFormStampaCertVersRit(TDMSostImposta* dm, QWidget* parent = nullptr);
    ~TFormStampaCertVersRit() override;

    static void ShowForm(const QString& caption, const QString& user);
    QString TemplateName() const override;

protected:
    bool PreparaDati() override;
    std::vector<std::unique_ptr<report::DataPipeline>> Pipelines() override;
    void Adapt(report::ReportDefinition& t) override;
};

} // namespace corvan::withholding
