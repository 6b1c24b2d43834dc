#pragma once
// The quotas of the loans by budget unit (TFormStampaMutuiUEB, "RptMutuiUEB.rtm": years, lending
// bodies, positions and units in ranges) and by expenditure chapter (TFormStampaMutuiCap,
// "RptMutuiCap.rtm": one year, lending bodies and positions in ranges and, when both are chosen, the
// chapters between two, compared as chapter and article). Both read the quotas' view with their
// criteria bound; amounts print without the currency symbol while the form is open.

#include "platform/report/Value.h"
#include "print/PrintForm.h"

class QLabel;

namespace corvan::loans {

class TDMMutui;

class TFormStampaQuoteMutui : public print::TPrintForm {
    Q_OBJECT
public:
    ~TFormStampaQuoteMutui() override;
    void Abbandona() override;

    controls::TCVEdit *EdtEserIn = nullptr, *EdtEserFin = nullptr, *EdtEnteIn = nullptr, *EdtEnteFin = nullptr, *EdtPosIn = nullptr,
                      *EdtPosFin = nullptr, *EdtFirst = nullptr, *EdtLast = nullptr;
    TCVOraTable* MUElencoMutuiUEB = nullptr;

protected:
    TFormStampaQuoteMutui(const char* objectName, bool byChapter, TDMMutui* dm, QWidget* parent);
    void OnShow() override;
    bool Check() override;
    bool PreparaDati() override;
    bool HasData() override;
    std::vector<std::unique_ptr<report::DataPipeline>> Pipelines() override;
    void CloseData() override;

    TDMMutui* m_dm;
    bool m_byChapter;
    TCVOraQuery *m_years = nullptr, *m_units = nullptr, *m_chapters = nullptr;
    TDataSource *m_yearSource = nullptr, *m_unitSource = nullptr, *m_chapterSource = nullptr;
    QLabel* m_chapterLabels[2] = {};
    void ShowChapter(int side);
    // the amounts print without the currency sign while the form is open
    report::BlankCurrencySymbol m_noCurrencySign;
};

class TFormStampaMutuiUEB : public TFormStampaQuoteMutui {
    Q_OBJECT
public:
    explicit TFormStampaMutuiUEB(TDMMutui* dm, QWidget* parent = nullptr);
    static void ShowForm(const QString& caption, const QString& user);
    QString TemplateName() const override;
};

class TFormStampaMutuiCap : public TFormStampaQuoteMutui {
    Q_OBJECT
public:
    explicit TFormStampaMutuiCap(TDMMutui* dm, QWidget* parent = nullptr);
    static void ShowForm(const QString& caption, const QString& user);
    QString TemplateName() const override;
};

} // namespace corvan::loans
