// The variations dialog on the test host: how an amount is split over the competence and residual
// positions by kind and type, the mandatory fields, the fixed type of a payment-order reduction, the
// number kept on a change, and a decrease the stored function refuses.

#include "base/MsgDlg.h"
#include "core/controls/CVCurrencyEdit.h"
#include "core/controls/CVDBDateTime.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVMemo.h"
#include "movements/FrmDlgAtti.h"
#include "movements/FrmDlgVariazioni.h"
#include "movements/tests/MovementHost.h"
#include "testing/DemoRows.h"

#include <QLabel>

using namespace corvan;
using namespace corvan::movements;
using namespace corvan::movements::testing;

namespace {

// Fixture with one movement of each kind and a single detail on it, so the tests can name their
// rows by fixed ids and count variations from 1. The amounts set the limits the tests lean on:
// 500,00 assessed and 200,00 collected on the revenue side; 500,00 committed, 300,00 liquidated
// and 200,00 ordered on the expenditure side.
class VariazioniForm : public MovementHost {
protected:
    void SetUp() override
    {
        MovementHost::SetUp();
        // the test's own movements take numbers the demo's hold
        corvan::testing::ClearDemoMovements(body->connection());
        standardMovements();
        assessmentDetail(S("500,00"));
        collectionDetail(S("1"), S("200,00"));
        commitmentDetail(S("500,00"), subject);
        liquidationDetail(S("1"), S("300,00"));
        orderDetail(S("1"), S("200,00"));
        openExpenditure();
        openRevenue();
        // The variation lists are opened last, once the movements they hang on are in the tables.
        openAll({spese->CFVarImp, spese->CfVarMan, entrata->CFVarAcc, entrata->CfVarRev});
    }
    void TearDown() override
    {
        // The drivers are static and hold lambdas that capture a finished test's locals, so both
        // are emptied before the next test can open a dialog.
        TFormDlgVariazioni::SetDriver({});
        TFormDlgAtti::SetDriver({});
        MovementHost::TearDown();
    }
    // Finds a type id by its kind, 'A' for an increase or 'D' for a decrease, among those of the
    // given side or of no side. MIN makes the choice the same on each run when several types
    // match.
    QString typeOf(const char* app, const char* kind)
    {
        return value(S("SELECT MIN(IDTIPOVAR) FROM CFTIPIVAR WHERE FLTIPOVAR = ? AND (FLAPP = ? OR FLAPP IS NULL)"), {S(kind), S(app)});
    }
    // Opens the dialog on detail 1 of the movement of the given kind, lets `fill` set the fields
    // and confirms. A result of 1 means the variation was written, 2 that it was refused and then
    // cancelled. `numVar` goes in as the number to change and comes back as the number written.
    int run(int kind, const QString& mode, QString& numVar, std::function<void(TFormDlgVariazioni&)> fill)
    {
        TFormDlgVariazioni::SetDriver([fill](TFormDlgVariazioni& d) {
            fill(d);
            // A refused confirmation leaves the dialog without a result, so it is cancelled here
            // to end with 2.
            if (!d.BtnConfermaClick())
                d.BtnAnnullaClick();
            return d.result();
        });
        return TFormDlgVariazioni::ShowForm(movementOf(kind), S("1"), mode, kind, numVar);
    }
};

// Each case writes a new variation on assessment 401 and reads back its four amounts. A type of
// kind A fills IMPAUMCOMP and one of kind D fills IMPDIMCOMP, while both residual columns stay 0.
// Amounts are stored in cents: "100,00" becomes 10000. The sign is kept as typed, so "-50,00"
// under an increase gives -5000 in the increase column and is not turned into a decrease.
TEST_F(VariazioniForm, TheAmountGoesToTheCompetencePositionOfItsType)
{
    const struct {
        const char* what;
        int kind;
        const char *app, *type, *amount;
        qint64 aumComp, dimComp;
    } cases[] = {
        {"assessment increase", 0, "E", "A", "100,00", 10000, 0},
        {"assessment decrease", 0, "E", "D", "100,00", 0, 10000},
        {"negative increase, as typed", 0, "E", "A", "-50,00", -5000, 0},
    };
    // The cases share one assessment, so their numbers run 1, 2, 3; the same counter then picks
    // the row to read.
    int number = 0;
    for (const auto& c : cases) {
        QString numVar;
        const int result = run(c.kind, S("INSERIMENTO"), numVar, [&](TFormDlgVariazioni& d) {
            d.EdtTipiVar->SetLookupValue(typeOf(c.app, c.type));
            d.EdtVarStorno->SetText(S(c.amount));
        });
        // A failure prints the last message box, which tells why the dialog refused.
        ASSERT_EQ(result, 1) << c.what << (boxes.count() ? ": " + boxes.last().text.toStdString() : std::string());
        EXPECT_EQ(numVar, QString::number(++number)) << c.what;
        const auto row = db::SqlRunner(body->connection())
                             .firstRow(S("SELECT IMPAUMCOMP, IMPDIMCOMP, IMPAUMRES, IMPDIMRES FROM CFVARACC WHERE IDACC = 401 AND NUMVARACC = ?"),
                                       {number});
        ASSERT_TRUE(row) << c.what;
        EXPECT_EQ(row->at(0).toLongLong(), c.aumComp) << c.what;
        EXPECT_EQ(row->at(1).toLongLong(), c.dimComp) << c.what;
        EXPECT_EQ(row->at(2).toLongLong(), 0) << c.what;
        EXPECT_EQ(row->at(3).toLongLong(), 0) << c.what;
    }
}

// Kind 1 writes to CFSTORNIREV and hides the type field; kind 4 writes to CFSTORNIMAND and shows
// the type but keeps it disabled. Both amounts must land in IMPDIMCOMP.
TEST_F(VariazioniForm, ReductionsAreDecreasesAndAPaymentOrderReductionCarriesType1)
{
    // the shared type query left on an increase does not turn a reduction into one
    dm->CFTipiVar->open();
    dm->CFTipiVar->locate(S("FLTIPOVAR"), S("A"));
    QString numVar;
    // Both start as true, so the checks below fail if the dialog's driver did not run.
    bool typeShown = true, typeEnabled = true;
    QString typeHeld;
    ASSERT_EQ(run(1, S("INSERIMENTO"), numVar, [&](TFormDlgVariazioni& d) {
                  // The driven dialog is not on screen, so isVisible() would be false for any
                  // field; isVisibleTo() tells whether the field itself was hidden.
                  typeShown = d.EdtTipiVar->isVisibleTo(&d);
                  d.EdtVarStorno->SetText(S("30,00"));
              }), 1) << (boxes.count() ? boxes.last().text.toStdString() : std::string());
    EXPECT_FALSE(typeShown);
    EXPECT_EQ(cents(S("SELECT IMPDIMCOMP FROM CFSTORNIREV WHERE IDREV = 501 AND NUMSTORNOREV = 1")), 3000);
    ASSERT_EQ(run(4, S("INSERIMENTO"), numVar, [&](TFormDlgVariazioni& d) {
                  typeEnabled = d.EdtTipiVar->isEnabled();
                  typeHeld = d.EdtTipiVar->LookupValue();
                  d.EdtVarStorno->SetText(S("20,00"));
              }), 1) << (boxes.count() ? boxes.last().text.toStdString() : std::string());
    EXPECT_FALSE(typeEnabled);
    EXPECT_EQ(value(S("SELECT IDTIPOVAR FROM CFSTORNIMAND WHERE IDMAND = 301 AND NUMSTORNOMAND = 1")), S("1"));
    EXPECT_EQ(cents(S("SELECT IMPDIMCOMP FROM CFSTORNIMAND WHERE IDMAND = 301 AND NUMSTORNOMAND = 1")), 2000);
    // the caller's lists were refreshed
    EXPECT_EQ(spese->CfVarMan->recordCount(), 1);
    // 300,00 liquidated less an order of 200,00 now reduced by 20,00 leaves 300 - 180 = 120,00
    // available, that is 12000 cents.
    EXPECT_EQ(cents(S("SELECT DISPMAND FROM VWFRMCFDETTLIQ WHERE IDLIQ = 201 AND NUMDETTLIQ = 1")), 12000);
}

// Each case leaves one mandatory field out and fills the others its kind needs. Object and manager
// are emptied on purpose, because the dialog opens with them filled in. A refusal must show one
// warning, leave the caller's number alone and add no row.
TEST_F(VariazioniForm, AMissingFieldIsRefusedBeforeAnyWrite)
{
    const struct {
        const char* what;
        int kind;
        std::function<void(TFormDlgVariazioni&)> fill;
    } cases[] = {
        {"amount 0 of an assessment", 0, [&](TFormDlgVariazioni& d) { d.EdtTipiVar->SetLookupValue(typeOf("E", "A")); }},
        {"amount 0 of a reduction", 1, [](TFormDlgVariazioni&) {}},
        {"no type of a commitment variation", 2, [](TFormDlgVariazioni& d) { d.EdtVarStorno->SetText(S("10,00")); }},
        {"no object", 4, [](TFormDlgVariazioni& d) {
             d.EdtVarStorno->SetText(S("10,00"));
             d.MOggettoVar->SetMLText(QString());
         }},
        {"no manager", 2, [&](TFormDlgVariazioni& d) {
             d.EdtTipiVar->SetLookupValue(typeOf("S", "A"));
             d.EdtVarStorno->SetText(S("10,00"));
             d.EdtLkResp->SetText(QString());
         }},
    };
    // One table for each kind tried above or its like: kinds 0, 1, 2 and 4 in this order. `before`
    // is filled in the same order, and the last loop pairs the two by index.
    const char* tables[] = {"CFVARACC", "CFSTORNIREV", "CFSTORNIIMP", "CFSTORNIMAND"};
    QStringList before; // the demo body's own rows stay as they are
    for (const char* table : tables)
        before << value(S("SELECT COUNT(*) FROM %1").arg(S(table)));
    for (const auto& c : cases) {
        // The count of one box below holds for a single case, so the boxes of the case before are
        // dropped.
        boxes.clear();
        // A number the dialog would not give by itself, so any write to it on a refusal shows.
        QString numVar = S("9");
        EXPECT_EQ(run(c.kind, S("INSERIMENTO"), numVar, c.fill), 2) << c.what;
        EXPECT_EQ(numVar, S("9")) << c.what;
        ASSERT_EQ(boxes.count(), 1) << c.what;
        EXPECT_EQ(boxes.last().text, S("Bisogna inserire tutti i campi obbligatori")) << c.what;
        EXPECT_EQ(boxes.last().caption, S("Variazioni"));
        EXPECT_EQ(boxes.last().icon, IconWarning);
    }
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(value(S("SELECT COUNT(*) FROM %1").arg(S(tables[i]))), before.at(i)) << tables[i];
}

// A decrease of 50,00 on commitment 101 is raised to 200,00 under its own number 1, then to
// 200,01, one cent over what is left after the liquidation.
TEST_F(VariazioniForm, AChangedVariationKeepsItsNumberAndADecreaseBelowTheLiquidatedIsRefused)
{
    const QString decrease = typeOf("S", "D");
    // The first decrease is written through the stored function, not the dialog, so the test of a
    // change does not depend on an insertion working.
    write("pkGestSpeseImp", "fnCfStorniImpIns", {S("101"), S("1"), act, S("Economia"), codCdr, S("04/03/2026"), decrease, S("50,00"),
                                                 body->sessionText(), S("?")});
    // The change reads the variation from this list, which was opened before the row existed.
    openAll({spese->CFVarImp});
    QString numVar = S("1");
    QString loaded;
    ASSERT_EQ(run(2, S("MODIFICA"), numVar, [&](TFormDlgVariazioni& d) {
                  loaded = d.EdtVarStorno->GetText();
                  EXPECT_EQ(d.EdtTipiVar->LookupValue(), decrease);
                  d.EdtVarStorno->SetText(S("200,00"));
              }), 1) << (boxes.count() ? boxes.last().text.toStdString() : std::string());
    EXPECT_EQ(loaded, S("50,00"));
    EXPECT_EQ(numVar, S("1"));
    EXPECT_EQ(cents(S("SELECT IMPVAR FROM CFSTORNIIMP WHERE IDIMP = 101 AND NUMSTORNOIMP = 1")), 20000);
    EXPECT_EQ(value(S("SELECT OGGETTO FROM CFSTORNIIMP WHERE IDIMP = 101 AND NUMSTORNOIMP = 1")), S("Economia"));
    // 500 committed, 300 liquidated: the decrease may reach 200 and no more; the dialog stays open
    bool stayed = false;
    EXPECT_EQ(run(2, S("MODIFICA"), numVar, [&](TFormDlgVariazioni& d) {
                  d.EdtVarStorno->SetText(S("200,01"));
                  // The refused dialog must still be open: confirmation returned false and the
                  // result is still 0. It is not on screen, because the driver runs it unshown.
                  stayed = !d.BtnConfermaClick() && d.isVisible() == false && d.result() == 0;
              }), 2);
    EXPECT_TRUE(stayed);
    // The fill confirms once and `run` confirms again before cancelling, so the refusal comes up
    // more than once and the last box is the one read.
    ASSERT_GE(boxes.count(), 1);
    EXPECT_TRUE(boxes.last().text.contains(S("diminuibile al massimo di € 200,00"))) << boxes.last().text.toStdString();
    EXPECT_EQ(cents(S("SELECT IMPVAR FROM CFSTORNIIMP WHERE IDIMP = 101 AND NUMSTORNOIMP = 1")), 20000);
}

// Leaving the acts dialog without a choice keeps the act held with its text, object and manager,
// however the shared acts query was left; the acts offered are those of the movement's centre.
TEST_F(VariazioniForm, ACancelledActsDialogKeepsTheActHeld)
{
    const QString otherAct = value(S("SELECT MAX(IDATTO) FROM CFATTI"));
    QString filter, id, text, object, manager, textBefore;
    // The driver plays a user who moves the shared query to another act and then leaves without
    // choosing. If the variations dialog read the query's current row afterwards, it would pick up
    // the wrong act.
    TFormDlgAtti::SetDriver([&](TFormDlgAtti&) {
        filter = dm->CfAtti->filterSql();
        dm->CfAtti->locate(S("IDATTO"), otherAct);
        return int(QDialog::Rejected);
    });
    QString numVar;
    run(2, S("INSERIMENTO"), numVar, [&](TFormDlgVariazioni& d) {
        // Text typed by hand differs from the act's own object, so a reload of the act would show
        // as a change.
        d.MOggettoVar->SetMLText(S("Scritto a mano"));
        textBefore = d.EdtAttoVar->GetMLText();
        d.LKAttoRevVarClick();
        id = d.EdtIdAttoVar->GetText();
        text = d.EdtAttoVar->GetMLText();
        object = d.MOggettoVar->GetMLText();
        manager = d.EdtLkResp->GetText();
        d.BtnAnnullaClick();
    });
    // Acts with no centre are offered as well as those of the movement's centre.
    EXPECT_TRUE(filter.contains(S("(NUMCDR = %1 OR NUMCDR IS NULL)").arg(numCdr))) << filter.toStdString();
    EXPECT_EQ(id, act);
    // Without this the comparison below would also pass with two empty texts.
    EXPECT_FALSE(textBefore.isEmpty());
    EXPECT_EQ(text, textBefore);
    EXPECT_EQ(object, S("Scritto a mano"));
    EXPECT_EQ(manager, codResp);
}

} // namespace
