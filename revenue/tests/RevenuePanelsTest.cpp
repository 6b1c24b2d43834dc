// The assessment and collection-order pages of the revenue form shown on small movements of the
// body: the note line of an order, its stamp duty, the destined amount of an assessment and the
// variation rows of the debtor tree.

#include "values/Formats.h"
#include "core/controls/CVDBTreeView.h"
#include "core/controls/CVEdit.h"
#include "movements/PagePairs.h"
#include "movements/tests/MovementHost.h"
#include "revenue/PanelAccertamento.h"
#include "revenue/PanelReversale.h"
#include "testing/CaseName.h"

#include <QApplication>
#include <QCheckBox>
#include <QHelpEvent>
#include <QToolTip>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QToolBox>
#include <QTreeWidgetItem>

using namespace corvan;
using namespace corvan::revenue;

namespace {

// Assessment 401 (n° 41) of 1000,00 with 250,00 destined, one detail and an increase of 50,00 on
// it; assessment 402 (n° 42) with nothing destined and no detail. Orders on 401: 501 cancelled,
// 502 replacing 501, 503 plain (collected "Altro" with a note), 504 whose detail collects a payment
// order's withholding.
class RevenuePanels : public movements::testing::MovementHost {
protected:
    void SetUp() override
    {
        MovementHost::SetUp();
        for (TCVOraQuery* q : {dm->CfCapitoliPeg, dm->CfResponsabili, dm->CFTipiVar, dm->CfCentriResp})
            q->open();
        increase = value(S("SELECT MIN(IDTIPOVAR) FROM CFTIPIVAR WHERE FLAPP = 'E' AND FLTIPOVAR = 'A'"));
        movement(S("CFACCERTAMENTI"), S("IDACC"), 401,
                 {{S("NUMACC"), 41}, {S("DTAACC"), S("2026-02-01")}, {S("IDCAPITOLO"), chapterE.toLongLong()}, {S("IMPINI"), qint64(100000)},
                  {S("IMPDEST"), qint64(25000)}});
        insert(S("CFDETTACCERTAMENTI"), {{S("IDACC"), 401}, {S("NUMDETTACC"), 1}, {S("IDCREDDEB"), subject.toLongLong()},
                                         {S("IDATTO"), act.toLongLong()}, {S("OGGETTO"), S("Canone")}, {S("IMPINI"), qint64(100000)}});
        insert(S("CFVARACC"), {{S("IDACC"), 401}, {S("NUMDETTACC"), 1}, {S("NUMVARACC"), 1}, {S("ESER"), 2026}, {S("DTAMOV"), S("2026-03-01")},
                               {S("IDTIPOVAR"), increase.toLongLong()}, {S("IMPAUMCOMP"), qint64(5000)}});
        movement(S("CFACCERTAMENTI"), S("IDACC"), 402,
                 {{S("NUMACC"), 42}, {S("DTAACC"), S("2026-02-02")}, {S("IDCAPITOLO"), chapterE.toLongLong()}, {S("IMPINI"), qint64(30000)}});
        order(501, {{S("DTAANN"), S("2026-04-02")}, {S("MOTIVAZANN"), S("Errore")}}, {});
        order(502, {{S("IDREVSOST"), 501}}, {});
        order(503, {}, {{S("IDTIPORISC"), 4}, {S("NOTERISC"), S("Sportello")}});
        order(504, {}, {{S("IDMAND"), 9901}, {S("NUMDETTMAND"), 1}});
    }
    void TearDown() override
    {
        // a figure or a list the pages cannot read shows its error: none may
        for (const MsgRequest& b : boxes.boxes())
            EXPECT_NE(b.icon, int(IconError)) << b.caption.toStdString() << ": " << b.text.toStdString();
        panelAcc.reset();
        panelRev.reset();
        MovementHost::TearDown();
    }
    void order(qint64 id, QVariantHash head, QVariantHash detail)
    {
        head.insert(S("NUMREV"), id - 450);
        head.insert(S("DTAREV"), S("2026-04-01"));
        head.insert(S("IDACC"), 401);
        head.insert(S("IDCAPITOLO"), chapterE.toLongLong());
        head.insert(S("IMPINI"), qint64(10000));
        head.insert(S("BOLLO"), S("N"));
        movement(S("CFREVERSALI"), S("IDREV"), id, head);
        detail.insert(S("IDREV"), id);
        detail.insert(S("NUMDETTREV"), 1);
        detail.insert(S("IDACC"), 401);
        detail.insert(S("NUMDETTACC"), 1);
        detail.insert(S("IDCREDDEB"), subject.toLongLong());
        detail.insert(S("IMPINI"), qint64(10000));
        insert(S("CFDETTREVERSALI"), detail);
    }
    bool shown = false;
    TPanelAccertamento* showAssessment(qint64 id)
    {
        openOn(entrata->CfAccertamenti, "IDACC", id);
        openAll({entrata->CFDettAcc, entrata->CFVarAcc, entrata->CFAccReimp, entrata->CFCodGestAcc, entrata->CFFattAcc, entrata->CFNoteAcc});
        if (!panelAcc)
            panelAcc = std::make_unique<TPanelAccertamento>(entrata.get(), vwEntrata.get());
        shown = panelAcc->ShowCurrent();
        return panelAcc.get();
    }
    TPanelReversale* showOrder(qint64 id)
    {
        openOn(entrata->CfReversali, "IDREV", id);
        openAll({entrata->CFDettRev, entrata->CfVarRev, entrata->CFFattRev, entrata->CFNoteRev, entrata->CfDettRevMand, entrata->CFMandDaRev,
                 entrata->CfCodGestRev, entrata->CFRevSost, entrata->CTQuietanze});
        if (!panelRev)
            panelRev = std::make_unique<TPanelReversale>(entrata.get(), vwEntrata.get());
        panelRev->ShowCurrent();
        return panelRev.get();
    }

    QString increase;
    std::unique_ptr<TPanelAccertamento> panelAcc;
    std::unique_ptr<TPanelReversale> panelRev;
};

struct NoteCase {
    const char* name;
    qint64 order;
    const char* note; // "" for none
    const char* colour;
};

class RevenueOrderNote : public RevenuePanels, public ::testing::WithParamInterface<NoteCase> {};

const NoteCase kNotes[] = {
    {"cancelled", 501, "Reversale ANNULLATA", "#ff0000"},
    {"replacing", 502, "Reversale sostitutiva della Rev. n° 51", "#008000"},
    {"plain", 503, "", ""},
    {"from a withholding", 504, "Reversale da mandato di ritenuta ", "#0000ff"},
};

// A cancellation says so in red and nothing else; a replacement names the order it replaces; the
// header group grows by the note line only when there is one, and never clips its rows.
TEST_P(RevenueOrderNote, NoteLineColourAndHeight)
{
    const NoteCase& c = GetParam();
    TPanelReversale* p = showOrder(c.order);
    EXPECT_EQ(p->LblNoteAggRev->text(), QString::fromUtf8(c.note));
    EXPECT_EQ(p->LblNoteAggRev->isVisibleTo(p), *c.note != 0);
    if (*c.colour) {
        EXPECT_TRUE(p->LblNoteAggRev->styleSheet().contains(S(c.colour))) << p->LblNoteAggRev->styleSheet().toStdString();
    }
    EXPECT_GE(p->GrpDatiRev->height(), p->GrpDatiRev->minimumSizeHint().height());
    EXPECT_GE(p->GrpDatiRev->height(), *c.note ? 130 : 112);
    // the linked payment order's tab only for the withholding's order
    EXPECT_EQ(p->PCDettagliRev->isTabVisible(p->PCDettagliRev->indexOf(p->TSMandCollegato)), c.order == 504);
    EXPECT_EQ(p->BtnReversaleSost->toolTip(), c.order == 501 ? S("Elenco Reversali Sostitutive") : S("Gestione Reversale Sostitutiva"));
    if (*c.note) {
        const int withNote = p->GrpDatiRev->height();
        EXPECT_LT(showOrder(503)->GrpDatiRev->height(), withNote) << "the note line's room goes with the line";
    }
}

INSTANTIATE_TEST_SUITE_P(Table, RevenueOrderNote, ::testing::ValuesIn(kNotes),
                         [](const ::testing::TestParamInfo<NoteCase>& info) { return corvan::testing::CaseName(info.index, info.param.name); });

struct StampCase {
    const char* code;
    const char* text;
};

class RevenueOrderStamp : public RevenuePanels, public ::testing::WithParamInterface<StampCase> {};

const StampCase kStamps[] = {{"N", "Esente Bollo"},         {"E", "Bollo a Carico Ente"},      {"C", "Bollo a carico Cliente"},
                             {"I", "Esente Bollo per IVA"}, {"T", "Bollo a carico Tesoreria"}, {"X", "Nessun Bollo"},
                             {"", "Nessun Bollo"}};

TEST_P(RevenueOrderStamp, StampDutyLabel)
{
    const StampCase& c = GetParam();
    db::SqlRunner(body->connection()).exec(S("UPDATE CFREVERSALI SET BOLLO = ? WHERE IDREV = 503"), {*c.code ? QVariant(S(c.code)) : QVariant()});
    EXPECT_EQ(showOrder(503)->LblBollo->text(), S(c.text));
}

INSTANTIATE_TEST_SUITE_P(Table, RevenueOrderStamp, ::testing::ValuesIn(kStamps),
                         [](const ::testing::TestParamInfo<StampCase>& info) { return corvan::testing::CaseName(info.index, info.param.code); });

// "Destinato per " and the amount only while something is destined; the same panel shows the next
// assessment without what the first one showed.
TEST_F(RevenuePanels, DestinedAmountOfTheAssessment)
{
    TPanelAccertamento* p = showAssessment(401);
    const QString amount = FormatCurrency(Amount::fromCents(25000));
    EXPECT_TRUE(amount.contains(S("250,00"))) << amount.toStdString();
    EXPECT_EQ(p->LDestSpecAcc->text(), S("Destinato per ") + amount);
    EXPECT_TRUE(p->LDestSpecAcc->isVisibleTo(p));
    EXPECT_EQ(p->LImpDest->text(), amount);
    EXPECT_EQ(p->EdtNumAcc->GetText(), S("41"));
    EXPECT_EQ(p->GBTestAcc->title(), S(" Dati dell'accertamento "));
    EXPECT_TRUE(p->GBImpAcc->isVisibleTo(p));

    showAssessment(402);
    EXPECT_FALSE(p->LDestSpecAcc->isVisibleTo(p));
    EXPECT_EQ(p->LImpDest->text(), QString());
    EXPECT_EQ(p->EdtNumAcc->GetText(), S("42"));
    // no detail: the empty line instead of the panel, and no invoices tab
    EXPECT_FALSE(p->GBImpAcc->isVisibleTo(p));
    EXPECT_TRUE(p->LEmptyImpAcc->isVisibleTo(p));
    EXPECT_FALSE(p->PCDettagliAcc->isTabVisible(p->PCDettagliAcc->indexOf(p->TSFatAcc)));

    // no assessment: nothing of the last one stays
    showAssessment(999);
    EXPECT_FALSE(shown);
    EXPECT_EQ(p->EdtNumAcc->GetText(), QString());
    EXPECT_FALSE(p->LDestSpecAcc->isVisibleTo(p));
}

// A variation hangs under its detail in the debtor tree with its year where the detail has the
// debtor, its type where the detail has the name and its amount where the detail has the assessed
// amount; choosing it opens "Variazioni" on a competence variation.
TEST_F(RevenuePanels, VariationRowUnderTheDetailColumns)
{
    TPanelAccertamento* p = showAssessment(401);
    controls::TCVDBTreeView* tree = p->DbTreeDebAcc;
    ASSERT_EQ(tree->NodeCount() > 0, true);
    QTreeWidgetItem* detail = tree->NodeAt(0);
    ASSERT_TRUE(detail);
    ASSERT_EQ(detail->childCount(), 1);
    const controls::TCVDBTreeView::Node v = tree->NodeOf(detail->child(0));
    EXPECT_EQ(v.level, 1);
    EXPECT_EQ(v.values.value(S("IDCREDDEB")).toString(), S("2026"));
    const QString type = value(S("SELECT DESTIPOVAR FROM CFTIPIVAR WHERE IDTIPOVAR = ?"), {increase.toLongLong()}).section(QChar(0x2021), 0, 0);
    EXPECT_TRUE(v.values.value(S("DENOMINAZIONE")).toString().startsWith(type)) << v.values.value(S("DENOMINAZIONE")).toString().toStdString();
    EXPECT_EQ(v.values.value(S("ACCERTATO")).toLongLong(), 5000);
    const QString shown = detail->child(0)->text(0);
    EXPECT_TRUE(shown.startsWith(S("2026 ") + type)) << shown.toStdString();
    EXPECT_FALSE(shown.contains(QChar(0x2021))) << shown.toStdString();

    int chosen = -1;
    QObject::connect(p, &TPanelAccertamento::nodeChosen, [&chosen](int level) { chosen = level; });
    tree->setCurrentItem(detail->child(0));
    EXPECT_EQ(chosen, 1);
    EXPECT_EQ(p->PCDettagliAcc->currentWidget(), p->TSVariazioniAcc);
    EXPECT_TRUE(p->LVarAcc->text().startsWith(S("Variazione su Competenza - "))) << p->LVarAcc->text().toStdString();
    tree->setCurrentItem(detail);
    EXPECT_EQ(chosen, 0);
    EXPECT_EQ(p->PCDettagliAcc->currentWidget(), p->TSImputazioniAcc);
}

// A debtor, an act or a chapter description of any length neither widens the page beyond a common
// screen nor is lost: the label cuts it and its tool tip holds it whole; the debtor tree's column
// fits its nodes.
TEST_F(RevenuePanels, LongTextsDoNotWidenThePage)
{
    const QString longName = S("COMITATO PROVINCIALE PER LA GESTIONE DEI SERVIZI SOCIO ASSISTENZIALI DELLA VALLE ") + QString(60, QLatin1Char('X'));
    TPanelAccertamento* a = showAssessment(401);
    TPanelReversale* r = showOrder(503);
    for (QLabel* l : {a->LDebImpAcc, a->LAttoImpAcc, a->LblDesCapAcc, r->LDebImpRev})
        l->setText(longName);
    for (QWidget* page : {static_cast<QWidget*>(a), static_cast<QWidget*>(r)}) {
        page->resize(1300, 800);
        page->show();
        EXPECT_LE(page->minimumSizeHint().width(), 1300) << page->objectName().toStdString();
        EXPECT_GE(page->width(), page->minimumSizeHint().width()) << page->objectName().toStdString();
    }
    QApplication::processEvents();
    auto* debtor = dynamic_cast<movements::page::ValueLabel*>(a->LDebImpAcc);
    ASSERT_TRUE(debtor);
    EXPECT_EQ(debtor->isCut(), debtor->width() < debtor->fontMetrics().horizontalAdvance(longName));
    QHelpEvent tip(QEvent::ToolTip, QPoint(1, 1), debtor->mapToGlobal(QPoint(1, 1)));
    QApplication::sendEvent(debtor, &tip);
    if (debtor->isCut()) {
        EXPECT_EQ(QToolTip::text(), longName);
    }
    QTreeWidgetItem* node = a->DbTreeDebAcc->NodeAt(0);
    ASSERT_TRUE(node);
    EXPECT_GE(a->DbTreeDebAcc->columnWidth(0), a->DbTreeDebAcc->fontMetrics().horizontalAdvance(node->text(0)));
}

// A chapter whose revenue goes to two destinations of use shows the destined totals of both on
// the assessment and on the order: 400,00 + 100,00 on the chapter, the assessment's 250,00 once.
TEST_F(RevenuePanels, DestinedTotalsOverEveryDestinationOfTheChapter)
{
    const qint64 dest = value(S("SELECT MIN(IDDEST) FROM CFDESTINAZIONI")).toLongLong();
    for (const auto& [id, cents] : {std::pair<qint64, qint64>{7711, 40000}, {7712, 10000}})
        insert(S("CFDESTUSO"), {{S("IDDESTUSO"), id}, {S("IDCAPITOLOE"), chapterE.toLongLong()}, {S("IDCAPITOLOS"), chapterS.toLongLong()},
                                {S("IDDEST"), dest}, {S("IMPDEST"), cents}});
    const QString others = value(S("SELECT COALESCE(SUM(IMPDEST), 0) FROM CFDESTUSO WHERE IDCAPITOLOE = ? AND IDDESTUSO NOT IN (7711, 7712)"),
                                 {chapterE.toLongLong()});
    const QString assessed = value(S("SELECT COALESCE(SUM(IMPDEST), 0) FROM CFACCERTAMENTI WHERE IDCAPITOLO = ? AND DTAANN IS NULL"),
                                   {chapterE.toLongLong()});
    const QString onChapter = FormatCurrency(Amount::fromCents(50000 + others.toLongLong()));
    TPanelAccertamento* a = showAssessment(401);
    EXPECT_EQ(a->LTotCapVinc->text(), onChapter);
    EXPECT_EQ(a->LTotAccVinc->text(), FormatCurrency(Amount::fromCents(assessed.toLongLong())));
    TPanelReversale* r = showOrder(503);
    EXPECT_EQ(r->LTotCapVincRev->text(), onChapter);
}

// The figures the server gives for the assessment and for an order go to their labels: three
// orders not cancelled of 100,00 each are issued, the rest of the detail (1000,00 and 50,00 of
// increase) is still to issue; the order holds its one detail.
TEST_F(RevenuePanels, TotalsOfTheAssessmentAndTheOrder)
{
    TPanelAccertamento* a = showAssessment(401);
    EXPECT_EQ(a->LTotAccVarA->text(), FormatCurrency(Amount::fromCents(5000)));
    EXPECT_EQ(a->LTotAccEm->text(), FormatCurrency(Amount::fromCents(30000)));
    EXPECT_EQ(a->LTotAccDaEm->text(), FormatCurrency(Amount::fromCents(75000)));
    EXPECT_FALSE(a->LUEB->text().isEmpty() && a->LTIT->text().isEmpty()) << "the chapter's classification";

    TPanelReversale* r = showOrder(503);
    EXPECT_EQ(r->LTotRevImp->text(), FormatCurrency(Amount::fromCents(10000)));
    EXPECT_EQ(r->LTotRevDis->text(), FormatCurrency(Amount::fromCents(0)));
    EXPECT_EQ(r->LImpIniRev->text(), FormatCurrency(Amount::fromCents(10000)));
    // the collection type with its note, in one language
    EXPECT_TRUE(r->LblDesTipiRisc->text().startsWith(S("ALT - Altro"))) << r->LblDesTipiRisc->text().toStdString();
    EXPECT_TRUE(r->LblDesTipiRisc->text().endsWith(S(" - Sportello")));
    EXPECT_FALSE(r->LblDesTipiRisc->text().contains(QChar(0x2021)));
}

// A chapter with destinations offers their totals and the destined amount; one without offers the
// bound destination alone.
TEST_F(RevenuePanels, OrderDestinationCaptionsFollowTheChapter)
{
    TPanelReversale* r = showOrder(503);
    const int page = r->CastellettoRev->indexOf(r->CIDestRev);
    EXPECT_EQ(r->LbldestLkpRev->text(), S("Destinazione Vincolata"));
    EXPECT_EQ(r->LbldestLkpRev->toolTip(), S("Modifica destinazione vincolata sulla reversale"));
    EXPECT_EQ(r->CastellettoRev->itemText(page), S("Destinazione"));
    EXPECT_TRUE(r->LImpDestRev->isHidden());

    insert(S("CFDESTUSO"), {{S("IDDESTUSO"), 7701}, {S("IDCAPITOLOE"), chapterE.toLongLong()}, {S("IDCAPITOLOS"), chapterS.toLongLong()},
                            {S("IDDEST"), value(S("SELECT MIN(IDDEST) FROM CFDESTINAZIONI")).toLongLong()}, {S("IMPDEST"), qint64(40000)}});
    showOrder(503);
    EXPECT_EQ(r->LbldestLkpRev->text(), S("Importo destinato:"));
    EXPECT_EQ(r->LbldestLkpRev->toolTip(), S("Modifica importo destinato e destinazione sulla reversale"));
    EXPECT_EQ(r->CastellettoRev->itemText(page), S("Totali su destinazioni d'uso"));
    EXPECT_FALSE(r->LImpDestRev->isHidden());
    EXPECT_EQ(r->LTotCapVincRev->text(), FormatCurrency(Amount::fromCents(40000)));
}

// The reductions of an order in a treasury list: its tab, and whether each falls on the order's
// year or on a residue; an order outside a list keeps the tab hidden.
TEST_F(RevenuePanels, ReductionsOfAListedOrder)
{
    TPanelReversale* r = showOrder(503);
    const int tab = r->PCDettagliRev->indexOf(r->TSStorniRev);
    EXPECT_FALSE(r->PCDettagliRev->isTabVisible(tab));
    db::SqlRunner(body->connection()).exec(S("UPDATE CFREVERSALI SET NUMDISTINTA = 3, DTADISTINTA = '2026-04-10' WHERE IDREV = 503"));
    for (const auto& [number, year] : {std::pair{1, 2026}, std::pair{2, 2025}})
        insert(S("CFSTORNIREV"), {{S("IDREV"), 503}, {S("NUMDETTREV"), 1}, {S("NUMSTORNOREV"), number}, {S("ESER"), year},
                                  {S("DTAMOV"), S("2026-04-12")}, {S("IMPDIMCOMP"), qint64(1000)}, {S("NUMDISSTOR"), 4}});
    showOrder(503);
    ASSERT_TRUE(r->PCDettagliRev->isTabVisible(tab));
    EXPECT_TRUE(r->GBVarRev->isVisibleTo(r->TSStorniRev));
    EXPECT_EQ(r->NumStornoRev, S("1"));
    EXPECT_EQ(r->LVarRev->text(), S("Storno su Competenza"));
    EXPECT_EQ(r->LbNumDistStor->text(), S("4"));
    // the second reduction, chosen in the tree, is of last year
    QTreeWidgetItem* detail = r->DBTreeDebRev->NodeAt(0);
    ASSERT_TRUE(detail);
    ASSERT_EQ(detail->childCount(), 2);
    int chosen = -1;
    QObject::connect(r, &TPanelReversale::nodeChosen, [&chosen](int level) { chosen = level; });
    r->DBTreeDebRev->setCurrentItem(detail->child(1));
    EXPECT_EQ(chosen, 1);
    EXPECT_EQ(r->PCDettagliRev->currentWidget(), r->TSStorniRev);
    EXPECT_EQ(r->NumStornoRev, S("2"));
    EXPECT_EQ(r->LVarRev->text(), S("Storno su Residuo"));
}

} // namespace
