#pragma once
// TPanelCastelletto: the budget position beside a wizard's commitment, "Castelletto". Six pages of an
// outlook bar: the chapter's classification (two sets), its appropriations and what is committed,
// the totals of the commitment being built, those of a destination of use and those of a cost
// centre. It only reads: every figure comes from a stored function of pkGestSpeseImp; the two sums of
// the chapter page are worked in cents. The commitment wizard and the liquidation wizard host
// the same panel; the host picks its captions and which pages it offers.

#include "core/controls/ControlsFwd.h"
#include "movements/BudgetPanel.h"

namespace corvan::expenditure {

class TPanelCastelletto : public movements::TChapterPanel {
    Q_OBJECT
public:
    // The wizard that shows the panel: it differs in a few captions only.
    enum class Host { CommitmentWizard, LiquidationWizard };

    explicit TPanelCastelletto(Host host = Host::CommitmentWizard, QWidget* parent = nullptr);
    ~TPanelCastelletto() override;

    Host PanelHost() const { return m_host; }

    // --- figures (each call changes nothing when it fails)
    // fnCFImpegniCap and fnCFImpegniCap118 of the chapter; opens "Totali sul Capitolo di P.E.G.".
    // False when the first call failed or no chapter is given.
    bool RefreshChapter(const QString& idCapitolo);
    bool ShowChapter(const QString& idCapitolo) override { return RefreshChapter(idCapitolo); }
    // The chapter's heading ("cap/art - description") and year on the chapter page.
    void SetChapterCaption(const QString& caption) override;
    void SetYear(const QString& year) override;
    // fnCFImpegniTot of the commitment; "Imp. iniziale" takes `initialAmount`. Nothing without an id.
    bool RefreshCommitment(const QString& idImp, Amount initialAmount);
    // fnCFImpegniTotCdC, only with both a chapter and a cost centre; opens "Centri di Costo".
    bool RefreshCostCentre(const QString& idCapitolo, const QString& codCdc) override;
    // The cost-centre figures back to "0".
    void ClearCostCentre() override;
    // fnCFImpegniTotVinc of a destination's chapter-and-article, and its page shown; an empty one
    // hides the page and empties its figures.
    bool RefreshDestination(const QString& idDestUso);
    void ClearDestination();
    // Every figure and label emptied (the chapter was emptied).
    void Clear();
    void ClearChapter() override { Clear(); }

    // --- what the hosts read
    // "Disponibilita' impegno": a detail can be inserted only while it is not zero.
    Amount CommitmentAvailable() const;
    // "Tot. mandati emessi".
    Amount OrdersIssued() const;
    // The detail editor's view of the commitment.
    Amount MovementAvailable() const override { return CommitmentAvailable(); }
    bool RefreshTotals(const QString& idImp) override;
    QWidget* CostCentrePage() const override { return CastellettoCdC; }
    QWidget* ClassificationPage() const override { return CastellettoUEB; }
    QWidget* ChapterTotalsPage() const override { return CastellettoCAP; }

    // --- controls (object names as the layout names them)
    QWidget *CastellettoUEB = nullptr, *CastellettoUEB118 = nullptr, *CastellettoCAP = nullptr, *fcShapeBtn3 = nullptr,
            *CastellettoDest = nullptr, *CastellettoCdC = nullptr;
    controls::TCVLabel *LUEB = nullptr, *LTIT = nullptr, *LCAT = nullptr, *LFNZ = nullptr, *LINT = nullptr, *LVE = nullptr;
    controls::TCVLabel *lUEB118 = nullptr, *lMiss = nullptr, *lProgr = nullptr, *lTit118 = nullptr, *lMacraggr = nullptr,
                       *lCodPFin = nullptr, *lDesPFin = nullptr, *lCopFPV = nullptr, *lFPV = nullptr;
    controls::TCVLabel *LblDesCap = nullptr, *EdtEserCap = nullptr;
    controls::TCVCurrencyEdit *EdtStanziato = nullptr, *EdtVarAum = nullptr, *EdtVarDim = nullptr, *EdtStanzAtt = nullptr,
                              *EdtTotImp = nullptr, *EdtDisImp = nullptr, *EdtAssestCassa = nullptr;
    controls::TCVCurrencyEdit *LImpIniImp = nullptr, *LTotImpImp = nullptr, *LTotImpStorni = nullptr, *LTotImpDis = nullptr,
                              *LTotManEm = nullptr, *LTotManDaEm = nullptr, *LTotBec = nullptr;
    controls::TCVCurrencyEdit *LTotCapVinc = nullptr, *LTotAccVinc = nullptr, *LTotRevVinc = nullptr, *LTotImpVinc = nullptr,
                              *LTotManVinc = nullptr;
    controls::TCVCurrencyEdit *LblAssCdc = nullptr, *LblImpCdC = nullptr, *LblDispImpCdc = nullptr;

private:
    QList<controls::TCVCurrencyEdit*> chapterFigures() const;

    Host m_host;
};

} // namespace corvan::expenditure
