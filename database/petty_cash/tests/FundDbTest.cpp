// The draws and deposits of the petty-cash fund: what an order line still offers, the checks of a
// movement of each kind, the update that finds its row by the session's lock, the deletion that
// takes the shares with it.

#include "database/engine/Call.h"
#include "database/engine/Entity.h"
#include "database/engine/Schema.h"
#include "database/engine/Sql.h"
#include "database/petty_cash/PettyCashDatabase.h"
#include "testing/BodyFixture.h"

#include <gtest/gtest.h>
#include <memory>

using namespace corvan;
using namespace corvan::db;

namespace {

// Runs the insert, lock, update, release and delete calls of fund movements, then reads tables and
// views to see what was kept. SetUp creates the payment orders, a collection order and a box;
// save() builds the arguments of a draw or deposit, call() puts in the session and value() reads
// one figure back. An insert needs no lock, but an update or a deletion needs the lock of the same
// session. The steps within a test build on each other: what one movement takes from an order line
// is no longer offered to the next.
QString L(const char* s) { return QString::fromUtf8(s); }

// Of these three parties only kAgent has FLECONOMO 'S', and a draw from an order line is accepted
// only when the line is paid to such a party.
constexpr int kAgent = 9701, kDebtor = 9702, kOther = 9703;
constexpr int kOrder = 9711, kOrderOther = 9712, kOrderAnnulled = 9713, kCollection = 9714;
constexpr int kBox = 9721;

class FundDb : public ::testing::Test {
protected:
    static void SetUpTestSuite() { RegisterPettyCashDatabase(); }
    void SetUp() override
    {
        body = std::make_unique<corvan::testing::BodyFixture>();
        ses = body->sessionText();
        for (auto [id, kind, name, agent] : { std::tuple { kAgent, "C", "Anna Verdi", "S" }, { kDebtor, "D", "Mario Bianchi", "N" },
                 { kOther, "C", "Cartoleria Rossi", "N" } })
            insert(L("CFANAGRCREDDEB"), { { L("IDCREDDEB"), id }, { L("FLCREDDEB"), L(kind) }, { L("DENOMINAZIONE"), L(name) },
                                            { L("FLECONOMO"), L(agent) }, { L("INDATTIVO"), L("S") }, { L("FLTIPOSOGG"), L("G") } });
        // payment orders of 2024: to the agent, to another creditor, annulled; each one line of 1.000,00
        for (auto [id, party, annulled] : { std::tuple { kOrder, kAgent, "" }, { kOrderOther, kOther, "" }, { kOrderAnnulled, kAgent, "2024-05-01" } }) {
            // An order is annulled by a date in DTAANN, so the empty string in the list has to
            // become a null there. NUMMAND is the id less 9700: 11, 12 and 13.
            insert(L("CFMANDATI"), { { L("IDMAND"), id }, { L("ESER"), 2024 }, { L("NUMMAND"), id - 9700 }, { L("DTAMAND"), L("2024-02-01") },
                                       { L("OGGETTO"), L("Fondo economale") }, { L("IMPINI"), qint64(100000) },
                                       { L("DTAANN"), *annulled ? QVariant(L(annulled)) : QVariant() } });
            insert(L("CFDETTMANDATI"), { { L("IDMAND"), id }, { L("NUMDETTMAND"), 1 }, { L("IDCREDDEB"), party }, { L("IMPINI"), qint64(100000) } });
        }
        insert(L("CFREVERSALI"), { { L("IDREV"), kCollection }, { L("ESER"), 2024 }, { L("NUMREV"), 14 }, { L("DTAREV"), L("2024-06-01") },
                                     { L("OGGETTO"), L("Versamento") }, { L("IMPINI"), qint64(30000) } });
        insert(L("CFDETTREVERSALI"), { { L("IDREV"), kCollection }, { L("NUMDETTREV"), 1 }, { L("IDCREDDEB"), kDebtor }, { L("IMPINI"), qint64(30000) } });
        insert(L("ECCASSE"), { { L("IDCASSA"), kBox }, { L("APP"), L("S") }, { L("DESCASSA"), L("Economato") }, { L("FLTIPOCASSA"), L("C") } });
    }
    void insert(const QString& table, const QVariantHash& v)
    {
        RunInTransaction(body->connection(), [&](SqlRunner& sql) { InsertRow(sql, *FindTable(table), v); });
    }
    QString value(const QString& sql, const QVariantList& args = {})
    {
        QString out;
        RunInTransaction(body->connection(), [&](SqlRunner& r) { out = r.scalar(sql, args).toString(); });
        return out;
    }
    CallResult call(const char* fn, QStringList args, const QString& session = QString())
    {
        // args is a copy, so the marker can be overwritten in place. It becomes the session passed
        // in, or the test's own when that is empty.
        for (QString& a : args)
            if (a == L("$S"))
                a = session.isEmpty() ? ses : session;
        return ExecuteCall(body->connection(), body->bodyUser(), L("pkGestCassaEcon"), L(fn), args);
    }
    // A draw ("S") or deposit ("E"), from the order line given or typed when none; its id, "" when refused.
    CallResult save(const char* fn, const char* side, int order, const char* date, const char* amount, const QString& session = QString())
    {
        // Each order here has a single line, so the line number is fixed at 1. With order 0 both
        // texts stay empty and the movement counts as typed.
        const QString o = order ? QString::number(order) : QString(), n = order ? L("1") : QString();
        const bool draw = QByteArray(side) == "S";
        // Order and line go into the two places of their side, and the other side's two stay
        // empty. A draw from 9711 gives S, S, 9711, 1, empty, empty, then date, amount and
        // session.
        QStringList args { order ? L("S") : L("N"), L(side), draw ? o : QString(), draw ? n : QString(), draw ? QString() : o, draw ? QString() : n,
            L(date), L(amount), L("$S") };
        // Only the insert returns an id, in an extra last place, which is why callers read
        // values.constLast(). The update sends no id and works on the movement its session has
        // locked.
        if (QByteArray(fn) == "fnECPrelMandIns")
            args << L("?");
        return call(fn, args, session);
    }
    QString available(const char* view, const char* column, int order)
    {
        // The key column follows from the figure asked for: DISPPRELMAND is looked up by IDMAND,
        // another name by IDREV. The answer is in cents, as text.
        return value(L("SELECT %1 FROM %2 WHERE %3 = ?").arg(L(column), L(view), L(column).startsWith(L("DISPPRELMAND")) ? L("IDMAND") : L("IDREV")),
            { order });
    }

    std::unique_ptr<corvan::testing::BodyFixture> body;
    QString ses;
};

TEST_F(FundDb, AMovementIsCheckedByItsKindAndTakesNoMoreThanItsOrderLineOffers)
{
    // This takes 600,00 of the line's 1.000,00 before the cases start, so 400,00 is the limit they
    // test.
    ASSERT_EQ(save("fnECPrelMandIns", "S", kOrder, "10/02/2024", "600,00").result, 1);
    struct Case {
        const char* what;
        const char* side;
        int order;
        const char* date;
        const char* amount;
        int result;
    };
    // The cases share one database state, so their order matters: 400,01 is refused while 400,00
    // is left, then 400,00 empties the line, and a draw of 0,00 from it still passes. The deposit
    // of 300,00 uses up the collection line, which makes the next 0,01 too much.
    for (const Case& c : { Case { "typed without amount", "S", 0, "10/02/2024", "0,00", 0 },
             Case { "typed", "S", 0, "10/02/2024", "25,00", 1 },
             Case { "negative", "S", 0, "10/02/2024", "-1,00", 0 },
             Case { "no date", "S", 0, "", "25,00", 0 },
             Case { "from an order, beyond what the line still offers", "S", kOrder, "11/02/2024", "400,01", 0 },
             Case { "from an order, the rest of the line", "S", kOrder, "11/02/2024", "400,00", 1 },
             Case { "from an order, nothing", "S", kOrder, "11/02/2024", "0,00", 1 },
             Case { "from an order to another creditor", "S", kOrderOther, "11/02/2024", "1,00", 0 },
             Case { "from an annulled order", "S", kOrderAnnulled, "11/02/2024", "1,00", 0 },
             Case { "dated outside the order's year", "E", kCollection, "01/01/2025", "1,00", 0 },
             Case { "a deposit within its line", "E", kCollection, "02/06/2024", "300,00", 1 },
             Case { "a deposit beyond it", "E", kCollection, "02/06/2024", "0,01", 0 } }) {
        const CallResult r = save("fnECPrelMandIns", c.side, c.order, c.date, c.amount);
        EXPECT_EQ(r.result, c.result) << c.what << ": " << r.errDiag.toStdString();
    }
    EXPECT_EQ(value(L("SELECT COUNT(*) FROM VWFRMECPRELMANDDISP WHERE IDMAND IN (?, ?)"), { kOrder, kOrderAnnulled }), L("0"))
        << "a line taken whole and one of an annulled order are not offered";
    EXPECT_EQ(value(L("SELECT COUNT(*) FROM VWFRMECPRELMANDDISP WHERE IDMAND = ?"), { kOrderOther }), L("0")) << "only lines to a cash agent";
    EXPECT_EQ(value(L("SELECT COUNT(*) FROM VWFRMECVERSREVDISP WHERE IDREV = ?"), { kCollection }), L("0"));
    // 60000 plus 40000 plus 0 cents: the refused draws left no row.
    EXPECT_EQ(value(L("SELECT CAST(SUM(IMPPREL) AS BIGINT) FROM VWFRMECPRELMAND WHERE IDMAND = ?"), { kOrder }), L("100000"));
    // Of the typed movements only the one of 25,00 was accepted.
    EXPECT_EQ(value(L("SELECT COUNT(*) FROM VWFRMECPRELMAND WHERE IDMAND IS NULL AND ESERPREL = 2024")), L("1"));
    // The accepted deposit shows its collection order's number, the party of the line, and 300,00
    // less 300,00 still on offer.
    EXPECT_EQ(value(L("SELECT NUMREV || ' ' || DENOMINAZ || ' ' || DISPPRELREV FROM VWFRMECPRELVERS")), L("14 Mario Bianchi 0"));
}

TEST_F(FundDb, WhatALineOffersIsItsAmountNetOfItsReductionsLessTheFund)
{
    // A reduction of 100,00. The line then offers 1.000,00 less 100,00 less the 200,00 drawn, that
    // is 700,00; without the reduction 800,00 would be left and the draw of 700,01 would pass.
    insert(L("CFSTORNIMAND"), { { L("IDMAND"), kOrder }, { L("NUMDETTMAND"), 1 }, { L("NUMSTORNOMAND"), 1 }, { L("ESER"), 2024 },
                                  { L("DTAMOV"), L("2024-03-01") }, { L("IMPDIMCOMP"), qint64(10000) } });
    ASSERT_EQ(save("fnECPrelMandIns", "S", kOrder, "10/03/2024", "200,00").result, 1);
    EXPECT_EQ(available("VWFRMECPRELMANDDISP", "DISPPRELMAND", kOrder), L("70000"));
    EXPECT_EQ(available("VWFRMECPRELMAND", "DISPPRELMAND", kOrder), L("70000")) << "the movements show the same figure";
    EXPECT_EQ(save("fnECPrelMandIns", "S", kOrder, "10/03/2024", "700,01").result, 0) << "the reduction counts";
}

TEST_F(FundDb, TheUpdateFindsItsMovementByTheSessionsLockAndKeepsItsShares)
{
    const QString id = save("fnECPrelMandIns", "S", kOrder, "10/02/2024", "600,00").values.constLast();
    EXPECT_EQ(save("fnECPrelMandUpd", "S", kOrder, "10/02/2024", "500,00").result, 0) << "nothing locked";
    const QString other = QString::number(body->openSession());
    // The lock of a movement accepts an empty stamp. Taking it first under a second session sets
    // up the conflict that the next call meets.
    ASSERT_EQ(call("fnECPrelMandRLkDph", { id, L("$S"), QString(), L("?") }, other).result, 1) << "asked without a stamp";
    const CallResult refused = call("fnECPrelMandRLkDph", { id, L("$S"), QString(), L("?") });
    EXPECT_EQ(refused.result, 0);
    EXPECT_TRUE(refused.errDiag.contains(L("ADMIN"))) << refused.errDiag.toStdString();
    EXPECT_EQ(save("fnECPrelMandUpd", "S", kOrder, "10/02/2024", "500,00").result, 0) << "locked by another session";
    // The holder has to give up its lock before the test's own session can take it.
    ASSERT_EQ(call("fnECPrelMandRls", { id, L("$S") }, other).result, 1);

    ASSERT_EQ(call("fnECPrelMandRLkDph", { id, L("$S"), QString(), L("?") }).result, 1);
    ASSERT_EQ(call("fnECPrelMandCasIns", { id, QString::number(kBox), L("2024"), L("450,00"), L("$S") }).result, 1);
    // One cent below the 450,00 shared out. The refusal leaves the lock in place, so the next
    // update runs without locking again.
    EXPECT_EQ(save("fnECPrelMandUpd", "S", kOrder, "10/02/2024", "449,99").result, 0) << "below its shares";
    // The movement's old amount is not held against it: 400,00 free on the line plus its own
    // 600,00 gives the whole 1.000,00.
    EXPECT_EQ(save("fnECPrelMandUpd", "S", kOrder, "10/02/2024", "1000,00").result, 1) << "its own amount is offered again";
    EXPECT_EQ(value(L("SELECT IMPPREL FROM ECPRELMAND WHERE IDPRELMAND = ?"), { id }), L("100000"));
    EXPECT_EQ(value(L("SELECT COUNT(*) FROM CFLOCKS WHERE TABELLA = 'ECPRELMAND'")), L("0")) << "released by the update";
    // 900,00 is above the shares and within the line, so only the missing lock stops it.
    EXPECT_EQ(save("fnECPrelMandUpd", "S", kOrder, "10/02/2024", "900,00").result, 0) << "the lock went with the update";
}

TEST_F(FundDb, DeletingAMovementTakesItsSharesAndNeedsItsLock)
{
    const QString id = save("fnECPrelMandIns", "S", 0, "10/02/2024", "80,00").values.constLast();
    EXPECT_EQ(call("fnECPrelMandDel", { id, L("$S") }).result, 0) << "not locked";
    ASSERT_EQ(call("fnECPrelMandRLkDph", { id, L("$S"), QString(), L("?") }).result, 1);
    // The lock on the movement is enough to write a share; the box is not locked here.
    ASSERT_EQ(call("fnECPrelMandCasIns", { id, QString::number(kBox), L("2024"), L("80,00"), L("$S") }).result, 1);
    // The refusal does not cost the session its lock, which the deletion that follows relies on.
    EXPECT_EQ(save("fnECPrelMandUpd", "S", 0, "10/02/2025", "80,00").result, 0) << "its shares are of 2024";
    ASSERT_EQ(call("fnECPrelMandDel", { id, L("$S") }).result, 1);
    EXPECT_EQ(value(L("SELECT COUNT(*) FROM ECPRELMANDCAS WHERE IDPRELMAND = ?"), { id }), L("0"));
    // The lock row goes with the movement; otherwise it would name an id that no longer exists.
    EXPECT_EQ(value(L("SELECT COUNT(*) FROM CFLOCKS WHERE TABELLA = 'ECPRELMAND'")), L("0"));
}

} // namespace
