#pragma once
// TFormStampaBEC (STPBECSPESA) and TFormStampaBECEn (STPBECENTRATA): the paper vouchers, one a page,
// chosen by creditor (debtor), by a range of numbers or of dates within a year and optionally one
// box; or the voucher of the voucher form. The server prepares the session's views of the headers,
// with the amount in words and the box's position, and of the lines. One form for both sides.

#include "print/LanguageOrderBar.h"
#include "print/PrintForm.h"

namespace corvan {
class TCVOraTable;
}

namespace corvan::petty_cash {

class TFormStampaBEC : public print::TPrintForm {
    Q_OBJECT
public:
    // `revenue`: the revenue vouchers. `number` and `year` preset the voucher of the voucher form.
    TFormStampaBEC(bool revenue, const QString& number = QString(), const QString& year = QString(), QWidget* parent = nullptr);
    ~TFormStampaBEC() override;
    static void ShowForm(const QString& caption, const QString& user);
    static void ShowFormEn(const QString& caption, const QString& user);
    // From the voucher form, on its voucher.
    static void ShowVoucher(bool revenue, const QString& caption, const QString& user, const QString& number, const QString& year);

    void Abbandona() override;
    QString TemplateName() const override;
    void SceltaChanged();
    // The order of the two languages on a bilingual voucher: "Tedesco/Italiano" puts German first.
    void SetGermanFirst(bool on);
    QChar BiLanguage() const;

    controls::TCVRadioGroup* RGScelta = nullptr;
    controls::TCVEdit *CBEser = nullptr, *EdtCred = nullptr, *EdtNumIn = nullptr, *EdtNumFin = nullptr, *EdtDataIn = nullptr, *EdtDataFin = nullptr,
                      *EdtCassa = nullptr;
    TCVOraTable *CFTestata = nullptr, *CFDettaglio = nullptr;
    print::LanguageOrderBar LanguageOrder;
    QToolBar* ToolBarLang = nullptr;

protected:
    void OnShow() override;
    bool Check() override;
    bool PreparaDati() override;
    bool HasData() override;
    // A bilingual installation prints both languages side by side, when the session reads both.
    bool BilingualTemplate() const override;
    // The body's heading and options; the German print gives the amount in German words.
    void Adapt(report::ReportDefinition& report) override;
    std::vector<std::unique_ptr<report::DataPipeline>> Pipelines() override;
    void CloseData() override;

private:
    bool m_revenue;
    QString m_number, m_year;
};

} // namespace corvan::petty_cash
