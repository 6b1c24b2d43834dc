// The shares of a draw or deposit over the spending boxes from both ends, on the demo body: the box
// chosen for a fixed movement, the movement chosen for a fixed box (a deposit too), only the amount
// changed in "MODIFICA", and what the server refuses leaving the dialog open.

#include "base/MsgDlg.h"
#include "core/controls/CVCalcButton.h"
#include "core/controls/CVCurrencyEdit.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVRadioGroup.h"
#include "core/controls/CVStatusBar.h"
#include "core/data/CVOraQuery.h"
#include "database/petty_cash/PettyCashBoxCalls.h"
#include "movements/tests/MovementHost.h"
#include "petty_cash/FrmDlgDettCassa.h"
#include "values/Formats.h"

#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>

using namespace corvan;
using namespace corvan::petty_cash;

namespace {

// Plays the share dialogs against one spending box, 9971, and one movement of 100,00 on each side:
// draw 9981 and deposit 9982. Each test installs a driver that fills TFormDlgQuota, then calls
// ShowForm of TFormDlgDettPrel, where the box is fixed, or of TFormDlgDettCassa, where the
// movement is. ShowForm gives back the driver's result, 1 after a confirmed share and 2 after a
// cancelled one, and share() reads what was stored, in cents. The box must exist and be locked by
// the session before a dialog opens.
class SplitDialogsTest : public corvan::movements::testing::MovementHost {
protected:
    void SetUp() override
    {
        MovementHost::SetUp();
        insert(S("ECCASSE"), { { S("IDCASSA"), 9971 }, { S("APP"), S("S") }, { S("DESCASSA"), S("Cassa 9971") }, { S("FLTIPOCASSA"), S("C") } });
        // One movement a side, both dated in 2026, is what lets the tests expect a list of exactly
        // one entry. 10000 cents are 100,00, the limit for the shares of each.
        for (auto [id, app] : { std::pair { 9981, "S" }, { 9982, "E" } })
            insert(S("ECPRELMAND"), { { S("IDPRELMAND"), id }, { S("APP"), S(app) }, { S("DTAPREL"), S("2026-02-01") }, { S("IMPPREL"), qint64(10000) } });
        // the caller's lock of the box
        const QString stamp = value(S("SELECT TMSLOCK FROM ECCASSE WHERE IDCASSA = 9971"));
        // The lock call is given the stamp just read from the row, and the tests expect it to
        // answer 1. This must follow the insert of the box.
        EXPECT_EQ(
            call<sf::fnECCasseRLkDph>({ .IDCASSA = 9971, .TMSLOCK = stamp }, body->sessionCode()).result, 1);
    }
    void TearDown() override
    {
        // The driver is static, so it is cleared before the next test installs its own.
        TFormDlgQuota::SetDriver({});
        MovementHost::TearDown();
    }
    // Reads the share of one movement in box 9971 as text in cents: "4000" stands for 40,00.
    QString share(int movement) { return value(S("SELECT IMPASS FROM ECPRELMANDCAS WHERE IDPRELMAND = ? AND IDCASSA = 9971"), { movement }); }
};

TEST_F(SplitDialogsTest, ABoxTakesItsShareOfADrawOrADepositOfTheYear)
{
    // the box fixed: a deposit chosen among those of the year, its amount worked on the calculator
    TFormDlgQuota::SetDriver([](TFormDlgQuota& d) {
        EXPECT_EQ(d.StatusBar->Panel(1)->text(), S("INSERIMENTO"));
        // The dialog was opened on the draws side; switching to deposits must reload the list,
        // which then holds only 9982.
        d.RbVersamento->setChecked(true);
        EXPECT_EQ(d.DBLkPrel->count(), 1);
        d.DBLkPrel->setCurrentIndex(d.DBLkPrel->findData(S("9982")));
        // 12,5 by 4 is 50, less 10 is 40, so the amount field must end at 4000 cents.
        d.Calc->Calculator()->PressAll(S("12,5*4-10="));
        EXPECT_EQ(d.EdtImporto->GetAmount(), Amount::fromCents(4000)) << "every value shown goes into the amount";
        d.BtnConferma->click();
        return d.result();
    });
    ASSERT_EQ(TFormDlgDettPrel::ShowForm(S("2026"), S("9971"), S("S"), S("INSERIMENTO")), 1);
    EXPECT_EQ(share(9982), S("4000"));
    EXPECT_FALSE(economato->VWFRMECVERSREV->active()) << "the deposits close with the dialog";
    // the movement fixed: the box chosen by its code, an amount beyond the draw refused
    int refused = 0;
    TFormDlgQuota::SetDriver([&](TFormDlgQuota& d) {
        d.EdtCodCassa->SetText(S("9971"));
        EXPECT_EQ(d.DBLkCassa->currentData().toString(), S("9971")) << "code and list follow each other";
        // One cent more than the draw's 100,00, the smallest amount that goes beyond it.
        d.EdtImporto->SetText(S("100,01"));
        d.BtnConferma->click();
        // Read between the two clicks: after the second one the dialog has closed, and its
        // visibility would no longer tell whether the first was refused.
        refused = d.isVisible() ? 1 : 0;
        d.EdtImporto->SetText(S("60,00"));
        d.BtnConferma->click();
        return d.result();
    });
    ASSERT_EQ(TFormDlgDettCassa::ShowForm(S("2026"), S("9981"), S("S"), S("INSERIMENTO")), 1);
    EXPECT_EQ(refused, 1) << "the refusal leaves the dialog open";
    EXPECT_EQ(share(9981), S("6000"));
    // in MODIFICA only the amount changes
    economato->VWFRMECPRELMANDCAS->open();
    // The dialog is expected to open on this movement's share, so the query is open and stands on
    // its row before ShowForm is called.
    ASSERT_TRUE(economato->VWFRMECPRELMANDCAS->locate(S("IDPRELMAND"), 9981));
    TFormDlgQuota::SetDriver([](TFormDlgQuota& d) {
        // The box is part of what identifies the share, so its code is shown but locked, and the
        // stored 60,00 is there to be changed.
        EXPECT_FALSE(d.EdtCodCassa->isEnabled());
        EXPECT_EQ(d.EdtCodCassa->GetText(), S("9971"));
        EXPECT_EQ(d.EdtImporto->GetAmount(), Amount::fromCents(6000));
        d.EdtImporto->SetText(S("55,00"));
        d.BtnConferma->click();
        return d.result();
    });
    ASSERT_EQ(TFormDlgDettCassa::ShowForm(S("2026"), S("9981"), S("S"), S("MODIFICA")), 1);
    EXPECT_EQ(share(9981), S("5500"));
    // The same dialog left with the cancel button gives 2, where the confirmed change above gave
    // 1.
    TFormDlgQuota::SetDriver([](TFormDlgQuota& d) {
        d.BtnAnnulla->click();
        return d.result();
    });
    EXPECT_EQ(TFormDlgDettCassa::ShowForm(S("2026"), S("9981"), S("S"), S("MODIFICA")), 2);
}

TEST_F(SplitDialogsTest, TheSideChoosesDrawsOrDepositsAndTheBoxListOffersTheUsersSpendingBoxes)
{
    // A revenue box, added only to show that the list of boxes leaves it out.
    insert(S("ECCASSE"), { { S("IDCASSA"), 9972 }, { S("APP"), S("E") }, { S("DESCASSA"), S("Cassa 9972") }, { S("FLTIPOCASSA"), S("C") } });
    // Closed so that its next opening reads the boxes with 9972 already among them.
    economato->VWFRMECCASSES->close();
    // Each case opens on one side and switches to the other, so both directions of the switch are
    // tried.
    const struct {
        const char *side, *movement, *other, *otherMovement;
    } cases[] = { { "S", "9981", "E", "9982" }, { "E", "9982", "S", "9981" } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.side);
        // Capturing the case by reference works because the driver runs inside the ShowForm call
        // of the same turn of the loop.
        TFormDlgQuota::SetDriver([&](TFormDlgQuota& d) {
            EXPECT_EQ(d.RGTipo->GetValue(), S(c.side)) << "the side passed";
            EXPECT_EQ(d.DBLkPrel->count(), 1);
            EXPECT_GE(d.DBLkPrel->findData(S(c.movement)), 0);
            d.RGTipo->SetValue(S(c.other));
            EXPECT_EQ(d.DBLkPrel->count(), 1);
            EXPECT_GE(d.DBLkPrel->findData(S(c.otherMovement)), 0) << "the other side's movements of the year";
            d.BtnAnnulla->click();
            return d.result();
        });
        EXPECT_EQ(TFormDlgDettPrel::ShowForm(S("2026"), S("9971"), S(c.side), S("INSERIMENTO")), 2);
    }
    // the movement fixed: the list offers the user's spending boxes, for a deposit too
    TFormDlgQuota::SetDriver([&](TFormDlgQuota& d) {
        // With the movement fixed its side is already known, so the choice of side is hidden.
        EXPECT_TRUE(d.RGTipo->isHidden());
        QStringList offered;
        // Gathers the key of each entry in list order, trimmed so that padding cannot defeat the
        // comparisons below. Position in offered and index in the list are therefore the same.
        for (int i = 0; i < d.DBLkCassa->count(); ++i)
            offered << d.DBLkCassa->itemData(i, Qt::UserRole).toString().trimmed();
        EXPECT_TRUE(offered.contains(S("9971")));
        EXPECT_FALSE(offered.contains(S("9972"))) << "no revenue box";
        EXPECT_EQ(offered.size(), economato->VWFRMECCASSES->recordCount());
        const int at = offered.indexOf(S("9971"));
        d.DBLkCassa->setCurrentIndex(at);
        // setCurrentIndex does not emit activated, so the user's choice is completed by hand; the
        // code field is checked right after.
        emit d.DBLkCassa->activated(at);
        EXPECT_EQ(d.EdtCodCassa->GetText(), S("9971")) << "the box chosen writes its code";
        d.BtnAnnulla->click();
        return d.result();
    });
    EXPECT_EQ(TFormDlgDettCassa::ShowForm(S("2026"), S("9982"), S("E"), S("INSERIMENTO")), 2);
    // in MODIFICA the side stays
    write("pkGestCassaEcon", "fnECPrelMandCasIns", { S("9982"), S("9971"), S("2026"), S("10,00"), body->sessionText() });
    // Opened after the share of 10,00 was written, so that the change dialog finds it.
    economato->VWFRMECVERSREVCAS->open();
    TFormDlgQuota::SetDriver([](TFormDlgQuota& d) {
        EXPECT_FALSE(d.RGTipo->isEnabled());
        EXPECT_EQ(d.RGTipo->GetValue(), S("E"));
        d.BtnAnnulla->click();
        return d.result();
    });
    EXPECT_EQ(TFormDlgDettPrel::ShowForm(S("2026"), S("9971"), S("E"), S("MODIFICA")), 2);
}

TEST_F(SplitDialogsTest, ChangingAShareTheMovementListStandsOnItsMovementShowingDateAndAmount)
{
    const struct {
        const char *side, *movement;
    } cases[] = { { "S", "9981" }, { "E", "9982" } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.side);
        write("pkGestCassaEcon", "fnECPrelMandCasIns", { S(c.movement), S("9971"), S("2026"), S("10,00"), body->sessionText() });
        // The two sides keep their shares in separate queries; the one opened has to match the
        // side passed to ShowForm.
        TCVOraQuery* shares = S(c.side) == S("E") ? economato->VWFRMECVERSREVCAS : economato->VWFRMECPRELMANDCAS;
        // Closed first so that opening reads the share just written even if the query was already
        // open.
        shares->close();
        shares->open();
        TFormDlgQuota::SetDriver([&](TFormDlgQuota& d) {
            // The value looked up and the entry selected are checked apart, since a list can hold
            // the right value without standing on its row.
            EXPECT_EQ(d.DBLkPrel->LookupValue(), S(c.movement));
            EXPECT_EQ(d.DBLkPrel->currentData().toString(), S(c.movement));
            EXPECT_EQ(d.DBLkPrel->currentText(), S("01/02/2026"));
            // Column 1 of the list is the movement's own amount, 100,00; the share being changed
            // is the 10,00 checked in the amount field below.
            EXPECT_EQ(d.DBLkPrel->model()->index(d.DBLkPrel->currentIndex(), 1).data().toString(), S("100,00"));
            EXPECT_FALSE(d.DBLkPrel->isEnabled());
            EXPECT_EQ(d.EdtImporto->GetAmount(), Amount::fromCents(1000));
            d.BtnAnnulla->click();
            return d.result();
        });
        EXPECT_EQ(TFormDlgDettPrel::ShowForm(S("2026"), S("9971"), S(c.side), S("MODIFICA")), 2);
    }
}

} // namespace
