// The chapter overview as a clerk uses it: the filters sent to the server, loading competence and
// residual views with their footers, the manager binding, the side switch, the movement searches and
// the drill-down, "Nuova Ricerca" and the export of an empty grid.
//
// Chapters of 2031 (the demo body's are of other years): 9101 S cap 950/1 (title 1, intervention 03,
// item ITEM1, fund flags), 9102 S cap 950/2, 9103 E cap 951/1. Commitment 8101 on 9101 (500,00 with
// a liquidation of 300,00 and a payment order of 100,00), commitment 8102 on 9102 (200,00, a
// liquidation of 50,00); assessment 8501 on 9103 (300,00).

#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVwwDBGrid.h"
#include "core/data/CVOraQuery.h"
#include "core/table/DataSetHelpers.h"
#include "creditors/FramCredDeb.h"
#include "database/admin/AdminDatabase.h"
#include "expenditure/DMCastelletto.h"
#include "expenditure/FrmCastelletto.h"
#include "movements/tests/MovementHost.h"
#include "values/Formats.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

// QString lives in the global namespace, so this printer has to as well: GoogleTest finds it by
// argument-dependent lookup, and a failed comparison then shows the text in quotes.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace corvan::expenditure::testing {
namespace {

QString L(const char* s) { return QString::fromUtf8(s); }

// Each test starts from the same rows, which SetUp inserts before any form exists; a test that
// needs other rows inserts or deletes them before calling open(). Amounts go into the database as
// whole cents and are compared on screen as formatted text, so 50000 is read back as 500,00.
class CastellettoForm : public corvan::movements::testing::MovementHost {
protected:
    static void SetUpTestSuite()
    {
        // A static SetUpTestSuite hides the one of the base class, and GoogleTest calls only the
        // one it finds on the fixture, so the base's must be called here.
        MovementHost::SetUpTestSuite();
        db::RegisterAdminDatabase();
    }
    void SetUp() override
    {
        // Has to come first: the rows below are written through the base's body and refer to its
        // codCdr and subject.
        MovementHost::SetUp();
        // The hash is taken by value, so each call can pass only the columns peculiar to its
        // chapter and the common ones are added to the copy. STANZINI is in cents: 100000 is the
        // 1.000,00 that the footer of chapter 9101 shows.
        const auto chapter = [&](int id, const char* app, int cap, int art, QVariantHash v) {
            v.insert(L("IDCAPITOLO"), id);
            v.insert(L("ESER"), 2031);
            v.insert(L("APP"), L(app));
            v.insert(L("CAP"), cap);
            v.insert(L("ART"), art);
            v.insert(L("CODCDR"), codCdr.toLongLong());
            insert(L("CFCAPITOLIPEG"), v);
        };
        chapter(9101, "S", 950, 1, {{L("CODTIT"), L("1")}, {L("CODINT"), L("03")}, {L("CODVOCE"), L("ITEM1")}, {L("STANZINI"), qint64(100000)}});
        chapter(9102, "S", 950, 2, {{L("CODTIT"), L("2")}, {L("STANZINI"), qint64(40000)}});
        chapter(9103, "E", 951, 1, {{L("CODTIT"), L("3")}, {L("STANZINI"), qint64(70000)}});
        // Ties the short code 077 to the extended code ITEM1 under title 1 and intervention 03.
        // The filter test types the first and expects the second, so the three codes here must
        // agree with the ones it types.
        insert(L("CFVOCIECSPESE"), {{L("CODTIT"), L("1")}, {L("CODINT"), L("03")}, {L("CODVOCE"), L("077")}, {L("CODVOCEESTESO"), L("ITEM1")},
                                    {L("DESVOCE"), L("Voce di prova")}, {L("FLATTIVO"), L("S")}});
        // Writes the commitment and a single detail for the whole amount, because the commitment
        // grid and the detail grid have separate footers. The number comes from the id: 8101 gives
        // NUMIMP 1, 8102 gives 2.
        const auto commitment = [&](int id, int chapterId, qint64 amount) {
            insert(L("CFIMPEGNI"), {{L("IDIMP"), id}, {L("ESER"), 2031}, {L("NUMIMP"), id - 8100}, {L("IDCAPITOLO"), chapterId}, {L("IMPINI"), amount},
                                    {L("DTAIMP"), L("2031-02-01")}, {L("OGGETTO"), L("Fornitura %1").arg(id)}});
            insert(L("CFDETTIMPEGNI"), {{L("IDIMP"), id}, {L("NUMDETTIMP"), 1}, {L("IDCREDDEB"), subject.toLongLong()}, {L("IMPINI"), amount}});
        };
        // The liquidation's only detail points at detail 1 of the commitment, the one the lambda
        // above creates, so the commitment must be inserted before it. Numbers follow the ids here
        // too: 8201 becomes NUMLIQ 1.
        const auto liquidation = [&](int id, int idImp, qint64 amount) {
            insert(L("CFLIQUIDAZIONI"), {{L("IDLIQ"), id}, {L("ESER"), 2031}, {L("NUMLIQ"), id - 8200}, {L("IDIMP"), idImp}, {L("IMPINI"), amount}});
            insert(L("CFDETTLIQUIDAZIONI"),
                   {{L("IDLIQ"), id}, {L("NUMDETTLIQ"), 1}, {L("IDIMP"), idImp}, {L("NUMDETTIMP"), 1}, {L("IMPINI"), amount}});
        };
        commitment(8101, 9101, 50000);
        commitment(8102, 9102, 20000);
        liquidation(8201, 8101, 30000);
        liquidation(8202, 8102, 5000);
        // This order has a header but no detail row; the test on net orders adds the detail
        // itself, with the reduction that hangs on it.
        insert(L("CFMANDATI"), {{L("IDMAND"), 8301}, {L("ESER"), 2031}, {L("NUMMAND"), 1}, {L("IDLIQ"), 8201}, {L("IDIMP"), 8101},
                                {L("IDCAPITOLO"), 9101}, {L("IMPINI"), qint64(10000)}, {L("DTAMAND"), L("2031-03-01")}});
        insert(L("CFACCERTAMENTI"), {{L("IDACC"), 8501}, {L("ESER"), 2031}, {L("NUMACC"), 1}, {L("IDCAPITOLO"), 9103}, {L("IMPINI"), qint64(30000)},
                                     {L("DTAACC"), L("2031-01-10")}});
        // The option is removed whatever its letter case before it is inserted, so that just one
        // ESERCORSO row remains. The form opens on that year, 2031, and the chapters above belong
        // to it.
        db::SqlRunner(body->connection()).exec(L("DELETE FROM CFOPZIONI WHERE UPPER(DESOPZIONE) = 'ESERCORSO'"));
        db::SqlRunner(body->connection())
            .exec(L("INSERT INTO CFOPZIONI (DESOPZIONE, OPZIONE, FLOMOGEN, FLVISIBIL) VALUES ('ESERCORSO', '2031', 0, 1)"));
    }
    void TearDown() override
    {
        // Makes every test also check that no error or exception box came up. Tests that expect a
        // message therefore rely on its having another icon.
        for (const MsgRequest& b : boxes.boxes())
            EXPECT_TRUE(b.icon != int(IconError) && b.icon != int(IconException)) << b.text.toStdString();
        // The form goes first because it was given a bare pointer to the data module, and the data
        // module goes before the base's TearDown because it was built on the base's session.
        form.reset();
        data.reset();
        MovementHost::TearDown();
    }

    // Builds the data module, then the form on top of it, and runs the event loop so that the
    // tests see it after its first show. The fixture keeps ownership; the returned pointer is good
    // until TearDown.
    TFormCastelletto* open()
    {
        data = std::make_unique<TDMCastelletto>(&session);
        form = std::make_unique<TFormCastelletto>();
        form->Setup(data.get(), L("Comune di Prova - Castelletto"), L("ADMIN"), L("11111"));
        form->show();
        QApplication::processEvents();
        return form.get();
    }
    // Goes through the real buttons. Qt ignores click() on a disabled button, and a loaded view
    // disables the other view's button, so a test that loads twice must return to the search state
    // in between.
    void load(bool competence)
    {
        QToolButton* b = competence ? form->BtnVisualizzaCompetenza : form->BtnVisualizzaResiduo;
        b->click();
        QApplication::processEvents();
    }
    void exec(const QString& sql) { db::SqlRunner(body->connection()).exec(sql); }
    // Returns the footer as the formatted text a clerk reads, not as a number, so the comparisons
    // cover the formatting too.
    QString footer(controls::TCVwwDBGrid* grid, const char* field) { return form->Footer(grid)->Text(L(field)); }
    // Works out the expected footer independently of the grid, by summing the column in the
    // database and formatting it the same way. COALESCE turns the NULL that SUM gives for no rows
    // into 0, which becomes 0,00.
    QString sum(const QString& column, const QString& view, const QString& where = QString())
    {
        const qint64 c = cents(L("SELECT COALESCE(SUM(%1), 0) FROM %2%3").arg(column, view, where.isEmpty() ? QString() : L(" WHERE ") + where));
        return FormatAmount(Amount::fromCents(c), 2);
    }

    // Declared before the form so that, should TearDown not get to its resets, the reverse order
    // of destruction still drops the form first.
    std::unique_ptr<TDMCastelletto> data;
    std::unique_ptr<TFormCastelletto> form;
};

// Table-driven: each case fills the edits, asks the form for its argument list and checks only the
// slots it names. Slots count from 0 in the table, while the failure message counts them from 1.
TEST_F(CastellettoForm, TheFiltersGoToTheServerInTheirSlots)
{
    open();
    EXPECT_EQ(form->DBLKEser->LookupValue(), L("2031"));
    struct Case {
        const char* what;
        bool revenue;
        std::function<void(TFormCastelletto*)> fill;
        QHash<int, QString> expected; // 0-based slots that must hold these
    };
    const Case cases[] = {
        {"expenditure: chapter, manager and traditional classification", false,
         [](TFormCastelletto* f) {
             // The title, EdtFnzS, EdtSerS and the intervention land in slots 7 to 10. Slot 11
             // must stay empty because no item is typed, and 16 and 17 hold N because neither fund
             // box is ticked.
             f->EdtCap->SetText(L("950"));
             f->EdtArt->SetText(L("1"));
             f->EdtTitS->SetText(L("1"));
             f->EdtFnzS->SetText(L("05"));
             f->EdtSerS->SetText(L("02"));
             f->EdtIntS->SetText(L("03"));
         },
         {{0, L("C")}, {1, L("S")}, {2, L("2031")}, {3, L("950")}, {4, L("1")}, {7, L("1")}, {8, L("05")}, {9, L("02")}, {10, L("03")}, {11, QString()},
          {16, L("N")}, {17, L("N")}, {19, L("?")}, {20, L("?")}}},
        {"the item goes as its extended code once title and intervention are there", false,
         [](TFormCastelletto* f) {
             // The order of typing matters: the item comes last, when title and intervention are
             // already there to find its row. Slot 11 must then hold ITEM1 and not the 077 that
             // was typed.
             f->EdtTitS->SetText(L("1"));
             f->EdtIntS->SetText(L("03"));
             f->EdtCodVoceS->SetText(L("077"));
         },
         {{11, L("ITEM1")}}},
        {"without the intervention the item is emptied and not sent", false,
         [](TFormCastelletto* f) {
             // Same start as the case before, but the intervention is emptied after the item was
             // accepted. The item must go with it, otherwise a code without its parent would reach
             // the server.
             f->EdtTitS->SetText(L("1"));
             f->EdtIntS->SetText(L("03"));
             f->EdtCodVoceS->SetText(L("077"));
             f->EdtIntS->SetText(QString());
         },
         {{10, QString()}, {11, QString()}}},
        {"expenditure harmonised levels and fund flags", false,
         [](TFormCastelletto* f) {
             // The harmonised levels have slots of their own, 12 to 15, apart from the traditional
             // ones in 7 to 10. A ticked fund box is sent as S.
             f->EdtMissione118->SetText(L("01"));
             f->EdtProgramma118->SetText(L("02"));
             f->EdtTitoloS118->SetText(L("1"));
             f->EdtMacroaggregato118->SetText(L("03"));
             f->CBFiltroFPV->setChecked(true);
             f->CBFiltroCopFPV->setChecked(true);
         },
         {{12, L("01")}, {13, L("02")}, {14, L("1")}, {15, L("03")}, {16, L("S")}, {17, L("S")}}},
        {"revenue: its levels, no intervention, no macro-aggregate, the fund flags as N", true,
         [](TFormCastelletto* f) {
             // Revenue reuses the slots of expenditure with one level fewer in each group: 7 to 9
             // and 12 to 14 are filled, 10 and 15 stay empty. Slot 12 thus holds the title here,
             // where expenditure puts EdtMissione118.
             f->EdtTitE->SetText(L("3"));
             f->EdtCatE->SetText(L("0101"));
             f->EdtRisE->SetText(L("0100"));
             f->EdtTitoloE118->SetText(L("3"));
             f->EdtTipologia118->SetText(L("0100"));
             f->EdtCategoria118->SetText(L("01"));
         },
         {{1, L("E")}, {7, L("3")}, {8, L("0101")}, {9, L("0100")}, {10, QString()}, {12, L("3")}, {13, L("0100")}, {14, L("01")}, {15, QString()},
          {16, L("N")}, {17, L("N")}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        (k.revenue ? form->RGAppE : form->RGAppS)->setChecked(true);
        k.fill(form.get());
        const QStringList args = form->CastellettoArgs(true);
        // An assertion and not an expectation, since at() below must not be called with an index
        // past the end of the list.
        ASSERT_EQ(args.size(), 21);
        EXPECT_EQ(args.at(18), body->sessionText());
        for (auto it = k.expected.begin(); it != k.expected.end(); ++it)
            EXPECT_EQ(args.at(it.key()), it.value()) << "slot " << it.key() + 1;
        // the next case starts from empty filters: a side change in the search state empties them
        form->RGAppE->setChecked(true);
        // After a revenue case the line above changes nothing, as that side is already checked,
        // and this one makes the switch. Either way the next case starts on expenditure.
        form->RGAppS->setChecked(true);
    }
}

TEST_F(CastellettoForm, SwitchingToRevenueEmptiesTheFiltersAndUnticksTheFundFlags)
{
    open();
    form->EdtCap->SetText(L("950"));
    form->EdtTitS->SetText(L("1"));
    form->EdtMissione118->SetText(L("01"));
    form->CBFiltroFPV->setChecked(true);
    form->CBFiltroCopFPV->setChecked(true);
    // The filters and ticks are set beforehand on the expenditure side, so what is found empty
    // below was emptied by this switch.
    form->RGAppE->setChecked(true);
    EXPECT_TRUE(form->EdtCap->GetText().trimmed().isEmpty());
    EXPECT_TRUE(form->EdtTitS->GetText().trimmed().isEmpty());
    EXPECT_TRUE(form->EdtMissione118->GetText().trimmed().isEmpty());
    EXPECT_FALSE(form->CBFiltroFPV->isChecked());
    EXPECT_FALSE(form->CBFiltroCopFPV->isChecked());
    // isVisibleTo asks whether the widget would show if the form did, so the answer doesn't depend
    // on the window being on screen.
    EXPECT_FALSE(form->CBFiltroFPV->isVisibleTo(form.get()));
    EXPECT_TRUE(form->GBEntrata->isVisibleTo(form.get()));
    EXPECT_FALSE(form->GBSpesa->isVisibleTo(form.get()));
}

TEST_F(CastellettoForm, CompetenceViewShowsTheChaptersWithFootersEqualToTheSums)
{
    open();
    // With no article given, 950 matches both 9101 and 9102 and leaves out the revenue chapter
    // 951.
    form->EdtCap->SetText(L("950"));
    load(true);
    ASSERT_FALSE(form->Searching());
    EXPECT_FALSE(form->GrpRicerca->isEnabled());
    EXPECT_FALSE(form->BtnVisualizzaResiduo->isEnabled());
    EXPECT_EQ(form->LblCompRes->text(), L("competenza"));
    // Competence concerns the current year alone, so the commitment year is filled in and locked;
    // the residual view leaves it free and empty.
    EXPECT_FALSE(form->EdtEserImpFlt->isEnabled());
    EXPECT_EQ(form->EdtEserImpFlt->GetText().trimmed(), L("2031"));
    TCVOraQuery* chapters = data->CfCapSComp;
    ASSERT_TRUE(chapters->active());
    EXPECT_EQ(chapters->recordCount(), 2);
    // The footers are held against sums over the very view the form loaded, so this loop stays
    // right if the fixture's amounts change. The two fixed figures after it do depend on them.
    for (const char* column : {"STANZIATO", "ASSESTATO", "TOTIMP", "DISPIMP", "TOTLIQ", "DISPLIQ", "TOTMAND", "DISPMAND"})
        EXPECT_EQ(footer(form->DBGridCapSComp, column), sum(L(column), form->ChapterView)) << column;
    // Commitments of both chapters: 500,00 + 200,00. The liquidations below are 300,00 + 50,00.
    EXPECT_EQ(footer(form->DBGridCapSComp, "TOTIMP"), L("700,00"));
    EXPECT_EQ(footer(form->DBGridCapSComp, "TOTLIQ"), L("350,00"));
    // the chapter panel shows the descriptions in the session's language
    EXPECT_TRUE(form->LblPanelS->text().contains(L("C.d.R.")));
    EXPECT_FALSE(form->LblPanelS->text().contains(QChar(0x2021)));

    // the first chapter's commitment and the details and liquidations that follow it
    ASSERT_TRUE(chapters->locate(L("IDCAPITOLO"), 9101));
    // Moving the chapter query changes what the dependent queries must show; the event loop runs
    // before they are read so that pending updates are done.
    QApplication::processEvents();
    EXPECT_EQ(data->CfImpComp->recordCount(), 1);
    EXPECT_EQ(table::Field(data->CfImpComp, "IDIMP"), L("8101"));
    EXPECT_EQ(footer(form->DBGridImpComp, "IMPINI"), L("500,00"));
    EXPECT_EQ(data->CFDettImp->recordCount(), 1);
    EXPECT_EQ(footer(form->DBGridDettImp, "IMPEGNATO"), L("500,00"));
    // What is left to liquidate on the detail: 500,00 committed less the 300,00 of liquidation
    // 8201.
    EXPECT_EQ(footer(form->DBGridDettImp, "DISPLIQ"), L("200,00"));
    EXPECT_EQ(data->CfLiquidazioni->recordCount(), 1);
    EXPECT_EQ(footer(form->DBGridLiq, "IMPINI"), L("300,00"));
    EXPECT_EQ(data->CfMandati->recordCount(), 1);
    EXPECT_EQ(footer(form->DBGridMand, "IMPINI"), L("100,00"));
}

// In competence each chapter shows beside it its appropriation's share on cost centres, of its own side.
TEST_F(CastellettoForm, TheCompetenceChapterShowsItsShareOnCostCentres)
{
    // Takes two codes that exist in the demo data without naming them. The check that follows
    // stops the test if there is only one, as the two shares of 9101 would then fall on the same
    // centre.
    const QString first = value(L("SELECT MIN(CODCDC) FROM CFCENTRIDICOSTORICAVO")), last = value(L("SELECT MAX(CODCDC) FROM CFCENTRIDICOSTORICAVO"));
    ASSERT_NE(first, last);
    // Chapter 9101 is split 600,00 + 400,00, which makes up its 1.000,00; 9103 goes whole to one
    // centre, and 9102 is left without a share for the empty case further down.
    for (const auto& [chapter, cdc, amount] : {std::tuple{9101, first, 60000}, std::tuple{9101, last, 40000}, std::tuple{9103, first, 70000}})
        insert(L("CFPEGPERCDC"), {{L("IDCAPITOLO"), chapter}, {L("CODCDC"), cdc}, {L("IMPSTA"), qint64(amount)}, {L("IMPVARAUM"), qint64(500)},
                                  {L("IMPVARDIM"), qint64(0)}, {L("TMSLOCK"), L("T")}});
    open();
    form->EdtCap->SetText(L("950"));
    load(true);
    ASSERT_TRUE(data->CfCapSComp->locate(L("IDCAPITOLO"), 9101));
    QApplication::processEvents();
    TCVOraQuery* centres = data->CFCDCCapS;
    ASSERT_TRUE(centres->active());
    EXPECT_EQ(centres->recordCount(), 2);
    // The current row must be the lower code, and the two amounts after it are that centre's:
    // 600,00 and an increase of 5,00.
    EXPECT_EQ(table::Field(centres, "CODCDC"), first);
    EXPECT_EQ(centres->fieldByName(L("IMPSTA"))->asAmount().cents(), 60000);
    EXPECT_EQ(centres->fieldByName(L("IMPVARAUM"))->asAmount().cents(), 500);
    // Column 1 is the description, as the list of titles below confirms.
    const QString shown = form->DBGridCdcSComp->model()->index(0, 1).data().toString();
    EXPECT_FALSE(shown.isEmpty());
    EXPECT_FALSE(shown.contains(QChar(0x2021))) << "in the session's language";
    QStringList titles;
    for (int c = 0; c < form->DBGridCdcSComp->model()->columnCount(); ++c)
        titles << form->DBGridCdcSComp->model()->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(titles, (QStringList{L("Codice"), L("Descrizione"), L("Stanziato"), L("Var. Aum."), L("Var. Dim.")}));
    ASSERT_TRUE(data->CfCapSComp->locate(L("IDCAPITOLO"), 9102));
    QApplication::processEvents();
    EXPECT_EQ(centres->recordCount(), 0) << "a chapter without a share";

    // Back to the search state first: only there can the side be changed and a view loaded again.
    // The switch to revenue also empties the 950 typed earlier, which would have kept chapter 951
    // out.
    form->BtnNuovaRicercaClick();
    form->RGAppE->setChecked(true);
    load(true);
    ASSERT_TRUE(data->CfCapEComp->locate(L("IDCAPITOLO"), 9103));
    QApplication::processEvents();
    ASSERT_TRUE(data->CFCDCCapE->active());
    EXPECT_EQ(data->CFCDCCapE->recordCount(), 1);
    EXPECT_EQ(form->DBGridCdcEComp->model()->rowCount(), 1);
    EXPECT_FALSE(data->CFCDCCapS->active()) << "the other side's closes";
}

// The orders' footer is what they amount to, net of their reductions; an annulled one counts nothing.
TEST_F(CastellettoForm, TheOrdersFooterIsWhatTheOrdersAmountToNetOfTheirReductions)
{
    // The reduction below is tied to an order by IDMAND and NUMDETTMAND, so order 8301 needs this
    // detail for it to refer to.
    insert(L("CFDETTMANDATI"), {{L("IDMAND"), 8301}, {L("NUMDETTMAND"), 1}, {L("IDLIQ"), 8201}, {L("NUMDETTLIQ"), 1}, {L("IDIMP"), 8101},
                                {L("NUMDETTIMP"), 1}, {L("IMPINI"), qint64(10000)}});
    insert(L("CFSTORNIMAND"), {{L("IDMAND"), 8301}, {L("NUMDETTMAND"), 1}, {L("NUMSTORNOMAND"), 1}, {L("ESER"), 2031}, {L("IMPDIMCOMP"), qint64(2000)},
                               {L("IMPDIMRES"), qint64(500)}});
    // DTAANN marks this order as annulled. It stays in the list, hence the two records expected,
    // but its 40,00 must not enter the footer.
    insert(L("CFMANDATI"), {{L("IDMAND"), 8302}, {L("ESER"), 2031}, {L("NUMMAND"), 2}, {L("IDLIQ"), 8201}, {L("IDIMP"), 8101}, {L("IDCAPITOLO"), 9101},
                            {L("IMPINI"), qint64(4000)}, {L("DTAMAND"), L("2031-03-02")}, {L("DTAANN"), L("2031-03-05")}});
    open();
    form->EdtCap->SetText(L("950"));
    load(true);
    ASSERT_TRUE(data->CfCapSComp->locate(L("IDCAPITOLO"), 9101));
    QApplication::processEvents();
    EXPECT_EQ(data->CfMandati->recordCount(), 2);
    // 100,00 of order 8301 less its reductions of 20,00 and 5,00.
    EXPECT_EQ(footer(form->DBGridMand, "IMPINI"), L("75,00"));
    // the order's details: what they take net of the reduction
    ASSERT_TRUE(data->CfMandati->locate(L("IDMAND"), 8301));
    QApplication::processEvents();
    EXPECT_EQ(footer(form->DBGridDettMand, "IMPDETTMAND"), L("75,00"));
}

TEST_F(CastellettoForm, VisualizzaTuttiListsTheLiquidationsOfEveryChapterOfTheView)
{
    open();
    form->EdtCap->SetText(L("950"));
    load(true);
    form->PCSpesa->setCurrentWidget(form->TSLiquidazioni);
    // Only the current chapter's liquidation; each of the two chapters has just one, so the count
    // is the same whichever is current.
    EXPECT_EQ(data->CfLiquidazioni->recordCount(), 1);
    // The records are counted right after the toggle with no event loop in between, so the reload
    // has to happen within the toggle itself.
    form->BtnViewAllLiq->setChecked(true);
    EXPECT_EQ(data->CfLiquidazioni->recordCount(), 2);
    EXPECT_EQ(footer(form->DBGridLiq, "IMPINI"), L("350,00"));
    form->BtnViewAllLiq->setChecked(false);
    EXPECT_EQ(data->CfLiquidazioni->recordCount(), 1);
}

TEST_F(CastellettoForm, AChapterWithoutCommitmentsShowsZeroFooters)
{
    // Rows are deleted from the payment order back to the commitment, so that none is left
    // referring to one already gone.
    exec(L("DELETE FROM CFMANDATI WHERE IDIMP = 8101"));
    exec(L("DELETE FROM CFDETTLIQUIDAZIONI WHERE IDIMP = 8101"));
    exec(L("DELETE FROM CFLIQUIDAZIONI WHERE IDIMP = 8101"));
    exec(L("DELETE FROM CFDETTIMPEGNI WHERE IDIMP = 8101"));
    exec(L("DELETE FROM CFIMPEGNI WHERE IDIMP = 8101"));
    open();
    form->EdtCap->SetText(L("950"));
    // The article leaves 9101 as the only chapter; with 9102 also loaded, the TOTIMP footer would
    // show its 200,00.
    form->EdtArt->SetText(L("1"));
    load(true);
    EXPECT_EQ(data->CfImpComp->recordCount(), 0);
    for (const char* f : {"IMPINI", "IMPVAR", "IMPRES"})
        EXPECT_EQ(footer(form->DBGridImpComp, f), L("0,00")) << f;
    for (const char* f : {"IMPEGNATO", "DISPLIQ", "DISPMAND"})
        EXPECT_EQ(footer(form->DBGridDettImp, f), L("0,00")) << f;
    EXPECT_EQ(footer(form->DBGridCapSComp, "TOTIMP"), L("0,00"));
    // Shows that the zeros above come from a chapter really loaded, not from an empty view.
    EXPECT_EQ(footer(form->DBGridCapSComp, "STANZIATO"), L("1.000,00"));
}

TEST_F(CastellettoForm, ResidualViewIsAtTheEndOfTheYearBeforeAndSearchesByYear)
{
    open();
    load(false);
    ASSERT_FALSE(form->Searching());
    // The last day of the year before the one selected: 2031 gives 31/12/2030.
    EXPECT_EQ(form->LblCompRes->text(), L("dati al 31/12/2030"));
    EXPECT_TRUE(form->EdtEserImpFlt->isEnabled());
    EXPECT_TRUE(form->EdtEserImpFlt->GetText().trimmed().isEmpty());
    EXPECT_TRUE(data->CfCapSRes->active());
    EXPECT_EQ(footer(form->DBGridCapSRes, "RESIMP"), sum(L("RESIMP"), form->ChapterView));
    form->EdtEserImpFlt->SetText(L("2026"));
    // The condition is compared as exact text, spacing included. The chapter remains a bound
    // parameter, while the year is written into the text.
    EXPECT_EQ(form->ImpSearchCondition(form->CommitmentsView), L("idcapitolo =:idcapitolo and ESER  = 2026"));
    // Typing a filter only changes the condition the form would build; the query takes it when
    // this button is clicked.
    form->BtnApplicaRicercaImp->click();
    EXPECT_EQ(data->CfImpRes->filterSql(), L("idcapitolo =:idcapitolo and ESER  = 2026"));
}

TEST_F(CastellettoForm, SearchesBuildTheirConditionFromTheEdits)
{
    open();
    form->RGAppE->setChecked(true);
    load(true);
    // in competence the year is fixed: no year condition is added
    EXPECT_EQ(form->AccSearchCondition(L("V")), L("idcapitolo =:idcapitolo"));
    // The residual button is disabled while competence is loaded, so the form must go back to the
    // search state before the next load.
    form->BtnNuovaRicercaClick();
    load(false);
    form->EdtEserAccFlt->SetText(L("2013"));
    EXPECT_EQ(form->AccSearchCondition(L("V")), L("idcapitolo =:idcapitolo and ESER  = 2013"));
    form->EdtNumAccFlt->SetText(L("7"));
    form->EdtDebAccFlt->SetText(L("12"));
    // With all chapters in view the idcapitolo clause must go, so the condition now begins with
    // the year.
    form->BtnViewAllAcc->setChecked(true);
    EXPECT_EQ(form->AccSearchCondition(L("V")),
              L("ESER  = 2013 and NUMACC  = 7 and  IDACC  IN ( SELECT DISTINCT IDACC FROM CFDETTACCERTAMENTI WHERE IDCREDDEB = 12)"));
    form->EdtNumAttoAccFlt->SetText(L("4"));
    // The act number has to match either on the assessment or on one of its details, hence the OR.
    // The V passed in turns up as the view joined to the details.
    EXPECT_TRUE(form->AccSearchCondition(L("V")).contains(
        L("( NUMATTO = 4 OR IDACC  IN ( SELECT VWFRMCFDETTACC.IDACC  FROM VWFRMCFDETTACC,V  WHERE VWFRMCFDETTACC.IDACC   = V.IDACC   AND "
          "VWFRMCFDETTACC.NUMATTO = 4))")));
}

// Each movement search takes its subject through the picker of its side: the commitments' a
// creditor, the assessments' a debtor, found by the name typed; "Nuova Ricerca" clears both.
TEST_F(CastellettoForm, TheMovementSearchesTakeTheirCreditorOrDebtorByName)
{
    // a subject that is both, known on each side by its name
    exec(L("UPDATE CFANAGRCREDDEB SET FLCREDDEB = 'E' WHERE IDCREDDEB = ") + subject);
    const QString name
        = value(L("SELECT DENOMINAZIONE FROM CFANAGRCREDDEB WHERE IDCREDDEB = ?"), { subject.toLongLong() });
    ASSERT_FALSE(name.isEmpty());
    open();
    load(false);
    const struct {
        const char* side;
        creditors::TFramCredDeb* frame;
        const char* label;
        // Kept as a function because the condition has to be built after the subject is picked,
        // not when the table is set up.
        std::function<QString()> condition;
        const char* clause;
    } cases[] = {
        { "commitments", form->FramCredDeb1, "Creditore", [&] { return form->ImpSearchCondition(L("V")); },
            " IDIMP  IN ( SELECT DISTINCT IDIMP FROM CFDETTIMPEGNI WHERE IDCREDDEB = %1)" },
        { "assessments", form->FramCredDeb2, "Debitore", [&] { return form->AccSearchCondition(L("V")); },
            " IDACC  IN ( SELECT DISTINCT IDACC FROM CFDETTACCERTAMENTI WHERE IDCREDDEB = %1)" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.side);
        EXPECT_EQ(c.frame->LCredDeb->text(), L(c.label));
        EXPECT_FALSE(c.frame->EdtDesPag->isVisible()) << "a search needs no payment method";
        EXPECT_FALSE(c.frame->EdtIdCredDeb->Mandatory()) << "a search may go without its subject";
        c.frame->EdtDenominazione->setFocus();
        // Four letters may match several subjects, so the test then moves the list to its own
        // before confirming.
        QTest::keyClicks(c.frame->EdtDenominazione, name.left(4));
        QTest::keyClick(c.frame->EdtDenominazione, Qt::Key_Return);
        ASSERT_TRUE(c.frame->GridShown());
        ASSERT_TRUE(c.frame->Grid()->CfAnagrCredDeb->locate(L("IDCREDDEB"), subject));
        // The first Return opened the list; this second one takes its current row, fills in the id
        // and closes it.
        QTest::keyClick(c.frame->EdtDenominazione, Qt::Key_Return);
        EXPECT_FALSE(c.frame->GridShown());
        EXPECT_EQ(c.frame->EdtIdCredDeb->GetText(), subject);
        EXPECT_TRUE(c.condition().contains(L(c.clause).arg(subject))) << c.condition().toStdString();
    }
    form->BtnNuovaRicercaClick();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.side);
        EXPECT_TRUE(c.frame->EdtIdCredDeb->GetText().isEmpty());
        EXPECT_TRUE(c.frame->EdtDenominazione->GetText().isEmpty());
    }
}

TEST_F(CastellettoForm, AUserBoundToManagersMustChooseOne)
{
    const qint64 user = value(L("SELECT IDRUTENTE FROM CFSESSIONI WHERE CODSESSIONE = ?"), {body->sessionCode()}).toLongLong();
    // Binds the session's own user to one manager. It must be there before open(), since the form
    // is expected to have the field mandatory and the list cut to one manager as soon as it opens.
    insert(L("CFUTENTIPERS"), {{L("IDUTENTEPERS"), 77}, {L("IDRUTENTE"), user}, {L("TIPOPERS"), L("FILTRORESP")}, {L("CODRESP"), codResp.toLongLong()}});
    open();
    EXPECT_TRUE(form->EdtResp->Mandatory());
    EXPECT_EQ(data->CfResponsabili->recordCount(), 1);
    load(true);
    // The load is refused with a single message and the form stays in the search state, so the
    // manager can be supplied and the same button clicked again.
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().text, L("Attenzione.Dati obbligatori non inseriti o errati"));
    EXPECT_TRUE(form->Searching());
    EXPECT_TRUE(form->GrpRicerca->isEnabled());
    form->EdtResp->SetText(codResp);
    load(true);
    // Still the one box from the refused attempt: the second load raised none.
    EXPECT_EQ(boxes.count(), 1);
    EXPECT_FALSE(form->Searching());
}

TEST_F(CastellettoForm, NuovaRicercaReturnsToTheFiltersAsTheyWere)
{
    open();
    form->EdtCap->SetText(L("950"));
    load(false);
    // The year and the tick below belong to the loaded view and must be cleared, whereas the
    // chapter typed before loading must survive.
    form->EdtEserImpFlt->SetText(L("2026"));
    form->BtnViewAllLiq->setChecked(true);
    form->BtnNuovaRicerca->click();
    EXPECT_TRUE(form->Searching());
    EXPECT_TRUE(form->GrpRicerca->isEnabled());
    EXPECT_TRUE(form->BtnVisualizzaCompetenza->isEnabled());
    EXPECT_TRUE(form->BtnVisualizzaResiduo->isEnabled());
    EXPECT_FALSE(form->LblCompRes->isVisibleTo(form.get()));
    EXPECT_EQ(form->LblCompRes->text(), L("competenza"));
    EXPECT_FALSE(form->BtnViewAllLiq->isChecked());
    EXPECT_TRUE(form->EdtEserImpFlt->GetText().trimmed().isEmpty());
    EXPECT_EQ(form->EdtCap->GetText().trimmed(), L("950"));
}

TEST_F(CastellettoForm, ExportOfAnEmptyGridSaysSo)
{
    // Replaces the opener with one that does nothing, so that no exported document is launched on
    // the machine running the tests.
    table::SetDocumentOpener([](const QString&) {});
    open();
    // None of the chapters inserted for 2031 has this number, so the view loads with no rows.
    form->EdtCap->SetText(L("999"));
    load(true);
    // ExportGrid is told the format but not the grid, so the focus is put on the chapter grid
    // beforehand.
    form->DBGridCapSComp->setFocus();
    QApplication::processEvents();
    form->ExportGrid(TFormCastelletto::ExportFormat::Html);
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().text, L("Dati non trovati"));
}

TEST_F(CastellettoForm, NothingIsWrittenButTheSessionsRows)
{
    // Here cents() serves just to read a whole number. One total for both tables is enough to
    // notice rows added or removed by loading the views.
    const qint64 before = cents(L("SELECT COUNT(*) FROM CFIMPEGNI")) + cents(L("SELECT COUNT(*) FROM CFLIQUIDAZIONI"));
    open();
    load(true);
    form->BtnNuovaRicerca->click();
    load(false);
    EXPECT_EQ(cents(L("SELECT COUNT(*) FROM CFIMPEGNI")) + cents(L("SELECT COUNT(*) FROM CFLIQUIDAZIONI")), before);
    // Loading does write to CFCASTCAP, but under the session's code; finding rows there also
    // proves that the loads took place.
    EXPECT_GT(cents(L("SELECT COUNT(*) FROM CFCASTCAP WHERE CODSES = ?"), {body->sessionCode()}), 0);
}

} // namespace
} // namespace corvan::expenditure::testing
