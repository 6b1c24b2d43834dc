#pragma once
// TFormStampaBilPlurien: the multi-year budget in the traditional layout. The first tab prints one of
// six official statements (revenue, expenditure by programmes, by services, summaries by interventions,
// programmes and titles) and their cover; the second the multi-year budget detailed by chapter, for
// revenue or expenditure, restricted to a centre, a manager and a branch of the classification.

#include "budget/preparation/BudgetPrintForm.h"

#include <QList>
#include <memory>

class QComboBox;
class QGroupBox;
class QLabel;
class QTabWidget;
class QWidget;

namespace corvan {
class TCVOraDataSet;
class TCVOraQuery;
}

namespace corvan::controls {
class TCVEdit;
class TCVRadioGroup;
}

namespace corvan::budget {

class TDMStampePEG;
class TDMTabBase;
class TFramDettCap;
class TFrQuadroConsuntivo;

class TFormStampaBilPlurien : public TBudgetPrintForm {
    Q_OBJECT
public:
    explicit TFormStampaBilPlurien(QWidget* parent = nullptr);
    ~TFormStampaBilPlurien() override;

    static void ShowForm(QWidget* owner, const QString& caption, const QString& user);

    // The official statements of RGStampa.
    enum Statement { Entrata, SpesePerProgrammi, SpesePerServizi, RiepInterventi, RiepProgrammi, TotaleSpese };

    QString TemplateName() const override;
    // The prefix of an official statement's template.
    static QString PrefissoTemplate(int item);
    // The year's check: false (after its warning) when no year is chosen.
    bool ControllaEsercizio();
    void RGStampaClick();
    void RGAppartenenzaClick();
    void PGBilPrevChange();
    void AzzeraFiltri();
    void Abbandona() override;
    bool StampaCopertina();
    // The template file the last print or cover read.
    QString UltimoTemplate() const { return m_lastTemplate; }

    QComboBox* EdtEsercizio = nullptr;
    controls::TCVRadioGroup *RGMov = nullptr, *RGStampa = nullptr;
    TFrQuadroConsuntivo* FrQuadroConsuntivo = nullptr;
    QTabWidget* PGBilPrev = nullptr;
    QWidget* TSStampa = nullptr;
    TFramDettCap* TSBilDettCap = nullptr;
    QPushButton* BtnStampaAnteprima = nullptr;
    // The form's queries: the years, the multi-year bound fund of revenue, the detailed tab's
    // chapters and totals, the programme summary's general total.
    TCVOraQuery *CFAnno = nullptr, *FPV = nullptr, *QVwPRNBilDettCap = nullptr, *QDettaglioTitoli = nullptr,
                *QDettaglioCategorie = nullptr, *CFTotGen = nullptr;

protected:
    bool InviaStampa() override;
    void retranslateUi() override;
    void showEvent(QShowEvent* event) override;

private:
    struct Pipelines;
    QString Anno() const;
    bool Bilingue() const;
    bool DettaglioAttivo() const;
    // Positions the data of an official statement; false when nothing may print.
    bool PreparaDati(int item, Pipelines& p);
    bool PreparaDatiDettCap(Pipelines& p);
    // Surplus and deficit from a clean state: no server or client filter left by another print.
    void AzzeraAvDisav();
    void ChiudiDati();
    // Loads, dresses and prints (or designs) a template over the prepared pipelines.
    bool Esegui(const QString& file, bool bilingual, Pipelines& p);

    TDMTabBase* m_tab = nullptr;
    TDMStampePEG* m_dm = nullptr;
    bool m_ownDm = false;
    bool m_yearValid = true;
    bool m_designing = false;
    QString m_lastTemplate;
    QList<TCVOraQuery*> m_opened;
};

} // namespace corvan::budget
