// Purchase orders of a commitment detail: numbering within the year, the line amount and the
// order total, the order's lock held by the session that writes it, and the removal of an order
// with its lines.

#include "database/expenditure/tests/MovementChainFixture.h"

#include <QDate>

using namespace corvan;
using namespace corvan::db;
using namespace corvan::db::testing;

namespace {

// The helpers wrap one pkMagazzino call each. A session left at 0 means the fixture's own session,
// the one admin() names; tests pass `rossi` to act as a second user.
class PurchaseOrdersDb : public MovementChainDb {
protected:
    // Empty strings for both arguments ask for an order tied to no commitment; giving just one of
    // the two is refused.
    CallResult nextVal(const QString& idImp = S("101"), const QString& numDett = S("1"), qint64 session = 0)
    {
        return call(S("pkMagazzino"), S("fnCMOrdiniNextVal"), {idImp, numDett, kSes, S("?")}, session);
    }
    // A new order of commitment 101, detail 1; its id.
    QString newOrder()
    {
        const CallResult r = nextVal();
        EXPECT_EQ(r.result, 1) << r.errDiag.toStdString();
        // The id takes the place of the "?" argument, at index 3.
        return r.values.value(3);
    }
    // An empty amount leaves the product to the call; a given one must match it. The number of the
    // new line comes back at index 6.
    CallResult addLine(const QString& id, const QString& qty, const QString& unit, const QString& amount = QString(), qint64 session = 0)
    {
        return call(S("pkMagazzino"), S("fnCMDettOrdiniIns"), {id, S("Riga"), qty, unit, amount, kSes, S("?")}, session);
    }
    // The total must equal the sum of the lines already stored, and the calling session must hold
    // the order. A successful save releases the lock.
    CallResult update(const QString& id, const QString& date, const QString& total, qint64 session = 0)
    {
        return call(S("pkMagazzino"), S("fnCMOrdiniUpd"), {id, date, S("Ordine di prova‡Testbestellung"), total, S("N"), QString(), kSes}, session);
    }
    CallResult lockOrder(const QString& id, qint64 session = 0)
    {
        // Reads the current TMSLOCK just before asking, so this helper presents an up-to-date
        // copy. A test of a stale copy has to make the call itself with an older stamp.
        return call(S("pkMagazzino"), S("fnCMOrdiniRlkDph"), {id, kSes, orderValue(id, "TMSLOCK"), S("?")}, session);
    }
    QString orderValue(const QString& id, const char* column)
    {
        // The column name is put into the text, as it cannot be bound; the id is bound as a
        // number.
        return value(S("SELECT %1 FROM CMORDINI WHERE IDORDINE = ?").arg(S(column)), {id.toLongLong()});
    }
    // Gives the session code of the holder as text, or "-" when the order is not locked.
    QString orderHolder(const QString& id) { return holder(S("CMORDINI"), id.toInt()); }
    QString admin() const { return QString::number(body->sessionCode()); }
};

TEST_F(PurchaseOrdersDb, OrdersAreNumberedWithinTheYearOfTheirCommitmentAndLockedForTheirMaker)
{
    // The two declarations run left to right, so `first` is made before `second` and takes number
    // 1.
    const QString first = newOrder(), second = newOrder();
    EXPECT_EQ(orderValue(first, "NUMORDINE"), S("1"));
    EXPECT_EQ(orderValue(second, "NUMORDINE"), S("2"));
    EXPECT_EQ(orderValue(first, "ESER"), S("2026"));
    EXPECT_EQ(orderValue(first, "IDIMP"), S("101"));
    EXPECT_EQ(orderValue(first, "NUMDETTIMP"), S("1"));
    EXPECT_EQ(orderHolder(first), admin());

    // an order of no commitment is of the current year, numbered there
    const CallResult loose = nextVal(QString(), QString());
    ASSERT_EQ(loose.result, 1) << loose.errDiag.toStdString();
    const QString thisYear = QString::number(QDate::currentDate().year());
    EXPECT_EQ(orderValue(loose.values.value(3), "ESER"), thisYear);
    // In 2026 the two orders above already hold 1 and 2, so this one is number 3; in another year
    // it is the first.
    EXPECT_EQ(orderValue(loose.values.value(3), "NUMORDINE"), thisYear == S("2026") ? S("3") : S("1"));

    // saved with a date of another year, an order takes that year's next number
    ASSERT_EQ(addLine(second, S("1"), S("10,00")).result, 1);
    // The line added above is needed for the save to pass, and its 10,00 is the total sent here.
    const CallResult moved = update(second, S("15/01/2027"), S("10,00"));
    ASSERT_EQ(moved.result, 1) << moved.errDiag.toStdString();
    EXPECT_EQ(orderValue(second, "ESER"), S("2027"));
    // If the current year is 2027, the order without commitment already has number 1 there and
    // this one gets 2; otherwise 2027 is still empty.
    EXPECT_EQ(orderValue(second, "NUMORDINE"), thisYear == S("2027") ? S("2") : S("1"));
    EXPECT_EQ(orderValue(second, "DTAORDINE"), S("2027-01-15"));

    const struct {
        const char* name;
        const char* idImp;
        const char* numDett;
        const char* refusal;
    } refused[] = {
        {"an unknown detail", "101", "9", "Il dettaglio 9 dell'impegno 101 non esiste."},
        {"a commitment without its detail", "101", "", "Indicare sia l'impegno sia il dettaglio dell'ordine."},
    };
    // Taken after the successful calls, so that the comparison at the end shows the refused ones
    // left no order behind.
    const int before = count(S("SELECT COUNT(*) FROM CMORDINI"));
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        const CallResult r = nextVal(S(c.idImp), S(c.numDett));
        EXPECT_EQ(r.result, 0);
        EXPECT_EQ(r.errDiag, S(c.refusal));
    }
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM CMORDINI")), before);
}

// The accepted cases come first and the refused ones after them, all on the same order, so the
// final count shows that a refusal stores no line.
TEST_F(PurchaseOrdersDb, ALineIsItsQuantityTimesItsUnitAmountInExactCents)
{
    const QString id = newOrder();
    const struct {
        const char* name;
        const char* qty;
        const char* unit;
        const char* amount; // sent by the dialog; empty: none
        // The mark for a refusal is -1 rather than 0, because 0 is a valid stored amount: the free
        // item has it.
        qint64 stored;      // -1: refused
        const char* refusal;
    } cases[] = {
        {"three at 12,50", "3", "12,50", "37,50", 3750, ""},
        {"no amount sent", "7", "0,33", "", 231, ""},
        {"a free item", "1", "0", "0", 0, ""},
        {"the largest quantity", "999999999", "0,01", "9999999,99", 999999999, ""},
        {"an amount that is not the product", "3", "12,50", "37,00", -1, "L'importo del dettaglio (37,00) deve essere la quantità per l'importo unitario (37,50)."},
        {"a negative unit amount", "2", "-1,00", "", -1, "L'importo unitario non può essere negativo."},
        {"no unit amount", "2", "", "", -1, "L'importo unitario è obbligatorio."},
        {"a quantity of zero", "0", "5,00", "", -1, "La quantità deve essere compresa tra 1 e 999999999."},
        {"a product past the largest amount", "999999999", "10000000000,00", "", -1, "L'importo del dettaglio è troppo grande."},
    };
    // Counts the accepted lines, and so is also the number expected for the latest one. In the
    // last case 999999999 × 10^12 cents is about 10^21, beyond a 64-bit integer, so it must be
    // refused and not wrap round.
    int lines = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CallResult r = addLine(id, S(c.qty), S(c.unit), S(c.amount));
        if (c.stored < 0) {
            EXPECT_EQ(r.result, 0);
            EXPECT_EQ(r.errDiag, S(c.refusal));
            continue;
        }
        ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
        // The increment happens here, once, and the query below uses the new value to find the
        // line just written.
        EXPECT_EQ(r.values.value(6), QString::number(++lines));
        // For example 7 × 0,33 is stored as 231, with no amount sent.
        EXPECT_EQ(cents(S("SELECT IMPDETTORD FROM CMDETTORDINI WHERE IDORDINE = ? AND NUMDETTORD = ?"), {id.toLongLong(), lines}), c.stored);
    }
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM CMDETTORDINI WHERE IDORDINE = %1").arg(id)), lines);
}

TEST_F(PurchaseOrdersDb, AnOrderIsSavedOnlyWithItsLinesAndTheirSumAsTotal)
{
    const QString id = newOrder();
    // Both cases meet an order that has no lines yet. The second still gets the message about the
    // date, so the date is checked before the lines.
    const struct {
        const char* name;
        const char* date;
        const char* total;
        const char* refusal;
    } refusedEmpty[] = {
        {"no line", "10/03/2026", "100,00", "L'ordine deve avere almeno un dettaglio."},
        {"no date", "", "0", "La data dell'ordine è obbligatoria."},
    };
    for (const auto& c : refusedEmpty) {
        SCOPED_TRACE(c.name);
        const CallResult r = update(id, S(c.date), S(c.total));
        EXPECT_EQ(r.result, 0);
        EXPECT_EQ(r.errDiag, S(c.refusal));
    }
    // 3 × 12,50 = 37,50 and 2 × 100,25 = 200,50, which make the 238,00 expected below.
    ASSERT_EQ(addLine(id, S("3"), S("12,50")).result, 1);
    ASSERT_EQ(addLine(id, S("2"), S("100,25")).result, 1);
    // One cent short, zero and blank: a blank total is refused like a wrong one, not filled in
    // from the lines.
    for (const char* wrong : {"237,99", "0", ""}) {
        SCOPED_TRACE(wrong);
        const CallResult r = update(id, S("10/03/2026"), S(wrong));
        EXPECT_EQ(r.result, 0);
        EXPECT_TRUE(r.errDiag.endsWith(S("deve essere la somma dei suoi dettagli (238,00)."))) << r.errDiag.toStdString();
    }
    // The refused saves must not give up the lock, or the good save that follows would be refused
    // for lack of it.
    EXPECT_EQ(orderHolder(id), admin());

    const CallResult saved = update(id, S("10/03/2026"), S("238,00"));
    ASSERT_EQ(saved.result, 1) << saved.errDiag.toStdString();
    EXPECT_EQ(cents(S("SELECT IMPTOTORD FROM CMORDINI WHERE IDORDINE = ?"), {id.toLongLong()}), 23800);
    EXPECT_EQ(orderValue(id, "DTAORDINE"), S("2026-03-10"));
    // The text sent by update() is split at the separator: the first part goes to DESORDINE, the
    // second to DESORDINE__1.
    EXPECT_EQ(orderValue(id, "DESORDINE"), S("Ordine di prova"));
    EXPECT_EQ(orderValue(id, "DESORDINE__1"), S("Testbestellung"));
    EXPECT_EQ(orderValue(id, "FLEVASO"), S("N"));
    // The date is in the year the order was numbered in, so the save keeps its number.
    EXPECT_EQ(orderValue(id, "NUMORDINE"), S("1"));
    // the save gives the lock back
    EXPECT_EQ(orderHolder(id), S("-"));
}

TEST_F(PurchaseOrdersDb, OnlyTheSessionHoldingTheOrderWritesItAndItsLines)
{
    const QString id = newOrder();
    // With this line in place a save for 5,00 would be valid, so the refusals below can come only
    // from the lock.
    ASSERT_EQ(addLine(id, S("1"), S("5,00")).result, 1);

    // ROSSI meets ADMIN's lock in every write and in his own lock
    const struct {
        const char* name;
        // The calls are stored and run one by one in the loop, so each is made under its own
        // trace. Since each must be refused, the order stays the same for the next one.
        std::function<CallResult()> write;
    } others[] = {
        {"lock", [&] { return lockOrder(id, rossi); }},
        {"line", [&] { return addLine(id, S("1"), S("5,00"), QString(), rossi); }},
        {"line removal", [&] { return call(S("pkMagazzino"), S("fnCMDettOrdiniDel"), {id, S("1"), kSes, S("S")}, rossi); }},
        {"save", [&] { return update(id, S("10/03/2026"), S("5,00"), rossi); }},
        {"removal", [&] { return call(S("pkMagazzino"), S("fnCMOrdiniDel"), {id, kSes}, rossi); }},
    };
    for (const auto& o : others) {
        SCOPED_TRACE(o.name);
        const CallResult r = o.write();
        EXPECT_EQ(r.result, 0);
        // The message has to name the user who holds the order.
        EXPECT_TRUE(r.errDiag.contains(S("ADMIN"))) << r.errDiag.toStdString();
    }
    // his release leaves ADMIN's lock alone
    EXPECT_EQ(call(S("pkMagazzino"), S("fnCMOrdiniRls"), {id, kSes}, rossi).result, 1);
    // Releasing a lock held by someone else reports success but changes nothing.
    EXPECT_EQ(orderHolder(id), admin());

    // the form's lock and the dialog's are the same session's: the second is granted too
    EXPECT_EQ(lockOrder(id).result, 1);
    // This save succeeds and so frees the order, which the next steps depend on.
    ASSERT_EQ(update(id, S("10/03/2026"), S("5,00")).result, 1);
    // saved and released: a write needs the lock again, and a copy read before the save is stale
    const QString stale = value(S("SELECT TMSLOCK FROM CMORDINI WHERE IDORDINE = ?"), {id.toLongLong()});
    // The session that has just saved gets no exception: without a new lock it cannot add a line.
    const CallResult unlocked = addLine(id, S("1"), S("5,00"));
    EXPECT_EQ(unlocked.result, 0);
    EXPECT_TRUE(unlocked.errDiag.contains(S("non è bloccato da questa sessione"))) << unlocked.errDiag.toStdString();
    // The lock is free now, and lockOrder() sends the stamp left by the save, so the other user
    // gets it.
    ASSERT_EQ(lockOrder(id, rossi).result, 1);
    EXPECT_EQ(orderHolder(id), QString::number(rossi));
    // A second save, which changes TMSLOCK again and frees the order. The stamp kept in `stale`
    // now belongs to an older state.
    ASSERT_EQ(update(id, S("11/03/2026"), S("5,00"), rossi).result, 1);
    // Called directly, because lockOrder() would read the fresh stamp. Nobody holds the order at
    // this point, so the refusal is due to the old stamp alone.
    const CallResult late = call(S("pkMagazzino"), S("fnCMOrdiniRlkDph"), {id, kSes, stale, S("?")});
    EXPECT_EQ(late.result, 0);
    EXPECT_EQ(late.errDiag, S("Il record è stato modificato da un altro utente: aggiornare i dati e riprovare"));
}

TEST_F(PurchaseOrdersDb, RemovingAnOrderTakesItsLinesAndLockAndALineGoesAlone)
{
    // One session holds both orders at once, so the checks below can show that removing one leaves
    // the other's lock in place.
    const QString kept = newOrder(), removed = newOrder();
    for (const QString& id : {kept, removed})
        for (int i = 0; i < 3; ++i)
            ASSERT_EQ(addLine(id, S("2"), S("1,50")).result, 1);

    ASSERT_EQ(call(S("pkMagazzino"), S("fnCMDettOrdiniDel"), {kept, S("2"), kSes, S("S")}).result, 1);
    // The remaining lines keep numbers 1 and 3; they are not moved up to close the gap.
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM CMDETTORDINI WHERE IDORDINE = ? AND NUMDETTORD IN (1, 3)"), {kept.toLongLong()}), S("2"));
    // Deleting a line that is already gone is an error with its own message, not a silent success.
    const CallResult again = call(S("pkMagazzino"), S("fnCMDettOrdiniDel"), {kept, S("2"), kSes, S("S")});
    EXPECT_EQ(again.result, 0);
    EXPECT_EQ(again.errDiag, S("Il dettaglio 2 dell'ordine non esiste più: aggiornare i dati."));
    // a line added after a removal takes a number not used before
    const CallResult added = addLine(kept, S("1"), S("1,00"));
    ASSERT_EQ(added.result, 1);
    EXPECT_EQ(added.values.value(6), S("4"));

    ASSERT_EQ(call(S("pkMagazzino"), S("fnCMOrdiniDel"), {removed, kSes}).result, 1);
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM CMORDINI WHERE IDORDINE = %1").arg(removed)), 0);
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM CMDETTORDINI WHERE IDORDINE = %1").arg(removed)), 0);
    EXPECT_EQ(orderHolder(removed), S("-"));
    // Three lines, less the one removed, plus the one added.
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM CMDETTORDINI WHERE IDORDINE = %1").arg(kept)), 3);
    EXPECT_EQ(orderHolder(kept), admin());
    // The order and its lock are both gone, yet the message speaks of the missing order and not of
    // a missing lock.
    const CallResult gone = call(S("pkMagazzino"), S("fnCMOrdiniDel"), {removed, kSes});
    EXPECT_EQ(gone.result, 0);
    EXPECT_EQ(gone.errDiag, S("L'ordine %1 non esiste più: aggiornare i dati.").arg(removed));
}

} // namespace
