// The links of the invoice form: "Gestioni Collegamenti" opens the link to commitments under the
// invoice's lock, where the remainder and the cap of a row follow the rows and only "Conferma" makes
// links; the calculated tab's "Inserimento" proposes what the invoice has left beside its
// definitions and is off once nothing is left; a cancelled invoice keeps its links shown but not
// changeable; the self-invoice is made once.

#include "database/economic/journal/JournalDatabase.h"
#include "database/inventory/assets/InventoryAssetsDatabase.h"
#include "database/inventory/real_estate/RealEstateDatabase.h"
#include "database/inventory/tables/InventoryTablesDatabase.h"
#include "economic/FrmDlgDateEC.h"
#include "core/controls/CVDBDateTime.h"
#include "invoices/FrmCollegaFin.h"
#include "invoices/FrmDlgDettSpeseCalc.h"
#include "invoices/FrmFattureLinks.h"
#include "invoices/tests/FrmFattureFixture.h"

#include "core/controls/CVwwDBGrid.h"
#include "core/forms/AttributeDialog.h"
#include "testing/WidgetTexts.h"

#include "budget/structure/FramCapArt.h"
#include "testing/DemoRows.h"

#include <QCheckBox>
#include <QTableView>
#include <QTabWidget>

using namespace corvan;
using namespace corvan::invoices;

namespace {

// Invoice 700 is a purchase of 1.000,00 and the three details of commitment 101 add up to the same
// sum, so linking them all leaves nothing and every shortfall in a test shows as a remainder.
class FrmFattureLinksTest : public corvan::invoices::testing::FrmFattureTest {
protected:
    // The base comes first because it picks `creditor`, which the details and the stored invoice
    // below are written with.
    void SetUp() override
    {
        FrmFattureTest::SetUp();
        // the test's own movements take numbers the demo's hold
        corvan::testing::ClearDemoMovements(body->connection());
        standardMovements();
        // three details of the creditor on commitment 101: 300,00, 300,00 and 400,00
        for (const char* amount : {"300,00", "300,00", "400,00"})
            commitmentDetail(L(amount), creditor);
        // The row that ties section 1 to the test's `numCdr` is added only if the tables lack it,
        // so it is not doubled. Without any such row invoice 700 finds no commitment to link,
        // which NothingToLinkSaysSoAndOpensNoDialog relies on.
        if (value(L("SELECT COUNT(*) FROM CFSEZIVACDR WHERE IDSEZIVA = 1 AND NUMCDR = ?"), {numCdr.toLongLong()}) == QLatin1String("0"))
            insert(L("CFSEZIVACDR"), {{L("IDSEZIVA"), 1}, {L("NUMCDR"), numCdr.toLongLong()}});
        // 100000 cents replace the fixture's default of 12200, to match 300,00 + 300,00 + 400,00.
        storedInvoice(700, "A", {{L("IMPFATT"), qint64(100000)}, {L("IDSEZIVA"), 1}});
        // the demo's other details of the creditor stay out of the lists
        exec(L("UPDATE CFDETTIMPEGNI SET IDCREDDEB = NULL WHERE IDIMP <> 101"));
    }
    // The drivers are static and hold lambdas that refer to locals of the finished test, so they
    // are emptied before the base closes the form.
    void TearDown() override
    {
        forms::TAttributeDialog::SetDriver({});
        TFormDlgDettSpeseCalc::SetDriver({});
        FrmFattureTest::TearDown();
    }
    // Installs `act` as what happens inside the link dialog. It stays installed for later openings
    // until another call replaces it or TearDown clears it, so a test with two passes calls this
    // twice.
    void driveLinks(std::function<void(TFormCollegaFin&)> act)
    {
        forms::TAttributeDialog::SetDriver([act](forms::TAttributeDialog& d) {
            auto* dialog = qobject_cast<TFormCollegaFin*>(&d);
            // The driver serves every attribute dialog, so the type is checked. A fatal assertion
            // cannot be used in a lambda that returns a value, hence the check here and the test
            // for null after it.
            EXPECT_NE(dialog, nullptr);
            if (dialog)
                act(*dialog);
            // Once a button has closed the dialog its own result is handed back; 0 means that
            // `act` left it open.
            return d.isVisible() ? 0 : d.result();
        });
    }
    // Leaves the cursor of the linked rows on the given detail, since the amount box and the "<"
    // button work on the current row. A missing detail fails the test, but the assertion returns
    // only from this helper and the caller goes on.
    static void toLinkedDetail(TFormCollegaFin& d, const char* detail)
    {
        TDataSet* rows = d.CfGenFatFinImp;
        rows->first();
        while (!rows->eof() && rows->fieldByName(L("NUMDETTFIN"))->asString() != L(detail))
            rows->next();
        ASSERT_FALSE(rows->eof()) << detail;
    }
    // What the database really holds for an invoice, as "detail:amount" in detail order: two links
    // of 30000 cents on details 1 and 2 read "1:300,00 2:300,00". An invoice with no links gives
    // an empty text.
    QString links(qint64 invoice)
    {
        QSqlQuery q = db::SqlRunner(body->connection())
                          .query(L("SELECT NUMDETTIMP, IMPFIN FROM CFFATFIN WHERE IDFATT = ? ORDER BY NUMDETTIMP"), {invoice});
        QStringList out;
        while (q.next())
            out << L("%1:%2").arg(q.value(0).toString(), Amount::fromCents(q.value(1).toLongLong()).toWireText());
        return out.join(L(" "));
    }
    // Tells whether the page's tab is offered at all, not whether it is the current page.
    bool tabShown(QWidget* page) const { return form->PCFatture->isTabVisible(form->PCFatture->indexOf(page)); }
};

// Two passes on the same invoice: the first edits amounts and cancels, the second removes a row
// and confirms. The table of links is read after both, so that only the second may have changed
// it.
TEST_F(FrmFattureLinksTest, TheRemainderCapsARowAndOnlyConfermaMakesTheLinks)
{
    // Kind 9 opens the purchase side; the fixture gives any other kind the sale caption.
    open(9);
    showStored(700);
    ASSERT_TRUE(tabShown(form->TSFinanziaria));
    ASSERT_TRUE(form->Links->BtnGestColl->isEnabled());

    // The checks inside the driver run only if the dialog opens; this flag makes the test fail
    // when it does not.
    bool ran = false;
    driveLinks([&](TFormCollegaFin& d) {
        ran = true;
        EXPECT_EQ(locks(700), 1) << "the invoice is held while its links change";
        EXPECT_EQ(d.windowTitle(), L("Fatture ( Collegamento a Finanziaria  )"));
        EXPECT_EQ(d.LTitDisp->text(), L("Impegni non ancora completamente fatturati"));
        EXPECT_EQ(d.CfFatFinGest->recordCount(), 3);
        // 300,00 + 300,00 + 400,00 uses up the 1.000,00 of the invoice, so the remainder is zero
        // and no further row can be added.
        d.BtnAggiungiTuttiClick();
        ASSERT_EQ(d.CfGenFatFinImp->recordCount(), 3);
        EXPECT_EQ(d.LRimanenza->text(), FormatCurrency(Amount()));
        EXPECT_FALSE(d.BtnAggiungi->isEnabled());
        // the 400,00 detail down to 100,00: the others hold 600,00
        toLinkedDetail(d, "3");
        d.EdtImpColl->SetText(L("100,00"));
        // Setting the text does not move the focus, so the exit handler that takes the amount over
        // is called directly.
        d.EdtImpCollExit();
        // 300,00 + 300,00 + 100,00 makes 700,00 linked, and 1.000,00 - 700,00 leaves 300,00.
        EXPECT_EQ(d.LTotColl->text(), FormatCurrency(Amount::fromCents(70000)));
        EXPECT_EQ(d.LRimanenza->text(), FormatCurrency(Amount::fromCents(30000)));
        toLinkedDetail(d, "3");
        // The cap is the row's own amount plus the remainder: 100,00 + 300,00 = 400,00 here, and
        // 300,00 + 300,00 = 600,00 for the first row below. It belongs to the current row, so the
        // cursor is placed before each reading. The control keeps it multiplied by its scale.
        EXPECT_EQ(d.EdtImpColl->MaxValue4(), 400 * controls::TCVCurrencyEdit::Scale);
        toLinkedDetail(d, "1");
        EXPECT_EQ(d.EdtImpColl->MaxValue4(), 600 * controls::TCVCurrencyEdit::Scale);
        // The rows chosen so far are still only proposals: the table of links is empty while the
        // dialog is open.
        EXPECT_EQ(links(700), QString());
        d.BtnAnnullaClick();
    });
    // The click returns after the dialog has closed, so the driver's references to this test's
    // locals are still good while it runs.
    form->Links->BtnGestColl->click();
    ASSERT_TRUE(ran);
    EXPECT_EQ(links(700), QString()) << "Annulla leaves no link";
    // The working rows of the dialog must go too, or the next opening would find the cancelled
    // choice.
    EXPECT_EQ(value(L("SELECT COUNT(*) FROM CFGENERAFATFIN")), L("0"));
    EXPECT_EQ(form->Mode, L("RICERCA"));
    EXPECT_EQ(locks(700), 0);

    driveLinks([&](TFormCollegaFin& d) {
        d.BtnAggiungiTuttiClick();
        // "<" on the third row takes the third
        toLinkedDetail(d, "3");
        // The removed detail goes back to the list of free ones: two rows linked, one free. Taking
        // the wrong row would show below, where details 1 and 2 must be the ones stored.
        d.BtnTogliClick();
        EXPECT_EQ(d.CfGenFatFinImp->recordCount(), 2);
        EXPECT_EQ(d.CfFatFinGest->recordCount(), 1);
        d.BtnConfermaClick();
    });
    // This second button leads to the same dialog as "Gestioni Collegamenti" in the first pass.
    form->Links->BtnCollegamentoFin->click();
    EXPECT_EQ(links(700), L("1:300,00 2:300,00"));
    EXPECT_EQ(iva->CFFatFin->recordCount(), 2) << "the form's links are read again";
    EXPECT_EQ(form->Mode, L("RICERCA"));
}

TEST_F(FrmFattureLinksTest, DetailsWithNothingFreeShowOnlyWhenAsked)
{
    // detail 1 is invoiced in full by another invoice
    storedInvoice(701, "A", {{L("IMPFATT"), qint64(30000)}, {L("IDSEZIVA"), 1}});
    // The link takes all 300,00 of detail 1, so for invoice 700 only details 2 and 3 have
    // something free.
    insert(L("CFFATFIN"), {{L("IDFATFIN"), 1}, {L("IDFATT"), 701}, {L("IDIMP"), 101}, {L("NUMDETTIMP"), 1}, {L("IDCREDDEB"), creditor.toLongLong()},
                           {L("IMPFIN"), qint64(30000)}});
    open(9);
    showStored(700);
    // The counts are compared after the click, so a dialog that did not open fails the test too,
    // with an empty list.
    QList<int> counts;
    driveLinks([&](TFormCollegaFin& d) {
        counts << d.CfFatFinGest->recordCount();
        // Ticking the box brings the used detail in at once and unticking it takes it out again:
        // 2, 3, 2 rows.
        d.ChkSenzaDisp->setChecked(true);
        counts << d.CfFatFinGest->recordCount();
        d.ChkSenzaDisp->setChecked(false);
        counts << d.CfFatFinGest->recordCount();
        d.BtnAnnullaClick();
    });
    form->Links->BtnGestColl->click();
    EXPECT_EQ(counts, (QList<int>{2, 3, 2}));
}

TEST_F(FrmFattureLinksTest, NothingToLinkSaysSoAndOpensNoDialog)
{
    // Without the rows that tie sections to their `NUMCDR`, no commitment can be proposed,
    // although its details still have money free.
    exec(L("DELETE FROM CFSEZIVACDR"));
    open(9);
    showStored(700);
    bool ran = false;
    driveLinks([&](TFormCollegaFin&) { ran = true; });
    form->Links->BtnGestColl->click();
    EXPECT_FALSE(ran);
    EXPECT_EQ(texts(), QStringList{L("Non esistono impegni da poter collegare a questa fattura")});
    EXPECT_EQ(form->Mode, L("RICERCA"));
    // The early way out must leave the invoice as the normal one does: back in "RICERCA" and
    // without a lock.
    EXPECT_EQ(locks(700), 0);
}

// The invoice is 1.000,00. With 300,00 defined the dialog must propose 700,00, and with 300,00 +
// 700,00 defined there is nothing left to propose.
TEST_F(FrmFattureLinksTest, ANewDefinitionProposesWhatTheInvoiceHasLeft)
{
    // The flag is set before the form reads the invoice, since it decides which of the two pages
    // is shown.
    exec(L("UPDATE CIFATTURE SET FLSPESECALC = 'S' WHERE IDFATT = 700"));
    insert(L("CIFATTSPESECALC"), {{L("IDFATTSC"), 1}, {L("IDFATT"), 700}, {L("IDCAPITOLO"), chapterS.toLongLong()}, {L("IDATTO"), act.toLongLong()},
                                  {L("IMPORTO"), qint64(30000)}, {L("ESER"), 2026}});
    open(9);
    showStored(700);
    ASSERT_TRUE(tabShown(form->TSSpeseCalc));
    EXPECT_FALSE(tabShown(form->TSFinanziaria)) << "the calculated flag hides the financial links";
    ASSERT_TRUE(form->Links->BtnInsSpeseCalc->isEnabled());

    // The confirmation below is refused with a message, and the fixture's TearDown would otherwise
    // fail on an error box.
    errorsExpected = true;
    bool ran = false;
    TFormDlgDettSpeseCalc::SetDriver([&](TFormDlgDettSpeseCalc& d) {
        ran = true;
        EXPECT_EQ(d.windowTitle(), L("Gestione definizioni di Impegno"));
        EXPECT_EQ(d.EdtImporto->GetAmount(), Amount::fromCents(70000));
        EXPECT_FALSE(d.FramCapArt->isEnabled()) << "no chapter without an act";
        // Nothing is filled in beyond the proposed amount, so the missing chapter stops the
        // confirmation and the dialog stays open; the driver ends it with 0.
        d.BtnConfSpeseCalc->click();
        return 0;
    });
    form->Links->BtnInsSpeseCalc->click();
    ASSERT_TRUE(ran);
    EXPECT_EQ(texts(), QStringList{L("La scelta del capitolo è obbligatoria.")});
    // Only the definition written by the test is there: the refused one left no row.
    EXPECT_EQ(value(L("SELECT COUNT(*) FROM CIFATTSPESECALC")), L("1"));

    // with the rest defined too, nothing is left for another
    insert(L("CIFATTSPESECALC"), {{L("IDFATTSC"), 2}, {L("IDFATT"), 700}, {L("IDCAPITOLO"), chapterS.toLongLong()}, {L("IDATTO"), act.toLongLong()},
                                  {L("IMPORTO"), qint64(70000)}, {L("ESER"), 2026}});
    // The second definition went straight into the table, behind the form's back, so the invoice
    // is read and displayed again before the total and the buttons are looked at.
    form->BtnRefreshClick();
    form->MostraFattura();
    form->PCFatture->setCurrentWidget(form->TSSpeseCalc);
    EXPECT_EQ(form->Links->LTotSpeseCalc->text(), FormatCurrency(Amount::fromCents(100000)));
    EXPECT_FALSE(form->Links->BtnInsSpeseCalc->isEnabled());
    // A full invoice can still have its definitions changed; only adding is closed.
    EXPECT_TRUE(form->Links->BtnModSpeseCalc->isEnabled());
}

TEST_F(FrmFattureLinksTest, ACancelledInvoiceKeepsItsLinksShownNotChangeable)
{
    // The cancellation is written before the form opens, so the first display already sees it. The
    // invoice has no links here: it is the page that must stay visible, with both ways into the
    // dialog off.
    exec(L("UPDATE CIFATTURE SET DTAANN = '2026-03-05', MOTIVAZANN = 'Errata' WHERE IDFATT = 700"));
    open(9);
    showStored(700);
    EXPECT_TRUE(tabShown(form->TSFinanziaria));
    EXPECT_FALSE(form->Links->BtnGestColl->isEnabled());
    EXPECT_FALSE(form->Links->BtnCollegamentoFin->isEnabled());
}

TEST_F(FrmFattureLinksTest, TheSelfInvoiceIsGeneratedOnceEvenWithAllRights)
{
    // The self-invoice needs a registered invoice, so date, year and protocol number are filled
    // in. With a registration date, showStored also leaves the year filter as it is.
    exec(L("UPDATE CIFATTURE SET DTAREG = ?, ESER = ?, ESERREG = ?, NUMPROT = 1 WHERE IDFATT = 700"),
         {QDate::currentDate().toString(Qt::ISODate), year().toInt(), year()});
    // The VAT row agrees with the total: 22% of 819,67 is 180,33 when rounded, and 819,67 + 180,33
    // = 1.000,00.
    insert(L("CIFATTALIQ"), {{L("IDFATT"), 700}, {L("IDALIQ"), 22}, {L("IMPONIBILE"), qint64(81967)}, {L("IMPOSTA"), qint64(18033)}});
    open(9, L("111111"));
    showStored(700);
    ASSERT_TRUE(form->ChkRilIva->isChecked());
    ASSERT_TRUE(form->Links->BtnGeneraAutofat->isEnabled());
    // The answer to the confirmation is queued before the click, because the question is asked
    // while the click is still running.
    boxes.push(ResultYes);
    form->Links->BtnGeneraAutofat->click();
    // The new invoice's key is kept on the one it was made from. Once it is there the button goes
    // off, whatever the rights, which is what prevents a second one.
    const QString self = value(L("SELECT IDFATAUTOFAT FROM CIFATTURE WHERE IDFATT = 700"));
    ASSERT_FALSE(self.isEmpty());
    EXPECT_EQ(form->Mode, L("RICERCA"));
    EXPECT_EQ(locks(700), 0);
    EXPECT_EQ(form->Links->LImpAutofat->text(), FormatCurrency(Amount::fromCents(100000)));
    EXPECT_FALSE(form->Links->BtnGeneraAutofat->isEnabled());
}

} // namespace

namespace {

// Adds a seam for the dialogs that the links part opens itself, apart from those of the invoice
// form. Each request is recorded, then answered by `onLink`, or with 2 when a test sets none.
class FrmFattureLinkCommandsTest : public FrmFattureLinksTest {
protected:
    // Static set-ups hide one another instead of overriding, so each level has to call its
    // parent's by name.
    static void SetUpTestSuite()
    {
        FrmFattureLinksTest::SetUpTestSuite();
        // the competence dates are written by the journal's module
        db::RegisterEconomicJournalDatabase();
    }
    void SetUp() override
    {
        FrmFattureLinksTest::SetUp();
        TFattureLinks::SetDialogHook([this](TFattureLinks::Dialog which, QStringList& io) {
            asked << which;
            // Copied before `onLink` runs, so it holds what the form passed in and not what the
            // handler wrote back.
            lastIo = io;
            return onLink ? onLink(which, io) : 2;
        });
    }
    void TearDown() override
    {
        // The hook captures this fixture, so it is taken off before the base destroys the form.
        TFattureLinks::SetDialogHook({});
        FrmFattureLinksTest::TearDown();
    }
    QList<TFattureLinks::Dialog> asked;
    QStringList lastIo;
    std::function<int(TFattureLinks::Dialog, QStringList&)> onLink;
};

TEST_F(FrmFattureLinkCommandsTest, VisualizzaNeedsYearAndNumberOfAnExistingCommitment)
{
    open(9);
    showStored(700);
    const QString number = value(L("SELECT NUMIMP FROM CFIMPEGNI WHERE IDIMP = 101"));
    // Year and number are both required, then the pair must exist; only the last case passes both
    // checks and opens the dialog.
    const struct {
        const char* year;
        QString number;
        QString message;
        bool opens;
    } cases[] = {
        {"", number, L("Attenzione.Bisogna specificare esercizio e numero."), false},
        {"2026", QString(), L("Attenzione.Bisogna specificare esercizio e numero."), false},
        {"2026", L("999"), L("Impegno selezionato inesistente"), false},
        {"2026", number, QString(), true},
    };
    for (const auto& c : cases) {
        // The form stays open across the cases, so the record is emptied for each; otherwise an
        // earlier opening would be counted again.
        asked.clear();
        form->Links->EdtEserFin->SetText(L(c.year));
        form->Links->EdtNumFin->SetText(c.number);
        form->Links->BtnVisualizzaFin->click();
        EXPECT_EQ(texts(), c.message.isEmpty() ? QStringList() : QStringList{c.message}) << c.year << " " << c.number.toStdString();
        EXPECT_EQ(asked.size(), c.opens ? 1 : 0);
    }
    // Only the last case asked for a dialog, so these are its arguments, with number and year as
    // typed.
    EXPECT_EQ(lastIo, (QStringList{L("Gestione Impegni da Fatture"), L("4"), number, L("2026")}));
}

TEST_F(FrmFattureLinkCommandsTest, TheEconomicDatesAreWrittenUnderTheInvoicesLockForTheCommandsTime)
{
    open(9);
    showStored(700);
    // the dates dialog itself, confirmed with the dates typed (it stays open when the server refuses them)
    const auto typed = [this](const char* from, const char* to) {
        // The handler stands in for the form's own call: it checks that the lock is held, then
        // opens the real dates dialog with the arguments the form supplied and gives its result
        // back.
        return [this, from, to](TFattureLinks::Dialog which, QStringList& io) {
            EXPECT_EQ(which, TFattureLinks::Dialog::DateEC);
            EXPECT_EQ(locks(700), 1);
            // Installed just before the dialog opens and removed right after, so that it answers
            // this one dialog only.
            forms::TAttributeDialog::SetDriver([from, to](forms::TAttributeDialog& d) {
                auto* dates = qobject_cast<economic::TFormDlgDateEC*>(&d);
                EXPECT_NE(dates, nullptr);
                dates->EdtDataInizio->SetText(L(from));
                dates->EdtDataFine->SetText(L(to));
                // A refused confirmation returns false and is turned into 2, the same answer the
                // hook gives when nobody handles a dialog.
                return dates->Conferma() ? 1 : 2;
            });
            const int result = economic::TFormDlgDateEC::ShowForm(io[0], io[1], io[2], 8);
            forms::TAttributeDialog::SetDriver({});
            return result;
        };
    };
    onLink = typed("01/01/2026", "30/06/2026");
    form->Links->BtnEconomica->click();
    EXPECT_EQ(value(L("SELECT DTAINIZIO || ' ' || DTAFINE FROM CIFATTURE WHERE IDFATT = 700")), L("2026-01-01 2026-06-30"));
    EXPECT_EQ(form->Mode, L("RICERCA"));
    EXPECT_EQ(locks(700), 0);

    // dates the server refuses change nothing and still give the lock back
    errorsExpected = true;
    // The start lies after the end, which makes this the refused case.
    onLink = typed("01/07/2026", "30/06/2026");
    form->Links->BtnEconomica->click();
    EXPECT_EQ(value(L("SELECT DTAFINE FROM CIFATTURE WHERE IDFATT = 700")), L("2026-06-30"));
    EXPECT_EQ(form->Mode, L("RICERCA"));
    EXPECT_EQ(locks(700), 0);
}

TEST_F(FrmFattureLinkCommandsTest, AnOrderIsFulfilledByTheInvoiceAndKeepsNoLock)
{
    // The order is made on commitment 101, so this link is what brings it to the invoice's page of
    // orders.
    insert(L("CFFATFIN"), {{L("IDFATFIN"), 1}, {L("IDFATT"), 700}, {L("IDIMP"), 101}, {L("NUMDETTIMP"), 1}, {L("IDCREDDEB"), creditor.toLongLong()},
                           {L("IMPFIN"), qint64(30000)}});
    const db::CallResult made = call(L("pkMagazzino"), L("fnCMOrdiniNextVal"), {L("101"), L("1"), body->sessionText(), L("?")});
    ASSERT_EQ(made.result, 1) << made.errDiag.toStdString();
    // The "?" in the fourth place of the call is an output, so the new order's key is read at
    // index 3.
    const QString order = made.values.value(3);
    write("pkMagazzino", "fnCMDettOrdiniIns", {order, L("Carta"), L("2"), L("50,00"), L("100,00"), body->sessionText(), L("?")});
    write("pkMagazzino", "fnCMOrdiniUpd", {order, today(), L("Carta"), L("100,00"), L("N"), QString(), body->sessionText()});
    open(9);
    showStored(700);
    ASSERT_TRUE(tabShown(form->TSOrdini));
    form->PCFatture->setCurrentWidget(form->TSOrdini);
    ASSERT_EQ(iva->CMOrdini->recordCount(), 1);
    ASSERT_TRUE(form->Links->BtnEvasione->isEnabled());
    form->Links->BtnEvasione->click();
    // Fulfilling sets the flag and writes the invoice's key on the order, read here in one go as
    // "S 700".
    EXPECT_EQ(value(L("SELECT FLEVASO || ' ' || CAST(IDFATT AS VARCHAR(9)) FROM CMORDINI WHERE IDORDINE = ?"), {order.toLongLong()}), L("S 700"));
    // The order is locked only while the command runs. The same is checked after the undo, which
    // sets the flag back to "N".
    EXPECT_EQ(value(L("SELECT COUNT(*) FROM CFLOCKS WHERE TABELLA = 'CMORDINI'")), L("0"));
    form->Links->BtnAnnEvasione->click();
    EXPECT_EQ(value(L("SELECT FLEVASO FROM CMORDINI WHERE IDORDINE = ?"), {order.toLongLong()}), L("N"));
    EXPECT_EQ(value(L("SELECT COUNT(*) FROM CFLOCKS WHERE TABELLA = 'CMORDINI'")), L("0"));
}

// Every page of an invoice linked to a commitment and an order: each grid a clerk sees shows the
// captions of its columns, the keys of its rows hidden; the orders paid on a link read as the Part
// lists them.
TEST_F(FrmFattureLinkCommandsTest, EveryGridOfTheInvoiceShowsCaptionsNotColumnNames)
{
    insert(L("CFFATFIN"), {{L("IDFATFIN"), 1}, {L("IDFATT"), 700}, {L("IDIMP"), 101}, {L("NUMDETTIMP"), 1}, {L("IDCREDDEB"), creditor.toLongLong()},
                           {L("IMPFIN"), qint64(30000)}});
    // The order is created but not fulfilled: its presence is enough to fill the grids that are
    // looked at.
    const db::CallResult made = call(L("pkMagazzino"), L("fnCMOrdiniNextVal"), {L("101"), L("1"), body->sessionText(), L("?")});
    ASSERT_EQ(made.result, 1) << made.errDiag.toStdString();
    open(9);
    showStored(700);
    // The helper lists the columns that still show a bare name; an empty text means that no page
    // has one.
    EXPECT_EQ(corvan::testing::BareColumnTitlesOnEveryPage(form.get()).join(L(", ")), QString());
    form->PCFatture->setCurrentWidget(form->TSFinanziaria);
    QApplication::processEvents();
    // The model also carries the hidden key columns, so only the titles of visible columns are
    // collected.
    const QAbstractItemView* orders = form->Links->DBGridFatFinManRev;
    QStringList titles;
    for (int c = 0; c < orders->model()->columnCount(); ++c)
        if (!static_cast<const QTableView*>(orders)->isColumnHidden(c))
            titles << orders->model()->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(titles, (QStringList{L("Eser."), L("N°"), L("Data"), L("Oggetto"), L("Importo Coll.")}));
}

// The invoice form beside the inventory's registers, whose stored functions link assets to it.
class FrmFattureAssetsTest : public FrmFattureLinkCommandsTest {
protected:
    // The inventory's stored functions are registered on top of the parent's modules, before any
    // test of the suite calls them.
    static void SetUpTestSuite()
    {
        FrmFattureLinkCommandsTest::SetUpTestSuite();
        db::RegisterInventoryTablesDatabase();
        db::RegisterInventoryAssetsDatabase();
        db::RegisterRealEstateDatabase();
    }
};

// The inventory tab of a purchase shows, read only and by asset kind, the variations and the
// maintenances the invoice paid; another invoice's stay out; each page's link button opens its own
// register and its lists show what was linked there. A sale has no such pages.
TEST_F(FrmFattureAssetsTest, TheInventoryTabListsWhatTheInvoicePaidOnEachKindOfAsset)
{
    const QString s = body->sessionText();
    // Invoice 701 is the control: what is written for it must not appear under 700.
    storedInvoice(701, "A", {{L("IDSEZIVA"), 1}});
    write("PkInventTabBaseBis", "fnPITipiVariazIns", {L("Rivalutazione"), s, L("?")});
    write("PkInventTabBaseBis", "fnPITipiManutIns", {L("Riparazione"), s, L("?")});
    // The types were inserted just above, so the highest keys are theirs.
    const QString variationType = value(L("SELECT MAX(IDTIPOVARIAZ) FROM PITIPIVARIAZ")), worksType = value(L("SELECT MAX(IDTIPOMANUT) FROM PITIPIMANUT"));
    const QString asset = value(L("SELECT MIN(IDBENEMOBILE) FROM PIBENIMOBILI"));
    ASSERT_FALSE(asset.isEmpty()) << "the demo's movable assets";
    const db::CallResult draft = call(L("PkInventario"), L("fnPIFabbricatiChiave"), {s, L("?")});
    ASSERT_EQ(draft.result, 1) << draft.errDiag.toStdString();
    const QString building = draft.values.value(1);
    // the asset keys in their order: building, land, public work, road, movable asset
    const auto owners = [](const QString& buildingKey, const QString& movable) {
        return QStringList{buildingKey, QString(), QString(), QString(), movable};
    };
    const auto variation = [&](const QString& invoice, const char* amount) {
        write("PkInventarioBis", "fnPIVariazBeniIns",
              QStringList{QString()} + owners(QString(), asset) +
                  QStringList{variationType, invoice, L("15/03/2026"), L(amount), L("0,00"), L("2026"), QString(), L("F"), s, L("?")});
    };
    variation(L("700"), "250,00");
    variation(L("701"), "999,00");
    // An ordinary maintenance takes two calls: the head with asset and type, then a detail that
    // carries the invoice and the amount. The list is reused for the head's key once the head has
    // been written.
    QStringList ordinary = owners(QString(), asset) + QStringList{worksType, L("M"), L("6"), QString(), s, L("?")};
    write("PkInventario", "fnPIManutOrdIns", ordinary);
    ordinary = QStringList{value(L("SELECT MAX(IDMANUTORD) FROM PIMANUTORD"))};
    write("PkInventario", "fnPIDettManutOrdIns",
          ordinary + QStringList{QString(), QString(), creditor, L("700"), L("01/03/2026"), QString(), L("80,00"), QString(), s, L("?")});
    // An extraordinary maintenance names the invoice and the amount in a single row. It goes on
    // the building, so the movable and real estate pages each have something of their own.
    write("PkInventario", "fnPIManutStrIns",
          owners(building, QString()) + QStringList{worksType, QString(), QString(), QString(), L("700"), L("01/02/2026"), L("28/02/2026"),
                                                    L("1500,00"), L("0"), QString(), L("Tetto"), s, L("?")});

    // One text for each row, made of the visible cells joined with "|", so a check can also test
    // that cells are neighbours. A cell is cut at the first U+2021 character and taken whole when
    // it has none.
    const auto rows = [](const controls::TCVwwDBGrid* grid) {
        QStringList out;
        const QAbstractItemModel* m = grid->model();
        for (int r = 0; r < m->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < m->columnCount(); ++c)
                if (!static_cast<const QTableView*>(grid)->isColumnHidden(c))
                    cells << m->index(r, c).data().toString().section(QChar(0x2021), 0, 0);
            out << cells.join(L("|"));
        }
        return out;
    };
    const QString rights = L("1111110000000000001");
    open(9, rights);
    showStored(700);
    form->PCFatture->setCurrentWidget(form->TSInventario);
    // The page has just been made current; pending events are handled before visibility and rows
    // are read.
    QApplication::processEvents();
    TFattureLinks* links = form->Links;
    ASSERT_TRUE(links->PCInventario->isVisible());
    EXPECT_EQ(links->PCInventario->tabText(0), L("Beni Mobili"));
    EXPECT_EQ(links->PCInventario->tabText(1), L("Beni Immobili"));
    EXPECT_EQ(links->PCBeniImmobili->count(), 4);
    EXPECT_EQ(links->PCBeniImmobili->tabText(0), L("Fabricati"));
    EXPECT_EQ(links->Works[0].pages->tabText(2), L("Manutenzioni straordinarie"));

    // Number and code are read from the asset, so the check does not depend on which demo asset
    // came first.
    const QString number = value(L("SELECT PROGRINVENT FROM PIBENIMOBILI WHERE IDBENEMOBILE = ?"), {asset});
    const QString code = value(L("SELECT MATRICOLA FROM PIBENIMOBILI WHERE IDBENEMOBILE = ?"), {asset});
    const QStringList movable = rows(links->Works[0].variations);
    // `Works[0]` holds the movable assets and `Works[1]` the buildings. One row here means that
    // the 999,00 of invoice 701 was kept out.
    ASSERT_EQ(movable.size(), 1) << movable.join(L("; ")).toStdString();
    EXPECT_TRUE(movable[0].startsWith(number + L("|") + code + L("|"))) << movable[0].toStdString();
    EXPECT_TRUE(movable[0].contains(L("|Rivalutazione|"))) << movable[0].toStdString();
    EXPECT_TRUE(movable[0].contains(L("250,00"))) << movable[0].toStdString();
    EXPECT_FALSE(movable[0].contains(L("999,00")));
    const QStringList kept = rows(links->Works[0].ordinary);
    ASSERT_EQ(kept.size(), 1);
    EXPECT_TRUE(kept[0].contains(L("|Riparazione|M|6|"))) << kept[0].toStdString();
    EXPECT_TRUE(kept[0].contains(L("80,00"))) << kept[0].toStdString();
    EXPECT_TRUE(rows(links->Works[0].extraordinary).isEmpty());
    const QStringList works = rows(links->Works[1].extraordinary);
    ASSERT_EQ(works.size(), 1);
    // F700 is the number storedInvoice gives to purchase 700.
    EXPECT_TRUE(works[0].contains(L("|Riparazione|2026 / F700|"))) << works[0].toStdString();
    EXPECT_TRUE(works[0].contains(L("1.500,00"))) << works[0].toStdString();
    EXPECT_TRUE(works[0].endsWith(L("|Tetto"))) << works[0].toStdString();
    // Nothing was written for the other three kinds, so all their grids must be empty: a row here
    // would mean that an owner key was read from the wrong place.
    for (int k = 2; k < 5; ++k)
        for (const controls::TCVwwDBGrid* g : {links->Works[k].variations, links->Works[k].ordinary, links->Works[k].extraordinary})
            EXPECT_TRUE(rows(g).isEmpty()) << g->objectName().toStdString();
    EXPECT_EQ(corvan::testing::BareColumnTitlesOnEveryPage(form.get()).join(L(", ")), QString());

    // the register of real estate links a variation of the building: its list shows it
    onLink = [&](TFattureLinks::Dialog which, QStringList& io) {
        EXPECT_EQ(io.value(1), L("VISTE"));
        EXPECT_EQ(io.value(2), L("700"));
        // Only the real estate register writes a row; the movable one is confirmed without
        // writing, so its list must keep its single row.
        if (which == TFattureLinks::Dialog::GestBI)
            write("PkInventarioBis", "fnPIVariazBeniIns",
                  QStringList{QString()} + owners(building, QString()) +
                      QStringList{variationType, L("700"), L("01/03/2026"), L("40,00"), L("0,00"), L("2026"), QString(), L("F"), s, L("?")});
        return 1;
    };
    links->PCInventario->setCurrentWidget(links->TSBeniImmobili);
    links->BtnCollegaVarManBI->click();
    links->PCInventario->setCurrentWidget(links->TSBeniMobili);
    links->BtnCollegaVarManBM->click();
    EXPECT_EQ(asked, (QList<TFattureLinks::Dialog>{TFattureLinks::Dialog::GestBI, TFattureLinks::Dialog::GestBM}));
    // The building's list has gained the 40,00 variation, while the movable list was read again
    // without doubling its row.
    EXPECT_EQ(rows(links->Works[1].variations).size(), 1);
    EXPECT_EQ(rows(links->Works[0].variations).size(), 1);

    // another invoice shows only its own
    closeForm();
    open(9, rights);
    showStored(701);
    form->PCFatture->setCurrentWidget(form->TSInventario);
    QApplication::processEvents();
    // The same asset has a variation from each invoice; this time the 999,00 one is shown and the
    // 250,00 one is not.
    ASSERT_EQ(rows(form->Links->Works[0].variations).size(), 1);
    EXPECT_TRUE(rows(form->Links->Works[0].variations)[0].contains(L("999,00")));
    EXPECT_TRUE(rows(form->Links->Works[1].extraordinary).isEmpty());

    // a sale: the assets it disposed of, without the pages by kind
    closeForm();
    storedInvoice(702, "V");
    // Sale 702 is opened with the same rights, so the missing pages come from the side of the
    // invoice.
    open(10, rights);
    showStored(702);
    form->PCFatture->setCurrentWidget(form->TSInventario);
    QApplication::processEvents();
    EXPECT_FALSE(form->Links->PCInventario->isVisible());
}

// A schema name becomes part of the SQL text, because an identifier cannot be passed as a bound
// value. Anything but a plain name must therefore leave the query empty and the cost centre page
// hidden.
TEST_F(FrmFattureLinkCommandsTest, TheSiblingSchemaIsTakenOnlyAsAPlainIdentifier)
{
    // A name followed by a second statement, a name with a dot, and an empty one: three ways of
    // not being a single identifier.
    for (const char* schema : {"zorak; DROP TABLE CIFATTURE", "zorak.x", ""}) {
        // The option is replaced before each opening, and the form is closed at the end of each
        // round, so every value meets a newly made form and query.
        option("SCHEMAZORAK", L(schema));
        open(9);
        showStored(700);
        EXPECT_FALSE(form->PCFattDett->isTabVisible(form->PCFattDett->indexOf(form->TSCentriCosto))) << schema;
        EXPECT_TRUE(iva->CfDettFinPerCdCZorak->sql().isEmpty()) << schema;
        closeForm();
    }
    option("SCHEMAZORAK", L("ZORAK"));
    open(9);
    // The page is already there before any invoice is shown: the choice is made when the form is
    // set up.
    EXPECT_TRUE(form->PCFattDett->isTabVisible(form->PCFattDett->indexOf(form->TSCentriCosto)));
    EXPECT_TRUE(iva->CfDettFinPerCdCZorak->sql().contains(L("ZORAK.CGCENTRODICOSTO")));
}

} // namespace
