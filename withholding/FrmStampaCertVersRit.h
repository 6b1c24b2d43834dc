#pragma once
// TFormStampaCertVersRit: the certificate of the withholdings on the payment orders of a year, a page
// per creditor of the range in the order of their codes, each payment order with the withholding
// applied and the creditor's totals ("RptCertVersRit.rtm", personal layouts allowed).

#include "withholding/CertificatePrintForm.h"

#include <QHash>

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
    void AfterPrint() override;
    void Adapt(report::ReportDefinition& t) override;

private:
    // Of each payment-order detail, the type of its first row: a detail withholding for two types
    // hands over its net and its VAT once in the creditor's totals.
    QHash<QString, qint64> m_firstType;
};

} // namespace corvan::withholding
