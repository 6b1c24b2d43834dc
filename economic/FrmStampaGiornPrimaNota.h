#pragma once
// TFormStampaGiornPrimaNota: the journal of the economic accounting ("RptGiornalePrimaNota.rtm") of one
// year, within a range of registration numbers and dates, in number or date order, with the totals at
// its end.

#include "economic/JournalPrintForm.h"

class QCheckBox;
class QComboBox;

class QPushButton;

namespace corvan::economic {

class TFormStampaGiornPrimaNota : public TJournalPrintForm {
    Q_OBJECT
public:
    explicit TFormStampaGiornPrimaNota(QWidget* parent = nullptr);
    ~TFormStampaGiornPrimaNota() override;

    static void ShowForm(const QString& caption, const QString& user);

    void Abbandona() override;
    QString TemplateName() const override;

    // The years that have entries.
    TCVOraQuery* CEEserPrimaNota = nullptr;
    QComboBox* CBEsercizio = nullptr;
    QPushButton* BtnStampaCopertina = nullptr;
    // "Stampa copertina": the cover of the journal of the chosen year, to the screen.
    bool StampaCopertina();
    QCheckBox* ChkOrdData = nullptr;

protected:
    void OnShow() override;
    bool Check() override;
    bool PreparaDati() override;
    void Adapt(report::ReportDefinition& t) override;
    void CloseData() override;

private:
    void yearChanged();
};

} // namespace corvan::economic
