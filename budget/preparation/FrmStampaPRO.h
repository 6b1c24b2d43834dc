#pragma once
// TFormStampaPRO: the plan of resources and objectives of a range of responsibility centres, by side
// and budget code, for the year alone or beside the year before, titled as an approved plan or as a
// proposal; plus a cover page.

#include "budget/preparation/BudgetPrintForm.h"

class QComboBox;
class QLabel;

namespace corvan::controls {
class TCVEdit;
class TCVRadioGroup;
}

namespace corvan::budget {

class TDMTabBase;

class TFormStampaPRO : public TBudgetPrintForm {
    Q_OBJECT
public:
    explicit TFormStampaPRO(QWidget* parent = nullptr);
    ~TFormStampaPRO() override;

    static void ShowForm(const QString& caption, const QString& user);
    // Opens the centres; false (after "Dati non trovati") when there are none.
    bool Apri();
    void Inizializza();
    void Abbandona() override;
    void CBOrdinamentoChange();
    bool StampaCopertina();

    // ANNOAPPBIL plus one, empty when the option is missing.
    QString AnnoSuccessivoApprovazione() const;
    // The title of the year's print: an approved plan before that year, else a proposal.
    QString TitoloPRO() const;
    // -1 in a single-language installation, otherwise the digit of the print's language.
    int LinguaStampa() const;

    // The headings of a side's levels for the classification option and the services-on-behalf-of-
    // others flag of its row; `capitolo`: the second level shows the intervention.
    struct Intestazioni {
        QString app, livello1, livello2, livello3, livello4;
        bool capitolo = false;
    };
    static Intestazioni IntestazioniParte(const QString& side, const QString& option, const QString& sct, int language);

    QString TemplateName() const override;
    QString OrderField() const { return m_orderField; }
    QString OrderCaption() const { return m_orderCaption; }

    controls::TCVEdit *EdtEsercizio = nullptr, *EdtCodCdRInizio = nullptr, *EdtCodCdRFine = nullptr;
    controls::TCVRadioGroup *RGAnni = nullptr, *RGApp = nullptr;
    QLabel *LblDesCdRInizio = nullptr, *LblDesCdRFine = nullptr;
    QPushButton *LblTitInizio = nullptr, *LblTitFine = nullptr, *BtnStampaAnteprima = nullptr;
    QComboBox* CBOrdinamento = nullptr;

protected:
    bool InviaStampa() override;
    void PreparaTemplate(report::ReportDefinition& report, const PrintData& data) override;
    void retranslateUi() override;
    void showEvent(QShowEvent* event) override;

private:
    void lookUp(controls::TCVEdit* edit, QLabel* des, QWidget* next);
    // The description of the centre whose number the edit holds, empty for none.
    void MostraCentro(controls::TCVEdit* edit, QLabel* des);
    // "APP = 'E'", "APP = 'S'" or nothing for both sides.
    QString FiltroParte() const;
    void LeggiOpzione();
    TDMTabBase* m_dm = nullptr;
    QString m_orderField, m_orderCaption, m_dlgs118;
};

} // namespace corvan::budget
