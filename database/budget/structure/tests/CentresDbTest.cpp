// PkContCDR on the engine of the run: the assignee of a centre, what chapters and movements name
// stays, one group per type for a cost centre, and the writes of managers and cost centres.

#include "database/budget/structure/BudgetStructureDatabase.h"
#include "database/economic/EconomicDatabase.h"
#include "database/engine/Call.h"
#include "database/engine/Entity.h"
#include "database/engine/Schema.h"
#include "database/engine/Sql.h"
#include "testing/DemoRows.h"
#include "testing/BodyFixture.h"

#include <gtest/gtest.h>
#include <memory>

using namespace corvan;
using namespace corvan::db;

namespace {

// The package that call, callOut and lock all hand to ExecuteCall, so a test names only the
// function it wants.
const QString kPk = QStringLiteral("PkContCDR");

// A test here writes through the package functions and then reads the tables back with plain SQL
// (value, marks, assignment). The answer of a call and the rows it left are thus checked
// separately, which is how a refused call is shown to have changed nothing.
class CentresDb : public ::testing::Test {
protected:
    // Runs once before the first SetUp, so both registrations are in place when the first
    // BodyFixture is built. What is registered outlives a suite, which is why a test below asks
    // FindTable whether another module's table is there.
    static void SetUpTestSuite()
    {
        RegisterEconomicDatabase();
        RegisterBudgetStructureDatabase();
    }
    // Each test gets its own body, so locks and rows left by one test are not carried over through
    // this member.
    void SetUp() override { body = std::make_unique<corvan::testing::BodyFixture>(); }

    CallResult call(const QString& fn, QStringList args)
    {
        // The session goes last: {"1"} is sent as {"1", session}. args is a copy, so the const
        // lists of the case tables stay as they were and can be passed directly.
        args << body->sessionText();
        return ExecuteCall(body->connection(), body->bodyUser(), kPk, fn, args);
    }
    // with the output slot after the session
    CallResult callOut(const QString& fn, QStringList args)
    {
        // The "?" marks the output slot, and its value comes back at the same index of
        // CallResult::values. With two arguments the session stands at 2 and the output at 3,
        // hence values.value(3) in the insert test.
        args << body->sessionText() << QStringLiteral("?");
        return ExecuteCall(body->connection(), body->bodyUser(), kPk, fn, args);
    }
    QString value(const QString& sql, const QVariantList& values = {})
    {
        // A null becomes the text "<null>", so that a comparison can tell it from an empty string.
        const QVariant v = SqlRunner(body->connection()).scalar(sql, values);
        return v.isNull() ? QStringLiteral("<null>") : v.toString();
    }
    void exec(const QString& sql, const QVariantList& values = {}) { SqlRunner(body->connection()).exec(sql, values); }
    // For statements without bound values, such as the CREATE TABLE below; rows go through exec
    // with their values bound.
    void ddl(const QString& sql) { SqlRunner(body->connection()).execDirect(sql); }
    // The row lock that the forms take before they change or delete a row.
    void lock(const char* entity, const char* table, const char* column, const QString& key)
    {
        // The stamp is read just before the lock is asked for, so the call carries the row's
        // present TMSLOCK. Table and column become part of the SQL text and must be literals of
        // the test; only the key is bound.
        const QString stamp = value(QStringLiteral("SELECT TMSLOCK FROM %1 WHERE %2 = ?").arg(QString::fromLatin1(table), QString::fromLatin1(column)),
                                    {key});
        // The function name is built from the entity: "CFDesCentriResp" gives
        // fnCFDesCentriRespRLkDph. A wrong entity name shows up only when the call runs.
        const CallResult r = ExecuteCall(body->connection(), body->bodyUser(), kPk, QStringLiteral("fn%1RLkDph").arg(QString::fromLatin1(entity)),
                                         {key, body->sessionText(), stamp, QStringLiteral("?")});
        // ASSERT needs a void function, and it leaves this helper only: the test goes on after a
        // failed lock, and its later failures may be mere consequences of this one.
        ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
    }
    // NUMCDR is the centre, CODCDR the code of one manager's assignment to it. The calls on
    // assignments, and the chapters, take the CODCDR, so tests look it up from the pair instead of
    // writing the number down.
    QString assignment(int centre, const char* manager)
    {
        return value(QStringLiteral("SELECT CODCDR FROM CFCENTRIRESPONSABILITA WHERE NUMCDR = ? AND CODRESP = ?"),
                     {centre, QString::fromLatin1(manager)});
    }
    // Puts a centre's assignments into one string, such as "0001=N 0002=S". The order by CODRESP
    // keeps the text stable, and one comparison covers both the marks and the number of
    // assignments.
    QString marks(int centre)
    {
        QSqlQuery q = SqlRunner(body->connection())
                          .query(QStringLiteral("SELECT CODRESP, FLDIRIGENTE FROM CFCENTRIRESPONSABILITA WHERE NUMCDR = ? ORDER BY CODRESP"), {centre});
        QStringList out;
        while (q.next())
            out << q.value(0).toString() + QLatin1Char('=') + q.value(1).toString();
        return out.join(QLatin1Char(' '));
    }

    std::unique_ptr<corvan::testing::BodyFixture> body;
};

TEST_F(CentresDb, MarkingTheAssigneeClearsTheCentresOtherMarks)
{
    // The starting state matters: the call below marks the manager who has N, so the S has to move
    // from 0002 to 0001. If the demo rows change, the test stops here and not at a misleading
    // later line.
    ASSERT_EQ(marks(2), QStringLiteral("0001=N 0002=S"));
    const CallResult r = call(QStringLiteral("fnCFCentriRespUpd"), {assignment(2, "0001"), QStringLiteral("2")});
    ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
    EXPECT_EQ(marks(2), QStringLiteral("0001=S 0002=N"));
    EXPECT_EQ(marks(1), QStringLiteral("0001=S")) << "the manager's mark in another centre stays";

    // an assignment named with another centre than its own changes nothing
    const CallResult wrong = call(QStringLiteral("fnCFCentriRespUpd"), {assignment(2, "0002"), QStringLiteral("1")});
    EXPECT_EQ(wrong.result, 0);
    // Both centres are read again, the one that owns the assignment and the one named wrongly,
    // since a wrong write could land in either.
    EXPECT_EQ(marks(2), QStringLiteral("0001=S 0002=N"));
    EXPECT_EQ(marks(1), QStringLiteral("0001=S"));
}

TEST_F(CentresDb, NewAssignmentGetsItsCodeOnceAndIsNotTheAssignee)
{
    const CallResult r = callOut(QStringLiteral("fnCFCentriRespIns"), {QStringLiteral("0003"), QStringLiteral("1")});
    ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
    // The code handed back must be the stored one, because a caller uses it to address the new
    // assignment.
    EXPECT_EQ(r.values.value(3), assignment(1, "0003"));
    // The new row gets N and the S of 0001 stays, so an insert leaves the centre's assignee alone.
    EXPECT_EQ(marks(1), QStringLiteral("0001=S 0003=N"));
    // The same manager and centre a second time: the pair may exist once, and the refusal must say
    // so instead of returning the existing code.
    const CallResult again = callOut(QStringLiteral("fnCFCentriRespIns"), {QStringLiteral("0003"), QStringLiteral("1")});
    EXPECT_EQ(again.result, 0);
    EXPECT_TRUE(again.errDiag.contains(QStringLiteral("già assegnato"))) << again.errDiag.toStdString();
    const CallResult noCentre = callOut(QStringLiteral("fnCFCentriRespIns"), {QStringLiteral("0003"), QStringLiteral("77")});
    EXPECT_EQ(noCentre.result, 0);
    EXPECT_TRUE(noCentre.errDiag.contains(QStringLiteral("77"))) << noCentre.errDiag.toStdString();
}

TEST_F(CentresDb, WhatChaptersOrMovementsNameIsNotDeleted)
{
    // the demo chapters give way to a chapter of centre 1, a chapter split over cost centres and a
    // liquidation of centre 2's second manager
    exec(QStringLiteral("DELETE FROM CFCAPITOLIPEG WHERE CODCDR <> ?"), {assignment(1, "0001")});
    // Ties cost centre 0002 to chapter 1; this row alone is behind the "cost centre of a split"
    // case.
    exec(QStringLiteral("INSERT INTO CFPEGPERCDC (IDCAPITOLO, CODCDC, IMPSTA) VALUES (1, '0002', 100)"));
    // a table of the test's own, or the expenditure module's when an earlier suite declared it (its
    // demo movements giving way)
    if (FindTable(QStringLiteral("CFLIQUIDAZIONI"))) {
        corvan::testing::ClearDemoMovements(body->connection());
        SqlRunner sql(body->connection());
        // The registered table takes the code as a number, hence toLongLong, while the test's own
        // table below keeps it as text. Both branches leave one liquidation, on manager 0001 of
        // centre 2.
        InsertRow(sql, *FindTable(QStringLiteral("CFLIQUIDAZIONI")),
                  {{QStringLiteral("IDLIQ"), 1}, {QStringLiteral("CODCDR"), assignment(2, "0001").toLongLong()}, {QStringLiteral("NUMCDR"), 2},
                   {QStringLiteral("CODRESP"), QStringLiteral("0001")}});
    } else {
        ddl(QStringLiteral("CREATE TABLE CFLIQUIDAZIONI (IDLIQ INTEGER, CODCDR VARCHAR(10), NUMCDR VARCHAR(10), CODRESP VARCHAR(10))"));
        exec(QStringLiteral("INSERT INTO CFLIQUIDAZIONI VALUES (1, ?, '2', '0001')"), {assignment(2, "0001")});
    }

    // The message is a fragment that tells which kind of reference stopped the deletion. A result
    // of 0 alone would also fit a refusal for some other reason.
    struct Case {
        const char* what;
        QString function;
        QStringList args;
        const char* message;
    };
    // fnRespCDCDel serves two kinds. A first argument "1" means a manager, named in the third
    // place; "0" means a cost centre, named in the second. The place that is not used stays empty.
    const Case refused[] = {
        {"used assignment", QStringLiteral("fnCFCentriRespDel"), {assignment(2, "0001")}, "liquidazioni"},
        {"assignment of a chapter", QStringLiteral("fnCFCentriRespDel"), {assignment(1, "0001")}, "capitoli del PEG"},
        {"centre of a chapter", QStringLiteral("fnCfDesCentriRespDel"), {QStringLiteral("1")}, "capitoli del PEG"},
        {"centre of a movement", QStringLiteral("fnCfDesCentriRespDel"), {QStringLiteral("2")}, "liquidazioni"},
        {"manager still assigned", QStringLiteral("fnRespCDCDel"), {QStringLiteral("1"), QString(), QStringLiteral("0002")}, "assegnato al centro"},
        {"cost centre of a split", QStringLiteral("fnRespCDCDel"), {QStringLiteral("0"), QStringLiteral("0002"), QString()}, "ripartizioni"},
    };
    // The locks come before the loop, so that the centres and the cost centre are refused for what
    // names them and not for want of a lock.
    lock("CFDesCentriResp", "CFDESCENTRIRESP", "NUMCDR", QStringLiteral("1"));
    lock("CFDesCentriResp", "CFDESCENTRIRESP", "NUMCDR", QStringLiteral("2"));
    lock("CFCentriDiCostoRicavo", "CFCENTRIDICOSTORICAVO", "CODCDC", QStringLiteral("0002"));
    for (const Case& c : refused) {
        SCOPED_TRACE(c.what);
        const CallResult r = call(c.function, c.args);
        EXPECT_EQ(r.result, 0);
        EXPECT_TRUE(r.errDiag.contains(QString::fromUtf8(c.message))) << r.errDiag.toStdString();
    }
    // The refused deletions must not have removed part of the rows on their way: centre 2 keeps
    // both assignments, centre 1 its single one.
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM CFCENTRIRESPONSABILITA WHERE NUMCDR = 2")), QStringLiteral("2"));
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM CFCENTRIRESPONSABILITA WHERE NUMCDR = 1")), QStringLiteral("1"));
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM CFCENTRIDICOSTORICAVO WHERE CODCDC = '0002'")), QStringLiteral("1"));

    // a centre nobody names goes with its assignments; a cost centre with its classification (the
    // VAT sections of the invoices module's demo rows, when an earlier suite declared it, name none)
    corvan::testing::ClearTables(body->connection(), {"CFSEZIVACDR"});
    lock("CFDesCentriResp", "CFDESCENTRIRESP", "NUMCDR", QStringLiteral("3"));
    const CallResult centre = call(QStringLiteral("fnCfDesCentriRespDel"), {QStringLiteral("3")});
    ASSERT_EQ(centre.result, 1) << centre.errDiag.toStdString();
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM CFCENTRIRESPONSABILITA WHERE NUMCDR = 3")), QStringLiteral("0"));
    // The same call is made twice, first without the lock and then with it. As nothing else
    // differs, the first refusal can only come from the missing lock.
    const CallResult unlocked = call(QStringLiteral("fnRespCDCDel"), {QStringLiteral("0"), QStringLiteral("0003"), QString()});
    EXPECT_EQ(unlocked.result, 0) << "a cost centre goes only under this session's lock";
    lock("CFCentriDiCostoRicavo", "CFCENTRIDICOSTORICAVO", "CODCDC", QStringLiteral("0003"));
    const CallResult cdc = call(QStringLiteral("fnRespCDCDel"), {QStringLiteral("0"), QStringLiteral("0003"), QString()});
    ASSERT_EQ(cdc.result, 1) << cdc.errDiag.toStdString();
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM CFCDCTIPICDC WHERE CODCDC = '0003'")), QStringLiteral("0"));
    // no longer assigned, the manager of centre 3 still heads a service
    const CallResult resp = call(QStringLiteral("fnRespCDCDel"), {QStringLiteral("1"), QString(), QStringLiteral("0003")});
    // Deleting centre 3 took away the assignment of 0003, so that reason is gone and the next one
    // shows: a service names the manager.
    EXPECT_EQ(resp.result, 0);
    EXPECT_TRUE(resp.errDiag.contains(QStringLiteral("servizi"))) << resp.errDiag.toStdString();
}

TEST_F(CentresDb, ACostCentreHasOneGroupPerType)
{
    // A second type with one group of its own, so that "another group of the same type" and "a
    // group of another type" can be told apart.
    exec(QStringLiteral("INSERT INTO CFTIPICDC (CODTIPOCDC, DESTIPOCDC) VALUES ('TER', 'Territorio')"));
    exec(QStringLiteral("INSERT INTO CFGRUPPICDC (CODTIPOCDC, CODGRUPPOCDC, DESGRUPPOCDC) VALUES ('TER', 'NORD', 'Zona nord')"));
    const CallResult unlocked = call(QStringLiteral("fnCFCdCTipiCDCIns"), {QStringLiteral("0001"), QStringLiteral("TER"), QStringLiteral("NORD")});
    EXPECT_EQ(unlocked.result, 0) << "a centre is classified only while this session holds it";
    // Both cost centres are locked from here on, so the refusals that follow come from the
    // classification itself.
    lock("CFCentriDiCostoRicavo", "CFCENTRIDICOSTORICAVO", "CODCDC", QStringLiteral("0001"));
    lock("CFCentriDiCostoRicavo", "CFCENTRIDICOSTORICAVO", "CODCDC", QStringLiteral("0002"));
    // 0001 already has the group AMM under type FUN. Adding SCU under FUN is refused, while
    // TER/NORD just below is accepted: the limit holds per type and not per cost centre.
    const CallResult twice = call(QStringLiteral("fnCFCdCTipiCDCIns"), {QStringLiteral("0001"), QStringLiteral("FUN"), QStringLiteral("SCU")});
    EXPECT_EQ(twice.result, 0);
    EXPECT_TRUE(twice.errDiag.contains(QStringLiteral("AMM"))) << "names the group it has: " << twice.errDiag.toStdString();
    const CallResult other = call(QStringLiteral("fnCFCdCTipiCDCIns"), {QStringLiteral("0001"), QStringLiteral("TER"), QStringLiteral("NORD")});
    ASSERT_EQ(other.result, 1) << other.errDiag.toStdString();
    // SUD is not a group of type TER. The cost centre is locked and has no TER group, which leaves
    // the unknown group as the reason.
    const CallResult noGroup = call(QStringLiteral("fnCFCdCTipiCDCIns"), {QStringLiteral("0002"), QStringLiteral("TER"), QStringLiteral("SUD")});
    EXPECT_EQ(noGroup.result, 0);
    // Two rows are left for 0001, FUN and TER; the refused SCU added none.
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM CFCDCTIPICDC WHERE CODCDC = '0001'")), QStringLiteral("2"));
    // The type is enough to find the row, as there is one group per type. The repeated call must
    // answer 0: deleting what is no longer there is not reported as done.
    ASSERT_EQ(call(QStringLiteral("fnCFCdCTipiCDCDel"), {QStringLiteral("0001"), QStringLiteral("FUN")}).result, 1);
    EXPECT_EQ(call(QStringLiteral("fnCFCdCTipiCDCDel"), {QStringLiteral("0001"), QStringLiteral("FUN")}).result, 0);
}

TEST_F(CentresDb, ManagersAndCostCentresShareTheirWrites)
{
    struct Case {
        const char* what;
        QString function;
        QStringList args;
        int result;
    };
    // The arguments are kind, cost centre, manager, cost centre's description, manager's
    // description. The order of the cases matters: 0009 is created, refused as a duplicate,
    // renamed, then named by cost centre 0010, and for that reason cannot be deleted. Moving a
    // case changes the outcome of those after it.
    const Case cases[] = {
        {"new manager", QStringLiteral("fnRespCDCIns"), {QStringLiteral("1"), QString(), QStringLiteral("0009"), QString(), QStringLiteral("ING. PAOLO NERI"), }, 1},
        {"its code again", QStringLiteral("fnRespCDCIns"), {QStringLiteral("1"), QString(), QStringLiteral("0009"), QString(), QStringLiteral("Altro")}, 0},
        {"code of five digits", QStringLiteral("fnRespCDCIns"), {QStringLiteral("1"), QString(), QStringLiteral("12345"), QString(), QStringLiteral("Altro")}, 0},
        {"renamed", QStringLiteral("fnRespCDCUpd"), {QStringLiteral("1"), QString(), QStringLiteral("0009"), QString(), QStringLiteral("ING. PAOLA NERI")}, 1},
        {"cost centre of that manager", QStringLiteral("fnRespCDCIns"),
         {QStringLiteral("0"), QStringLiteral("0010"), QStringLiteral("0009"), QStringLiteral("Biblioteca‡Bibliothek"), QString()}, 1},
        {"cost centre of no manager", QStringLiteral("fnRespCDCIns"),
         {QStringLiteral("0"), QStringLiteral("0011"), QStringLiteral("0099"), QStringLiteral("Museo"), QString()}, 0},
        {"the manager of a cost centre stays", QStringLiteral("fnRespCDCDel"), {QStringLiteral("1"), QString(), QStringLiteral("0009")}, 0},
        {"unknown kind", QStringLiteral("fnRespCDCIns"), {QStringLiteral("2"), QString(), QStringLiteral("0008"), QString(), QStringLiteral("X")}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CallResult r = call(c.function, c.args);
        EXPECT_EQ(r.result, c.result) << r.errDiag.toStdString();
    }
    // Shows that the rename was stored and that the refused duplicate did not overwrite the
    // description with "Altro".
    EXPECT_EQ(value(QStringLiteral("SELECT DESRESP FROM CFRESPONSABILI WHERE CODRESP = '0009'")), QStringLiteral("ING. PAOLA NERI"));
    // The description was sent as one text with ‡ between the languages; the part after the first
    // ‡ lands in the column with suffix __1.
    EXPECT_EQ(value(QStringLiteral("SELECT DESCDC__1 FROM CFCENTRIDICOSTORICAVO WHERE CODCDC = '0010'")), QStringLiteral("Bibliothek"));
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM CFCENTRIDICOSTORICAVO WHERE CODCDC = '0011'")), QStringLiteral("0"));
}

} // namespace
