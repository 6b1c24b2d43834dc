#pragma once
// The prints of the calculated items of the invoices, one form for both sides:
// TFormStampaSpeseCalc (STPSCALC) the calculated expenses of the purchase invoices, and
// TFormStampaEntrateCalc (STPECALC) the calculated revenues of the sale invoices. Each line with its
// act, chapter, generated movement and invoice, within an act and ranges of VAT sections, protocol
// numbers, due dates and invoice dates ("RptSpeseCalc.rtm", "RptEntrateCalc.rtm"; in a bilingual
// installation the two-language layout in the order chosen).

#include "expenditure/prints/RegisterPrintForm.h"
#include "print/LanguageOrderBar.h"

class QAction;

namespace corvan::invoices {
class TDMIva;
class TDMStampeIva;
}

namespace corvan::expenditure {

class TFormStampaCalc : public TRegisterPrintForm {
    Q_OBJECT
public:
    ~TFormStampaCalc() override;

    void Abbandona() override {}
    QString TemplateName() const override;
    // A section code typed or chosen: the identifier of the section of that code, none for no code.
    void SectionChanged(controls::TCVEdit* edit);
    // The identifiers kept for the first and the last section.
    const QVariant& FirstSection() const { return m_firstSection; }
    const QVariant& LastSection() const { return m_lastSection; }
    // "Tedesco/Italiano" in a bilingual installation.
    void SetGermanFirst(bool on);

    controls::TCVEdit *EdtNumProtI = nullptr, *EdtNumProtF = nullptr, *EdtNumSezI = nullptr, *EdtNumSezF = nullptr;
    controls::TCVDBDateTime *EdtDataScadI = nullptr, *EdtDataScadF = nullptr, *EdtDataFatI = nullptr, *EdtDataFatF = nullptr;
    print::LanguageOrderBar LanguageOrder;
    QToolBar* ToolBarLang = nullptr;
    TCVOraQuery *CFLookup = nullptr, *CISezionaliIVA = nullptr;
    TCVOraTable* Query = nullptr;

protected:
    // `revenue`: the sale invoices' revenues, else the purchase invoices' expenses.
    TFormStampaCalc(const char* objectName, bool revenue, QWidget* parent);
    template <class Form>
    static void Open(const QString& caption, const QString& user)
    {
        Form form;
        Run(form, caption, user);
    }
    void OnShow() override;
    bool Check() override { return true; }
    bool PreparaDati() override;
    bool HasData() override;
    std::vector<std::unique_ptr<report::DataPipeline>> Pipelines() override;
    bool BilingualTemplate() const override;
    void Adapt(report::ReportDefinition& t) override;
    void CloseData() override;

private:
    bool m_revenue;
    QVariant m_firstSection, m_lastSection;
    invoices::TDMIva* m_iva = nullptr;
    invoices::TDMStampeIva* m_ivaPrints = nullptr;
};

class TFormStampaSpeseCalc : public TFormStampaCalc {
    Q_OBJECT
public:
    explicit TFormStampaSpeseCalc(QWidget* parent = nullptr) : TFormStampaCalc("FormStampaSpeseCalc", false, parent) {}
    static void ShowForm(const QString& caption, const QString& user) { Open<TFormStampaSpeseCalc>(caption, user); }
};

class TFormStampaEntrateCalc : public TFormStampaCalc {
    Q_OBJECT
public:
    explicit TFormStampaEntrateCalc(QWidget* parent = nullptr) : TFormStampaCalc("FormStampaEntrateCalc", true, parent) {}
    static void ShowForm(const QString& caption, const QString& user) { Open<TFormStampaEntrateCalc>(caption, user); }
};

} // namespace corvan::expenditure
