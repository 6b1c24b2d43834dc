#pragma once
// TFormStampaLettVersRit: the letter that certifies to each creditor of the range, in alphabetical
// order, the withholdings of the chosen types operated in a year, totalled by type: "Sintetica"
// ("RptLettVersRitNoIva.rtm") or "Dettagliata" ("RptLettVersRit.rtm"), in a bilingual installation
// with the Italian and German texts side by side in the order chosen. It is signed by whoever signs
// the letters on the date of the page.

#include "print/LanguageOrderBar.h"
#include "withholding/CertificatePrintForm.h"


namespace corvan::withholding {

class TFormStampaLettVersRit : public TCertificatePrintForm {
    Q_OBJECT
public:
    explicit TFormStampaLettVersRit(TDMSostImposta* dm, QWidget* parent = nullptr);
    ~TFormStampaLettVersRit() override;

    static void ShowForm(const QString& caption, const QString& user);
    QString TemplateName() const override;
    // "Tedesco/Italiano": the German texts first.
    void SetGermanFirst(bool on);

    controls::TCVRadioGroup* RGScelta = nullptr;
    print::LanguageOrderBar LanguageOrder;
    QToolBar* ToolBarLang = nullptr;

protected:
    void OnShow() override;
    bool Check() override;
    bool PreparaDati() override;
    std::vector<std::unique_ptr<report::DataPipeline>> Pipelines() override;
    bool BilingualTemplate() const override;
    void Adapt(report::ReportDefinition& t) override;
    void CloseData() override;

private:
    QChar BiLanguage() const;
};

} // namespace corvan::withholding
