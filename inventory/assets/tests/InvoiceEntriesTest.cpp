// The asset record as the inventory's data module computes it, and the two dialogs of the invoice
// form: an asset prepared from a purchase invoice, and one disposed of, fully or in part, by a sale.

#include "core/controls/CVCurrencyEdit.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVMemo.h"
#include "core/controls/CVDBDateTime.h"
#include "core/controls/CVwwDBGrid.h"
#include "inventory/assets/FrmDMInventario.h"
#include "inventory/assets/FrmDMPatrimonio.h"
#include "inventory/assets/FrmDlgBM.h"
#include "inventory/assets/FrmDlgCessBM.h"
#include "inventory/assets/tests/InventoryHost.h"
#include "testing/ScriptedResponder.h"

#include <QPushButton>
#include <QSpinBox>

using namespace corvan;
using namespace corvan::inventory;

namespace {

// Checks the asset query's computed columns, then plays the user in the two invoice dialogs. A
// driver set beforehand is handed the open dialog by ShowForm, fills its fields, confirms or
// cancels, and returns the dialog's result: 1 after a confirmation, 2 after "Annulla". The outcome
// is then read back from the tables and not from the dialog, which is gone by that time. Assets
// and the invoice 9701 come from the host, so its SetUp has to run first. The drivers belong to
// the dialog classes and outlive a test, so they are emptied after it.
class InvoiceEntriesTest : public corvan::inventory::testing::InventoryHost {
protected:
    void TearDown() override
    {
        // The drivers capture the test's local variables by reference, so one left in place would
        // point at dead variables when a later test opens the dialog.
        TFormDlgBM::SetDriver({});
        TFormDlgCessBM::SetDriver({});
        InventoryHost::TearDown();
    }
};

TEST_F(InvoiceEntriesTest, TheAssetRecordComputesItsCurrentQuantityResidualValueAndInvoiceDescription)
{
    // Both assets start equal, 3 units at 100,00, so each difference between the two cases comes
    // from the rows inserted for the second.
    const QString plain = savedAsset(1, 3);
    const QString used = savedAsset(2, 3);
    const qint64 u = used.toLongLong();
    // disposals of both kinds, variations and depreciation rows booked and not
    insert(S("PIBENIMOBCESSAZ"), { { S("IDBENEMOBCESSAZ"), 9711 }, { S("IDBENEMOBILE"), u }, { S("QUANTITA"), 2 }, { S("FLTIPO"), S("F") } });
    // With 2 units out under kind F and 1 under kind A, the two ways of counting differ: 3 − 2 = 1
    // for F alone, 3 − 2 − 1 = 0 for both.
    insert(S("PIBENIMOBCESSAZ"), { { S("IDBENEMOBCESSAZ"), 9712 }, { S("IDBENEMOBILE"), u }, { S("QUANTITA"), 1 }, { S("FLTIPO"), S("A") } });
    insert(S("PITIPIVARIAZ"), { { S("IDTIPOVARIAZ"), 1 }, { S("DESTIPOVARIAZ"), S("Rivalutazione") } });
    insert(S("PIVARIAZBENI"), { { S("IDVARIAZBENE"), 9721 }, { S("IDBENEMOBILE"), u }, { S("IDTIPOVARIAZ"), 1 }, { S("IMPVARVALORE"), qint64(5000) },
                                  { S("IMPVARAMMORT"), qint64(0) }, { S("FLTIPOVARIAZ"), S("A") } });
    // The booked rows add up to 7000 + 5000 = 12000 cents. The unbooked 999 is there to be left
    // out: counting it would give 12999.
    for (auto [id, year, amount, booked] : { std::tuple { 9731, 2026, 7000, "S" }, { 9732, 2027, 5000, "S" }, { 9733, 2028, 999, "N" } })
        insert(S("PIPIANIAMMORT"), { { S("IDPIANOAMMORT"), id }, { S("IDBENEMOBILE"), u }, { S("ANNOAMMORT"), year }, { S("IMPAMMORT"), qint64(amount) },
                                       { S("FLCONTABIL"), S(booked) } });

    TDMInventario dm(&session);
    const struct {
        const char* name;
        QString key;
        qint64 total, current, residual;
        int quantity, quantityAll;
        bool booked;
        qint64 bookedCents;
    } cases[] = {
        // unit 100,00 × 3, nothing on it
        { "an asset with no rows", plain, 30000, 30000, 30000, 3, 3, false, 0 },
        // 300,00 + variation 50,00 − booked 120,00, for the one unit of three not out ("Valore Residuo" 76,67); kind F counted by
        // the card, both kinds by the print
        { "an asset with disposals, variations and plan rows", used, 30000, 30000, 7667, 1, 0, true, 12000 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (TCVOraQuery* q : { dm.PIAllBeniMobili, dm.PIBeniMobili }) {
            // The query is closed before its filter changes and opened again after, so that the
            // fields read below belong to this case's asset.
            q->close();
            q->setFilterSql(S("b.IDBENEMOBILE = ") + QString::number(c.key.toLongLong()));
            q->open();
            ASSERT_FALSE(q->isEmpty());
            EXPECT_EQ(q->fieldByName(S("IMPTOTALE"))->asAmount(), Amount::fromCents(c.total));
            // For the second asset 30000 + 5000 − 12000 = 23000 cents, of which one unit in three
            // is 7666,67, rounded to 7667. Both queries must give this figure, although the second
            // one shows a current quantity of 0: the residual value counts disposals of kind F in
            // either.
            EXPECT_EQ(q->fieldByName(S("IMPATTUALE"))->asAmount(), Amount::fromCents(c.residual));
            // Without booked depreciation the column is null, not zero, so the amount is compared
            // only where rows were booked.
            EXPECT_EQ(q->fieldByName(S("IMPAMMCONTAB"))->isNull(), !c.booked);
            if (c.booked)
                EXPECT_EQ(q->fieldByName(S("IMPAMMCONTAB"))->asAmount(), Amount::fromCents(c.bookedCents));
        }
        EXPECT_EQ(dm.PIAllBeniMobili->fieldByName(S("QTAATTUALE"))->asInteger(), c.quantity);
        EXPECT_EQ(dm.PIBeniMobili->fieldByName(S("QTAATTUALE"))->asInteger(), c.quantityAll);
    }

    dm.CIFatture->open();
    ASSERT_TRUE(dm.CIFatture->locate(S("IDFATT"), 9701));
    const QString description = dm.CIFatture->fieldByName(S("DESFATT"))->asString();
    // The stored date 2012-03-15 and the 123456 cents of the host's invoice appear in Italian
    // form. Only the beginning is compared, so text after the amount doesn't matter.
    EXPECT_TRUE(description.startsWith(S("Fattura N° 7 del 15/03/2012 Importo : 1.234,56"))) << description.toStdString();

    const std::pair<const char*, const char*> states[] = { { "P", "Predisposto" }, { "I", "In Inventario" }, { "A", "In Attesa di Cessazione" },
        { "F", "Fuori Inventario" }, { "X", "" } };
    // The last pair is a code outside the four states, which has to give an empty text.
    for (const auto& [code, text] : states)
        EXPECT_EQ(TDMInventario::StateText(S(code)), S(text)) << code;
}

TEST_F(InvoiceEntriesTest, APurchaseInvoicePreparesAnAssetAndAbandoningItLeavesNoRow)
{
    corvan::testing::ScriptedResponder responder;
    QString prepared;
    TFormDlgBM::SetDriver([&](TFormDlgBM& d) {
        // The dialog already shows the new asset's key when it opens. It is kept here because the
        // checks after the dialog closes need it to find the row.
        prepared = d.EdtNumBene->GetText();
        EXPECT_FALSE(prepared.isEmpty());
        // The apostrophe shows that the serial number reaches the table unchanged, as the query on
        // MATRICOLA below confirms.
        d.EdtMatricola->SetText(S("X'1"));
        d.EdtLkpTipoBene->SetLookupValue(S("1"));
        d.EdtDesBene->SetMLText(S("Sedia"));
        d.EdtCategoria->SetText(S("1"));
        d.EdtClasse->SetText(S("1"));
        d.EdtQta->setValue(4);
        d.EdtImpUni->SetText(S("25,50"));
        // The total follows the quantity and the unit amount before anything is confirmed: 4 ×
        // 25,50 = 102,00, or 10200 cents, the figure the table must hold afterwards.
        EXPECT_EQ(d.EdtTotale->GetAmount(), Amount::fromCents(10200));
        d.BtnConferma->click();
        return d.result();
    });
    QString last;
    EXPECT_EQ(TFormDlgBM::ShowForm(S("9701"), last, subject), 1);
    EXPECT_EQ(stateOf(prepared), S("P"));
    EXPECT_EQ(value(S("SELECT IMPTOTALE FROM PIBENIMOBILI WHERE IDBENEMOBILE = ?"), { prepared.toLongLong() }), S("10200"));
    EXPECT_EQ(value(S("SELECT MATRICOLA FROM PIBENIMOBILI WHERE IDBENEMOBILE = ?"), { prepared.toLongLong() }), S("X'1"));
    // The link to the invoice is kept in the asset's origin row, which holds both the invoice's
    // key and its description.
    EXPECT_EQ(value(S("SELECT IDFATT FROM PIBENIMOBPROVEN WHERE IDBENEMOBILE = ?"), { prepared.toLongLong() }), S("9701"));
    EXPECT_TRUE(value(S("SELECT DESFATT FROM PIBENIMOBPROVEN WHERE IDBENEMOBILE = ?"), { prepared.toLongLong() }).startsWith(S("Fattura N° 7")));
    EXPECT_EQ(locksOf(prepared), 0);

    // a refused preparation keeps the dialog and what was typed; "Annulla" then removes the row
    QString abandoned;
    TFormDlgBM::SetDriver([&](TFormDlgBM& d) {
        abandoned = d.EdtNumBene->GetText();
        d.EdtMatricola->SetText(S("Y2"));
        d.EdtQta->setValue(2);
        // Conferma is called directly, and not through the button, to see its answer: false on a
        // refusal, with the result still 0, meaning that the dialog is not yet decided.
        EXPECT_FALSE(d.Conferma());
        EXPECT_EQ(d.result(), 0);
        EXPECT_EQ(d.EdtMatricola->GetText(), S("Y2"));
        EXPECT_EQ(d.EdtQta->value(), 2);
        d.BtnAnnulla->click();
        return d.result();
    });
    EXPECT_EQ(TFormDlgBM::ShowForm(S("123456"), last, subject), 2);
    EXPECT_GE(responder.count(), 1) << "the server's refusal was shown";
    // The key was shown by the dialog before it was cancelled, so a count of 0 proves that nothing
    // stays behind under it.
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM PIBENIMOBILI WHERE IDBENEMOBILE = ?"), { abandoned.toLongLong() }), S("0"));
}

TEST_F(InvoiceEntriesTest, ASaleInvoiceDisposesOfAnAssetFullyOrInPartAndReleasesItsLock)
{
    corvan::testing::ScriptedResponder responder;
    const struct {
        const char* name;
        int quantity, disposed;
        const char* state;
    } cases[] = {
        { "all of it", 3, 3, "F" },
        { "part of it: the rest stays in the inventory", 3, 1, "I" },
    };
    // Raised before each asset is saved, so the three assets are numbered 11, 12 and 13 and don't
    // collide.
    int number = 10;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString key = savedAsset(++number, c.quantity);
        TFormDlgCessBM::SetDriver([&](TFormDlgCessBM& d) {
            TDataSet* list = d.DBGrid->DataSource()->dataSet();
            // ShowForm receives the invoice alone; the asset to dispose of is the row on which the
            // grid's list stands.
            EXPECT_TRUE(list->locate(S("IDBENEMOBILE"), key.toLongLong()));
            d.EdtQta->setValue(c.disposed);
            d.EdtData->SetText(S("10/06/2026"));
            d.EdtMotivo->SetText(S("1"));
            d.BtnConferma->click();
            return d.result();
        });
        EXPECT_EQ(TFormDlgCessBM::ShowForm(S("9701")), 1);
        // Disposing of 3 out of 3 takes the asset to "F", while 1 out of 3 leaves 2 units and the
        // state "I".
        EXPECT_EQ(stateOf(key), S(c.state));
        EXPECT_EQ(value(S("SELECT IDFATT FROM PIBENIMOBCESSAZ WHERE IDBENEMOBILE = ?"), { key.toLongLong() }), S("9701"));
        EXPECT_EQ(locksOf(key), 0) << "released after the insertion";
    }

    // a refused disposal (no date) keeps the dialog open and no lock behind; "Annulla" closes it
    const QString key = savedAsset(++number, 2);
    TFormDlgCessBM::SetDriver([&](TFormDlgCessBM& d) {
        d.DBGrid->DataSource()->dataSet()->locate(S("IDBENEMOBILE"), key.toLongLong());
        d.EdtQta->setValue(1);
        EXPECT_FALSE(d.Conferma());
        // Checked while the dialog is still open, so it is the refusal itself that has to leave no
        // lock, not the closing.
        EXPECT_EQ(locksOf(key), 0);
        d.BtnAnnulla->click();
        return d.result();
    });
    EXPECT_EQ(TFormDlgCessBM::ShowForm(S("9701")), 2);
    EXPECT_EQ(stateOf(key), S("I"));

    // nothing to choose: a message, and no call with an empty key
    exec(S("UPDATE PIBENIMOBILI SET CODSTATO = 'F'"), {});
    // The refusal above may have left messages in the responder, and the count below must cover
    // this dialog alone.
    responder.clear();
    TFormDlgCessBM::SetDriver([&](TFormDlgCessBM& d) {
        EXPECT_TRUE(d.BeneScelto().isEmpty());
        EXPECT_FALSE(d.Conferma());
        d.Annulla();
        return d.result();
    });
    EXPECT_EQ(TFormDlgCessBM::ShowForm(S("9701")), 2);
    // Exactly one message: a refusal from the server on top of the dialog's own would make it two.
    ASSERT_EQ(responder.count(), 1);
    EXPECT_EQ(responder.last().text, S("Selezionare il bene da cessare."));
}

} // namespace
