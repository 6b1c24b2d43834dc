/*
 * Builds the budget panel shown beside the header and the rows of an assessment and fills it from
 * stored calls. The constructor makes the pages from the tables of rows below, then finds each
 * control again by its name and keeps it in a member. The Refresh methods fetch one group of
 * figures each and write nothing when the id is empty or their main call fails; the Clear methods
 * empty the same groups. There is a single panel, which PlaceOn moves between the two pages, so
 * its figures survive the change of page.
 */
#include "revenue/FrmNewAccPanel.h"

#include "core/controls/CVCurrencyEdit.h"
#include "core/controls/CVLabel.h"
#include "core/data/StoredCall.h"
#include "core/forms/FrameGestAttesa.h"
#include "movements/BudgetPosition.h"
#include "movements/DMGestGenerale.h"

#include <QBoxLayout>
#include <QFormLayout>
#include <QHBoxLayout>

namespace corvan::revenue {

using controls::TCVCurrencyEdit;
using controls::TCVLabel;

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }
// This must be the same text as in the QT_TRANSLATE_NOOP marks below: the marks need a literal for
// the translation tools, while the look-up at run time uses this constant.
constexpr const char* kContext = "corvan::revenue::TPanelCastellettoAcc";
using Row = movements::TBudgetPanel::Row;

// Each row gives the object name of a control and its caption. The constructor looks the control
// up by that name, so a name changed here has to change there too.
const Row kChapter[] = {
    {"EdtStanziato", QT_TRANSLATE_NOOP("corvan::revenue::TPanelCastellettoAcc", "Stanziato")},
    {"EdtVarAum", QT_TRANSLATE_NOOP("corvan::revenue::TPanelCastellettoAcc", "Var. Aumento")},
    {"EdtVarDim", QT_TRANSLATE_NOOP("corvan::revenue::TPanelCastellettoAcc", "Var. Diminuzione")},
    {"EdtStanzAtt", QT_TRANSLATE_NOOP("corvan::revenue::TPanelCastellettoAcc", "Stanz. Attuale")},
    {"EdtTotAcc", QT_TRANSLATE_NOOP("corvan::revenue::TPanelCastellettoAcc", "Tot. già accertato")},
    {"EdtDisAcc", QT_TRANSLATE_NOOP("corvan::revenue::TPanelCastellettoAcc", "Disp. ad acc. sul Capitolo")},
    {"EdtAssestCassaA", QT_TRANSLATE_NOOP("corvan::revenue::TPanelCastellettoAcc", "Assestato di Cassa")},
};
const Row kUeb[] = {
    {"LUEB", QT_TRANSLATE_NOOP("corvan::revenue::TPanelCastellettoAcc", "U.E.B.")},
    {"LTIT", QT_TRANSLATE_NOOP("corvan::revenue::TPanelCastellettoAcc", "Titolo")},
    {"LCAT", QT_TRANSLATE_NOOP("corvan::revenue::TPanelCastellettoAcc", "Categoria")},
    {"LRIS", QT_TRANSLATE_NOOP("corvan::revenue::TPanelCastellettoAcc", "Risorsa")},
    {"LVE", QT_TRANSLATE_NOOP("corvan::revenue::TPanelCastellettoAcc", "Voce Econ.")},
};
// The last two rows have no caption and show their value alone.
const Row kUeb118[] = {
    {"lUEB118A", QT_TRANSLATE_NOOP("corvan::revenue::TPanelCastellettoAcc", "U.E.B. 118")},
    {"lTit118A", QT_TRANSLATE_NOOP("corvan::revenue::TPanelCastellettoAcc", "Titolo")},
    {"lTipologA", QT_TRANSLATE_NOOP("corvan::revenue::TPanelCastellettoAcc", "Tipologia")},
    {"lCategA", QT_TRANSLATE_NOOP("corvan::revenue::TPanelCastellettoAcc", "Categoria")},
    {"lCodPFinA", QT_TRANSLATE_NOOP("corvan::revenue::TPanelCastellettoAcc", "cod. P. Fin.")},
    {"lDesPFinA", nullptr},
    {"lEntrNoRicorA", nullptr},
};
// The order here is that of the display. The stored call answers in another order, which
// RefreshAssessment deals with.
const Row kAssessment[] = {
    {"LImpIniAcc", QT_TRANSLATE_NOOP("corvan::revenue::TPanelCastellettoAcc", "Imp. iniziale dell' accertamento")},
    {"LTotAccImp", QT_TRANSLATE_NOOP("corvan::revenue::TPanelCastellettoAcc", "Tot. accertamenti imputati")},
    {"LTotAccVarA", QT_TRANSLATE_NOOP("corvan::revenue::TPanelCastellettoAcc", "Tot. accertamenti variati (+)")},
    {"LTotAccVarD", QT_TRANSLATE_NOOP("corvan::revenue::TPanelCastellettoAcc", "Tot. accertamenti variati (-)")},
    {"LTotAccDis", QT_TRANSLATE_NOOP("corvan::revenue::TPanelCastellettoAcc", "Disponibilita' accertamento")},
    {"LTotAccEm", QT_TRANSLATE_NOOP("corvan::revenue::TPanelCastellettoAcc", "Tot. reversali emesse")},
    {"LTotAccDaEm", QT_TRANSLATE_NOOP("corvan::revenue::TPanelCastellettoAcc", "Tot. reversali da emettere")},
    {"LTotBecImp", QT_TRANSLATE_NOOP("corvan::revenue::TPanelCastellettoAcc", "Tot. buoni economali imputati")},
};
// The display order differs from the call's here as well: the chapter total is last on the page
// but first in the answer.
const Row kDestination[] = {
    {"LTotAccVinc", QT_TRANSLATE_NOOP("corvan::revenue::TPanelCastellettoAcc", "Totale dest. su accertamenti")},
    {"LTotRevVinc", QT_TRANSLATE_NOOP("corvan::revenue::TPanelCastellettoAcc", "Totale destinato su reversali")},
    {"LTotImpVinc", QT_TRANSLATE_NOOP("corvan::revenue::TPanelCastellettoAcc", "Totale destinato su impegni")},
    {"LTotManVinc", QT_TRANSLATE_NOOP("corvan::revenue::TPanelCastellettoAcc", "Totale destinato su mandati")},
    {"LTotCapVinc", QT_TRANSLATE_NOOP("corvan::revenue::TPanelCastellettoAcc", "Totale destinato su capitolo")},
};
const Row kCostCentre[] = {
    {"LblAssCdc", QT_TRANSLATE_NOOP("corvan::revenue::TPanelCastellettoAcc", "Totale Assestato")},
    {"LblImpCdC", QT_TRANSLATE_NOOP("corvan::revenue::TPanelCastellettoAcc", "Totale Accertato")},
    {"LblDispAccCdc", QT_TRANSLATE_NOOP("corvan::revenue::TPanelCastellettoAcc", "Disponibilità ad Accertare")},
};

} // namespace

TPanelCastellettoAcc::TPanelCastellettoAcc(QWidget* parent) : TChapterPanel(kContext, parent)
{
    // The pages come first, because the layouts made below are set on them.
    fcShapeBtn2 = AddPage("fcShapeBtn2", QT_TRANSLATE_NOOP("corvan::revenue::TPanelCastellettoAcc", "Totali sul Capitolo di P.E.G."));
    CastellettoUEB = AddPage("CastellettoUEB", QT_TRANSLATE_NOOP("corvan::revenue::TPanelCastellettoAcc", "Dati di Bilancio"));
    CastellettoUEB118 = AddPage("CastellettoUEB118", QT_TRANSLATE_NOOP("corvan::revenue::TPanelCastellettoAcc", "Dati di Bilancio D.lgs 118"));
    fcShapeBtn3 = AddPage("fcShapeBtn3", QT_TRANSLATE_NOOP("corvan::revenue::TPanelCastellettoAcc", "Totali sull' accertamento corrente"));
    CastellettoDest = AddPage("CastellettoDest", QT_TRANSLATE_NOOP("corvan::revenue::TPanelCastellettoAcc", "Totali su destinazioni d'uso"));
    CastellettoCdC = AddPage("CastellettoCdC", QT_TRANSLATE_NOOP("corvan::revenue::TPanelCastellettoAcc", "Centro di Costo"));

    auto* cap = new QFormLayout(fcShapeBtn2);
    LblDesCap = NewValueLabel(fcShapeBtn2, "LblDesCap");
    LblDesCap->SetMultiLanguage(true);
    EdtEserCap = NewValueLabel(fcShapeBtn2, "EdtEserCap");
    EdtEserCap->setText(QString());
    auto* heading = new QHBoxLayout;
    heading->addWidget(LblDesCap, 1);
    heading->addWidget(EdtEserCap, 0, Qt::AlignTop);
    cap->addRow(heading);
    // The last argument is the number of rows in the table, here 7 for kChapter. A row added to a
    // table needs its count raised in these calls.
    AddFigures(fcShapeBtn2, cap, kChapter, 7);
    AddLabels(CastellettoUEB, new QFormLayout(CastellettoUEB), kUeb, 5);
    AddLabels(CastellettoUEB118, new QFormLayout(CastellettoUEB118), kUeb118, 7);
    AddFigures(fcShapeBtn3, new QFormLayout(fcShapeBtn3), kAssessment, 8);
    AddFigures(CastellettoDest, new QFormLayout(CastellettoDest), kDestination, 5);
    AddFigures(CastellettoCdC, new QFormLayout(CastellettoCdC), kCostCentre, 3);

    // The controls exist only after the calls above, so the look-up by name must follow them. The
    // first entry spells out std::pair to fix the type, and the others can then be plain braces.
    for (auto [target, name] : {std::pair{&LUEB, "LUEB"}, {&LTIT, "LTIT"}, {&LCAT, "LCAT"}, {&LRIS, "LRIS"}, {&LVE, "LVE"},
                                {&lUEB118A, "lUEB118A"}, {&lTit118A, "lTit118A"}, {&lTipologA, "lTipologA"}, {&lCategA, "lCategA"},
                                {&lCodPFinA, "lCodPFinA"}, {&lDesPFinA, "lDesPFinA"}, {&lEntrNoRicorA, "lEntrNoRicorA"}})
        *target = LabelOf(name);
    // The same binding for the amounts, which are edits and not labels and so need a loop of their
    // own.
    for (auto [target, name] :
         {std::pair{&EdtStanziato, "EdtStanziato"}, {&EdtVarAum, "EdtVarAum"}, {&EdtVarDim, "EdtVarDim"}, {&EdtStanzAtt, "EdtStanzAtt"},
          {&EdtTotAcc, "EdtTotAcc"}, {&EdtDisAcc, "EdtDisAcc"}, {&EdtAssestCassaA, "EdtAssestCassaA"}, {&LImpIniAcc, "LImpIniAcc"},
          {&LTotAccImp, "LTotAccImp"}, {&LTotAccVarA, "LTotAccVarA"}, {&LTotAccVarD, "LTotAccVarD"}, {&LTotAccDis, "LTotAccDis"},
          {&LTotAccEm, "LTotAccEm"}, {&LTotAccDaEm, "LTotAccDaEm"}, {&LTotBecImp, "LTotBecImp"}, {&LTotAccVinc, "LTotAccVinc"},
          {&LTotRevVinc, "LTotRevVinc"}, {&LTotImpVinc, "LTotImpVinc"}, {&LTotManVinc, "LTotManVinc"}, {&LTotCapVinc, "LTotCapVinc"},
          {&LblAssCdc, "LblAssCdc"}, {&LblImpCdC, "LblImpCdC"}, {&LblDispAccCdc, "LblDispAccCdc"}})
        *target = FigureOf(name);

    // destinations and cost centres wait for a chapter that has them
    SetPageVisible(CastellettoDest, false);
    SetPageVisible(CastellettoCdC, false);
    // This page is open at first; PlaceOn opens the chapter totals instead once the panel stands
    // beside the header.
    OpenPage(CastellettoUEB118);
    retranslateUi();
    forms::ApplySessionLanguage(this);
}

TPanelCastellettoAcc::~TPanelCastellettoAcc() = default;

// The order is a rule: RefreshChapter writes the classification of the chapter into these labels
// by position.
QList<TCVLabel*> TPanelCastellettoAcc::classification() const { return {LUEB, LTIT, LCAT, LRIS, LVE}; }

QList<TCVLabel*> TPanelCastellettoAcc::harmonised() const
{
    // RefreshHarmonised fills these by position, so the order must stay that of the answer.
    return {lUEB118A, lTit118A, lTipologA, lCategA, lCodPFinA, lDesPFinA, lEntrNoRicorA};
}

bool TPanelCastellettoAcc::RefreshChapter(const QString& idCapitolo)
{
    const QString id = idCapitolo.trimmed();
    if (id.isEmpty())
        return false;
    const std::optional<movements::ChapterPosition> p =
        movements::CallChapterPosition(proc(), L("pkGestEntrateAcc"), L("fnCFAccertamentiCap"), id, true, 5);
    // Nothing has been written up to here, so after a refused call the panel still shows its
    // earlier figures.
    if (!p)
        return false;
    movements::TDMGestGenerale* dm = movements::TDMGestGenerale::instance();
    // The destined totals are a second, optional call: when it fails its five figures stay as they
    // were and the rest is still shown.
    if (const auto destined = movements::CallChapterDestinedTotals(proc(), dm ? dm->Session() : nullptr, id)) {
        // the call's order: chapter, assessments, collection orders, commitments, payment orders
        ShowFigures({LTotCapVinc, LTotAccVinc, LTotRevVinc, LTotImpVinc, LTotManVinc}, *destined);
    }
    const QList<TCVLabel*> labels = classification();
    // A position missing from the answer gives an empty text, so with three entries the last two
    // labels are blanked and keep nothing of the chapter before.
    for (int i = 0; i < labels.size(); ++i)
        labels[i]->setText(p->classification.value(i));
    ShowFigures({EdtStanziato, EdtVarAum, EdtVarDim, EdtTotAcc}, {p->stanziato, p->aumenti, p->diminuzioni, p->totale});
    // Zero is a real answer for these two figures, so it is to be shown and not left blank.
    EdtStanzAtt->SetZeroEmpty(false);
    EdtDisAcc->SetZeroEmpty(false);
    // The current allotment and the availability are derived from the position and may have no
    // value; the field is then not written.
    if (const std::optional<Amount> attuale = p->Attuale())
        EdtStanzAtt->SetAmount(*attuale);
    if (const std::optional<Amount> available = p->Disponibile())
        EdtDisAcc->SetAmount(*available);
    return true;
}

bool TPanelCastellettoAcc::RefreshHarmonised(const QString& idCapitolo)
{
    if (idCapitolo.trimmed().isEmpty())
        return false;
    const std::optional<movements::HarmonisedPosition> h = movements::CallHarmonisedPosition(proc(), idCapitolo, true);
    if (!h)
        return false;
    const QList<TCVLabel*> labels = harmonised();
    for (int i = 0; i < labels.size(); ++i)
        labels[i]->setText(h->labels.value(i));
    // The cash figure stands on the page of the chapter totals but comes from this call, which is
    // why ClearHarmonised resets it and Clear does not.
    ShowFigures({EdtAssestCassaA}, {h->cassa});
    return true;
}

bool TPanelCastellettoAcc::RefreshAssessment(const QString& idAcc, Amount initialAmount)
{
    if (idAcc.trimmed().isEmpty() || !proc())
        return false;
    // The first argument is the id, and the seven after it are places for the results, which the
    // call writes into the same list.
    QStringList args{idAcc.trimmed()};
    for (int i = 0; i < 7; ++i)
        args << L("?");
    if (!CallStoredFunction(proc(), L("pkGestEntrateAcc"), L("fnCFAccertamentiTot"), args))
        return false;
    // The stored call does not return the initial amount, so the caller's value is shown, even
    // when it is zero.
    LImpIniAcc->SetZeroEmpty(false);
    LImpIniAcc->SetAmount(initialAmount);
    // Dropping the id leaves seven results for seven figures: args[1] goes to LTotAccImp, args[2]
    // to LTotBecImp and so on up to args[7] in LTotAccDaEm. The list must keep the order of the
    // call.
    ShowFigures({LTotAccImp, LTotBecImp, LTotAccVarA, LTotAccVarD, LTotAccDis, LTotAccEm, LTotAccDaEm}, args.mid(1));
    // Sent after the figures are written, so a listener that asks for AssessmentAvailable gets the
    // new amount.
    emit totalsChanged();
    return true;
}

// The initial amount is taken from the panel itself, so RefreshAssessment must have shown it
// before; after Clear it would be zero.
bool TPanelCastellettoAcc::RefreshTotals(const QString& idAcc) { return RefreshAssessment(idAcc, LImpIniAcc->GetAmount()); }

bool TPanelCastellettoAcc::RefreshCostCentre(const QString& idCapitolo, const QString& codCdc)
{
    // With either id empty the page is not opened at all, unlike after a refused call.
    if (idCapitolo.trimmed().isEmpty() || codCdc.trimmed().isEmpty())
        return false;
    const bool ok = FetchCostCentre(L("pkGestEntrateAcc"), L("fnCFAccertamentiTotCdC"), idCapitolo, codCdc, {LblAssCdc, LblImpCdC, LblDispAccCdc});
    // the page shows what it holds even when the call was refused
    OpenPage(CastellettoCdC);
    return ok;
}

void TPanelCastellettoAcc::ClearCostCentre() { ZeroFigures({LblAssCdc, LblImpCdC, LblDispAccCdc}, false); }

void TPanelCastellettoAcc::SetChapterCaption(const QString& caption) { LblDesCap->SetCaption(caption); }

void TPanelCastellettoAcc::SetYear(const QString& year) { EdtEserCap->setText(year.trimmed()); }

// Empties the chapter, assessment, destination and cost centre figures. The year stays, and the
// harmonised data have their own method.
void TPanelCastellettoAcc::Clear()
{
    for (TCVLabel* l : classification())
        l->clear();
    LblDesCap->SetCaption(QString());
    ZeroFigures({EdtStanziato, EdtVarAum, EdtVarDim, EdtStanzAtt, EdtTotAcc, EdtDisAcc, LImpIniAcc, LTotAccImp, LTotAccVarA, LTotAccVarD,
                 LTotAccDis, LTotAccEm, LTotAccDaEm, LTotBecImp, LTotAccVinc, LTotRevVinc, LTotImpVinc, LTotManVinc, LTotCapVinc, LblAssCdc,
                 LblImpCdC, LblDispAccCdc},
                true);
    // The available amount has changed to zero, so listeners are told here too.
    emit totalsChanged();
}

void TPanelCastellettoAcc::ClearHarmonised()
{
    for (TCVLabel* l : harmonised())
        l->clear();
    ZeroFigures({EdtAssestCassaA}, true);
}

bool TPanelCastellettoAcc::ShowChapter(const QString& idCapitolo)
{
    // The result is that of the chapter's totals alone. The harmonised data are asked for in
    // either case, and their failure does not count.
    const bool shown = RefreshChapter(idCapitolo);
    RefreshHarmonised(idCapitolo);
    return shown;
}

void TPanelCastellettoAcc::ClearChapter()
{
    Clear();
    ClearHarmonised();
}

// Reads the figure on display, so it is as recent as the last refresh and asks the database
// nothing.
Amount TPanelCastellettoAcc::AssessmentAvailable() const { return LTotAccDis->GetAmount(); }

void TPanelCastellettoAcc::PlaceOn(QWidget* host, bool onDetails)
{
    // On the same host only the sizes and pages below are set again, and the panel is not added to
    // the layout twice.
    if (parentWidget() != host) {
        // The cast gives null when the host has no box layout; the panel then changes parent
        // without being placed in a layout.
        auto* layout = qobject_cast<QBoxLayout*>(host->layout());
        setParent(host);
        // In the rows' column the panel takes the free height; beside the header it keeps its own
        // size at the top.
        if (layout && onDetails)
            layout->addWidget(this, 1);
        else if (layout)
            layout->addWidget(this, 0, Qt::AlignTop);
        // Qt hides a widget when its parent changes, so it has to be shown again.
        show();
    }
    setFixedWidth(onDetails ? 300 : 270);
    if (onDetails) {
        // The fixed height set for the header page binds both the minimum and the maximum, so both
        // are lifted to let the panel grow in the column.
        setMinimumHeight(0);
        setMaximumHeight(QWIDGETSIZE_MAX);
        return;
    }
    setFixedHeight(440);
    // Back on the header, the pages for cost centre and destinations are hidden again and the
    // panel opens on the chapter totals.
    SetPageVisible(CastellettoCdC, false);
    SetPageVisible(CastellettoDest, false);
    OpenPage(fcShapeBtn2);
}

} // namespace corvan::revenue
