// The VAT rate row of an invoice: the tax the rate gives (to the cent, half away from zero), the
// difference of a tax typed by hand, the row inserted and modified in the working copy, and a refused
// write that keeps what was typed.

#include "core/controls/CVCurrencyEdit.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVStatusBar.h"
#include "invoices/FrmDlgDettAliq.h"
#include "invoices/tests/InvoiceDialogHost.h"

#include <QPushButton>

using namespace corvan;
using corvan::invoices::TFormDlgDettAliq;

namespace {

// Each test works on a fresh invoice whose rate rows are opened before the dialog. show arms the
// typing and clicks, runs the dialog in insert or modify mode and returns 1 for Conferma or 2 for
// Annulla. What was really written is then read back from the working table with lines, apart from
// what the fields displayed. After a write made outside the dialog, the rows have to be opened
// again before a modification.
class FrmDlgDettAliqTest : public corvan::invoices::testing::InvoiceDialogHost {
protected:
    void SetUp() override
    {
        InvoiceDialogHost::SetUp();
        id = newInvoice();
        openRows(id);
    }
    // The actions must be armed before ShowForm, which returns only after they have closed the
    // dialog.
    int show(const char* mode, std::function<void(TFormDlgDettAliq&)> act)
    {
        drive<TFormDlgDettAliq>(std::move(act));
        return TFormDlgDettAliq::ShowForm(id, S(mode));
    }
    // Amounts are stored in cents, in the order rate, taxable, tax, difference: "22 10000 2201 1"
    // is 22 % on 100,00 with a tax of 22,01, one cent over the computed 22,00.
    QString lines() { return rows(S("SELECT IDALIQ, IMPONIBILE, IMPOSTA, VALSCARTO FROM CIFATTALIQTMP WHERE IDFATT = ? ORDER BY IDALIQ"), id); }
    QString id;
};

TEST_F(FrmDlgDettAliqTest, TheTaxFollowsTheRateAndTheTaxableAndTheDifferenceATaxTypedByHand)
{
    // The rounding cases: 22 % of 33,33 is 7,3326 and gives 7,33; 22 % of 0,75 is 0,165 and gives
    // 0,17, with the sign mirrored below zero; 10 % of 33,35 is 3,335 and gives 3,34. A missing or
    // unknown rate gives a tax of zero.
    const struct {
        const char* name;
        const char* code;
        const char* taxable;
        const char* typed; // a tax typed over the computed one
        const char* tax;
        const char* difference;
    } cases[] = {
        {"22 % of 100,00", "22", "100,00", nullptr, "22,00", "0,00"},
        {"a cent typed over", "22", "100,00", "22,01", "22,01", "0,01"},
        {"a cent typed under", "22", "100,00", "21,99", "21,99", "-0,01"},
        {"rounded to the cent", "22", "33,33", nullptr, "7,33", "0,00"},
        {"a half cent goes away from zero", "22", "0,75", nullptr, "0,17", "0,00"},
        {"also below zero", "22", "-0,75", nullptr, "-0,17", "0,00"},
        {"another rate", "10", "33,35", nullptr, "3,34", "0,00"},
        {"a rate that does not exist", "999", "100,00", nullptr, "0,00", "0,00"},
        {"no rate", "", "100,00", nullptr, "0,00", "0,00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        show("INSERIMENTO", [&](TFormDlgDettAliq& d) {
            d.EdtCodIva->SetText(S(c.code));
            d.EdtImponibile->SetText(S(c.taxable));
            // Typed last, because a change of the taxable computes the tax afresh and would
            // overwrite it.
            if (c.typed)
                d.EdtImposta->SetText(S(c.typed));
            EXPECT_EQ(d.EdtImposta->GetText(), S(c.tax));
            // The difference is the typed tax less the computed one: 21,99 against 22,00 gives
            // -0,01. It stays 0,00 while the tax is the computed one.
            EXPECT_EQ(d.EdtScarto->GetText(), S(c.difference));
            d.BtnAnnulla->click();
        });
    }
    // Every case ended with Annulla, so none may have left a row.
    EXPECT_TRUE(lines().isEmpty());
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

TEST_F(FrmDlgDettAliqTest, ChoosingTheRateInTheComboWritesItsCodeAndTheTax)
{
    show("INSERIMENTO", [&](TFormDlgDettAliq& d) {
        d.EdtImponibile->SetText(S("200,00"));
        // No rate is chosen yet, so the taxable alone gives no tax.
        EXPECT_EQ(d.EdtImposta->GetText(), S("0,00"));
        // The choice in the combo must write the code and compute the tax as typing the code does:
        // 10 % of 200,00 is 20,00.
        d.DBLkCBAliq->SetLookupValue(S("10"));
        EXPECT_EQ(d.EdtCodIva->GetText(), S("10"));
        EXPECT_EQ(d.EdtImposta->GetText(), S("20,00"));
        // The other direction: the typed code moves the combo, and 4 % of 200,00 replaces the
        // 20,00 with 8,00.
        d.EdtCodIva->SetText(S("4"));
        EXPECT_EQ(d.DBLkCBAliq->LookupValue(), S("4"));
        EXPECT_EQ(d.EdtImposta->GetText(), S("8,00"));
        EXPECT_EQ(d.StatusBar->Panel(1)->text(), S("INSERIMENTO"));
        EXPECT_EQ(d.windowTitle(), S("Dettaglio Aliquota"));
        d.BtnAnnulla->click();
    });
}

TEST_F(FrmDlgDettAliqTest, InsertsTheRowAndModifiesItWithTheInvoiceTotalShown)
{
    int result = show("INSERIMENTO", [&](TFormDlgDettAliq& d) {
        d.EdtCodIva->SetText(S("22"));
        d.EdtImponibile->SetText(S("100,00"));
        d.EdtImposta->SetText(S("22,01"));
        d.BtnConferma->click();
    });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(lines(), S("22 10000 2201 1"));
    // A second rate written straight through the server, so that the invoice's total taxable
    // (150,00) differs from the taxable of the row being modified (100,00).
    write("pkIVAFattAliqRit", "fnCIFattAliqTmpIns", {id, S("10"), S("0"), S("50,00"), S("5,00"), S("0"), body->sessionText()});
    // The opened rows date from before both writes. They are read again, and locate then makes
    // rate 22 the current row, the one the modification shows.
    openRows(id);
    ASSERT_TRUE(iva->CIFattAliq->locate(S("IDALIQ"), 22));

    result = show("MODIFICA", [&](TFormDlgDettAliq& d) {
        // the row as stored, its difference included, and the invoice's whole taxable
        EXPECT_EQ(d.EdtCodIva->GetText(), S("22"));
        EXPECT_EQ(d.DBLkCBAliq->LookupValue(), S("22"));
        EXPECT_EQ(d.EdtImponibile->GetText(), S("100,00"));
        EXPECT_EQ(d.EdtImposta->GetText(), S("22,01"));
        EXPECT_EQ(d.EdtScarto->GetText(), S("0,01"));
        EXPECT_EQ(d.EdtTotImponibile->GetText(), S("150,00"));
        EXPECT_FALSE(d.EdtCodIva->isEnabled()) << "the row's key";
        EXPECT_FALSE(d.DBLkCBAliq->isEnabled());
        EXPECT_EQ(d.StatusBar->Panel(1)->text(), S("MODIFICA"));
        // A new taxable discards the tax typed by hand: 22 % of 300,00 is 66,00, and the stored
        // difference goes from 1 back to 0.
        d.EdtImponibile->SetText(S("300,00"));
        EXPECT_EQ(d.EdtImposta->GetText(), S("66,00"));
        d.BtnConferma->click();
    });
    EXPECT_EQ(result, 1);
    // Only the row of rate 22 has changed; the row of rate 10 is as it was written.
    EXPECT_EQ(lines(), S("10 5000 500 0; 22 30000 6600 0"));
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

TEST_F(FrmDlgDettAliqTest, ARefusedWriteKeepsTheDialogOpenWithWhatWasTyped)
{
    // Puts rate 22 into the invoice beforehand, so that inserting it from the dialog is a
    // duplicate.
    write("pkIVAFattAliqRit", "fnCIFattAliqTmpIns", {id, S("22"), S("0"), S("10,00"), S("2,20"), S("0"), body->sessionText()});
    const int result = show("INSERIMENTO", [&](TFormDlgDettAliq& d) {
        // Nothing is typed yet: this refusal is about the required fields, while the second one
        // below comes from the server.
        d.BtnConferma->click();
        ASSERT_EQ(boxes.count(), 1) << "the code is required";
        EXPECT_TRUE(boxes.last().text.startsWith(S("Campi obbligatori non inseriti o errati"))) << boxes.last().text.toStdString();
        // the rate is in the invoice already: the server refuses
        d.EdtCodIva->SetText(S("22"));
        d.EdtImponibile->SetText(S("80,00"));
        // Differs on purpose from the computed 17,60. The check after the refusal then shows that
        // the typed tax and its difference of 0,10 were kept and not computed again.
        d.EdtImposta->SetText(S("17,70"));
        d.BtnConferma->click();
        ASSERT_EQ(boxes.count(), 2);
        EXPECT_TRUE(boxes.last().text.contains(S("già nella fattura"))) << boxes.last().text.toStdString();
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(d.EdtCodIva->GetText(), S("22"));
        EXPECT_EQ(d.EdtImponibile->GetText(), S("80,00"));
        EXPECT_EQ(d.EdtImposta->GetText(), S("17,70"));
        EXPECT_EQ(d.EdtScarto->GetText(), S("0,10"));
        d.BtnAnnulla->click();
    });
    EXPECT_EQ(result, 2);
    // The row written at the start is still the only one, with its own amounts.
    EXPECT_EQ(lines(), S("22 1000 220 0"));
}

} // namespace
