#pragma once
// TFormStampaMutui: each loan's yearly figures (instalment, capital and interest quota, residual debt)
// by year and lending body, within ranges of years, lending bodies and positions, in the summary
// ("RptMutui.rtm") or the detailed layout ("RptMutuiDett.rtm"). The server prepares the session's view
// of the figures; amounts print without the currency symbol while the form is open.

#include "platform/report/Value.h"
#include "print/PrintForm.h"

namespace corvan::loans {

class TDMMutui;

class TFormStampaMutui : public print::TPrintForm {
    Q_OBJECT
public:
    explicit TFormStampaMutui(TDMMutui* dm, QWidget* parent = nullptr);
    ~TFormStampaMutui() override;

    static void ShowForm(const QString& caption, const QString& user);

    void Abbandona() override;
    QString TemplateName() const override;

    controls::TCVEdit *CBEserIn = nullptr, *CBEserFin = nullptr, *EdtEnteIn = nullptr, *EdtEnteFin = nullptr, *EdtPosIn = nullptr,
                      *EdtPosFin = nullptr;
    controls::TCVRadioGroup* RGTipoStampa = nullptr;
    TCVOraTable* QueryPrn = nullptr;
    TCVOraQuery* MUEserIn = nullptr;
    TDataSource* DSEserIn = nullptr;

protected:
    void OnShow() override;
    bool Check() override;
    bool PreparaDati() override;
    bool HasData() override;
    std::vector<std::unique_ptr<report::DataPipeline>> Pipelines() override;
    void CloseData() override;

private:
    TDMMutui* m_dm;
    // the amounts print without the currency sign while the form is open
    report::BlankCurrencySymbol m_noCurrencySign;
};

} // namespace corvan::loans
