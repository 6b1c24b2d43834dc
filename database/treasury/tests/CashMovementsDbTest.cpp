// The recording of payments and collections on the server, the same on both sides: single movements
// with their checks and locks, movements in bulk for a range of the year's orders at the list's date
// or at the date given, their cancellation for a range, and what the recording form's grid reads.

#include "database/treasury/tests/CashDbFixture.h"

namespace corvan::db::testing {
namespace {

// Records, changes, locks and cancels treasury movements through the server's calls and reads the
// tables back to see what was really written. Each test runs once for payments and once for
// collections: the table, column and call names come from the side, so one set of expectations
// covers both. Amounts go in as typed text and are compared in cents, so "60,00" is read back as
// 6000. A single change or deletion needs a lock taken first on the movement's current stamp,
// while the bulk calls work on a range of order numbers or dates.
class CashMovementsDb : public CashDb, public ::testing::WithParamInterface<CashNames> {
protected:
    void SetUp() override
    {
        CashDb::SetUp();
        orders(GetParam());
    }
    // With check "S" the amount is held to what is left of the detail; "N" lifts that ceiling, as
    // the case of 150,01 on 11/1 shows.
    CallResult insertOne(const char* order, const char* detail, const QString& date, const char* amount, const char* check = "S")
    {
        return entity("Ins", {S(order), S(detail), date, S(amount), S("Saldo"), kSes, S(check)});
    }
    // The stamp is read at the moment of the call, so this helper always presents a current one. A
    // test of a stale or empty stamp has to call RLkDph through entity itself.
    CallResult lockOne(qint64 id, qint64 order, int detail, qint64 session = 0)
    {
        return entity("RLkDph", {QString::number(id), QString::number(order), QString::number(detail), kSes, stampOf(id), S("?")}, session);
    }
    // Counts the locks on this side's movement table whichever session holds them, and returns the
    // count as text.
    QString locks() { return value(S("SELECT COUNT(*) FROM CFLOCKS WHERE TABELLA = ?"), {S(side->movements)}); }
};

TEST_P(CashMovementsDb, ASingleMovementIsCheckedBeforeItIsRecorded)
{
    // The cases share one database and run in order, so an accepted one uses up part of its
    // detail. 10/1 is 100,00 and still has 40,00 left after the first case, which leaves the date
    // as the reason for refusing tomorrow's 10,00. 11/1 is 200,00 with 50,00 already recorded:
    // 150,01 is one cent too much.
    const struct {
        const char* name;
        const char* order;
        const char* detail;
        QString date;
        const char* amount;
        const char* check;
        const char* message; // empty: recorded
    } cases[] = {
        {"part of the detail, today", "510", "1", Today(), "60,00", "S", ""},
        {"the rest of a reduced detail", "510", "2", S("15/03/2025"), "40,00", "S", ""},
        {"tomorrow", "510", "1", Tomorrow(), "10,00", "S", nullptr},
        {"zero", "510", "1", S("15/03/2025"), "0,00", "S", "maggiore di zero"},
        {"no date", "510", "1", QString(), "10,00", "S", "manca la data"},
        {"beyond what is left", "511", "1", S("15/03/2025"), "150,01", "S", "supera quanto resta"},
        {"beyond, as the treasurer reports it", "511", "1", S("15/03/2025"), "150,01", "N", ""},
        {"annulled", "512", "1", S("15/03/2025"), "10,00", "S", "annullat"},
        {"in no list", "513", "1", S("15/03/2025"), "10,00", "S", "non è in una distinta"},
        {"never printed", "514", "1", S("15/03/2025"), "10,00", "S", "non è in una distinta"},
        {"no such detail", "510", "9", S("15/03/2025"), "10,00", "S", "non esiste"},
        {"an unknown check", "510", "1", S("15/03/2025"), "10,00", "X", "\"S\" o \"N\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CallResult r = insertOne(c.order, c.detail, c.date, c.amount, c.check);
        // A null message stands for the refusal of a future date, whose text belongs to the side
        // and is looked up here.
        const QString expected = c.message ? S(c.message) : S(side->future);
        // Any text contains the empty string, so for the accepted cases it is this check on the
        // result that counts.
        EXPECT_EQ(r.result == 1, expected.isEmpty()) << r.errDiag.toStdString();
        EXPECT_TRUE(r.errDiag.contains(expected)) << r.errDiag.toStdString();
    }
    // Three accepted cases plus the 50,00 already on 11/1: the refused ones left no row behind.
    EXPECT_EQ(recorded(), (QStringList{S("10/1 6000 ") + QDate::currentDate().toString(Qt::ISODate), S("10/2 4000 2025-03-15"),
                                       S("11/1 5000 2025-03-12"), S("11/1 15001 2025-03-15")}));
}

TEST_P(CashMovementsDb, AChangeOrADeletionNeedsTheLockTakenOnTheStampRead)
{
    const QString before = stampOf(9001);
    // The same values are sent twice, first without the lock and then with it, so that the lock
    // alone makes the difference.
    const QStringList change{S("9001"), S("511"), S("1"), S("13/03/2025"), S("80,00"), S("Acconto"), kSes};
    // without the lock nothing is written
    EXPECT_NE(entity("Upd", change).result, 1);
    // a stale stamp is refused, and no lock is taken on an empty one
    EXPECT_NE(entity("RLkDph", {S("9001"), S("511"), S("1"), kSes, S("2000-01-01 00:00:00"), S("?")}).result, 1);
    EXPECT_NE(entity("RLkDph", {S("9001"), S("511"), S("1"), kSes, QString(), S("?")}).result, 1);

    const qint64 other = body->openSession();
    ASSERT_EQ(lockOne(9001, 511, 1, other).result, 1);
    // The refusal names the user who holds the lock.
    const CallResult refused = lockOne(9001, 511, 1);
    EXPECT_NE(refused.result, 1);
    EXPECT_TRUE(refused.errDiag.contains(S("ADMIN"))) << refused.errDiag.toStdString();
    // a release by another session leaves the holder's lock
    EXPECT_EQ(entity("Rls", {S("9001"), S("511"), S("1"), kSes}).result, 1);
    // The release above answers 1 although it freed nothing, so only the count shows that the
    // other session still holds its lock.
    EXPECT_EQ(locks(), S("1"));
    ASSERT_EQ(entity("Rls", {S("9001"), S("511"), S("1"), kSes}, other).result, 1);

    ASSERT_EQ(lockOne(9001, 511, 1).result, 1);
    // a change is held to the detail's amount: 200,00 in all
    EXPECT_TRUE(entity("Upd", {S("9001"), S("511"), S("1"), S("13/03/2025"), S("200,01"), S("Acconto"), kSes}).errDiag.contains(S("supera")));
    // The refused change to 200,01 did not cost the lock: this one goes through without taking it
    // again.
    const CallResult r = entity("Upd", change);
    ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
    EXPECT_EQ(recorded(), QStringList{S("11/1 8000 2025-03-13")});
    EXPECT_EQ(value(S("SELECT OGGETTO FROM %1 WHERE %2 = 9001").arg(S(side->movements), S(side->movementKey))), S("Acconto"));
    // A new stamp makes any copy read before the change stale.
    EXPECT_NE(stampOf(9001), before);
    // the change gave the lock back
    EXPECT_EQ(locks(), S("0"));
    EXPECT_NE(entity("Del", {S("9001"), S("511"), S("1"), kSes}).result, 1);

    // The lock has to be taken afresh, on the stamp the change has just written.
    ASSERT_EQ(lockOne(9001, 511, 1).result, 1);
    ASSERT_EQ(entity("Del", {S("9001"), S("511"), S("1"), kSes}).result, 1);
    EXPECT_EQ(recorded(), QStringList());
    EXPECT_EQ(locks(), S("0"));
}

TEST_P(CashMovementsDb, ARangeIsRecordedAtTheListsDateOrTheDateGivenAndCancelledForItsNumbers)
{
    // An empty date means the date of each order's list. The description carries two languages
    // parted by the character U+2021, and the second one is read back from OGGETTO__1.
    const auto bulk = [&](const QString& date, const char* from, const char* to, const char* fromDate, const char* toDate) {
        return calls(side->bulkIns, {date, S("2025"), S("Pagati in blocco") + QChar(0x2021) + S("Blockzahlung"), S(from), S(to), S(fromDate),
                                     S(toDate), kSes});
    };
    const CallResult backwards = bulk(QString(), "12", "10", "", "");
    EXPECT_NE(backwards.result, 1);
    EXPECT_TRUE(backwards.errDiag.contains(S("I dati inseriti non sono corretti"))) << backwards.errDiag.toStdString();
    EXPECT_TRUE(bulk(Tomorrow(), "10", "12", "", "").errDiag.contains(S(side->future)));
    // With neither numbers nor dates the call is refused; it does not fall back on the whole year.
    EXPECT_NE(bulk(QString(), "", "", "", "").result, 1);

    // 10 and 11 of 2025 are due; 12 is annulled, 13 in no list, 14 not printed, 2024's 11 of another year
    const CallResult r = bulk(QString(), "10", "14", "", "");
    ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
    // Each detail gets what is left of its net amount: 4000 for 10/2, and 20000 - 5000 = 15000 for
    // 11/1, next to the movement it already had.
    EXPECT_EQ(recorded(), (QStringList{S("10/1 10000 2025-03-10"), S("10/2 4000 2025-03-10"), S("11/1 15000 2025-03-10"), S("11/1 5000 2025-03-12")}));
    EXPECT_EQ(value(S("SELECT OGGETTO__1 FROM %1 WHERE %2 = 510").arg(S(side->movements), S(side->key))), S("Blockzahlung"));
    // nothing is left to record: said, not reported as done
    const CallResult again = bulk(QString(), "10", "14", "", "");
    EXPECT_NE(again.result, 1);
    EXPECT_TRUE(again.errDiag.contains(S("Non ci sono"))) << again.errDiag.toStdString();

    // the cancellation of 11 to 11 keeps order 10's and 2024's
    movement(9002, 611, 1, "2024-05-01", 7000);
    ASSERT_EQ(calls(side->bulkDel, {S("2025"), S("11"), S("11"), kSes}).result, 1);
    // The cancellation goes by number, not by how a movement came about: the 5000 recorded before
    // the bulk run goes too.
    EXPECT_EQ(recorded(), (QStringList{S("10/1 10000 2025-03-10"), S("10/2 4000 2025-03-10")}));
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM %1 WHERE %2 = 611").arg(S(side->movements), S(side->key))), S("1"));

    // by order dates, at the date given: 02/03 is order 11's
    ASSERT_EQ(bulk(S("20/03/2025"), "", "", "02/03/2025", "02/03/2025").result, 1);
    // With its movements cancelled, 11/1 is open again for the full 200,00, now at the date given
    // and not at the list's 10/03.
    EXPECT_EQ(recorded().last(), S("11/1 20000 2025-03-20"));
}

TEST_P(CashMovementsDb, ARangeWithAMovementHeldByAnotherSessionIsCancelledAllOrNone)
{
    movement(9002, 510, 1, "2025-03-12", 1000);
    const qint64 other = body->openSession();
    ASSERT_EQ(lockOne(9002, 510, 1, other).result, 1);
    EXPECT_NE(calls(side->bulkDel, {S("2025"), S("10"), S("11"), kSes}).result, 1);
    // The free movement 9001 on order 11 stays as well: one held movement stops the whole range.
    EXPECT_EQ(recorded().size(), 2);
    EXPECT_NE(calls(side->bulkDel, {S("2025"), S("11"), S("10"), kSes}).result, 1);
    const CallResult none = calls(side->bulkDel, {S("2025"), S("13"), S("14"), kSes});
    EXPECT_NE(none.result, 1);
    EXPECT_TRUE(none.errDiag.contains(S("Non ci sono"))) << none.errDiag.toStdString();
}

TEST_P(CashMovementsDb, TheGridReadsEachDetailWithItsNetAmountAndWhatWasRecorded)
{
    // Gives initial amount, net amount, amount recorded, list number and name in one text. The net
    // amount's column is named differently on each side, and without the COALESCE a detail with no
    // movement would turn the whole text null.
    const auto row = [&](int order, int detail) {
        const QString amountColumn = S(side->grid) == S("VWFRMCFMANDCONPAG") ? S("IMPDETTMAND") : S("IMPDETTREV");
        return value(S("SELECT IMPINIDETT || '/' || %1 || '/' || COALESCE(CAST(%2 AS VARCHAR(20)), '-') || '/' || NUMDISTINTA || '/' || DENOMINAZ "
                       "FROM %3 WHERE %4 = ? AND %5 = ?")
                         .arg(amountColumn, S(side->amount), S(side->grid), S(side->key), S(side->num)),
                     {order, detail});
    };
    const QString debtor = value(S("SELECT DENOMINAZIONE FROM CFANAGRCREDDEB WHERE IDCREDDEB = ?"), {subject.toLongLong()});
    EXPECT_EQ(row(510, 2), S("5000/4000/-/3/") + debtor);
    movement(9002, 511, 1, "2025-03-13", 2500);
    // The grid keeps one row per detail and adds up its movements, 5000 + 2500 = 7500, while the
    // view checked next has a row for each movement.
    EXPECT_EQ(row(511, 1), S("20000/20000/7500/3/") + debtor);
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM %1 WHERE %2 = 511 AND %3 = 1").arg(S(side->single), S(side->key), S(side->num))), S("2"));
}

// The side's name becomes part of the test's name, so it must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Sides, CashMovementsDb, ::testing::Values(kPayments, kCollections),
                         [](const ::testing::TestParamInfo<CashNames>& info) { return std::string(info.param.name); });

} // namespace
} // namespace corvan::db::testing
