#pragma once
// TFormStampaPEGManuale: the worksheets on which the centres prepare the plan of a year by hand, by
// responsibility centre or by manager: every chapter with its current figures and last year's
// management, a box for the proposal (or, without details, the amounts proposed and allocated and
// their difference), by programmes or by cost centres, a summary per centre, and a cover page.

#include "budget/preparation/BudgetPrintForm.h"

#include <memory>

class QComboBox;
class QLabel;

namespace corvan::controls {
class TCVEdit;
class TCVRadioGroup;
}

namespace corvan::budget {

class TDMTabBase;
class TDMPEG;

class TFormStampaPEGManuale : public TBudgetPrintForm {
    Q_OBJECT
public:
    explicit TFormStampaPEGManuale(QWidget* parent = nullptr);
    ~TFormStampaPEGManuale() override;

    static void ShowForm(QWidget* owner, const QString& caption, const QString& user);
    // Opens the centres, the managers and the year's chapters; false (after "Dati non trovati")
    // when any of them is empty.
    bool Apri(const QString& ownerCaption = QString());
    void Inizializza();
    void Abbandona() override;
    void CBOrdinamentoChange();
    void RGRicercaClick();
    void RGTipoStampaClick();
    bool StampaCopertina();

    QString TemplateName() const override;
    // "0" without details, "2" programmes, "1" cost centres.
    QString TipoStampa() const;
    // The order of the print's rows, comma-separated.
    QString OrderFields() const;
    QString OrderCaption() const { return m_orderCaption; }
    QString Codstpdlgs118() const { return m_codstpdlgs118; }

    controls::TCVEdit *EdtEsercizio = nullptr, *EdtCodCdRInizio = nullptr, *EdtCodCdRFine = nullptr, *EdtCodRespInizio = nullptr,
                      *EdtCodRespFine = nullptr;
    QLabel *LblDesCdRInizio = nullptr, *LblDesCdRFine = nullptr, *LblDesRespInizio = nullptr, *LblDesRespFine = nullptr;
    QPushButton *LblCdRInizio = nullptr, *LblCdRFine = nullptr, *LblRespInizio = nullptr, *LblRespFine = nullptr;
    controls::TCVRadioGroup *RGRicerca = nullptr, *RGTipoStampa = nullptr;
    QComboBox* CBOrdinamento = nullptr;
    QPushButton* BtnStampaAnteprima = nullptr;
    TDMPEG* DMPEG() const { return m_peg.get(); }

protected:
    bool InviaStampa() override;
    void PreparaTemplate(report::ReportDefinition& report, const PrintData& data) override;
    void retranslateUi() override;
    void done(int result) override;

private:
    bool perCentro() const;
    void lookUp(controls::TCVEdit* edit, QLabel* des, bool centre, QWidget* next);
    TDMTabBase* m_dm = nullptr;
    std::unique_ptr<TDMPEG> m_peg;
    QString m_orderPair, m_orderCaption, m_cdcPart, m_codstpdlgs118;
};

} // namespace corvan::budget
