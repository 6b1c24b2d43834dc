#pragma once
// TFormStampaRendBECImp (RENDIMPUTS): the expense statements by imputation, per statement, chapter and
// commitment with the vouchers charged on each, within a range of chapters and articles (compared as
// one number, the article on three digits), of statement numbers or of voucher dates of one year.

#include "print/PrintForm.h"

namespace corvan {
class TCVOraTable;
}

namespace corvan::petty_cash {

class TFormStampaRendBECImp : public print::TPrintForm {
    Q_OBJECT
public:
    explicit TFormStampaRendBECImp(QWidget* parent = nullptr);
    ~TFormStampaRendBECImp() override;
    static void ShowForm(const QString& caption, const QString& user);

    void Abbandona() override;
    QString TemplateName() const override;
    // The selection's change: only its own edits enabled, the defaults set again.
    void SceltaChanged();
    // The key of a chapter and article as the selection compares them.
    static qint64 ChapterKey(const QString& chapter, const QString& article);

    controls::TCVEdit *CBEser = nullptr, *EdtCapIn = nullptr, *EdtArtIn = nullptr, *EdtCapFin = nullptr, *EdtArtFin = nullptr, *EdtNumIn = nullptr,
                      *EdtNumFin = nullptr, *EdtDataIn = nullptr, *EdtDataFin = nullptr;
    controls::TCVRadioGroup* RGScelta = nullptr;
    TCVOraTable* CFTestata = nullptr;

protected:
    void OnShow() override;
    bool Check() override;
    bool PreparaDati() override;
    bool HasData() override;
    std::vector<std::unique_ptr<report::DataPipeline>> Pipelines() override;
    void CloseData() override;
};

} // namespace corvan::petty_cash
