// The payments dialog of an invoice: its controls in each mode, a payment by hand inserted, modified
// and deleted, the mandatory date and amount checked before the server, a payment made by an order
// that cannot be modified, and a refused insert that keeps what was typed.

#include "base/MsgDlg.h"
#include "core/controls/CVCurrencyEdit.h"
#include "core/controls/CVDBDateTime.h"
#include "core/controls/CVMemo.h"
#include "core/controls/CVwwDBGrid.h"
#include "core/data/DataSetModel.h"
#include "invoices/FrmDlgPag.h"
#include "invoices/tests/InvoiceDialogHost.h"
#include "testing/DemoRows.h"

#include <QPushButton>

using namespace corvan;
using corvan::invoices::TFormDlgPag;

namespace {

// Purchase invoice 900 of 122,00, paid 22,00 by payment order 301.
class FrmDlgPagTest : public corvan::invoices::testing::InvoiceDialogHost {
protected:
    // The order matters: the demo movements are cleared first, then the standard ones are made,
    // and only then can the payment name order 301.
    void SetUp() override
    {
        InvoiceDialogHost::SetUp();
        // the test's own movements take numbers the demo's hold
        corvan::testing::ClearDemoMovements(body->connection());
        standardMovements();
        storedInvoice(900, "A");
        // IDMAND is what makes this a payment by order; one recorded by hand has it null. Amounts
        // are in cents, 2200 for 22,00.
        insert(S("CFFATFIN"), {{S("IDFATFIN"), 1}, {S("IDFATT"), 900}, {S("IDMAND"), 301}, {S("NUMDETTMAND"), 1}, {S("CODDIVISA"), 0},
                               {S("IMPFIN"), qint64(2200)}, {S("DTAPAG"), S("2026-03-10")}, {S("IMPPAG"), qint64(2200)}});
        showInvoice(900);
    }
    // As ShowForm returns only when the dialog closes, the driver is set first and `act` must end
    // with "Chiudi", which gives 1.
    int show(std::function<void(TFormDlgPag&)> act)
    {
        drive<TFormDlgPag>(std::move(act));
        return TFormDlgPag::ShowForm(S("Pagamenti della fattura"), QString(), QString(), S("900"));
    }
    // Which of grid, edits, Inserisci, Modifica, Cancella, Conferma, Annulla, Chiudi are enabled.
    static QString enabled(TFormDlgPag& d)
    {
        // Nine digits, the amount last because it is asked through its own IsEnabled().
        // "101000010" reads: grid, Inserisci and Chiudi on, everything else off.
        QString out;
        for (QWidget* w : {static_cast<QWidget*>(d.DBGrid), static_cast<QWidget*>(d.EdtData), static_cast<QWidget*>(d.BtnInserisci),
                           static_cast<QWidget*>(d.BtnModifica), static_cast<QWidget*>(d.BtnCancella), static_cast<QWidget*>(d.BtnConferma),
                           static_cast<QWidget*>(d.BtnAnnulla), static_cast<QWidget*>(d.BtnChiudi)})
            out += w->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
        return out + (d.EdtImpPag->IsEnabled() ? S("1") : S("0"));
    }
    // Rows ordered by key, so payment 1 comes before a new one; a new key cannot be foreseen and
    // reads "new", and a missing order reads "-". IMPPAG comes before IMPFIN.
    QString payments()
    {
        // a payment recorded here takes the next key of the links, which the demo body's links have raised
        return rows(S("SELECT CASE WHEN IDFATFIN = 1 THEN '1' ELSE 'new' END, COALESCE(CAST(IDMAND AS VARCHAR(10)), '-'), DTAPAG, IMPPAG, "
                      "IMPFIN FROM CFFATFIN WHERE IDFATT = ? ORDER BY IDFATFIN"),
                    S("900"));
    }
    static void pickRow(TFormDlgPag& d, const char* idFatFin) { ASSERT_TRUE(d.DBGrid->DataSource()->dataSet()->locate(S("IDFATFIN"), S(idFatFin))); }
};

TEST_F(FrmDlgPagTest, ShowsTheFirstPaymentAndAnOrdersPaymentCannotBeModified)
{
    const int result = show([&](TFormDlgPag& d) {
        EXPECT_EQ(d.windowTitle(), S("Pagamenti della fattura"));
        EXPECT_EQ(d.Mode(), S("RICERCA"));
        EXPECT_EQ(d.DBGrid->model()->rowCount(), 1);
        EXPECT_EQ(d.MDesMov->GetMLText(), S("Mandato n. 1/2026"));
        EXPECT_EQ(d.EdtData->GetText(), S("10/03/2026"));
        EXPECT_EQ(d.EdtImpPag->GetText(), S("22,00"));
        // grid, edits, Inserisci, Modifica, Cancella, Conferma, Annulla, Chiudi, amount
        EXPECT_EQ(enabled(d), S("101000010")) << "made by an order: no Modifica";
        // The handler is called directly because click() does nothing on a disabled button: the
        // handler too must refuse a payment made by an order.
        d.BtnModificaClick();
        EXPECT_EQ(d.Mode(), S("RICERCA"));
        d.BtnChiudi->click();
    });
    EXPECT_EQ(result, 1);
    EXPECT_FALSE(iva->CfPagamenti->active()) << "closed with the dialog";
}

// One payment followed through its whole life in a single dialog, each step starting from the mode
// and values the previous one left. The box counts run on through the test: two warnings, then two
// questions.
TEST_F(FrmDlgPagTest, InsertsModifiesAndDeletesAPaymentByHand)
{
    show([&](TFormDlgPag& d) {
        d.BtnInserisci->click();
        EXPECT_EQ(d.Mode(), S("INSERIMENTO"));
        // While inserting, the grid and Chiudi are off, so the only ways out are Conferma and
        // Annulla.
        EXPECT_EQ(enabled(d), S("010001101"));
        EXPECT_TRUE(d.EdtData->IsEmpty());
        EXPECT_EQ(d.EdtImpPag->GetAmount(), Amount());
        // both values are required, checked before the server
        const struct {
            // Each case lacks one value only, so that each check is proved by itself; an amount of
            // zero counts as missing.
            const char *date, *amount;
        } missing[] = {{"", "50,00"}, {"15/03/2026", "0"}};
        for (const auto& m : missing) {
            d.EdtData->SetText(S(m.date));
            d.EdtImpPag->SetText(S(m.amount));
            const int before = boxes.count();
            d.BtnConferma->click();
            ASSERT_EQ(boxes.count(), before + 1);
            EXPECT_EQ(boxes.last().caption, S("Pagamenti della fattura"));
            EXPECT_EQ(boxes.last().text, S("Errore : campi obbligatori errati o non inseriti"));
            EXPECT_EQ(boxes.last().icon, int(IconWarning));
            EXPECT_EQ(d.Mode(), S("INSERIMENTO"));
        }
        // Neither refusal wrote anything.
        EXPECT_EQ(payments(), S("1 301 2026-03-10 2200 2200"));
        // The date is still the 15/03/2026 of the second case, so the amount alone completes the
        // payment.
        d.EdtImpPag->SetText(S("50,00"));
        d.BtnConferma->click();
        EXPECT_EQ(boxes.count(), 2);
        EXPECT_EQ(d.Mode(), S("RICERCA"));
        EXPECT_EQ(d.DBGrid->model()->rowCount(), 2);
        EXPECT_EQ(d.EdtImpPag->GetText(), S("50,00")) << "the new payment shown";
        EXPECT_EQ(d.MDesMov->GetMLText(), S("Pagamento diretto"));
        // Modifica is on now, as no order made this payment. Cancella stays off until "MODIFICA".
        EXPECT_EQ(enabled(d), S("101100010"));

        d.BtnModifica->click();
        EXPECT_EQ(d.Mode(), S("MODIFICA"));
        EXPECT_EQ(enabled(d), S("010111101"));
        d.EdtImpPag->SetText(S("60,00"));
        d.BtnConferma->click();
        EXPECT_EQ(d.Mode(), S("RICERCA"));
        EXPECT_EQ(d.EdtImpPag->GetText(), S("60,00"));
        // The change reaches both IMPPAG and IMPFIN, and the order's payment is untouched.
        EXPECT_EQ(payments(), S("1 301 2026-03-10 2200 2200; new - 2026-03-15 6000 6000"));

        // Answers are queued before the questions and used in order: No for the first Cancella,
        // Yes for the second.
        boxes.push(ResultNo);
        boxes.push(ResultYes);
        // Cancella is enabled only in "MODIFICA", so the payment is taken into that mode first.
        d.BtnModifica->click();
        d.BtnCancella->click();
        ASSERT_EQ(boxes.count(), 3);
        EXPECT_EQ(boxes.last().text, S("Confermi la cancellazione ?"));
        EXPECT_EQ(boxes.last().icon, int(IconDel));
        EXPECT_EQ(d.Mode(), S("MODIFICA")) << "answered No";
        d.BtnCancella->click();
        EXPECT_EQ(d.Mode(), S("RICERCA"));
        // After a deletion the edits are left empty, although the grid still has the order's
        // payment.
        EXPECT_TRUE(d.EdtData->IsEmpty());
        EXPECT_EQ(d.DBGrid->model()->rowCount(), 1);
        d.BtnChiudi->click();
    });
    EXPECT_EQ(boxes.count(), 4);
    EXPECT_EQ(payments(), S("1 301 2026-03-10 2200 2200"));
}

// The 5,00 typed is dropped, the row's 22,00 returns, and the commands are again those of a
// payment made by an order.
TEST_F(FrmDlgPagTest, AnnullaGoesBackToTheRowShown)
{
    show([&](TFormDlgPag& d) {
        d.BtnInserisci->click();
        d.EdtImpPag->SetText(S("5,00"));
        d.BtnAnnulla->click();
        EXPECT_EQ(d.Mode(), S("RICERCA"));
        EXPECT_EQ(d.EdtImpPag->GetText(), S("22,00"));
        EXPECT_EQ(enabled(d), S("101000010"));
        d.BtnChiudi->click();
    });
    EXPECT_EQ(payments(), S("1 301 2026-03-10 2200 2200"));
}

// A cancelled invoice takes no payment: the server refuses, the dialog keeps the values and the mode.
TEST_F(FrmDlgPagTest, ARefusedInsertKeepsWhatWasTyped)
{
    // Written straight to the table after SetUp has shown the invoice, so the refusal comes from
    // the server when the payment is confirmed.
    db::RunInTransaction(body->connection(), [](db::SqlRunner& sql) { sql.exec(S("UPDATE CIFATTURE SET DTAANN = '2026-03-20' WHERE IDFATT = 900")); });
    show([&](TFormDlgPag& d) {
        d.BtnInserisci->click();
        d.EdtData->SetText(S("21/03/2026"));
        d.EdtImpPag->SetText(S("10,00"));
        d.BtnConferma->click();
        // One box only, the server's refusal: date and amount are both filled, so the dialog's own
        // check raises none.
        ASSERT_EQ(boxes.count(), 1);
        EXPECT_TRUE(boxes.last().text.contains(S("annullata"))) << boxes.last().text.toStdString();
        EXPECT_EQ(d.Mode(), S("INSERIMENTO"));
        EXPECT_EQ(d.EdtData->GetText(), S("21/03/2026"));
        EXPECT_EQ(d.EdtImpPag->GetText(), S("10,00"));
        // Annulla comes first because Chiudi is disabled while inserting, and the refusal left the
        // dialog in that mode.
        d.BtnAnnulla->click();
        d.BtnChiudi->click();
    });
    EXPECT_EQ(payments(), S("1 301 2026-03-10 2200 2200"));
}

} // namespace
