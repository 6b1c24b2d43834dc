#pragma once
// TFormStampaPattoStab: the reprint of annex "A" of a year from its consolidated computations dated
// from 1 January up to a chosen day, either the rows without responsibility centre or a range of
// centres, one page per centre and day; it also deletes those consolidated computations.

#include "print/PrintForm.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace corvan::final_accounts::pact {

class TDMPattoStabilita;

class TFormStampaPattoStab : public print::TPrintForm {
    Q_OBJECT
public:
    explicit TFormStampaPattoStab(QWidget* parent = nullptr);
    ~TFormStampaPattoStab() override;

    static void ShowForm(const QString& caption, const QString& user);

    // The current year of the options, today's day and month in it, the year's first annex.
    void Abbandona() override;
    QString TemplateName() const override { return QStringLiteral("RptPattoStab.rtm"); }
    // "Cancella Patto Consolidati": the consolidated computations of the annex up to the day, in the range.
    bool CancellaPatto();

    QComboBox *EdtEsercizio = nullptr, *EdtDesAllegato = nullptr;
    QLineEdit* EdtDataFine = nullptr;
    QCheckBox* ChkCdr = nullptr;
    controls::TCVEdit *EdtCdrInizio = nullptr, *EdtCdrFine = nullptr;
    QPushButton* BtnCancellaPatto = nullptr;

protected:
    void OnShow() override;
    bool Check() override;
    bool PreparaDati() override;
    bool HasData() override;
    std::vector<std::unique_ptr<report::DataPipeline>> Pipelines() override;
    void Adapt(report::ReportDefinition& t) override;
    void CloseData() override;
    void changeEvent(QEvent* event) override;

private:
    void loadAnnexes();
    void retranslateOwn();
    bool validCentre(const QString& number) const;
    TDMPattoStabilita* m_dm = nullptr;
};

} // namespace corvan::final_accounts::pact
