/*
 * Builds a paged panel of budget labels and amounts and fills it from stored calls. Static tables
 * give the rows of each page with an object name and one caption per host; the constructor creates
 * the widgets from them and then finds them again by name to set the members, so table names and
 * lookup names must agree. The Refresh methods fetch through proc(), write into those members and
 * return false when their main call brings nothing. Totals of the commitment are announced with
 * totalsChanged, after which CommitmentAvailable and OrdersIssued read the amounts back from the
 * widgets.
 */
#include "expenditure/PanelCastelletto.h"

#include "core/controls/Captions.h"
#include "core/controls/CVCurrencyEdit.h"
#include "core/controls/CVLabel.h"
#include "core/data/StoredCall.h"
#include "core/forms/FrameGestAttesa.h"
#include "movements/BudgetPosition.h"
#include "movements/DMGestGenerale.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <vector>

namespace corvan::expenditure {

using controls::TCVCurrencyEdit;
using controls::TCVLabel;
using movements::ShowWireAmount;

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }
// The tables repeat this text inside QT_TRANSLATE_NOOP because lupdate reads the context from the
// source as a literal. Both must stay identical, or the captions are looked up under a context
// that has no translations.
constexpr const char* kContext = "corvan::expenditure::TPanelCastelletto";

// The captions of each host, in the order the rows stand on the page.
struct HostRow {
    const char* name;    // the value's object name
    const char* commitment; // caption in the commitment wizard (nullptr: no caption)
    // Taken when the host is the liquidation wizard; nullptr again means no caption, as in the
    // rows of kDestination.
    const char* liquidation;
};

const HostRow kUeb[] = {
    {"LUEB", QT_TRANSLATE_NOOP("corvan::expenditure::TPanelCastelletto", "U.E.B."),
     QT_TRANSLATE_NOOP("corvan::expenditure::TPanelCastelletto", "U.E.B.        :")},
    {"LTIT", QT_TRANSLATE_NOOP("corvan::expenditure::TPanelCastelletto", "Titolo"),
     QT_TRANSLATE_NOOP("corvan::expenditure::TPanelCastelletto", "Titolo          :")},
    {"LCAT", QT_TRANSLATE_NOOP("corvan::expenditure::TPanelCastelletto", "Funzione"),
     QT_TRANSLATE_NOOP("corvan::expenditure::TPanelCastelletto", "Funzione    :")},
    {"LFNZ", QT_TRANSLATE_NOOP("corvan::expenditure::TPanelCastelletto", "Servizio"),
     QT_TRANSLATE_NOOP("corvan::expenditure::TPanelCastelletto", "Servizio      :")},
    {"LINT", QT_TRANSLATE_NOOP("corvan::expenditure::TPanelCastelletto", "Intervento"),
     QT_TRANSLATE_NOOP("corvan::expenditure::TPanelCastelletto", "Intervento :")},
    {"LVE", QT_TRANSLATE_NOOP("corvan::expenditure::TPanelCastelletto", "Voce Econ."),
     QT_TRANSLATE_NOOP("corvan::expenditure::TPanelCastelletto", "Voce Econ. :")},
};
const HostRow kUeb118[] = {
    {"lUEB118", QT_TRANSLATE_NOOP("corvan::expenditure::TPanelCastelletto", "U.E.B. 118"),
     QT_TRANSLATE_NOOP("corvan::expenditure::TPanelCastelletto", "U.E.B. 118 :")},
    {"lMiss", QT_TRANSLATE_NOOP("corvan::expenditure::TPanelCastelletto", "Missione"),
     QT_TRANSLATE_NOOP("corvan::expenditure::TPanelCastelletto", "Missione     :")},
    {"lProgr", QT_TRANSLATE_NOOP("corvan::expenditure::TPanelCastelletto", "Programma"),
     QT_TRANSLATE_NOOP("corvan::expenditure::TPanelCastelletto", "Programma:")},
    {"lTit118", QT_TRANSLATE_NOOP("corvan::expenditure::TPanelCastelletto", "Titolo"),
     QT_TRANSLATE_NOOP("corvan::expenditure::TPanelCastelletto", "Titolo         :")},
    {"lMacraggr", QT_TRANSLATE_NOOP("corvan::expenditure::TPanelCastelletto", "Macroaggr"),
     QT_TRANSLATE_NOOP("corvan::expenditure::TPanelCastelletto", "Macroaggr :")},
    {"lCodPFin", QT_TRANSLATE_NOOP("corvan::expenditure::TPanelCastelletto", "cod. P. Fin."),
     QT_TRANSLATE_NOOP("corvan::expenditure::TPanelCastelletto", "cod. P. Fin.:")},
    {"lDesPFin", nullptr, nullptr},
    {"lCopFPV", nullptr, nullptr},
    {"lFPV", nullptr, nullptr},
};
const HostRow kChapter[] = {
    {"EdtStanziato", QT_TRANSLATE_NOOP("corvan::expenditure::TPanelCastelletto", "Stanziato"),
     QT_TRANSLATE_NOOP("corvan::expenditure::TPanelCastelletto", "Stanziato -----------------------------")},
    {"EdtVarAum", QT_TRANSLATE_NOOP("corvan::expenditure::TPanelCastelletto", "Var. Aumento"),
     QT_TRANSLATE_NOOP("corvan::expenditure::TPanelCastelletto", "Var. Aumento --------------------")},
    {"EdtVarDim", QT_TRANSLATE_NOOP("corvan::expenditure::TPanelCastelletto", "Var. Diminuzione"),
     QT_TRANSLATE_NOOP("corvan::expenditure::TPanelCastelletto", "Var. Diminuzione ---------------")},
    {"EdtStanzAtt", QT_TRANSLATE_NOOP("corvan::expenditure::TPanelCastelletto", "Stanz. Attuale"),
     QT_TRANSLATE_NOOP("corvan::expenditure::TPanelCastelletto", "Stanz. Attuale ---------------------")},
    {"EdtTotImp", QT_TRANSLATE_NOOP("corvan::expenditure::TPanelCastelletto", "Tot. già impegnato"),
     QT_TRANSLATE_NOOP("corvan::expenditure::TPanelCastelletto", "Tot. già impegnato -----------------------")},
    {"EdtDisImp", QT_TRANSLATE_NOOP("corvan::expenditure::TPanelCastelletto", "Disp. ad imp. sul Capitolo"),
     QT_TRANSLATE_NOOP("corvan::expenditure::TPanelCastelletto", "Disp. ad imp. sul Capitolo -----")},
    {"EdtAssestCassa", QT_TRANSLATE_NOOP("corvan::expenditure::TPanelCastelletto", "Assestato di Cassa"),
     QT_TRANSLATE_NOOP("corvan::expenditure::TPanelCastelletto", "Assestato di Cassa ------")},
};
// the liquidation wizard shows the cash budget after the current appropriation
const char* const kChapterOrderLiq[] = {"EdtStanziato", "EdtVarAum", "EdtVarDim", "EdtStanzAtt", "EdtAssestCassa", "EdtTotImp", "EdtDisImp"};
const HostRow kCommitment[] = {
    {"LImpIniImp", QT_TRANSLATE_NOOP("corvan::expenditure::TPanelCastelletto", "Imp. iniziale dell' impegno"),
     QT_TRANSLATE_NOOP("corvan::expenditure::TPanelCastelletto", "Imp. iniziale dell' impegno  --------")},
    {"LTotImpImp", QT_TRANSLATE_NOOP("corvan::expenditure::TPanelCastelletto", "Tot. impegni imputati"),
     QT_TRANSLATE_NOOP("corvan::expenditure::TPanelCastelletto", "Tot. impegni imputati -------------")},
    {"LTotImpStorni", QT_TRANSLATE_NOOP("corvan::expenditure::TPanelCastelletto", "Tot. storni Impegno"),
     QT_TRANSLATE_NOOP("corvan::expenditure::TPanelCastelletto", "Tot. variazioni Impegno -------")},
    {"LTotImpDis", QT_TRANSLATE_NOOP("corvan::expenditure::TPanelCastelletto", "Disponibilita' impegno"),
     QT_TRANSLATE_NOOP("corvan::expenditure::TPanelCastelletto", "Disponibilita' impegno ---------------")},
    {"LTotManEm", QT_TRANSLATE_NOOP("corvan::expenditure::TPanelCastelletto", "Tot. mandati emessi"),
     QT_TRANSLATE_NOOP("corvan::expenditure::TPanelCastelletto", "Tot. mandati emessi ----------")},
    {"LTotManDaEm", QT_TRANSLATE_NOOP("corvan::expenditure::TPanelCastelletto", "Tot. mandati da emettere"),
     QT_TRANSLATE_NOOP("corvan::expenditure::TPanelCastelletto", "Tot. mandati da emettere --------")},
    {"LTotBec", QT_TRANSLATE_NOOP("corvan::expenditure::TPanelCastelletto", "Tot. B.E.C. Impegno"),
     QT_TRANSLATE_NOOP("corvan::expenditure::TPanelCastelletto", "Tot. B.E.C. Impegno --------------")},
};
// Must name each row of kCommitment once. A repeated name would create the same row twice, and a
// name that is not in the table leaves the row of that position in place.
const char* const kCommitmentOrderLiq[] = {"LImpIniImp", "LTotImpImp", "LTotBec", "LTotImpStorni", "LTotImpDis", "LTotManEm", "LTotManDaEm"};
const HostRow kDestination[] = {
    {"LTotCapVinc", QT_TRANSLATE_NOOP("corvan::expenditure::TPanelCastelletto", "su capitolo"), nullptr},
    {"LTotAccVinc", QT_TRANSLATE_NOOP("corvan::expenditure::TPanelCastelletto", "su accertamenti"), nullptr},
    {"LTotRevVinc", QT_TRANSLATE_NOOP("corvan::expenditure::TPanelCastelletto", "su reversali"), nullptr},
    {"LTotImpVinc", QT_TRANSLATE_NOOP("corvan::expenditure::TPanelCastelletto", "su impegni"), nullptr},
    {"LTotManVinc", QT_TRANSLATE_NOOP("corvan::expenditure::TPanelCastelletto", "su mandati"), nullptr},
};
const HostRow kCostCentre[] = {
    {"LblAssCdc", QT_TRANSLATE_NOOP("corvan::expenditure::TPanelCastelletto", "Totale Assestato"),
     QT_TRANSLATE_NOOP("corvan::expenditure::TPanelCastelletto", "Totale Assestato  ------------------------------")},
    {"LblImpCdC", QT_TRANSLATE_NOOP("corvan::expenditure::TPanelCastelletto", "Totale Impegnato"),
     QT_TRANSLATE_NOOP("corvan::expenditure::TPanelCastelletto", "Totale Impegnato --------------------")},
    {"LblDispImpCdc", QT_TRANSLATE_NOOP("corvan::expenditure::TPanelCastelletto", "Disponibilità ad Impegnare"),
     QT_TRANSLATE_NOOP("corvan::expenditure::TPanelCastelletto", "Disponibilità ad Impegnare  ------------------------------")},
};

struct PageText {
    const char* name;
    const char* caption;
};
// Same order as the pages array in the constructor, which pairs the two by index.
const PageText kPages[] = {
    {"CastellettoUEB", QT_TRANSLATE_NOOP("corvan::expenditure::TPanelCastelletto", "Dati di Bilancio")},
    {"CastellettoUEB118", QT_TRANSLATE_NOOP("corvan::expenditure::TPanelCastelletto", "Dati di Bilancio D.lgs 118")},
    {"CastellettoCAP", QT_TRANSLATE_NOOP("corvan::expenditure::TPanelCastelletto", "Totali sul Capitolo di P.E.G.")},
    {"fcShapeBtn3", QT_TRANSLATE_NOOP("corvan::expenditure::TPanelCastelletto", "Totali sull' impegno corrente")},
    {"CastellettoDest", QT_TRANSLATE_NOOP("corvan::expenditure::TPanelCastelletto", "Totali su destinazioni d'uso")},
    {"CastellettoCdC", QT_TRANSLATE_NOOP("corvan::expenditure::TPanelCastelletto", "Centri di Costo")},
};

// The rows of a table with the host's captions, in the host's order when it has one.
std::vector<movements::TBudgetPanel::Row> HostRows(const HostRow* rows, int count, bool liq, const char* const* order = nullptr)
{
    std::vector<movements::TBudgetPanel::Row> out;
    for (int i = 0; i < count; ++i) {
        const HostRow* row = rows + i;
        // Looks for the row that the order puts at position i. With kCommitmentOrderLiq and i = 2
        // the name is LTotBec, found at j = 6, so the seventh table row is output third. Other
        // hosts skip this and keep the table's own order.
        if (order && liq)
            for (int j = 0; j < count; ++j)
                if (qstrcmp(rows[j].name, order[i]) == 0)
                    row = rows + j;
        out.push_back({row->name, liq ? row->liquidation : row->commitment});
    }
    return out;
}

} // namespace

// The sequence matters: pages first, then their rows, then the lookups by name, and only then page
// visibility and captions, which need the widgets to exist.
TPanelCastelletto::TPanelCastelletto(Host host, QWidget* parent) : TChapterPanel(kContext, parent), m_host(host)
{
    const bool liq = host == Host::LiquidationWizard;
    // Addresses of the members, so that the loop can store each new page in its own field; entry i
    // belongs to kPages[i].
    QWidget** pages[] = {&CastellettoUEB, &CastellettoUEB118, &CastellettoCAP, &fcShapeBtn3, &CastellettoDest, &CastellettoCdC};
    for (int i = 0; i < 6; ++i)
        *pages[i] = AddPage(kPages[i].name, kPages[i].caption);

    const auto labels = [this, liq](QWidget* page, QFormLayout* form, const HostRow* rows, int count) {
        // The vector lives only until the lambda returns, and AddLabels receives a pointer into
        // it. The same holds for the figures below.
        const auto r = HostRows(rows, count, liq);
        AddLabels(page, form, r.data(), int(r.size()));
    };
    const auto figures = [this, liq](QWidget* page, QFormLayout* form, const HostRow* rows, int count, const char* const* order = nullptr) {
        const auto r = HostRows(rows, count, liq, order);
        AddFigures(page, form, r.data(), int(r.size()));
    };
    // The row counts here and in the calls below are written by hand. Whoever adds or removes a
    // table row must change the count too, since a smaller one drops the last rows and a larger
    // one reads past the table.
    labels(CastellettoUEB, new QFormLayout(CastellettoUEB), kUeb, 6);
    labels(CastellettoUEB118, new QFormLayout(CastellettoUEB118), kUeb118, 9);
    auto* cap = new QFormLayout(CastellettoCAP);
    // The description and the year share one heading row, added before the figures so that it
    // stands above them. The description takes the stretch, and the year stays at the top when the
    // text wraps.
    LblDesCap = NewValueLabel(CastellettoCAP, "LblDesCap");
    LblDesCap->SetMultiLanguage(true);
    EdtEserCap = NewValueLabel(CastellettoCAP, "EdtEserCap");
    EdtEserCap->setText(QString());
    auto* heading = new QHBoxLayout;
    heading->addWidget(LblDesCap, 1);
    heading->addWidget(EdtEserCap, 0, Qt::AlignTop);
    cap->addRow(heading);
    // In the liquidation wizard EdtAssestCassa moves from seventh to fifth place, ahead of
    // EdtTotImp and EdtDisImp.
    figures(CastellettoCAP, cap, kChapter, 7, kChapterOrderLiq);
    figures(fcShapeBtn3, new QFormLayout(fcShapeBtn3), kCommitment, 7, kCommitmentOrderLiq);
    auto* dest = new QFormLayout(CastellettoDest);
    auto* destined = new QLabel(CastellettoDest);
    destined->setObjectName(L("LblTotDest"));
    TrCaption(destined, QT_TR_NOOP("Totale destinato:"), tr);
    dest->addRow(destined);
    figures(CastellettoDest, dest, kDestination, 5);
    figures(CastellettoCdC, new QFormLayout(CastellettoCdC), kCostCentre, 3);

    // One entry has to spell out std::pair, because the type of the list cannot be deduced from
    // bare braces. A new label needs its line here as well as its table row, otherwise its member
    // is not set.
    for (auto [target, name] : {std::pair{&LUEB, "LUEB"}, {&LTIT, "LTIT"}, {&LCAT, "LCAT"}, {&LFNZ, "LFNZ"}, {&LINT, "LINT"}, {&LVE, "LVE"},
                                {&lUEB118, "lUEB118"}, {&lMiss, "lMiss"}, {&lProgr, "lProgr"}, {&lTit118, "lTit118"},
                                {&lMacraggr, "lMacraggr"}, {&lCodPFin, "lCodPFin"}, {&lDesPFin, "lDesPFin"}, {&lCopFPV, "lCopFPV"},
                                {&lFPV, "lFPV"}})
        *target = LabelOf(name);
    for (auto [target, name] :
         {std::pair{&EdtStanziato, "EdtStanziato"}, {&EdtVarAum, "EdtVarAum"}, {&EdtVarDim, "EdtVarDim"}, {&EdtStanzAtt, "EdtStanzAtt"},
          {&EdtTotImp, "EdtTotImp"}, {&EdtDisImp, "EdtDisImp"}, {&EdtAssestCassa, "EdtAssestCassa"}, {&LImpIniImp, "LImpIniImp"},
          {&LTotImpImp, "LTotImpImp"}, {&LTotImpStorni, "LTotImpStorni"}, {&LTotImpDis, "LTotImpDis"}, {&LTotManEm, "LTotManEm"},
          {&LTotManDaEm, "LTotManDaEm"}, {&LTotBec, "LTotBec"}, {&LTotCapVinc, "LTotCapVinc"}, {&LTotAccVinc, "LTotAccVinc"},
          {&LTotRevVinc, "LTotRevVinc"}, {&LTotImpVinc, "LTotImpVinc"}, {&LTotManVinc, "LTotManVinc"}, {&LblAssCdc, "LblAssCdc"},
          {&LblImpCdC, "LblImpCdC"}, {&LblDispImpCdc, "LblDispImpCdc"}})
        *target = FigureOf(name);

    // the liquidation wizard has no destination; the cost centres wait for a chapter that has them
    SetPageVisible(CastellettoDest, !liq);
    SetPageVisible(CastellettoCdC, false);
    OpenPage(CastellettoUEB);
    retranslateUi();
    forms::ApplySessionLanguage(this);
}

TPanelCastelletto::~TPanelCastelletto() = default;

// --- figures --------------------------------------------------------------------------------------

QList<TCVCurrencyEdit*> TPanelCastelletto::chapterFigures() const
{
    // Includes EdtAssestCassa, although RefreshChapter fills that one from its second call and not
    // from the chapter position.
    return {EdtStanziato, EdtVarAum, EdtVarDim, EdtStanzAtt, EdtTotImp, EdtDisImp, EdtAssestCassa};
}

// Makes two independent calls, one for the chapter position and one for the harmonised position.
// The second runs even when the first fails, and the result reports only the first. A blank id
// returns false before any call and leaves the panel as it was.
bool TPanelCastelletto::RefreshChapter(const QString& idCapitolo)
{
    const QString id = idCapitolo.trimmed();
    if (id.isEmpty())
        return false;
    const std::optional<movements::ChapterPosition> p =
        movements::CallChapterPosition(proc(), L("pkGestSpeseImp"), L("fnCFImpegniCap"), id, true, 6);
    if (p) {
        // Labels and classification are matched by position, so this order is part of the
        // agreement with the call. value(i) gives an empty text for a missing entry, which blanks
        // the label instead of failing.
        const QList<TCVLabel*> labels{LUEB, LTIT, LCAT, LFNZ, LINT, LVE};
        for (int i = 0; i < labels.size(); ++i)
            labels[i]->setText(p->classification.value(i));
        // With a chapter loaded, a zero is a real figure and has to be visible, not left blank.
        for (TCVCurrencyEdit* e : chapterFigures())
            e->SetZeroEmpty(false);
        ShowWireAmount(EdtStanziato, p->stanziato);
        ShowWireAmount(EdtVarAum, p->aumenti);
        ShowWireAmount(EdtVarDim, p->diminuzioni);
        ShowWireAmount(EdtTotImp, p->totale);
        // The current appropriation and the availability are computed from the position and may
        // have no value; the field then keeps the amount it already had.
        if (const std::optional<Amount> attuale = p->Attuale())
            EdtStanzAtt->SetAmount(*attuale);
        if (const std::optional<Amount> available = p->Disponibile())
            EdtDisImp->SetAmount(*available);
        // Brings the chapter page to the front only after a successful read, so a failed one does
        // not move the user.
        OpenPage(CastellettoCAP);
    }
    if (const std::optional<movements::HarmonisedPosition> h = movements::CallHarmonisedPosition(proc(), id, false)) {
        // Nine labels in the order of the returned list; the last three have no caption in either
        // host and show only their value.
        const QList<TCVLabel*> labels{lUEB118, lMiss, lProgr, lTit118, lMacraggr, lCodPFin, lDesPFin, lCopFPV, lFPV};
        for (int i = 0; i < labels.size(); ++i)
            labels[i]->setText(h->labels.value(i));
        ShowWireAmount(EdtAssestCassa, h->cassa);
    }
    return p.has_value();
}

void TPanelCastelletto::SetChapterCaption(const QString& caption) { LblDesCap->SetCaption(caption); }

void TPanelCastelletto::SetYear(const QString& year) { EdtEserCap->setText(year.trimmed()); }

// The initial amount comes from the caller because the server's totals do not carry it. If the
// call fails nothing is written and no signal is sent, so the earlier figures stay together as one
// set.
bool TPanelCastelletto::RefreshCommitment(const QString& idImp, Amount initialAmount)
{
    const std::optional<QStringList> totals = movements::CallCommitmentTotals(proc(), idImp);
    if (!totals)
        return false;
    LImpIniImp->SetZeroEmpty(false);
    LImpIniImp->SetAmount(initialAmount);
    // The order follows the returned totals, not the rows on the page: LTotBec is second here but
    // last in kCommitment. Changing the layout must not change this list.
    ShowFigures({LTotImpImp, LTotBec, LTotImpStorni, LTotImpDis, LTotManEm, LTotManDaEm}, *totals);
    // Sent after all amounts are written, so a listener that asks for CommitmentAvailable gets the
    // new value.
    emit totalsChanged();
    return true;
}

// Takes the initial amount back from its own field, so RefreshCommitment must have run for this
// commitment before; after Clear that amount is zero.
bool TPanelCastelletto::RefreshTotals(const QString& idImp) { return RefreshCommitment(idImp, LImpIniImp->GetAmount()); }

bool TPanelCastelletto::RefreshCostCentre(const QString& idCapitolo, const QString& codCdc)
{
    // The targets stand in the order of the function's outputs: budget, committed, available. The
    // page opens only when the fetch succeeds.
    if (!FetchCostCentre(L("pkGestSpeseImp"), L("fnCFImpegniTotCdC"), idCapitolo, codCdc, {LblAssCdc, LblImpCdC, LblDispImpCdc}))
        return false;
    OpenPage(CastellettoCdC);
    return true;
}

void TPanelCastelletto::ClearCostCentre() { ZeroFigures({LblAssCdc, LblImpCdC, LblDispImpCdc}, false); }

// A blank id means no destination: the page is hidden, its figures are zeroed and the result is
// false. Otherwise the page is shown before the call, so it is visible whatever the call returns.
bool TPanelCastelletto::RefreshDestination(const QString& idDestUso)
{
    if (idDestUso.trimmed().isEmpty()) {
        ClearDestination();
        return false;
    }
    SetPageVisible(CastellettoDest, true);
    const std::optional<QStringList> totals = movements::CallDestinationTotals(proc(), L("PkGestSpeseImp"), L("fnCFImpegniTotVinc"), idDestUso);
    if (!totals)
        return false;
    ShowFigures({LTotCapVinc, LTotAccVinc, LTotRevVinc, LTotImpVinc, LTotManVinc}, *totals);
    return true;
}

// Hides the page as well as zeroing it, whereas ClearCostCentre leaves its page's visibility
// alone.
void TPanelCastelletto::ClearDestination()
{
    SetPageVisible(CastellettoDest, false);
    ZeroFigures({LTotCapVinc, LTotAccVinc, LTotRevVinc, LTotImpVinc, LTotManVinc}, true);
}

// Empties the labels and figures without touching which pages are visible. It also sends
// totalsChanged, so listeners follow the commitment totals down to zero.
void TPanelCastelletto::Clear()
{
    for (TCVLabel* l : {LUEB, LTIT, LCAT, LFNZ, LINT, LVE, lUEB118, lMiss, lProgr, lTit118, lMacraggr, lCodPFin, lDesPFin, lCopFPV, lFPV})
        l->clear();
    // Goes through SetCaption, as SetChapterCaption does, because this label is multi-language and
    // its text is set as a caption.
    LblDesCap->SetCaption(QString());
    ZeroFigures(chapterFigures() + QList<TCVCurrencyEdit*>{LImpIniImp, LTotImpImp, LTotImpStorni, LTotImpDis, LTotManEm, LTotManDaEm, LTotBec,
                                                             LTotCapVinc, LTotAccVinc, LTotRevVinc, LTotImpVinc, LTotManVinc, LblAssCdc,
                                                             LblImpCdC, LblDispImpCdc},
                true);
    emit totalsChanged();
}

// Reads the displayed amount without asking the server, so it is as recent as the last
// RefreshCommitment or RefreshTotals that succeeded. OrdersIssued works the same way.
Amount TPanelCastelletto::CommitmentAvailable() const { return LTotImpDis->GetAmount(); }

Amount TPanelCastelletto::OrdersIssued() const { return LTotManEm->GetAmount(); }

} // namespace corvan::expenditure
