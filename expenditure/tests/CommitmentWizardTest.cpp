// The commitment wizard over the expenditure form's small year: the runs of its kinds up to the
// generation page, the rows each writes, what going back and cancelling undo, the lock it holds,
// the number it proposes, the detail editor's refusals and the budget panel's figures.

#include "GestSpesaFormFixture.h"

#include "budget/structure/FramCapArt.h"
#include "core/controls/CVCurrencyEdit.h"
#include "core/controls/CVDBDateTime.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVLabel.h"
#include "core/controls/CVMemo.h"
#include "core/controls/CVRadioGroup.h"
#include "core/menu/CommandDispatcher.h"
#include "core/table/DataSetHelpers.h"
#include "creditors/FramCredDeb.h"
#include "database/invoices/InvoicesDatabase.h"
#include "expenditure/FrameDettImp.h"
#include "expenditure/FrameGenera.h"
#include "expenditure/FrmNewImp.h"
#include "expenditure/FrmNewLiq.h"
#include "expenditure/PanelCastelletto.h"
#include "movements/tests/DetailFrameSteps.h"
#include "print/PrintClass.h"
#include "values/Amount.h"
#include "values/Formats.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBox>
#include <QToolButton>

namespace corvan::expenditure::testing {

// The fixture drives the wizard in two ways. start() builds the dialog itself and leaves it in a
// member, so that a test can click through the pages TS1 to TS5 and look between clicks. run()
// goes through ShowForm, as a caller of the wizard does, and hands the steps over as a driver. The
// small helpers fill a page or read the database back, so that a test compares the rows written
// with what the pages show. Mode 4 is the commitment run and mode 6 the payment order run.
class CommitmentWizardTest : public GestSpesaFormTest {
protected:
    static void SetUpTestSuite()
    {
        GestSpesaFormTest::SetUpTestSuite();
        db::RegisterInvoicesDatabase();
    }
    void SetUp() override
    {
        GestSpesaFormTest::SetUp();
        // The wizard warns when the working date is not today's, and that box would upset the
        // tests that count boxes, so the date is set to today before each test.
        workingDate(QDate::currentDate().toString(L("dd/MM/yyyy")));
        RegisterCommitmentWizard();
        // the act of the chapter's centre, so that the act leaves the chapter offered
        exec(L("UPDATE CFATTI SET CODCDR = ? WHERE IDATTO = ?"), {codCdr.toLongLong(), act.toLongLong()});
        // a chapter the chapter frame can fix: its item and its multi-year flag
        exec(L("UPDATE CFCAPITOLIPEG SET CODVOCE = '201', FLCOPFPLUR = 'N' WHERE IDCAPITOLO = ?"), {kChapter});
        // orders without a management code are confirmed without asking
        exec(L("DELETE FROM CFOPZIONI WHERE UPPER(DESOPZIONE) = 'FLSIOPE'"));
        // The delete above matches the name in upper case, so whatever spelling was there before,
        // this row is the one FLSIOPE option left.
        exec(L("INSERT INTO CFOPZIONI (DESOPZIONE, OPZIONE, FLOMOGEN, FLVISIBIL) VALUES ('FLSIOPE', 'N', 0, 1)"));
    }
    void TearDown() override
    {
        // The wizard goes before the base class takes down what its own SetUp made, in the reverse
        // order of their making.
        wizard.reset();
        // The driver belongs to the class and not to one wizard. The tests' drivers capture the
        // fixture or their own locals, so one left set would be called by a later test on objects
        // already gone.
        TFormNewImp::SetDriver({});
        GestSpesaFormTest::TearDown();
    }

    // The wizard as its open procedure makes it, shown; null when its opening refused.
    TFormNewImp* start(int mode, int generation = 0, bool cyclic = false, const QString& id = {})
    {
        // A test that needs the form in a certain state opens it first and start() then keeps it.
        // Otherwise the form is opened for the same kind of movement: 6 for payment orders, 4 for
        // the rest.
        if (!form)
            open(mode == 6 ? 6 : 4);
        // The new wizard is built before the assignment destroys the old one. A test that starts a
        // second run therefore resets the member first, so that the two do not live at the same
        // time.
        wizard = std::make_unique<TFormNewImp>();
        // On a refusal the caller gets null, while the wizard that refused stays in the member
        // until the next start or TearDown.
        if (!wizard->Setup(id, generation, mode, cyclic))
            return nullptr;
        wizard->show();
        QApplication::processEvents();
        return wizard.get();
    }
    // The header of TS2: act, chapter, subject and amount.
    void fillHeader(TFormNewImp* w, qint64 cents = 50000)
    {
        // The act comes first: without one the wizard keeps the chapter frame's pages hidden, and
        // choosing the act restricts the chapters offered.
        w->EdtIdAttoImp->SetText(act);
        movements::testing::ChooseChapterIn(w->FramCapArt, L("12"), "1010203");
        w->MOggettoImp->SetMLText(L("Fornitura di cancelleria"));
        w->EdtImpImp->SetAmount(Amount::fromCents(cents));
        QApplication::processEvents();
        // A failed ASSERT leaves this helper alone and not the test that called it, so the callers
        // still check the page they expect to reach.
        ASSERT_TRUE(w->FramCapArt->CapitoloValido());
        ASSERT_EQ(w->IdCapitolo(), QString::number(kChapter));
    }
    // A commitment's wizard on its details page, past a complete header; null when it did not get there.
    TFormNewImp* atDetails()
    {
        TFormNewImp* w = start(4);
        if (!w)
            return nullptr;
        w->BtnNext->click();
        fillHeader(w);
        w->BtnNext->click();
        // This "Avanti" writes the header, so a refusal leaves the wizard on TS2 and the caller
        // gets null. When it succeeds, the commitment exists already and is locked.
        return w->WizardPages->currentWidget() == w->TS3 ? w : nullptr;
    }
    // A detail of the creditor of the host, through "Inserimento" and "Conferma".
    bool addDetail(TFormNewImp* w, qint64 cents) { return movements::testing::AddDetailRow(w->FrameDettImp, subject, cents); }
    // The year has commitments of its own from the start, so the tests take this count before a
    // step and compare the difference, not the bare number.
    int commitments() { return int(cents(L("SELECT COUNT(*) FROM CFIMPEGNI WHERE ESER = ?"), {year})); }
    int details(const QString& idImp) { return int(cents(L("SELECT COUNT(*) FROM CFDETTIMPEGNI WHERE IDIMP = ?"), {idImp.toLongLong()})); }
    // Another session asks the lock of a liquidation; its diagnostic when refused.
    QString otherSessionLocksLiquidation(qint64 idLiq)
    {
        // A new session is opened for each question, so the answer concerns a session other than
        // the wizard's.
        const qint64 other = body->openSession();
        // The stamp is read from the row just before the request, so the call carries the value
        // the liquidation has at this moment.
        const QString stamp = value(L("SELECT TMSLOCK FROM CFLIQUIDAZIONI WHERE IDLIQ = ?"), {idLiq});
        const db::CallResult r =
            call(L("PkGestSpeseLiq"), L("fnCFLiqCFImpCFMandRLkDph"), {QString::number(idLiq), QString::number(other), stamp, L("?")});
        // A lock that was granted is given back at once. The question then leaves nothing behind,
        // and the wizard can take the same liquidation again in a later step.
        if (r.result >= 1)
            call(L("PkGestSpeseLiq"), L("fnCFLiqCFImpCFMandRls"), {QString::number(idLiq), QString::number(other)});
        // An empty text means the lock was free, which is why the tests read isEmpty() as "given
        // back" and a text as "held".
        return r.result >= 1 ? QString() : r.errDiag;
    }
    // Liquidation 202 (number 712, past what the wizards number) on the second detail of commitment 101,
    // still to be ordered.
    void liquidationToOrder()
    {
        head("CFLIQUIDAZIONI", "IDLIQ", 202,
            { { L("NUMLIQ"), 712 }, { L("DTALIQ"), date("03-02") }, { L("IDIMP"), 101 },
                { L("IMPINI"), qint64(5000) } });
        // The head and its one detail carry the same 50,00, so the liquidation is consistent, and
        // with no payment order written for it the whole amount is left to order.
        detail("CFDETTLIQUIDAZIONI", {{L("IDLIQ"), 202}, {L("NUMDETTLIQ"), 1}, {L("IDIMP"), 101}, {L("NUMDETTIMP"), 2}, {L("IMPINI"), qint64(5000)}});
    }

    // Every row of the generation page taken in, one order generated and confirmed.
    void generateAndConfirm(TFormNewImp* w)
    {
        TFrameGenera* g = w->FrameGenera;
        // With an empty tree there would be nothing to select and the later checks would fail for
        // an unclear reason, so the helper stops here.
        ASSERT_GT(g->TreeN->topLevelItemCount(), 0);
        g->BtnSelezionaTuttiClick();
        g->GenerateClick(false);
        // Generation and confirmation are two steps. Between them the orders are provisional, and
        // both "Annulla" and "Indietro" are shut, so the confirmation that follows is the way on.
        ASSERT_TRUE(g->Generated());
        EXPECT_FALSE(w->BtnAnnulla->isEnabled()) << "no cancelling a provisional generation";
        EXPECT_FALSE(w->BtnPrior->isEnabled());
        // In the runs that read the result, confirming ends the wizard with 1. A driver can
        // therefore return w.result() straight after this helper.
        g->BtnConfermaGenClick();
    }
    // A payment order of 300,00 made by the wizard from a new commitment, its liquidation generated.
    int makePaymentOrder(TFormNewImp& w)
    {
        // Index 1 is the kind that starts from a new commitment and passes through header and
        // details. The choice the wizard opens with goes to the list of liquidations instead.
        w.RGTipoMand->SetItemIndex(1);
        w.BtnNext->click();
        fillHeader(&w);
        w.BtnNext->click();
        // The function returns a value, and gtest's ASSERT macros work in void functions, so a
        // failure here is recorded and the steps go on.
        EXPECT_TRUE(addDetail(&w, 30000));
        w.BtnNext->click();
        generateAndConfirm(&w);
        return w.result();
    }
    // Staging rows belong to a session, so the count is limited to the code of the session under
    // test. This table is filled when generating from a commitment; the next helper counts the
    // table for orders generated from a liquidation.
    qint64 staging() { return cents(L("SELECT COUNT(*) FROM CFGENERALIQMAND WHERE CODSES = ?"), {body->sessionCode()}); }
    qint64 stagingFromLiquidations() { return cents(L("SELECT COUNT(*) FROM CFGENERAMAND WHERE CODSES = ?"), {body->sessionCode()}); }
    // The wizard through its open procedure; the driver runs the shown form.
    int run(QString& idImp, QString& resultId, int generation, int mode, std::function<void(TFormNewImp&)> steps = {}, bool* shown = nullptr)
    {
        // The driver refers to this call's own arguments, so it is good while ShowForm is running.
        // The next SetDriver or TearDown replaces it.
        TFormNewImp::SetDriver([&](TFormNewImp& w) {
            // The flag is raised by the driver itself, so it stays false when the open procedure
            // refuses before showing the form.
            if (shown)
                *shown = true;
            if (steps)
                steps(w);
            // The value returned here stands for the outcome of the shown form: 1 when the run
            // ended with its work done, 2 when it was cancelled.
            return w.result();
        });
        return TFormNewImp::ShowForm(idImp, resultId, generation, mode, false);
    }

    // A picture of the wizard for a look, when CORVAN_SHOT_DIR names a folder.
    static void shot(QWidget* w, const char* name)
    {
        // Without the variable the helper does nothing, so an ordinary run writes no files. The
        // outcome of the save is not checked, and a missing folder does not fail a test.
        const QString dir = qEnvironmentVariable("CORVAN_SHOT_DIR");
        if (dir.isEmpty())
            return;
        // Pending layout and paint events run first, so the picture shows the page as it stands
        // after the last click.
        QApplication::processEvents();
        w->grab().save(QDir(dir).filePath(L(name) + L(".png")));
    }

    // Owns the wizard made by start(). The plain pointers the tests hold point to it and die with
    // a reset or with the next start().
    std::unique_ptr<TFormNewImp> wizard;
};

// The panel is tried on its own, outside a wizard, first with the figures of the chapter and of
// commitment 101, then emptied. A second panel made for the liquidation wizard shows what changes
// with the host.
TEST_F(CommitmentWizardTest, TheBudgetPanelWorksTheTwoSumsInCentsAndEmptiesEveryFigure)
{
    open(4);
    TPanelCastelletto panel;
    ASSERT_TRUE(panel.RefreshChapter(QString::number(kChapter)));
    EXPECT_EQ(panel.EdtStanziato->GetAmount().cents(), 100000);
    EXPECT_EQ(panel.EdtVarAum->GetAmount().cents(), 20000);
    EXPECT_EQ(panel.EdtVarDim->GetAmount().cents(), 5000);
    EXPECT_EQ(panel.EdtTotImp->GetAmount().cents(), 30000);
    EXPECT_EQ(panel.EdtStanzAtt->GetAmount().cents(), 115000) << "1000,00 + 200,00 - 50,00";
    EXPECT_EQ(panel.EdtDisImp->GetAmount().cents(), 85000) << "1150,00 - 300,00";
    // Reading a chapter also brings the chapter's page to the front, so the figures just read are
    // the ones in view.
    EXPECT_EQ(panel.OpenedPage(), panel.CastellettoCAP);
    EXPECT_EQ(panel.LUEB->text(), L("1010203"));
    ASSERT_TRUE(panel.RefreshCommitment(L("101"), Amount::fromCents(30000)));
    EXPECT_EQ(panel.LImpIniImp->GetAmount().cents(), 30000);
    EXPECT_EQ(panel.LTotImpImp->GetAmount().cents(), 30000);

    // the cost centres wait for a chapter that has them; the destination shows only with one
    EXPECT_FALSE(panel.IsPageVisible(panel.CastellettoCdC));
    // With no cost centre data the refresh reports false, and the page stays hidden, as the check
    // just before found it.
    EXPECT_FALSE(panel.RefreshCostCentre(QString(), L("1")));
    EXPECT_TRUE(panel.IsPageVisible(panel.CastellettoDest));
    // Clearing the destination hides its page as well as emptying it, so the tab does not stay
    // behind without figures.
    panel.ClearDestination();
    EXPECT_FALSE(panel.IsPageVisible(panel.CastellettoDest));

    panel.Clear();
    // Both the amount and the text are checked: a cleared field has to be blank, and one showing a
    // formatted zero would pass the first half and fail the second.
    for (controls::TCVCurrencyEdit* e : {panel.EdtStanziato, panel.EdtStanzAtt, panel.EdtDisImp, panel.LImpIniImp, panel.LTotImpImp})
        EXPECT_TRUE(e->GetAmount().isZero() && e->GetText().isEmpty()) << e->objectName().toStdString();
    EXPECT_TRUE(panel.LUEB->text().isEmpty());

    // the liquidation wizard's panel: its captions, and no destination
    TPanelCastelletto liq(TPanelCastelletto::Host::LiquidationWizard);
    // The host is given to the constructor, and the new panel has no destination page before
    // anything has been read into it.
    EXPECT_FALSE(liq.IsPageVisible(liq.CastellettoDest));
    EXPECT_EQ(liq.findChild<QLabel*>(L("LTotImpStorniCap"))->text(), L("Tot. variazioni Impegno -------"));
    EXPECT_EQ(panel.findChild<QLabel*>(L("LTotImpStorniCap"))->text(), L("Tot. storni Impegno"));
}

// The whole plain run, page by page. No kind is chosen, so it is the one the wizard opens with.
// The header row is written and locked by the second "Avanti", the details are written one at a
// time, and "Fine" closes the run and releases the lock.
TEST_F(CommitmentWizardTest, KindImpegnoWritesTheHeaderLockedThenItsDetailsAndFineGivesTheLockBack)
{
    TFormNewImp* w = start(4);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->WizardPages->currentWidget(), w->TS1);
    EXPECT_EQ(w->windowTitle(), L("Autocomposizione Impegni Passo - 1"));
    EXPECT_FALSE(w->BtnPrior->isEnabled());
    EXPECT_FALSE(w->BtnFine->isEnabled());
    EXPECT_TRUE(w->GBTipoImp->isVisibleTo(w));
    EXPECT_FALSE(w->GBTipoMand->isVisibleTo(w));
    shot(w, "wizard-ts1");
    w->BtnNext->click();
    ASSERT_EQ(w->WizardPages->currentWidget(), w->TS2);
    EXPECT_EQ(w->windowTitle(), L("Autocomposizione Impegni Passo - 2"));
    EXPECT_EQ(w->EdtEserImp->GetText(), QString::number(year));
    // The year's last commitment is 701, the one the other tests look up by number, so the
    // proposal is 702.
    EXPECT_EQ(w->EdtNumImp->GetText(), L("702")) << "the year's next number";
    EXPECT_EQ(w->EdtDataImp->Date(), QDate::currentDate());
    EXPECT_FALSE(w->BtnNext->isEnabled()) << "the header is not complete";
    fillHeader(w);
    shot(w, "wizard-ts2");
    EXPECT_EQ(w->IdCapitolo(), QString::number(kChapter));
    EXPECT_EQ(w->PCastelletto->EdtDisImp->GetAmount().cents(), 85000);
    ASSERT_TRUE(w->BtnNext->isEnabled());
    EXPECT_FALSE(w->BtnFine->isEnabled());
    // The count is taken after the header is filled and before "Avanti", so the one row gained
    // comes from the click and not from typing.
    const int before = commitments();
    w->BtnNext->click();
    ASSERT_EQ(w->WizardPages->currentWidget(), w->TS3);
    EXPECT_EQ(commitments(), before + 1);
    const QString id = w->IdImp();
    ASSERT_FALSE(id.isEmpty());
    EXPECT_EQ(value(L("SELECT NUMIMP FROM CFIMPEGNI WHERE IDIMP = ?"), {id.toLongLong()}), L("702"));
    EXPECT_EQ(cents(L("SELECT IMPINI FROM CFIMPEGNI WHERE IDIMP = ?"), {id.toLongLong()}), 50000);
    EXPECT_EQ(value(L("SELECT IDCAPITOLO FROM CFIMPEGNI WHERE IDIMP = ?"), {id.toLongLong()}), QString::number(kChapter));
    // The refusal is read from the database side: the diagnostic names ADMIN, the holder of the
    // lock, so the other session is told who has the commitment.
    const QString refused = otherSessionLocks(id.toLongLong());
    EXPECT_TRUE(refused.contains(L("ADMIN"))) << "another session cannot lock it: " << refused.toStdString();
    EXPECT_EQ(w->PCastelletto->LImpIniImp->GetAmount().cents(), 50000);
    // The history holds the pages already left and not the current one: on TS3 it is kind, then
    // header. "Indietro" has these pages to go back to.
    EXPECT_EQ(w->History(), (QList<int>{TFormNewImp::PageKind, TFormNewImp::PageHeader}));

    // "Fine" waits for a detail, and for the editor to be back in "RICERCA"
    EXPECT_FALSE(w->BtnFine->isEnabled());
    EXPECT_FALSE(w->BtnNext->isEnabled()) << "the kind ends here";
    TFrameDettImp* d = w->FrameDettImp;
    EXPECT_TRUE(d->GBFLAut->isVisibleTo(w));
    d->BtnInsImpClick();
    EXPECT_EQ(d->Mode(), L("INSERIMENTO"));
    EXPECT_EQ(d->EdtIdAttoImpImp->GetText(), act) << "the header's act";
    EXPECT_EQ(d->EdtLkCdr->GetText(), numCdr) << "the chapter's centre";
    EXPECT_FALSE(w->BtnPrior->isEnabled()) << "no going back while a detail is edited";
    EXPECT_FALSE(w->BtnFine->isEnabled());
    d->FramCredDebNewImp->EdtIdCredDeb->SetText(subject);
    // The test sets the code directly and then calls the change handler itself, as leaving or
    // editing the field would, before the detail is confirmed.
    d->FramCredDebNewImp->EdtIdCredDebChange();
    d->EdtImportoImpImp->SetAmount(Amount::fromCents(30000));
    // This box has to be ticked before the next one, which is enabled only while it is on.
    d->CBFlAut->setChecked(true);
    d->CBFLAutSc->setChecked(true);
    ASSERT_TRUE(d->BtnConfermaImpClick());
    EXPECT_EQ(d->Mode(), L("RICERCA"));
    ASSERT_EQ(details(id), 1);
    EXPECT_EQ(cents(L("SELECT IMPINI FROM CFDETTIMPEGNI WHERE IDIMP = ?"), {id.toLongLong()}), 30000);
    EXPECT_EQ(value(L("SELECT FLAUTSC FROM CFDETTIMPEGNI WHERE IDIMP = ?"), {id.toLongLong()}), L("S"));
    EXPECT_EQ(value(L("SELECT IDCREDDEB FROM CFDETTIMPEGNI WHERE IDIMP = ?"), {id.toLongLong()}), subject);
    EXPECT_EQ(d->DBTreeDeb->NodeCount(), 1);
    // the totals read again: the commitment's 500,00 committed, of which the detail leaves 200,00 free
    EXPECT_EQ(w->PCastelletto->LTotImpImp->GetAmount().cents(), 50000);
    // 500,00 committed less the detail's 300,00 leaves 200,00. The figure is checked after the
    // confirmation, so it also shows that the panel was read again without a page change.
    EXPECT_EQ(w->PCastelletto->LTotImpDis->GetAmount().cents(), 20000) << "the totals read again";
    EXPECT_TRUE(w->BtnFine->isEnabled());
    shot(w, "wizard-ts3");

    // "Modifica" of the row through its Alert
    d->BtnUpdImp->click();
    EXPECT_EQ(d->Mode(), L("MODIFICA"));
    EXPECT_TRUE(d->BtnDelImp->isEnabled());
    // The change from 300,00 to 450,00 adds 150,00, which fits in the 200,00 still free on the
    // commitment.
    d->EdtImportoImpImp->SetAmount(Amount::fromCents(45000));
    ASSERT_TRUE(d->BtnConfermaImpClick());
    EXPECT_EQ(cents(L("SELECT IMPINI FROM CFDETTIMPEGNI WHERE IDIMP = ?"), {id.toLongLong()}), 45000);

    w->BtnFine->click();
    EXPECT_FALSE(w->isVisible());
    // Result 1 is the outcome of a completed run; a cancelled one gives 2.
    EXPECT_EQ(w->result(), 1);
    EXPECT_TRUE(otherSessionLocks(id.toLongLong()).isEmpty()) << "Fine gave the lock back";
}

// Kind 3 ends on the header: it has no details page, so "Fine" and not "Avanti" writes the row,
// and no lock remains. Started as cyclic, the wizard does not close after "Fine" but offers an
// empty header for the next reservation.
TEST_F(CommitmentWizardTest, AReservationWritesTheHeaderAloneWithoutALockAndTheCyclicRunStartsAgain)
{
    TFormNewImp* w = start(4, 0, true);
    ASSERT_TRUE(w);
    w->RGTipoImp->SetItemIndex(3);
    w->BtnNext->click();
    ASSERT_EQ(w->WizardPages->currentWidget(), w->TS2);
    fillHeader(w, 12345);
    // The header is complete here, so "Avanti" is shut because of the kind and not because a field
    // is missing, as "Fine" being enabled confirms.
    EXPECT_FALSE(w->BtnNext->isEnabled()) << "the header is the reservation's last page";
    ASSERT_TRUE(w->BtnFine->isEnabled());
    const int before = commitments();
    w->BtnFine->click();
    EXPECT_EQ(commitments(), before + 1);
    // The wizard already shows the new header, but IdImp() still gives the reservation just
    // written, which is how the test finds its row.
    const QString id = w->IdImp();
    EXPECT_EQ(details(id), 0);
    EXPECT_TRUE(otherSessionLocks(id.toLongLong()).isEmpty()) << "a reservation is not locked";
    // cyclic: a new header with the next number, nothing to go back to
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->WizardPages->currentWidget(), w->TS2);
    EXPECT_TRUE(w->History().isEmpty());
    EXPECT_FALSE(w->BtnPrior->isEnabled());
    // 702 was taken by the reservation just saved, so the proposal moves on by one.
    EXPECT_EQ(w->EdtNumImp->GetText(), L("703"));
    EXPECT_TRUE(w->EdtIdAttoImp->GetText().isEmpty());
    // "Annulla" on the header deletes nothing: the reservation stays
    w->BtnAnnulla->click();
    // The result is that of a cancelled run even though an earlier round saved a reservation;
    // cancelling concerns the header on the screen.
    EXPECT_EQ(w->result(), 2);
    EXPECT_EQ(commitments(), before + 1);
}

// The commitment is stored as soon as the details page opens, so leaving that page without
// finishing has to remove it. The test tries both ways out, "Indietro" with no details and
// "Annulla" with two.
TEST_F(CommitmentWizardTest, BackFromTheDetailsDeletesTheCommitmentAndAnnullaThereDeletesItWithItsDetails)
{
    TFormNewImp* w = start(4);
    ASSERT_TRUE(w);
    w->BtnNext->click();
    fillHeader(w);
    const int before = commitments();
    w->BtnNext->click();
    ASSERT_EQ(w->WizardPages->currentWidget(), w->TS3);
    const QString first = w->IdImp();
    ASSERT_TRUE(w->BtnPrior->isEnabled());
    w->BtnPrior->click();
    ASSERT_EQ(w->WizardPages->currentWidget(), w->TS2);
    EXPECT_TRUE(w->BackFlag());
    EXPECT_EQ(commitments(), before) << "going back deleted it";
    // With the identifier emptied, the next "Avanti" inserts a new row and does not look for the
    // deleted one.
    EXPECT_TRUE(w->IdImp().isEmpty());
    // the header stays filled; a new "Avanti" makes a new commitment
    EXPECT_EQ(w->EdtIdAttoImp->GetText(), act);
    EXPECT_EQ(w->EdtImpImp->GetAmount().cents(), 50000);
    ASSERT_TRUE(w->BtnNext->isEnabled());
    w->BtnNext->click();
    ASSERT_EQ(w->WizardPages->currentWidget(), w->TS3);
    const QString second = w->IdImp();
    // The second commitment gets an identifier of its own, so an old reference to the first cannot
    // land on it.
    EXPECT_NE(second, first);
    EXPECT_EQ(commitments(), before + 1);
    ASSERT_TRUE(addDetail(w, 20000));
    // 200,00 and 100,00 stay within the header's 500,00, so both rows are accepted and the
    // cancelling has more than one detail to delete.
    ASSERT_TRUE(addDetail(w, 10000));
    EXPECT_EQ(details(second), 2);

    w->BtnAnnulla->click();
    EXPECT_EQ(w->result(), 2);
    EXPECT_EQ(commitments(), before);
    EXPECT_EQ(details(second), 0);
}

// Refusals are tried in three places: a missing creditor, an amount the server rejects on
// insertion, and the same on a change. In each one the editor stays in its mode with the typed
// values in place, so that the user corrects and confirms again.
TEST_F(CommitmentWizardTest, ARefusedDetailKeepsWhatWasTypedAndItsMode)
{
    TFormNewImp* w = atDetails();
    ASSERT_TRUE(w);
    TFrameDettImp* d = w->FrameDettImp;
    const QString id = w->IdImp();

    // no creditor: refused before any call
    d->BtnInsImpClick();
    d->EdtImportoImpImp->SetAmount(Amount::fromCents(7000));
    d->MOggettoImpImp->SetMLText(L("Oggetto scritto"));
    movements::testing::RefusedAsIncomplete(d, boxes, L("Creditore"));
    EXPECT_EQ(d->EdtImportoImpImp->GetAmount().cents(), 7000);
    EXPECT_EQ(d->MOggettoImpImp->GetMLText(), L("Oggetto scritto"));

    // refused by the server (a negative amount): the same
    d->FramCredDebNewImp->EdtIdCredDeb->SetText(subject);
    d->FramCredDebNewImp->EdtIdCredDebChange();
    d->EdtImportoImpImp->SetAmount(Amount::fromCents(-500));
    // The boxes gathered so far are dropped, so the next check reads the message of this refusal
    // and not the earlier one about the creditor.
    boxes.clear();
    EXPECT_FALSE(d->BtnConfermaImpClick());
    ASSERT_GE(boxes.count(), 1);
    EXPECT_NE(boxes.last().text, L("Attenzione : Campi obbligatori non inseriti o errati")) << "the server's own diagnostic";
    boxes.clear(); // the server's refusal is meant to show
    EXPECT_EQ(d->Mode(), L("INSERIMENTO"));
    EXPECT_EQ(d->EdtImportoImpImp->GetAmount().cents(), -500);
    EXPECT_EQ(d->FramCredDebNewImp->EdtIdCredDeb->GetText(), subject);
    EXPECT_EQ(details(id), 0);

    // a refused change keeps its mode too; "Annulla" shows the row again
    d->EdtImportoImpImp->SetAmount(Amount::fromCents(7000));
    // The amount alone is corrected. The confirmation then succeeds with the creditor and the
    // subject kept from the refused attempts.
    ASSERT_TRUE(d->BtnConfermaImpClick());
    d->BtnUpdImpClick();
    d->EdtImportoImpImp->SetAmount(Amount::fromCents(-1));
    EXPECT_FALSE(d->BtnConfermaImpClick());
    boxes.clear();
    EXPECT_EQ(d->Mode(), L("MODIFICA"));
    EXPECT_EQ(d->EdtImportoImpImp->GetAmount().cents(), -1);
    // Leaving the change without saving shows the stored 70,00 again in place of the refused
    // -0,01.
    d->BtnAnnullaImpClick();
    EXPECT_EQ(d->Mode(), L("RICERCA"));
    EXPECT_EQ(d->EdtImportoImpImp->GetAmount().cents(), 7000);

    // "Cancella" asks; "No" keeps the row
    movements::testing::DeletionAsksFirst(d, boxes, [&] { return details(id); }, 1);
    // "Fine" needs at least one detail, and the only one is gone after the deletion, so the button
    // is shut again.
    EXPECT_FALSE(w->BtnFine->isEnabled());
}

// The rules of the detail editor's controls are tried without walking the pages: the frame is put
// on commitment 101 by hand, and the availability is written straight into the panel from which
// the frame takes it.
TEST_F(CommitmentWizardTest, InserimentoFollowsTheCommitmentsAvailabilityAndAutomaticGovernsSpesaACalcolo)
{
    TFormNewImp* w = start(4);
    ASSERT_TRUE(w);
    TFrameDettImp* d = w->FrameDettImp;
    d->SetCommitment(L("101"), QString::number(kChapter));
    // The two sides of the limit: with nothing available "Inserimento" is shut, and with 1,00 it
    // opens. UpdateControls() has to be called because the amount was changed from outside the
    // frame.
    w->PCastelletto->LTotImpDis->SetAmount(Amount());
    d->UpdateControls();
    EXPECT_FALSE(d->btnInsImp->isEnabled());
    w->PCastelletto->LTotImpDis->SetAmount(Amount::fromCents(100));
    d->UpdateControls();
    EXPECT_TRUE(d->btnInsImp->isEnabled());
    EXPECT_FALSE(d->btnConfermaImp->isEnabled());
    d->BtnInsImpClick();
    EXPECT_EQ(d->EdtImportoImpImp->GetAmount().cents(), 100) << "a new detail starts with the availability";
    EXPECT_FALSE(d->CBFLAutSc->isEnabled());
    d->CBFlAut->setChecked(true);
    EXPECT_TRUE(d->CBFLAutSc->isEnabled());
    d->CBFLAutSc->setChecked(true);
    // Taking away the first tick does two things to the second box: it disables it and clears it,
    // so a tick that can no longer be seen to apply is not stored.
    d->CBFlAut->setChecked(false);
    EXPECT_FALSE(d->CBFLAutSc->isEnabled());
    EXPECT_FALSE(d->CBFLAutSc->isChecked());
    // the centre is chosen once; a new manager empties the cost centre
    EXPECT_TRUE(d->EdtLkCdr->isEnabled()) << "no chapter gave a centre";
    // Giving the centre a value closes its own field, so a second choice is not possible during
    // this insertion.
    d->EdtLkCdr->SetText(numCdr);
    EXPECT_FALSE(d->EdtLkCdr->isEnabled());
    // The order matters: a cost centre is typed first so that there is something for the new
    // manager to empty.
    d->EdtLkCdc->SetText(L("9"));
    d->EdtLkResp->SetText(codResp);
    EXPECT_TRUE(d->EdtLkCdc->GetText().isEmpty());
    d->BtnAnnullaImpClick();
}

// The proposed number is not reserved while the header is being filled. Another session takes it
// in between, and the wizard has to find that out on saving, tell the user, and propose the next
// one.
TEST_F(CommitmentWizardTest, TheNumberIsProposedAgainWhenAnotherSessionStoredIt)
{
    TFormNewImp* w = start(4);
    ASSERT_TRUE(w);
    w->BtnNext->click();
    fillHeader(w);
    ASSERT_EQ(w->EdtNumImp->GetText(), L("702"));
    // another session stores 702 in the meantime
    const qint64 other = body->openSession();
    // The same procedure is called straight on the database under another session, with 702, the
    // same act and chapter, and a small amount of 10,00. The question marks are the places of its
    // output values.
    const db::CallResult r = call(L("pkGestSpeseImp"), L("fnCfImpegniIns"),
                                  {QString::number(year), L("702"), QDate::currentDate().toString(L("dd/MM/yyyy")), act, L("Altro"), codCdr,
                                   QString::number(kChapter), QString(), L("10,00"), QString(), QString::number(other), L("?"), L("?")});
    ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
    boxes.clear();
    w->BtnNext->click();
    EXPECT_EQ(w->WizardPages->currentWidget(), w->TS2) << "the clash keeps the header";
    ASSERT_GE(boxes.count(), 1);
    // The first box has to name the number that clashed, so that the user understands why the
    // field now shows another.
    EXPECT_TRUE(boxes.boxes().first().text.contains(L("702"))) << boxes.boxes().first().text.toStdString();
    boxes.clear();
    EXPECT_EQ(w->EdtNumImp->GetText(), L("703"));
    // No identifier means nothing was stored by the refused attempt, so the second click is again
    // an insertion.
    EXPECT_TRUE(w->IdImp().isEmpty());
    // The second click is made with the header untouched: the new proposal alone is enough to go
    // through.
    w->BtnNext->click();
    ASSERT_EQ(w->WizardPages->currentWidget(), w->TS3);
    EXPECT_EQ(value(L("SELECT NUMIMP FROM CFIMPEGNI WHERE IDIMP = ?"), {w->IdImp().toLongLong()}), L("703"));
    w->BtnAnnulla->click();
}

// The chapter 12/1 has 1.150,00 appropriated and 300,00 committed: a header above the 850,00 left is
// refused with the chapter and both amounts, and the header stays as typed, the number typed over
// the proposal too; all that is left goes through. So does a reservation's "Fine".
TEST_F(CommitmentWizardTest, AHeaderTheChapterCannotCoverIsRefusedAndKeepsWhatWasTyped)
{
    // The two kinds store the header through different buttons, 0 with "Avanti" and 3 with "Fine",
    // so the refusal is tried on both ways.
    for (const int kind : {0, 3}) {
        SCOPED_TRACE(kind);
        TFormNewImp* w = start(4);
        ASSERT_TRUE(w);
        w->RGTipoImp->SetItemIndex(kind);
        w->BtnNext->click();
        // 850,01 is one cent more than the 850,00 left. Together with the 850,00 tried further
        // down it fixes the limit to the cent.
        fillHeader(w, 85001);
        // The number is typed over the proposed 702. A refusal for lack of funds must not propose
        // again, as a number clash does, or 750 would be lost.
        w->EdtNumImp->SetText(L("750"));
        const int before = commitments();
        boxes.clear();
        (kind == 3 ? w->BtnFine : w->BtnNext)->click();
        ASSERT_EQ(boxes.count(), 1);
        EXPECT_EQ(boxes.last().text, L("Disponibilità insufficiente sul capitolo 12/1: disponibili 850,00, richiesti 850,01."));
        boxes.clear(); // the server's refusal is meant to show
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(w->WizardPages->currentWidget(), w->TS2);
        EXPECT_EQ(commitments(), before);
        EXPECT_TRUE(w->IdImp().isEmpty());
        EXPECT_EQ(w->EdtImpImp->GetAmount().cents(), 85001);
        EXPECT_EQ(w->EdtNumImp->GetText(), L("750"));
        EXPECT_EQ(w->EdtIdAttoImp->GetText(), act);
        EXPECT_EQ(w->MOggettoImp->GetMLText(), L("Fornitura di cancelleria"));
        EXPECT_EQ(w->IdCapitolo(), QString::number(kChapter));
        if (kind == 0)
            shot(w, "wizard-header-refused");

        // The exact remainder is accepted, so the comparison is "more than" and not "as much as".
        // The amount is the one field changed since the refusal.
        w->EdtImpImp->SetAmount(Amount::fromCents(85000));
        (kind == 3 ? w->BtnFine : w->BtnNext)->click();
        EXPECT_EQ(commitments(), before + 1);
        EXPECT_EQ(value(L("SELECT NUMIMP FROM CFIMPEGNI WHERE IDCAPITOLO = ? AND IMPINI = 85000"), {kChapter}), L("750"));
        if (kind == 0) {
            ASSERT_EQ(w->WizardPages->currentWidget(), w->TS3);
            // its details stay within it
            boxes.clear();
            // One level down the same rule holds: a detail of 850,01 is more than the commitment's
            // own 850,00 and is refused with the amount available.
            EXPECT_FALSE(addDetail(w, 85001));
            ASSERT_EQ(boxes.count(), 1);
            EXPECT_EQ(boxes.last().text, L("L'importo supera la disponibilità dell'impegno: disponibili € 850,00."));
            boxes.clear();
            EXPECT_EQ(w->FrameDettImp->Mode(), L("INSERIMENTO"));
            EXPECT_EQ(w->FrameDettImp->EdtImportoImpImp->GetAmount().cents(), 85001);
            // The editor is taken out of insertion before "Annulla", which then deletes this
            // commitment and leaves the 850,00 free for the run of the other kind.
            w->FrameDettImp->BtnAnnullaImpClick();
            w->BtnAnnulla->click();
        } else {
            EXPECT_EQ(w->result(), 1);
            // give the chapter back for the next run
            exec(L("DELETE FROM CFIMPEGNI WHERE IDCAPITOLO = ? AND IMPINI = 85000"), {kChapter});
        }
        // The finished wizard is destroyed here, before start() builds the next one.
        wizard.reset();
    }
}

TEST_F(CommitmentWizardTest, AWorkingDateOtherThanTodayWarnsAndGoesOn)
{
    // The day before is used, or the day after when today is the first: the 15th gives the 14th
    // and the 1st gives the 2nd. The date then stays in the same month, so also in the same year,
    // and the year's next number is still 702.
    workingDate(QDate::currentDate().addDays(QDate::currentDate().day() > 1 ? -1 : 1).toString(L("dd/MM/yyyy")));
    TFormNewImp* w = start(4);
    ASSERT_TRUE(w);
    boxes.clear();
    w->BtnNext->click();
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().text, L("Attenzione: la data di lavoro differisce dalla data odierna"));
    // The box is a warning and not a refusal: the page has changed all the same.
    EXPECT_EQ(w->WizardPages->currentWidget(), w->TS2);
    EXPECT_EQ(w->EdtNumImp->GetText(), L("702"));
}

// The act can fill the subject, but it must not overwrite one the user wrote. The test goes
// through a subject typed before the act, the act removed, and the act chosen again with the
// subject empty.
TEST_F(CommitmentWizardTest, AnActKeepsASubjectAlreadyTypedAndRestrictsTheChapters)
{
    TFormNewImp* w = start(4);
    ASSERT_TRUE(w);
    w->BtnNext->click();
    EXPECT_FALSE(w->FramCapArt->PCCapitolo->isVisibleTo(w)) << "no act, no chapter";
    w->MOggettoImp->SetMLText(L("Scritto prima"));
    w->EdtIdAttoImp->SetText(act);
    EXPECT_EQ(w->MOggettoImp->GetMLText(), L("Scritto prima"));
    EXPECT_FALSE(w->EdtAttoImp->GetMLText().isEmpty());
    EXPECT_TRUE(w->FramCapArt->PCCapitolo->isVisibleTo(w));
    // Besides showing the chapter pages, the act sets a restriction on the frame, so that the
    // chapters offered follow the act.
    EXPECT_TRUE(w->FramCapArt->ActRestriction());
    w->EdtIdAttoImp->SetText(QString());
    // Taking the act away empties the subject too, even though this one had been typed by hand.
    EXPECT_TRUE(w->MOggettoImp->GetMLText().isEmpty());
    w->MOggettoImp->SetMLText(QString());
    w->EdtIdAttoImp->SetText(act);
    // With the subject empty, the same act now fills it with its own OGGETTO, which the first time
    // had been held back by the typed text.
    EXPECT_EQ(w->MOggettoImp->GetMLText(), value(L("SELECT OGGETTO FROM CFATTI WHERE IDATTO = ?"), {act.toLongLong()}));
}

// The chapter the expenditure form shows its commitments by is placed in the chapter frame as soon
// as an act allows it, and again after another act; not when the act's centre holds no such chapter,
// nor when the form shows the commitments by manager.
TEST_F(CommitmentWizardTest, TheChapterChosenInTheFormIsCarriedIntoTheHeader)
{
    open(4);
    // The chapter is chosen before start(), which finds the form open and keeps it, so the wizard
    // starts from a form standing on this chapter.
    chooseChapter();
    ASSERT_EQ(form->ChosenChapter(), QString::number(kChapter));
    TFormNewImp* w = start(4);
    ASSERT_TRUE(w);
    w->BtnNext->click();
    ASSERT_EQ(w->WizardPages->currentWidget(), w->TS2);
    EXPECT_TRUE(w->IdCapitolo().isEmpty()) << "no act, no chapter";
    w->EdtIdAttoImp->SetText(act);
    EXPECT_EQ(w->IdCapitolo(), QString::number(kChapter));
    EXPECT_TRUE(w->FramCapArt->CapitoloValido());
    EXPECT_EQ(w->FramCapArt->GetCap(), L("12"));
    EXPECT_EQ(w->FramCapArt->GetArt(), L("1"));
    EXPECT_EQ(w->PCastelletto->EdtDisImp->GetAmount().cents(), 85000) << "the chapter's figures show at once";

    // an act of a centre without the chapter leaves the frame empty; the first act brings it back
    const QString otherCdr = value(L("SELECT MIN(CODCDR) FROM CFCENTRIRESPONSABILITA WHERE NUMCDR <> ?"), {numCdr.toLongLong()});
    ASSERT_FALSE(otherCdr.isEmpty());
    // The highest act other than the test's own is given the other centre. The query after it
    // picks the act by the same condition, so both speak of the same row.
    exec(L("UPDATE CFATTI SET CODCDR = ? WHERE IDATTO = (SELECT MAX(IDATTO) FROM CFATTI WHERE IDATTO <> ?)"), {otherCdr.toLongLong(), act.toLongLong()});
    const QString otherAct = value(L("SELECT MAX(IDATTO) FROM CFATTI WHERE IDATTO <> ?"), {act.toLongLong()});
    // The dataset is closed because the act was changed behind its back; once opened again it
    // reads the new centre.
    dm->CfAtti->close();
    boxes.clear();
    w->EdtIdAttoImp->SetText(otherAct);
    EXPECT_TRUE(w->IdCapitolo().isEmpty());
    boxes.clear(); // the frame says the act's centre holds no chapter, when so
    w->EdtIdAttoImp->SetText(act);
    EXPECT_EQ(w->IdCapitolo(), QString::number(kChapter));
    w->BtnAnnullaClick();
    wizard.reset();

    // The second half repeats the start with the form on its page by manager, where
    // ChosenChapter() is empty, so the wizard has no chapter to carry over.
    form->PCViste->setCurrentWidget(form->TSResp);
    EXPECT_TRUE(form->ChosenChapter().isEmpty());
    w = start(4);
    ASSERT_TRUE(w);
    w->BtnNext->click();
    w->EdtIdAttoImp->SetText(act);
    EXPECT_TRUE(w->IdCapitolo().isEmpty()) << "by manager the form stands on no chapter";
}

// The creditor of a detail found by the name typed beside its code: one creditor of that name fills
// the code and the detail is written for it; a name no creditor has is refused when leaving it, and
// the detail with it.
TEST_F(CommitmentWizardTest, TheDetailsCreditorIsFoundByItsName)
{
    TFormNewImp* w = atDetails();
    ASSERT_TRUE(w);
    TFrameDettImp* d = w->FrameDettImp;
    creditors::TFramCredDeb* c = d->FramCredDebNewImp;
    const QString name = value(L("SELECT DENOMINAZIONE FROM VWFRMCFANAGRCREDDEB WHERE IDCREDDEB = ?"), {subject.toLongLong()});

    d->BtnInsImpClick();
    d->EdtImportoImpImp->SetAmount(Amount::fromCents(7000));
    boxes.clear();
    // The name is typed in lower case, while the checks expect the spelling of the database: the
    // search does not depend on case, and the field is then rewritten with the stored name.
    QTest::keyClicks(c->EdtDenominazione, name.toLower());
    // The signal for leaving the field is sent by hand, so the lookup runs without depending on
    // the focus of a window.
    emit c->EdtDenominazione->OnExit();
    EXPECT_EQ(c->EdtIdCredDeb->GetText(), subject);
    EXPECT_EQ(c->EdtDenominazione->GetText(), name);
    ASSERT_TRUE(d->BtnConfermaImpClick());
    EXPECT_EQ(value(L("SELECT IDCREDDEB FROM CFDETTIMPEGNI WHERE IDIMP = ?"), {w->IdImp().toLongLong()}), subject);

    d->BtnInsImpClick();
    d->EdtImportoImpImp->SetAmount(Amount::fromCents(1000));
    QTest::keyClicks(c->EdtDenominazione, L("Nessun fornitore noto"));
    emit c->EdtDenominazione->OnExit();
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().icon, int(IconWarning));
    // Only the beginning is compared, up to the name typed, because the message may go on after
    // it.
    EXPECT_TRUE(boxes.last().text.startsWith(L("Nessun creditore ha un nome che inizia con \"Nessun fornitore noto\".")));
    EXPECT_TRUE(c->EdtIdCredDeb->GetText().isEmpty());
    // The unknown name left the code empty, and it is the code that the confirmation asks for, so
    // the detail is refused as lacking its creditor.
    EXPECT_FALSE(d->BtnConfermaImpClick());
    EXPECT_EQ(boxes.last().text, L("Attenzione : Campi obbligatori non inseriti o errati (Creditore)"));
    EXPECT_EQ(c->EdtDenominazione->GetText(), L("Nessun fornitore noto")) << "what was typed stays";
    // The one detail is the first, of 70,00; the refused 10,00 wrote nothing.
    EXPECT_EQ(details(w->IdImp()), 1);
    boxes.clear();
}

// The kind the wizard opens with in mode 6 starts from an existing liquidation and makes no
// commitment. The test covers its list page, the search and the wider view, then follows the lock,
// which is taken on entering the generation page and given back by "Indietro" and by "Annulla".
TEST_F(CommitmentWizardTest, PaymentOrdersFromALiquidationChooseItOnItsPageAndHoldItsLock)
{
    // The liquidation is written before the wizard is opened, so it is there when the list is
    // read.
    liquidationToOrder();
    const int before = commitments();
    TFormNewImp* w = start(6);
    ASSERT_TRUE(w);
    EXPECT_FALSE(w->GBTipoImp->isVisibleTo(w));
    EXPECT_TRUE(w->GBTipoMand->isVisibleTo(w));
    EXPECT_EQ(w->fcLabel10->text(), L("Inserimento Mandato"));
    w->BtnNext->click();
    ASSERT_EQ(w->WizardPages->currentWidget(), w->TS4);
    EXPECT_EQ(w->windowTitle(), L("Autocomposizione Mandati Passo - 2"));
    EXPECT_EQ(w->DBLKEser->LookupValue(), QString::number(year));
    ASSERT_TRUE(w->DBTreeCDR->LocateNode(L("NUMCDR"), numCdr.toLongLong()));
    // The node is reached by code and not by a click, so the handler that fills the list for the
    // centre is called by hand.
    w->DBTreeCDRChange();
    // only what still waits for payment orders: 701 is fully ordered
    ASSERT_EQ(rows(w->DBGrid), 1);
    EXPECT_EQ(w->IdLiq(), L("202"));
    EXPECT_TRUE(w->BtnNext->isEnabled());
    EXPECT_FALSE(w->PnlEmpty->isVisibleTo(w));
    EXPECT_EQ(w->DBImpLiq->text(), FormatCurrency(Amount::fromCents(5000)));
    EXPECT_EQ(w->DBDataLiq->text(), QDate::fromString(date("03-02"), Qt::ISODate).toString(L("dd/MM/yyyy")));
    shot(w, "wizard-ts4");

    // the search: every value bound, an unknown number leaves the list empty
    const struct {
        const char* number;
        qint64 amount;
        bool date;
        int listed;
    } cases[] = { { "999", 0, false, 0 }, { "712", 0, false, 1 }, { "", 5000, false, 1 },
        { "", 5001, false, 0 }, { "", 0, true, 1 }, { "", 0, false, 1 } };
    // An empty number, a zero amount and a missing date each mean "do not filter", so the last
    // case with all three lists the one liquidation again. The amount has to match exactly: 50,00
    // finds it and 50,01 does not.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.number) + " " + std::to_string(c.amount));
        w->EdtNumFlt->SetText(L(c.number));
        w->EdtImpLiq->SetAmount(Amount::fromCents(c.amount));
        w->EdtDataFlt->SetDate(c.date ? QDate::fromString(date("03-02"), Qt::ISODate) : QDate());
        w->BtnRicerca->click();
        // The record count is read only when the grid shows rows; an empty grid counts as zero.
        EXPECT_EQ(rows(w->DBGrid) > 0 ? int(w->CfLiq->recordCount()) : 0, c.listed);
        EXPECT_EQ(w->PnlEmpty->isVisibleTo(w), c.listed == 0);
        EXPECT_EQ(w->BtnNext->isEnabled(), c.listed > 0);
    }
    // "Visualizza tutti": every liquidation of the year that waits, whatever the centre
    w->BtnViewAll->setChecked(true);
    w->BtnViewAllClick();
    EXPECT_FALSE(w->DBLKEser->isEnabled());
    // The expected number is taken from the view itself and not written down, so the check holds
    // whatever liquidations of the year are waiting.
    EXPECT_EQ(int(w->CfLiq->recordCount()), int(cents(L("SELECT COUNT(*) FROM VWFRMCFLIQDISPMAND WHERE ESER = ?"), {year})));
    EXPECT_TRUE(w->CfLiq->locate(L("IDLIQ"), 202));
    w->BtnViewAll->setChecked(false);
    w->BtnViewAllClick();
    EXPECT_TRUE(w->DBLKEser->isEnabled());

    w->BtnNext->click();
    ASSERT_EQ(w->WizardPages->currentWidget(), w->TS5);
    EXPECT_EQ(w->windowTitle(), L("Autocomposizione Mandati Passo - 3"));
    // The wizard takes over the commitment of the chosen liquidation: 202 is written on commitment
    // 101.
    EXPECT_EQ(w->IdImp(), L("101"));
    EXPECT_FALSE(otherSessionLocksLiquidation(202).isEmpty()) << "the liquidation is held";
    EXPECT_FALSE(w->BtnFine->isEnabled()) << "nothing confirmed";
    // back to the list gives the liquidation back
    ASSERT_TRUE(w->BtnPrior->isEnabled());
    w->BtnPrior->click();
    ASSERT_EQ(w->WizardPages->currentWidget(), w->TS4);
    EXPECT_TRUE(otherSessionLocksLiquidation(202).isEmpty());
    w->BtnNext->click();
    ASSERT_EQ(w->WizardPages->currentWidget(), w->TS5);
    w->BtnAnnulla->click();
    EXPECT_EQ(w->result(), 2);
    EXPECT_TRUE(otherSessionLocksLiquidation(202).isEmpty()) << "Annulla gave it back";
    EXPECT_EQ(commitments(), before) << "a payment order from a liquidation makes no commitment";
}

// Here the payment order starts from a commitment the wizard makes itself. The header page is the
// same as for commitments, with another title and without the commitment's number, and cancelling
// on the details removes commitment and detail alike.
TEST_F(CommitmentWizardTest, PaymentOrdersWithANewCommitmentWalkTheHeaderAndTheDetailsOnTheWizardsOwnCommitment)
{
    TFormNewImp* w = start(6);
    ASSERT_TRUE(w);
    w->RGTipoMand->SetItemIndex(1);
    w->BtnNext->click();
    ASSERT_EQ(w->WizardPages->currentWidget(), w->TS2);
    EXPECT_EQ(w->GBTestata->title(), L(" Testata Mandato "));
    EXPECT_FALSE(w->EdtNumImp->isVisibleTo(w));
    fillHeader(w);
    w->BtnNext->click();
    ASSERT_EQ(w->WizardPages->currentWidget(), w->TS3);
    // The single detail takes the whole 500,00 of the header, so nothing is left on the commitment
    // and "Avanti" is still open.
    ASSERT_TRUE(addDetail(w, 50000));
    EXPECT_EQ(w->FrameDettImp->DBTreeDeb->NodeCount(), 1) << "the details follow the wizard's commitment";
    EXPECT_TRUE(w->BtnNext->isEnabled());
    EXPECT_FALSE(w->BtnFine->isEnabled());
    const QString id = w->IdImp();
    w->BtnAnnulla->click();
    EXPECT_EQ(details(id), 0);
    EXPECT_EQ(value(L("SELECT COUNT(*) FROM CFIMPEGNI WHERE IDIMP = ?"), {id.toLongLong()}), L("0"));
    // the form's details follow its own commitments again
    EXPECT_EQ(data->CFDettImp->masterSource(), data->DSImpegni);
}

// The form's side of the run: it opens the wizard from its own handler, then moves to the
// commitment made. The second run is cancelled and must leave the form where it was.
TEST_F(CommitmentWizardTest, TheExpenditureFormShowsTheCommitmentTheWizardMadeAndStandsBackOnItsOwnWhenCancelled)
{
    TFormGestSpesa* f = open(4);
    showMovement("NUMIMP", 701);
    ASSERT_EQ(f->FormMode, L("RICERCA"));
    f->DBLKEser->SetLookupValue(QString::number(year));
    TFormNewImp::SetDriver([this](TFormNewImp& w) {
        w.RGTipoImp->SetItemIndex(3);
        w.BtnNext->click();
        fillHeader(&w, 4200);
        w.BtnFine->click();
        return w.result();
    });
    f->NewImp->setEnabled(true);
    f->NewImpClick();
    EXPECT_EQ(f->FormMode, L("RICERCA"));
    EXPECT_EQ(f->EdtNumImp->GetText(), L("702")) << "the new commitment is shown";

    // The form now stands on 702, so a return to 702, and not to the 701 it showed at first,
    // proves that the place kept is the one before this run.
    TFormNewImp::SetDriver([](TFormNewImp& w) {
        w.BtnAnnulla->click();
        return w.result();
    });
    f->NewImpClick();
    EXPECT_EQ(f->EdtNumImp->GetText(), L("702"));
    EXPECT_EQ(table::Field(f->CurrentDataSet(), "NUMIMP"), L("702"))
        << "the list stands on the commitment shown";
}

// After a commitment or a payment order is saved the form offers its journal entries by itself: while
// the body has no journal-entry form that follow-up opens no box, and only the user's button tells that
// the function is not there; once it is there, the follow-up opens it on the new movement.
TEST_F(CommitmentWizardTest, ASavedCommitmentOrPaymentOrderOpensNoBoxForJournalEntriesTheBodyLacks)
{
    const QString journal = L("TFormGestPrimaNota.ShowForm");
    CommandDispatcher::instance().Unregister(journal);
    const auto unregister = qScopeGuard([&journal] { CommandDispatcher::instance().Unregister(journal); });
    // Boxes are counted by the start of their text, so an unrelated box does not disturb the
    // check.
    const auto notAvailable = [this] {
        int n = 0;
        for (const MsgRequest& b : boxes.boxes())
            n += b.text.startsWith(L("Funzione non ancora disponibile: ")) ? 1 : 0;
        return n;
    };
    // The steps for a reservation of 42,00, kept in a variable because they are used twice:
    // without a journal-entry form and later with one.
    const auto commitment = [this](TFormNewImp& w) {
        w.RGTipoImp->SetItemIndex(3);
        w.BtnNext->click();
        fillHeader(&w, 4200);
        w.BtnFine->click();
        return w.result();
    };
    TFormGestSpesa* f = open(4);
    f->DBLKEser->SetLookupValue(QString::number(year));
    TFormNewImp::SetDriver(commitment);
    boxes.clear();
    // The form is really shown, since its height is measured further down.
    f->show();
    QApplication::processEvents();
    f->NewImpClick();
    ASSERT_EQ(f->EdtNumImp->GetText(), L("702")) << "the commitment was saved and is shown";
    // the pages it fills to show the commitment scroll inside the form: it stays within the screen, its
    // title bar and a desktop panel, once the fitting queued by the pages has run
    for (int round = 0; round < 3; ++round)
        QApplication::processEvents();
    EXPECT_LE(f->height(), f->screen()->availableSize().height() - 72) << f->height();
    EXPECT_EQ(notAvailable(), 0) << "no box after the save";
    ASSERT_TRUE(f->BtnPrimaNota->isEnabled());
    f->BtnPrimaNota->click();
    ASSERT_EQ(notAvailable(), 1) << "the button pressed says it";
    EXPECT_EQ(boxes.last().text, L("Funzione non ancora disponibile: Prima Nota"));

    // a payment order made by the wizard from a new commitment, its liquidation generated
    form.reset();
    open(6);
    TFormNewImp::SetDriver([this](TFormNewImp& w) { return makePaymentOrder(w); });
    boxes.clear();
    form->NewManClick();
    EXPECT_FALSE(form->EdtNumMan->GetText().isEmpty()) << "the payment order was saved and is shown";
    EXPECT_EQ(notAvailable(), 0);

    // with the journal-entry form the follow-up opens it on the commitment just made
    QStringList opened;
    CommandDispatcher::instance().RegisterShowForm(journal, [&opened](const ShowFormArgs& a) {
        opened << a.constants.value(2).toString() + L(":") + a.constants.value(1).toString();
        return QVariant();
    });
    form.reset();
    open(4)->DBLKEser->SetLookupValue(QString::number(year));
    TFormNewImp::SetDriver(commitment);
    form->NewImpClick();
    // Exactly one request: the follow-up runs once for each saved movement.
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.first(), L("4:") + form->CurrentIdImp());
    EXPECT_EQ(notAvailable(), 0);
}

// the journal-entry form opened after a payment order is made shows that order's entries, not those
// of the commitment it came from
TEST_F(CommitmentWizardTest, APaymentOrderJustMadeOpensTheJournalEntriesOnItself)
{
    const QString journal = L("TFormGestPrimaNota.ShowForm");
    CommandDispatcher::instance().Unregister(journal);
    const auto unregister = qScopeGuard([&journal] { CommandDispatcher::instance().Unregister(journal); });
    QStringList opened;
    CommandDispatcher::instance().RegisterShowForm(journal, [&opened](const ShowFormArgs& a) {
        opened << a.constants.value(2).toString() + L(":") + a.constants.value(1).toString();
        return QVariant();
    });
    open(6);
    TFormNewImp::SetDriver([this](TFormNewImp& w) { return makePaymentOrder(w); });
    form->NewManClick();
    // The order just made has the highest identifier, so it is found without asking the form,
    // whose answer is what is being tested.
    const QString made = value(L("SELECT MAX(IDMAND) FROM CFMANDATI"), {});
    ASSERT_FALSE(made.isEmpty());
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.first(), L("6:") + made);

    // generated from a liquidation on the commitments form
    form.reset();
    // The notes of the first part are dropped, so the next count of one concerns this generation
    // alone.
    opened.clear();
    liquidationToOrder();
    TFormGestSpesa* f = open(4);
    showMovement("NUMIMP", 701);
    ASSERT_TRUE(data->CfLiquidazioni->locate(L("IDLIQ"), 202));
    // Moving the dataset is not enough: the form has to show the liquidation before its generation
    // button is set for it.
    f->ShowCurrentMovement();
    ASSERT_TRUE(f->btnGenMan->isEnabled());
    // Opened from this button, the wizard starts on the generation page, so the driver has no
    // header or details to fill.
    TFormNewImp::SetDriver([this](TFormNewImp& w) {
        generateAndConfirm(&w);
        return w.result();
    });
    f->btnGenMan->click();
    // The order is looked up by its liquidation, 202, so it cannot be confused with the one made
    // in the first part.
    const QString generated = value(L("SELECT MAX(IDMAND) FROM CFMANDATI WHERE IDLIQ = 202"), {});
    ASSERT_FALSE(generated.isEmpty());
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.first(), L("6:") + generated);
}

TEST_F(CommitmentWizardTest, TheKindsWithGenerationMakeTheirOrdersFromTheNewCommitment)
{
    // In mode 4, kind 1 makes the liquidation and its payment order, and kind 2 stops at the
    // liquidation. Kind 1 of mode 6 walks the same pages and differs in what it hands back to the
    // caller.
    const struct {
        int mode, kind;
        const char* step;
        bool paymentOrders;
    } cases[] = {{4, 1, "Autocomposizione Impegni Passo - 4", true},
                 {4, 2, "Autocomposizione Impegni Passo - 4", false},
                 {6, 1, "Autocomposizione Mandati Passo - 4", true}};
    // the chapter covers a commitment of each run
    exec(L("UPDATE CFCAPITOLIPEG SET STANZINI = 300000 WHERE IDCAPITOLO = ?"), {kChapter});
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + "/" + std::to_string(c.kind));
        form.reset();
        open(c.mode);
        QString idImp, resultId;
        const int result = run(idImp, resultId, 0, c.mode, [&](TFormNewImp& w) {
            (c.mode == 6 ? w.RGTipoMand : w.RGTipoImp)->SetItemIndex(c.kind);
            w.BtnNext->click();
            fillHeader(&w);
            w.BtnNext->click();
            // An ASSERT in this lambda leaves the driver and not the test; ShowForm then returns a
            // result other than 1, or an empty identifier, and the checks after the run report it.
            ASSERT_EQ(w.WizardPages->currentWidget(), w.TS3);
            ASSERT_TRUE(addDetail(&w, 30000));
            EXPECT_FALSE(w.BtnFine->isEnabled());
            ASSERT_TRUE(w.BtnNext->isEnabled());
            w.BtnNext->click();
            ASSERT_EQ(w.WizardPages->currentWidget(), w.TS5);
            EXPECT_EQ(w.windowTitle(), L(c.step));
            // The code tells the page how far to go: "E" for liquidation and payment order
            // together, "L" for the liquidation alone.
            EXPECT_EQ(w.FrameGenera->KindCode(), c.paymentOrders ? L("E") : L("L"));
            EXPECT_GT(staging(), 0) << "the staging rows of the session";
            EXPECT_FALSE(w.BtnFine->isEnabled()) << "nothing confirmed yet";
            EXPECT_FALSE(w.BtnNext->isEnabled()) << "the last page";
            if (c.kind == 1 && c.mode == 4)
                shot(&w, "wizard-ts5");
            generateAndConfirm(&w);
        });
        EXPECT_EQ(result, 1) << "the confirmation ends the run";
        ASSERT_FALSE(idImp.isEmpty());
        EXPECT_TRUE(otherSessionLocks(idImp.toLongLong()).isEmpty()) << "the commitment's lock went back";
        ASSERT_FALSE(resultId.isEmpty());
        const qint64 liquidations = cents(L("SELECT COUNT(*) FROM CFLIQUIDAZIONI WHERE IDIMP = ?"), {idImp.toLongLong()});
        const qint64 orders = cents(L("SELECT COUNT(*) FROM CFMANDATI WHERE IDIMP = ?"), {idImp.toLongLong()});
        // One liquidation is made in each case, also where the aim is the payment order, because
        // the order is drawn from it.
        EXPECT_EQ(liquidations, 1);
        EXPECT_EQ(orders, c.paymentOrders ? 1 : 0);
        if (c.mode == 6) {
            // the caller receives the payment order made from the liquidation confirmed
            EXPECT_EQ(value(L("SELECT IDIMP FROM CFMANDATI WHERE IDMAND = ?"), {resultId.toLongLong()}), idImp);
        } else {
            EXPECT_EQ(value(L("SELECT IDIMP FROM CFLIQUIDAZIONI WHERE IDLIQ = ?"), {resultId.toLongLong()}), idImp);
        }
        // The staging rows serve the page and are gone once the generation is confirmed.
        EXPECT_EQ(staging(), 0);
    }
}

// The staging rows live as long as the generation page. "Indietro" removes them and keeps the
// commitment with its detail, the next "Avanti" writes them anew, and "Annulla" removes both them
// and the commitment.
TEST_F(CommitmentWizardTest, LeavingTheGenerationPageDeletesItsStagingAndAnnullaThereTheCommitment)
{
    TFormNewImp* w = start(4);
    ASSERT_TRUE(w);
    w->RGTipoImp->SetItemIndex(2);
    w->BtnNext->click();
    fillHeader(w);
    w->BtnNext->click();
    ASSERT_TRUE(addDetail(w, 30000));
    w->BtnNext->click();
    ASSERT_EQ(w->WizardPages->currentWidget(), w->TS5);
    ASSERT_GT(staging(), 0);
    ASSERT_TRUE(w->BtnPrior->isEnabled());
    w->BtnPrior->click();
    ASSERT_EQ(w->WizardPages->currentWidget(), w->TS3);
    EXPECT_EQ(staging(), 0) << "back from the page deleted the staging rows";
    EXPECT_EQ(details(w->IdImp()), 1) << "the details stay";
    w->BtnNext->click();
    ASSERT_EQ(w->WizardPages->currentWidget(), w->TS5);
    EXPECT_GT(staging(), 0);
    // The identifier is kept before "Annulla", so that the row can be looked for after the wizard
    // has finished with it.
    const QString id = w->IdImp();
    w->BtnAnnulla->click();
    EXPECT_EQ(w->result(), 2);
    EXPECT_EQ(staging(), 0);
    EXPECT_EQ(value(L("SELECT COUNT(*) FROM CFIMPEGNI WHERE IDIMP = ?"), {id.toLongLong()}), L("0"));
}

// With the generation flag the wizard skips the earlier pages and works on a movement that already
// exists. Two sources with nothing left and two with something left are tried, one of each for
// liquidations and for payment orders.
TEST_F(CommitmentWizardTest, TheGenerationFlagOpensOnTheGenerationPageOrSaysThereIsNothingToGenerate)
{
    // commitment 102 fully liquidated, liquidation 201 fully ordered
    head("CFIMPEGNI", "IDIMP", 102, {{L("NUMIMP"), 702}, {L("DTAIMP"), date("02-02")}, {L("IMPINI"), qint64(5000)}});
    detail("CFDETTIMPEGNI", {{L("IDIMP"), 102}, {L("NUMDETTIMP"), 1}, {L("IMPINI"), qint64(5000)}});
    head("CFLIQUIDAZIONI", "IDLIQ", 203, {{L("NUMLIQ"), 703}, {L("DTALIQ"), date("03-03")}, {L("IDIMP"), 102}, {L("IMPINI"), qint64(5000)}});
    // The liquidation takes all of the 50,00 of commitment 102, so nothing remains from which to
    // generate.
    detail("CFDETTLIQUIDAZIONI", {{L("IDLIQ"), 203}, {L("NUMDETTLIQ"), 1}, {L("IDIMP"), 102}, {L("NUMDETTIMP"), 1}, {L("IMPINI"), qint64(5000)}});
    liquidationToOrder();
    TFormGestSpesa* f = open(4);
    showMovement("NUMIMP", 701);
    const struct {
        int mode;
        const char* source; // the commitment passed in, or the liquidation current in the form
        bool available;
        const char* caption;
    } cases[] = {{4, "102", false, "Generazione Liquidazione"}, {6, "201", false, "Generazione Mandato"},
                 {4, "101", true, "Generazione Liquidazione"}, {6, "202", true, "Generazione Mandato"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + " " + c.source);
        if (c.mode == 6) {
            // In mode 6 the source is the liquidation the form stands on, not an argument. The
            // dataset is read again because an earlier case may have written a liquidation, and
            // then placed on the wanted row.
            data->CfLiquidazioni->close();
            data->CfLiquidazioni->open();
            ASSERT_TRUE(data->CfLiquidazioni->locate(L("IDLIQ"), L(c.source).toLongLong()));
            ASSERT_EQ(f->CurrentIdLiq(), L(c.source));
        }
        boxes.clear();
        bool shown = false;
        // The result starts with a value that cannot be an identifier, so an empty one after a
        // refusal shows that the procedure cleared it.
        QString idImp = c.mode == 4 ? L(c.source) : L("101"), resultId = L("stale");
        const int result = run(idImp, resultId, 1, c.mode, [&](TFormNewImp& w) {
            EXPECT_EQ(w.WizardPages->currentWidget(), w.TS5);
            EXPECT_EQ(w.windowTitle(), L(c.caption));
            EXPECT_FALSE(w.BtnNext->isVisibleTo(&w));
            EXPECT_FALSE(w.BtnPrior->isVisibleTo(&w));
            generateAndConfirm(&w);
        }, &shown);
        EXPECT_EQ(shown, c.available);
        if (!c.available) {
            // A refusal gives the caller the same 2 as a cancelled run; the box is what tells the
            // user the difference.
            EXPECT_EQ(result, 2);
            ASSERT_EQ(boxes.count(), 1);
            EXPECT_EQ(boxes.last().text, L("Generazione impossibile : disponibilità non presente."));
            EXPECT_EQ(boxes.last().caption, L(c.caption));
            EXPECT_EQ(boxes.last().buttons, int(BtnOk));
            EXPECT_TRUE(resultId.isEmpty()) << "what the caller passed is ignored";
            continue;
        }
        EXPECT_EQ(result, 1);
        ASSERT_FALSE(resultId.isEmpty());
        // The identifier handed back is of another kind in each mode: a liquidation for 4, traced
        // to its commitment, and a payment order for 6, traced to its liquidation.
        if (c.mode == 4)
            EXPECT_EQ(value(L("SELECT IDIMP FROM CFLIQUIDAZIONI WHERE IDLIQ = ?"), {resultId.toLongLong()}), L("101"));
        else
            EXPECT_EQ(value(L("SELECT IDLIQ FROM CFMANDATI WHERE IDMAND = ?"), {resultId.toLongLong()}), L("202"));
        // The two sources use different staging tables, so both are counted together.
        EXPECT_EQ(staging() + stagingFromLiquidations(), 0);
    }
}

TEST_F(CommitmentWizardTest, TheFormsGenerationButtonsOpenTheWizardOnTheCurrentMovementAndShowWhatItMade)
{
    liquidationToOrder();
    TFormGestSpesa* f = open(4);
    showMovement("NUMIMP", 701);
    ASSERT_TRUE(f->BtnGenLiq->isEnabled());
    QList<TFormGestSpesa::WizardCall> calls;
    TFormGestSpesa::RegisterWizard(L("TFormNewImp.ShowForm"), [&](TFormGestSpesa::WizardCall& call) {
        calls << call;
        // In each mode the answer is a row other than the current one, so the form has to move to
        // it for the checks to pass.
        call.resultId = call.mode == 4 ? L("202") : L("301");
        return 1;
    });
    f->BtnGenLiq->click();
    ASSERT_EQ(calls.size(), 1);
    EXPECT_EQ(calls.last().id, L("101"));
    EXPECT_EQ(calls.last().generation, 1);
    EXPECT_EQ(calls.last().mode, 4);
    EXPECT_EQ(table::Field(data->CfLiquidazioni, "IDLIQ"), L("202")) << "the liquidation made is shown";
    // The form was moved to 202 by the first button, so the liquidation for the second is chosen
    // again.
    ASSERT_TRUE(data->CfLiquidazioni->locate(L("IDLIQ"), 201));
    // shown as the user would see it: the generation locks the liquidation the form shows
    f->ShowCurrentMovement();
    ASSERT_TRUE(f->btnGenMan->isEnabled());
    f->btnGenMan->click();
    ASSERT_EQ(calls.size(), 2);
    EXPECT_EQ(calls.last().mode, 6);
    EXPECT_EQ(calls.last().generation, 1);
    EXPECT_EQ(table::Field(data->CfMandati, "IDMAND"), L("301"));
}

TEST_F(CommitmentWizardTest, TheSidePictureComesFromTheProgramsFolderAndItsAbsenceIsNoFault)
{
    // a program folder of the test's own: the build's copy of the picture is not this test's
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString before = print::programFolder();
    print::setProgramFolder(folder.path());
    // The program's folder is a global setting, so it is put back however the test ends.
    const auto back = qScopeGuard([&] { print::setProgramFolder(before); });
    {
        // The picture is read when the wizard is built. This one, made before the file exists, has
        // an empty picture, and a second wizard is needed after the file is written.
        auto w = std::make_unique<TFormNewImp>();
        EXPECT_TRUE(w->Image1->pixmap().isNull());
    }
    ASSERT_TRUE(QDir(folder.path()).mkpath(L("Immagini")));
    QImage picture(18, 33, QImage::Format_RGB32);
    picture.fill(Qt::darkBlue);
    // The picture is drawn here and saved under the folder and name the wizard looks for. The
    // assertion stops the test if it could not be written, before the wizard is blamed.
    ASSERT_TRUE(picture.save(QDir(folder.path()).filePath(L("Immagini/AutoComposizione.jpg")), "JPG"));
    auto w = std::make_unique<TFormNewImp>();
    EXPECT_FALSE(w->Image1->pixmap().isNull());
}

// A wizard of the menu "Nuovo" that fails on its way (a list it reads cannot be read): the form shows
// why, the cyclic insertion ends, and the run leaves no lock and no staging row of the session behind.
TEST_F(CommitmentWizardTest, AWizardThatFailsShowsWhyAndLeavesNoLockNorStagingRow)
{
    // SetUp registers the commitment wizard, and one of the cases here also needs the liquidation
    // wizard.
    RegisterLiquidationWizard();
    // the chapter covers a commitment of each run
    exec(L("UPDATE CFCAPITOLIPEG SET STANZINI = 300000 WHERE IDCAPITOLO = ?"), {kChapter});
    const auto fail = [] { throw EDatabaseError(L("La vista VWFRMCFGENERALIQMAND non può essere letta")); };
    const auto throughTheCommitment = [&](int kind) {
        return [this, kind, fail](TFormNewImp& w) {
            (w.RGTipoMand->isVisibleTo(&w) ? w.RGTipoMand : w.RGTipoImp)->SetItemIndex(kind);
            w.BtnNext->click();
            fillHeader(&w);
            w.BtnNext->click();
            EXPECT_TRUE(addDetail(&w, 20000));
            w.BtnNext->click();
            EXPECT_EQ(w.WizardPages->currentWidget(), w.TS5);
            EXPECT_GT(staging(), 0);
            // The error is thrown at the worst moment: the commitment is stored and locked, and
            // the session's staging rows are written, so there is something to clean up.
            fail();
            // Not reached, since the call before it throws; it gives the lambda the int that a
            // driver has to return.
            return 2;
        };
    };
    struct Case {
        const char* name;
        int function;
        // The form's own handler for each menu entry, kept as a pointer to a member so that one
        // loop can start all three.
        void (TFormGestSpesa::*opening)();
        bool commitmentWizard;
    } cases[] = {{"commitment", 4, &TFormGestSpesa::NewImpClick, true},
                 {"liquidation", 5, &TFormGestSpesa::NewLiqClick, false},
                 {"payment order", 6, &TFormGestSpesa::NewManClick, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        form.reset();
        TFormGestSpesa* f = open(c.function);
        f->DBLKEser->SetLookupValue(QString::number(year));
        if (c.commitmentWizard) {
            // Kind 2 for commitments and kind 1 for payment orders both pass through header and
            // details to the generation page, where the failure is placed.
            TFormNewImp::SetDriver(throughTheCommitment(c.function == 4 ? 2 : 1));
        } else {
            TFormNewLiq::SetDriver([&](TFormNewLiq& w) {
                w.BtnNextClick();
                // The liquidation wizard starts from an existing commitment, so 101 is made the
                // current one before going on.
                EXPECT_TRUE(w.CFImpegni->locate(L("IDIMP"), 101));
                w.BtnNextClick();
                w.BtnNextClick();
                EXPECT_EQ(w.Step(), 4);
                EXPECT_GT(staging(), 0);
                fail();
                return 2;
            });
        }
        // The cyclic insertion is switched on so that its end can be seen. Were it to go on, the
        // form would open a wizard that fails again in the same way.
        f->LoopIns->setChecked(true);
        boxes.clear();
        (f->*c.opening)();
        // Both drivers are cleared as soon as the handler returns, because they refer to variables
        // of this test.
        TFormNewImp::SetDriver({});
        TFormNewLiq::SetDriver({});
        ASSERT_EQ(boxes.count(), 1);
        EXPECT_EQ(boxes.last().text, L("La vista VWFRMCFGENERALIQMAND non può essere letta"));
        EXPECT_EQ(boxes.last().caption, L("Gestione Spese"));
        EXPECT_EQ(boxes.last().icon, IconError);
        EXPECT_FALSE(f->LoopIns->isChecked()) << "the cyclic insertion ends";
        // The locks are counted by session and not by movement, so one left on the commitment or
        // on another row would be found just the same.
        EXPECT_EQ(value(L("SELECT COUNT(*) FROM CFLOCKS WHERE CODSESSIONE = ?"), {body->sessionCode()}), L("0"));
        EXPECT_EQ(staging() + stagingFromLiquidations(), 0);
        EXPECT_TRUE(f->isVisible()) << "the form stays, on the page of its kind";
        boxes.clear();
    }
}

} // namespace corvan::expenditure::testing
