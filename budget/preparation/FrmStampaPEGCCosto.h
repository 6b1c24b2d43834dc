#pragma once
// TFormStampaPEGCCosto: the management plan of a year by cost centre, the chapters of each centre of
// a range by side with their share, current amount and availability (or beside the year before),
// each centre's totals by side and a summary of the whole plan when both sides print; a cover page.

#include "budget/preparation/BudgetPrintForm.h"

class QComboBox;
class QLabel;

namespace corvan {
class TCVOraQuery;
}

namespace corvan::controls {
class TCVEdit;
class TCVRadioGroup;
}

namespace corvan::budget {

class TDMTabBase;

class TFormStampaPEGCCosto : public TBudgetPrintForm {
    Q_OBJECT
public:
    explicit TFormStampaPEGCCosto(QWidget* parent = nullptr);
    ~TFormStampaPEGCCosto() override;

    static void ShowForm(const QString& caption, const QString& user);
    // Opens the cost centres; false (after "Dati non trovati") when there are none.
    bool Apri();
    void Inizializza();
    void Abbandona() override;
    void RGAnniClick();
    void CBOrdinamentoChange();
    bool StampaCopertina();
    // With the year before ("Con esercizio precedente").
    bool ConPrecedente() const;

    QString TemplateName() const override;
    QString OrderField() const { return m_orderField; }
    QString OrderCaption() const { return m_orderCaption; }
    // The year of the cover: the year, or up to it with the year before.
    QString CoverYear() const;

    controls::TCVEdit *EdtEsercizio = nullptr, *EdtCodCdCInizio = nullptr, *EdtCodCDCFine = nullptr;
    controls::TCVRadioGroup *RGAnni = nullptr, *RgApp = nullptr;
    QLabel *LblDesCdCInizio = nullptr, *LblDesCdCFine = nullptr, *LblTitInizio = nullptr, *LblTitFine = nullptr;
    QComboBox* CBOrdinamento = nullptr;
    QPushButton* BtnStampaAnteprima = nullptr;
    TCVOraQuery *CFTotaliE = nullptr, *CFTotaliS = nullptr, *CFRiepilogo = nullptr;

protected:
    bool InviaStampa() override;
    bool PreparaDatiEsercizio(PrintData& data);
    bool PreparaDatiConPrecedente(PrintData& data);
    void PreparaTemplate(report::ReportDefinition& report, const PrintData& data) override;
    void retranslateUi() override;

private:
    void lookUp(controls::TCVEdit* edit, QLabel* des, QWidget* next);
    // The totals by cost centre and the summary over `source` (a view, with `condition` on its rows).
    void PreparaTotali(const QString& source, const QString& condition, const QStringList& amounts, const QStringList& totals);
    void ChiudiTotali();

    TDMTabBase* m_dm = nullptr;
    QString m_orderField, m_orderCaption;
    bool m_designing = false;
};

} // namespace corvan::budget
