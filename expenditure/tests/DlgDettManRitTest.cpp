// The withholdings dialog of a payment-order detail on the test host: the server's proposal when the
// amount is left, the insert, modify and delete paths with the rows re-read, a refused write that
// keeps what was typed, and a result that is always 1.

#include "base/MsgDlg.h"
#include "core/controls/CVCurrencyEdit.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVwwDBGrid.h"
#include "expenditure/FrmDlgDettManRit.h"
#include "movements/tests/MovementHost.h"
#include "testing/DemoRows.h"

#include <QPushButton>
#include <functional>

using namespace corvan;
using namespace corvan::expenditure;
using forms::TAttributeDialog;

namespace {

// Payment order 301 (locked as the form's "MODIFICA" locks it) with detail 1 of 1000,00; type 31
// ("1040") withholds 20% of the whole amount, type 32 ("1038") 20% of the 80% subject to it.
class DlgDettManRitTest : public corvan::movements::testing::MovementHost {
protected:
    void SetUp() override
    {
        MovementHost::SetUp();
        // the test's own movements take numbers the demo's hold
        corvan::testing::ClearDemoMovements(body->connection());
        standardMovements();
        // The three details form a chain, commitment, liquidation, payment order, and are made in
        // that order. Each is for 1000,00, so that is also the ceiling the server holds a
        // withholding's amount to.
        commitmentDetail(S("1000,00"), subject);
        liquidationDetail(S("1"), S("1000,00"));
        orderDetail(S("1"), S("1000,00"));
        // The two types differ only in the share that is subject: 100% for 31, 80% for 32. Both
        // withhold 20% and carry 1.5 for INPS, which every expected amount below is worked out
        // from.
        for (const auto& [id, code, ass] : {std::tuple{31, "1040", "100"}, std::tuple{32, "1038", "80"}})
            insert(S("CFTIPIRITENUTE"), {{S("IDTIPORIT"), id}, {S("CODTIPORIT"), S(code)}, {S("DESTIPORIT"), S("Ritenuta %1‡Einbehalt %1").arg(S(code))},
                                         {S("PERCASS"), S(ass)}, {S("PERCRIT"), S("20")}, {S("PERCINPS"), S("1.5")}});
        openExpenditure();
    }
    void TearDown() override
    {
        TAttributeDialog::SetDriver({});
        MovementHost::TearDown();
    }
    // The driver answers 2 whatever `act` did. A 1 coming back from here is therefore ShowForm's
    // own result and not the driver's.
    int show(std::function<void(TFormDlgDettManRit&)> act)
    {
        TAttributeDialog::SetDriver([act](TAttributeDialog& d) {
            act(*qobject_cast<TFormDlgDettManRit*>(&d));
            return 2;
        });
        return TFormDlgDettManRit::ShowForm(S("301"), S("1"));
    }
    // Setting the text does not by itself stand for leaving the field, so the exit handler is
    // called directly. The code has to be set before that, because the proposal is worked out from
    // the type and the amount together.
    static void type(TFormDlgDettManRit& d, const char* code, const char* amount)
    {
        d.EdtCodRit->SetText(S(code));
        d.EdtImpDettRit->SetText(S(amount));
        d.EdtImpDettRitExit();
    }
    // The six results: subject, withholding, INPS, regional, provincial, municipal.
    static QString results(TFormDlgDettManRit& d)
    {
        QStringList out;
        for (controls::TCVCurrencyEdit* e : {d.EdtImpAss, d.EdtImpEffRit, d.EdtImpINPS, d.EdtImpReg, d.EdtImpProv, d.EdtImpCom})
            out << e->GetText();
        return out.join(S(" "));
    }
    // One line for the detail's withholdings, in cents: type, amount, withheld, IMPNSOGG, INPS and
    // the number of rows in brackets. IMPNSOGG holds the part that is subject here: 80000 for
    // 1000,00 of type 32. Without rows MIN is null and the text is "- (0)". With several rows only
    // the lowest text shows, but the count gives them away.
    QString rows()
    {
        return value(S("SELECT COALESCE(MIN(CAST(IDTIPORIT AS VARCHAR(10)) || ': ' || IMPORTO || ' ' || IMPRIT || ' ' || IMPNSOGG || ' ' || IMPINPS), '-') "
                       "|| ' (' || COUNT(*) || ')' FROM CFDETTRIT WHERE IDMAND = 301 AND NUMDETTMAND = 1"));
    }
    // Puts a withholding in through the server's own insert, bypassing the dialog. The whole
    // amount is passed as subject, which suits type 31, and the INPS and the three other amounts
    // are zero. An untouched row therefore reads INPS 0, and a row saved from the dialog's
    // proposal does not.
    void row(int type, qint64 amount, qint64 withheld)
    {
        write("PkGestSpeseMand", "fnCFDettRitIns", {S("301"), S("1"), QString::number(type), Amount::fromCents(amount).toWireText(),
                                                    Amount::fromCents(withheld).toWireText(), Amount::fromCents(amount).toWireText(), S("0"),
                                                    S("0"), S("0"), S("0"), body->sessionText(), S("?")});
    }
};

TEST_F(DlgDettManRitTest, LeavingTheAmountFillsTheResultsFromTheServerOnlyForAValidTypeAndAnAmount)
{
    const struct {
        const char* name;
        const char* code;
        const char* amount;
        const char* results;
    } cases[] = {
        // the fifth output is 200,00 not subject: 800,00 subject
        {"the server's proposal", "32", "1000,00", "800,00 160,00 12,00 0,00 0,00 0,00"},
        {"whole subject", "31", "1000,00", "1000,00 200,00 15,00 0,00 0,00 0,00"},
        {"zero amount", "31", "0", "1,11 2,22 3,33 4,44 5,55 6,66"},
        {"unknown type", "99", "1000,00", "1,11 2,22 3,33 4,44 5,55 6,66"},
        {"no type", "", "1000,00", "1,11 2,22 3,33 4,44 5,55 6,66"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        show([&](TFormDlgDettManRit& d) {
            d.BtnInserimento->click();
            EXPECT_EQ(d.Mode(), S("INSERIMENTO"));
            int n = 0;
            // The six fields are filled with 1,11 to 6,66 first. A proposal that was never asked
            // for leaves these values standing, which zeros could not show, since zero is also a
            // valid result.
            for (controls::TCVCurrencyEdit* e : {d.EdtImpAss, d.EdtImpEffRit, d.EdtImpINPS, d.EdtImpReg, d.EdtImpProv, d.EdtImpCom})
                e->SetAmount(Amount::fromCents(111 * ++n));
            type(d, c.code, c.amount);
            // For type 32 and 1000,00: 80% is 800,00 subject, 20% of that is 160,00 withheld and
            // 1.5% of it is 12,00 INPS. For type 31 the whole 1000,00 is the base, giving 200,00
            // and 15,00.
            EXPECT_EQ(results(d), S(c.results));
            // the results can be typed into for a type that exists
            EXPECT_EQ(d.EdtImpEffRit->IsEnabled(), S(c.code) == S("31") || S(c.code) == S("32"));
        });
        // An unknown or missing type and a zero amount are passed over silently; leaving the field
        // must not raise a box.
        EXPECT_TRUE(boxes.boxes().isEmpty());
    }
}

TEST_F(DlgDettManRitTest, InsertsARowAndARefusedInsertKeepsWhatWasTyped)
{
    const int result = show([&](TFormDlgDettManRit& d) {
        EXPECT_EQ(d.Mode(), S("RICERCA"));
        // One button does both jobs: it closes the dialog while browsing and confirms while a row
        // is being inserted or changed. The mode decides, so the caption is checked along with it.
        EXPECT_EQ(d.BtnConferma->text(), S("Chiudi"));
        EXPECT_FALSE(d.BtnModifica->isEnabled()) << "no rows";
        EXPECT_FALSE(d.EdtCodRit->isEnabled());
        d.BtnInserimento->click();
        EXPECT_EQ(d.BtnConferma->text(), S("Conferma"));
        EXPECT_FALSE(d.BtnCancella->isEnabled());
        // above the detail: refused by the server, the values and the mode stay
        type(d, "32", "1200,00");
        d.BtnConferma->click();
        ASSERT_EQ(boxes.count(), 1);
        EXPECT_TRUE(boxes.last().text.contains(S("supera quello del dettaglio del mandato"))) << boxes.last().text.toStdString();
        EXPECT_EQ(d.Mode(), S("INSERIMENTO"));
        EXPECT_EQ(d.EdtImpDettRit->GetText(), S("1200,00"));
        EXPECT_EQ(d.EdtCodRit->GetText(), S("32"));
        // The proposal does not look at what the detail allows: 1200,00 gives 960,00 subject,
        // 192,00 withheld and 14,40 INPS. The limit of 1000,00 is enforced only when the row is
        // written.
        EXPECT_EQ(results(d), S("960,00 192,00 14,40 0,00 0,00 0,00"));

        type(d, "32", "1000,00");
        // The exit handler must not run after this, or the proposal of 160,00 would replace the
        // typed 150,00.
        d.EdtImpEffRit->SetText(S("150,00")); // typed over the proposal
        d.BtnConferma->click();
        // Still the one box from the refused attempt, so the second confirmation raised none.
        EXPECT_EQ(boxes.count(), 1);
        EXPECT_EQ(d.Mode(), S("RICERCA"));
        EXPECT_TRUE(d.BtnModifica->isEnabled());
        EXPECT_EQ(d.DBGrid->model()->rowCount(), 1);
        EXPECT_EQ(d.EdtCodRit->GetText(), S("32"));
        EXPECT_EQ(d.DbLkRit->LookupValue(), S("32"));
        EXPECT_FALSE(d.EdtImpEffRit->IsEnabled()) << "browsing";
    });
    EXPECT_EQ(result, 1);
    // The withheld amount is the 150,00 typed by hand, while the subject 800,00 and the INPS 12,00
    // are still those proposed.
    EXPECT_EQ(rows(), S("32: 100000 15000 80000 1200 (1)"));
}

TEST_F(DlgDettManRitTest, ModifiesTheRowShownAndAnnullaGoesBackToIt)
{
    row(31, 50000, 10000);
    show([&](TFormDlgDettManRit& d) {
        // the current row is in the editor with its type's rates
        EXPECT_EQ(d.EdtCodRit->GetText(), S("31"));
        EXPECT_EQ(d.EdtImpDettRit->GetText(), S("500,00"));
        EXPECT_EQ(d.EdtImpEffRit->GetText(), S("100,00"));
        EXPECT_EQ(d.EdtPercAss->GetValue(), 100.0);
        d.BtnModifica->click();
        EXPECT_EQ(d.Mode(), S("MODIFICA"));
        EXPECT_TRUE(d.BtnCancella->isEnabled());
        EXPECT_FALSE(d.EdtCodRit->isEnabled()) << "the row's key";
        EXPECT_TRUE(d.EdtImpEffRit->IsEnabled());
        d.EdtImpDettRit->SetText(S("600,00"));
        d.EdtImpDettRitExit();
        // The 600,00 and its new proposal exist only in the editor at this point. Cancelling has
        // to bring back the stored 500,00, and the same change is then made again and confirmed.
        d.BtnAnnulla->click();
        EXPECT_EQ(d.Mode(), S("RICERCA"));
        EXPECT_EQ(d.EdtImpDettRit->GetText(), S("500,00")) << "reloaded";

        d.BtnModifica->click();
        d.EdtImpDettRit->SetText(S("600,00"));
        d.EdtImpDettRitExit();
        d.BtnConferma->click();
        EXPECT_EQ(d.Mode(), S("RICERCA"));
        EXPECT_EQ(d.EdtImpEffRit->GetText(), S("120,00"));
    });
    EXPECT_TRUE(boxes.boxes().isEmpty());
    // The proposal replaced all the amounts, not just the withheld one: 20% of 600,00 is 120,00,
    // and the INPS that row() stored as 0 is now 1.5%, 9,00.
    EXPECT_EQ(rows(), S("31: 60000 12000 60000 900 (1)"));
}

TEST_F(DlgDettManRitTest, CancellaAsksFirstAndDeletesOnlyOnSi)
{
    row(31, 50000, 10000);
    // Answers are used up in the order they are queued and must be there before the click, because
    // the question is answered while the click is still running. The first deletion gets "No", the
    // second "Yes".
    boxes.push(ResultNo);
    boxes.push(ResultYes);
    show([&](TFormDlgDettManRit& d) {
        d.BtnModifica->click();
        d.BtnCancella->click();
        ASSERT_EQ(boxes.count(), 1);
        EXPECT_EQ(boxes.last().caption, S("Gestione Spese"));
        EXPECT_EQ(boxes.last().text, S("Confermi la cancellazione ?"));
        EXPECT_EQ(d.Mode(), S("MODIFICA"));
        EXPECT_EQ(d.EdtCodRit->GetText(), S("31"));
        // Read from the database while the dialog is open, to show that "No" left the stored row
        // alone and not just the editor.
        EXPECT_EQ(rows(), S("31: 50000 10000 50000 0 (1)"));

        d.BtnCancella->click();
        EXPECT_EQ(boxes.count(), 2);
        EXPECT_EQ(d.Mode(), S("RICERCA"));
        // The deleted row was the only one, so there is nothing to show or modify afterwards.
        EXPECT_TRUE(d.EdtCodRit->GetText().isEmpty());
        EXPECT_FALSE(d.BtnModifica->isEnabled());
        EXPECT_EQ(d.DBGrid->model()->rowCount(), 0);
    });
    EXPECT_EQ(rows(), S("- (0)"));
}

// A deletion the server refuses (the withholding is collected by a collection order) keeps the
// row in the editor and the mode.
TEST_F(DlgDettManRitTest, ARefusedDeletionKeepsTheRowInTheEditor)
{
    row(31, 50000, 10000);
    // The collection order's detail points at the withholding by order 301, detail 1 and type 31.
    // All three must match the row made above, otherwise the server has no reason to refuse.
    insert(S("CFDETTREVERSALI"), {{S("IDREV"), 501}, {S("NUMDETTREV"), 1}, {S("IMPINI"), qint64(10000)}, {S("IDMAND"), 301},
                                  {S("NUMDETTMAND"), 1}, {S("IDTIPORIT"), 31}});
    boxes.push(ResultYes);
    show([&](TFormDlgDettManRit& d) {
        d.BtnModifica->click();
        d.BtnCancella->click();
        // The first box is the question, answered "Yes", and the second carries the server's
        // refusal.
        ASSERT_EQ(boxes.count(), 2);
        EXPECT_TRUE(boxes.last().text.contains(S("scollegarle prima"))) << boxes.last().text.toStdString();
        EXPECT_EQ(d.Mode(), S("MODIFICA"));
        EXPECT_EQ(d.EdtCodRit->GetText(), S("31"));
        EXPECT_EQ(d.EdtImpDettRit->GetText(), S("500,00"));
    });
    EXPECT_EQ(rows(), S("31: 50000 10000 50000 0 (1)"));
}

TEST_F(DlgDettManRitTest, TheResultIsAlwaysOk)
{
    const struct {
        const char* name;
        std::function<void(TFormDlgDettManRit&)> act;
    } cases[] = {
        {"nothing done", [](TFormDlgDettManRit&) {}},
        {"closed with Chiudi", [](TFormDlgDettManRit& d) { d.BtnConferma->click(); }},
        {"closed while inserting", [](TFormDlgDettManRit& d) {
             d.BtnInserimento->click();
             d.reject();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(show(c.act), 1);
    }
    // The data set belongs to the expenditure module and outlives the dialog, so it can still be
    // asked here whether it was closed.
    EXPECT_FALSE(spese->CFDettRitMan->active()) << "closed with the dialog";
    // None of the three ways out wrote a row, including the one that left an insertion half done.
    EXPECT_EQ(rows(), S("- (0)"));
}

} // namespace
