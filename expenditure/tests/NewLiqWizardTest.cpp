// The liquidation wizard: a whole run of each kind, the locks it takes and gives back, going back,
// cancelling, the cyclic restart and the search of step 2.

#include "expenditure/tests/GenerationPageFixture.h"

#include "core/controls/CVEdit.h"
#include "core/controls/CVRadioGroup.h"
#include "expenditure/FrameDettImp.h"
#include "expenditure/FrmNewLiq.h"

#include <QPushButton>

using namespace corvan;
using namespace corvan::expenditure;
using namespace corvan::expenditure::testing;

namespace {

// Drives the liquidation wizard without a user. Each test hands SetDriver a lambda that presses
// the buttons, and ShowForm then runs it and returns its result: 1 after a confirmation that ends
// the run, 2 after a cancel. The driver must therefore be set before ShowForm. Inside the lambda
// the checks follow the steps and pages; after ShowForm they turn to the id given back and to the
// database, where locks, staging rows and provisional movements have to be gone. toStep4 is the
// common way to the generation page.
class NewLiqWizardTest : public GenerationPageTest {
protected:
    void SetUp() override
    {
        GenerationPageTest::SetUp();
        option("FLSIOPE", "N");
    }
    // The drivers capture locals of the test by reference, so the last one is dropped here, before
    // a later wizard could call a lambda whose variables no longer exist.
    void TearDown() override
    {
        TFormNewLiq::SetDriver({});
        GenerationPageTest::TearDown();
    }
    // Counts the locks of this session only. The column is put in upper case but the argument is
    // not, so the table name has to be passed in capitals.
    qint64 locksOf(const char* table)
    {
        return cents(L("SELECT COUNT(*) FROM CFLOCKS WHERE UPPER(TABELLA) = ? AND CODSESSIONE = ?"), {L(table), body->sessionCode()});
    }
    // From step 1 to step 4 on commitment `idImp`, of kind "L" (0) or "E" (1).
    void toStep4(TFormNewLiq& w, int kind, qint64 idImp = 101)
    {
        w.RGTipoLiq->SetItemIndex(kind);
        w.resize(1100, 720);
        w.show();
        shot("wizard-1", &w);
        // Kind "E" asks for a confirmation before step 2, so the answer has to be queued before
        // the click that raises the question.
        if (kind == 1)
            boxes.push(ResultOk);
        w.BtnNextClick();
        // A failed ASSERT leaves only this helper; the driver that called it goes on with the
        // wizard on whatever step it reached.
        ASSERT_EQ(w.Step(), 2);
        EXPECT_EQ(w.windowTitle(), L("Autocomposizione Liquidazioni Passo -  2"));
        // Step 3 works on the current row of the list, so the cursor is placed on the commitment
        // before the click that locks it.
        ASSERT_TRUE(w.CFImpegni->locate(L("IDIMP"), idImp));
        shot("wizard-2", &w);
        w.BtnNextClick();
        ASSERT_EQ(w.Step(), 3);
        EXPECT_TRUE(w.Locked());
        EXPECT_EQ(locksOf("CFIMPEGNI"), 1);
        EXPECT_TRUE(w.DettImp->HasDetails());
        ASSERT_TRUE(w.BtnNext->isEnabled());
        shot("wizard-3", &w);
        w.BtnNextClick();
        ASSERT_EQ(w.Step(), 4);
        shot(kind ? "wizard-4E" : "wizard-4L", &w);
        EXPECT_EQ(w.windowTitle(), L("Autocomposizione Liquidazioni Passo -  4"));
    }
};

} // namespace

TEST_F(NewLiqWizardTest, ARunOfEachKindWritesItsLiquidationAndGivesBackTheLock)
{
    struct Case {
        int kind;
        qint64 orders; // payment orders made with the liquidation
    };
    // Both kinds run on commitment 101 and must store the same 150000 in details. Only the orders
    // differ: kind 0 leaves no row in CFMANDATI, kind 1 leaves one.
    for (const Case& c : {Case{0, 0}, Case{1, 1}}) {
        SCOPED_TRACE(c.kind);
        boxes.clear();
        TFormNewLiq::SetDriver([&](TFormNewLiq& w) {
            EXPECT_EQ(w.Step(), 1);
            EXPECT_FALSE(w.BtnPrior->isEnabled());
            toStep4(w, c.kind);
            EXPECT_EQ(w.Genera->KindCode(), c.kind ? L("E") : L("L"));
            EXPECT_EQ(w.Genera->BtnGenU->text(), c.kind ? L("Genera Liquidazione e Mandati Unici") : L("Genera Liquidazione Unica"));
            EXPECT_EQ(w.Genera->LblBolloLnk->isVisibleTo(&w), c.kind == 1);
            EXPECT_FALSE(w.BtnFine->isEnabled());
            w.Genera->BtnSelezionaTuttiClick();
            w.Genera->GenerateClick(false);
            EXPECT_FALSE(w.BtnPrior->isEnabled()) << "no going back while the generation is provisional";
            // Without the cyclic flag the confirmation ends the wizard, so the result returned
            // next is the 1 that ShowForm is expected to give.
            w.Genera->BtnConfermaGenClick();
            return w.result();
        });
        QString idLiq;
        EXPECT_EQ(TFormNewLiq::ShowForm(idLiq, false), 1);
        ASSERT_FALSE(idLiq.isEmpty());
        if (c.kind == 1)
            EXPECT_TRUE(texts().contains(L("Attenzione!\n\rSi sta per inserire una liquidazione con la generazione automatica del mandato.")));
        EXPECT_EQ(cents(L("SELECT IDIMP FROM CFLIQUIDAZIONI WHERE IDLIQ = ?"), {idLiq.toLongLong()}), 101);
        EXPECT_EQ(cents(L("SELECT SUM(IMPINI) FROM CFDETTLIQUIDAZIONI WHERE IDLIQ = ?"), {idLiq.toLongLong()}), 150000);
        EXPECT_EQ(cents(L("SELECT COUNT(*) FROM CFMANDATI WHERE IDLIQ = ?"), {idLiq.toLongLong()}), c.orders);
        EXPECT_EQ(locksOf("CFIMPEGNI"), 0);
        EXPECT_EQ(invoiceLocks(), 0);
        EXPECT_EQ(provisional(), 0);
        // A confirmed run uses up commitment 101, which would then be missing from the list of
        // step 2. Its rows are deleted so that the second kind can start from the same state,
        // details before their heads and orders before the liquidation they point to.
        exec(L("DELETE FROM CFDETTMANDATI"));
        exec(L("DELETE FROM CFMANDATI"));
        exec(L("DELETE FROM CFDETTLIQUIDAZIONI"));
        exec(L("DELETE FROM CFLIQUIDAZIONI"));
    }
}

// Going back undoes what going forward made: step 4 to 3 deletes the staging and gives back the
// invoices, step 3 to 2 the commitment; "Annulla" on step 4 does it all.
TEST_F(NewLiqWizardTest, GoingBackAndCancellingGiveBackWhatTheStepsTook)
{
    TFormNewLiq::SetDriver([&](TFormNewLiq& w) {
        toStep4(w, 0);
        choose(w.Genera->TreeN, {invoiceNode(w.Genera->TreeN, 801)});
        w.Genera->BtnSelezionaClick();
        EXPECT_EQ(invoiceLocks(), 1);
        EXPECT_EQ(stagingRows(), 2);
        // One entry for each step left behind: 1, 2 and 3.
        EXPECT_EQ(w.HistoryCount(), 3);

        w.BtnPriorClick();
        EXPECT_EQ(w.Step(), 3);
        EXPECT_EQ(w.windowTitle(), L("Autocomposizione Liquidazioni Passo -  3"));
        EXPECT_EQ(stagingRows(), 0);
        EXPECT_EQ(invoiceLocks(), 0);
        // The commitment was locked on the way into step 3, so its lock outlives the return from
        // step 4 and goes only with the next step back.
        EXPECT_EQ(locksOf("CFIMPEGNI"), 1);

        w.BtnPriorClick();
        EXPECT_EQ(w.Step(), 2);
        EXPECT_EQ(locksOf("CFIMPEGNI"), 0);
        EXPECT_FALSE(w.Locked());

        // forward again: the lock is taken anew and the staging rebuilt from the details
        w.BtnNextClick();
        EXPECT_EQ(locksOf("CFIMPEGNI"), 1);
        w.BtnNextClick();
        EXPECT_EQ(stagingRows(), 2);
        // A different invoice from the first pass: the count of 1 below would be 2 if the lock on
        // 801 had survived the way back.
        choose(w.Genera->TreeN, {invoiceNode(w.Genera->TreeN, 802)});
        w.Genera->BtnSelezionaClick();
        EXPECT_EQ(invoiceLocks(), 1);
        w.BtnAnnullaClick();
        return w.result();
    });
    // Starts with a value so that the check after the call proves that a cancelled run empties it.
    QString idLiq = L("77");
    EXPECT_EQ(TFormNewLiq::ShowForm(idLiq, false), 2);
    EXPECT_TRUE(idLiq.isEmpty());
    EXPECT_EQ(stagingRows(), 0);
    EXPECT_EQ(invoiceLocks(), 0);
    EXPECT_EQ(locksOf("CFIMPEGNI"), 0);
    EXPECT_EQ(cents(L("SELECT COUNT(*) FROM CFLIQUIDAZIONI")), 0);
}

// A provisional generation left by closing the window is cancelled with the staging.
TEST_F(NewLiqWizardTest, ClosingTheWindowOnAProvisionalGenerationCancelsIt)
{
    TFormNewLiq::SetDriver([&](TFormNewLiq& w) {
        toStep4(w, 1);
        w.Genera->BtnSelezionaTuttiClick();
        // The generation is left unconfirmed: its rows are in the database but still provisional,
        // which is the state the closing has to clear.
        w.Genera->GenerateClick(true);
        EXPECT_TRUE(w.Genera->Generated());
        EXPECT_GT(provisional(), 0);
        // Qt dialogs pass through reject() when the window is closed or Esc is pressed, so this
        // stands for both.
        w.reject();
        return w.result();
    });
    QString idLiq;
    EXPECT_EQ(TFormNewLiq::ShowForm(idLiq, false), 2);
    EXPECT_EQ(provisional(), 0);
    EXPECT_EQ(stagingRows(), 0);
    EXPECT_EQ(locksOf("CFIMPEGNI"), 0);
}

// With the cyclic flag a confirmation starts the next commitment at once; the wizard ends with
// "Annulla" only, giving back the last liquidation.
TEST_F(NewLiqWizardTest, TheCyclicRunStartsAgainOnStepTwo)
{
    // Kept outside the driver to compare the id seen after the confirmation with the one ShowForm
    // gives back at the end.
    QString first;
    TFormNewLiq::SetDriver([&](TFormNewLiq& w) {
        toStep4(w, 0);
        w.Genera->BtnSelezionaTuttiClick();
        w.Genera->GenerateClick(false);
        w.Genera->BtnConfermaGenClick();
        first = w.ResultId();
        EXPECT_FALSE(first.isEmpty());
        // The wizard restarts on step 2, not 1, with an empty history, so there is no step to go
        // back to and the kind chosen at the start stays.
        EXPECT_EQ(w.Step(), 2);
        EXPECT_EQ(w.HistoryCount(), 0);
        EXPECT_FALSE(w.BtnPrior->isEnabled());
        EXPECT_FALSE(w.Locked());
        EXPECT_EQ(locksOf("CFIMPEGNI"), 0);
        EXPECT_FALSE(w.CFImpegni->locate(L("IDIMP"), 101)) << "the commitment has nothing left to liquidate";
        // the next one: steps 3 and 4 again
        EXPECT_TRUE(w.CFImpegni->locate(L("IDIMP"), 103));
        w.BtnNextClick();
        EXPECT_EQ(w.Step(), 3);
        w.BtnNextClick();
        EXPECT_EQ(w.Step(), 4);
        // The generation page is used a second time, so the flags of the first commitment must
        // have been reset before it shows the rows of the next.
        EXPECT_FALSE(w.Genera->Generated());
        EXPECT_FALSE(w.Genera->Confirmed());
        EXPECT_EQ(rowsOf(w.Genera->TreeN), (QStringList{L("1"), L("2")}));
        w.BtnAnnullaClick();
        return w.result();
    });
    QString idLiq;
    // In a cyclic run a result of 2 does not mean that nothing was made: the id tells, and here it
    // holds the liquidation confirmed before "Annulla".
    EXPECT_EQ(TFormNewLiq::ShowForm(idLiq, true), 2);
    EXPECT_EQ(idLiq, first);
    EXPECT_EQ(locksOf("CFIMPEGNI"), 0);
    EXPECT_EQ(stagingRows(), 0);
}

// The search of step 2 binds every value typed; an empty search shows every commitment of the year.
TEST_F(NewLiqWizardTest, TheSearchOfTheCommitmentBindsWhatIsTyped)
{
    TFormNewLiq::SetDriver([&](TFormNewLiq& w) {
        w.BtnNextClick();
        // The two commitments are 101 and 103, the ones the other tests locate.
        EXPECT_EQ(w.CFImpegni->recordCount(), 2);
        w.EdtNumFlt->SetText(L("3"));
        w.BtnRicercaClick();
        EXPECT_EQ(w.CFImpegni->recordCount(), 1);
        EXPECT_EQ(w.IdImp(), L("103"));
        EXPECT_TRUE(w.CFImpegni->filterSql().contains(L(":FLTNUM")));
        // With 3 typed, the filter holds the parameter name and no digit 3 anywhere, so the value
        // can only have travelled as a bound parameter.
        EXPECT_FALSE(w.CFImpegni->filterSql().contains(L("3"))) << w.CFImpegni->filterSql().toStdString();
        w.EdtNumFlt->SetText(QString());
        // The apostrophe would break the statement if the text were pasted into it. Bound, it is
        // an ordinary value that matches no commitment, and with no row to go on with "Next" is
        // disabled.
        w.EdtCodResp->SetText(L("ZZ'9"));
        w.BtnRicercaClick();
        EXPECT_EQ(w.CFImpegni->recordCount(), 0);
        EXPECT_FALSE(w.BtnNext->isEnabled());
        w.EdtCodResp->SetText(QString());
        w.BtnRicercaClick();
        EXPECT_EQ(w.CFImpegni->recordCount(), 2);
        // Emptied fields drop their conditions altogether instead of comparing with an empty text,
        // so both commitments come back.
        EXPECT_TRUE(w.CFImpegni->filterSql().isEmpty());
        w.BtnAnnullaClick();
        return w.result();
    });
    QString idLiq;
    EXPECT_EQ(TFormNewLiq::ShowForm(idLiq, false), 2);
}
