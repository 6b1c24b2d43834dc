// The cancellation dialog of collection orders, payment orders and invoices: its captions by kind,
// the date it requires, what it gives back on each result, and the undo of an order's cancellation
// through the server, refused or not.

#include "base/MsgDlg.h"
#include "core/controls/CVDBDateTime.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVMemo.h"
#include "invoices/FrmAnnullamento.h"
#include "movements/tests/MovementHost.h"
#include "testing/DemoRows.h"

#include <QGroupBox>
#include <QPushButton>
#include <functional>

using namespace corvan;
using corvan::invoices::TFormAnnullamento;
using forms::TAttributeDialog;

namespace {

// Each test opens the dialog through ShowForm with a driver that acts in place of the user, then
// checks the result and the key, date and reason handed back by reference. What is stored is read
// separately with plain SQL, so a test can tell what the dialog returned from what reached the
// database.
class FrmAnnullamentoTest : public corvan::movements::testing::MovementHost {
protected:
    void SetUp() override
    {
        // The base must come first: the connection used below belongs to the body it prepares.
        MovementHost::SetUp();
        // the test's own movements take numbers the demo's hold
        corvan::testing::ClearDemoMovements(body->connection());
        standardMovements();
    }
    void TearDown() override
    {
        // The driver is static and holds a test's callback, so it is removed here and cannot run
        // for a dialog opened by a later test.
        TAttributeDialog::SetDriver({});
        MovementHost::TearDown();
    }
    // Runs the dialog through `act`; the result is the one the dialog closed with (0 while open).
    int show(int kind, QString& id, QString& date, QString& reason, std::function<void(TFormAnnullamento&)> act)
    {
        // The callback is copied into the driver, which runs inside ShowForm below. References
        // captured by the callback stay valid because ShowForm returns before the caller's locals
        // end.
        TAttributeDialog::SetDriver([act](TAttributeDialog& d) {
            auto& dialog = *qobject_cast<TFormAnnullamento*>(&d);
            act(dialog);
            return dialog.isVisible() ? 0 : dialog.result();
        });
        return TFormAnnullamento::ShowForm(kind, id, date, reason);
    }
    QString cancelled(const char* table, const char* key, qint64 id)
    {
        // Nulls become dashes, so "- -" means that neither a cancellation date nor a reason is
        // stored. Table and key names cannot be bound as parameters and go into the text; the id
        // is bound.
        return value(S("SELECT COALESCE(DTAANN, '-') || ' ' || COALESCE(MOTIVAZANN, '-') FROM %1 WHERE %2 = ?").arg(S(table), S(key)), {id});
    }
};

TEST_F(FrmAnnullamentoTest, CaptionsAndTheUndoButtonFollowTheKind)
{
    // Kind 5 has no undo, hence the null caption.
    const struct {
        int kind;
        const char* group;
        bool undo;
        const char* undoCaption;
    } cases[] = {
        {1, "Annullamento Reversale", true, "Ripristino Rev."},
        {4, "Annullamento Mandato", true, "Ripristino Mand."},
        {5, "Annullamento Fattura", false, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        QString id = S("7"), date, reason;
        show(c.kind, id, date, reason, [&](TFormAnnullamento& d) {
            EXPECT_EQ(d.GrpAnnullamento->title(), S(c.group));
            EXPECT_EQ(d.windowTitle(), S("Gestione ") + S(c.group));
            EXPECT_EQ(d.BtnRipristino->isVisible(), c.undo);
            // The caption is compared only where the button is shown; for kind 5 there is no text
            // to build from the null pointer.
            if (c.undo) {
                EXPECT_EQ(d.BtnRipristino->text(), S(c.undoCaption));
            }
            EXPECT_EQ(d.BtnConferma->text(), S("&Conferma"));
            EXPECT_EQ(d.BtnAnnulla->text(), S("&Annulla"));
            EXPECT_FALSE(d.EdtIdMov->isVisible());
            EXPECT_TRUE(d.EdtDataAnn->Mandatory());
        });
    }
}

TEST_F(FrmAnnullamentoTest, ConfermaWantsADateAndGivesBackWhatWasTyped)
{
    // The reason is given on opening and never retyped, so its return below shows that the dialog
    // passes on an untouched memo too.
    QString id = S("301"), date, reason = S("Pagamento doppio");
    const int result = show(4, id, date, reason, [&](TFormAnnullamento& d) {
        EXPECT_TRUE(d.EdtDataAnn->IsEmpty()) << "no date given";
        d.BtnConferma->click();
        // ASSERT leaves the lambda at once, so last() is not read from an empty list.
        ASSERT_EQ(boxes.count(), 1);
        EXPECT_EQ(boxes.last().caption, S("Gestione Annullamento Mandato"));
        EXPECT_EQ(boxes.last().text, S("Attenzione: Dati obbligatori non inseriti o errati"));
        EXPECT_EQ(boxes.last().icon, int(IconWarning));
        EXPECT_EQ(boxes.last().buttons, int(BtnOk));
        EXPECT_TRUE(d.isVisible()) << "stays open";
        d.EdtDataAnn->SetText(S("15/03/2026"));
        d.BtnConferma->click();
    });
    EXPECT_EQ(result, 1);
    // Still one box: the second Conferma, with the date filled in, raised no further warning.
    EXPECT_EQ(boxes.count(), 1);
    EXPECT_EQ(id, S("301"));
    EXPECT_EQ(date, S("15/03/2026"));
    EXPECT_EQ(reason, S("Pagamento doppio"));
    // The confirmed values reach the caller only through the references; order 301 keeps neither
    // date nor reason in its row.
    EXPECT_EQ(cancelled("CFMANDATI", "IDMAND", 301), S("- -")) << "the dialog writes nothing";
}

TEST_F(FrmAnnullamentoTest, AnnullaGivesBackAnEmptyDateAndReasonAndTheKey)
{
    // The Annulla button and reject() must end alike: result 2, date and reason emptied, key kept.
    for (const bool closeBox : {false, true}) {
        SCOPED_TRACE(closeBox);
        // Date and reason start filled, so finding them empty afterwards proves that the dialog
        // cleared them. The date goes in as 2026-03-01 and is shown as 01/03/2026.
        QString id = S("42"), date = S("2026-03-01"), reason = S("Errore");
        const int result = show(5, id, date, reason, [&](TFormAnnullamento& d) {
            EXPECT_EQ(d.EdtDataAnn->GetText(), S("01/03/2026")) << "starts on the given date";
            EXPECT_EQ(d.MMotivAnn->GetMLText(), S("Errore"));
            if (closeBox)
                d.reject();
            else
                d.BtnAnnulla->click();
        });
        EXPECT_EQ(result, 2);
        EXPECT_EQ(id, S("42"));
        EXPECT_TRUE(date.isEmpty());
        EXPECT_TRUE(reason.isEmpty());
    }
}

// The undo clears the order's cancellation on the server and hands back an empty key; a refused
// undo (an order not cancelled) shows the server's message and gives the same result.
TEST_F(FrmAnnullamentoTest, TheUndoRestoresTheOrderAndHandsBackAnEmptyKey)
{
    // Both orders are cancelled through the server first, so that the undo has something to clear.
    write("pkGestEntrateRev", "fnCFReversaliAnn", {S("501"), S("10/03/2026"), S("Incasso doppio"), body->sessionText(), S("?")});
    write("PkGestSpeseMand", "fnCfMandatiAnn", {S("301"), S("10/03/2026"), S("Pagamento doppio"), body->sessionText(), S("?")});
    // The order of the cases matters: the third repeats 301 after the second has restored it,
    // which is why the server refuses it and one box is expected.
    const struct {
        const char* name;
        int kind;
        const char* table;
        const char* key;
        qint64 id;
        int boxes; // the refusal's
    } cases[] = {
        {"collection order", 1, "CFREVERSALI", "IDREV", 501, 0},
        {"payment order", 4, "CFMANDATI", "IDMAND", 301, 0},
        {"already restored", 4, "CFMANDATI", "IDMAND", 301, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Boxes are counted per case, so those of the previous one are dropped.
        boxes.clear();
        QString id = QString::number(c.id), date = S("10/03/2026"), reason = S("Motivo");
        const int result = show(c.kind, id, date, reason, [&](TFormAnnullamento& d) {
            d.BtnRipristino->click();
            // After the undo nothing can be confirmed, cancelled or edited any more, whether the
            // server accepted it or not.
            EXPECT_FALSE(d.BtnConferma->isEnabled());
            EXPECT_FALSE(d.BtnAnnulla->isEnabled());
            EXPECT_FALSE(d.EdtDataAnn->isEnabled());
            EXPECT_FALSE(d.MMotivAnn->isEnabled());
        });
        // The result is the same 1 that Conferma gives; the empty key is what tells the caller
        // that an undo took place.
        EXPECT_EQ(result, 1);
        EXPECT_TRUE(id.isEmpty());
        ASSERT_EQ(boxes.count(), c.boxes);
        if (c.boxes) {
            EXPECT_TRUE(boxes.last().text.contains(S("non è annullato"))) << boxes.last().text.toStdString();
        }
        // This holds for the refused case as well, since the case before it had already cleared
        // 301.
        EXPECT_EQ(cancelled(c.table, c.key, c.id), S("- -"));
    }
}

TEST_F(FrmAnnullamentoTest, AnInvoiceHasNoUndo)
{
    QString id = S("9"), date = S("10/03/2026"), reason;
    const int result = show(5, id, date, reason, [&](TFormAnnullamento& d) {
        // The handler is called directly because the button is hidden for an invoice. It must do
        // nothing: the dialog stays open and Conferma still works.
        d.BtnRipristinoClick();
        EXPECT_TRUE(d.isVisible());
        EXPECT_TRUE(d.BtnConferma->isEnabled());
        d.BtnConferma->click();
    });
    EXPECT_EQ(result, 1);
    // The key comes back filled, unlike after a real undo.
    EXPECT_EQ(id, S("9"));
    EXPECT_EQ(date, S("10/03/2026"));
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

} // namespace
