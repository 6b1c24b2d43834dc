// The detail-row dialog on the test host: nothing left to draw on, the amount proposed and capped
// from the chosen parent detail, the checks before writing, the Alert that stops an update, and
// the availability shown when a row is changed.

#include "values/Formats.h"
#include "base/MsgDlg.h"
#include "core/controls/CVCurrencyEdit.h"
#include "core/controls/CVEdit.h"
#include "creditors/FramCredDeb.h"
#include "core/controls/CVMemo.h"
#include "movements/FrmDlgImputazioni.h"
#include "movements/tests/MovementHost.h"
#include "core/controls/CVCalcButton.h"
#include "core/table/FrmLookUp.h"
#include "testing/DemoRows.h"

#include <QLabel>

using namespace corvan;
using namespace corvan::movements;
using namespace corvan::movements::testing;

namespace {

// The warning a refused confirmation ends with, whichever field is at fault; the tests compare it
// with the last box shown.
const QString kMandatory = QStringLiteral("Attenzione. Dati obbligatori non inseriti o errati");

// Runs the detail dialog against the five standard movements of the host. Amounts written through
// the host's helpers are Italian text such as 300,00, while the database columns read back hold
// cents, 30000.
class ImputazioniForm : public MovementHost {
protected:
    // The order matters: the base opens the body and its connection, then the demo movements go,
    // and only then are 101 to 501 inserted and locked.
    void SetUp() override
    {
        MovementHost::SetUp();
        // the test's own movements take numbers the demo's hold
        corvan::testing::ClearDemoMovements(body->connection());
        // The highest creditor id, against the host's subject, which is the lowest; the two differ
        // as long as the registry holds at least two creditors.
        other = value(S("SELECT MAX(IDCREDDEB) FROM CFANAGRCREDDEB"));
        standardMovements();
    }
    // Both drivers are static and hold lambdas that capture a test's locals by reference, so they
    // are emptied before the next test could call them.
    void TearDown() override
    {
        TFormDlgImputazioni::SetDriver({});
        table::SetLookUpDriver({});
        MovementHost::TearDown();
    }
    // Runs the dialog on the standard movement of the kind: 0 assessment, 1 collection order, 2
    // commitment, 3 liquidation, 4 payment order. numDett goes in as the detail to change and
    // comes back as the detail written. The tests expect 1 when a row was written and 2 when none
    // was.
    int run(int kind, const QString& mode, QString& numDett, TFormDlgImputazioni::Driver driver)
    {
        TFormDlgImputazioni::SetDriver(std::move(driver));
        return TFormDlgImputazioni::ShowForm(movementOf(kind), numDett, mode, kind);
    }

    QString other;
};

// Each chain is used up link by link with the same 100,00, so the collection order, the
// liquidation and the payment order have no parent detail with anything left. Kinds 0 and 2 are
// absent because assessments and commitments draw on no parent detail here.
TEST_F(ImputazioniForm, WithNothingLeftToDrawOnTheDialogIsNotShownAndReturns2)
{
    // every parent detail taken in full
    assessmentDetail(S("100,00"));
    // The first argument is the number of the parent detail, so a parent has to be written before
    // the detail that draws on it.
    collectionDetail(S("1"), S("100,00"));
    commitmentDetail(S("100,00"), subject);
    liquidationDetail(S("1"), S("100,00"));
    orderDetail(S("1"), S("100,00"));
    openExpenditure();
    openRevenue();
    const struct {
        int kind;
        const char *text, *caption;
    } cases[] = {
        {1, "Tutti i dettagli della reversale sono stati emessi", "Dettaglio Reversale"},
        {3, "Tutti i dettagli dell' impegno sono stati liquidati", "Dettaglio Liquidazione"},
        {4, "Tutti i dettagli della liquidazione sono stati mandati", "Dettaglio Mandato"},
    };
    for (const auto& c : cases) {
        // Emptied for each kind, so that the count of one below belongs to this run alone.
        boxes.clear();
        bool shown = false;
        // An arbitrary number that no detail here has; finding it unchanged afterwards shows that
        // the caller's variable was left alone.
        QString numDett = S("7");
        EXPECT_EQ(run(c.kind, S("INSERIMENTO"), numDett, [&](TFormDlgImputazioni&) { shown = true; return 1; }), 2) << c.kind;
        EXPECT_FALSE(shown) << c.kind;
        EXPECT_EQ(numDett, S("7"));
        ASSERT_EQ(boxes.count(), 1) << c.kind;
        EXPECT_EQ(boxes.last().text, S(c.text));
        EXPECT_EQ(boxes.last().caption, S(c.caption));
        EXPECT_EQ(boxes.last().icon, IconInfo);
    }
}

// Commitment detail 1 has 400,55 left and detail 2 has 250,00 less the 50,00 already liquidated,
// so 200,00. The driver walks the rows to see each proposal, then confirms the first row with its
// amount capped.
TEST_F(ImputazioniForm, ALiquidationDetailProposesWhatIsLeftToLiquidateAndTakesNoMore)
{
    commitmentDetail(S("400,55"), subject);
    commitmentDetail(S("250,00"), other);
    liquidationDetail(S("2"), S("50,00"));
    openExpenditure();
    QString numDett;
    QStringList proposed;
    const int result = run(3, S("INSERIMENTO"), numDett, [&](TFormDlgImputazioni& d) {
        TCVOraDataSet* list = spese->CfInsDettLiq;
        for (list->first(); !list->eof(); list->next()) {
            // The row change is called by hand after the cursor moves, so that the amount, its
            // maximum and the availability shown are those of the current row.
            d.DBGridDettLiqManRowChanged();
            const Amount left = list->fieldByName(S("DISPLIQ"))->asAmount();
            EXPECT_EQ(d.EdtImportoImp->GetAmount().cents(), left.cents());
            // The maximum is held in ten-thousandths, hence cents times 100: 400,55 is 40055 cents
            // and 4005500 here.
            EXPECT_EQ(d.EdtImportoImp->MaxValue4(), left.cents() * 100);
            EXPECT_EQ(d.DBDisp->text(), FormatCurrency(left));
            proposed << d.EdtImportoImp->GetText();
        }
        list->first();
        d.DBGridDettLiqManRowChanged();
        EXPECT_TRUE(d.PDettagli->isVisibleTo(&d));
        EXPECT_EQ(d.LDisp->text(), S("Disponibilita' a Liquidare : "));
        // more than is left is not taken
        d.EdtImportoImp->SetText(S("100000,00"));
        // The 100000,00 typed above comes back as the row's own availability, and that is the
        // amount the confirmation writes.
        EXPECT_EQ(d.EdtImportoImp->GetAmount().cents(), list->fieldByName(S("DISPLIQ"))->asAmount().cents());
        d.BtnConfermaClick();
        return d.result();
    });
    // Sorted because the test does not rely on the order in which the list gives its rows.
    proposed.sort();
    EXPECT_EQ(proposed, (QStringList{S("200,00"), S("400,55")}));
    ASSERT_EQ(result, 1) << (boxes.count() ? boxes.last().text.toStdString() : std::string());
    EXPECT_EQ(numDett, S("2"));
    // Holds whichever row came first. If it was the one of 400,55, then 40055 was written and
    // 20000 remains; if it was the other, 20000 was written and 40055 remains.
    EXPECT_EQ(cents(S("SELECT COALESCE(SUM(DISPLIQ), 0) FROM VWFRMCFDETTIMP WHERE IDIMP = 101")), 20000 + 40055 - cents(S("SELECT IMPINI FROM CFDETTLIQUIDAZIONI WHERE IDLIQ = 201 AND NUMDETTLIQ = 2")));
    // the caller's lists were refreshed: the new row is there, the detail taken in full is gone
    EXPECT_EQ(spese->CFDettLiq->recordCount(), 2);
}

// Only the cost centre, the creditor and the act text vary; the manager stays as the dialog
// proposes it. An empty cost centre is accepted, while an unknown one is refused.
TEST_F(ImputazioniForm, ACommitmentDetailNeedsAValidManagerCostCentreAndCreditor)
{
    openExpenditure();
    const QString costCentre = value(S("SELECT MIN(CODCDC) FROM CFCENTRIDICOSTORICAVO"));
    const struct {
        const char* what;
        QString cdc, creditor;
        bool accepted;
        bool blankAct = false;
    } cases[] = {
        {"unknown cost centre", S("9999"), subject, false},
        {"no cost centre", QString(), subject, true},
        {"a cost centre of the list", costCentre, subject, true},
        {"unknown creditor", QString(), S("999999"), false},
        {"blank act text", QString(), subject, false, true},
    };
    // Counts the accepted cases and doubles as the expected detail number, since commitment 101
    // starts without details and a refused case must not use up a number.
    int rows = 0;
    for (const auto& c : cases) {
        boxes.clear();
        QString numDett;
        const int result = run(2, S("INSERIMENTO"), numDett, [&](TFormDlgImputazioni& d) {
            EXPECT_EQ(d.windowTitle(), S("Gestione Imputazioni"));
            d.EdtLkCdc->SetText(c.cdc);
            d.FramCredDebDlgImp->EdtIdCredDeb->SetText(c.creditor);
            // Called by hand after the text is set; this is the step that reports a code missing
            // from the registry, before any confirmation.
            d.FramCredDebDlgImp->EdtIdCredDebChange();
            d.EdtImportoImp->SetText(S("10,00"));
            if (c.blankAct)
                d.EdtAttoImp->SetMLText(S("  "));
            // A refused confirmation leaves the dialog open, so it is cancelled here, which gives
            // the result 2 expected for refused cases.
            if (!d.BtnConfermaClick())
                d.BtnAnnullaClick();
            return d.result();
        });
        EXPECT_EQ(result, c.accepted ? 1 : 2) << c.what << (boxes.count() ? ": " + boxes.last().text.toStdString() : std::string());
        if (c.accepted) {
            ++rows;
            EXPECT_EQ(numDett, QString::number(rows)) << c.what;
            // COALESCE turns a missing cost centre into empty text, so the case without one
            // compares equal to its empty code.
            EXPECT_EQ(value(S("SELECT COALESCE(CODCDC, '') FROM CFDETTIMPEGNI WHERE IDIMP = 101 AND NUMDETTIMP = ?"), {rows}), c.cdc);
        } else {
            // an unknown code says so when it is left, then the confirmation refuses
            const bool unknown = c.creditor == S("999999");
            ASSERT_EQ(boxes.count(), unknown ? 2 : 1) << c.what;
            if (unknown)
                EXPECT_EQ(boxes.boxes().first().text, S("Il codice 999999 non è nell'anagrafica."));
            EXPECT_EQ(boxes.last().text, kMandatory);
            EXPECT_EQ(boxes.last().caption, S("Gestione Imputazioni"));
            EXPECT_EQ(boxes.last().icon, IconWarning);
        }
    }
    // Refused cases must leave nothing behind: five runs, two rows.
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM CFDETTIMPEGNI WHERE IDIMP = 101")).toInt(), rows);
}

// The look-up's driver notes the code the filter started with, then either picks a row or leaves.
// The dialog's field must then show the chosen code, or still hold what was typed.
TEST_F(ImputazioniForm, TheManagerAndCostCentreLookUpsStartFromTheCodeAndHandTheChoiceBack)
{
    openExpenditure();
    const QString costCentre = value(S("SELECT MAX(CODCDC) FROM CFCENTRIDICOSTORICAVO"));
    const struct {
        const char* what;
        const char* column;
        QString typed, chosen; // chosen empty: the look-up is left without a choice
    } cases[] = {
        {"manager chosen", "CODRESP", QString(), codResp},
        {"cost centre chosen", "CODCDC", QString(), costCentre},
        {"cost centre look-up left", "CODCDC", S("12"), QString()},
    };
    for (const auto& c : cases) {
        QString numDett;
        QString started;
        // Set again for each case because it captures that case and its started text by reference.
        table::SetLookUpDriver([&](table::TFrmLookUp& lookUp) {
            const table::TFilterField* f = lookUp.Filter().Find(S(c.column));
            started = f ? f->Value : QString();
            TDataSet* ds = lookUp.DataSet();
            // A code that is not in the list also ends as a rejection, so the field keeps its old
            // text and the check on the chosen code fails.
            return !c.chosen.isEmpty() && ds->locate(S(c.column), c.chosen) ? int(QDialog::Accepted) : int(QDialog::Rejected);
        });
        run(2, S("INSERIMENTO"), numDett, [&](TFormDlgImputazioni& d) {
            const bool manager = QLatin1String(c.column) == QLatin1String("CODRESP");
            controls::TCVEdit* edit = manager ? d.EdtLkResp : d.EdtLkCdc;
            edit->SetText(c.typed);
            // Read back rather than taken from the typed text, so that whatever the field itself
            // makes of it is part of the expected value.
            const QString before = edit->GetText();
            manager ? d.Label7Click() : d.LCDCClick();
            EXPECT_EQ(started, before) << c.what;
            EXPECT_EQ(edit->GetText().trimmed(), c.chosen.isEmpty() ? before : c.chosen) << c.what;
            d.BtnAnnullaClick();
            return d.result();
        });
    }
}

// The calculator works in ten-thousandths: 12,50 opens as 125000, and times 3 it returns to the
// field as 37,50.
TEST_F(ImputazioniForm, TheCalculatorOpensOnTheAmountAndWritesItsResultBack)
{
    openExpenditure();
    QString numDett;
    run(2, S("INSERIMENTO"), numDett, [&](TFormDlgImputazioni& d) {
        d.EdtImportoImp->SetText(S("12,50"));
        d.Calc->DropDown();
        EXPECT_EQ(d.Calc->Calculator()->Value4(), 125000);
        d.Calc->Calculator()->PressAll(S("*3="));
        EXPECT_EQ(d.EdtImportoImp->GetText(), S("37,50"));
        d.BtnAnnullaClick();
        return d.result();
    });
}

// Two confirmations in one run: the first, with another creditor, is refused because 100,00 of the
// detail is already liquidated; the second, with the original creditor, is written. The dialog
// must therefore stay usable after a refusal.
TEST_F(ImputazioniForm, ChangingALiquidatedDetailToAnotherCreditorIsStoppedByItsAlert)
{
    commitmentDetail(S("300,00"), subject);
    liquidationDetail(S("1"), S("100,00"));
    openExpenditure();
    QString numDett = S("1");
    // In MODIFICA, numDett names the row to load, here the 300,00 detail written above.
    const int result = run(2, S("MODIFICA"), numDett, [&](TFormDlgImputazioni& d) {
        EXPECT_TRUE(d.windowTitle().startsWith(S("Gestione dettaglio - ")));
        EXPECT_EQ(d.EdtImportoImp->GetText(), S("300,00"));
        d.FramCredDebDlgImp->EdtIdCredDeb->SetText(other);
        d.FramCredDebDlgImp->EdtIdCredDebChange();
        d.EdtImportoImp->SetText(S("350,00"));
        EXPECT_FALSE(d.BtnConfermaClick());
        // the same creditor passes, with the new amount
        d.FramCredDebDlgImp->EdtIdCredDeb->SetText(subject);
        d.FramCredDebDlgImp->EdtIdCredDebChange();
        EXPECT_TRUE(d.BtnConfermaClick());
        return d.result();
    });
    ASSERT_GE(boxes.count(), 1);
    EXPECT_TRUE(boxes.boxes().first().text.contains(S("liquidato"))) << boxes.boxes().first().text.toStdString();
    EXPECT_EQ(result, 1);
    EXPECT_EQ(numDett, S("1"));
    // The new amount goes in although part of the detail is liquidated: 350,00 still covers the
    // 100,00.
    EXPECT_EQ(cents(S("SELECT IMPINI FROM CFDETTIMPEGNI WHERE IDIMP = 101 AND NUMDETTIMP = 1")), 35000);
    EXPECT_EQ(value(S("SELECT IDCREDDEB FROM CFDETTIMPEGNI WHERE IDIMP = 101 AND NUMDETTIMP = 1")), subject);
}

// The most a changed row may take is what is left on the parent plus what the row already holds:
// 200,00 and 100,00 make 300,00. One cent more is refused, and exactly 300,00 passes.
TEST_F(ImputazioniForm, ChangingALiquidationDetailShowsTheMostItMayTake)
{
    commitmentDetail(S("300,00"), subject);
    liquidationDetail(S("1"), S("100,00"));
    openExpenditure();
    QString numDett = S("1");
    const int result = run(3, S("MODIFICA"), numDett, [&](TFormDlgImputazioni& d) {
        EXPECT_EQ(d.LDisp->text(), S("Importo massimo a liquidare : "));
        EXPECT_EQ(d.DBDisp->text(), FormatCurrency(Amount::fromCents(30000)));
        EXPECT_FALSE(d.PDettagli->isVisibleTo(&d));
        EXPECT_FALSE(d.FramCredDebDlgImp->EdtIdCredDeb->isEnabled());
        d.EdtImportoImp->SetText(S("300,01"));
        EXPECT_FALSE(d.BtnConfermaClick()); // shown, not enforced: the stored function refuses
        d.EdtImportoImp->SetText(S("300,00"));
        d.BtnConfermaClick();
        return d.result();
    });
    EXPECT_EQ(result, 1) << (boxes.count() ? boxes.last().text.toStdString() : std::string());
    ASSERT_GE(boxes.count(), 1);
    EXPECT_TRUE(boxes.boxes().first().text.contains(S("disponibili € 300,00"))) << boxes.boxes().first().text.toStdString();
    // The full 300,00 is now liquidated, so nothing is left on the commitment detail.
    EXPECT_EQ(cents(S("SELECT DISPLIQ FROM VWFRMCFDETTIMP WHERE IDIMP = 101 AND NUMDETTIMP = 1")), 0);
}

} // namespace
