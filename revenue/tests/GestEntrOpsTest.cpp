// The revenue form's operations on the assessment and the collection order shown: the replacement of
// an order's only detail, the deletion and cancellation of orders, the compaction of the numbering,
// the object and act, the deletion of details and assessments, the reductions of an order's detail,
// the payment order that pays a withholding over, and the brackets that every command closes again
// on confirmation, cancel and failure.

#include "GestEntrFormFixture.h"

#include "core/controls/CVEdit.h"
#include "core/menu/CommandDispatcher.h"
#include "revenue/PanelAccertamento.h"
#include "revenue/PanelReversale.h"

#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QToolButton>

namespace corvan::revenue::testing {

namespace {

// The tests built on this class share one pattern: prepare rows by SQL, open the form on a
// movement, press a button or call its handler, then read the tables back. Dialogs are answered by
// the callback given to dialogs(), which receives a list of strings that carries values in both
// directions and returns 1 to confirm or 2 to cancel. Most cases end by checking that State has
// left "MODIFICA" and that no revenue lock remains.
class GestEntrOpsTest : public GestEntrFormTest {
protected:
    // The order page of mode 3 on the order `id`.
    TFormGestEntr* showOrder(qint64 id)
    {
        // Mode 3 leads to the order page, which is page 1, while mode 2 is used for assessments.
        // Rows the form has to show must be prepared before this call, because the form reads them
        // as it opens and positions itself.
        TFormGestEntr* f = open(3);
        showMovement("IDREV", id);
        EXPECT_EQ(f->CurrentPage(), 1);
        return f;
    }
    // An empty result converts to 0, so a query that finds no row cannot be told from a count of
    // zero. Pass queries that return a row, such as SELECT COUNT(*).
    qint64 count(const QString& sql, const QVariantList& values) { return value(sql, values).toLongLong(); }
    // Locks this form's session holds on revenue rows.
    qint64 locksHeld() { return count(L("SELECT COUNT(*) FROM CFLOCKS WHERE TABELLA IN ('CFACCERTAMENTI', 'CFREVERSALI')"), {}); }
    // The amount comes back as text in cents, and is empty when the detail does not exist.
    // Converted to a number, a missing detail reads 0 just like one set to zero, so a test that
    // expects 0 has to prove separately that the row is there.
    QString orderAmount(qint64 id, int detail)
    {
        return value(L("SELECT IMPINI FROM CFDETTREVERSALI WHERE IDREV = ? AND NUMDETTREV = ?"), {id, detail});
    }
};

// --- the only detail of an order --------------------------------------------------------------------------

struct ReplaceCase {
    // The name becomes the suffix of the generated test name, so it may hold only letters, digits
    // and underscores and must be unique in its table. The same holds for the other parameter
    // tables below.
    const char* name;
    bool replaced;
    const char* firstAfter; // the old detail's amount afterwards, in cents
    // Number of detail rows the order has once the command is over.
    int details;
};

class OnlyDetail : public GestEntrOpsTest, public ::testing::WithParamInterface<ReplaceCase> {};

// The order starts with one detail of 5000 cents. Replaced, that detail stays at 0 beside the new
// one, which makes two rows; cancelled, it is back at 5000 and is still the only row.
const ReplaceCase kReplace[] = {{"replaced", true, "0", 2}, {"cancelled", false, "5000", 1}};

TEST_P(OnlyDetail, IsSetToZeroAndReplacedOrRestored)
{
    // The check takes place in two moments: inside the dialog callback, where the old detail must
    // already be at 0, and after the click, where it must have stayed at 0 or been restored
    // according to the answer.
    const ReplaceCase& c = GetParam();
    TFormGestEntr* f = showOrder(kOrder);
    QString amountInDialog;
    // The callback runs while click() has not yet returned, so it sees the tables halfway through
    // the command. Capturing locals by reference works for the same reason: they outlive the
    // click.
    dialogs([&](Dialog which, QStringList& io) {
        if (which != Dialog::Imputazioni)
            return 2;
        // The third string is the mode in which the dialog opens. The fourth tells an order's
        // detail, "1", from an assessment's, for which AssessmentDetailDialog expects "0".
        EXPECT_EQ(io[2], L("INSERIMENTO"));
        EXPECT_EQ(io[3], L("1"));
        amountInDialog = orderAmount(kOrder, 1);
        if (!c.replaced)
            return 2;
        // No real dialog runs, so the callback writes the row that a save would have written:
        // detail 2, on the same assessment detail and for the same 5000 cents that detail 1 gave
        // up.
        detail("CFDETTREVERSALI", {{L("IDREV"), kOrder}, {L("NUMDETTREV"), 2}, {L("IDACC"), kAcc}, {L("NUMDETTACC"), 1},
                                   {L("IMPINI"), qint64(5000)}});
        // The number of the new detail goes back to the form through the same slot, together with
        // the answer 1.
        io[1] = L("2");
        return 1;
    });
    f->PanelRev->BtnDelRevImp->click();
    // This has to stop the test: had no dialog opened, amountInDialog would be empty, would
    // convert to 0 and would let the next check pass without proof.
    ASSERT_EQ(opened.size(), 1) << "the replacement row is asked for";
    EXPECT_EQ(amountInDialog.toLongLong(), 0) << "the only detail is at 0 while the replacement is asked";
    EXPECT_EQ(orderAmount(kOrder, 1).toLongLong(), QString::fromLatin1(c.firstAfter).toLongLong());
    EXPECT_EQ(count(L("SELECT COUNT(*) FROM CFDETTREVERSALI WHERE IDREV = ?"), {kOrder}), c.details);
    EXPECT_EQ(f->State, L("RICERCA"));
    EXPECT_EQ(locksHeld(), 0);
}

INSTANTIATE_TEST_SUITE_P(Table, OnlyDetail, ::testing::ValuesIn(kReplace),
                         [](const ::testing::TestParamInfo<ReplaceCase>& info) { return std::string(info.param.name); });

// A detail of an order with more than one is deleted only when the check lets it; a refusal stops it.
TEST_F(GestEntrOpsTest, ARefusedCheckStopsTheDeletionOfADetail)
{
    // Detail 2 is added beside the fixture's detail 1 of 5000 cents. With an amount of 0 its
    // deletion is refused, with 2000 it goes through.
    struct Case {
        qint64 amount;
        bool deleted;
    };
    for (const Case& c : {Case{0, false}, Case{2000, true}}) {
        // The refused round leaves detail 2 in place, and inserting it again for the next round
        // would meet the same key.
        exec(L("DELETE FROM CFDETTREVERSALI WHERE IDREV = ? AND NUMDETTREV = 2"), {kOrder});
        detail("CFDETTREVERSALI", {{L("IDREV"), kOrder}, {L("NUMDETTREV"), 2}, {L("IDACC"), kAcc}, {L("NUMDETTACC"), 1},
                                   {L("IMPINI"), c.amount}});
        TFormGestEntr* f = showOrder(kOrder);
        dialogs([](Dialog, QStringList&) { return 2; });
        // The form opens with the order's two details, so the cursor is moved to detail 2 and the
        // panels are refreshed from it before the click. Otherwise the command would not be aimed
        // at the row that the count below looks for.
        ASSERT_TRUE(f->Data()->CFDettRev->locate(L("NUMDETTREV"), 2));
        f->PanelRev->ShowDetailPanels();
        // Assigned afresh in each round, so that the error allowed for the refused deletion is not
        // allowed for the one that must succeed.
        errorsExpected = !c.deleted;
        // The answer is queued before the click because the confirmation is asked while the click
        // is still running.
        boxes.push(ResultYes);
        f->PanelRev->BtnDelRevImp->click();
        EXPECT_EQ(count(L("SELECT COUNT(*) FROM CFDETTREVERSALI WHERE IDREV = ? AND NUMDETTREV = 2"), {kOrder}), c.deleted ? 0 : 1)
            << c.amount;
        EXPECT_TRUE(opened.isEmpty()) << "no replacement is asked for one of two details";
        EXPECT_EQ(f->State, L("RICERCA"));
        EXPECT_EQ(locksHeld(), 0);
        boxes.clear();
    }
}

// --- deletion and cancellation of orders ----------------------------------------------------------------------

struct DeleteCase {
    const char* name;
    qint64 order;
    int answer;     // to "Confermi la cancellazione ?"
    bool confirmed; // the cancellation dialog
    // The row is either removed from the table (gone) or kept with its cancellation date and
    // reason (cancelled), never both. With both false the order must be as it was.
    bool gone, cancelled;
};

class OrderDelete : public GestEntrOpsTest, public ::testing::WithParamInterface<DeleteCase> {};

// Order 910013 has number 73, the highest of the year, and is deleted outright. Order 910011 has
// number 71 with 72 and 73 after it, so it is kept and marked as cancelled. The dialog flag is
// false for the two rows on the last order, where only the question decides.
const DeleteCase kDeletes[] = {
    {"last_deleted", 910013, ResultYes, false, true, false},
    {"last_not_confirmed", 910013, ResultNo, false, false, false},
    {"not_last_cancelled", 910011, ResultYes, true, false, true},
    {"not_last_dialog_cancelled", 910011, ResultYes, false, false, false},
};

TEST_P(OrderDelete, CancellaDeletesTheLastOrderAndCancelsAnyOther)
{
    const DeleteCase& c = GetParam();
    TFormGestEntr* f = showOrder(c.order);
    // The date and the reason are filled in whatever the answer, so a command that wrote them
    // despite a cancel would be caught by the check on DTAANN.
    dialogs([&](Dialog which, QStringList& io) {
        EXPECT_EQ(which, Dialog::Annullamento);
        EXPECT_EQ(io[0], L("1"));
        EXPECT_EQ(io[1].toLongLong(), c.order);
        io[2] = L("01/06/") + QString::number(year);
        io[3] = L("Riscossione doppia");
        return c.confirmed ? 1 : 2;
    });
    // "Cancella" is pressed from the edit state, so the form enters "MODIFICA" first. The check
    // after it stops the test if the lock or the state was not obtained, since the deletion would
    // then prove nothing.
    f->BtnModifica->click();
    ASSERT_EQ(f->State, L("MODIFICA"));
    boxes.push(c.answer);
    f->BtnCancella->click();
    EXPECT_EQ(count(L("SELECT COUNT(*) FROM CFREVERSALI WHERE IDREV = ?"), {c.order}), c.gone ? 0 : 1);
    // A deleted order gives no row and therefore an empty date, which agrees with cancelled being
    // false, so one comparison serves all four cases.
    EXPECT_EQ(value(L("SELECT DTAANN FROM CFREVERSALI WHERE IDREV = ?"), {c.order}).isEmpty(), !c.cancelled);
    if (c.cancelled)
        EXPECT_EQ(value(L("SELECT MOTIVAZANN FROM CFREVERSALI WHERE IDREV = ?"), {c.order}), L("Riscossione doppia"));
    EXPECT_EQ(f->State, L("RICERCA"));
    EXPECT_EQ(locksHeld(), 0);
}

INSTANTIATE_TEST_SUITE_P(Table, OrderDelete, ::testing::ValuesIn(kDeletes),
                         [](const ::testing::TestParamInfo<DeleteCase>& info) { return std::string(info.param.name); });

// "Annulla Reversale" runs in the edit bracket; the bracket closes whatever the dialog answers.
TEST_F(GestEntrOpsTest, AnnullaReversaleCancelsInsideTheEditBracketAndClosesItOnEveryAnswer)
{
    // The cancelled dialog comes first on purpose: it must leave the order live, and the second
    // round needs a live order to cancel. In the opposite order the DTAANN check of the refused
    // round would find the date already written.
    for (const bool confirmed : {false, true}) {
        TFormGestEntr* f = showOrder(kOrder);
        dialogs([&](Dialog, QStringList& io) {
            io[2] = L("02/06/") + QString::number(year);
            io[3] = L("Errata imputazione");
            // An empty string from otherSessionLocks means the other session got the lock, a text
            // means it was refused. Asking from a second session proves that the lock really
            // excludes others, which a count of lock rows would not.
            EXPECT_FALSE(otherSessionLocks(1, kOrder).isEmpty()) << "the order is locked while the dialog is open";
            return confirmed ? 1 : 2;
        });
        f->BtnAnnRev->click();
        EXPECT_EQ(opened.size(), 1);
        EXPECT_EQ(value(L("SELECT DTAANN FROM CFREVERSALI WHERE IDREV = ?"), {kOrder}).isEmpty(), !confirmed);
        EXPECT_EQ(f->State, L("RICERCA"));
        EXPECT_EQ(locksHeld(), 0);
        // The list of opened dialogs grows across rounds, and the check for exactly one needs it
        // empty at the start of the next.
        opened.clear();
    }
}

// An empty id back from the dialog writes no cancellation.
TEST_F(GestEntrOpsTest, ACancellationDialogThatGivesNoIdBackCancelsNothing)
{
    TFormGestEntr* f = showOrder(kOrder);
    dialogs([&](Dialog, QStringList& io) {
        // The second string carries the order's id to the dialog and back. Date, reason and the
        // confirming answer are all valid here, so the empty id alone has to prevent the write.
        io[1].clear();
        io[2] = L("02/06/") + QString::number(year);
        io[3] = L("Motivo");
        return 1;
    });
    f->BtnAnnRev->click();
    EXPECT_TRUE(value(L("SELECT DTAANN FROM CFREVERSALI WHERE IDREV = ?"), {kOrder}).isEmpty());
    EXPECT_EQ(locksHeld(), 0);
}

// Deleting with compaction moves every later order of the year down by one: no gap is left.
TEST_F(GestEntrOpsTest, CancellaECompattaLeavesNoGapInTheYearsNumbering)
{
    // Reads the numbers of the two orders that follow 910011, from the tables at each call, so the
    // same lambda serves before and after the compaction.
    const auto numbers = [this] {
        QStringList n;
        for (qint64 id : {kCancelled, kLastOrder})
            n << value(L("SELECT NUMREV FROM CFREVERSALI WHERE IDREV = ?"), {id});
        return n;
    };
    TFormGestEntr* f = showOrder(kOrder);
    // "Annulla" to the warning leaves everything as it was
    boxes.push(ResultCancel);
    // With the warning declined, both numbers must be unchanged. The form is then taken out of its
    // edit state by "Annulla", and the lock count has to be 0 before the command is tried a second
    // time.
    f->BtnCancellaComp->click();
    EXPECT_EQ(numbers(), (QStringList{L("72"), L("73")}));
    f->BtnAnnulla->click();
    ASSERT_EQ(locksHeld(), 0);
    boxes.push(ResultOk);
    f->BtnCancellaComp->click();
    EXPECT_EQ(count(L("SELECT COUNT(*) FROM CFREVERSALI WHERE IDREV = ?"), {kOrder}), 0);
    // With number 71 deleted, 72 becomes 71 and 73 becomes 72. The cancelled order is renumbered
    // like the live one, since it still occupies a number.
    EXPECT_EQ(numbers(), (QStringList{L("71"), L("72")}));
    // Two orders left between 71 and 73 rule out a third row that kept an old number or took one
    // twice.
    EXPECT_EQ(count(L("SELECT COUNT(*) FROM CFREVERSALI WHERE ESER = ? AND NUMREV BETWEEN 71 AND 73"), {year}), 2);
    EXPECT_EQ(locksHeld(), 0);
}

// --- destined amount ------------------------------------------------------------------------------------------------

struct DestCase {
    const char* name;
    // Amounts are texts as a user types them, with a decimal comma, while the tables hold cents:
    // "30,00" is 3000.
    const char* amount;
    const char* kind;
    bool passes;
};

class DestinedCheck : public GestEntrOpsTest, public ::testing::WithParamInterface<DestCase> {};

// The assessment destines 80,00; the order (50,00) may destine up to what the other live orders leave.
const DestCase kDest[] = {
    {"zero_not_destined_asks_nothing", "0", "N", true},
    {"within_the_order", "30,00", "S", true},
    {"above_the_order", "60,00", "S", false},
    {"above_what_the_assessment_leaves", "45,00", "S", false},
    {"negative", "-1,00", "S", false},
};

// Two limits apply, and the smaller wins. The order is worth 50,00; the assessment destines 80,00,
// of which order 910013 already takes 40,00, leaving 40,00. So 30,00 passes, 60,00 exceeds the
// order itself, and 45,00 fits the order but exceeds the 40,00 left.
TEST_P(DestinedCheck, FollowsTheOrderAndItsAssessment)
{
    const DestCase& c = GetParam();
    exec(L("UPDATE CFACCERTAMENTI SET IMPDEST = 8000 WHERE IDACC = ?"), {kAcc});
    exec(L("UPDATE CFREVERSALI SET IMPDEST = 4000 WHERE IDREV = ?"), {kLastOrder});
    TFormGestEntr* f = showOrder(kOrder);
    errorsExpected = !c.passes;
    // The check is called directly with the typed text, without a dialog or a save, so only its
    // verdict and its message are under test.
    EXPECT_EQ(f->CheckDestinedAmount(L(c.amount), L(c.kind)), c.passes);
    EXPECT_EQ(boxes.count() > 0, !c.passes) << "a refusal shows its diagnostic";
}

INSTANTIATE_TEST_SUITE_P(Table, DestinedCheck, ::testing::ValuesIn(kDest),
                         [](const ::testing::TestParamInfo<DestCase>& info) { return std::string(info.param.name); });

// --- what a printed or listed order allows -----------------------------------------------------------------------------

struct FrozenCase {
    const char* name;
    // The date column to fill before the order is opened, or null to leave the order neither
    // printed nor listed.
    const char* column;
    bool insert, remove, modify;
};

class FrozenOrder : public GestEntrOpsTest, public ::testing::WithParamInterface<FrozenCase> {};

// A date in either column blocks adding and removing details but leaves changing them allowed.
const FrozenCase kFrozen[] = {
    {"open", nullptr, true, true, true},
    {"printed", "DTASTAMPA", false, false, true},
    {"listed", "DTADISTINTA", false, false, true},
};

TEST_P(FrozenOrder, TakesNoNewDetailAndLosesNoneButItsDetailsChange)
{
    const FrozenCase& c = GetParam();
    // A column name cannot be bound as a parameter, so it is placed in the statement text, while
    // the date and the id are bound.
    if (c.column)
        exec(L("UPDATE CFREVERSALI SET %1 = ? WHERE IDREV = ?").arg(L(c.column)), {date("04-15"), kOrder});
    TFormGestEntr* f = showOrder(kOrder);
    EXPECT_EQ(f->PanelRev->BtnInsRevImp->isEnabled(), c.insert);
    EXPECT_EQ(f->PanelRev->BtnDelRevImp->isEnabled(), c.remove);
    EXPECT_EQ(f->PanelRev->BtnUpdRevImp->isEnabled(), c.modify);
    if (!c.column)
        return;
    // the command keeps to it past the button too: the only detail of a frozen order is not set to 0
    dialogs([](Dialog, QStringList&) { return 2; });
    // A disabled button ignores click(), so the handler is called directly to reach the command's
    // own check. The open order has returned above, because there the same call would start the
    // replacement of its only detail.
    f->BtnDelRevImpClick();
    EXPECT_TRUE(opened.isEmpty()) << "no replacement is asked when the detail cannot change";
    EXPECT_EQ(orderAmount(kOrder, 1).toLongLong(), 5000);
    EXPECT_EQ(locksHeld(), 0);
}

INSTANTIATE_TEST_SUITE_P(Table, FrozenOrder, ::testing::ValuesIn(kFrozen),
                         [](const ::testing::TestParamInfo<FrozenCase>& info) { return std::string(info.param.name); });

// --- object and act --------------------------------------------------------------------------------------------------

struct ObjectCase {
    const char* name;
    int mode;
    // Key and table names go into the statement text and must match the mode: IDACC with
    // CFACCERTAMENTI for mode 2, IDREV with CFREVERSALI for mode 3.
    const char* key;
    qint64 id;
    const char* table;
    bool confirmed;
};

class ObjectAndAct : public GestEntrOpsTest, public ::testing::WithParamInterface<ObjectCase> {};

const ObjectCase kObjects[] = {
    {"assessment_confirmed", 2, "IDACC", 910001, "CFACCERTAMENTI", true},
    {"assessment_cancelled", 2, "IDACC", 910001, "CFACCERTAMENTI", false},
    {"order_confirmed", 3, "IDREV", 910011, "CFREVERSALI", true},
    {"order_cancelled", 3, "IDREV", 910011, "CFREVERSALI", false},
};

TEST_P(ObjectAndAct, IsWrittenOnlyWhenConfirmedAndTheLockGoesBack)
{
    const ObjectCase& c = GetParam();
    TFormGestEntr* f = open(c.mode);
    showMovement(c.key, c.id);
    const QString before = value(L("SELECT OGGETTO FROM %1 WHERE %2 = ?").arg(L(c.table), L(c.key)), {c.id});
    // The object is overwritten in the list before either answer, so the cancelled cases prove
    // that the form discards what the dialog gave back. The fourth string is "0" for editing,
    // while the view of a detail's object expects "1".
    dialogs([&](Dialog which, QStringList& io) {
        EXPECT_EQ(which, Dialog::Oggetto);
        EXPECT_EQ(io[3], L("0")) << "to edit";
        EXPECT_TRUE(io[1].startsWith(before)) << "the object in all its languages";
        io[1] = L("Oggetto rinnovato");
        return c.confirmed ? 1 : 2;
    });
    (c.mode == 3 ? f->PanelRev->BtnModificaOggettoRev : f->PanelAcc->BtnModificaOggetto)->click();
    EXPECT_EQ(value(L("SELECT OGGETTO FROM %1 WHERE %2 = ?").arg(L(c.table), L(c.key)), {c.id}),
              c.confirmed ? L("Oggetto rinnovato") : before);
    EXPECT_EQ(f->State, L("RICERCA"));
    EXPECT_EQ(locksHeld(), 0);
}

INSTANTIATE_TEST_SUITE_P(Table, ObjectAndAct, ::testing::ValuesIn(kObjects),
                         [](const ::testing::TestParamInfo<ObjectCase>& info) { return std::string(info.param.name); });

// The view of the detail's object changes no state.
TEST_F(GestEntrOpsTest, ViewingTheObjectOfADetailLocksNothing)
{
    TFormGestEntr* f = open(2);
    showMovement("IDACC", kAcc);
    // The locks are counted while the dialog is open, since a lock taken and returned around it
    // would not show afterwards. The dialog is even confirmed, to show that viewing changes no
    // state on that answer either.
    dialogs([&](Dialog, QStringList& io) {
        EXPECT_EQ(io[3], L("1"));
        EXPECT_EQ(locksHeld(), 0);
        return 1;
    });
    f->PanelAcc->BtnLkAttoAcc->click();
    EXPECT_EQ(opened.size(), 1);
    EXPECT_EQ(f->State, L("RICERCA"));
}

// --- assessment: details and deletion -----------------------------------------------------------------------------------

// After a detail is deleted the assessment stays locked until "Abbandona".
TEST_F(GestEntrOpsTest, DeletingAnAssessmentDetailKeepsTheFormInModifica)
{
    // A third detail is added because the fixture's orders refer to details 1 and 2 of this
    // assessment, while no order refers to this one. It brings the count to 3, so 3 means refused
    // and 2 means deleted.
    detail("CFDETTACCERTAMENTI", {{L("IDACC"), kAcc}, {L("NUMDETTACC"), 3}, {L("IMPINI"), qint64(1000)}});
    TFormGestEntr* f = open(2);
    showMovement("IDACC", kAcc);
    // The cursor must stand on detail 3 and the panels must show it before the button is pressed,
    // or the deletion would aim at a detail with orders.
    ASSERT_TRUE(f->Data()->CFDettAcc->locate(L("NUMDETTACC"), 3));
    f->PanelAcc->ShowDetailPanels();
    boxes.push(ResultNo);
    f->PanelAcc->BtnDelAccImp->click();
    EXPECT_EQ(count(L("SELECT COUNT(*) FROM CFDETTACCERTAMENTI WHERE IDACC = ?"), {kAcc}), 3) << "not confirmed";
    boxes.push(ResultYes);
    f->PanelAcc->BtnDelAccImp->click();
    EXPECT_EQ(count(L("SELECT COUNT(*) FROM CFDETTACCERTAMENTI WHERE IDACC = ?"), {kAcc}), 2);
    EXPECT_EQ(f->State, L("MODIFICA"));
    // The first call must be refused while the form keeps its lock. After "Annulla" the same call
    // must succeed, and it returns the lock it took, so it leaves nothing behind.
    EXPECT_FALSE(otherSessionLocks(0, kAcc).isEmpty());
    f->BtnAnnulla->click();
    EXPECT_TRUE(otherSessionLocks(0, kAcc).isEmpty());
}

struct DetailDialogCase {
    const char* name;
    bool modify;
    // What the dialog answers: 1 for a save, 2 for a cancel. ReductionDialog uses this struct and
    // its table too.
    int result;
};

class AssessmentDetailDialog : public GestEntrOpsTest, public ::testing::WithParamInterface<DetailDialogCase> {};

const DetailDialogCase kDetailDialogs[] = {
    {"insert_saved", false, 1}, {"insert_cancelled", false, 2}, {"modify_saved", true, 1}, {"modify_cancelled", true, 2}};

// The detail dialog opens on the assessment in its mode; the journal entries follow a save only, and
// the lock goes back either way.
TEST_P(AssessmentDetailDialog, OpensInItsModeAndGivesTheLockBack)
{
    const DetailDialogCase& c = GetParam();
    option("CARICAMENTOPN", L("A"));
    TFormGestEntr* f = open(2);
    showMovement("IDACC", kAcc);
    // The strings are the assessment's id, the detail number, the mode and "0" for an assessment.
    // The callback writes no row and returns "2", which already exists in the fixture, so the form
    // can show that detail after a save.
    dialogs([&](Dialog which, QStringList& io) {
        EXPECT_EQ(which, Dialog::Imputazioni);
        EXPECT_EQ(io[0].toLongLong(), kAcc);
        EXPECT_EQ(io[2], c.modify ? L("MODIFICA") : L("INSERIMENTO"));
        EXPECT_EQ(io[3], L("0"));
        EXPECT_FALSE(otherSessionLocks(0, kAcc).isEmpty());
        io[1] = L("2");
        return c.result;
    });
    (c.modify ? f->PanelAcc->BtnUpdAccImp : f->PanelAcc->btnInsAccImp)->click();
    EXPECT_EQ(opened.size(), 1);
    if (c.result == 1)
        EXPECT_EQ(f->PanelAcc->NumDettAcc, L("2")) << "the returned detail is shown";
    EXPECT_EQ(f->State, L("RICERCA"));
    EXPECT_EQ(locksHeld(), 0);
}

INSTANTIATE_TEST_SUITE_P(Table, AssessmentDetailDialog, ::testing::ValuesIn(kDetailDialogs),
                         [](const ::testing::TestParamInfo<DetailDialogCase>& info) { return std::string(info.param.name); });

// A saved detail offers the journal entries by itself: while the body has no journal-entry form that
// follow-up is silent, and only the button or the menu the user chose says the function is not there;
// with the form, the follow-up opens it on the assessment.
TEST_F(GestEntrOpsTest, ASavedDetailOpensNoBoxForJournalEntriesTheBodyLacks)
{
    const QString journal = L("TFormGestPrimaNota.ShowForm");
    // The dispatcher is one object for the whole process, so a registration made elsewhere could
    // still be there. It is removed first to obtain a body without the form. The guard removes it
    // again on any exit, including a failed ASSERT, because the function registered below refers
    // to a local list that dies with the test.
    CommandDispatcher::instance().Unregister(journal);
    const auto unregister = qScopeGuard([&journal] { CommandDispatcher::instance().Unregister(journal); });
    option("CARICAMENTOPN", L("N"));
    TFormGestEntr* f = open(2);
    showMovement("IDACC", kAcc);
    dialogs([](Dialog, QStringList& io) {
        io[1] = L("2");
        return 1;
    });
    // Boxes shown while the form was opening must not count against the save.
    boxes.clear();
    f->PanelAcc->btnInsAccImp->click();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(f->State, L("RICERCA"));
    EXPECT_EQ(boxes.count(), 0) << "no box after the save: " << (boxes.count() ? boxes.last().text.toStdString() : std::string());
    // The same missing function that stays silent after a save must be reported when the user asks
    // for it, with exactly one box from either way in.
    for (const char* how : {"button", "menu"}) {
        SCOPED_TRACE(how);
        boxes.clear();
        if (QString::fromLatin1(how) == QLatin1String("button"))
            f->BtnPrimaNota->click();
        else
            f->Conferma1->trigger();
        ASSERT_EQ(boxes.count(), 1);
        EXPECT_EQ(boxes.last().text, L("Funzione non ancora disponibile: Prima Nota"));
    }

    QStringList shown;
    // The form registered here only records its arguments, as the constant at index 2, a colon and
    // the constant at index 1. The second insertion must therefore yield "2:910001", the latter
    // being the assessment's id.
    CommandDispatcher::instance().RegisterShowForm(journal, [&shown](const ShowFormArgs& a) {
        shown << a.constants.value(2).toString() + L(":") + a.constants.value(1).toString();
        return QVariant();
    });
    f->PanelAcc->btnInsAccImp->click();
    EXPECT_EQ(shown, QStringList{L("2:") + QString::number(kAcc)});
}

// An assessment without orders goes; one with orders stays, with the server's reason.
TEST_F(GestEntrOpsTest, AnAssessmentIsDeletedOnlyWithoutOrders)
{
    // Assessment 910001 has three orders and must survive; 910002 has neither orders nor details
    // and must go.
    struct Case {
        qint64 id;
        bool gone;
    };
    for (const Case& c : {Case{kAcc, false}, Case{kReserved, true}}) {
        TFormGestEntr* f = open(2);
        showMovement("IDACC", c.id);
        f->BtnModifica->click();
        ASSERT_EQ(f->State, L("MODIFICA"));
        errorsExpected = !c.gone;
        boxes.push(ResultYes);
        f->BtnCancella->click();
        EXPECT_EQ(count(L("SELECT COUNT(*) FROM CFACCERTAMENTI WHERE IDACC = ?"), {c.id}), c.gone ? 0 : 1) << c.id;
        // The state is only required to be out of "MODIFICA", as the same check covers a refused
        // deletion and a completed one that leaves no assessment to show.
        EXPECT_NE(f->State, L("MODIFICA"));
        EXPECT_EQ(locksHeld(), 0);
        boxes.clear();
    }
}

// --- brackets ---------------------------------------------------------------------------------------------------------

struct BracketCase {
    const char* name;
    int mode;
    // A pointer to the handler, called on the form directly, so that a case does not depend on
    // whether its button is enabled for the prepared movement.
    void (TFormGestEntr::*command)();
};

class BracketClosed : public GestEntrOpsTest, public ::testing::WithParamInterface<BracketCase> {};

const BracketCase kBrackets[] = {
    {"assessment_variation_header", 2, &TFormGestEntr::BtnStornaTestClick},
    {"assessment_insert_detail", 2, &TFormGestEntr::BtnInsAccImpClick},
    {"assessment_modify_detail", 2, &TFormGestEntr::BtnUpdAccImpClick},
    {"assessment_delete_variation", 2, &TFormGestEntr::BtnDelAccVarClick},
    {"assessment_invoice_link", 2, &TFormGestEntr::InvoiceInsertClick},
    {"assessment_invoice_unlink", 2, &TFormGestEntr::InvoiceDeleteClick},
    {"assessment_destined", 2, &TFormGestEntr::AssessmentDestinedAmountClick},
    {"assessment_code", 2, &TFormGestEntr::AssessmentCodGestClick},
    {"assessment_chapter", 2, &TFormGestEntr::BtnCambioCapClick},
    {"order_insert_detail", 3, &TFormGestEntr::BtnInsRevImpClick},
    {"order_modify_detail", 3, &TFormGestEntr::BtnUpdRevImpClick},
    {"order_collection_type", 3, &TFormGestEntr::CollectionTypeClick},
    {"order_financial_plan", 3, &TFormGestEntr::FinancialPlanClick},
    {"order_destination", 3, &TFormGestEntr::DestinationClick},
    {"order_coverage", 3, &TFormGestEntr::CoverageClick},
    {"order_treasury_account", 3, &TFormGestEntr::TreasuryAccountClick},
    {"order_stamp_duty", 3, &TFormGestEntr::BtnBolloClick},
    {"order_code", 3, &TFormGestEntr::OrderCodGestClick},
    {"order_dates", 3, &TFormGestEntr::BtnECClick},
    {"order_assessment", 3, &TFormGestEntr::BtnCambioAccertamentoClick},
    {"order_print_date", 3, &TFormGestEntr::BtnAnnStampaClick},
    {"order_cancel", 3, &TFormGestEntr::BtnAnnRevClick},
};

// Whatever the dialog answers (cancel, or a confirmation the server refuses), the command ends out of
// "MODIFICA" with every lock given back.
TEST_P(BracketClosed, OnCancelAndOnFailure)
{
    const BracketCase& c = GetParam();
    // The cancel comes first and the failing confirmation second, each on a newly opened form, so
    // that the bracket is tested from a clean start on both paths.
    for (const int answer : {2, 1}) {
        TFormGestEntr* f = open(c.mode);
        if (c.mode == 3)
            showMovement("IDREV", kOrder);
        else
            showMovement("IDACC", kAcc);
        bool locked = false;
        // Only empty strings are filled with a value the server cannot accept. Those the form has
        // already set, such as ids and modes, stay as they are, so the command goes on to its
        // write and fails there.
        dialogs([&](Dialog, QStringList& io) {
            locked = locksHeld() > 0;
            // values no server takes: a confirmation fails
            for (QString& v : io)
                if (v.isEmpty())
                    v = L("999999999");
            return answer;
        });
        errorsExpected = true;
        (f->*c.command)();
        // A command may end before opening a dialog, and then there is no lock to have observed.
        // The checks on the state and on the remaining locks still apply to it.
        if (!opened.isEmpty())
            EXPECT_TRUE(locked) << "the dialog runs under the lock";
        EXPECT_NE(f->State, L("MODIFICA")) << answer;
        EXPECT_EQ(locksHeld(), 0) << answer;
        opened.clear();
        boxes.clear();
    }
}

INSTANTIATE_TEST_SUITE_P(Table, BracketClosed, ::testing::ValuesIn(kBrackets),
                         [](const ::testing::TestParamInfo<BracketCase>& info) { return std::string(info.param.name); });

// "Genera Reversale" opens the wizard in mode 1 only for an assessment with details, under its lock,
// and shows the order made.
TEST_F(GestEntrOpsTest, GeneraReversaleOpensTheWizardInModeOneAndShowsTheOrder)
{
    // Assessment 910002 has no details, so the wizard must not open; 910001 has two.
    struct Case {
        qint64 assessment;
        bool wizard;
    };
    for (const Case& c : {Case{kReserved, false}, Case{kAcc, true}}) {
        TFormGestEntr* f = open(2);
        showMovement("IDACC", c.assessment);
        // The value -1 means the wizard was never called, which the case without details expects.
        int mode = -1;
        bool locked = false;
        // The wizard is replaced by a static function that TearDown resets, because the lambda
        // refers to locals of this round. Instead of generating, it returns the id of existing
        // order 910013, which the form then has to show on the order page.
        TFormGestEntr::SetAssessmentWizard([&](QString& idAcc, QString& idRev, int m, bool) {
            mode = m;
            locked = !otherSessionLocks(0, c.assessment).isEmpty();
            EXPECT_EQ(idAcc.toLongLong(), c.assessment);
            idRev = QString::number(kLastOrder);
            return 1;
        });
        f->BtnGenRev->click();
        EXPECT_EQ(mode, c.wizard ? 1 : -1) << c.assessment;
        if (c.wizard) {
            EXPECT_TRUE(locked);
            EXPECT_EQ(f->CurrentPage(), 1);
            EXPECT_EQ(f->CurrentCollectionOrderId().toLongLong(), kLastOrder);
        }
        EXPECT_EQ(locksHeld(), 0);
    }
}

// --- reductions of an order's detail and the payment order of a withholding ---------------------------------------------

class OrderPage : public GestEntrOpsTest {
protected:
    // Ids of rows the base fixture does not create; fromWithholding inserts them when a case needs
    // a payment over.
    static constexpr qint64 kType = 931, kPayChapter = 919301, kCommitment = 919401;

    void listed(qint64 id) { exec(L("UPDATE CFREVERSALI SET NUMDISTINTA = 4, DTADISTINTA = ? WHERE IDREV = ?"), {date("04-05"), id}); }
    // Inserts a reduction of 500 cents on detail 1 of the order, directly and without the form's
    // checks. The number has to be unused on that detail. With inList it also gets a list number,
    // for which the server refuses the deletion.
    void reduction(qint64 id, int number, bool inList = false)
    {
        QVariantHash v{{L("IDREV"), id}, {L("NUMDETTREV"), 1}, {L("NUMSTORNOREV"), number}, {L("ESER"), year}, {L("DTAMOV"), date("04-10")},
                       {L("IMPDIMCOMP"), qint64(500)}, {L("OGGETTO"), L("Storno di prova")}, {L("CODCDR"), codCdr.toLongLong()},
                       {L("NUMCDR"), numCdr.toLongLong()}};
        if (inList)
            v.insert(L("NUMDISSTOR"), 7);
        insert(L("CFSTORNIREV"), v);
    }
    // The detail of `id` collects the withholding of a payment order; the type pays over on an
    // expenditure chapter of the year, where a commitment for its creditor has 500,00 left.
    void fromWithholding(qint64 id)
    {
        exec(L("UPDATE CFDETTREVERSALI SET IDMAND = 7001, NUMDETTMAND = 1, IDTIPORIT = ? WHERE IDREV = ?"), {kType, id});
        // The type, chapter, commitment and link are inserted once: a later call for another order
        // only marks that order's detail and returns, as the same keys could not be inserted
        // twice.
        if (!value(L("SELECT IDTIPORIT FROM CFTIPIRITENUTE WHERE IDTIPORIT = ?"), {kType}).isEmpty())
            return;
        insert(L("CFTIPIRITENUTE"), {{L("IDTIPORIT"), kType}, {L("CODTIPORIT"), L("1040")}, {L("DESTIPORIT"), L("IRPEF")}});
        exec(L("INSERT INTO CFCAPITOLIPEG (IDCAPITOLO, ESER, APP, CAP, ART, UEB, CODCDR, STANZINI, VARAUM, VARDIM, TMSLOCK) "
               "VALUES (?, ?, 'S', 4000, 1, '1010200', ?, 100000, 0, 0, 'T1')"),
             {kPayChapter, year, codCdr.toLongLong()});
        insert(L("CFIMPEGNI"), {{L("IDIMP"), kCommitment}, {L("ESER"), year}, {L("NUMIMP"), 9001}, {L("DTAIMP"), date("01-02")},
                                {L("IDCAPITOLO"), kPayChapter}, {L("IMPINI"), qint64(50000)}, {L("CODCDR"), codCdr.toLongLong()}});
        insert(L("CFDETTIMPEGNI"), {{L("IDIMP"), kCommitment}, {L("NUMDETTIMP"), 1}, {L("IDCREDDEB"), subject.toLongLong()},
                                    {L("IMPINI"), qint64(50000)}, {L("CODCDR"), codCdr.toLongLong()}});
        // Ties the withholding type, for the year, to the expenditure chapter and the creditor.
        // The payment order cannot be generated without this row, as the refused case shows by
        // deleting it.
        insert(L("CFTIPIRITCAPPEG"), {{L("IDTIPORIT"), kType}, {L("ESER"), year}, {L("IDCAPSPESA"), kPayChapter},
                                      {L("IDCREDDEBS"), subject.toLongLong()}});
    }
    // Asks the tab bar whether the tab is offered, not the page whether it is visible, because a
    // page that is not the current one is invisible even when its tab is shown.
    bool tabShown(QWidget* page) const { return form->PanelRev->PCDettagliRev->isTabVisible(form->PanelRev->PCDettagliRev->indexOf(page)); }
    qint64 reductions(qint64 id) { return count(L("SELECT COUNT(*) FROM CFSTORNIREV WHERE IDREV = ?"), {id}); }
};

struct PageCase {
    const char* name;
    qint64 order;
    // The state prepared by SQL before the order is opened: in a treasury list, with one
    // reduction, collecting a withholding, and with that withholding already paid over.
    bool listed, reduced, withholding, paidOver;
    // expected: the two pages and the buttons on them
    bool storniTab, insert, modify, remove, mandTab, generate;
};

class OrderPageButtons : public OrderPage, public ::testing::WithParamInterface<PageCase> {};

// Insertion depends on the cancellation and not on the list: it is enabled for the unlisted order,
// though its tab is hidden, and off in both rows of cancelled order 910012. Changing and removing
// also need a reduction to exist. The payment tab follows the withholding alone, while its button
// also needs a live order that is not yet paid over.
const PageCase kPages[] = {
    {"not_listed", 910011, false, false, false, false, false, true, false, false, false, false},
    {"listed_before_its_first_reduction", 910011, true, false, false, false, true, true, false, false, false, false},
    {"listed_with_a_reduction", 910011, true, true, false, false, true, true, true, true, false, false},
    {"cancelled_with_a_reduction", 910012, true, true, false, false, true, false, false, false, false, false},
    {"withholding_to_pay_over", 910011, false, false, true, false, false, true, false, false, true, true},
    {"withholding_paid_over", 910011, false, false, true, true, false, true, false, false, true, false},
    {"withholding_of_a_cancelled_order", 910012, false, false, true, false, false, false, false, false, true, false},
};

TEST_P(OrderPageButtons, FollowTheOrderAndItsDetail)
{
    const PageCase& c = GetParam();
    if (c.listed)
        listed(c.order);
    if (c.reduced)
        reduction(c.order, 1);
    if (c.withholding)
        fromWithholding(c.order);
    if (c.paidOver)
        exec(L("UPDATE CFDETTREVERSALI SET IDMANDDAREV = 8001, NUMDETTMANDDAREV = 1 WHERE IDREV = ?"), {c.order});
    TFormGestEntr* f = showOrder(c.order);
    TPanelReversale* p = f->PanelRev;
    EXPECT_EQ(tabShown(p->TSStorniRev), c.storniTab);
    EXPECT_EQ(p->BtnInsRevVar->isEnabled(), c.insert);
    EXPECT_EQ(p->BtnUpdRevVar->isEnabled(), c.modify);
    EXPECT_EQ(p->BtnDelRevVar->isEnabled(), c.remove);
    EXPECT_EQ(tabShown(p->TSMandCollegato), c.mandTab);
    EXPECT_EQ(p->BtnGeneraMand->isEnabled(), c.generate);
}

INSTANTIATE_TEST_SUITE_P(Table, OrderPageButtons, ::testing::ValuesIn(kPages),
                         [](const ::testing::TestParamInfo<PageCase>& info) { return std::string(info.param.name); });

class ReductionDialog : public OrderPage, public ::testing::WithParamInterface<DetailDialogCase> {};

// The reduction dialog opens on the detail in its mode under the order's lock; a saved reduction is
// the one shown afterwards, and the lock goes back either way.
TEST_P(ReductionDialog, OpensInItsModeShowsTheReductionAndGivesTheLockBack)
{
    const DetailDialogCase& c = GetParam();
    option("CARICAMENTOPN", L("A"));
    listed(kOrder);
    // One reduction exists in all the cases, so that the modify cases have something to open and
    // the insert cases have to produce a second one.
    reduction(kOrder, 1);
    TFormGestEntr* f = showOrder(kOrder);
    dialogs([&](Dialog which, QStringList& io) {
        EXPECT_EQ(which, Dialog::Variazioni);
        EXPECT_EQ(io[0].toLongLong(), kOrder);
        EXPECT_EQ(io[1], L("1"));
        EXPECT_EQ(io[2], c.modify ? L("1") : QString()) << "the reduction shown, when changed";
        EXPECT_EQ(io[3], c.modify ? L("MODIFICA") : L("INSERIMENTO"));
        EXPECT_EQ(io[4], L("1")) << "a collection-order reduction";
        EXPECT_FALSE(otherSessionLocks(1, kOrder).isEmpty()) << "the order is locked while the dialog is open";
        // Only a saved insertion creates a row, number 2, and returns that number. A saved change
        // returns the "1" it was given, so the form must show 2 after the former and 1 after the
        // latter.
        if (c.result == 1 && !c.modify) {
            reduction(kOrder, 2);
            io[2] = L("2");
        }
        return c.result;
    });
    (c.modify ? f->PanelRev->BtnUpdRevVar : f->PanelRev->BtnInsRevVar)->click();
    EXPECT_EQ(opened.size(), 1);
    if (c.result == 1)
        EXPECT_EQ(f->PanelRev->NumStornoRev, c.modify ? L("1") : L("2")) << "the returned reduction is shown";
    EXPECT_EQ(f->State, L("RICERCA"));
    EXPECT_EQ(locksHeld(), 0);
}

INSTANTIATE_TEST_SUITE_P(Table, ReductionDialog, ::testing::ValuesIn(kDetailDialogs),
                         [](const ::testing::TestParamInfo<DetailDialogCase>& info) { return std::string(info.param.name); });

// "Cancella Storno" asks first; a "No" or the server's refusal (a reduction already in a treasury
// list) keeps it; every path ends in "RICERCA" with the lock given back.
TEST_F(OrderPage, DeletingAReductionAsksAndGoesOnlyWhenTheServerLetsIt)
{
    struct Case {
        const char* name;
        bool inList;
        int answer;
        bool gone;
    };
    // Each round removes the order's reductions and inserts one again, so the rounds do not depend
    // on one another. Only the middle one has the reduction in a list, and there a "Yes" is still
    // not enough.
    for (const Case& c : {Case{"not_confirmed", false, ResultNo, false}, Case{"listed_reduction", true, ResultYes, false},
                          Case{"deleted", false, ResultYes, true}}) {
        SCOPED_TRACE(c.name);
        exec(L("DELETE FROM CFSTORNIREV WHERE IDREV = ?"), {kOrder});
        listed(kOrder);
        reduction(kOrder, 1, c.inList);
        TFormGestEntr* f = showOrder(kOrder);
        // Stops the test here, since a disabled button ignores click() and the two cases that
        // expect the row to stay would then pass without asking anything.
        ASSERT_TRUE(f->PanelRev->BtnDelRevVar->isEnabled());
        errorsExpected = c.inList;
        boxes.clear();
        boxes.push(c.answer);
        f->PanelRev->BtnDelRevVar->click();
        ASSERT_FALSE(boxes.boxes().isEmpty());
        // Only the first box is examined, because the refused round shows a second one with the
        // server's reason.
        EXPECT_EQ(boxes.boxes().first().caption, L("Gestione Entrate"));
        EXPECT_EQ(boxes.boxes().first().text, L("Confermi la cancellazione ?"));
        EXPECT_EQ(reductions(kOrder), c.gone ? 0 : 1);
        if (c.gone)
            EXPECT_FALSE(f->PanelRev->BtnDelRevVar->isEnabled()) << "the order is shown again without it";
        EXPECT_EQ(f->State, L("RICERCA"));
        EXPECT_EQ(locksHeld(), 0);
    }
}

// "Genera Mandato" pays the withholding over on the working date, says so, shows the order made and
// offers it no more; no state changes and no lock is left.
TEST_F(OrderPage, GeneraMandatoWritesThePaymentOrderAndShowsIt)
{
    fromWithholding(kOrder);
    // The working date is set before the form opens and differs from the order's own date of 1
    // April, so the date read back below shows which of the two was used.
    workingDate(L("15/06/") + QString::number(year));
    TFormGestEntr* f = showOrder(kOrder);
    ASSERT_TRUE(f->PanelRev->BtnGeneraMand->isEnabled());
    boxes.clear();
    f->PanelRev->BtnGeneraMand->click();
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(boxes.boxes().first().caption, L("Gestione Entrate"));
    EXPECT_EQ(boxes.boxes().first().text, L("Generazione effettuata con successo"));
    EXPECT_EQ(boxes.boxes().first().icon, int(IconInfo));
    // The generation writes the id of the payment order on the collected detail, and that link is
    // what identifies it here and what takes the button away afterwards.
    const QString made = value(L("SELECT IDMANDDAREV FROM CFDETTREVERSALI WHERE IDREV = ? AND NUMDETTREV = 1"), {kOrder});
    ASSERT_FALSE(made.isEmpty());
    // Date and amount are read as one text. The 5000 cents are those of the order's detail, not
    // the 50000 available on the commitment.
    EXPECT_EQ(value(L("SELECT DTAMAND || ' ' || IMPINI FROM CFMANDATI WHERE IDMAND = ?"), {made.toLongLong()}), date("06-15") + L(" 5000"));
    EXPECT_EQ(shown(f->PanelRev->DBGridMandDaRev, "IDMAND"), QStringList{made}) << "the order made is listed";
    EXPECT_FALSE(f->PanelRev->BtnGeneraMand->isEnabled());
    EXPECT_EQ(f->State, L("RICERCA"));
    EXPECT_EQ(locksHeld(), 0);
}

// A refusal shows the server's reason and no success; nothing is written.
TEST_F(OrderPage, GeneraMandatoRefusedShowsTheReasonOnly)
{
    fromWithholding(kOrder);
    // Only the link between the type and its chapter is removed. The detail still collects a
    // withholding, so the button stays enabled and the refusal has to come from the server.
    exec(L("DELETE FROM CFTIPIRITCAPPEG"));
    workingDate(L("15/06/") + QString::number(year));
    TFormGestEntr* f = showOrder(kOrder);
    errorsExpected = true;
    boxes.clear();
    f->PanelRev->BtnGeneraMand->click();
    // Exactly one box, the reason, also proves that no success message followed it.
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_TRUE(boxes.boxes().first().text.contains(L("non ha il capitolo di spesa"))) << boxes.boxes().first().text.toStdString();
    EXPECT_TRUE(value(L("SELECT IDMANDDAREV FROM CFDETTREVERSALI WHERE IDREV = ?"), {kOrder}).isEmpty());
    EXPECT_TRUE(f->PanelRev->BtnGeneraMand->isEnabled()) << "it may be tried again once the chapter is linked";
    EXPECT_EQ(f->State, L("RICERCA"));
}

} // namespace

} // namespace corvan::revenue::testing
