// The CIG/CUP reference of an invoice: the codes and their descriptions following each other (an
// unknown CIG keeps its description, an unknown CUP clears it, the clear buttons empty both), the row
// inserted with its kind and trimmed values, modified, and a refused update that keeps what was typed.

#include "core/controls/CVDBDateTime.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVEdit.h"
#include "invoices/FrmDlgDettCigCup.h"
#include "invoices/tests/InvoiceDialogHost.h"

#include <QComboBox>
#include <QPushButton>
#include <QToolButton>

using namespace corvan;
using corvan::invoices::TFormDlgDettCigCup;

namespace {

// The demo registers: CIG Z1A2B3C4D5 and 8123456ABC, CUP B61H19000010004 and B67H20000230005.
class FrmDlgDettCigCupTest : public corvan::invoices::testing::InvoiceDialogHost {
protected:
    // Gives each test its own invoice, with its rows opened before any dialog is shown.
    void SetUp() override
    {
        InvoiceDialogHost::SetUp();
        id = newInvoice();
        openRows(id);
    }
    // The actions are armed first because ShowForm returns only when they have closed the dialog,
    // with 1 for Conferma and 2 for Annulla.
    int show(const char* mode, std::function<void(TFormDlgDettCigCup&)> act)
    {
        drive<TFormDlgDettCigCup>(std::move(act));
        return TFormDlgDettCigCup::ShowForm(id, S(mode));
    }
    // In the order row number, kind, document, date, CIG, CUP, with "-" for a value that is
    // missing. Reading the table shows the trimmed text as stored, whatever the fields displayed.
    QString lines()
    {
        return rows(S("SELECT NUMRIGA, RIFXML, DOCRIF, DTADOCRIF, CODCIG, CODCUP FROM CIFATTCIGCUPTMP WHERE IDFATT = ? ORDER BY NUMRIGA"), id);
    }
    QString id;
};

TEST_F(FrmDlgDettCigCupTest, CodesAndDescriptionsFollowEachOther)
{
    show("INSERIMENTO", [&](TFormDlgDettCigCup& d) {
        EXPECT_EQ(d.windowTitle(), S("Dettaglio CIG/CUP"));
        EXPECT_EQ(d.CBTipologia->count(), 3);
        EXPECT_EQ(d.CBTipologia->itemText(2), S("3 - Convenzione"));
        // Built inside the actions because it holds pointers to the controls of the open dialog.
        const struct {
            const char* name;
            controls::TCVEdit* edit;
            controls::TCVDBLookupCombo* combo;
            const char* known;
            const char* unknown;
            const char* afterUnknown; // the description's key after a code no row has
        } cases[] = {
            {"CIG", d.EdtCig, d.DBLkCig, "8123456ABC", "Z9Z9Z9Z9Z9", "8123456ABC"},
            {"CUP", d.EdtCup, d.DBLkCup, "B67H20000230005", "B00000000000000", ""},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            // A known code goes first, so that the unknown one finds a description to keep or to
            // clear: the CIG combo stays on 8123456ABC, the CUP combo becomes empty.
            c.edit->SetText(S(c.known));
            EXPECT_EQ(c.combo->LookupValue(), S(c.known));
            c.edit->SetText(S(c.unknown));
            EXPECT_EQ(c.combo->LookupValue(), S(c.afterUnknown));
            EXPECT_EQ(c.edit->GetText(), S(c.unknown)) << "the typed code stays";
        }
        // a description chosen writes its code
        d.DBLkCig->SetLookupValue(S("Z1A2B3C4D5"));
        EXPECT_EQ(d.EdtCig->GetText(), S("Z1A2B3C4D5"));
        d.DBLkCup->SetLookupValue(S("B61H19000010004"));
        EXPECT_EQ(d.EdtCup->GetText(), S("B61H19000010004"));
        // the clear buttons empty code and description
        d.BtnCancCig->click();
        d.BtnCancCup->click();
        for (controls::TCVEdit* e : {d.EdtCig, d.EdtCup})
            EXPECT_TRUE(e->GetText().isEmpty());
        for (controls::TCVDBLookupCombo* c : {d.DBLkCig, d.DBLkCup})
            EXPECT_TRUE(c->LookupValue().isEmpty());
        EXPECT_EQ(d.BtnCancCig->toolTip(), S("Cancella codice associato"));
        // All the changes above were made in one dialog that ends with Annulla, so no row may be
        // stored.
        d.BtnAnnulla->click();
    });
    EXPECT_TRUE(lines().isEmpty());
}

TEST_F(FrmDlgDettCigCupTest, InsertsEachKindTrimmedAndModifiesTheCurrentRow)
{
    // Each round adds one row, so index 0 to 2 becomes kind 1 to 3 and also row number 1 to 3. The
    // date is given only to the first and the CUP only to the second, which shows that both may be
    // left out.
    for (int kind = 0; kind < 3; ++kind) {
        SCOPED_TRACE(kind);
        const int result = show("INSERIMENTO", [&](TFormDlgDettCigCup& d) {
            d.CBTipologia->setCurrentIndex(kind);
            // The spaces around the text must not reach the table, while the one inside "Det. 12"
            // stays.
            d.EdtDocRif->SetText(S("  Det. 12  "));
            if (kind == 0)
                d.EdtDataDocRif->SetText(S("05/03/2026"));
            d.EdtCig->SetText(S("Z1A2B3C4D5"));
            if (kind == 1)
                d.EdtCup->SetText(S("B61H19000010004"));
            d.BtnConferma->click();
        });
        EXPECT_EQ(result, 1);
    }
    EXPECT_EQ(lines(), S("1 1 Det. 12 2026-03-05 Z1A2B3C4D5 -; 2 2 Det. 12 - Z1A2B3C4D5 B61H19000010004; 3 3 Det. 12 - Z1A2B3C4D5 -"));

    // The rows were opened when the invoice was still empty. They are read again, and locate then
    // picks row 2, the only one with a CUP, as the row to modify.
    openRows(id);
    ASSERT_TRUE(iva->CIFattCigCup->locate(S("NUMRIGA"), 2));
    const int result = show("MODIFICA", [&](TFormDlgDettCigCup& d) {
        // The kind is the stored number, one more than the index in the combo: kind 2 is index 1.
        EXPECT_EQ(d.Tipologia(), S("2"));
        EXPECT_EQ(d.EdtDocRif->GetText(), S("Det. 12"));
        EXPECT_EQ(d.EdtCup->GetText(), S("B61H19000010004"));
        EXPECT_EQ(d.DBLkCup->LookupValue(), S("B61H19000010004"));
        EXPECT_EQ(d.DBLkCig->LookupValue(), S("Z1A2B3C4D5"));
        // Index 2 stores kind 3. With the date added and the CUP cleared, one modification covers
        // a value changed, one filled in and one emptied.
        d.CBTipologia->setCurrentIndex(2);
        d.EdtDataDocRif->SetText(S("06/03/2026"));
        d.BtnCancCup->click();
        d.BtnConferma->click();
    });
    EXPECT_EQ(result, 1);
    // Row 2 keeps its number although its kind is now 3, and its neighbours are untouched. The
    // cleared CUP is stored as missing.
    EXPECT_EQ(lines(), S("1 1 Det. 12 2026-03-05 Z1A2B3C4D5 -; 2 3 Det. 12 2026-03-06 Z1A2B3C4D5 -; 3 3 Det. 12 - Z1A2B3C4D5 -"));
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

// The row went meanwhile: the server refuses, what was typed stays.
TEST_F(FrmDlgDettCigCupTest, ARefusedUpdateKeepsWhatWasTyped)
{
    // Written through the server, with an empty date and an empty CUP, so the dialog has a row to
    // start from.
    write("pkIVAFattAliqRit", "fnCIFattCigCupTmpIns", {id, S("1"), S("Ord. 1"), QString(), S("Z1A2B3C4D5"), QString(), body->sessionText()});
    openRows(id);
    const int result = show("MODIFICA", [&](TFormDlgDettCigCup& d) {
        // Deleted only once the dialog is open: it has already loaded the row, so the refusal
        // comes at Conferma and not when the dialog is shown.
        write("pkIVAFattAliqRit", "fnCIFattCigCupTmpDel", {id, S("1"), body->sessionText()});
        d.EdtDocRif->SetText(S("Ord. 2"));
        d.BtnConferma->click();
        ASSERT_EQ(boxes.count(), 1);
        EXPECT_TRUE(boxes.last().text.contains(S("non esiste più"))) << boxes.last().text.toStdString();
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(d.EdtDocRif->GetText(), S("Ord. 2"));
        // The CIG was loaded and not typed, and it stays as well.
        EXPECT_EQ(d.EdtCig->GetText(), S("Z1A2B3C4D5"));
        d.BtnAnnulla->click();
    });
    // The refusal did not close the dialog with 1; it was Annulla that ended it.
    EXPECT_EQ(result, 2);
}

} // namespace
