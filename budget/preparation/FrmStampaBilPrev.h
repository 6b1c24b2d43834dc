#pragma once
// TFormStampaBilPrev: the annual budget in the traditional layout. Page "Ufficiali" prints the
// official statements (revenue, general summary of expenditure, general summary table, differential
// results, expenditure, delegated functions, use of contributions) from the print views of the
// statements' data module, bilingual in a bilingual installation; page "Bilancio dettagliato per
// Capitolo" prints the chapters of one side from a view of the session, restricted by centre,
// manager and classification. Totals that add the surplus or deficit are the templates' own.

#include "budget/preparation/BudgetPrintForm.h"

#include <QHash>
#include <QList>
#include <memory>

class QAction;
class QGroupBox;
class QMenu;
class QTabWidget;
class QToolButton;

namespace corvan {
class TCVOraQuery;
namespace controls {
class TCVCurrencyEdit;
class TCVRadioGroup;
}
namespace report {
class MemoryPipeline;
}
}

namespace corvan::budget {

class TDMStampePEG;
class TDMTabBase;
class TFramDettCap;
class TFrQuadroConsuntivo;

class TFormStampaBilPrev : public TBudgetPrintForm {
    Q_OBJECT
public:
    explicit TFormStampaBilPrev(QWidget* parent = nullptr);
    ~TFormStampaBilPrev() override;

    static void ShowForm(QWidget* parent, const QString& caption, const QString& user);

    QString TemplateName() const override;
    void Abbandona() override;

    // Stores the differential-results parameters of the year; true on success.
    bool SalvaRisultatiDiff();
    // The stored parameters of the year into the six edits (zero when none).
    void CaricaRisultatiDiff();
    void AzzeraFiltri();
    // The customer layout variant: the session's schema user, in capitals.
    bool VarianteCliente() const { return m_cliente; }
    QString Esercizio() const;
    // Sets the year (it must be one of the list).
    void SetEsercizio(const QString& year);
    // Cover page of the selected statement, to the device of the last print.
    bool StampaCopertina();
    // "Conferma" of the differential-results panel.
    void BtnOkClick();
    void BtnCancellaClick();

    QComboBox* DBLKEser = nullptr;
    controls::TCVRadioGroup *RGMov = nullptr, *RGStampa = nullptr, *RGValuta = nullptr;
    QTabWidget* PGBilPrev = nullptr;
    QWidget *TSStampa = nullptr, *PnlRisDiff = nullptr;
    TFramDettCap* TSBilDettCap = nullptr;
    QPushButton *BtnOk = nullptr, *BtnCancella = nullptr, *BtnStampaAnteprima = nullptr;
    controls::TCVCurrencyEdit *EdtCapitale = nullptr, *EdtQuote = nullptr, *EdtPercentuale = nullptr, *EdtMutuo = nullptr,
                              *EdtAvanzo = nullptr, *EdtAvFinSpeseCorr = nullptr;
    QLabel* LblAvFinSpeseCorr = nullptr;
    TCVOraQuery *CFAnno = nullptr, *CFRisultatiDiff = nullptr, *FPV = nullptr;
    TCVOraQuery *QVwPRNBilDettCap = nullptr, *QDettaglioTitoli = nullptr, *QDettaglioCategorie = nullptr;

protected:
    bool InviaStampa() override;
    void PreparaTemplate(report::ReportDefinition& report, const PrintData& data) override;
    void retranslateUi() override;
    void showEvent(QShowEvent* event) override;

private:
    void CreaUfficiali();
    void CreaDettCap();
    void RGStampaClick();
    void PGBilPrevChange();
    void RGAppartenenzaClick();
    void DBLKEserChange();
    // the detailed print's language: the language frame's
    QChar LinguaDettaglio() const;
    bool Ufficiali() const;
    // "Anteprima" (preview) or "Stampa": the differential results ask their parameters first.
    bool ApriStampa(bool preview);
    bool StampaUfficiale(int item);
    bool StampaDettCap();
    // The statement's data set opened on the year ("Movimentati" where the item has it).
    void ApriRighe(TCVOraDataSet* rows, const QString& movimentati);
    // A detail of the rows on the year only, read whole and linked by the template.
    void ApriSulAnno(TCVOraDataSet* ds);
    void ApriAvDisav(const QString& rowFilter, const QString& totFilter);
    void ChiudiAvDisav();
    // The form's values the templates read: pipeline "ppParametri" (ESER, CAPITALE), made anew.
    report::MemoryPipeline* ValoriStampa();
    bool Esegui(PrintData& data, TCVOraDataSet* rows, const QList<QPair<QString, TCVOraDataSet*>>& others);
    TDMTabBase* m_tab = nullptr;
    QList<TCVOraQuery*> m_opened;
    std::unique_ptr<TDMStampePEG> m_dm;
    bool m_cliente = false;
    QString m_indStatSpeciale;
    int m_item = 0;              // the statement being printed
    bool m_panelFromPreview = false;
    // the detailed print's restriction captions, by label
    QHash<QString, QString> m_captions;
    TFrQuadroConsuntivo* m_stato = nullptr;
    std::unique_ptr<report::MemoryPipeline> m_parametri;
};

} // namespace corvan::budget
