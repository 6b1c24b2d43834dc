// The split pages and their dialogs on the engine of the run: copies of two sessions stay apart
// until the save, Inserisci on a chapter without cost centres aligns first, what is available to
// split, the rights of the cost-centre dialog, the share of investment expenditure, destinations.

#include "budget/structure/FrmDlgPEGCDC.h"
#include "budget/structure/FrmDlgPEGDEST.h"
#include "budget/structure/FrmDlgPEGPRG.h"
#include "budget/structure/FramCapArt.h"
#include "budget/structure/tests/PegSplitsFixture.h"
#include "core/controls/CVCurrencyEdit.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVRadioGroup.h"
#include "core/controls/CVStatusBar.h"
#include "core/controls/CVwwDBGrid.h"
#include "core/data/DataSetModel.h"
#include "core/table/FrmLookUp.h"
#include "testing/WidgetTexts.h"

#include "values/Formats.h"

#include <QApplication>
#include <QCoreApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>

namespace corvan::budget::testing {
namespace {

using controls::TCVCurrencyEdit;
using controls::TCVEdit;

// Drives the split pages and their dialogs against the database and then reads the tables. A test
// sets the mode and plan state, calls show to load a chapter's split into the session's copy, and
// works through buttons or a dialog built directly. The cost-centre copy is in CFPEGPERCDCTMP,
// keyed by chapter and session code; CFPEGPERCDC holds the stored split and changes when the copy
// is taken over. Amounts are typed and shown as euro text but stored in cents, so "500,00" is read
// back as 50000. A handler for a dialog has to be registered before the click that opens it.
class PegSplitPages : public PegSplitsTest {
protected:
    void SetUp() override
    {
        PegSplitsTest::SetUp();
        expenditure = chapter("S", 1300);
    }
    // Reads the cost-centre copy of one session, a string for each row with the columns joined by
    // a bar, such as "0002|50000". Ordering by centre makes whole lists comparable.
    QStringList centres(const QString& session)
    {
        return rows(L("SELECT CODCDC, IMPSTA FROM CFPEGPERCDCTMP WHERE IDCAPITOLO = ? AND CODSES = ? ORDER BY CODCDC"),
                    {expenditure.toLongLong(), session.toLongLong()});
    }
    // Inserisci on the cost-centre page, giving the dialog a centre and an amount.
    void addCentre(const char* centre, const char* amount)
    {
        // Registered before the click below, since the dialog opens during that click and the
        // handler has to fill and confirm it. The arguments are captured by value because the
        // handler runs later.
        OnDialog([=](QDialog* dlg) {
            dlg->findChild<TCVEdit*>(L("EdtCodCDC"))->SetText(L(centre));
            dlg->findChild<TCVCurrencyEdit*>(L("EdtImpSta"))->SetText(L(amount));
            dlg->findChild<QPushButton*>(L("BtnConferma"))->click();
        });
        child<QPushButton>(pages->pageCdc(), "BtnInsCdc")->click();
    }

    QString expenditure;
};

TEST_F(PegSplitPages, TwoSessionsSplitsOfOneChapterStayApartUntilSaved)
{
    const QString mine = GetSessionCode();
    // A second session on the same database, so two copies of one chapter can exist side by side
    // within one test.
    const QString other = QString::number(body->openSession());
    // The stored split that both sessions start from: 1000,00 on centre 0001.
    exec(L("INSERT INTO CFPEGPERCDC (IDCAPITOLO, CODCDC, IMPSTA, IMPVARAUM, IMPVARDIM) VALUES (?, '0001', 100000, 0, 0)"),
         {expenditure.toLongLong()});
    mode = L("MODIFICA");
    show(expenditure);
    addCentre("0002", "500,00");
    // The copy holds the stored row, brought in by show, together with the one just added.
    ASSERT_EQ(centres(mine), (QStringList{L("0001|100000"), L("0002|50000")})) << lastText().toStdString();

    // the other session loads the same chapter: it sees the stored split, not this session's copy
    SetSessionCode(other);
    show(expenditure);
    EXPECT_EQ(peg->CfPEGCdc->recordCount(), 1);
    addCentre("0003", "20,00");
    EXPECT_EQ(centres(other), (QStringList{L("0001|100000"), L("0003|2000")}));
    EXPECT_EQ(centres(mine), (QStringList{L("0001|100000"), L("0002|50000")}));
    // Both sessions have added a centre by now, yet the stored split still has its single row.
    EXPECT_EQ(rows(L("SELECT CODCDC FROM CFPEGPERCDC WHERE IDCAPITOLO = ?"), {expenditure.toLongLong()}), (QStringList{L("0001")}));

    // saving takes over the saving session's copy only; discarding leaves the other's alone
    SetSessionCode(mine);
    // Calls the take-over directly with one session's code, in place of a full save of the form.
    // The other session's centre 0003 must not reach the stored split.
    ASSERT_EQ(db::ExecuteCall(body->connection(), body->bodyUser(), L("TestSplits"), L("fnTakeOver"), {expenditure, mine}).result, 1);
    EXPECT_EQ(rows(L("SELECT CODCDC, IMPSTA FROM CFPEGPERCDC WHERE IDCAPITOLO = ? ORDER BY CODCDC"), {expenditure.toLongLong()}),
              (QStringList{L("0001|100000"), L("0002|50000")}));
    // Discards the copy of the current session, which is the first one again since the switch
    // above.
    pages->DiscardSessionCopies();
    EXPECT_TRUE(centres(mine).isEmpty());
    EXPECT_EQ(centres(other).size(), 2);
}

TEST_F(PegSplitPages, InserisciWithoutCostCentresAlignsFirstThenOpensTheDialog)
{
    // With no variations the adjusted amount equals the initial one, 4500,00, so the figures below
    // can be followed by hand.
    exec(L("UPDATE CFCAPITOLIPEG SET STANZINI = 450000, VARAUM = 0, VARDIM = 0 WHERE IDCAPITOLO = ?"), {expenditure.toLongLong()});
    mode = L("RICERCA");
    show(expenditure);
    // The grid is one page of a stacked widget and a text is the other, so the stack is reached
    // through the grid's parent.
    auto* stack = qobject_cast<QStackedWidget*>(child<controls::TCVwwDBGrid>(pages->pageCdc(), "DBGridCdc")->parentWidget());
    ASSERT_NE(stack, nullptr);
    EXPECT_EQ(stack->currentIndex(), 1) << "the text instead of an empty grid";
    ASSERT_EQ(peg->CfPEGCdc->recordCount(), 0);

    QStringList seen;
    // Records what the dialog shows on opening, before changing anything, and then confirms a
    // centre. The values are compared after the click, once the dialog has closed.
    OnDialog([&](QDialog* dlg) {
        // the copy holds the unassigned row before the dialog shows; all of it is still available
        seen << centres(GetSessionCode()).join(L(",")) << dlg->findChild<TCVCurrencyEdit*>(L("LDisp"))->GetText()
             << dlg->findChild<TCVCurrencyEdit*>(L("EdtImpSta"))->GetText()
             << dlg->findChild<controls::TCVStatusBar*>(L("StatusBar"))->Panel(0)->text();
        // Typed without leading zeros; the row is stored under 0001, as the copy read below shows.
        dlg->findChild<TCVEdit*>(L("EdtCodCDC"))->SetText(L("1"));
        dlg->findChild<TCVCurrencyEdit*>(L("EdtImpSta"))->SetText(L("1000,00"));
        dlg->findChild<QPushButton*>(L("BtnConferma"))->click();
    });
    child<QPushButton>(pages->pageCdc(), "BtnInsCdc")->click();
    EXPECT_EQ(mode, L("MODIFICA")) << "the page asks for the chapter's lock first";
    EXPECT_EQ(seen, (QStringList{L("0|450000"), L("4500,00"), L("4500,00"), L("INSERIMENTO")}));
    // The amount given to the centre is taken from the unassigned row: 450000 - 100000 = 350000,
    // so the copy still adds up to the chapter.
    EXPECT_EQ(centres(GetSessionCode()), (QStringList{L("0|350000"), L("0001|100000")}));
    EXPECT_EQ(stack->currentIndex(), 0) << "the grid shows once the copy has rows";
    // The footer adds up the centres listed, so it shows 1000,00 and not the 4500,00 of the whole
    // copy.
    EXPECT_EQ(child<QLabel>(pages->pageCdc(), "DBGridCdcFooterIMPSTA")->text(), FormatCurrency(Amount::fromCents(100000)))
        << "the unassigned row is no centre of the list";
}

TEST_F(PegSplitPages, ARefusedLockLeavesTheButtonsWithoutEffect)
{
    mode = L("RICERCA");
    lockRefused = true;
    show(expenditure);
    for (const char* button : {"BtnInsCdc", "BtnInsPrg"}) {
        // A watcher that fails the test if a dialog appears. When none does, it is still waiting
        // after the click.
        OnDialog([&](QDialog* dlg) { ADD_FAILURE() << "a dialog opened: " << dlg->objectName().toStdString(); });
        child<QPushButton>(form.get(), button)->click();
    }
    EXPECT_TRUE(centres(GetSessionCode()).isEmpty()) << "no align without the lock";
}

TEST_F(PegSplitPages, AvailabilityFollowsThePlanState)
{
    // adjusted 4500 + 100 - 40 = 4560, proposal 3000; the copy already holds 1000 on a centre and 200 unassigned
    exec(L("UPDATE CFCAPITOLIPEG SET STANZINI = 450000, VARAUM = 10000, VARDIM = 4000, PROPOSTA = 300000 WHERE IDCAPITOLO = ?"),
         {expenditure.toLongLong()});
    mode = L("MODIFICA");
    show(expenditure);
    // Written after show, so that loading the chapter does not replace these rows. The dialogs
    // below read the copy as it stands here.
    exec(L("INSERT INTO CFPEGPERCDCTMP (IDCAPITOLO, CODCDC, CODSES, IMPSTA, IMPVARAUM, IMPVARDIM) VALUES (?, '0001', ?, 100000, 0, 0), "
           "(?, '0', ?, 20000, 0, 0)"),
         {expenditure.toLongLong(), GetSessionCode().toLongLong(), expenditure.toLongLong(), GetSessionCode().toLongLong()});
    // another session's copy never counts
    exec(L("INSERT INTO CFPEGPERCDCTMP (IDCAPITOLO, CODCDC, CODSES, IMPSTA) VALUES (?, '0002', ?, 777700)"),
         {expenditure.toLongLong(), body->openSession()});
    struct Case {
        const char* what;
        bool approved, confirmed;
        const char* available;
    };
    // Once the budget is approved or the plan confirmed, the adjusted amount is what can be split:
    // 4560 - 1000 = 3560. Before that it is the proposal: 3000 - 1000 = 2000. The 200 on the
    // unassigned row reduce neither figure.
    const Case cases[] = {
        {"budget approved", true, false, "3560,00"},
        {"plan confirmed", false, true, "3560,00"},
        {"plan in preparation", false, false, "2000,00"},
    };
    for (const Case& c : cases) {
        // The plan state is set before the dialog is built, and each case gets a new dialog, so no
        // figure is left from the previous state.
        approved = c.approved;
        confirmed = c.confirmed;
        TFormDlgPEGCDC dlg(peg.get(), context, form.get());
        dlg.Prepare(L("INSERIMENTO"), expenditure, QString());
        // The adjusted amount shown does not depend on the plan state; what changes is the amount
        // available.
        EXPECT_EQ(dlg.DBSta->GetText(), L("4560,00")) << c.what;
        // Counts the centre's 1000 and leaves out both the unassigned 200 and the 7777 of the
        // other session.
        EXPECT_EQ(dlg.EdtTot->GetText(), L("1000,00")) << c.what;
        EXPECT_EQ(dlg.LDisp->GetText(), L(c.available)) << c.what;
        EXPECT_EQ(dlg.EdtImpSta->GetText(), L(c.available)) << c.what << ": insert proposes what is available";
    }
    // modify shows the row's own amount
    peg->CfPEGCdc->refresh();
    // The rows were inserted by SQL behind the dataset's back, so it is refreshed before the row
    // is looked for.
    ASSERT_TRUE(peg->CfPEGCdc->locate(L("CODCDC"), L("0001")));
    TFormDlgPEGCDC dlg(peg.get(), context, form.get());
    // To modify, the dialog is given the row's TMSLOCK value as well as the chapter; an insert
    // passes an empty string there.
    dlg.Prepare(L("MODIFICA"), expenditure, peg->CfPEGCdc->fieldByName(L("TMSLOCK"))->asString());
    EXPECT_EQ(dlg.EdtImpSta->GetText(), L("1000,00"));
    EXPECT_FALSE(dlg.EdtCodCDC->isEnabled());
}

TEST_F(PegSplitPages, TheCostCentreDialogRefusesAModeTheRightsDoNotAllow)
{
    struct Case {
        const char* rights;
        const char* mode;
        bool allowed;
    };
    // In these cases INSERIMENTO goes with a 1 in the second place, and MODIFICA with a 1 in the
    // third or fourth. A string too short to have the place asked for is a refusal, and RICERCA is
    // refused even when each place is 1.
    const Case cases[] = {
        {"11000", "INSERIMENTO", true}, {"10111", "INSERIMENTO", false}, {"10100", "MODIFICA", true},
        {"10010", "MODIFICA", true},    {"11011", "MODIFICA", true},     {"11000", "MODIFICA", false},
        {"1", "INSERIMENTO", false},    {"11111", "RICERCA", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TFormDlgPEGCDC::ModeAllowed(L(c.mode), L(c.rights)), c.allowed) << c.rights << " " << c.mode;
        // An allowed mode would really open the dialog, so ShowForm is tried for the refused ones
        // alone.
        if (c.allowed)
            continue;
        // Works on a copy, so the rights tried here do not stay in the fixture's context.
        PegSplitContext ctx = context;
        ctx.rights = L(c.rights);
        // Cleared for each case, so the count below means one message for this refusal.
        boxes.clear();
        OnDialog([&](QDialog* dlg) { ADD_FAILURE() << "opened " << dlg->objectName().toStdString(); });
        EXPECT_EQ(TFormDlgPEGCDC::ShowForm(peg.get(), ctx, L(c.mode), chapter("S", 1300), QString(), form.get()), 0);
        EXPECT_EQ(boxes.count(), 1) << c.rights << " " << c.mode;
    }
}

TEST_F(PegSplitPages, InvestmentExpenditureIsAlwaysDevelopment)
{
    struct Case {
        const char* app;
        const char* title;
        const char* share;
        bool choosable;
    };
    // The share is fixed to "S" when the side is S and the title is 2 together. Changing either
    // one, as the other two cases do, gives "C" by default and leaves the choice open.
    const Case cases[] = {{"S", "2", "S", false}, {"S", "1", "C", true}, {"E", "2", "C", true}};
    // The identifier is taken once before the loop, because the loop changes the chapter's APP,
    // one of the two values it is looked up by.
    const QString id = chapter("S", 1300);
    for (const Case& c : cases) {
        exec(L("UPDATE CFCAPITOLIPEG SET APP = ?, CODTIT = ? WHERE IDCAPITOLO = ?"), {L(c.app), L(c.title), id.toLongLong()});
        // Loads the chapter again after the update, so that the dialog works from the new side and
        // title.
        show(id);
        TFormDlgPEGPRG dlg(peg.get(), context, form.get());
        dlg.Prepare(L("INSERIMENTO"), id, QString());
        EXPECT_EQ(dlg.GrpConsSvil->GetValue(), L(c.share)) << c.app << c.title;
        EXPECT_EQ(dlg.GrpConsSvil->isEnabled(), c.choosable) << c.app << c.title;
        EXPECT_FALSE(dlg.EdtImpAssPlur->IsEnabled()) << "the multi-year amount only in MODIFICA";
    }
}

TEST_F(PegSplitPages, DestinationButtonsFollowSideAndPlanState)
{
    struct Case {
        const char* app;
        bool approved, confirmed;
        bool panel, canInsert;
    };
    // The panel follows the side alone: present for E, absent for S. Inserting is possible for E
    // once the budget is approved or the plan confirmed, but not while the plan is still being
    // prepared.
    const Case cases[] = {
        {"E", true, false, true, true},
        {"E", false, true, true, true},
        {"E", false, false, true, false},
        {"S", true, false, false, true},
    };
    form->show();
    mode = L("RICERCA");
    for (const Case& c : cases) {
        approved = c.approved;
        confirmed = c.confirmed;
        show(chapter(c.app, c.app == QLatin1String("E") ? 10 : 1300));
        // Visibility is asked relative to the destinations page, so the answer does not depend on
        // which page is in front.
        EXPECT_EQ(child<QWidget>(form.get(), "PGestDest")->isVisibleTo(pages->pageDest()), c.panel) << c.app;
        EXPECT_EQ(child<QWidget>(form.get(), "DbGridDestE")->isVisibleTo(pages->pageDest()), c.panel) << c.app;
        EXPECT_EQ(child<QWidget>(form.get(), "BtnInsDes")->isEnabled(), c.canInsert) << c.app << c.approved << c.confirmed;
        EXPECT_FALSE(child<QWidget>(form.get(), "BtnUpdDes")->isEnabled()) << "no destination yet";
    }
}

// The grids of the pages, for a chapter of each side with a split over a cost centre: every column
// a clerk sees has its caption, and the destinations read as the Part lists them.
TEST_F(PegSplitPages, TheGridsShowCaptionsNotColumnNames)
{
    const QString revenue = chapter("E", 10);
    // Stores a split for one chapter of each side, so the grids of both have a row behind them.
    for (const QString& id : {expenditure, revenue})
        exec(L("INSERT INTO CFPEGPERCDC (IDCAPITOLO, CODCDC, IMPSTA, IMPVARAUM, IMPVARDIM) VALUES (?, '0001', 100000, 0, 0)"), {id.toLongLong()});
    form->show();
    mode = L("RICERCA");
    for (const auto& [id, grid] : {std::pair{expenditure, "DBGridDest"}, {revenue, "DbGridDestE"}}) {
        show(id);
        // Lets the events queued by loading the chapter run before the titles are read.
        QApplication::processEvents();
        // Looks through the whole form and expects an empty list; on failure the message names the
        // columns that still show a bare name.
        EXPECT_EQ(corvan::testing::BareColumnTitles(form.get()).join(L(", ")), QString()) << grid;
        const auto* dest = child<controls::TCVwwDBGrid>(form.get(), grid);
        QStringList titles;
        for (int c = 0; c < dest->model()->columnCount(); ++c)
            titles << dest->model()->headerData(c, Qt::Horizontal).toString();
        QStringList expected{L("Destinazione"), L("App."), L("Cap."), L("Art."), L("UEB"), L("Descr."), L("Assestato"), L("Importo Dest.")};
        // The expenditure grid has one column more than the revenue one, placed just before the
        // last, so the order of these two steps matters.
        if (id == expenditure)
            expected << L("Accertato Dest");
        expected << L("Impegn. dest.");
        EXPECT_EQ(titles, expected) << grid;
    }
}

TEST_F(PegSplitPages, ADestinationIsAddedToTheCopyAndChangedWithItsStamp)
{
    const QString revenue = chapter("E", 10);
    const QString target = chapter("S", 1300);
    // Which destination is used does not matter here, so the lowest identifier in the table is
    // taken.
    const QString kind = value(L("SELECT MIN(IDDEST) FROM CFDESTINAZIONI"));
    mode = L("MODIFICA");
    show(revenue);
    {
        TFormDlgPEGDEST dlg(peg.get(), context, form.get());
        dlg.Prepare(L("INSERIMENTO"), revenue, QString());
        EXPECT_TRUE(dlg.FramCapArt->isEnabled());
        // no chapter fixed: Conferma does nothing
        dlg.EdtDest->SetLookupValue(kind);
        dlg.BtnConferma->click();
        // A result of 0 shows that the dialog has not been accepted, so the same dialog can be
        // completed and confirmed below.
        EXPECT_EQ(dlg.result(), 0);
        // Fixes the chapter to be financed; with it and an amount, the same button now accepts.
        dlg.FramCapArt->PosizionaCapitolo(target);
        dlg.EdtImporto->SetText(L("125,00"));
        dlg.BtnConferma->click();
        EXPECT_EQ(dlg.result(), 1) << lastText().toStdString();
    }
    pages->RefreshSubPages();
    peg->VwFrmCfDestUsoTmpE->refresh();
    // The row carries the number of the financed chapter, 1300, not that of the revenue chapter
    // being shown, and 125,00 as 12500 cents.
    ASSERT_EQ(rows(L("SELECT CAP, IMPDEST FROM VWFRMCFDESTUSOTMPE WHERE CODSES = ?"), {GetSessionCode().toLongLong()}),
              (QStringList{L("1300|12500")}));
    ASSERT_TRUE(peg->VwFrmCfDestUsoTmpE->locate(L("CAP"), 1300));
    // The row's own identifier in the copy: it opens the row for modification and finds it again
    // at the end.
    const QString id = peg->VwFrmCfDestUsoTmpE->fieldByName(L("IDDESTUSOTMP"))->asString();
    {
        TFormDlgPEGDEST dlg(peg.get(), context, form.get());
        dlg.Prepare(L("MODIFICA"), revenue, id);
        EXPECT_FALSE(dlg.FramCapArt->isEnabled()) << "the financed chapter stays";
        EXPECT_EQ(dlg.EdtImporto->GetText(), L("125,00"));
        dlg.EdtImporto->SetText(L("90,00"));
        dlg.BtnConferma->click();
        EXPECT_EQ(dlg.result(), 1) << lastText().toStdString();
    }
    EXPECT_EQ(rows(L("SELECT IMPDEST FROM CFDESTUSOTMP WHERE IDDESTUSOTMP = ?"), {id.toLongLong()}), (QStringList{L("9000")}));
}

} // namespace
} // namespace corvan::budget::testing

namespace corvan::budget::testing {
namespace {

// Adds the look-up windows to the split tests. A driver takes the user's place, choosing a row and
// keeping the list of what was offered, so that tests can check the filter as well as the choice.
class PegSplitLookUps : public PegSplitPages {
protected:
    void SetUp() override
    {
        PegSplitPages::SetUp();
        // a test that expected no dialog leaves its watcher queued: let it find none now
        QCoreApplication::processEvents();
    }
    void TearDown() override
    {
        // The driver holds a pointer to this fixture, so it is removed while the fixture still
        // exists.
        table::SetLookUpDriver({});
        PegSplitPages::TearDown();
    }
    // The next look-up chooses the row whose field has the value, after noting what it offered.
    void choose(const QString& field, const QVariant& value)
    {
        // Field and value are captured by value, since the look-up opens after choose has
        // returned.
        table::SetLookUpDriver([this, field, value](table::TFrmLookUp& form) {
            offered.clear();
            TDataSet* ds = form.DataSet();
            // Goes through the whole list first; this leaves the dataset at its end, and the
            // locate below then moves it to the wanted row.
            for (ds->first(); !ds->eof(); ds->next())
                offered << ds->fieldByName(field)->asString();
            return ds->locate(field, value) ? int(QDialog::Accepted) : int(QDialog::Rejected);
        });
    }
    QStringList offered;
};

TEST_F(PegSplitLookUps, TheLinksPickAProgrammeOfTheYearAProjectOfItAndACostCentre)
{
    const int y = year.toInt();
    // A programme of the following year, there to be left out: number 9 must be missing from what
    // the look-up offers.
    exec(L("INSERT INTO CFPROGRAMMI (IDPROGRAMMA, ESER, NUMPGM, NOMPGM) VALUES (900, ?, 9, 'Anno dopo')"), {y + 1});
    show(expenditure);
    TFormDlgPEGPRG dlg(peg.get(), context, form.get());
    dlg.Prepare(L("INSERIMENTO"), expenditure, QString());
    EXPECT_TRUE(dlg.LPrg->isEnabled() && dlg.LPgt->isEnabled());
    boxes.clear();
    // The refusal comes before any look-up opens, and the message tells the user to enter the
    // programme first.
    EXPECT_FALSE(dlg.LPgtClick()) << "no project without its programme";
    EXPECT_EQ(lastText(), L("Bisogna Inserire il Programma"));

    choose(L("NUMPGM"), 2);
    ASSERT_TRUE(dlg.LPrgClick());
    EXPECT_EQ(offered, (QStringList{L("1"), L("2")})) << "the programmes of the chapter's year";
    // Programme numbers can repeat from year to year, so the expected identifier is looked up by
    // year and number together.
    const QString programme = value(L("SELECT IDPROGRAMMA FROM CFPROGRAMMI WHERE ESER = ? AND NUMPGM = 2"), {y});
    EXPECT_EQ(dlg.EdtIdPgm->GetText(), programme);
    EXPECT_TRUE(dlg.EdtDesPgm->GetText().startsWith(L("Scuola"))) << dlg.EdtDesPgm->GetText().toStdString();

    // Runs after the programme is chosen, because the projects offered are those of the programme
    // now in the dialog.
    choose(L("NUMPGT"), 1);
    ASSERT_TRUE(dlg.LPgtClick());
    EXPECT_EQ(offered, (QStringList{L("1")})) << "the projects of that programme, never its project 0";
    EXPECT_EQ(dlg.EdtIdPgt->GetText(),
              value(L("SELECT IDPROGETTO FROM CFPROGETTI WHERE IDPROGRAMMA = ? AND NUMPGT = 1"), {programme.toLongLong()}));
    // Compared as a number, so blanks or leading zeros in the field make no difference.
    EXPECT_EQ(dlg.EdtCodPgt->GetText().trimmed().toInt(), 1) << "the number the save reads";

    TFormDlgPEGCDC cdc(peg.get(), context, form.get());
    cdc.Prepare(L("INSERIMENTO"), expenditure, QString());
    choose(L("CODCDC"), L("0003"));
    ASSERT_TRUE(cdc.LCdcClick());
    EXPECT_EQ(cdc.EdtCodCDC->GetText(), L("0003"));
    EXPECT_TRUE(cdc.EdtDesCDC->GetText().startsWith(L("Mensa scolastica"))) << cdc.EdtDesCDC->GetText().toStdString();
}

TEST_F(PegSplitLookUps, InModificaTheLinksAreOffAndATitleClickOrdersTheSplitGrid)
{
    mode = L("MODIFICA");
    show(expenditure);
    // Added out of order, so that a sorted list cannot come from the order of insertion.
    for (const char* centre : {"0002", "0003", "0001"})
        addCentre(centre, "10,00");
    ASSERT_EQ(peg->CfPEGCdc->recordCount(), 3) << lastText().toStdString();
    auto* grid = child<controls::TCVwwDBGrid>(pages->pageCdc(), "DBGridCdc");
    int column = -1;
    // Finds the column by its field, not by a fixed position. A column may have no field, hence
    // the check before its name is read.
    for (int i = 0; i < grid->model()->columnCount(); ++i)
        if (grid->Model()->fieldForColumn(i) && grid->Model()->fieldForColumn(i)->fieldName().toUpper() == L("CODCDC"))
            column = i;
    ASSERT_GE(column, 0);
    // Reads the centres in the dataset's own order, since that is what a title click has to
    // change. It leaves the dataset at its end.
    auto order = [&] {
        QStringList out;
        for (peg->CfPEGCdc->first(); !peg->CfPEGCdc->eof(); peg->CfPEGCdc->next())
            out << peg->CfPEGCdc->fieldByName(L("CODCDC"))->asString();
        return out;
    };
    // Sends the signal a click on the title would send. The first one sorts ascending and the
    // second, on the same column, descending.
    emit grid->horizontalHeader()->sectionClicked(column);
    EXPECT_EQ(order(), (QStringList{L("0001"), L("0002"), L("0003")}));
    emit grid->horizontalHeader()->sectionClicked(column);
    EXPECT_EQ(order(), (QStringList{L("0003"), L("0002"), L("0001")}));

    // Goes back to a real row after the reading above, because the dialog needs that row's
    // TMSLOCK.
    peg->CfPEGCdc->first();
    TFormDlgPEGCDC cdc(peg.get(), context, form.get());
    cdc.Prepare(L("MODIFICA"), expenditure, peg->CfPEGCdc->fieldByName(L("TMSLOCK"))->asString());
    EXPECT_FALSE(cdc.LCdc->isEnabled());
}

} // namespace
} // namespace corvan::budget::testing
