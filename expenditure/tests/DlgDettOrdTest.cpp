// The purchase-order dialogs on the test host: commitment 101 with one detail, the orders page's
// data sets standing on it. A new order is created on opening and gone again when cancelled; a
// change is made under the order's lock, and a cancelled one leaves the order and its lines as they
// were; a line's amount follows its quantity and unit amount.

#include "core/controls/CVCurrencyEdit.h"
#include "core/controls/CVDBDateTime.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVMemo.h"
#include "core/controls/CVStatusBar.h"
#include "core/controls/CVwwDBGrid.h"
#include "core/data/CVOraQuery.h"
#include "core/forms/FrameGestAttesa.h"
#include "core/table/DataSetHelpers.h"
#include "expenditure/FrmDlgDett.h"
#include "expenditure/FrmDlgDettOrd.h"
#include "database/engine/Session.h"
#include "movements/tests/MovementHost.h"
#include "testing/DemoRows.h"

#include <QDate>
#include <QGroupBox>
#include <QPushButton>
#include <QSpinBox>
#include <deque>
#include <functional>

using namespace corvan;
using namespace corvan::expenditure;
using forms::TAttributeDialog;

namespace {

// What addLine types into the line dialog. The unit amount is text with a decimal comma, as a user
// enters it, and the description may hold two languages separated by "‡".
struct LineTyped {
    int quantity;
    const char* unit;
    const char* description;
};

// Both dialogs are played through the one static driver. show() sets what happens in the order
// dialog, and addLine() queues what happens in each line dialog that the order dialog then opens.
// The database is read directly afterwards, so that what the dialogs show and what was stored are
// checked separately.
class DlgDettOrdTest : public corvan::movements::testing::MovementHost {
protected:
    void SetUp() override
    {
        MovementHost::SetUp();
        // the test's own movements take numbers the demo's hold
        corvan::testing::ClearDemoMovements(body->connection());
        // a body of two languages: the descriptions keep both
        forms::SetLanguageContext({[] { return S("0S1S----0"); }});
        // The tests count whole tables and expect the first order to get number 1, so orders or
        // lines from elsewhere would upset them.
        db::SqlRunner(body->connection()).exec(S("DELETE FROM CMDETTORDINI"));
        db::SqlRunner(body->connection()).exec(S("DELETE FROM CMORDINI"));
        standardMovements();
        commitmentDetail(S("1000,00"), subject);
        openExpenditure();
        // as the orders page leaves them: the orders open, their lines not yet
        openAll({spese->CMOrdini});
        // A line dialog opens while the order's act is still running, so this driver is entered
        // again from inside itself. The class of the dialog tells the two levels apart.
        TAttributeDialog::SetDriver([this](TAttributeDialog& d) {
            if (auto* order = qobject_cast<TFormDlgDettOrd*>(&d)) {
                ++orderShown;
                onOrder(*order);
            } else if (auto* line = qobject_cast<TFormDlgDett*>(&d)) {
                // An unplanned line dialog fails the test but still ends: no act runs, the result
                // stays unconfirmed and 2 is returned. The check below keeps the empty queue from
                // being read.
                EXPECT_FALSE(lines.empty()) << "a line dialog nobody expected";
                if (!lines.empty()) {
                    auto act = lines.front();
                    // Taken off the queue before it runs, so the queue already stands at the next
                    // dialog's act while this one is at work.
                    lines.pop_front();
                    act(*line);
                }
            }
            return d.result() == 1 ? 1 : 2;
        });
    }
    void TearDown() override
    {
        TAttributeDialog::SetDriver({});
        // Both the driver and the language context are global to the process, so both are reset
        // for the tests that follow.
        forms::SetLanguageContext({});
        MovementHost::TearDown();
    }
    // A line typed and confirmed in the line dialog that "Inserimento" opens.
    void addLine(TFormDlgDettOrd& d, LineTyped typed)
    {
        // Queued before the button is clicked, because the click opens the line dialog and returns
        // only when it has closed. When addLine() returns, the order's total can be checked at
        // once.
        lines.push_back([typed](TFormDlgDett& l) {
            l.EdtQta->setValue(typed.quantity);
            l.EdtImpUni->SetText(S(typed.unit));
            l.EdtDesDett->SetMLText(S(typed.description));
            l.BtnConferma->click();
        });
        d.btnInsDettOrd->click();
    }
    // The current line removed, answering the question with `answer`.
    void removeLine(TFormDlgDettOrd& d, int row, int answer)
    {
        d.DBGridDettOrd->selectRow(row);
        // The data set is moved to the row as well as the grid's selection, so the two agree on
        // the current line when the delete button is clicked. Rows count from 0.
        spese->CMDettOrd->first();
        for (int i = 0; i < row; ++i)
            spese->CMDettOrd->next();
        // The question comes up during the click, so its answer has to be waiting.
        boxes.push(answer);
        d.btnDelDettOrd->click();
    }
    // Opens the order dialog for commitment 101 and returns ShowForm's result: 1 when confirmed, 2
    // when cancelled or never shown. Another `numDett` than "1" names a detail that the fixture
    // does not have.
    int show(const char* mode, std::function<void(TFormDlgDettOrd&)> act, const char* numDett = "1")
    {
        onOrder = std::move(act);
        return TFormDlgDettOrd::ShowForm(S("101"), S(numDett), S(mode));
    }
    // An order of the detail saved with two lines, the orders page standing on it.
    QString savedOrder()
    {
        // The order is first made empty and its id comes back in the fourth value, the one passed
        // as "?". The lines need that id, and the order's own data come last.
        const db::CallResult made = call(S("pkMagazzino"), S("fnCMOrdiniNextVal"), {S("101"), S("1"), body->sessionText(), S("?")});
        EXPECT_EQ(made.result, 1) << made.errDiag.toStdString();
        const QString id = made.values.value(3);
        for (const auto& [qty, unit, des] : {std::tuple{"3", "12,50", "Risme di carta‡Papier"}, std::tuple{"2", "4,00", "Penne"}})
            write("pkMagazzino", "fnCMDettOrdiniIns", {id, S(des), S(qty), S(unit), QString(), body->sessionText(), S("?")});
        // The total must be the sum of the lines or the save is refused: 3 x 12,50 is 37,50, 2 x
        // 4,00 is 8,00, together 45,50. That is why the lines are written before this call.
        write("pkMagazzino", "fnCMOrdiniUpd", {id, S("05/03/2026"), S("Cancelleria‡Schreibwaren"), S("45,50"), S("N"), QString(), body->sessionText()});
        // The rows were written behind the data set's back, so it is read again and then placed on
        // the new order, which is the one "MODIFICA" opens.
        table::RefreshKeepingPosition(spese->CMOrdini);
        EXPECT_TRUE(spese->CMOrdini->locate(S("IDORDINE"), id.toLongLong()));
        return id;
    }
    // What a change may not touch: the order's data and its lines as description, quantity, unit
    // amount and amount.
    QString orderState(const QString& id)
    {
        // Ids are left out, so a line that was removed and put back compares equal as long as its
        // content is the same. Sorting by description makes the text independent of the order in
        // which rows were written, and a missing second language reads as empty.
        QStringList parts{value(S("SELECT DTAORDINE || '|' || DESORDINE || '|' || COALESCE(DESORDINE__1, '') || '|' || IMPTOTORD || '|' || NUMORDINE "
                                  "FROM CMORDINI WHERE IDORDINE = ?"),
                                {id.toLongLong()})};
        QSqlQuery q = db::SqlRunner(body->connection())
                          .query(S("SELECT DESDETTORD || '|' || COALESCE(DESDETTORD__1, '') || '|' || QTADETTORD || '|' || IMPUNITA || '|' || "
                                   "IMPDETTORD FROM CMDETTORDINI WHERE IDORDINE = ? ORDER BY DESDETTORD"),
                                 {id.toLongLong()});
        while (q.next())
            parts << q.value(0).toString();
        return parts.join(S("\n"));
    }
    // The session that holds the order's lock, or an empty text when nobody does.
    QString lockHolder(const QString& id)
    {
        return value(S("SELECT CODSESSIONE FROM CFLOCKS WHERE TABELLA = 'CMORDINI' AND CHIAVE = ?"), {db::LockKey({id.toLongLong()})});
    }
    int rows(const char* table) { return value(S("SELECT COUNT(*) FROM %1").arg(S(table))).toInt(); }

    // Replaced by each show(), so a test can open the dialog several times with different acts.
    std::function<void(TFormDlgDettOrd&)> onOrder;
    // One act for each line dialog expected, first in, first out.
    std::deque<std::function<void(TFormDlgDett&)>> lines;
    // Counts the order dialogs that reached the driver. It stays 0 when ShowForm gives up before
    // showing anything.
    int orderShown = 0;
};

TEST_F(DlgDettOrdTest, TheLineAmountIsQuantityTimesUnitAmountAndNothingWithoutAUnitAmount)
{
    const struct {
        int quantity;
        qint64 unitCents;
        qint64 amountCents;
    } cases[] = {{3, 1250, 3750}, {1, 0, 0}, {5, -200, 0}, {999999999, 1, 999999999}, {999999999, qint64(1) << 62, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.quantity) + " x " + std::to_string(c.unitCents));
        // A zero or negative unit amount gives 0, and so does a product too large for 64 bits:
        // 999999999 x 2^62 cents must not wrap round to a wrong amount. The largest quantity at
        // one cent, 999999999, still fits.
        EXPECT_EQ(TFormDlgDett::LineAmount(c.quantity, Amount::fromCents(c.unitCents)).cents(), c.amountCents);
    }

    // the amount edit follows what is typed, and "Annulla" writes nothing
    QList<qint64> shown;
    // This act serves the line dialog opened on its own further down, without an order dialog
    // around it.
    lines.push_back([&](TFormDlgDett& l) {
        EXPECT_EQ(l.EdtQta->value(), 1);
        EXPECT_EQ(l.EdtQta->minimum(), 1);
        EXPECT_EQ(l.EdtQta->maximum(), 999999999);
        EXPECT_EQ(l.GrpDettaglio->title(), S(" Dettaglio Ordine "));
        l.EdtImpUni->SetText(S("12,50"));
        shown << l.EdtImporto->GetAmount().cents();
        l.EdtQta->setValue(3);
        // The amount follows a change on either side: 1 x 12,50 gives 1250, raising the quantity
        // to 3 gives 3750, and a unit amount of 0 brings it back to 0.
        shown << l.EdtImporto->GetAmount().cents();
        l.EdtImpUni->SetText(S("0"));
        shown << l.EdtImporto->GetAmount().cents();
        l.BtnAnnulla->click();
    });
    EXPECT_EQ(TFormDlgDett::ShowForm(), 2);
    EXPECT_EQ(shown, (QList<qint64>{1250, 3750, 0}));
    EXPECT_EQ(rows("CMDETTORDINI"), 0);
}

TEST_F(DlgDettOrdTest, ANewOrderNeedsItsLinesAndIsSavedWithTheirTotal)
{
    QString id;
    const int result = show("INSERIMENTO", [&](TFormDlgDettOrd& d) {
        // The id is already there on opening, since the order is created before the dialog is
        // shown. It is kept for the checks after the dialog has gone.
        id = d.OrderId();
        EXPECT_EQ(d.windowTitle(), QString());
        EXPECT_EQ(d.StatusBar->PanelByName(S("Stato"))->text(), S("INSERIMENTO"));
        EXPECT_EQ(d.EdtNumOrd->GetText(), S("1"));
        EXPECT_EQ(d.EdtDataOrd->Date(), QDate::currentDate());
        EXPECT_EQ(d.EdtEserOrd->GetText(), QString::number(QDate::currentDate().year()));
        // A new order is locked by this session from the start, not only once it is saved.
        EXPECT_EQ(lockHolder(id), body->sessionText());

        // no line yet: refused, even with a total typed
        d.EdtImportoOrd->SetText(S("100,00"));
        d.BtnConferma->click();
        ASSERT_EQ(boxes.count(), 1);
        EXPECT_EQ(boxes.last().caption, S("Ordine"));
        EXPECT_EQ(boxes.last().text, S("Bisogna inserire tutti i campi obbligatori e almeno un dettaglio"));
        EXPECT_EQ(boxes.last().icon, int(IconWarning));
        EXPECT_TRUE(d.isVisible());

        addLine(d, {3, "12,50", "Risme di carta"});
        // The 100,00 typed earlier is gone: adding a line sets the total to the sum of the lines,
        // 3 x 12,50.
        EXPECT_EQ(d.EdtImportoOrd->GetAmount().cents(), 3750);
        addLine(d, {2, "1,25", "Penne"});
        // 2 x 1,25 adds 2,50 to the 37,50 already there.
        EXPECT_EQ(d.EdtImportoOrd->GetAmount().cents(), 4000);
        EXPECT_EQ(d.DBGridDettOrd->model()->rowCount(), 2);

        // the year follows the date
        d.EdtDataOrd->SetText(S("20/01/2026"));
        EXPECT_EQ(d.EdtEserOrd->GetText(), S("2026"));
        d.EdtDesOrd->SetMLText(S("Cancelleria‡Schreibwaren"));
        d.BtnConferma->click();
    });
    EXPECT_EQ(result, 1);
    // The one box is the refusal from before the lines were added; the final save raised none.
    EXPECT_EQ(boxes.count(), 1);
    // The lines come sorted by description, so "Penne" precedes "Risme di carta" although it was
    // added second. Amounts are in cents: 250 and 3750 make the order's 4000.
    EXPECT_EQ(orderState(id), S("2026-01-20|Cancelleria|Schreibwaren|4000|1\nPenne||2|125|250\nRisme di carta||3|1250|3750"));
    EXPECT_TRUE(lockHolder(id).isEmpty());
}

TEST_F(DlgDettOrdTest, ACancelledNewOrderLeavesNothingBehind)
{
    QString id;
    EXPECT_EQ(show("INSERIMENTO",
                   [&](TFormDlgDettOrd& d) {
                       id = d.OrderId();
                       // A line is added so that cancelling has to remove the line too and not
                       // just the order.
                       addLine(d, {1, "99,00", "Toner"});
                       d.BtnAnnulla->click();
                   }),
              2);
    // Proves that an order had really been made, so the empty tables below mean it was removed
    // again.
    EXPECT_FALSE(id.isEmpty());
    EXPECT_EQ(rows("CMORDINI"), 0);
    EXPECT_EQ(rows("CMDETTORDINI"), 0);
    EXPECT_TRUE(lockHolder(id).isEmpty());

    // closing the window is the same
    EXPECT_EQ(show("INSERIMENTO", [&](TFormDlgDettOrd& d) { d.reject(); }), 2);
    EXPECT_EQ(rows("CMORDINI"), 0);
}

TEST_F(DlgDettOrdTest, ACancelledChangeLeavesTheOrderAsItWas)
{
    const QString id = savedOrder();
    // Taken before the dialog opens, as the lines are removed and added in the database's view of
    // the order while the dialog is still undecided.
    const QString before = orderState(id);
    const int result = show("MODIFICA", [&](TFormDlgDettOrd& d) {
        EXPECT_EQ(d.StatusBar->PanelByName(S("Stato"))->text(), S("MODIFICA"));
        EXPECT_EQ(d.EdtNumOrd->GetText(), S("1"));
        EXPECT_EQ(d.EdtDataOrd->GetText(), S("05/03/2026"));
        EXPECT_EQ(d.EdtDesOrd->GetMLText(), S("Cancelleria‡Schreibwaren"));
        EXPECT_EQ(d.EdtImportoOrd->GetAmount().cents(), 4550);
        EXPECT_EQ(lockHolder(id), body->sessionText());

        // a removal asks first: "No" keeps the line
        removeLine(d, 0, ResultNo);
        ASSERT_EQ(boxes.count(), 1);
        EXPECT_EQ(boxes.last().text, S("Confermi la cancellazione ?"));
        EXPECT_EQ(spese->CMDettOrd->recordCount(), 2);
        removeLine(d, 0, ResultYes);
        EXPECT_EQ(spese->CMDettOrd->recordCount(), 1);
        // The first line was the paper at 37,50, so the pens' 2 x 4,00 remain.
        EXPECT_EQ(d.EdtImportoOrd->GetAmount().cents(), 800);
        addLine(d, {10, "1,00", "Gomme"});
        EXPECT_EQ(d.EdtImportoOrd->GetAmount().cents(), 1800);
        d.EdtDataOrd->SetText(S("06/04/2026"));
        d.EdtDesOrd->SetMLText(S("Altro"));
        d.BtnAnnulla->click();
    });
    EXPECT_EQ(result, 2);
    // A line was deleted, another added, and the date and description retyped; cancelling has to
    // undo all of it, down to the second language.
    EXPECT_EQ(orderState(id), before);
    EXPECT_TRUE(lockHolder(id).isEmpty());
}

TEST_F(DlgDettOrdTest, AChangeIsSavedOnlyWhenTheTotalIsTheSumOfItsLines)
{
    const QString id = savedOrder();
    const int result = show("MODIFICA", [&](TFormDlgDettOrd& d) {
        // every line removed: the total is the empty sum and the order cannot be confirmed
        removeLine(d, 0, ResultYes);
        removeLine(d, 0, ResultYes);
        EXPECT_EQ(d.EdtImportoOrd->GetAmount().cents(), 0);
        d.BtnConferma->click();
        // Two questions, one for each line removed, and then the refusal.
        ASSERT_EQ(boxes.count(), 3);
        EXPECT_EQ(boxes.last().text, S("Bisogna inserire tutti i campi obbligatori e almeno un dettaglio"));

        addLine(d, {4, "2,50", "Cartelline"});
        // a total typed over the lines' sum is refused by the save, which keeps the dialog open
        d.EdtImportoOrd->SetText(S("12,00"));
        d.BtnConferma->click();
        ASSERT_EQ(boxes.count(), 4);
        EXPECT_TRUE(boxes.last().text.contains(S("deve essere la somma dei suoi dettagli (10,00)"))) << boxes.last().text.toStdString();
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(d.EdtImportoOrd->GetAmount().cents(), 1200);

        // Puts the lines' 10,00 back over the typed 12,00, after which the same confirmation goes
        // through.
        d.RecomputeTotal();
        d.BtnConferma->click();
    });
    EXPECT_EQ(result, 1);
    // The date and both descriptions are still those of savedOrder(), while the old lines are gone
    // and only the new one is left.
    EXPECT_EQ(orderState(id), S("2026-03-05|Cancelleria|Schreibwaren|1000|1\nCartelline||4|250|1000"));
    EXPECT_TRUE(lockHolder(id).isEmpty());
}

TEST_F(DlgDettOrdTest, AnOrderThatCannotBeCreatedOrLockedIsNeverShown)
{
    // an unknown detail: the server says why and nothing is made
    EXPECT_EQ(show("INSERIMENTO", [](TFormDlgDettOrd&) {}, "9"), 2);
    // The refusal came before the driver was reached, so the user never sees a dialog for an order
    // that does not exist.
    EXPECT_EQ(orderShown, 0);
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().text, S("Il dettaglio 9 dell'impegno 101 non esiste."));
    EXPECT_EQ(rows("CMORDINI"), 0);

    // another user holds the order
    const QString id = savedOrder();
    // The lock has to belong to somebody else, so a second user is added under the next free id
    // and given a session of its own.
    db::SqlRunner(body->connection())
        .exec(S("INSERT INTO CFUTENTI (IDRUTENTE, IDRGRUTENTI, DESUTENTE, CODPWD, INDATTIVO, TIPUTENTE, FLMODPWD, FLINSAUT) "
                "SELECT MAX(IDRUTENTE) + 1, 0, 'ROSSI', 'x', 'S', 'U', 'N', 'N' FROM CFUTENTI"));
    const qint64 rossi = body->openSession(S("ROSSI"), S("PC-ROSSI"));
    // The lock is asked for with the order's TMSLOCK as it stands now, read just before. It must
    // succeed, or the attempt below would not meet a held order.
    const db::CallResult held = call(S("pkMagazzino"), S("fnCMOrdiniRlkDph"),
                                     {id, QString::number(rossi), value(S("SELECT TMSLOCK FROM CMORDINI WHERE IDORDINE = ?"), {id.toLongLong()}), S("?")});
    ASSERT_EQ(held.result, 1) << held.errDiag.toStdString();
    boxes.clear();
    EXPECT_EQ(show("MODIFICA", [](TFormDlgDettOrd&) {}), 2);
    // Still 0 after both attempts, as the counter is not reset in between.
    EXPECT_EQ(orderShown, 0);
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_TRUE(boxes.last().text.contains(S("ROSSI"))) << boxes.last().text.toStdString();
    // Failing to open must not disturb the lock: it still belongs to the other session.
    EXPECT_EQ(lockHolder(id), QString::number(rossi));
}

} // namespace
