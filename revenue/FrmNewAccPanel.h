#pragma once
// TPanelCastellettoAcc: the budget position beside the assessment wizard's header and detail rows,
// "Castelletto". Six pages: the chapter's appropriation and what is assessed on it, its classification
// in the traditional and in the harmonised budget, the totals of the assessment being built, what is
// destined to uses on the chapter, and the figures of a cost or revenue centre. It only reads: every
// figure comes from a stored function of pkGestEntrateAcc; the two sums of the chapter page are worked
// in cents. A call that fails leaves the figures it would fill as they were.

#include "core/controls/ControlsFwd.h"
#include "movements/BudgetPanel.h"

namespace corvan::revenue {

class TPanelCastellettoAcc : public movements::TChapterPanel {
    Q_OBJECT
public:
    explicit TPanelCastellettoAcc(QWidget* parent = nullptr);
    ~TPanelCastellettoAcc() override;

    // --- figures
    // fnCFAccertamentiCap of the chapter and, when it succeeded and the chapter has destinations of
    // use, what is destined on them; false when the first call failed or no chapter is given.
    bool RefreshChapter(const QString& idCapitolo);
    // fnCFAccertamentiCap118: the harmonised classification and "Assestato di Cassa".
    bool RefreshHarmonised(const QString& idCapitolo);
    // fnCFAccertamentiTot of the assessment; "Imp. iniziale" shows `initialAmount` (the header's).
    bool RefreshAssessment(const QString& idAcc, Amount initialAmount);
    // fnCFAccertamentiTotCdC, only with both keys; the page "Centro di Costo" is opened once called.
    bool RefreshCostCentre(const QString& idCapitolo, const QString& codCdc) override;
    void ClearCostCentre() override;
    // The chapter's heading ("cap/art - description") and year.
    void SetChapterCaption(const QString& caption) override;
    void SetYear(const QString& year) override;
    // The panel moves beside a wizard's header (`onDetails` false: its classification page open, the
    // cost-centre and destination pages hidden) or onto the left of its detail rows.
    void PlaceOn(QWidget* host, bool onDetails);
    // Every figure and label emptied but the harmonised page and "Assestato di Cassa".
    void Clear();
    // The harmonised page and "Assestato di Cassa" emptied.
    void ClearHarmonised();
    // The chapter pages hold "Assestato di Cassa" of the harmonised call.
    bool ShowChapter(const QString& idCapitolo) override;
    void ClearChapter() override;

    // --- what the wizard and the detail rows read
    // "Disponibilita' accertamento": a detail can be inserted only while it is not zero.
    Amount AssessmentAvailable() const;
    Amount MovementAvailable() const override { return AssessmentAvailable(); }
    bool RefreshTotals(const QString& idAcc) override;
    QWidget* CostCentrePage() const override { return CastellettoCdC; }
    QWidget* ClassificationPage() const override { return CastellettoUEB; }
    QWidget* ChapterTotalsPage() const override { return fcShapeBtn2; }

    // --- controls (object names as the layout names them)
    QWidget *fcShapeBtn2 = nullptr, *CastellettoUEB = nullptr, *CastellettoUEB118 = nullptr, *fcShapeBtn3 = nullptr,
            *CastellettoDest = nullptr, *CastellettoCdC = nullptr;
    controls::TCVLabel *LblDesCap = nullptr, *EdtEserCap = nullptr;
    controls::TCVCurrencyEdit *EdtStanziato = nullptr, *EdtVarAum = nullptr, *EdtVarDim = nullptr, *EdtStanzAtt = nullptr,
                              *EdtTotAcc = nullptr, *EdtDisAcc = nullptr, *EdtAssestCassaA = nullptr;
    controls::TCVLabel *LUEB = nullptr, *LTIT = nullptr, *LCAT = nullptr, *LRIS = nullptr, *LVE = nullptr;
    controls::TCVLabel *lUEB118A = nullptr, *lTit118A = nullptr, *lTipologA = nullptr, *lCategA = nullptr, *lCodPFinA = nullptr,
                       *lDesPFinA = nullptr, *lEntrNoRicorA = nullptr;
    controls::TCVCurrencyEdit *LImpIniAcc = nullptr, *LTotAccImp = nullptr, *LTotAccVarA = nullptr, *LTotAccVarD = nullptr,
                              *LTotAccDis = nullptr, *LTotAccEm = nullptr, *LTotAccDaEm = nullptr, *LTotBecImp = nullptr;
    controls::TCVCurrencyEdit *LTotAccVinc = nullptr, *LTotRevVinc = nullptr, *LTotImpVinc = nullptr, *LTotManVinc = nullptr,
                              *LTotCapVinc = nullptr;
    controls::TCVCurrencyEdit *LblAssCdc = nullptr, *LblImpCdC = nullptr, *LblDispAccCdc = nullptr;

private:
    QList<controls::TCVLabel*> classification() const;
    QList<controls::TCVLabel*> harmonised() const;
};

} // namespace corvan::revenue
