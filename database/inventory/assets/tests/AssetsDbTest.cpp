// The life of a movable asset on the server: a new row for the card or for an invoice, its save and
// state, its disposals, the custodian check, the locks, and the delivery reports' numbers and print rows.

#include "database/engine/Call.h"
#include "database/engine/Entity.h"
#include "database/engine/Schema.h"
#include "database/engine/Sql.h"
#include "database/inventory/assets/InventoryAssetsDatabase.h"
#include "testing/BodyFixture.h"
#include "testing/RacingCalls.h"

#include <QSqlQuery>
#include <gtest/gtest.h>
#include <memory>

using namespace corvan;
using namespace corvan::db;

namespace {

// Decoding as UTF-8 matters here: the literals hold "‡", "è" and umlauts, which a Latin-1
// conversion would turn into other characters, so descriptions and expected refusals would no
// longer match.
QString L(const char* s) { return QString::fromUtf8(s); }

// Each test drives the server through call(), which runs a stored function as the body's user,
// then reads the tables back with scalar() to see what was really written. A result of 1 means
// done and 0 means refused, with the reason in errDiag. Outputs are read from `values` at the
// position of their "?" argument. Most asset steps follow one order: newAsset() or lock() takes
// the row, a save releases it, and a further change needs lock() again.
class AssetsDb : public ::testing::Test {
protected:
    // Runs once, before the first SetUp of the suite, so the inventory's tables and functions are
    // registered by the time a body is made and FindTable() is asked for them.
    static void SetUpTestSuite() { RegisterInventoryAssetsDatabase(); }
    void SetUp() override
    {
        body = std::make_unique<corvan::testing::BodyFixture>();
        // Invoice 9701 is the one that dispose() and the prepared asset name as their document, so
        // its key must stay the same in all three places.
        insert(L("CIFATTURE"), { { L("IDFATT"), 9701 }, { L("NUMFAT"), L("7") }, { L("DTAFAT"), L("2012-03-15") }, { L("ESER"), 2012 } });
    }
    // Writes a row straight into its table in a transaction of its own, without a stored function,
    // so dates are given as 2012-03-15 and not as 15/03/2012. FindTable() is dereferenced
    // unchecked: the table must be declared.
    void insert(const QString& table, const QVariantHash& v)
    {
        RunInTransaction(body->connection(), [&](SqlRunner& sql) { InsertRow(sql, *FindTable(table), v); });
    }
    QVariant scalar(const QString& sql, const QVariantList& v = {}) { return SqlRunner(body->connection()).scalar(sql, v); }
    // Arguments are the texts a client would send, in the function's order, with amounts such as
    // "10,00" and dates such as "01/02/2026". The package defaults to the one that holds most of
    // the asset functions; prints, reports and base tables name their own.
    CallResult call(const char* fn, const QStringList& args, const char* package = "PkInventario")
    {
        return ExecuteCall(body->connection(), body->bodyUser(), L(package), L(fn), args);
    }
    QString session() const { return body->sessionText(); }
    // The row exists in the table as soon as this returns, without a state, and is already locked
    // for session(): saved() goes on to save it without a lock call.
    QString newAsset()
    {
        const CallResult r = call("fnPIBeniMobiliChiave", { session(), L("?") });
        EXPECT_EQ(r.result, 1) << r.errDiag.toStdString();
        return r.values.value(1);
    }
    // The card's 25 values with a number, quantity and unit amount; the rest as a card fills them.
    QStringList card(const QString& key, const QString& number, const QString& quantity, const QString& unit) const
    {
        // Tests overwrite single values by position, so the order must not move: 2 is the number,
        // 4 the type, 5 the description, 6 the class, 16 the coefficient, 18 the quantity, 19 the
        // unit amount, 25 the session and 26 the output. The apostrophe in the serial number shows
        // that text is stored unaltered, and "‡" parts the Italian description from the German
        // one.
        return { key, QString(), number, L("M-'1"), L("1"), L("Scrivania‡Schreibtisch"), L("1"), QString(), L("1"), L("1"),
            L("01/02/2026"), QString(), L("1"), QString(), L("0,00"), L("2026"), QString(), L("100"), quantity, unit, QString(),
            QString(), QString(), QString(), QString(), session(), L("?") };
    }
    // A null state reads as an empty string, which is how the tests recognise a row that was
    // created but not yet saved.
    QString stateOf(const QString& key) { return scalar(L("SELECT CODSTATO FROM PIBENIMOBILI WHERE IDBENEMOBILE = ?"), { key }).toString(); }
    // The row's current stamp, which a lock call has to present. It is read anew each time because
    // a write may replace it.
    QString stamp(const QString& key) { return scalar(L("SELECT TMSLOCK FROM PIBENIMOBILI WHERE IDBENEMOBILE = ?"), { key }).toString(); }
    // An asset saved in the inventory, unlocked.
    QString saved(const QString& number, const QString& quantity)
    {
        const QString key = newAsset();
        // The unit amount is fixed at 10,00, so the stored total is 1000 cents a unit: a quantity
        // of 2 gives 2000, a figure later tests count on.
        const CallResult r = call("fnPIBeniMobiliUpd", card(key, number, quantity, L("10,00")));
        EXPECT_EQ(r.result, 1) << r.errDiag.toStdString();
        return key;
    }
    CallResult lock(const QString& key, const QString& sessionCode)
    {
        // The stamp is read just before the call, so a refusal here comes from a lock held by
        // another session and not from an outdated card.
        return call("fnPIBeniMobiliRLkDph", { key, sessionCode, stamp(key), L("?") });
    }
    // Kind "F" takes units out of the inventory and "A" leaves them awaiting disposal. The call is
    // made for session(), so tests lock the asset for that session first; quantity and date may be
    // empty to try those cases.
    CallResult dispose(const QString& key, const QString& quantity, const char* kind, const QString& date = L("10/06/2026"))
    {
        return call("fnPIBeniMobCessazIns", { key, quantity, L(kind), L("1"), date, L("9701"), QString(), QString(), QString(), QString(),
                                                session(), L("?"), L("?") });
    }

    // gtest makes a new fixture object for each test, so each gets its own body. It is a pointer
    // because it can be built only in SetUp, after the registration.
    std::unique_ptr<corvan::testing::BodyFixture> body;
};

// Follows one asset from the empty row to the saved card, then a second one that is given up. The
// two share a body, so the first asset's number 41 decides which number is proposed next.
TEST_F(AssetsDb, ANewRowIsSavedFromTheCardIntoTheInventoryWithItsTotalAndAbandoningDeletesIt)
{
    const QString key = newAsset();
    ASSERT_FALSE(key.isEmpty());
    EXPECT_EQ(scalar(L("SELECT COUNT(*) FROM PIBENIMOBILI WHERE IDBENEMOBILE = ?"), { key }).toInt(), 1);
    // Until the card is saved the row has no state, which separates a card still being filled from
    // an asset in the inventory.
    EXPECT_TRUE(stateOf(key).isEmpty());

    const QStringList values = card(key, L("41"), L("3"), L("100,00"));
    // The 25 card values plus the session and the output placeholder. A miscounted list would
    // otherwise shift the arguments and show up only as an unclear refusal.
    ASSERT_EQ(values.size(), 27);
    const CallResult r = call("fnPIBeniMobiliUpd", values);
    ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
    // The last output is the state the save gave the asset, "I".
    EXPECT_EQ(r.values.last(), L("I"));
    const auto row = SqlRunner(body->connection()).firstRow(
        L("SELECT IMPUNITA, IMPTOTALE, IMPTOTATTUALE, MATRICOLA, DESBENEMOBILE__1, PROGRINVENT FROM PIBENIMOBILI WHERE IDBENEMOBILE = ?"), { key });
    ASSERT_TRUE(row);
    // Amounts are stored in whole cents: "100,00" becomes 10000, and three units make 30000.
    EXPECT_EQ(row->at(0).toLongLong(), 10000);
    EXPECT_EQ(row->at(1).toLongLong(), 30000) << "unit 100,00 × 3";
    EXPECT_EQ(row->at(2).toLongLong(), 30000) << "a new asset's current total is its total";
    EXPECT_EQ(row->at(3).toString(), L("M-'1"));
    EXPECT_EQ(row->at(4).toString(), L("Schreibtisch"));
    // the save released the lock: the next change needs one of its own
    EXPECT_EQ(call("fnPIBeniMobiliUpd", card(key, L("41"), L("3"), L("100,00"))).result, 0);
    // The number proposed follows the 41 just saved.
    EXPECT_EQ(call("fnPIBeniMobiliProgrInv", { session(), L("?") }).values.value(1), L("42"));

    const QString other = newAsset();
    EXPECT_EQ(call("fnPIBeniMobiliDel", { other, session() }).result, 1);
    EXPECT_EQ(scalar(L("SELECT COUNT(*) FROM PIBENIMOBILI WHERE IDBENEMOBILE = ?"), { other }).toInt(), 0);
}

// All five refused saves use the same asset under the lock newAsset() took. The closing save takes
// no lock of its own, so it passes only if no refusal released the lock, and only if number 6,
// used by several refused cases, was not taken by them.
TEST_F(AssetsDb, ARefusedSaveChangesNothingAndKeepsTheLock)
{
    // Occupies number 5, which the first case then tries to use for a different asset.
    saved(L("5"), L("1"));
    const QString key = newAsset();
    // Each case starts from a card that would be accepted and spoils one value. The class is
    // position 6 and the description position 5; a lone "‡" is not an empty text, yet it leaves
    // both languages without a description.
    const struct {
        const char* name;
        QStringList values;
    } cases[] = {
        { "a number another asset has", card(key, L("5"), L("1"), L("1,00")) },
        { "no number", card(key, QString(), L("1"), L("1,00")) },
        { "no quantity", card(key, L("6"), QString(), L("1,00")) },
        { "a class that does not exist", [&] { QStringList v = card(key, L("6"), L("1"), L("1,00")); v[6] = L("999"); return v; }() },
        { "no description", [&] { QStringList v = card(key, L("6"), L("1"), L("1,00")); v[5] = L("‡"); return v; }() },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(call("fnPIBeniMobiliUpd", c.values).result, 0);
        // An empty state shows the row is still the unsaved one, so the refusal did not write the
        // card in part.
        EXPECT_TRUE(stateOf(key).isEmpty());
    }
    EXPECT_EQ(call("fnPIBeniMobiliUpd", card(key, L("6"), L("1"), L("1,00"))).result, 1) << "the lock was kept";
}

TEST_F(AssetsDb, ASecondSessionIsRefusedWhileTheCardHoldsTheAssetAndMayLockAfter)
{
    const QString key = saved(L("8"), L("2"));
    // A second session of the same body, so the two callers differ by session code.
    const QString second = QString::number(body->openSession());
    ASSERT_EQ(lock(key, session()).result, 1);
    const CallResult refused = lock(key, second);
    EXPECT_EQ(refused.result, 0);
    // The refusal has to name who holds the asset, so that the user knows whom to ask.
    EXPECT_TRUE(refused.errDiag.contains(L("ADMIN"))) << refused.errDiag.toStdString();
    EXPECT_EQ(call("fnPIBeniMobiliRls", { key, session() }).result, 1);
    // The same call that was refused above now passes: nothing but the release in between has
    // changed.
    EXPECT_EQ(lock(key, second).result, 1);
    EXPECT_EQ(call("fnPIBeniMobiliRLkDph", { key, session(), QString(), L("?") }).result, 0) << "never on an empty stamp";
}

// Covers the other way into the inventory, from an invoice, and then how the state follows the
// units disposed of. A prepared asset has state "P" and cannot be disposed of; the table below
// therefore works on assets saved by the card.
TEST_F(AssetsDb, AnInvoicePreparesAnAssetWithItsOriginAndDisposalsLeaveItsState)
{
    const QString key = newAsset();
    const CallResult p = call("fnPIBeniMobiliPredisp",
        { key, L("X1"), L("1"), L("Sedia"), L("1"), QString(), L("1"), L("1"), L("9701"), L("Fattura N° 7"), L("1"), QString(), L("4"),
            L("25,50"), L("0,00"), QString(), QString(), QString(), session() });
    ASSERT_EQ(p.result, 1) << p.errDiag.toStdString();
    EXPECT_EQ(stateOf(key), L("P"));
    // Four units at 25,50 make 102,00, stored as 10200 cents.
    EXPECT_EQ(scalar(L("SELECT IMPTOTALE FROM PIBENIMOBILI WHERE IDBENEMOBILE = ?"), { key }).toLongLong(), 10200);
    // The origin is a row of its own in PIBENIMOBPROVEN, carrying both the invoice and its
    // supplier, and there must be exactly one.
    EXPECT_EQ(scalar(L("SELECT IDFATT FROM PIBENIMOBPROVEN WHERE IDBENEMOBILE = ?"), { key }).toInt(), 9701);
    EXPECT_EQ(scalar(L("SELECT COUNT(*) FROM PIBENIMOBPROVEN WHERE IDBENEMOBILE = ? AND IDCREDDEB = 1"), { key }).toInt(), 1);
    // The lock is taken first so that the refusal below can only be about the state.
    ASSERT_EQ(lock(key, session()).result, 1);
    EXPECT_EQ(dispose(key, L("1"), "F").result, 0) << "a prepared asset is not in the inventory yet";

    // (quantity of the asset, disposals as (quantity, kind), state after the last, refused last)
    const struct {
        // The state depends on the units left. Of 3 units, disposing of 1 leaves 2 and the state
        // stays "I"; 1 and then 2 leave none and it becomes "F". With 2 awaiting disposal only 1
        // is left, so a further 2 are refused and the state remains "A".
        const char* name;
        const char* quantity;
        std::vector<std::pair<const char*, const char*>> disposals;
        const char* state;
        bool refused;
    } cases[] = {
        { "all of it out", "3", { { "3", "F" } }, "F", false },
        { "part of it out: the rest stays", "3", { { "1", "F" } }, "I", false },
        { "awaiting disposal", "3", { { "3", "A" } }, "A", false },
        { "out in two steps", "3", { { "1", "F" }, { "2", "F" } }, "F", false },
        { "more than what is left", "3", { { "2", "A" }, { "2", "F" } }, "A", true },
    };
    // Each case saves an asset under the next number from 101 on, because a number another asset
    // has would be refused.
    int number = 100;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString asset = saved(QString::number(++number), L(c.quantity));
        ASSERT_EQ(lock(asset, session()).result, 1);
        // One lock covers all disposals of a case: a disposal does not release the asset, unlike a
        // save.
        for (size_t i = 0; i < c.disposals.size(); ++i) {
            const CallResult r = dispose(asset, L(c.disposals[i].first), c.disposals[i].second);
            // Only the last disposal of a case marked refused is expected to fail; those before it
            // must pass, or the case would be refused for another reason than the units left.
            EXPECT_EQ(r.result, c.refused && i + 1 == c.disposals.size() ? 0 : 1) << r.errDiag.toStdString();
        }
        EXPECT_EQ(stateOf(asset), L(c.state));
    }
    const QString undated = saved(L("200"), L("1"));
    ASSERT_EQ(lock(undated, session()).result, 1);
    EXPECT_EQ(dispose(undated, L("1"), "F", QString()).result, 0);
    EXPECT_EQ(call("fnPIBeniMobCessazIns", { QString(), L("1"), L("F"), L("1"), L("10/06/2026"), L("9701"), QString(), QString(), QString(),
                                               QString(), session(), L("?"), L("?") })
                  .result,
        0)
        << "no asset chosen";
}

// The result tells whether the check could be made, and the third value carries its finding: blank
// when the custodians hold no more than is left, a message otherwise. Only an unknown asset gives
// result 0.
TEST_F(AssetsDb, TheCustodianCheckPassesWithAnEmptyOutputUnlessTheOpenCustodiansHoldMoreThanIsLeft)
{
    const QString key = saved(L("9"), L("2"));
    const auto check = [&] { return call("fnPIBeniMobiliContrConsegn", { key, session(), L("?") }); };
    CallResult r = check();
    ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
    EXPECT_TRUE(r.values.value(2).trimmed().isEmpty());
    // The row has no end date, so it counts as open, and its 3 units exceed the asset's 2. It is
    // inserted directly so as not to depend on what the custodian function accepts.
    insert(L("PICONSEGNATARI"), { { L("IDCONSEGN"), 9801 }, { L("IDBENEMOBILE"), key }, { L("FLSUBCONSEGN"), L("N") }, { L("PERCAPPARTEN"), 100 },
                                    { L("QUANTITA"), 3 }, { L("IDCREDDEB"), 1 } });
    r = check();
    ASSERT_EQ(r.result, 1);
    EXPECT_FALSE(r.values.value(2).trimmed().isEmpty());
    EXPECT_EQ(call("fnPIBeniMobiliContrConsegn", { L("987654"), session(), L("?") }).result, 0);
}

TEST_F(AssetsDb, DeliveryReportsProposeTheFirstFreeNumberAndPrintTheirCustodiansRows)
{
    // In 2026 the numbers 1, 2 and 4 are used, while 3 is used only in 2025. The proposal for 2026
    // is therefore 3: numbers are counted per year and a gap is filled before going past the
    // highest. 2024 has no report and starts at 1.
    for (auto [id, number, date] : { std::tuple { 9901, 1, "2026-01-10" }, { 9902, 2, "2026-02-10" }, { 9903, 4, "2026-03-10" },
             { 9904, 3, "2025-03-10" } })
        insert(L("PIVERBALI"), { { L("IDVERBALE"), id }, { L("NUMVERBALE"), number }, { L("DTAVERBALE"), L(date) }, { L("IDTIPOVERBALE"), 1 } });
    EXPECT_EQ(call("fnPIVerbaliMax", { L("1"), L("01/05/2026"), L("?") }, "PkInventarioBis").values.value(2), L("3"));
    EXPECT_EQ(call("fnPIVerbaliMax", { L("1"), L("01/05/2024"), L("?") }, "PkInventarioBis").values.value(2), L("1"));
    // Without a date there is no year to look in, so the proposal is refused.
    EXPECT_EQ(call("fnPIVerbaliMax", { L("1"), QString(), L("?") }, "PkInventarioBis").result, 0);

    const QString key = saved(L("11"), L("4"));
    // a custodian and a sub-custodian on report 9901, a custodian on 9903
    for (auto [id, sub, report] : { std::tuple { 9811, "N", 9901 }, { 9812, "S", 9901 }, { 9813, "N", 9903 } }) {
        // Each custody row holds 2 units of an asset worth 10,00 a unit, which gives the 2000
        // cents expected below as the amount handed over.
        insert(L("PICONSEGNATARI"), { { L("IDCONSEGN"), id }, { L("IDBENEMOBILE"), key }, { L("FLSUBCONSEGN"), L(sub) },
                                        { L("PERCAPPARTEN"), 100 }, { L("QUANTITA"), 2 }, { L("IDCREDDEB"), 1 } });
        insert(L("PICONSEGNVERB"), { { L("IDCONSEGN"), id }, { L("IDVERBALE"), report } });
    }
    // The last value picks custodians ("1"), sub-custodians ("2") or both ("3"). Report number 1
    // carries one of each, hence 2 rows. The March 2026 range finds only report 9903, as the other
    // March report is of 2025 and has no custodian.
    const struct {
        const char* name;
        QStringList selection; // kind, numbers, dates, who
        int rows;
    } cases[] = {
        { "everything, custodians", { QString(), QString(), QString(), QString(), QString(), L("1") }, 2 },
        { "everything, sub-custodians", { QString(), QString(), QString(), QString(), QString(), L("2") }, 1 },
        { "everything, both", { QString(), QString(), QString(), QString(), QString(), L("3") }, 3 },
        { "one number", { L("1"), L("1"), L("1"), QString(), QString(), L("3") }, 2 },
        { "a date range", { QString(), QString(), QString(), L("01/03/2026"), L("31/03/2026"), L("3") }, 1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CallResult r = call("fnVwPRNVerbale", c.selection + QStringList { session(), L("?") }, "pkInventStampe");
        ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
        // The function returns the name of a view with the rows chosen. It is joined into the SQL
        // text below because a table name cannot be a bound parameter.
        const QString view = r.values.value(7);
        ASSERT_FALSE(view.isEmpty());
        EXPECT_EQ(scalar(L("SELECT COUNT(*) FROM ") + view).toInt(), c.rows);
        EXPECT_EQ(scalar(L("SELECT MIN(IMPTOTALECONSEGNA) FROM ") + view).toLongLong(), 2000);
    }
    // Other empty values mean no restriction, as the first cases show, but the choice of
    // custodians is required: with that one empty too, the print is refused.
    EXPECT_EQ(call("fnVwPRNVerbale", { QString(), QString(), QString(), QString(), QString(), QString(), session(), L("?") }, "pkInventStampe").errDiag,
        L("Dati obbligatori non inseriti o errati"));
}

TEST_F(AssetsDb, TheDemoBodysAssetsStandInTheInventoryUnderItsClassesWithCustodiansThatPassTheCheck)
{
    // what the register's tree and list show: classified assets in the inventory
    const int listed = scalar(L("SELECT COUNT(*) FROM PIBENIMOBILI b JOIN PIBMCLASSI cl ON cl.IDBMCLASSE = b.IDBMCLASSE "
                                "JOIN PIBMCATEGORIE cg ON cg.IDBMCATEGORIA = cl.IDBMCATEGORIA WHERE b.CODSTATO = 'I'"))
                           .toInt();
    // Stops here if the demo body has too few assets, because the counts of exceptions below would
    // be zero on an empty table as well.
    ASSERT_GE(listed, 3);
    // Amounts are whole cents, so total and unit amount times quantity must agree exactly, with no
    // rounding allowance.
    EXPECT_EQ(scalar(L("SELECT COUNT(*) FROM PIBENIMOBILI b WHERE b.IMPTOTALE <> b.IMPUNITA * b.QUANTITA")).toInt(), 0);
    EXPECT_EQ(scalar(L("SELECT COUNT(*) FROM PIBENIMOBILI b WHERE NOT EXISTS (SELECT 1 FROM PICONSEGNATARI k JOIN CFANAGRCREDDEB c ON "
                       "c.IDCREDDEB = k.IDCREDDEB WHERE k.IDBENEMOBILE = b.IDBENEMOBILE AND c.FLCONSEGNAT = 'S')"))
                  .toInt(),
        0)
        << "each with a custodian the search offers";
    QStringList keys;
    // All keys are gathered before the first call, so no function runs on the connection while
    // this query is still being read.
    for (QSqlQuery q = SqlRunner(body->connection()).query(L("SELECT IDBENEMOBILE FROM PIBENIMOBILI")); q.next();)
        keys << q.value(0).toString();
    for (const QString& key : keys) {
        SCOPED_TRACE(key.toStdString());
        const CallResult r = call("fnPIBeniMobiliContrConsegn", { key, session(), L("?") });
        ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
        EXPECT_TRUE(r.values.value(2).trimmed().isEmpty()) << r.values.value(2).toStdString();
    }
}

} // namespace

// The card dialogs' rows: the five owner arguments by kind, the checks of each row, the locks of
// Upd and Del, the links of reports to custodians and the shared locations.
class CardRowsDb : public AssetsDb {
protected:
    // The five owner arguments of a dialog for a kind (0 movable, 1 building, 2 land, 4 road, 5 work).
    static QStringList owners(int kind, const QString& key)
    {
        // Gives, for each argument position, the kind that belongs there: building, land, public
        // work, road, movable. The order is that of the arguments and not of the kind numbers, so
        // owners(4, "74") fills the fourth place and leaves the other four empty.
        static const int order[] = { 1, 2, 5, 4, 0 };
        QStringList out;
        for (int k : order)
            out << (k == kind ? key : QString());
        return out;
    }
    QStringList custodian(const QStringList& owner, const QString& party, const QString& centre, const QString& start,
                          const QString& end = QString())
    {
        // After the five owners come the flag, cost centre, party, share, quantity, start, end,
        // official, note, session and output, 16 values in all. The end date is thus position 11
        // here, and 12 in an update, which puts the row's key in front.
        return owner + QStringList { L("N"), centre, party, L("0"), L("1"), start, end, QString(), L("nota"), session(), L("?") };
    }
    QString party()
    {
        // The lowest key of the register of parties, so no fixed key of the demo data is assumed.
        // It is empty if the register has no party.
        return scalar(L("SELECT MIN(IDCREDDEB) FROM CFANAGRCREDDEB")).toString();
    }
    QString stampOf(const char* table, const char* key, const QString& value)
    {
        // Table and column names go in as text because they cannot be bound; only the key value is
        // a parameter.
        return scalar(L("SELECT TMSLOCK FROM %1 WHERE %2 = ?").arg(L(table), L(key)), { value }).toString();
    }
};

// Accepted rows are read back column by column to see that just the owner asked for is set.
// Refused ones must give their own message, and the counts at the end show that they left no row
// behind.
TEST_F(CardRowsDb, EachKindSetsItsOneOwnerColumnAndRefusedRowsWriteNothing)
{
    const QString asset = saved(L("41"), L("3"));
    const QString who = party();
    ASSERT_FALSE(who.isEmpty());
    const auto count = [&](const char* table) { return scalar(L("SELECT COUNT(*) FROM %1").arg(L(table))).toInt(); };
    // Counted before the cases run, since the demo body already has custodians of its own; the
    // checks at the end compare against these figures.
    const int custodians = count("PICONSEGNATARI"), contributions = count("PICONTRIBUTI"), policies = count("PIASSICURAZ");
    // a building, land, road and public work: checked only where an earlier suite's module declared
    // their tables, which then get one of each
    const auto owner = [&](const char* table, const char* key, const char* id) {
        // FindTable() gives null for a table no module declared, and then nothing is inserted. The
        // key is returned in either case, so the cases below can be written the same way.
        if (FindTable(L(table)) && !SqlRunner(body->connection()).exists(L("SELECT 1 FROM %1 WHERE %2 = ?").arg(L(table), L(key)), { L(id).toLongLong() }))
            insert(L(table), { { L(key), L(id).toLongLong() } });
        return L(id);
    };
    const QString building = owner("PIFABBRICATI", "IDFABBRICATO", "71"), land = owner("PITERRENI", "IDTERRENO", "72"),
                  road = owner("PIRETEVIARIA", "IDRETEVIARIA", "74"), work = owner("PIOPEREPUBBL", "IDOPERAPUBBL", "75");
    struct Case {
        const char* what;
        QStringList args;
        const char* fn;
        const char* column; // the owner column set, or empty when refused
        const char* refusal;
    };
    // The building custodian has a cost centre and no party, which is enough: one of the two is
    // required. Each refused row has one thing wrong, for example an end on 31/12/2010 before a
    // start on 01/01/2011, or a building and a movable asset named together.
    const Case cases[] = {
        { "movable custodian", custodian(owners(0, asset), who, QString(), L("01/01/2011")), "fnPIConsegnatariIns", "IDBENEMOBILE", "" },
        { "building custodian", custodian(owners(1, building), QString(), L("CDC1"), L("01/01/2011")), "fnPIConsegnatariIns", "IDFABBRICATO", "" },
        { "land contribution", owners(2, land) + QStringList { L("01/02/2012"), QString(), L("Regione"), L("1.000,00"), session(), L("?") },
            "fnPIContributiIns", "IDTERRENO", "" },
        { "road contribution", owners(4, road) + QStringList { L("01/02/2012"), L("2013"), QString(), L("5,00"), session(), L("?") },
            "fnPIContributiIns", "IDRETEVIARIA", "" },
        { "work policy", QStringList { QString(), work, QString(), who, L("Comune"), L("P-1"), L("900,00"), L("01/01/2012"), QString(),
                                        QString(), session(), L("?") },
            "fnPIAssicurazIns", "IDOPERAPUBBL", "" },
        { "custodian without party and centre", custodian(owners(0, asset), QString(), QString(), L("01/01/2011")), "fnPIConsegnatariIns", "",
            "Dati obbligatori non specificati o errati: specificare data inizio e almeno uno tra Consegnatario e Centro di Costo" },
        { "custodian without start", custodian(owners(0, asset), who, QString(), QString()), "fnPIConsegnatariIns", "",
            "Dati obbligatori non specificati o errati: specificare data inizio" },
        { "custodian ending before it starts", custodian(owners(0, asset), who, QString(), L("01/01/2011"), L("31/12/2010")),
            "fnPIConsegnatariIns", "", "La data di fine precede" },
        { "custodian of two assets", custodian(QStringList { building, QString(), QString(), QString(), asset }, who, QString(), L("01/01/2011")),
            "fnPIConsegnatariIns", "", "un solo bene" },
        { "custodian of an asset that is gone", custodian(owners(0, L("999999")), who, QString(), L("01/01/2011")), "fnPIConsegnatariIns", "",
            "non esiste più" },
        { "contribution of 0,00", owners(0, asset) + QStringList { L("01/02/2012"), QString(), QString(), L("0,00"), session(), L("?") },
            "fnPIContributiIns", "", "Dati obbligatori non inseriti o errati: specificare la data e l'importo." },
        { "policy without insurer", QStringList { QString(), QString(), asset, QString(), L("x"), L("P"), L("1,00"), QString(), QString(),
                                                   QString(), session(), L("?") },
            "fnPIAssicurazIns", "", "ente assicuratore" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CallResult r = call(c.fn, c.args);
        // An empty column marks a case to be refused. Part of the message is compared as well,
        // because result 0 alone would also pass when the row is refused for another reason.
        if (!*c.column) {
            EXPECT_EQ(r.result, 0);
            EXPECT_TRUE(r.errDiag.contains(L(c.refusal))) << r.errDiag.toStdString();
            continue;
        }
        ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
        const QString key = r.values.constLast();
        // The table is derived from the function's name: "fnPIConsegnatariIns" loses "fn" in front
        // and "Ins" at the end and becomes "PICONSEGNATARI". A function whose name does not follow
        // its table would break this.
        const QString table = QString::fromLatin1(c.fn).mid(2).chopped(3).toUpper();
        const QString keyColumn = table == L("PICONSEGNATARI") ? L("IDCONSEGN") : table == L("PICONTRIBUTI") ? L("IDCONTRIBUTO") : L("IDASSICURAZ");
        QStringList set;
        // A column is asked for only if the table has it: the policy function takes three owner
        // arguments instead of five, so its table need not have all the columns.
        for (const char* owner : { "IDFABBRICATO", "IDTERRENO", "IDOPERAPUBBL", "IDRETEVIARIA", "IDBENEMOBILE" })
            if (FindTable(table)->find(L(owner)) &&
                !scalar(L("SELECT %1 FROM %2 WHERE %3 = ?").arg(L(owner), table, keyColumn), { key }).isNull())
                set << L(owner);
        EXPECT_EQ(set, QStringList { L(c.column) });
    }
    // Two custodians were accepted, two contributions and one policy; a refused call that had
    // written its row would push a count higher.
    EXPECT_EQ(count("PICONSEGNATARI"), custodians + 2) << "the refused rows wrote nothing";
    EXPECT_EQ(count("PICONTRIBUTI"), contributions + 2);
    EXPECT_EQ(count("PIASSICURAZ"), policies + 1);
}

// Walks one custodian row through refused update, lock, update and release, and then does the same
// with its link to a delivery report. Each release is proved by another session or a later step
// being able to lock.
TEST_F(CardRowsDb, UpdatesAndUnlinksWriteOnlyUnderTheirOwnLockAndReleaseIt)
{
    const QString asset = saved(L("42"), L("1"));
    const CallResult made = call("fnPIConsegnatariIns", custodian(owners(0, asset), party(), QString(), L("01/01/2011")));
    ASSERT_EQ(made.result, 1) << made.errDiag.toStdString();
    const QString row = made.values.constLast();
    const QString second = QString::number(body->openSession());
    // An update takes the row's key first and has no output, so the insert's arguments are cut to
    // 15, which drops the final "?", and the cost centre is changed to have something to read
    // back.
    QStringList upd = QStringList { row } + custodian(owners(0, asset), party(), L("CDC1"), L("01/01/2011")).mid(0, 15);
    EXPECT_EQ(call("fnPIConsegnatariUpd", upd).result, 0) << "no lock, no update";
    ASSERT_EQ(call("fnPIConsegnatariRLkDph", { row, session(), stampOf("PICONSEGNATARI", "IDCONSEGN", row), L("?") }).result, 1);
    // The second session presents the right stamp, so it is refused for the lock alone.
    const CallResult refused = call("fnPIConsegnatariRLkDph", { row, second, stampOf("PICONSEGNATARI", "IDCONSEGN", row), L("?") });
    EXPECT_EQ(refused.result, 0);
    EXPECT_TRUE(refused.errDiag.contains(L("ADMIN"))) << refused.errDiag.toStdString();
    ASSERT_EQ(call("fnPIConsegnatariUpd", upd).result, 1);
    EXPECT_EQ(scalar(L("SELECT CODCDC FROM PICONSEGNATARI WHERE IDCONSEGN = ?"), { row }).toString(), L("CDC1"));
    EXPECT_EQ(call("fnPIConsegnatariRLkDph", { row, second, stampOf("PICONSEGNATARI", "IDCONSEGN", row), L("?") }).result, 1)
        << "the update released the row";
    // The second session gives the row back, since session() has to lock it again further down.
    EXPECT_EQ(call("fnPIConsegnatariRls", { row, second }).result, 1);

    // a report linked at once, unlinked under the link's own lock; a closed custodian keeps its reports
    insert(L("PITIPIVERBALE"), { { L("IDTIPOVERBALE"), 7101 }, { L("DESTIPOVERBALE"), L("Consegna") } });
    insert(L("PIVERBALI"), { { L("IDVERBALE"), 7102 }, { L("NUMVERBALE"), 1 }, { L("DTAVERBALE"), L("2011-02-01") }, { L("IDTIPOVERBALE"), 7101 } });
    // Linking needs no lock because it adds a row; removing the link below needs one on the link
    // itself, whose key is the pair of custodian and report.
    ASSERT_EQ(call("fnPIConsegnVerbIns", { row, L("7102"), session(), L("?") }).result, 1);
    const auto linkStamp = [&] {
        return scalar(L("SELECT TMSLOCK FROM PICONSEGNVERB WHERE IDCONSEGN = ? AND IDVERBALE = 7102"), { row }).toString();
    };
    EXPECT_EQ(call("fnPIConsegnVerbDel", { row, L("7102"), session() }).result, 0) << "no lock, no unlink";
    ASSERT_EQ(call("fnPIConsegnVerbRLkDph", { row, L("7102"), session(), linkStamp(), L("?") }).result, 1);
    ASSERT_EQ(call("fnPIConsegnVerbDel", { row, L("7102"), session() }).result, 1);
    EXPECT_EQ(scalar(L("SELECT COUNT(*) FROM PICONSEGNVERB")).toInt(), 0);

    ASSERT_EQ(call("fnPIConsegnatariRLkDph", { row, session(), stampOf("PICONSEGNATARI", "IDCONSEGN", row), L("?") }).result, 1);
    // Position 12 of an update is the end date, so this closes the custody; the lock above was
    // needed again because the previous update released it.
    upd[12] = L("31/12/2011");
    ASSERT_EQ(call("fnPIConsegnatariUpd", upd).result, 1);
    const CallResult closed = call("fnPIConsegnVerbIns", { row, L("7102"), session(), L("?") });
    EXPECT_EQ(closed.result, 0);
    EXPECT_TRUE(closed.errDiag.contains(L("chiuso"))) << closed.errDiag.toStdString();
}

// A location can serve several periods. While one period uses it a change is written in place;
// once two do, changing it would move the other period too, so a new location is made and the old
// one stays as it was.
TEST_F(CardRowsDb, AChangedLocationThatOtherPeriodsShareBecomesANewOne)
{
    const QString asset = saved(L("43"), L("2"));
    insert(L("PISTRADE"), { { L("IDSTRADA"), 7201 }, { L("DESSTRADA"), L("Via Roma") } });
    insert(L("PIEDIFICI"), { { L("IDEDIFICIO"), 7202 }, { L("DESEDIFICIO"), L("Municipio") } });
    insert(L("PILOCALI"), { { L("IDEDIFICIO"), 7202 }, { L("NUMLOCALE"), 3 }, { L("DESLOCALE"), L("Ufficio") } });
    // The values in between stay the same in each call, so the cases differ only by street,
    // building and room. The house number "5" is always given, and the first case shows that it
    // does not make a location without a street or a building.
    const auto location = [&](const QString& street, const QString& building, const QString& room) {
        return QStringList { street, L("5"), QString(), QString(), L("1"), QString(), building, room, session(), L("?") };
    };
    const CallResult none = call("fnPILocalizzazIns", location(QString(), QString(), QString()), "pkInventTabBase");
    EXPECT_EQ(none.result, 0);
    EXPECT_TRUE(none.errDiag.contains(L("almeno la Strada o l'Edificio"))) << none.errDiag.toStdString();
    // Building 7202 has only room 3, so room 9 is refused even though the building exists.
    EXPECT_EQ(call("fnPILocalizzazIns", location(QString(), L("7202"), L("9")), "pkInventTabBase").result, 0) << "a room of another building";
    const CallResult made = call("fnPILocalizzazIns", location(L("7201"), QString(), QString()), "pkInventTabBase");
    ASSERT_EQ(made.result, 1) << made.errDiag.toStdString();
    const QString place = made.values.constLast();
    // A building with one of its rooms is enough without a street.
    ASSERT_EQ(call("fnPILocalizzazIns", location(QString(), L("7202"), L("3")), "pkInventTabBase").result, 1);

    const auto period = [&](const QString& start) {
        return QStringList { asset, place, L("1"), start, QString(), session(), L("?") };
    };
    ASSERT_EQ(call("fnPIBeniMobLocalizzIns", period(L("01/01/2011"))).result, 1);
    // Locks the location, saves it with another building and returns the last output: blank when
    // the row itself was changed, otherwise the key of the new location. The lock is taken at each
    // call because the update releases it.
    const auto change = [&](const QString& building) {
        EXPECT_EQ(call("fnPILocalizzazRLkDph", { place, session(), stampOf("PILOCALIZZAZ", "IDLOCALIZZAZ", place), L("?") }, "pkInventTabBase").result, 1);
        QStringList args = QStringList { place } + location(L("7201"), building, QString());
        const CallResult r = call("fnPILocalizzazUpd", args, "pkInventTabBase");
        EXPECT_EQ(r.result, 1) << r.errDiag.toStdString();
        return r.values.constLast();
    };
    EXPECT_TRUE(change(L("7202")).trimmed().isEmpty()) << "used once: changed in place";
    EXPECT_EQ(scalar(L("SELECT IDEDIFICIO FROM PILOCALIZZAZ WHERE IDLOCALIZZAZ = ?"), { place }).toInt(), 7202);
    // A second period at the same place makes the location shared, which is what turns the next
    // change into a new row.
    ASSERT_EQ(call("fnPIBeniMobLocalizzIns", period(L("01/01/2012"))).result, 1);
    const QString fresh = change(QString());
    ASSERT_FALSE(fresh.trimmed().isEmpty());
    EXPECT_NE(fresh, place);
    EXPECT_EQ(scalar(L("SELECT IDEDIFICIO FROM PILOCALIZZAZ WHERE IDLOCALIZZAZ = ?"), { place }).toInt(), 7202) << "the shared row stays";
    // The new location carries the change, an emptied building, while the check before it shows
    // that the shared row still has building 7202.
    EXPECT_TRUE(scalar(L("SELECT IDEDIFICIO FROM PILOCALIZZAZ WHERE IDLOCALIZZAZ = ?"), { fresh }).isNull());
    const QString second = QString::number(body->openSession());
    EXPECT_EQ(call("fnPILocalizzazRLkDph", { place, second, stampOf("PILOCALIZZAZ", "IDLOCALIZZAZ", place), L("?") }, "pkInventTabBase").result, 1)
        << "the old key was released";
}

TEST_F(AssetsDb, ClosingAfterADisposalEndsTheOpenPeriodsOnItsDateAndCopiesTakeTheNextNumbers)
{
    const QString key = saved(L("51"), L("1"));
    insert(L("PISTRADE"), { { L("IDSTRADA"), 7301 }, { L("DESSTRADA"), L("Via Roma") } });
    insert(L("PILOCALIZZAZ"), { { L("IDLOCALIZZAZ"), 7302 }, { L("IDSTRADA"), 7301 } });
    const struct {
        const char* table;
        const char* keyColumn;
        qint64 id;
        // `after` is the end date expected once the asset is closed on 10/06/2026. An open period
        // that began before ends that day, one already ended keeps its own date, and one that
        // begins on 01/07/2026 stays open, as it would otherwise end before it starts.
        const char *start, *end, *after;
    } periods[] = {
        { "PICONSEGNATARI", "IDCONSEGN", 7311, "2026-01-01", nullptr, "2026-06-10" },
        { "PICONSEGNATARI", "IDCONSEGN", 7312, "2025-01-01", "2025-12-31", "2025-12-31" },
        { "PICONSEGNATARI", "IDCONSEGN", 7313, "2026-07-01", nullptr, nullptr },
        { "PIBENIMOBLOCALIZZ", "IDBENEMOBLOCAL", 7314, "2026-02-01", nullptr, "2026-06-10" },
    };
    for (const auto& p : periods) {
        QVariantHash v { { L(p.keyColumn), p.id }, { L("IDBENEMOBILE"), key.toLongLong() }, { L("QUANTITA"), 1 }, { L("DTAINIZIO"), L(p.start) },
            { L("DTAFINE"), p.end ? QVariant(L(p.end)) : QVariant() } };
        // The two tables share the asset, quantity and dates; a custodian also needs its flag and
        // share, a location period the place it refers to.
        if (QLatin1String(p.table) == QLatin1String("PICONSEGNATARI"))
            v.insert(L("FLSUBCONSEGN"), L("N")), v.insert(L("PERCAPPARTEN"), 100);
        else
            v.insert(L("IDLOCALIZZAZ"), 7302);
        insert(L(p.table), v);
    }
    ASSERT_EQ(lock(key, session()).result, 1);
    ASSERT_EQ(dispose(key, L("1"), "F").result, 1);
    EXPECT_EQ(stateOf(key), L("F"));
    // The asset is released before the closing, which is called without a lock on it.
    ASSERT_EQ(call("fnPIBeniMobiliRls", { key, session() }).result, 1);
    // The five owner arguments come first, in the order building, land, public work, road,
    // movable, so the asset's key stands in the fifth place.
    const QStringList close { QString(), QString(), QString(), QString(), key, L("10/06/2026"), session() };
    // The end dates of the four periods in table order, joined by commas, with nothing for an open
    // one. Comparing one string checks all four at once.
    const auto ends = [&] {
        QStringList out;
        for (const auto& p : periods)
            out << scalar(L("SELECT DTAFINE FROM %1 WHERE %2 = ?").arg(L(p.table), L(p.keyColumn)), { p.id }).toString().left(10);
        return out.join(L(","));
    };
    // a row another session holds keeps every period open
    const QString second = QString::number(body->openSession());
    const QString stampOf = scalar(L("SELECT TMSLOCK FROM PICONSEGNATARI WHERE IDCONSEGN = 7311")).toString();
    ASSERT_EQ(call("fnPIConsegnatariRLkDph", { L("7311"), second, stampOf, L("?") }).result, 1);
    EXPECT_EQ(call("fnImpostaDataFine", close).result, 0);
    // Only row 7311 is held by the other session, yet the location period 7314 stays open as well:
    // the closing ends all the periods or none.
    EXPECT_EQ(ends(), L(",2025-12-31,,"));
    ASSERT_EQ(call("fnPIConsegnatariRls", { L("7311"), second }).result, 1);
    const CallResult closed = call("fnImpostaDataFine", close);
    ASSERT_EQ(closed.result, 1) << closed.errDiag.toStdString();
    QStringList expected;
    for (const auto& p : periods)
        expected << (p.after ? L(p.after) : QString());
    EXPECT_EQ(ends(), expected.join(L(",")));
    EXPECT_EQ(call("fnImpostaDataFine", { QString(), QString(), QString(), QString(), key, QString(), session() }).result, 0) << "no date";

    // copies: not of an asset out of the inventory; of one awaiting disposal, under the next numbers
    const CallResult refused = call("fnPIBeniMobiliDuplicazione", { key, L("3"), session(), QString() });
    EXPECT_EQ(refused.result, 0);
    EXPECT_EQ(refused.errDiag, L("Non è possibile duplicare un bene fuori inventario."));
    const QString awaiting = saved(L("52"), L("2"));
    ASSERT_EQ(lock(awaiting, session()).result, 1);
    ASSERT_EQ(dispose(awaiting, L("1"), "A").result, 1);
    // Read just before copying, because the three copies are expected at exactly last + 1 to last
    // + 3.
    const qint64 last = scalar(L("SELECT MAX(PROGRINVENT) FROM PIBENIMOBILI")).toLongLong();
    ASSERT_EQ(call("fnPIBeniMobiliDuplicazione", { awaiting, L("3"), session(), QString() }).result, 1);
    // Counts the copies in a range of numbers. Each must be in state "I" and worth the full 2000
    // cents, 2 units at 10,00, although one unit of the original was disposed of; the original
    // itself is left out of the count.
    const auto copies = [&](qint64 from, qint64 to) {
        return scalar(L("SELECT COUNT(*) FROM PIBENIMOBILI WHERE PROGRINVENT BETWEEN ? AND ? AND CODSTATO = 'I' AND IMPTOTALE = 2000 AND "
                        "IMPTOTATTUALE = 2000 AND DESBENEMOBILE = 'Scrivania' AND IDBENEMOBILE <> ?"),
            { from, to, awaiting })
            .toInt();
    };
    EXPECT_EQ(copies(last + 1, last + 3), 3);
    // The first number asked for is that of the last copy just made, so the whole request is
    // refused and the message names the number taken.
    const CallResult taken = call("fnPIBeniMobiliDuplicazione", { awaiting, L("2"), session(), QString::number(last + 3) });
    EXPECT_EQ(taken.result, 0);
    EXPECT_TRUE(taken.errDiag.contains(QString::number(last + 3))) << taken.errDiag.toStdString();
    ASSERT_EQ(call("fnPIBeniMobiliDuplicazione", { awaiting, L("2"), session(), L("900") }).result, 1);
    EXPECT_EQ(copies(900, 901), 2);
}

// What the card saves of a new asset, what a part disposal leaves, and what an asset that left the
// inventory still accepts.
TEST_F(AssetsDb, ANewAssetIsSavedWithItsValuesAndAPartDisposalLeavesTheRestInTheInventory)
{
    // the card sends the current total and the original depreciation amount it worked out; a first
    // save that sends none takes the total for both
    const QString sent = newAsset();
    // Three units at 1000,00 make 3000,00, the amount put in positions 14 and 21 and read back as
    // 300000 cents.
    QStringList values = card(sent, L("61"), L("3"), L("1000,00"));
    values[14] = L("3000,00");
    values[21] = L("3000,00");
    ASSERT_EQ(call("fnPIBeniMobiliUpd", values).result, 1);
    const QString zero = newAsset();
    values = card(zero, L("62"), L("2"), L("50,00"));
    // Position 14 is already "0,00" in card(), so both amounts are now zero and must be replaced
    // by the total, 2 times 50,00.
    values[21] = L("0,00");
    ASSERT_EQ(call("fnPIBeniMobiliUpd", values).result, 1);
    const auto amounts = [&](const QString& key) {
        return scalar(L("SELECT IMPTOTALE || '/' || IMPTOTATTUALE || '/' || IMPAMMORT FROM PIBENIMOBILI WHERE IDBENEMOBILE = ?"), { key }).toString();
    };
    EXPECT_EQ(amounts(sent), L("300000/300000/300000"));
    EXPECT_EQ(amounts(zero), L("10000/10000/10000"));

    // one of three PCs out: the rest stays in the inventory, valued for the two left, its custodian
    // holding them from the disposal's date, and its card opens for a change
    const qint64 official = scalar(L("SELECT MIN(IDFUNZIONARIO) FROM PIFUNZIONARI")).toLongLong();
    ASSERT_GT(official, 0) << "the demo's official";
    // The custodian holds all 3 units from February, so the disposal of one in June must change
    // what is in custody.
    const CallResult held = call("fnPIConsegnatariIns", { QString(), QString(), QString(), QString(), sent, L("N"), QString(), L("1"), L("100"),
                                                            L("3"), L("01/02/2026"), QString(), QString::number(official), QString(), session(), L("?") });
    ASSERT_EQ(held.result, 1) << held.errDiag.toStdString();
    ASSERT_EQ(lock(sent, session()).result, 1);
    ASSERT_EQ(dispose(sent, L("1"), "F").result, 1);
    EXPECT_EQ(stateOf(sent), L("I"));
    // Two of three units are left at 1000,00 each, so the view gives 200000 cents. The asset's own
    // total is not reduced: amounts() still reads 300000 further down.
    EXPECT_EQ(scalar(L("SELECT QTAATTUALE || '/' || IMPATTUALE FROM VWPIBENIMOBILIATTUALE WHERE IDBENEMOBILE = ?"), { sent }).toString(), L("2/200000"));
    // The earliest row comes first: the original custody, now ended on the day of the disposal
    // with its 3 units and its official unchanged.
    EXPECT_EQ(scalar(L("SELECT COALESCE(DTAFINE, '-') || ' ' || QUANTITA || ' ' || IDFUNZIONARIO FROM PICONSEGNATARI WHERE IDBENEMOBILE = ? ORDER BY "
                       "DTAINIZIO, IDCONSEGN"),
                  { sent })
                  .toString(),
        L("2026-06-10 3 %1").arg(official));
    // Custody goes on in a new open row from the same day with the 2 units left, so the history
    // keeps who held how many and when. The check after it passes because 2 held equals 2 left.
    EXPECT_EQ(scalar(L("SELECT COUNT(*) FROM PICONSEGNATARI WHERE IDBENEMOBILE = ? AND DTAINIZIO = '2026-06-10' AND DTAFINE IS NULL AND "
                       "QUANTITA = 2"),
                  { sent })
                  .toInt(),
        1);
    const CallResult check = call("fnPIBeniMobiliContrConsegn", { sent, session(), L("?") });
    ASSERT_EQ(check.result, 1);
    EXPECT_TRUE(check.values.value(2).trimmed().isEmpty()) << check.values.value(2).toStdString();
    EXPECT_EQ(call("fnImpostaDataFine", { QString(), QString(), QString(), QString(), sent, L("10/06/2026"), session() }).result, 0)
        << "an asset still in the inventory keeps its periods";
    values = card(sent, L("61"), L("1"), L("1000,00"));
    EXPECT_EQ(call("fnPIBeniMobiliUpd", values).result, 0) << "fewer than the disposed units";

    // the rest awaiting disposal, then out: its data are no longer changed
    ASSERT_EQ(lock(sent, session()).result, 1);
    ASSERT_EQ(dispose(sent, L("2"), "A").result, 1);
    EXPECT_EQ(stateOf(sent), L("A"));
    for (const char* kind : { "awaiting disposal", "out of the inventory" }) {
        SCOPED_TRACE(kind);
        // In the second round an empty quantity takes out the units already awaiting disposal, and
        // the state read after the loop is "F".
        if (qstrcmp(kind, "out of the inventory") == 0)
            ASSERT_EQ(dispose(sent, QString(), "F").result, 1);
        const CallResult refused = call("fnPIBeniMobiliUpd", card(sent, L("61"), L("3"), L("9,00")));
        EXPECT_EQ(refused.result, 0);
        // The message is compared because a save without a lock gives result 0 too; the unit
        // amount of 9,00 would show in the amounts if any of it were written.
        EXPECT_TRUE(refused.errDiag.contains(L("non si possono modificare"))) << refused.errDiag.toStdString();
        EXPECT_EQ(amounts(sent), L("300000/300000/300000"));
    }
    EXPECT_EQ(stateOf(sent), L("F"));
}

TEST_F(AssetsDb, ACardNamesTheFieldOfACodeThatDoesNotExistAndTakesOnlyMovableTypes)
{
    // `argument` is the position in card() that gets a wrong value: 16 the coefficient, 6 the
    // class, 4 the type. An empty value stands for a type of the buildings' group, looked up below
    // because its key is given out when the body is created.
    const struct {
        const char* name;
        int argument;
        const char* value;
        const char* says;
    } cases[] = {
        { "a coefficient", 16, "987", "\"Coeff. Amm.\"" },
        { "a class", 6, "987", "\"Classe\"" },
        { "a building's type", 4, "", "non è un tipo di beni mobili" },
    };
    const QString buildings = scalar(L("SELECT MIN(IDTIPOBENE) FROM PITIPIBENE WHERE GRUPPOTIPOBENE = 'BI'")).toString();
    int number = 70;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new asset and number for each case, so none depends on what a previous refusal left.
        QStringList values = card(newAsset(), QString::number(++number), L("1"), L("10,00"));
        values[c.argument] = *c.value ? L(c.value) : buildings;
        const CallResult r = call("fnPIBeniMobiliUpd", values);
        EXPECT_EQ(r.result, 0);
        EXPECT_TRUE(r.errDiag.contains(L(c.says))) << r.errDiag.toStdString();
    }
}

// A body holds a type for each group of the inventory from its creation; the office adds its own.
TEST_F(AssetsDb, EveryGroupHasItsTypesAndTheOfficeAddsOneWithItsCoefficient)
{
    EXPECT_EQ(scalar(L("SELECT COUNT(DISTINCT GRUPPOTIPOBENE) FROM PITIPIBENE WHERE GRUPPOTIPOBENE IN ('BM', 'BI', 'TPO')")).toInt(), 3);
    // The four that MissingTypes() adds to a group without any: buildings, land, road network and
    // public works.
    EXPECT_EQ(scalar(L("SELECT COUNT(*) FROM PITIPIBENE WHERE GRUPPOTIPOBENE = 'BI'")).toInt(), 4);
    EXPECT_EQ(scalar(L("SELECT IDAMMCOEFF FROM PITIPIBENE WHERE DESTIPOBENE = 'Fabbricati'")).toInt(), 1) << "the demo's coefficient";
    const QString before = scalar(L("SELECT COUNT(*) FROM PITIPIBENE")).toString();
    // An upgrade runs the base rows again. MissingTypes() skips a group that holds at least one
    // type, so the count must stay the same.
    UpgradeSchema(body->connection(), SchemaKind::Body);
    EXPECT_EQ(scalar(L("SELECT COUNT(*) FROM PITIPIBENE")).toString(), before) << "an upgrade adds none twice";

    const auto add = [&](const char* group, const char* description, const char* coefficient) {
        return call("fnPITipiBeneIns", { L(group), L(description), L(coefficient), session(), L("?") }, "PkInventTabBase");
    };
    // The group is sent in lower case on purpose: the entity's check trims it and turns it into
    // upper case before it is stored, so "BI" is read back.
    const CallResult added = add("bi", "Impianti sportivi‡Sportanlagen", "1");
    ASSERT_EQ(added.result, 1) << added.errDiag.toStdString();
    EXPECT_EQ(scalar(L("SELECT GRUPPOTIPOBENE || ' ' || DESTIPOBENE__1 || ' ' || IDAMMCOEFF FROM PITIPIBENE WHERE IDTIPOBENE = ?"), { added.values.value(4) })
                  .toString(),
        L("BI Sportanlagen 1"));
    // The coefficient is left empty here and in the next case, which the check allows, so the
    // refusal comes from the group or from the description.
    EXPECT_EQ(add("XX", "Altro", "").result, 0) << "no such group";
    EXPECT_EQ(add("BM", "", "").result, 0) << "no description";
    EXPECT_EQ(add("BM", "Auto", "987").result, 0) << "no such coefficient";

    // the coefficients of the law are a share of the value a year
    const struct {
        const char* percent;
        int result;
    } coefficients[] = { { "150,00", 0 }, { "-1,00", 0 }, { "100,0001", 0 }, { "", 0 }, { "100,00", 1 }, { "12,5", 1 } };
    // The caller supplies these keys, from 901 on, unlike the generated key of a type. The bound
    // is exact: 100,00 is accepted, while 100,0001 is refused and not rounded down to it.
    int key = 900;
    for (const auto& c : coefficients) {
        SCOPED_TRACE(c.percent);
        const CallResult r = call("fnPIAmmCoeffIns", { QString::number(++key), L("Coefficiente"), L(c.percent), session() }, "PkInventTabBase");
        EXPECT_EQ(r.result, c.result) << r.errDiag.toStdString();
    }
}

// Two sessions saving cards, or copying assets, at one instant never give one inventory number twice.
TEST_F(AssetsDb, CardsSavedAndCopiesMadeAtOnceNeverShareANumber)
{
    const QString copied = saved(L("80"), L("1"));
    std::vector<qint64> sessions { body->openSession(), body->openSession() };
    std::vector<corvan::testing::RacingCall> saves;
    for (qint64 s : sessions) {
        // Each session creates its own row, and so holds the lock its save needs. Both cards carry
        // number 81, so the two saves can only clash over the number.
        const QString key = call("fnPIBeniMobiliChiave", { QString::number(s), L("?") }).values.value(1);
        QStringList values = card(key, L("81"), L("1"), L("10,00"));
        // card() puts the fixture's own session in position 25. It is replaced by the session that
        // holds the row, or the save would be refused for the lock.
        values[25] = QString::number(s);
        saves.push_back({ L("PkInventario"), L("fnPIBeniMobiliUpd"), values });
    }
    int written = 0;
    for (const CallResult& r : corvan::testing::RaceCalls(*body, saves)) {
        written += r.result == 1;
        // The losing save must be refused because the number belongs to another asset; any other
        // error would mean the race ended differently from what is tested.
        if (r.result != 1)
            EXPECT_TRUE(r.errDiag.contains(L("è già del bene"))) << r.errDiag.toStdString();
    }
    EXPECT_EQ(written, 1);
    std::vector<corvan::testing::RacingCall> copies;
    // Both sessions copy the same asset with no first number, so each works out the next free ones
    // by itself. Both must succeed, which gives four copies.
    for (qint64 s : sessions)
        copies.push_back({ L("PkInventario"), L("fnPIBeniMobiliDuplicazione"), { copied, L("2"), QString::number(s), QString() } });
    for (const CallResult& r : corvan::testing::RaceCalls(*body, copies))
        EXPECT_EQ(r.result, 1) << r.errDiag.toStdString();
    // The two texts are equal only if no number occurs twice: ten numbered assets with one number
    // shared would give "10/9" against "10/10".
    EXPECT_EQ(scalar(L("SELECT COUNT(*) || '/' || COUNT(DISTINCT PROGRINVENT) FROM PIBENIMOBILI WHERE PROGRINVENT IS NOT NULL")).toString(),
        scalar(L("SELECT COUNT(*) || '/' || COUNT(*) FROM PIBENIMOBILI WHERE PROGRINVENT IS NOT NULL")).toString());
}

// The officials of the inventory are its own: a custodian row, a delivery report or a maintenance
// names one of them, never any party of the register.
TEST_F(AssetsDb, RowsNameOnlyTheInventorysOfficials)
{
    const QString key = saved(L("90"), L("1"));
    const qint64 party = scalar(L("SELECT MAX(IDCREDDEB) FROM CFANAGRCREDDEB")).toLongLong();
    const qint64 official = scalar(L("SELECT MIN(IDFUNZIONARIO) FROM PIFUNZIONARI")).toLongLong();
    // Makes sure 999 is really unknown in this body, as the refusals below depend on it.
    ASSERT_FALSE(scalar(L("SELECT 1 FROM PIFUNZIONARI WHERE IDFUNZIONARIO = 999")).isValid());
    // Only the official differs between the refused and the accepted call, so he alone decides the
    // outcome. The party comes from the general register and is valid in both.
    const auto custody = [&](const QString& who) {
        return call("fnPIConsegnatariIns", { QString(), QString(), QString(), QString(), key, L("N"), QString(), QString::number(party), L("100"), L("1"),
                                               L("01/02/2026"), QString(), who, QString(), session(), L("?") });
    };
    const CallResult refused = custody(L("999"));
    EXPECT_EQ(refused.result, 0);
    EXPECT_EQ(refused.errDiag, L("Il funzionario 999 non esiste tra i funzionari dell'inventario."));
    // The same unknown official is refused on a delivery report, so the rule is not limited to
    // custodian rows.
    EXPECT_EQ(call("fnPIVerbaliIns", { L("1"), L("1"), L("01/02/2026"), L("999"), QString(), session(), L("?") }, "PkInventarioBis").result, 0);
    const CallResult accepted = custody(QString::number(official));
    EXPECT_EQ(accepted.result, 1) << accepted.errDiag.toStdString();
}
