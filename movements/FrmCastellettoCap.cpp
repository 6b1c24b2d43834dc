/*
 * Shows in a toolbox of read-only pages where a budget chapter stands for one kind of movement.
 * The constructor builds the seven pages unattached. Fill stores the kind and the chapter id,
 * marks the pages to offer, has the position methods write what the database functions return into
 * the labels and amount fields, and lets showPages mount the marked pages. The kind must be stored
 * first, because revenue() and several captions depend on it. A position method that gets no
 * result returns early, and its fields keep what they showed before.
 */
#include "movements/FrmCastellettoCap.h"

#include "values/Amount.h"
#include "values/MultiLang.h"
#include "core/controls/CVCurrencyEdit.h"
#include "core/controls/CVLabel.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/StoredCall.h"
#include "core/forms/FrameGestAttesa.h"
#include "movements/BudgetPosition.h"
#include "movements/DMGestGenerale.h"

#include <QEvent>
#include <QFormLayout>
#include <QToolBox>
#include <QVBoxLayout>

namespace corvan::movements {

using controls::TCVCurrencyEdit;
using controls::TCVLabel;

namespace {

TFormCastellettoCap::Driver g_driver;

QString L(const char* s) { return QString::fromUtf8(s); }

// The default dashes are what a value label shows until its position is fetched, and they stay
// when there is no data module or the function gives no result.
TCVLabel* valueLabel(const char* name, const QString& caption = L("--------"))
{
    auto* l = new TCVLabel(caption);
    l->setObjectName(L(name));
    return l;
}

TCVCurrencyEdit* amountField(const char* name)
{
    auto* e = new TCVCurrencyEdit;
    e->setObjectName(L(name));
    e->SetShowAsLabel(true);
    e->setReadOnly(true);
    e->SetText(L("0,00"));
    return e;
}

// A page of captioned rows; the caption labels are named after their value with "Lbl" in front
// where a kind changes them.
QWidget* page(const char* name, QFormLayout*& form)
{
    // The page gets no parent, so somebody must delete it: the toolbox once showPages has added
    // it, otherwise the destructor. The layout belongs to the page; the reference hands it out for
    // adding rows.
    auto* w = new QWidget;
    w->setObjectName(L(name));
    form = new QFormLayout(w);
    return w;
}



} // namespace

TFormCastellettoCap::TFormCastellettoCap(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(L("FormCastellettoCap"));
    auto* top = new QVBoxLayout(this);
    CastellettoImp = new QToolBox;
    CastellettoImp->setObjectName(L("CastellettoImp"));
    top->addWidget(CastellettoImp);

    QFormLayout* f = nullptr;
    ClUEB = page("ClUEB", f);
    // f is reused for the next page, so this layout is kept apart: Fill needs it to hide the row
    // of LInt for revenue.
    m_ueb = f;
    LUEB = valueLabel("LUEB", L("cod UEB"));
    LTIT = valueLabel("LTIT");
    LFnz = valueLabel("LFnz");
    LSer = valueLabel("LSer");
    LInt = valueLabel("LInt");
    LVE = valueLabel("LVE");
    LblFnz = valueLabel("LblFnz", QString());
    LblSer = valueLabel("LblSer", QString());
    f->addRow(valueLabel("LblUEB", QString()), LUEB);
    f->addRow(valueLabel("LblTit", QString()), LTIT);
    f->addRow(LblFnz, LFnz);
    f->addRow(LblSer, LSer);
    f->addRow(valueLabel("LblInt", QString()), LInt);
    f->addRow(valueLabel("LblVE", QString()), LVE);

    UEB118S = page("UEB118S", f);
    for (auto [target, name] : { std::pair { &lUEB118, "lUEB118" }, { &lMiss, "lMiss" }, { &lProgr, "lProgr" },
             { &lTit118, "lTit118" }, { &lMacraggr, "lMacraggr" }, { &lCodPFin, "lCodPFin" }, { &lDesPFin, "lDesPFin" },
             { &lCopFPV, "lCopFPV" }, { &lFPV, "lFPV" }, { &lCofog, "lCofog" } }) {
        *target = valueLabel(name);
        f->addRow(valueLabel((QByteArray("Cap") + name).constData(), QString()), *target);
    }
    UEB118E = page("UEB118E", f);
    for (auto [target, name] : { std::pair { &lUEB118A, "lUEB118A" }, { &lTit118A, "lTit118A" }, { &lTipologA, "lTipologA" },
             { &lCategA, "lCategA" }, { &lCodPFinA, "lCodPFinA" }, { &lDesPFinA, "lDesPFinA" },
             { &lEntrNoRicorA, "lEntrNoRicorA" } }) {
        *target = valueLabel(name);
        f->addRow(valueLabel((QByteArray("Cap") + name).constData(), QString()), *target);
    }

    ClCap = page("ClCap", f);
    LblDesCap = valueLabel("LblDesCap");
    LblDesCap->setWordWrap(true);
    LblDesCap->SetMultiLanguage(true);
    f->addRow(LblDesCap);
    LblTot = valueLabel("LblTot", QString());
    LblDis = valueLabel("LblDis", QString());
    for (auto [target, name] : { std::pair { &EdtStanziato, "EdtStanziato" }, { &EdtVarAum, "EdtVarAum" },
             { &EdtVarDim, "EdtVarDim" }, { &EdtStanzAtt, "EdtStanzAtt" }, { &EdtAssestCassa, "EdtAssestCassa" },
             { &EdtTot, "EdtTot" }, { &EdtDis, "EdtDis" } }) {
        *target = amountField(name);
        // The field was stored through target just above, so the comparison matches exactly when
        // target points at EdtTot or EdtDis. Before that assignment both sides would be null for
        // the first rows, and LblTot would be picked for them. These two captions are members
        // because revenue words them differently.
        TCVLabel* caption = *target == EdtTot ? LblTot : *target == EdtDis ? LblDis
                                                                              : valueLabel((QByteArray("Lbl") + name).constData(), QString());
        f->addRow(caption, *target);
    }

    ClDest = page("ClDest", f);
    for (auto [target, name] : { std::pair { &LTotCapVinc, "LTotCapVinc" }, { &LTotAccVinc, "LTotAccVinc" },
             { &LTotRevVinc, "LTotRevVinc" }, { &LTotImpVinc, "LTotImpVinc" }, { &LTotManVinc, "LTotManVinc" } }) {
        *target = amountField(name);
        f->addRow(valueLabel((QByteArray("Cap") + name).constData(), QString()), *target);
    }
    ClImp = page("ClImp", f);
    for (auto [target, name] : { std::pair { &LImpIniImp, "LImpIniImp" }, { &LTotImpImp, "LTotImpImp" }, { &LTotBec, "LTotBec" },
             { &LTotImpStorni, "LTotImpStorni" }, { &LTotImpDis, "LTotImpDis" }, { &LTotImpEm, "LTotImpEm" },
             { &LTotImpDaEm, "LTotImpDaEm" } }) {
        *target = amountField(name);
        f->addRow(valueLabel((QByteArray("Cap") + name).constData(), QString()), *target);
    }
    ClCassa = page("ClCassa", f);
    for (auto [target, name] : { std::pair { &EdtImpPrelCassa, "EdtImpPrelCassa" }, { &EdtImpReint, "EdtImpReint" },
             { &EdtImpNonReint, "EdtImpNonReint" }, { &EdtImpDispCassa, "EdtImpDispCassa" } }) {
        *target = amountField(name);
        f->addRow(valueLabel((QByteArray("Lbl") + name).constData(), QString()), *target);
    }

    // This order is the order of the pages in the window and also that of the captions in
    // retranslateUi, which are matched by index: a new page needs a caption at the same place. No
    // page is offered until Fill decides.
    for (QWidget* p : { ClUEB, UEB118S, UEB118E, ClCap, ClDest, ClImp, ClCassa })
        m_pages.append({ p, QString(), false });
    retranslateUi();
    forms::ApplySessionLanguage(this);
}

// Mounted pages are destroyed with the toolbox, so the flags must agree with what showPages
// mounted. Before a first Fill no flag is set and all seven pages are deleted here.
TFormCastellettoCap::~TFormCastellettoCap()
{
    // the pages not offered have no parent of their own
    for (const PageEntry& e : m_pages)
        if (!e.offered)
            delete e.page;
}

TFormCastellettoCap::Driver TFormCastellettoCap::SetDriver(Driver driver)
{
    Driver previous = std::move(g_driver);
    g_driver = std::move(driver);
    return previous;
}

bool TFormCastellettoCap::revenue() const { return m_kind == Accertamento || m_kind == Reversale; }

// Runs in Fill as well as on a language change, because the window title and the texts of LblFnz,
// LblSer, LblTot and LblDis depend on m_kind too.
void TFormCastellettoCap::retranslateUi()
{
    setWindowTitle(m_kind == Buono ? tr("Castelletto") : tr("Castelletto sul Capitolo"));
    const QStringList captions { tr("Dati di Bilancio"), tr("Dati di Bilancio D.lgs 118"), tr("Dati di Bilancio D.lgs 118"),
        tr("Totali sul Capitolo di P.E.G."), tr("Totali su destinazioni d'uso"), tr("Totali sull'impegno"), tr("Totali sulla cassa") };
    for (int i = 0; i < m_pages.size(); ++i) {
        m_pages[i].caption = captions.at(i);
        const int at = CastellettoImp->indexOf(m_pages.at(i).page);
        if (at >= 0)
            CastellettoImp->setItemText(at, captions.at(i));
    }
    const auto caption = [this](const char* name, const QString& text) {
        if (auto* l = findChild<TCVLabel*>(L(name)))
            l->setText(text);
    };
    caption("LblUEB", tr("UEB           :"));
    caption("LblTit", tr("Titolo        :"));
    LblFnz->setText(revenue() ? tr("Categoria   :") : tr("Funzione    :"));
    LblSer->setText(revenue() ? tr("Risorsa       :") : tr("Servizio      :"));
    caption("LblInt", tr("Intervento :"));
    caption("LblVE", tr("Voce Econ. :"));
    caption("CaplUEB118", tr("UEB"));
    caption("CaplMiss", tr("Missione"));
    caption("CaplProgr", tr("Programma"));
    caption("CaplTit118", tr("Titolo"));
    caption("CaplMacraggr", tr("Macroaggregato"));
    caption("CaplCodPFin", tr("Piano finanziario"));
    caption("CaplDesPFin", QString());
    caption("CaplCopFPV", QString());
    caption("CaplFPV", QString());
    caption("CaplCofog", tr("COFOG"));
    caption("CaplUEB118A", tr("UEB"));
    caption("CaplTit118A", tr("Titolo"));
    caption("CaplTipologA", tr("Tipologia"));
    caption("CaplCategA", tr("Categoria"));
    caption("CaplCodPFinA", tr("Piano finanziario"));
    caption("CaplDesPFinA", QString());
    caption("CaplEntrNoRicorA", QString());
    caption("LblEdtStanziato", tr("Stanziato"));
    caption("LblEdtVarAum", tr("Var. Aumento"));
    caption("LblEdtVarDim", tr("Var. Diminuzione"));
    caption("LblEdtStanzAtt", tr("Stanz. Attuale"));
    caption("LblEdtAssestCassa", tr("Assestato di Cassa"));
    LblTot->setText(revenue() ? tr("Tot. già accertato -----------------------") : tr("Tot. già impegnato"));
    LblDis->setText(revenue() ? tr("Disp. da accertare ---------") : tr("Disp. ad impegnare"));
    caption("CapLTotCapVinc", tr("Totale destinato su capitolo"));
    caption("CapLTotAccVinc", tr("Totale dest. su accertamenti"));
    caption("CapLTotRevVinc", tr("Totale destinato su reversali"));
    caption("CapLTotImpVinc", tr("Totale destinato su impegni"));
    caption("CapLTotManVinc", tr("Totale destinato su mandati"));
    caption("CapLImpIniImp", tr("Imp. attuale dell' impegno"));
    caption("CapLTotImpImp", tr("Tot. impegni imputati"));
    caption("CapLTotBec", tr("Tot. B.E.C. Impegno"));
    caption("CapLTotImpStorni", tr("Tot. Storni"));
    caption("CapLTotImpDis", tr("Disponibilita' impegno"));
    caption("CapLTotImpEm", tr("Tot. mandati emessi"));
    caption("CapLTotImpDaEm", tr("Tot. mand. da emettere"));
    caption("LblEdtImpPrelCassa", tr("Imp. Prel. Cassa"));
    caption("LblEdtImpReint", tr("Imp. BEC Reintegrati"));
    caption("LblEdtImpNonReint", tr("Imp. BEC Non Reintegrati"));
    caption("LblEdtImpDispCassa", tr("Imp. Disp. Cassa"));
}

void TFormCastellettoCap::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

// Sets the flag and nothing more; the toolbox changes when showPages runs. A later call for the
// same page wins, which the voucher case of Fill uses to withdraw pages offered at its start.
void TFormCastellettoCap::offer(QWidget* p, bool on)
{
    for (PageEntry& e : m_pages)
        if (e.page == p)
            e.offered = on;
}

// Rebuilds the toolbox from the flags. Emptying it first keeps the pages in the order of m_pages
// even when a second Fill offers a different set.
void TFormCastellettoCap::showPages(QWidget* active)
{
    while (CastellettoImp->count() > 0) {
        // Fetched before removeItem, because index 0 means another page afterwards. QToolBox does
        // not delete a removed widget, so the page survives and, without a parent, is the
        // destructor's to delete unless it is mounted again below.
        QWidget* w = CastellettoImp->widget(0);
        CastellettoImp->removeItem(0);
        w->setParent(nullptr);
    }
    for (const PageEntry& e : m_pages)
        if (e.offered)
            CastellettoImp->addItem(e.page, e.caption);
    if (CastellettoImp->indexOf(active) >= 0)
        CastellettoImp->setCurrentWidget(active);
}

QList<QWidget*> TFormCastellettoCap::OfferedPages() const
{
    QList<QWidget*> pages;
    for (int i = 0; i < CastellettoImp->count(); ++i)
        pages << CastellettoImp->widget(i);
    return pages;
}

QWidget* TFormCastellettoCap::ActivePage() const { return CastellettoImp->currentWidget(); }

// The offers come first, then the fetches for the kind, then the toolbox is rebuilt. Kind 2 gives
// ClUEB, UEB118E, ClCap and ClDest and opens ClCap; kind 6 gives ClUEB, UEB118S and ClCap. Kind 13
// with neither chapter nor commitment is left with ClCassa alone. An unknown kind still gets ClUEB
// and ClCap, but nothing is fetched for them.
void TFormCastellettoCap::Fill(const QString& IdCapitolo, const QString& IdImp, const QString& Cassa, const QString& ImpImp,
    const QString& Anno, quint8 Tipo)
{
    m_kind = Tipo;
    // Trimmed once here, so an id of blanks counts as no chapter in the voucher case.
    m_idCapitolo = IdCapitolo.trimmed();
    retranslateUi();
    const bool rev = revenue();
    const bool expenditure = Tipo == Impegno || Tipo == Liquidazione || Tipo == Mandato || Tipo == Buono;
    offer(ClUEB, true);
    offer(ClCap, true);
    offer(ClDest, rev);
    offer(ClImp, Tipo == Buono);
    offer(ClCassa, Tipo == Buono);
    offer(UEB118S, expenditure);
    offer(UEB118E, rev);
    // revenue has no intervention: the economic item moves up into its row
    m_ueb->setRowVisible(LInt, !rev);

    switch (Tipo) {
    case Accertamento:
        // Package and function differ by kind while the reading of the result is shared. The last
        // argument goes on to CallChapterPosition unchanged: true for assessments, commitments and
        // vouchers, false for the other kinds.
        chapterPosition(L("PkGestEntrateAcc"), L("fnCFAccertamentiCap"), true);
        harmonisedPosition();
        destinationTotals();
        break;
    case Reversale:
        // the page is offered for collection orders too: it shows the same figures
        chapterPosition(L("pkGestEntrateRev"), L("fnCFReversaliCap"), false);
        harmonisedPosition();
        destinationTotals();
        break;
    case Impegno:
        chapterPosition(L("pkGestSpeseImp"), L("fnCfImpegniCap"), true);
        harmonisedPosition();
        break;
    case Liquidazione:
        chapterPosition(L("pkGestSpeseLiq"), L("fnCfLiquidazioniCap"), false);
        harmonisedPosition();
        break;
    case Mandato:
        chapterPosition(L("pkGestSpeseMand"), L("fnCfMandatiCap"), false);
        harmonisedPosition();
        break;
    case Buono: {
        // A voucher can come without a chapter; the three chapter pages are then withdrawn and no
        // chapter function is called. The cash box totals are fetched in either case.
        const bool chapter = !m_idCapitolo.isEmpty();
        offer(ClUEB, chapter);
        offer(ClCap, chapter);
        offer(UEB118S, chapter);
        offer(ClImp, !IdImp.isEmpty());
        if (chapter) {
            chapterPosition(L("pkGestSpeseImp"), L("fnCfImpegniCap"), true);
            harmonisedPosition();
        }
        if (!IdImp.trimmed().isEmpty())
            commitmentTotals(IdImp, ImpImp);
        cashBoxTotals(Cassa, Anno);
        break;
    }
    default:
        break;
    }
    showPages(Tipo == Buono ? ClCassa : ClCap);
}

void TFormCastellettoCap::chapterPosition(const QString& package, const QString& function, bool sessionAndFlag)
{
    TDMGestGenerale* dm = TDMGestGenerale::instance();
    if (!dm)
        return;
    const bool rev = revenue();
    // The count asks for as many classification values as there are labels below: five for
    // revenue, six for expenditure, which adds LInt. Both places must change together.
    const std::optional<ChapterPosition> p = CallChapterPosition(dm->Proc(), package, function, m_idCapitolo, sessionAndFlag, rev ? 5 : 6);
    if (!p)
        return;
    QList<TCVLabel*> labels { LUEB, LTIT, LFnz, LSer };
    if (!rev)
        labels << LInt;
    labels << LVE;
    // An index beyond the returned parts gives an empty text, so the label is blanked and does not
    // keep an earlier chapter's value.
    for (int i = 0; i < labels.size(); ++i)
        labels[i]->setText(p->classification.value(i));
    ShowWireAmount(EdtStanziato, p->stanziato);
    ShowWireAmount(EdtVarAum, p->aumenti);
    ShowWireAmount(EdtVarDim, p->diminuzioni);
    ShowWireAmount(EdtTot, p->totale);
    // Called before the sums are tried, so the heading appears even when an amount cannot be read.
    chapterHeading(m_kind == Buono);
    // an amount that is no number leaves both sums unworked
    const std::optional<Amount> attuale = p->Attuale(), disponibile = p->Disponibile();
    if (!attuale || !disponibile)
        return;
    EdtStanzAtt->SetAmount(*attuale);
    // a liquidation's availability is the current allocation itself
    EdtDis->SetAmount(m_kind == Liquidazione ? *attuale : *disponibile);
}

// Fills UEB118E for revenue and UEB118S otherwise, except that the cash figure goes to
// EdtAssestCassa on the chapter page. ClCap is therefore complete only after both chapterPosition
// and this method have run.
void TFormCastellettoCap::harmonisedPosition()
{
    TDMGestGenerale* dm = TDMGestGenerale::instance();
    if (!dm)
        return;
    const bool rev = revenue();
    const std::optional<HarmonisedPosition> h = CallHarmonisedPosition(dm->Proc(), m_idCapitolo, rev);
    if (!h)
        return;
    // The order of the labels is the order of the returned parts: seven for revenue, nine for
    // expenditure. lCofog is not in the list because its value arrives in a field of its own.
    const QList<TCVLabel*> labels = rev
        ? QList<TCVLabel*> { lUEB118A, lTit118A, lTipologA, lCategA, lCodPFinA, lDesPFinA, lEntrNoRicorA }
        : QList<TCVLabel*> { lUEB118, lMiss, lProgr, lTit118, lMacraggr, lCodPFin, lDesPFin, lCopFPV, lFPV };
    for (int i = 0; i < labels.size(); ++i)
        labels[i]->setText(h->labels.value(i));
    ShowWireAmount(EdtAssestCassa, h->cassa);
    if (!rev)
        lCofog->setText(h->cofog);
}

// impImp is the caller's figure and is not fetched. It is shown only together with the fetched
// totals, so a failed call leaves the whole page as it was.
void TFormCastellettoCap::commitmentTotals(const QString& idImp, const QString& impImp)
{
    TDMGestGenerale* dm = TDMGestGenerale::instance();
    const std::optional<QStringList> totals = dm ? CallCommitmentTotals(dm->Proc(), idImp) : std::nullopt;
    if (!totals)
        return;
    ShowWireAmount(LImpIniImp, impImp);
    int at = 0;
    // The fields take totals 0 to 5 in this order, which must follow the order of the function's
    // results.
    for (TCVCurrencyEdit* e : { LTotImpImp, LTotBec, LTotImpStorni, LTotImpDis, LTotImpEm, LTotImpDaEm })
        ShowWireAmount(e, totals->value(at++));
}

// The chapter's destinations of use added up: what each destines, commits and orders adds; the
// destined part of the chapter's assessments and of their collection orders is the same for every
// destination of the chapter and counts once.
void TFormCastellettoCap::destinationTotals()
{
    TDMGestGenerale* dm = TDMGestGenerale::instance();
    if (!dm || !dm->Session())
        return;
    TCVOraQuery uses(dm->Session(), L("SELECT IDDESTUSO FROM VWFRMCFDESTUSO WHERE IDCAPITOLOE = :IDCAPITOLO ORDER BY IDDESTUSO"));
    uses.paramByName(L("IDCAPITOLO")).setAsInteger(m_idCapitolo.toLongLong());
    uses.open();
    QStringList ids;
    for (uses.first(); !uses.eof(); uses.next())
        ids << uses.fieldByName(L("IDDESTUSO"))->asString();
    uses.close();
    Amount destined, assessed, collected, committed, ordered;
    for (const QString& id : ids) {
        // Slot 0 is the id; the five "?" places are overwritten with the results, which amount()
        // reads at 1 to 5. The list is built anew for each id, so the places are markers again.
        QStringList args { id };
        for (int i = 0; i < 5; ++i)
            args << L("?");
        // One failed call abandons the page, so a partial sum is never written.
        if (!CallStoredFunction(dm->Proc(), L("PkGestEntrateAcc"), L("fnCFAccertamentiTotVinc"), args))
            return;
        const auto amount = [&args](int at) { return Amount::parse(args.at(at)).value_or(Amount()); };
        destined += amount(1);
        // Plain assignment for this and the next, += for the others. With two destinations that
        // destine 100.00 and 50.00 and both report 80.00 assessed, the page shows 150.00 destined
        // and 80.00 assessed; adding would give 160.00.
        assessed = amount(2);
        collected = amount(3);
        committed += amount(4);
        ordered += amount(5);
    }
    LTotCapVinc->SetAmount(destined);
    LTotAccVinc->SetAmount(assessed);
    LTotRevVinc->SetAmount(collected);
    LTotImpVinc->SetAmount(committed);
    LTotManVinc->SetAmount(ordered);
}

void TFormCastellettoCap::cashBoxTotals(const QString& cassa, const QString& anno)
{
    TDMGestGenerale* dm = TDMGestGenerale::instance();
    // Three inputs are followed by four result places, so the results stand at 3 to 6. A further
    // input would move the start of at below.
    QStringList args { cassa, anno, GetSessionCode() };
    for (int i = 0; i < 4; ++i)
        args << L("?");
    if (!dm || !CallStoredFunction(dm->Proc(), L("pkGestCassaEcon"), L("fnCastECCasseS"), args))
        return;
    int at = 3;
    for (TCVCurrencyEdit* e : { EdtImpPrelCassa, EdtImpReint, EdtImpNonReint, EdtImpDispCassa })
        ShowWireAmount(e, args.at(at++));
}

// The heading is the caller's current chapter, which the caller passed by its id.
void TFormCastellettoCap::chapterHeading(bool descriptionOnly)
{
    TDMGestGenerale* dm = TDMGestGenerale::instance();
    if (!dm || !dm->Session())
        return;
    TCVOraQuery q(dm->Session(), L("SELECT CAP, ART, DESANAGRCAP FROM VWFRMCFCAPITOLIPEG WHERE IDCAPITOLO = :IDCAPITOLO"));
    q.setLanguageFields({ L("DESANAGRCAP") });
    q.paramByName(L("IDCAPITOLO")).setAsInteger(m_idCapitolo.toLongLong());
    q.open();
    if (q.eof())
        return;
    // every language version of the description gets the chapter in front
    const QString prefix = descriptionOnly ? QString() : q.fieldByName(L("CAP"))->asString() + L("/") + q.fieldByName(L("ART"))->asString() + L(" - ");
    QStringList versions = SplitToValues(q.fieldByName(L("DESANAGRCAP"))->asString());
    // The first version gets the prefix even when it is empty, so the chapter number shows without
    // a description; other empty versions stay empty. With CAP 1010 and ART 2, the versions
    // "Carta" and "" become "1010/2 - Carta" and "".
    for (QString& v : versions)
        if (!v.isEmpty() || &v == &versions.first())
            v.prepend(prefix);
    LblDesCap->SetCaption(JoinValues(versions));
}

int TFormCastellettoCap::ShowForm(const QString& IdCapitolo, const QString& IdImp, const QString& Cassa, const QString& ImpImp,
    const QString& Anno, quint8 Tipo)
{
    // The form lives for this call, so a driver must not keep a reference to it. Fill runs before
    // the choice between driver and modal loop, and both get the same filled window.
    TFormCastellettoCap form;
    form.Fill(IdCapitolo, IdImp, Cassa, ImpImp, Anno, Tipo);
    return g_driver ? g_driver(form) : form.exec();
}

} // namespace corvan::movements
