#pragma once
// TFormStampaQuadriRias: the general summary tables of a formed year: revenue and expenditure by
// title with the year's surplus or deficit and the cash fund, the differential results with the net
// balance to be financed or employed, and each of them as an XML certificate.

#include "final_accounts/SummaryPrintForm.h"

namespace corvan::final_accounts {

// The net balance of a column from the amounts of lines 9 (final revenue) and 10 (final expenditure):
// at most one of the two is not zero.
struct NetBalance {
    qint64 finance = 0, employ = 0;
};
NetBalance SaldoNetto(qint64 r9, qint64 r10);

class TFormStampaQuadriRias : public TSummaryPrintForm {
    Q_OBJECT
public:
    enum Table { Entrate = 0, Spese = 1, Risultati = 2 };

    explicit TFormStampaQuadriRias(TDMConsuntivo* dm, QWidget* parent = nullptr);
    ~TFormStampaQuadriRias() override;

    static void ShowForm(const QString& caption, const QString& user);

    Table Chosen() const;
    QString TemplateName() const override;
    std::optional<print::XmlCertificate> Certificate() const override;
    std::optional<QStringList> BuildXml() override;

protected:
    bool InviaStampa() override;
    void PreparaTemplate(report::ReportDefinition& report, const PrintData& data) override;
    void retranslateUi() override;
};

} // namespace corvan::final_accounts
