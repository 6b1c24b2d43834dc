// Loads onto custodians within what is free in each pool, unloads of all or part of an assignment
// under its lock, a transfer that is both or neither, and the two delivery reports written together.

#include "database/engine/Call.h"
#include "database/engine/Entity.h"
#include "database/engine/Schema.h"
#include "database/engine/Sql.h"
#include "database/inventory/assets/InventoryAssetsDatabase.h"
#include "testing/BodyFixture.h"

#include <QSqlQuery>
#include <gtest/gtest.h>
#include <memory>

using namespace corvan;
using namespace corvan::db;

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }

// GoogleTest builds a new fixture for each test, so a test starts from the state SetUp leaves: no
// custody rows, two custodians and one party that is not, one asset of 3 pieces at 10,00 each, and
// reports 9901 and 9902. Tests change data through call() and read the tables back with scalar()
// and open().
class CustodyMovesDb : public ::testing::Test {
protected:
    // Runs once before the first test of the suite, while SetUp below runs again before each test.
    static void SetUpTestSuite() { RegisterInventoryAssetsDatabase(); }
    void SetUp() override
    {
        body = std::make_unique<corvan::testing::BodyFixture>();
        // the demo's custody rows out of the way: each test counts its own
        RunInTransaction(body->connection(), [&](SqlRunner& s) {
            // The links to the reports go before the assignments they point at through IDCONSEGN.
            s.exec(L("DELETE FROM PICONSEGNVERB"));
            s.exec(L("DELETE FROM PICONSEGNATARI"));
        });
        SqlRunner sql(body->connection());
        // The order by key makes the choice of the three parties repeatable.
        QSqlQuery q = sql.query(L("SELECT IDCREDDEB FROM CFANAGRCREDDEB ORDER BY IDCREDDEB"));
        while (q.next() && parties.size() < 3)
            parties << q.value(0).toString();
        // A fatal failure in SetUp keeps the test body from running, so the tests can index
        // parties 0 to 2 without checking the size.
        ASSERT_EQ(parties.size(), 3);
        // the first two are custodians, the third is not
        RunInTransaction(body->connection(), [&](SqlRunner& s) {
            // There is no WHERE, so the flag is rewritten on the whole table: a party that was a
            // custodian before becomes 'N' unless it is one of the first two.
            s.exec(L("UPDATE CFANAGRCREDDEB SET FLCONSEGNAT = CASE WHEN IDCREDDEB IN (?, ?) THEN 'S' ELSE 'N' END"), { parties[0], parties[1] });
        });
        // The key is drawn first and the record is then written under it. Returned values sit at
        // the position of their "?" argument: the session is 0, so the key is 1.
        const CallResult key = call("fnPIBeniMobiliChiave", { session(), L("?") });
        asset = key.values.value(1);
        const CallResult r = call("fnPIBeniMobiliUpd",
            { asset, QString(), L("11"), L("M11"), L("1"), L("Armadio"), L("1"), QString(), L("1"), L("1"), L("01/02/2026"), QString(), L("1"),
                QString(), L("0,00"), L("2026"), QString(), L("100"), L("3"), L("10,00"), QString(), QString(), QString(), QString(), QString(),
                session(), L("?") });
        ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
        // Numbers 1 and 2 of 2026 are thereby taken, which the test of the two reports relies on
        // when it reuses 2 and expects 5 after adding 3 and 4.
        for (auto [id, number] : { std::pair { 9901, 1 }, { 9902, 2 } })
            RunInTransaction(body->connection(), [&](SqlRunner& s) {
                InsertRow(s, *FindTable(L("PIVERBALI")),
                    { { L("IDVERBALE"), id }, { L("NUMVERBALE"), number }, { L("DTAVERBALE"), L("2026-01-10") }, { L("IDTIPOVERBALE"), 1 } });
            });
    }
    QVariant scalar(const QString& sql, const QVariantList& v = {}) { return SqlRunner(body->connection()).scalar(sql, v); }
    // Arguments travel as text in the form a user types, dates as 01/07/2026 and amounts as 10,00,
    // while the tables hold 2026-07-01 and 1000 cents. Only the calls outside PkInventario have to
    // name their package.
    CallResult call(const char* fn, const QStringList& args, const char* package = "PkInventario")
    {
        return ExecuteCall(body->connection(), body->bodyUser(), L(package), L(fn), args);
    }
    QString session() const { return body->sessionText(); }
    // A load of the asset: custodian, quantity, sub-custodian flag, start date, report.
    CallResult load(const QString& party, const char* quantity, const char* sub = "N", const char* report = "")
    {
        // The "?" is argument 16, counted from 0, which is why callers read the new assignment's
        // key from values.value(16). The start date is fixed at 1 March 2026, so a test that needs
        // another one makes the call itself.
        return call("fnPIConsegnatariCarico", { QString(), QString(), QString(), QString(), asset, L(sub), QString(), party, L("0"), L(quantity),
                                                  L("01/03/2026"), QString(), QString(), L("Nota"), L(report), session(), L("?") });
    }
    CallResult lockRow(const QString& key)
    {
        // The stamp is read right before the lock is asked for, so a row changed by an earlier
        // unload in the same test can be locked again.
        const QString stamp = scalar(L("SELECT TMSLOCK FROM PICONSEGNATARI WHERE IDCONSEGN = ?"), { key }).toString();
        return call("fnPIConsegnatariRLkDph", { key, session(), stamp, L("?") });
    }
    // open rows as "custodian:quantity" in key order
    QStringList open() const
    {
        QStringList out;
        // An unload fills DTAFINE, so what was given back drops out here. The sub-custodian flag
        // is not looked at: rows of both pools appear side by side.
        QSqlQuery q = SqlRunner(body->connection()).query(L("SELECT IDCREDDEB, QUANTITA FROM PICONSEGNATARI WHERE DTAFINE IS NULL ORDER BY IDCONSEGN"));
        while (q.next())
            out << q.value(0).toString() + L(":") + q.value(1).toString();
        return out;
    }

    std::unique_ptr<corvan::testing::BodyFixture> body;
    // Indexes 0 and 1 are custodians, index 2 is not.
    QStringList parties;
    QString asset;
};

// The cases run on the same asset and build on each other, so their order matters. The ordinary
// pool goes 3, 1, a refusal of 2, then 0; the sub-custodians' pool starts again from 3 and is
// emptied by one load.
TEST_F(CustodyMovesDb, ALoadTakesAtMostWhatIsFreeInItsPoolAndOnlyOntoACustodian)
{
    // (custodian index, quantity, sub-custodian, accepted): the asset has 3
    const struct {
        const char* name;
        int party;
        const char* quantity;
        const char* sub;
        bool accepted;
    } cases[] = {
        { "two of three", 0, "2", "N", true },
        { "two more than the one left", 1, "2", "N", false },
        { "the one left", 1, "1", "N", true },
        { "the sub-custodians' pool is apart", 0, "3", "S", true },
        { "and full now", 1, "1", "S", false },
        { "no quantity", 0, "0", "S", false },
        { "not a custodian", 2, "1", "N", false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CallResult r = load(parties[c.party], c.quantity, c.sub);
        // An expectation rather than an assertion, so the later cases still run and report when
        // one fails.
        EXPECT_EQ(r.result, c.accepted ? 1 : 0) << r.errDiag.toStdString();
    }
    // Three rows for seven attempts: a refused load leaves nothing behind. The last entry is the
    // sub-custodian's load of 3, held by the same party as the first.
    EXPECT_EQ(open(), QStringList({ parties[0] + L(":2"), parties[1] + L(":1"), parties[0] + L(":3") }));
    const CallResult none = call("fnPIConsegnatariCarico", { QString(), QString(), QString(), QString(), asset, L("N"), QString(), QString(), L("0"),
                                                               L("1"), L("01/03/2026"), QString(), QString(), QString(), QString(), session(), L("?") });
    EXPECT_EQ(none.result, 0) << "neither custodian nor cost centre";
}

// The assignment of 3 is given back in two steps, 1 and then 2. The refused unloads come first, so
// the quantities checked later also show that they changed nothing.
TEST_F(CustodyMovesDb, AnUnloadNeedsTheLockAndGivesBackAllOrPartOfTheAssignment)
{
    const CallResult loaded = load(parties[0], "3", "N", "9901");
    ASSERT_EQ(loaded.result, 1) << loaded.errDiag.toStdString();
    const QString row = loaded.values.value(16);
    // The defaults are a date after the load's start and no report, so each call spells out just
    // what it is testing.
    const auto unload = [&](const char* quantity, const char* date = "30/06/2026", const char* report = "") {
        return call("fnPIConsegnatariScarico", { row, L("0"), L(quantity), L(date), L(report), session() });
    };
    EXPECT_EQ(unload("1").result, 0) << "not locked";
    // One lock serves the next three unloads: the two refused ones leave it in place, and the
    // accepted one ends it.
    ASSERT_EQ(lockRow(row).result, 1);
    EXPECT_EQ(unload("4").result, 0) << "more than held";
    EXPECT_EQ(unload("1", "01/01/2026").result, 0) << "before its start";
    ASSERT_EQ(unload("1", "30/06/2026", "9902").result, 1);
    // the part given back is a closed row with both reports, the rest stays open
    EXPECT_EQ(open(), QStringList({ parties[0] + L(":2") }));
    EXPECT_EQ(scalar(L("SELECT COUNT(*) FROM PICONSEGNATARI WHERE DTAFINE = '2026-06-30' AND QUANTITA = 1")).toInt(), 1);
    // Two links on the closed row: 9901 came with the load and 9902 with this unload, so the part
    // split off carries the load's report too.
    EXPECT_EQ(scalar(L("SELECT COUNT(*) FROM PICONSEGNVERB cv JOIN PICONSEGNATARI k ON k.IDCONSEGN = cv.IDCONSEGN WHERE k.DTAFINE IS NOT NULL")).toInt(), 2);
    EXPECT_EQ(scalar(L("SELECT COUNT(*) FROM CFLOCKS WHERE TABELLA = 'PICONSEGNATARI'")).toInt(), 0) << "the unload ends the lock";
    // The same key is locked again because the original row keeps the remaining 2, while the piece
    // given back went to a row of its own.
    ASSERT_EQ(lockRow(row).result, 1);
    // The quantity equals what is left, so no open row remains.
    ASSERT_EQ(unload("2").result, 1);
    EXPECT_TRUE(open().isEmpty());
    // two more can be loaded now
    EXPECT_EQ(load(parties[1], "3").result, 1);
}

// A transfer carries the arguments of an unload and of a load in one call, and a failure of the
// second half must leave the first custodian's row as it was.
TEST_F(CustodyMovesDb, ATransferIsTheUnloadAndTheLoadOrNeither)
{
    const CallResult loaded = load(parties[0], "2");
    ASSERT_EQ(loaded.result, 1);
    const QString row = loaded.values.value(16);
    const auto transfer = [&](const QString& to, const char* quantity) {
        // The unload part gives back 2 on 30 June and the load part starts on 1 July. The key of
        // the new assignment comes back at position 16, as with a plain load.
        return call("fnPIConsegnatariTrasf", { row, L("0"), L("2"), L("30/06/2026"), QString(), L("N"), QString(), to, L("0"), L(quantity),
                                                 L("01/07/2026"), QString(), QString(), QString(), QString(), session(), L("?") });
    };
    // Taken once for all three attempts, since a refused transfer leaves the lock usable for the
    // next one.
    ASSERT_EQ(lockRow(row).result, 1);
    // (target, quantity): a load refused undoes the unload
    for (auto [to, quantity] : { std::pair { 2, "2" }, { 1, "5" } }) {
        SCOPED_TRACE(quantity);
        // Party 2 is not a custodian. Party 1 is, but 5 exceeds the asset's 3 pieces even once the
        // 2 given back are free again.
        EXPECT_EQ(transfer(parties[to], quantity).result, 0);
        EXPECT_EQ(open(), QStringList({ parties[0] + L(":2") }));
    }
    const CallResult moved = transfer(parties[1], "2");
    ASSERT_EQ(moved.result, 1) << moved.errDiag.toStdString();
    EXPECT_EQ(open(), QStringList({ parties[1] + L(":2") }));
    // The new row starts on the load's date, not on the day of the unload.
    EXPECT_EQ(scalar(L("SELECT DTAINIZIO FROM PICONSEGNATARI WHERE IDCONSEGN = ?"), { moved.values.value(16) }).toString(), L("2026-07-01"));
}

TEST_F(CustodyMovesDb, BothReportsOfATransferAreWrittenTogetherAndNumberedApart)
{
    // The load's report comes first and the unload's second, and their keys return in the same
    // order at positions 11 and 12.
    const auto both = [&](const char* loadNumber, const char* unloadNumber) {
        return call("fnPIVerbaliCarScar", { L("1"), L(loadNumber), L("05/03/2026"), QString(), L("Carico"), L("1"), L(unloadNumber), L("05/03/2026"),
                                              QString(), L("Scarico"), session(), L("?"), L("?") },
            "PkInventarioBis");
    };
    const CallResult r = both("3", "4");
    ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
    EXPECT_EQ(scalar(L("SELECT NUMVERBALE FROM PIVERBALI WHERE IDVERBALE = ?"), { r.values.value(11) }).toInt(), 3);
    EXPECT_EQ(scalar(L("SELECT NUMVERBALE FROM PIVERBALI WHERE IDVERBALE = ?"), { r.values.value(12) }).toInt(), 4);
    // the unload's number is taken: the load's is not written either
    EXPECT_EQ(both("5", "2").result, 0);
    EXPECT_EQ(scalar(L("SELECT COUNT(*) FROM PIVERBALI WHERE NUMVERBALE = 5")).toInt(), 0);

    // (this kind and date, the other group's kind, date and number, first free)
    const struct {
        const char* name;
        QStringList args;
        const char* number;
    } cases[] = {
        { "after 1 to 4", { L("1"), L("01/05/2026"), QString(), QString(), QString() }, "5" },
        { "the other group takes 5", { L("1"), L("01/05/2026"), L("1"), L("01/05/2026"), L("5") }, "6" },
        { "the other group of another year", { L("1"), L("01/05/2026"), L("1"), L("01/05/2025"), L("5") }, "5" },
        { "a year with none", { L("1"), L("01/05/2025"), QString(), QString(), QString() }, "1" },
    };
    // Asking for a number does not reserve it: the third case gets 5 again after the second was
    // told 6. Numbering starts over each year, so the other group's 5 counts when it is dated 2026
    // and not when it is dated 2025.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CallResult n = call("fnPIVerbaliMaxSucc", c.args + QStringList { L("?") }, "PkInventarioBis");
        ASSERT_EQ(n.result, 1) << n.errDiag.toStdString();
        EXPECT_EQ(n.values.value(5), L(c.number));
    }
    EXPECT_EQ(call("fnPIVerbaliMaxSucc", { QString(), L("01/05/2026"), QString(), QString(), QString(), L("?") }, "PkInventarioBis").errDiag,
        L("Specificare data e tipo del verbale."));
}

TEST_F(CustodyMovesDb, TheAccountOfAYearHoldsOnDecemberWhatItHeldInJanuaryPlusLoadsLessUnloads)
{
    // two loaded in 2025, one of them given back in June 2026, one more loaded in March 2026; a
    // sub-custodian holds all three from April 2026
    const auto loadOn = [&](const char* sub, const char* quantity, const char* start) {
        // Unlike load(), this takes the start date, because the account depends on the year in
        // which a movement falls.
        const CallResult r = call("fnPIConsegnatariCarico", { QString(), QString(), QString(), QString(), asset, L(sub), QString(), parties[0], L("0"),
                                                                L(quantity), L(start), QString(), QString(), L("Nota"), QString(), session(), L("?") });
        EXPECT_EQ(r.result, 1) << r.errDiag.toStdString();
        return r.values.value(16);
    };
    const QString first = loadOn("N", "2", "01/02/2025");
    ASSERT_EQ(lockRow(first).result, 1);
    // One of the two pieces of 2025 leaves in 2026. It must still count among the loads of 2025,
    // which is why that year expects 2 loaded and 2 held at its end.
    ASSERT_EQ(call("fnPIConsegnatariScarico", { first, L("0"), L("1"), L("30/06/2026"), QString(), session() }).result, 1);
    loadOn("N", "1", "01/03/2026");
    loadOn("S", "3", "01/04/2026");

    // (year, module, totals of quantities and of values: 1 January, loads, unloads, 31 December)
    const struct {
        const char* year;
        const char* module;
        // Values are in cents at 1000 a piece. For 2026, module 1 gives 2 + 1 - 1 = 2, module 2
        // gives 0 + 3 - 0 = 3 for the sub-custodian, and module 3 is the sum of both, 2 + 4 - 1 =
        // 5.
        const char* totals;
    } cases[] = {
        { "2026", "1", "2 1 1 2 | 2000 1000 1000 2000" },
        { "2026", "2", "0 3 0 3 | 0 3000 0 3000" },
        { "2026", "3", "2 4 1 5 | 2000 4000 1000 5000" },
        { "2025", "1", "0 2 0 2 | 0 2000 0 2000" },
        { "2024", "3", "0 0 0 0 | 0 0 0 0" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.year) + " " + c.module);
        const CallResult r = call("fnVwPRNContoConsegn", { L(c.year), QString(), QString(), L(c.module), L("S"), L("S"), L("S"), L("S"), L("S"), QString(),
                                                             QString(), session(), L("?") },
            "pkInventStampe");
        ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
        // The call answers with the name of a table holding the result, at position 12, and the
        // totals are summed from there. COALESCE turns the sums over no rows into 0, as the year
        // 2024 may need.
        QSqlQuery q = SqlRunner(body->connection())
                          .query(L("SELECT COALESCE(SUM(QTAGEN), 0), COALESCE(SUM(QTACARICO), 0), COALESCE(SUM(QTASCARICO), 0), COALESCE(SUM(QTADIC), 0), "
                                   "COALESCE(SUM(VALGEN), 0), COALESCE(SUM(VALCARICO), 0), COALESCE(SUM(VALSCARICO), 0), COALESCE(SUM(VALDIC), 0) FROM %1")
                                     .arg(r.values.value(12)));
        ASSERT_TRUE(q.next());
        QStringList totals;
        // Column 4 is the first of the values and brings its own bar, so the joined text reads "2
        // 1 1 2 | 2000 1000 1000 2000".
        for (int i = 0; i < 8; ++i)
            totals << (i == 4 ? L("| ") : QString()) + q.value(i).toString();
        EXPECT_EQ(totals.join(L(" ")), L(c.totals));
    }
    // what the custodian holds now, with its sub-custodian beside it
    const CallResult held = call("fnVwPRNBeniConsegn", { QString(), QString(), parties[0], QString(), QString(), L("S"), L("S"), L("S"), L("S"), L("S"),
                                                           session(), L("?"), L("?"), L("?") },
        "pkInventStampe");
    // Three table names come back, at positions 11 to 13; the checks below read the first and the
    // last.
    ASSERT_EQ(held.result, 1) << held.errDiag.toStdString();
    EXPECT_EQ(scalar(L("SELECT COUNT(*) FROM %1 WHERE GRUPPO = 'Beni Mobili' AND PROGRINVENT = 11").arg(held.values.value(11))).toInt(), 2);
    EXPECT_EQ(scalar(L("SELECT COUNT(DISTINCT DESSUBCONSEGN) FROM %1").arg(held.values.value(13))).toInt(), 1);
}

} // namespace
