// The draws and deposits form on the demo body: a draw from an order line chosen in the search and a
// typed deposit saved, the checks before saving by the kind of movement, the shares closed while
// inserting, which removals ask, and the order search's party filter.

#include "base/MsgDlg.h"
#include "core/controls/CVCurrencyEdit.h"
#include "core/controls/CVDBTreeView.h"
#include "core/controls/CVEdit.h"
#include "core/data/CVOraQuery.h"
#include "core/main/FrmDMMain.h"
#include "creditors/FramCredDeb.h"
#include "movements/tests/MovementHost.h"
#include "petty_cash/FrmDlgMand.h"
#include "petty_cash/FrmPrelCassa.h"

#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QPushButton>

using namespace corvan;
using namespace corvan::petty_cash;

namespace {

// Drives the draws and deposits form without a user. The fixture stores one payment order with a
// single line of 1.000,00, then opens the form over economato; the tests fill it through typeIn
// and call Conferma, CancellaQuota or Cancella themselves. The modal order search is answered by a
// driver callback, message boxes are read back from boxes, and the outcome is checked by SQL on
// ECPRELMAND and ECPRELMANDCAS. Amounts are typed as euro text and stored in cents, so "250,00" is
// read back as 25000.
constexpr int kOrder = 9931;

class PrelCassaTest : public corvan::movements::testing::MovementHost {
protected:
    void SetUp() override
    {
        MovementHost::SetUp();
        // The year follows the work date instead of being fixed, so the order, the dates typed and
        // the year passed to the search agree whenever the test runs.
        year = QString::number(CurrentWorkDate().year());
        // The order search test looks for this subject in the list of cash agents, so the flag is
        // set before the form opens.
        db::RunInTransaction(body->connection(), [&](db::SqlRunner& sql) {
            sql.exec(S("UPDATE CFANAGRCREDDEB SET FLECONOMO = 'S' WHERE IDCREDDEB = ") + subject);
        });
        // 100000 cents are the € 1.000,00 the draw test reads in LblDisp; a draw of 250,00 then
        // leaves € 750,00.
        insert(S("CFMANDATI"), { { S("IDMAND"), kOrder }, { S("ESER"), year.toInt() }, { S("NUMMAND"), 77 }, { S("DTAMAND"), year + S("-02-01") },
                                   { S("OGGETTO"), S("Fondo economale") }, { S("IMPINI"), qint64(100000) } });
        // The order's one line carries its whole amount and names the subject, which is why the
        // search test counts exactly one line with number 77.
        insert(S("CFDETTMANDATI"), { { S("IDMAND"), kOrder }, { S("NUMDETTMAND"), 1 }, { S("IDCREDDEB"), subject.toLongLong() }, { S("IMPINI"), qint64(100000) } });
        form = std::make_unique<TFormPrelCassa>(economato.get());
        form->Setup(S("Fondi Economali"), S("ADMIN"), S("11111"));
        form->Open();
    }
    void TearDown() override
    {
        // The driver is static and would outlive the test. The form goes before the base fixture,
        // because it was built on economato.
        TFormDlgOrdine::SetDriver({});
        form.reset();
        MovementHost::TearDown();
    }
    // "Inserimento" with the type list on `type` (0 from an order, 1 typed), the order line chosen
    // when `choose`, the date and the amount typed.
    void typeIn(int type, bool choose, const QString& date, const char* amount)
    {
        form->Inserimento();
        // A failed ASSERT leaves only this helper; the test that called it goes on.
        ASSERT_EQ(form->Mode(), table::ModeInserimento);
        form->Current().CBTipo->setCurrentIndex(type);
        // Called by hand so that the form has taken up the new type before an order is searched or
        // a field is typed.
        form->TipoChanged();
        if (choose) {
            // Plays the user in the modal search: types the order number, applies the filter and
            // returns the dialog's result. If Applica fails it returns 2, and the ASSERT on
            // CercaOrdine stops the helper.
            TFormDlgOrdine::SetDriver([](TFormDlgOrdine& d) {
                d.EdtNumero->SetText(S("77"));
                return d.Applica() ? d.result() : 2;
            });
            ASSERT_TRUE(form->CercaOrdine());
        }
        // Typed last, so nothing that the type change or the chosen order may write into these
        // fields can replace the case's values.
        form->Current().EdtDataPrel->SetText(date);
        form->Current().EdtImpPrel->SetText(S(amount));
    }
    // Completes a day and month with the test's year: "10/03" becomes "10/03/2026" when the work
    // date is in 2026.
    QString dated(const char* dayMonth) const { return S(dayMonth) + S("/") + year; }

    std::unique_ptr<TFormPrelCassa> form;
    QString year;
};

TEST_F(PrelCassaTest, ADrawFromAnOrderLineAndATypedDepositAreSaved)
{
    typeIn(0, true, dated("10/03"), "250,00");
    EXPECT_EQ(form->Prel.LblNumero->text(), S("77"));
    EXPECT_EQ(form->Prel.LblDisp->text(), S("€ 1.000,00"));
    ASSERT_TRUE(form->Conferma()) << (boxes.count() ? boxes.last().text.toStdString() : std::string());
    EXPECT_EQ(value(S("SELECT IMPPREL || ' ' || IDMAND || ' ' || NUMDETTMAND FROM ECPRELMAND WHERE APP = 'S'")), S("25000 9931 1"));
    EXPECT_EQ(form->Prel.LblDisp->text(), S("€ 750,00")) << "the movement read back with what the line still offers";
    EXPECT_EQ(form->Prel.CBTipo->currentIndex(), 0);

    // From here Current(), which typeIn writes to, means the deposits side, whose fields are read
    // back through Vers.
    ASSERT_TRUE(form->SetSide(S("E")));
    typeIn(1, false, dated("11/03"), "40,00");
    ASSERT_TRUE(form->Conferma()) << (boxes.count() ? boxes.last().text.toStdString() : std::string());
    // A missing IDREV is turned into '-', so the text itself shows that the typed deposit has no
    // order.
    EXPECT_EQ(value(S("SELECT IMPPREL || ' ' || COALESCE(CAST(IDREV AS VARCHAR(12)), '-') FROM ECPRELMAND WHERE APP = 'E'")), S("4000 -"));
    EXPECT_EQ(form->Vers.CBTipo->currentIndex(), 1) << "a movement without order reads back as typed";
    EXPECT_EQ(form->Vers.LblTotale->text(), S("€ 40,00"));
}

TEST_F(PrelCassaTest, WhatIsCheckedBeforeSavingFollowsTheKindOfMovement)
{
    // The type and choose columns go straight to typeIn. The same amount 0 is refused for a typed
    // movement and accepted for one from an order, so the check depends on the kind and not on the
    // amount alone.
    const struct {
        const char* what;
        int type;
        bool choose;
        QString date;
        const char* amount;
        bool saved;
    } cases[] = {
        { "typed, amount 0", 1, false, dated("10/03"), "0,00", false },
        { "typed, dated in another year", 1, false, S("10/03/") + QString::number(year.toInt() - 1), "10,00", false },
        { "from an order, none chosen", 0, false, dated("10/03"), "10,00", false },
        { "from an order, amount 0", 0, true, dated("10/03"), "0,00", true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Emptied for each case, so the last box read below belongs to this case.
        boxes.clear();
        typeIn(c.type, c.choose, c.date, c.amount);
        EXPECT_EQ(form->Conferma(), c.saved);
        if (!c.saved) {
            ASSERT_GE(boxes.count(), 1);
            EXPECT_TRUE(boxes.last().text.startsWith(S("Campi obbligatori non inseriti o errati"))) << boxes.last().text.toStdString();
            EXPECT_EQ(form->Mode(), table::ModeInserimento) << "what was typed stays";
            // A refused save leaves the form inserting, so it is abandoned before the next case
            // starts its own Inserimento. The saved case is the last one and needs no such step.
            form->Abbandona();
        }
    }
    // The three refused cases wrote nothing; the one row is the draw from an order with amount 0.
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM ECPRELMAND")), S("1"));
}

TEST_F(PrelCassaTest, TheOrderSearchFiltersByTheCashAgentOrTheDepositsParty)
{
    // Starts at -1, so a driver that never reached the count cannot be taken for one that found no
    // line.
    int shown = -1;
    QString agent, picker;
    TOrderLine line;
    TFormDlgOrdine::SetDriver([&](TFormDlgOrdine& d) {
        // One driver serves both searches: the first ShowForm call offers the cash agents' list,
        // the second has none and is recognised by the null pointer.
        if (!d.CBEconomo) {
            // the collection orders' party comes from the creditor picker
            picker = d.FramCredDeb1 && d.EdtSoggetto == d.FramCredDeb1->EdtIdCredDeb ? S("picker") : S("-");
            return 2;
        }
        EXPECT_GE(d.CBEconomo->findData(subject), 0) << "the cash agents offered by name";
        d.CBEconomo->setCurrentIndex(d.CBEconomo->findData(subject));
        // Setting the index from code does not emit activated as a user's choice does, so the
        // signal is sent by hand.
        emit d.CBEconomo->activated(d.CBEconomo->currentIndex());
        agent = d.EdtSoggetto->GetText();
        // the lines shown: those paid to the chosen cash agent, ours among them
        shown = 0;
        for (d.Lines()->first(); !d.Lines()->eof(); d.Lines()->next()) {
            EXPECT_EQ(d.Lines()->fieldByName(S("IDCREDDEB"))->asString(), subject);
            shown += d.Lines()->fieldByName(S("NUMMAND"))->asString() == S("77");
        }
        // The next id after the subject's belongs to no cash agent, so the list must lose its
        // selection and the filter must leave no line.
        d.EdtSoggetto->SetText(QString::number(subject.toLongLong() + 1));
        EXPECT_EQ(d.CBEconomo->currentIndex(), -1) << "no cash agent of that id";
        EXPECT_EQ(d.Lines()->recordCount(), 0);
        return 2;
    });
    EXPECT_EQ(TFormDlgOrdine::ShowForm(false, year, line), 2);
    EXPECT_EQ(agent, subject);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(TFormDlgOrdine::ShowForm(true, year, line), 2);
    EXPECT_EQ(picker, S("picker"));
}

TEST_F(PrelCassaTest, SharesAreForASavedMovementAndOnlyTheMovementsDeletionAsks)
{
    typeIn(1, false, dated("10/03"), "100,00");
    EXPECT_FALSE(form->Prel.BtnIns->isEnabled()) << "no shares while inserting";
    EXPECT_FALSE(economato->VWFRMECPRELMANDCAS->active());
    ASSERT_TRUE(form->Conferma());
    EXPECT_TRUE(form->Prel.BtnIns->isEnabled());
    // The table holds just the movement saved above, so no condition is needed to get its id.
    const QString id = value(S("SELECT IDPRELMAND FROM ECPRELMAND"));
    insert(S("ECPRELMANDCAS"), { { S("IDPRELMAND"), id.toLongLong() }, { S("IDCASSA"), 101 }, { S("ESER"), year.toInt() }, { S("IMPASS"), qint64(6000) } });
    // The share was written straight to the database; setting the year again makes the form read
    // it, and 6000 cents appear in the tree as 60,00.
    form->SetYear(year);
    ASSERT_EQ(form->Prel.DBTreeCasse->NodeCount(), 1);
    EXPECT_EQ(form->Prel.DBTreeCasse->NodeAt(0)->text(0), S("(101) Cassa economale - Importo Associato 60,00")) << "the id tight in its brackets";
    ASSERT_TRUE(form->Prel.BtnDel->isEnabled());
    boxes.clear();
    ASSERT_TRUE(form->CancellaQuota());
    EXPECT_EQ(boxes.count(), 0) << "removing a share asks nothing";
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM ECPRELMANDCAS")), S("0"));
    // Removing the share locks its movement for that one step, so no lock row may remain
    // afterwards.
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM CFLOCKS WHERE TABELLA = 'ECPRELMAND'")), S("0")) << "the step's lock given back";
    EXPECT_EQ(form->Mode(), table::ModeRicerca);

    // Removing the share left the form in search mode, so the movement is opened for change again
    // before it is deleted.
    ASSERT_TRUE(form->Modifica());
    // The answer is queued before the call, because Cancella asks its question while it runs.
    boxes.push(ResultYes);
    ASSERT_TRUE(form->Cancella());
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().text, S("Confermi la cancellazione ?"));
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM ECPRELMAND")), S("0"));
}

} // namespace
