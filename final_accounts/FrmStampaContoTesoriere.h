#pragma once
// TFormStampaContoTesoriere: the treasurer's account of a formed year: the management of revenue and
// of expenditure chapter by chapter (or by budget code alone) with their totals by title, and the
// summaries by title that close revenue with the year's surplus and expenditure with its deficit.

#include "final_accounts/FrmContoBilancio.h"
#include "final_accounts/SummaryPrintForm.h"

namespace corvan::final_accounts {

class TFormStampaContoTesoriere : public TSummaryPrintForm {
    Q_OBJECT
public:
    using Statement = TFormStampaEntr_Spese::Statement;

    explicit TFormStampaContoTesoriere(TDMConsuntivo* dm, QWidget* parent = nullptr);
    ~TFormStampaContoTesoriere() override;

    static void ShowForm(const QString& caption, const QString& user);

    std::vector<Statement> Sequence() const;
    static QString TemplateOf(Statement s);
    QString TemplateName() const override;
    QStringList TemplateNames() const override;
    std::optional<print::XmlCertificate> Certificate() const override { return std::nullopt; }
    std::optional<QStringList> BuildXml() override { return std::nullopt; }
    // The statements printed by the last "Anteprima" or "Stampa".
    const std::vector<Statement>& Printed() const { return m_printed; }
    void RGRiepilogoClick();

    controls::TCVRadioGroup *RGRiepilogo = nullptr, *RGCap_Bilancio = nullptr;

protected:
    bool InviaStampa() override;
    void PreparaTemplate(report::ReportDefinition& report, const PrintData& data) override;
    void RGEntr_SpeseClick() override;
    void retranslateUi() override;

private:
    Statement m_current = Statement::Entrate;
    std::vector<Statement> m_printed;
};

} // namespace corvan::final_accounts
