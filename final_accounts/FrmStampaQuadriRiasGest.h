#pragma once
// TFormStampaQuadriRiasGest: the summary tables of the competence and of the financial management of a
// formed year, the second with the payments by executive action not regularised at 31 December that
// the office types here and that are stored for the year before every print; each table also goes out
// as an XML certificate, with a warning for a result not split into its funds.

#include "final_accounts/SummaryPrintForm.h"

namespace corvan {
class TCVOraQuery;
namespace controls {
class TCVCurrencyEdit;
}
}

namespace corvan::final_accounts {

// Whether a certificate line carries the four fund elements, each an amount with the decimal comma,
// adding up to zero: the result was not split into its funds.
bool AvanzoNonSpacchettato(const QString& line);

class TFormStampaQuadriRiasGest : public TSummaryPrintForm {
    Q_OBJECT
public:
    enum Table { Competenza = 0, Finanziaria = 1, Entrambi = 2 };

    explicit TFormStampaQuadriRiasGest(TDMConsuntivo* dm, QWidget* parent = nullptr);
    ~TFormStampaQuadriRiasGest() override;

    static void ShowForm(const QString& caption, const QString& user);

    Table Chosen() const;
    QString TemplateName() const override;
    QStringList TemplateNames() const override;
    std::optional<print::XmlCertificate> Certificate() const override;
    std::optional<QStringList> BuildXml() override;
    void EdtEsercizioChange();

    controls::TCVCurrencyEdit* EdtPagNonReg = nullptr;
    TCVOraQuery* CFDatiQuadriEserPag = nullptr;
    TCVOraQuery* VWPRNQUADRGENRIASFIN = nullptr;

protected:
    bool InviaStampa() override;
    void PreparaTemplate(report::ReportDefinition& report, const PrintData& data) override;
    void RGEntr_SpeseClick() override;
    void retranslateUi() override;
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    bool printTable(Table t);
    Table m_current = Competenza;
};

} // namespace corvan::final_accounts
