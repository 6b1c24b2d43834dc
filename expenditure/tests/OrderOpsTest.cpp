// The operations of the liquidation and payment-order pages: generation from the form under the lock
// of the movement shown, the due date of an order, the notes of a detail, the change of a
// liquidation's commitment, the substitute orders and the collection orders that pay the withholdings
// over. Every dialog goes through the form's seam.

#include "GestSpesaFormFixture.h"

#include "core/controls/CVDBDateTime.h"
#include "core/controls/CVEdit.h"
#include "core/data/CVOraQuery.h"
#include "core/table/FrmLookUp.h"
#include "database/engine/Function.h"
#include "testing/StandInFunction.h"

#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

namespace corvan::expenditure::testing {

namespace {

// Runs the operations of the form from button to database, with lambdas in place of the people and
// wizards it waits for. A test shows a movement, sets what the dialog, wizard or look-up will
// answer, presses the button, and then compares the rows, the fields of the form and the locks.
// The lambdas also look at the locks while the operation is under way, since afterwards locks()
// has to be 0. Stored functions of pkRitenute can be replaced to record their arguments; the hooks
// and functions replaced here outlive a test, so TearDown puts them back.
class OrderOpsTest : public GestSpesaFormTest {
protected:
    // The hooks and the replaced functions hold lambdas that refer to this fixture or to locals of
    // the test, so they are taken out before the base fixture is torn down and before another test
    // can reach them.
    void TearDown() override
    {
        TFormGestSpesa::RegisterWizard(L("TFormNewImp.ShowForm"), {});
        table::SetLookUpDriver({});
        for (const db::StoredFunction& f : replaced)
            db::ReplaceFunction(f.package, f.name, f.params, f.impl);
        GestSpesaFormTest::TearDown();
    }
    // A stand-in for a stored function of pkRitenute that records its arguments and succeeds.
    void standIn(const char* name, int arguments)
    {
        // The function in force is saved before it is replaced. Use one call per name in a test: a
        // second would save the recorder itself, and TearDown, restoring in order, would end on
        // it.
        if (const db::StoredFunction* f = db::FindFunction(L("pkRitenute"), L(name)))
            replaced.push_back(*f);
        // The session counts among the arguments: 4 gives A1, A2, A3 and then the session
        // parameter. The recorded lists therefore end with the session text.
        std::vector<db::Param> params;
        for (int i = 1; i < arguments; ++i)
            params.push_back(db::In(L("A%1").arg(i)));
        params.push_back(db::SessionParam());
        // The name is captured as a pointer, so it has to be a string literal or something else
        // that lives as long as the replacement.
        corvan::testing::StandInFunction(L("pkRitenute"), L(name), params,
            [this, arguments, name](db::CallContext& c) {
                QStringList sent;
                for (int i = 0; i < arguments; ++i)
                    sent << c.value(i).toString();
                // One list is added for each call, so the size of the entry is the number of calls
                // made.
                stored[L(name)] << sent;
                return 1;
            })
            .withoutLock(L("test"));
    }
    // The locks on movements that any session holds.
    qint64 locks(const char* table = nullptr)
    {
        // The arguments follow the same condition as the text, because only the query on a single
        // table has a placeholder. Without a table the three kinds of movement are counted
        // together, which is how the tests prove that nothing at all stayed locked.
        return value(table ? L("SELECT COUNT(*) FROM CFLOCKS WHERE TABELLA = ?") : L("SELECT COUNT(*) FROM CFLOCKS WHERE TABELLA IN "
                                                                                      "('CFIMPEGNI', 'CFLIQUIDAZIONI', 'CFMANDATI')"),
                     table ? QVariantList{L(table)} : QVariantList{})
            .toLongLong();
    }
    // Another session of the body takes the lock of payment order 301.
    void otherSessionLocksOrder()
    {
        // The lock is taken through the stored call, with the stamp the order has at this moment,
        // instead of writing a row in CFLOCKS by hand. The session is left open, so the lock stays
        // until the test deletes it.
        const qint64 other = body->openSession();
        const db::CallResult r = call(L("pkGestSpeseMand"), L("fnCFMandCFLiqCFImpRLkDph"),
                                      {L("301"), QString::number(other), value(L("SELECT TMSLOCK FROM CFMANDATI WHERE IDMAND = 301")), L("S"), L("?")});
        ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
    }
    // The error boxes a test expects are looked at and taken away before the fixture's check.
    QStringList errorsShown()
    {
        // Only the texts of error boxes are returned, but every box is cleared, so look at
        // warnings and questions before calling this.
        QStringList texts;
        for (const MsgRequest& b : boxes.boxes())
            if (b.icon == int(IconError))
                texts << b.text;
        boxes.clear();
        return texts;
    }
    // Takes the number of the order, not its id: 701, 702 and 703 are orders 301, 302 and 303. The
    // checks are EXPECT because ASSERT cannot be used in a function that returns a value.
    TFormGestSpesa* showOrder(qint64 number)
    {
        TFormGestSpesa* f = open(6);
        showMovement("NUMMAND", number);
        EXPECT_EQ(f->PCImpLiqMan->currentWidget(), f->TSMandati);
        EXPECT_EQ(f->FormMode, L("RICERCA"));
        return f;
    }

    // The definitions to put back in TearDown.
    std::vector<db::StoredFunction> replaced;
    // By function name, the arguments of each recorded call in the order of the calls.
    QHash<QString, QList<QStringList>> stored;
};

// --- generation from the form ------------------------------------------------------------------------------

struct GenerateCase {
    // Also becomes the suffix of the test's name, where GoogleTest accepts only letters, digits
    // and underscores, and each must be unique.
    const char* name;
    bool paymentOrder; // "Genera Mandato" from the liquidations page, else "Genera Liquidazione"
    int result;        // of the wizard
};

class Generation : public OrderOpsTest, public ::testing::WithParamInterface<GenerateCase> {};

// Both buttons call the same registered wizard and differ in what they lock and pass. An order is
// made under the lock of the liquidation, with mode 6 and an empty id; a liquidation under the
// lock of the commitment, with mode 4 and id 101.
TEST_P(Generation, LocksTheMovementShownWhileTheWizardRunsAndShowsWhatItMade)
{
    const GenerateCase& c = GetParam();
    TFormGestSpesa* f = open(4);
    showMovement("NUMIMP", 701);
    if (c.paymentOrder)
        f->PCImpLiqMan->setCurrentWidget(f->TSLiquidazioni);
    QWidget* before = f->PCImpLiqMan->currentWidget();
    const char* lockedTable = c.paymentOrder ? "CFLIQUIDAZIONI" : "CFIMPEGNI";
    // Switched on beforehand so that a successful run can be seen to switch it off.
    f->BtnFiltraPerDettaglio->setChecked(true);
    // Starts at -1 to tell a wizard that never ran from one that ran and found no lock.
    qint64 lockedMeanwhile = -1;
    TFormGestSpesa::WizardCall seen;
    TFormGestSpesa::RegisterWizard(L("TFormNewImp.ShowForm"), [&](TFormGestSpesa::WizardCall& call) {
        // The call is copied because the reference is good only while the wizard runs and the
        // checks come after it.
        seen = call;
        lockedMeanwhile = locks(lockedTable);
        // A cancelled wizard writes no row and leaves the result id alone, so the form has nothing
        // new to show.
        if (c.result != 1)
            return c.result;
        if (c.paymentOrder) {
            // The row has to exist before the id is handed back, because the form then looks up
            // the new movement and shows it.
            order(304, 704, {});
            call.resultId = L("304");
        } else {
            head("CFLIQUIDAZIONI", "IDLIQ", 202, {{L("NUMLIQ"), 702}, {L("DTALIQ"), date("03-02")}, {L("IDIMP"), 101}, {L("IMPINI"), qint64(5000)}});
            detail("CFDETTLIQUIDAZIONI",
                   {{L("IDLIQ"), 202}, {L("NUMDETTLIQ"), 1}, {L("IDIMP"), 101}, {L("NUMDETTIMP"), 2}, {L("IMPINI"), qint64(5000)}});
            call.resultId = L("202");
        }
        return 1;
    });
    QToolButton* button = c.paymentOrder ? f->btnGenMan : f->BtnGenLiq;
    ASSERT_TRUE(button->isEnabled());
    boxes.clear();
    button->click();

    EXPECT_GE(lockedMeanwhile, 1) << "the movement shown is locked while the wizard runs";
    EXPECT_EQ(seen.generation, 1);
    EXPECT_EQ(seen.mode, c.paymentOrder ? 6 : 4);
    EXPECT_FALSE(seen.loop);
    EXPECT_EQ(seen.id, c.paymentOrder ? QString() : L("101"));
    EXPECT_EQ(locks(), 0) << "the lock goes back whatever the wizard did";
    EXPECT_EQ(f->FormMode, L("RICERCA"));
    if (c.result == 1) {
        EXPECT_EQ(f->PCImpLiqMan->currentWidget(), c.paymentOrder ? f->TSMandati : f->TSLiquidazioni);
        // The form must have moved to the new movement: order 304 shows number 704, liquidation
        // 202 shows 702.
        EXPECT_EQ(c.paymentOrder ? f->CurrentIdMand() : f->CurrentIdLiq(), c.paymentOrder ? L("304") : L("202"));
        EXPECT_EQ(c.paymentOrder ? f->EdtNumMan->GetText() : f->EdtNumLiq->GetText(), c.paymentOrder ? L("704") : L("702"));
        EXPECT_FALSE(f->BtnFiltraPerDettaglio->isChecked()) << "the lists are no longer filtered by the detail";
    } else {
        EXPECT_EQ(f->PCImpLiqMan->currentWidget(), before);
        // After a cancel the form is still on the order and the liquidation it showed before the
        // click.
        EXPECT_EQ(f->CurrentIdMand(), L("301"));
        EXPECT_EQ(f->CurrentIdLiq(), L("201"));
    }
}

// Each button with a wizard that succeeds and with one that is cancelled.
const GenerateCase kGenerate[] = {
    {"order_made", true, 1},
    {"order_wizard_cancelled", true, 2},
    {"liquidation_made", false, 1},
    {"liquidation_wizard_cancelled", false, 2},
};

INSTANTIATE_TEST_SUITE_P(Table, Generation, ::testing::ValuesIn(kGenerate),
                         [](const ::testing::TestParamInfo<GenerateCase>& info) { return std::string(info.param.name); });

TEST_F(OrderOpsTest, GenerationStopsBeforeTheLockWhenTheCommitmentHasNoDetail)
{
    TFormGestSpesa* f = open(4);
    showMovement("NUMIMP", 701);
    // The details are deleted behind the form's back, after it has shown the commitment.
    exec(L("DELETE FROM CFDETTIMPEGNI WHERE IDIMP = 101"));
    // Closing the dataset drops the rows already read; otherwise the form could still count the
    // details that were just deleted.
    f->Data()->CFDettImp->close();
    int wizards = 0;
    TFormGestSpesa::RegisterWizard(L("TFormNewImp.ShowForm"), [&](TFormGestSpesa::WizardCall&) { return ++wizards; });
    f->GenerateClick(false);
    EXPECT_EQ(wizards, 0);
    EXPECT_EQ(locks(), 0);
}

// --- due date ----------------------------------------------------------------------------------------------------

TEST_F(OrderOpsTest, ADueDateBeforeTheOrdersAsksFirstAndAnEmptyOneIsStoredWithoutAsking)
{
    const QString order = L("01/04/%1").arg(year); // the order's date
    // Only a date earlier than the order's 01/04 raises the question: 01/03 asks, while 15/04 and
    // 01/04 itself do not. An empty text and the bare mask both store no date, and a cancelled
    // dialog leaves 05/05 in place even though it wrote a date.
    const struct {
        const char* name;
        QString chosen;
        int dialog;      // result of the date dialog
        int answer;      // to the question, when asked
        bool asked;
        QString stored;  // DTASCAD afterwards ("-" none)
    } cases[] = {
        {"before, answered No", L("01/03/%1").arg(year), 1, ResultNo, true, date("05-05")},
        {"before, answered Si", L("01/03/%1").arg(year), 1, ResultYes, true, date("03-01")},
        {"after the order's", L("15/04/%1").arg(year), 1, 0, false, date("04-15")},
        {"the order's own", order, 1, 0, false, date("04-01")},
        {"empty", QString(), 1, 0, false, L("-")},
        {"the empty mask", L("  /  /    "), 1, 0, false, L("-")},
        {"dialog cancelled", L("01/03/%1").arg(year), 2, 0, false, date("05-05")},
    };
    TFormGestSpesa* f = showOrder(701);
    ASSERT_EQ(f->EdtDataMan->GetText(), order);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts again from 05/05, written directly to the table; the refresh and the
        // new display bring it into the form, which would otherwise offer the date left by the
        // case before.
        exec(L("UPDATE CFMANDATI SET DTASCAD = ? WHERE IDMAND = 301"), {date("05-05")});
        f->BtnRefreshClick();
        f->ShowCurrentMovement();
        QString offered;
        // The first element works both ways: it comes in with the date the form offers and goes
        // back with the one chosen.
        dialogs([&](Dialog which, QStringList& io) {
            EXPECT_EQ(which, Dialog::Data);
            offered = io[0];
            io[0] = c.chosen;
            return c.dialog;
        });
        boxes.clear();
        // An answer is queued only where a question is due, and the count of boxes below catches
        // one too many or one missing.
        if (c.asked)
            boxes.push(c.answer);
        f->CVLabel1Click();
        EXPECT_EQ(offered, L("05/05/%1").arg(year)) << "the dialog opens on the date shown";
        ASSERT_EQ(boxes.count(), c.asked ? 1 : 0);
        if (c.asked) {
            EXPECT_EQ(boxes.last().text,
                      L("Attenzione! La data di scadenza scelta è precedente alla data del mandato.\n\rSiete sicuri di voler continuare?"));
            EXPECT_EQ(boxes.last().caption, L("Gestione Spese"));
            EXPECT_EQ(boxes.last().icon, int(IconWarning));
        }
        EXPECT_EQ(value(L("SELECT COALESCE(DTASCAD, '-') FROM CFMANDATI WHERE IDMAND = 301")), c.stored);
        // The column holds an ISO date and the field shows day, month and year, so a stored 04-15
        // must read 15/04 with the same year, and "-" an empty field. A cancelled dialog is left
        // out, as it writes nothing.
        if (c.dialog == 1)
            EXPECT_EQ(f->EdtDtaScad->GetText(), c.stored == L("-") ? QString() : QDate::fromString(c.stored, Qt::ISODate).toString(L("dd/MM/yyyy")));
        EXPECT_EQ(f->FormMode, L("RICERCA"));
        EXPECT_EQ(locks(), 0);
    }
    // the form locks the order again with the stamp the due date gave it
    f->BtnModifica->click();
    EXPECT_EQ(f->FormMode, L("MODIFICA"));
    EXPECT_FALSE(f->CVLabel1->isEnabled()) << "the order is this form's now: its due date waits";
    f->BtnAnnulla->click();
    EXPECT_TRUE(f->CVLabel1->isEnabled());
}

TEST_F(OrderOpsTest, NotesAndTheDueDateAreRefusedWhileAnotherSessionHoldsTheOrder)
{
    TFormGestSpesa* f = showOrder(701);
    // The lock comes after the form has read the order, so the form learns of it only when it
    // tries to write.
    otherSessionLocksOrder();
    dialogs([&](Dialog which, QStringList& io) {
        // 20/04 is later than the order's own date, so the question about an early due date does
        // not come between the dialog and the refusal.
        io[0] = which == Dialog::Note ? L("Nota nuova") : L("20/04/%1").arg(year);
        return 1;
    });
    f->BtnNoteManImp->click();
    f->CVLabel1Click();
    // Both dialogs open in spite of the lock: the refusal comes when the text or date is to be
    // stored, not before.
    EXPECT_EQ(opened, (QList<Dialog>{Dialog::Note, Dialog::Data}));
    const QStringList errors = errorsShown();
    ASSERT_EQ(errors.size(), 2);
    // Each refusal must name the user who holds the order.
    for (const QString& e : errors)
        EXPECT_TRUE(e.contains(L("ADMIN"))) << e.toStdString();
    EXPECT_EQ(value(L("SELECT COALESCE(NOTE, '-') FROM CFDETTMANDATI WHERE IDMAND = 301")), L("-"));
    EXPECT_EQ(value(L("SELECT COALESCE(DTASCAD, '-') FROM CFMANDATI WHERE IDMAND = 301")), L("-"));
    EXPECT_TRUE(f->EdtDtaScad->GetText().isEmpty()) << "the field shows what is stored";

    // once free, the note is written and read back
    exec(L("DELETE FROM CFLOCKS"));
    f->BtnNoteManImp->click();
    EXPECT_EQ(value(L("SELECT NOTE FROM CFDETTMANDATI WHERE IDMAND = 301")), L("Nota nuova"));
    // The dataset is checked as well as the table, since the form has to read the detail again
    // after writing the note.
    EXPECT_EQ(f->Data()->CfDettMan->fieldByName(L("NOTE"))->asString(), L("Nota nuova"));
}

// --- change of the commitment of a liquidation -----------------------------------------------------------------

TEST_F(OrderOpsTest, ChangingTheCommitmentOfALiquidationAsksThePickerForLiquidationsAndGivesTheLockBack)
{
    // A second commitment with a detail of its own, for the liquidation to move to.
    head("CFIMPEGNI", "IDIMP", 102, {{L("NUMIMP"), 702}, {L("DTAIMP"), date("02-02")}, {L("IMPINI"), qint64(50000)}});
    detail("CFDETTIMPEGNI", {{L("IDIMP"), 102}, {L("NUMDETTIMP"), 1}, {L("IMPINI"), qint64(50000)}});
    const struct {
        const char* name;
        int result;
        QString commitmentAfter;
        bool commitmentsPage;
    } cases[] = {{"picker cancelled", 2, L("101"), false}, {"another commitment chosen", 1, L("102"), true}};
    // The cancelled picker has to come first: the other case moves liquidation 201 to commitment
    // 102, and each round looks for it under commitment 701.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TFormGestSpesa* f = open(4);
        showMovement("NUMIMP", 701);
        f->PCImpLiqMan->setCurrentWidget(f->TSLiquidazioni);
        ASSERT_TRUE(f->BtnCambioImpegno->isEnabled());
        qint64 lockedMeanwhile = -1;
        args.clear();
        dialogs([&](Dialog which, QStringList& io) {
            EXPECT_EQ(which, Dialog::ImpBEc);
            lockedMeanwhile = locks("CFLIQUIDAZIONI");
            // Written even when the picker is cancelled, so the first case proves that the form
            // goes by the result and ignores the id left in the list.
            io[2] = L("102");
            return c.result;
        });
        f->BtnCambioImpegno->click();
        ASSERT_EQ(args.size(), 1);
        EXPECT_EQ(args[0].mid(0, 2), (QStringList{L("S"), L("L")})) << "edit flag and mode of the picker";
        EXPECT_GE(lockedMeanwhile, 1);
        EXPECT_EQ(value(L("SELECT IDIMP FROM CFLIQUIDAZIONI WHERE IDLIQ = 201")), c.commitmentAfter);
        // A change takes the form to the commitments page; after a cancel it stays on the
        // liquidations.
        EXPECT_EQ(f->PCImpLiqMan->currentWidget(), c.commitmentsPage ? f->TSImpegni : f->TSLiquidazioni);
        EXPECT_EQ(f->FormMode, L("RICERCA"));
        EXPECT_EQ(locks(), 0) << "the liquidation is free again, whatever page is shown";
    }
}

// --- substitute orders -------------------------------------------------------------------------------------------

TEST_F(OrderOpsTest, ACancelledOrderListsItsSubstitutesAndALiveOneManagesItsOwnAndRefreshesTheHint)
{
    // A cancelled order only opens the list of its substitutes, so no stamp and no replaced order
    // are passed. A live one passes its stamp and the order it replaces: 303 passes 302.
    const struct {
        const char* name;
        qint64 number, id;
        QStringList expected; // stamp, replaced order, page, caption
        bool reread;
        const char* hint;
    } cases[] = {
        {"cancelled", 702, 302, {QString(), QString(), L("1"), L("Elenco Mandati Sostitutivi")}, false, "Elenco Mandati Sostitutivi"},
        {"live", 703, 303, {L("<stamp>"), L("302"), L("0"), L("Gestione Mandato Sotituito")}, true, "Elenco Mandati Sostitutivi"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TFormGestSpesa* f = showOrder(c.number);
        // The stamp is known only at run time, so the table carries the marker <stamp>, exchanged
        // for this value before the comparison.
        const QString stamp = value(L("SELECT TMSLOCK FROM CFMANDATI WHERE IDMAND = ?"), {c.id});
        const QString before = f->Data()->CfMandati->fieldByName(L("DTAANN"))->asString();
        args.clear();
        // what the dialog changes: the live order is cancelled in it
        dialogs([&](Dialog which, QStringList&) {
            EXPECT_EQ(which, Dialog::MandSostitutivo);
            // The date is written for both orders, so a field that keeps its old value for the
            // cancelled one shows that the form did not read it again.
            exec(L("UPDATE CFMANDATI SET DTAANN = ? WHERE IDMAND = ?"), {date("06-01"), c.id});
            return 1;
        });
        f->BtnMandatoSost->click();
        ASSERT_EQ(args.size(), 1);
        const QStringList& io = args[0];
        EXPECT_EQ(io[0], QString::number(year));
        EXPECT_EQ(io[1], QString::number(c.id));
        QStringList expected = c.expected;
        expected.replaceInStrings(L("<stamp>"), stamp);
        // Positions 2 to 5 hold the stamp, the replaced order, the page and the caption; the year
        // and the order's id come before them.
        EXPECT_EQ(io.mid(2, 4), expected);
        EXPECT_EQ(io.mid(6, 2), (QStringList{L("ADMIN"), L("1111111111")}));
        const QString after = f->Data()->CfMandati->fieldByName(L("DTAANN"))->asString();
        if (c.reread)
            EXPECT_EQ(after, L("01/06/%1").arg(year));
        else
            EXPECT_EQ(after, before) << "nothing is read again";
        // Both cases end on the same hint: the live order has been cancelled inside the dialog, so
        // after the new reading its button offers the list of substitutes.
        EXPECT_EQ(f->BtnMandatoSost->toolTip(), L(c.hint));
        EXPECT_EQ(locks(), 0);
        EXPECT_EQ(f->FormMode, L("RICERCA"));
    }
}

// --- collection orders of the withholdings ---------------------------------------------------------------------

TEST_F(OrderOpsTest, LinkingACollectionOrderNeedsItsDetailNumberFromTheLookUp)
{
    standIn("fnCollDettMandRev", 6);
    // The two rows differ only in the detail number. With 2 the call is made; with a null the
    // look-up is still accepted, but nothing may be linked.
    const struct {
        const char* name;
        const char* numDett; // of the look-up's row, SQL
        int calls;
    } cases[] = {{"order and detail", "2", 1}, {"order only", "CAST(NULL AS INTEGER)", 0}};
    TFormGestSpesa* f = showOrder(701);
    f->PCDettagliMan->setCurrentWidget(f->TSRitMan);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        stored.clear();
        // The look-up's query is replaced by a single fixed row. The dataset is closed first, so
        // that the look-up opens it with the new text.
        TCVOraQuery* source = f->Data()->CFCollegaReversali;
        source->close();
        source->setSql(L("SELECT '501' AS ID, 501 AS IDREV, %1 AS NUMDETTREV, 'Ritenuta' AS OGGETTO").arg(L(c.numDett)));
        bool looked = false;
        table::SetLookUpDriver([&](table::TFrmLookUp& lookUp) {
            looked = true;
            EXPECT_GE(lookUp.DataSet()->recordCount(), 1);
            // Accepting without moving the cursor chooses the current row, which is the only one.
            return int(QDialog::Accepted);
        });
        f->BtnCollegaRev->click();
        EXPECT_TRUE(looked);
        // value() gives an empty list for a function that was not called, so the case with no call
        // compares 0 with 0 without adding an entry.
        ASSERT_EQ(stored.value(L("fnCollDettMandRev")).size(), c.calls);
        if (c.calls)
            EXPECT_EQ(stored[L("fnCollDettMandRev")][0],
                      (QStringList{L("301"), L("1"), L("501"), L("2"), L("1"), body->sessionText()}));
        EXPECT_EQ(f->FormMode, L("RICERCA"));
        EXPECT_EQ(locks(), 0);
    }
}

TEST_F(OrderOpsTest, GeneratingAndUnlinkingCollectionOrdersAskFirstAndUnlinkingNothingAsksNothing)
{
    standIn("fnRevDaRit", 4);
    standIn("fnScollDettMandRev", 6);
    // Set before the form opens; the same date must come back as the third argument of the
    // generation.
    workingDate(L("15/06/%1").arg(year));
    TFormGestSpesa* f = showOrder(701);
    f->PCDettagliMan->setCurrentWidget(f->TSRitMan);
    // The first half of the test relies on this: with no collection order linked, unlinking has to
    // stop before its question.
    ASSERT_TRUE(f->Data()->CFDettRitRev->isEmpty());
    boxes.clear();
    f->BtnScolllegaRevClick();
    EXPECT_EQ(boxes.count(), 0) << "nothing linked: nothing asked";
    EXPECT_TRUE(stored.value(L("fnScollDettMandRev")).isEmpty());

    // No comes first and the recorded calls are not cleared between the two answers, so the single
    // call counted after the loop can only come from Si if the refusal did its work.
    for (int answer : {int(ResultNo), int(ResultYes)}) {
        boxes.clear();
        boxes.push(answer);
        f->BtnGenRev->click();
        ASSERT_EQ(boxes.count(), 1);
        EXPECT_EQ(boxes.last().text, L("Confermi la generazione delle reversali?"));
        EXPECT_EQ(boxes.last().icon, int(IconWarning));
    }
    ASSERT_EQ(stored.value(L("fnRevDaRit")).size(), 1) << "only after Si";
    // The order, its detail 1, the working date and the session: the four arguments announced to
    // standIn.
    EXPECT_EQ(stored[L("fnRevDaRit")][0], (QStringList{L("301"), L("1"), L("15/06/%1").arg(year), body->sessionText()}));
    EXPECT_EQ(f->FormMode, L("RICERCA"));
}

} // namespace

} // namespace corvan::expenditure::testing
