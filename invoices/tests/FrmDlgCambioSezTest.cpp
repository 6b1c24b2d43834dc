// The change of an invoice's VAT section: the code and the section following each other, a section
// required, the renumbering question by option MODPROTFAT, and the move with its renumbering on the
// server once the dialog gives the new section.

#include "base/MsgDlg.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVEdit.h"
#include "invoices/FrmDlgCambioSez.h"
#include "invoices/tests/InvoiceDialogHost.h"

#include <QPushButton>

using namespace corvan;
using corvan::invoices::TFormDlgCambioSez;

namespace {

// Compared word for word with the box shown on Conferma. The tests store invoices in two purchase
// sections, arm the clicks with show, then read three results: the code ShowForm returns (1 for
// Conferma, 2 for Annulla), the section string it may have replaced, and the boxes recorded
// meanwhile.
const char* const kQuestion = "Attenzione! Verranno rigenerate le numerazioni su entrambi i sezionali interessati. Procedere comunque?";

// The demo's purchase section 1 ("ACQ") with invoices 701 and 702 (protocols 1 and 2 of 2026), and
// a second purchase section 3 ("AC2") with invoice 703 (protocol 1), registered later.
class FrmDlgCambioSezTest : public corvan::invoices::testing::InvoiceDialogHost {
protected:
    // The base set-up runs first because the inserts, body and iva used here come from the host.
    void SetUp() override
    {
        InvoiceDialogHost::SetUp();
        insert(S("CISEZIVA"), {{S("IDSEZIVA"), 3}, {S("IDREGIVA"), 1}, {S("DESSEZ"), S("Acquisti istituzionali")}, {S("FLRILIVA"), S("S")},
                               {S("CODAERARIA"), S("AC2")}});
        // The dates matter to the last test: 701 is registered on 5 March, before 703 on 7 March,
        // so once moved into section 3 it has to come ahead of it.
        const struct {
            qint64 id;
            int section, protocol;
            const char* date;
        } invoices[] = {{701, 1, 1, "2026-03-05"}, {702, 1, 2, "2026-03-06"}, {703, 3, 1, "2026-03-07"}};
        for (const auto& f : invoices)
            storedInvoice(f.id, "A", {{S("IDSEZIVA"), f.section}, {S("ESER"), 2026}, {S("NUMPROT"), f.protocol}, {S("DTAREG"), S(f.date)},
                                      {S("ESERREG"), S("2026")}});
        // Opened after the insert, so that section 3 is among the rows it reads.
        iva->CISezionaliIVA->open();
    }
    // Removes the row a previous case left before writing the new one, so at most one MODPROTFAT
    // row comes from these calls. With nullptr the option stays without a row.
    void option(const char* value)
    {
        db::RunInTransaction(body->connection(), [](db::SqlRunner& sql) { sql.exec(S("DELETE FROM CFOPZIONI WHERE DESOPZIONE = 'MODPROTFAT'")); });
        if (value)
            insert(S("CFOPZIONI"), {{S("DESOPZIONE"), S("MODPROTFAT")}, {S("OPZIONE"), S(value)}});
    }
    // The section goes in as the starting one and comes back changed only on a confirmed choice.
    // The actions are handed to drive first, because ShowForm returns only once they have closed
    // the dialog.
    int show(QString& section, std::function<void(TFormDlgCambioSez&)> act)
    {
        drive<TFormDlgCambioSez>(std::move(act));
        return TFormDlgCambioSez::ShowForm(section);
    }
    // One "invoice protocol" pair for each invoice of the section, in protocol order, such as "701
    // 1; 703 2".
    QString protocols(int section)
    {
        return rows(S("SELECT IDFATT, NUMPROT FROM CIFATTURE WHERE IDSEZIVA = ? ORDER BY NUMPROT"), QString::number(section));
    }
};

TEST_F(FrmDlgCambioSezTest, TheCodeAndTheSectionFollowEachOtherAndASectionIsRequired)
{
    QString section = S("1");
    const int result = show(section, [&](TFormDlgCambioSez& d) {
        EXPECT_EQ(d.windowTitle(), S("Modifica sezionale fattura"));
        EXPECT_EQ(d.DBLkSez->LookupValue(), S("1")) << "starts on the invoice's section";
        EXPECT_EQ(d.EdtCodSez->GetText(), S("ACQ"));
        // From code to section: AC2 must select id 3. The next lines go the other way, from the
        // section to its code.
        d.EdtCodSez->SetText(S("AC2"));
        EXPECT_EQ(d.IdSezIva(), S("3"));
        d.DBLkSez->SetLookupValue(S("1"));
        EXPECT_EQ(d.EdtCodSez->GetText(), S("ACQ"));
        // an empty code, or one that names no section, is no section
        for (const char* code : {"", "XYZ"}) {
            SCOPED_TRACE(code);
            d.EdtCodSez->SetText(S(code));
            EXPECT_TRUE(d.IdSezIva().isEmpty());
            // The boxes add up over the two codes, so each round checks for one more than it
            // started with.
            const int before = boxes.count();
            d.BtnConferma->click();
            ASSERT_EQ(boxes.count(), before + 1);
            EXPECT_EQ(boxes.last().caption, S("Cambio sezionale"));
            EXPECT_EQ(boxes.last().text, S("Attenzione! Il sezionale non puo essere nullo"));
            EXPECT_EQ(boxes.last().buttons, int(BtnOk));
            // The warning must leave the dialog open; the next code and the final Annulla both
            // need it.
            EXPECT_TRUE(d.isVisible());
        }
        d.BtnAnnulla->click();
    });
    EXPECT_EQ(result, 2);
    EXPECT_EQ(section, S("1")) << "kept on Annulla";
}

TEST_F(FrmDlgCambioSezTest, TheRenumberingQuestionFollowsTheOption)
{
    const struct {
        const char* option; // nullptr: no row
        const char* code;   // the section confirmed
        bool asked;
        // Used only in the cases that ask; the 0 in the others is never queued.
        int answer;
        int result; // 0: still open
    } cases[] = {
        {nullptr, "AC2", false, 0, 1}, {"0", "AC2", false, 0, 1},     {"3", "AC2", false, 0, 1},
        {"1", "AC2", true, ResultNo, 0}, {"1", "AC2", true, ResultYes, 1}, {"2", "AC2", true, ResultYes, 1},
        {"1", "ACQ", true, ResultYes, 1}, // the section it already has
    };
    for (const auto& c : cases) {
        // A std::string cannot be built from nullptr, so the case without a row is traced as
        // "none".
        SCOPED_TRACE(std::string(c.option ? c.option : "none") + " " + c.code);
        option(c.option);
        // Each case counts its own boxes from zero.
        boxes.clear();
        // The question comes up inside the click on Conferma, so its answer has to be queued
        // before the dialog is shown.
        if (c.asked)
            boxes.push(c.answer);
        QString section = S("1");
        const int result = show(section, [&](TFormDlgCambioSez& d) {
            d.EdtCodSez->SetText(S(c.code));
            d.BtnConferma->click();
            // After a No the dialog is still open, and it must be closed here for ShowForm to
            // return.
            if (d.isVisible())
                d.BtnAnnulla->click();
        });
        ASSERT_EQ(boxes.count(), c.asked ? 1 : 0);
        if (c.asked) {
            EXPECT_EQ(boxes.last().caption, S("Cambio sezionale"));
            EXPECT_EQ(boxes.last().text, S(kQuestion));
            EXPECT_EQ(boxes.last().buttons, int(BtnSi | BtnNo));
        }
        // A case marked 0 was closed by Annulla in the lambda, so it ends with 2.
        EXPECT_EQ(result, c.result ? c.result : 2);
        // Only a confirmed AC2 gives "3". Confirming ACQ gives "1" again, and after a No the
        // starting "1" is kept.
        EXPECT_EQ(section, c.result == 1 ? (S(c.code) == QLatin1String("AC2") ? S("3") : S("1")) : S("1"));
    }
}

// What the invoice form does with the answer: the move, on the invoice it locked, renumbers both.
TEST_F(FrmDlgCambioSezTest, UnderModprotfatOneItAsksAndTheServerRenumbersBothSections)
{
    option("1");
    // The lock is taken with the TMSLOCK the invoice has now and under the same session text that
    // the move passes below.
    write("pkIVAFatt", "fnCIFattureRLkDph", {S("701"), body->sessionText(), value(S("SELECT TMSLOCK FROM CIFATTURE WHERE IDFATT = 701")), S("?")});
    boxes.push(ResultYes);
    QString section = S("1");
    const int result = show(section, [&](TFormDlgCambioSez& d) {
        d.DBLkSez->SetLookupValue(S("3"));
        d.BtnConferma->click();
    });
    // The section is an argument of the server call that follows, so the test stops here if the
    // dialog did not confirm.
    ASSERT_EQ(result, 1);
    EXPECT_EQ(boxes.count(), 1);
    ASSERT_EQ(section, S("3"));
    const db::CallResult moved = call(S("PKIvaFatt"), S("fnCIFattureVarSez"), {S("701"), section, body->sessionText(), S("?")});
    ASSERT_EQ(moved.result, 1) << moved.errDiag.toStdString();
    // Index 3 is the place of the "?" among the arguments, counted from zero.
    EXPECT_EQ(moved.values.value(3), S("1"));
    // With 701 gone, 702 moves up from protocol 2 to 1. In section 3, 701 takes protocol 1 by its
    // earlier date and pushes 703 to 2.
    EXPECT_EQ(protocols(1), S("702 1"));
    EXPECT_EQ(protocols(3), S("701 1; 703 2")) << "in the order of the registration dates";
}

} // namespace
