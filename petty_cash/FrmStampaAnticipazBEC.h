#pragma once
// TFormStampaAnticipazBEC (CONTGESTECON) and TFormStampaGestAgCont (CONTGESTAGCONT): the yearly
// account of the petty-cash advance of the spending side and of the cash agent of the revenue side,
// month by month in two columns, detailed or summary, for all boxes or one. One form for both.

#include "print/PrintForm.h"

namespace corvan {
class TCVOraQuery;
}

namespace corvan::petty_cash {

class TFormStampaAnticipazBEC : public print::TPrintForm {
    Q_OBJECT
public:
    // `agent`: the account of the cash agent.
    explicit TFormStampaAnticipazBEC(bool agent, QWidget* parent = nullptr);
    ~TFormStampaAnticipazBEC() override;
    static void ShowForm(const QString& caption, const QString& user);
    static void ShowFormAgCont(const QString& caption, const QString& user);

    void Abbandona() override;
    QString TemplateName() const override;
    // The query text with each view replaced by its per-box variant, as a whole name.
    static QString PerBox(const QString& sql, const QString& view);
    // The view the print reads: detailed or summary, for all boxes or the one chosen.
    QString View() const;
    // ", lì " and a line to write the date on, after the body's heading.
    static QString DatePlace(const QString& heading);

    controls::TCVEdit *CBEser = nullptr, *EdtCodCassa = nullptr;
    controls::TCVRadioGroup* RGTipo = nullptr;
    TCVOraQuery *Main = nullptr, *TotA = nullptr, *TotV = nullptr;

protected:
    void OnShow() override;
    bool Check() override;
    bool PreparaDati() override;
    bool HasData() override;
    std::vector<std::unique_ptr<report::DataPipeline>> Pipelines() override;
    void Adapt(report::ReportDefinition& report) override;
    void CloseData() override;

private:
    QString left() const { return m_agent ? QStringLiteral("R") : QStringLiteral("A"); }
    bool summary() const;
    bool m_agent;
};

} // namespace corvan::petty_cash
