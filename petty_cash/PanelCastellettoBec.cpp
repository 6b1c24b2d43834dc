/*
 * Shows, for a voucher line, the classification of its chapter on one page and the totals of its
 * commitment or assessment on the other. The row tables drive both the widgets and the meaning of
 * the server's outputs: the constructor collects the widgets in table order, and the refresh
 * methods write the outputs into them by position. Each refresh empties its own page before it
 * asks the server, so a missing id or a failed call leaves nothing from the previous line. The
 * side, fixed at construction, selects the tables, the stored function and the place of the
 * available amount.
 */
#include "petty_cash/PanelCastellettoBec.h"

#include "core/controls/CVCurrencyEdit.h"
#include "core/controls/CVLabel.h"
#include "core/data/StoredCall.h"
#include "core/forms/FrameGestAttesa.h"
#include "movements/BudgetPosition.h"

#include <QFormLayout>

namespace corvan::petty_cash {

namespace {

// Must equal the context written out in each QT_TRANSLATE_NOOP below, which needs a literal; where
// the two differ, the caption is not found in the translations.
constexpr const char* kContext = "corvan::petty_cash::TPanelCastellettoBec";

using Row = movements::TBudgetPanel::Row;
// The order is that of the labels returned for an expense chapter, because RefreshHarmonised
// copies them by index. A row without a caption still holds its place; dropping one shifts the
// labels after it.
const Row kHarmonisedS[] = {{"lUEB118", QT_TRANSLATE_NOOP("corvan::petty_cash::TPanelCastellettoBec", "U.E.B. 118")}, {"lMiss", QT_TRANSLATE_NOOP("corvan::petty_cash::TPanelCastellettoBec", "Missione")},  {"lProgr", QT_TRANSLATE_NOOP("corvan::petty_cash::TPanelCastellettoBec", "Programma")},
                            {"lTit118", QT_TRANSLATE_NOOP("corvan::petty_cash::TPanelCastellettoBec", "Titolo")},     {"lMacraggr", QT_TRANSLATE_NOOP("corvan::petty_cash::TPanelCastellettoBec", "Macroaggr")}, {"lCodPFin", QT_TRANSLATE_NOOP("corvan::petty_cash::TPanelCastellettoBec", "cod. P. Fin.")},
                            {"lDesPFin", nullptr},              {"lCopFPV", nullptr},            {"lFPV", nullptr}};
// Seven rows against the nine of the expense side, again in the order of the returned labels.
const Row kHarmonisedE[] = {{"lUEB118", QT_TRANSLATE_NOOP("corvan::petty_cash::TPanelCastellettoBec", "U.E.B. 118")}, {"lTit118", QT_TRANSLATE_NOOP("corvan::petty_cash::TPanelCastellettoBec", "Titolo")},   {"lTipologia", QT_TRANSLATE_NOOP("corvan::petty_cash::TPanelCastellettoBec", "Tipologia")},
                            {"lCat118", QT_TRANSLATE_NOOP("corvan::petty_cash::TPanelCastellettoBec", "Categoria")},  {"lCodPFin", QT_TRANSLATE_NOOP("corvan::petty_cash::TPanelCastellettoBec", "cod. P. Fin.")}, {"lDesPFin", nullptr},
                            {"lNonRic", QT_TRANSLATE_NOOP("corvan::petty_cash::TPanelCastellettoBec", "Non ricorrente")}};
const Row kCash[] = {{"EdtAssestCassa", QT_TRANSLATE_NOOP("corvan::petty_cash::TPanelCastellettoBec", "Assestato di Cassa")}};
// in the order of the call's outputs, after the movement's own amount
const Row kTotalsS[] = {{"LImpAttMov", QT_TRANSLATE_NOOP("corvan::petty_cash::TPanelCastellettoBec", "Imp. attuale dell' impegno")}, {"LTotImpImp", QT_TRANSLATE_NOOP("corvan::petty_cash::TPanelCastellettoBec", "Tot. impegni imputati")},
                        {"LTotBec", QT_TRANSLATE_NOOP("corvan::petty_cash::TPanelCastellettoBec", "Tot. B.E.C. Impegno")},           {"LTotStorni", QT_TRANSLATE_NOOP("corvan::petty_cash::TPanelCastellettoBec", "Tot. Storni")},
                        {"LTotDisp", QT_TRANSLATE_NOOP("corvan::petty_cash::TPanelCastellettoBec", "Disponibilita' impegno")},       {"LTotEmessi", QT_TRANSLATE_NOOP("corvan::petty_cash::TPanelCastellettoBec", "Tot. mandati emessi")},
                        {"LTotDaEmettere", QT_TRANSLATE_NOOP("corvan::petty_cash::TPanelCastellettoBec", "Tot. mand. da emettere")}};
// Eight rows: the amount handed in by the caller, then the seven outputs of fnCFAccertamentiTot.
// The available amount is at index 5 here and at 4 in the expense table; MovementAvailable depends
// on both places.
const Row kTotalsE[] = {{"LImpAttMov", QT_TRANSLATE_NOOP("corvan::petty_cash::TPanelCastellettoBec", "Imp. attuale dell' accertamento")}, {"LTotImpImp", QT_TRANSLATE_NOOP("corvan::petty_cash::TPanelCastellettoBec", "Tot. accertamenti imputati")},
                        {"LTotBec", QT_TRANSLATE_NOOP("corvan::petty_cash::TPanelCastellettoBec", "Tot.buoni economali imputati")},       {"LTotVarAum", QT_TRANSLATE_NOOP("corvan::petty_cash::TPanelCastellettoBec", "Tot. accertamenti variati (+)")},
                        {"LTotVarDim", QT_TRANSLATE_NOOP("corvan::petty_cash::TPanelCastellettoBec", "Tot. accertamenti variati (-)")},   {"LTotDisp", QT_TRANSLATE_NOOP("corvan::petty_cash::TPanelCastellettoBec", "Disponibilita' accertamento")},
                        {"LTotEmessi", QT_TRANSLATE_NOOP("corvan::petty_cash::TPanelCastellettoBec", "Tot. reversali emesse")},           {"LTotDaEmettere", QT_TRANSLATE_NOOP("corvan::petty_cash::TPanelCastellettoBec", "Tot. reversali da emettere")}};

} // namespace

TPanelCastellettoBec::TPanelCastellettoBec(bool expense, QWidget* parent) : TBudgetPanel(kContext, parent), m_expense(expense)
{
    setObjectName(QStringLiteral("CastellettoImp"));
    Castelletto118 = AddPage("Castelletto118", QT_TRANSLATE_NOOP("corvan::petty_cash::TPanelCastellettoBec", "Dati di Bilancio D.lgs 118"));
    CastellettoMov = AddPage("CastellettoMov", expense ? QT_TRANSLATE_NOOP("corvan::petty_cash::TPanelCastellettoBec", "Totali sull' impegno corrente") : QT_TRANSLATE_NOOP("corvan::petty_cash::TPanelCastellettoBec", "Totali sull' accertamento corrente"));
    auto* h = new QFormLayout(Castelletto118);
    const Row* harmonised = expense ? kHarmonisedS : kHarmonisedE;
    const int nh = expense ? int(std::size(kHarmonisedS)) : int(std::size(kHarmonisedE));
    AddLabels(Castelletto118, h, harmonised, nh);
    AddFigures(Castelletto118, h, kCash, 1);
    // Filled in table order, which makes an index into Harmonised the index of the returned label.
    for (int i = 0; i < nh; ++i)
        Harmonised << LabelOf(harmonised[i].name);
    EdtAssestCassa = FigureOf("EdtAssestCassa");
    const Row* totals = expense ? kTotalsS : kTotalsE;
    const int nt = expense ? int(std::size(kTotalsS)) : int(std::size(kTotalsE));
    AddFigures(CastellettoMov, new QFormLayout(CastellettoMov), totals, nt);
    for (int i = 0; i < nt; ++i)
        Totals << FigureOf(totals[i].name);
    // Comes after both lists are filled, since it works on the widgets they hold.
    Clear();
    retranslateUi();
    forms::ApplySessionLanguage(this);
}

TPanelCastellettoBec::~TPanelCastellettoBec() = default;

// False means a blank chapter or a failed call; the page is already empty by then.
bool TPanelCastellettoBec::RefreshHarmonised(const QString& idCapitolo)
{
    for (controls::TCVLabel* l : Harmonised)
        l->setText(QString());
    ZeroFigures({EdtAssestCassa}, true);
    if (idCapitolo.trimmed().isEmpty())
        return false;
    // The last argument asks for the revenue side, hence the negated flag.
    const std::optional<movements::HarmonisedPosition> p = movements::CallHarmonisedPosition(proc(), idCapitolo.trimmed(), !m_expense);
    if (!p)
        return false;
    // If fewer labels come back than there are rows, value gives an empty text instead of reading
    // past the end.
    for (int i = 0; i < Harmonised.size(); ++i)
        Harmonised[i]->setText(p->labels.value(i));
    // A zero from the server is a real figure and has to show, unlike the blank of an emptied
    // page.
    EdtAssestCassa->SetZeroEmpty(false);
    movements::ShowWireAmount(EdtAssestCassa, p->cassa);
    return true;
}

// Returns false, with the totals emptied, on a blank id or a failed call. The page is opened and
// totalsChanged emitted on success alone, so emptying the panel is silent.
bool TPanelCastellettoBec::RefreshMovement(const QString& id, Amount amount)
{
    // Kept even when the refresh fails, because RefreshTotals repeats the call with an id and no
    // amount.
    m_amount = amount;
    ZeroFigures(Totals, true);
    const QString key = id.trimmed();
    if (key.isEmpty())
        return false;
    std::optional<QStringList> totals;
    if (m_expense) {
        totals = movements::CallCommitmentTotals(proc(), key);
    } else {
        // The id goes first and seven placeholders follow for the outputs, which the call writes
        // into the same list. Taking it from index 1 leaves seven values, for Totals 1 to 7.
        QStringList args{key};
        for (int i = 0; i < 7; ++i)
            args << QStringLiteral("?");
        if (CallStoredFunction(proc(), QStringLiteral("pkGestEntrateAcc"), QStringLiteral("fnCFAccertamentiTot"), args))
            totals = args.mid(1);
    }
    if (!totals)
        return false;
    for (controls::TCVCurrencyEdit* e : Totals)
        e->SetZeroEmpty(false);
    // The first figure comes from the caller and not from the server, so the outputs start at the
    // second.
    Totals.first()->SetAmount(amount);
    ShowFigures(Totals.mid(1), *totals);
    OpenPage(CastellettoMov);
    // Emitted last: a directly connected slot runs at once and may ask MovementAvailable, which
    // reads the figures just written.
    emit totalsChanged();
    return true;
}

// A blank id makes both refresh methods stop after emptying, so no server call is made; m_amount
// goes back to its default as well.
void TPanelCastellettoBec::Clear()
{
    RefreshHarmonised(QString());
    RefreshMovement(QString(), Amount());
}

// Reads the figure on show, so it is as fresh as the last RefreshMovement. The index is the row of
// LTotDisp in the side's table and has to move with it.
Amount TPanelCastellettoBec::MovementAvailable() const
{
    const int at = m_expense ? 4 : 5;
    return Totals.value(at) ? Totals.value(at)->GetAmount() : Amount();
}

} // namespace corvan::petty_cash
