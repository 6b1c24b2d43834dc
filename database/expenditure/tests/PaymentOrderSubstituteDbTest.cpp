// The tie of a payment order to the cancelled order it replaces: written and removed under the
// order's lock, refused for orders that cannot replace or be replaced.

#include "database/engine/Session.h"
#include "database/expenditure/tests/MovementsDbFixture.h"
#include "testing/DemoRows.h"

namespace corvan::db::testing {
namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

// 301 live and locked by the session; 302 cancelled; 303 cancelled, already replaced by 304;
// 305 cancelled of another year; 306 cancelled and locked (it cannot replace); 307 live, not locked.
class PaymentOrderSubstituteDb : public MovementsDb {
protected:
    void SetUp() override
    {
        MovementsDb::SetUp();
        // the test's own movements take numbers the demo's hold
        corvan::testing::ClearDemoMovements(body->connection());
        order(301, {}, true);
        order(302, {{S("DTAANN"), S("2026-03-01")}});
        order(303, {{S("DTAANN"), S("2026-03-01")}});
        order(304, {{S("IDMANDSOST"), 303}});
        order(305, {{S("DTAANN"), S("2025-03-01")}});
        order(306, {{S("DTAANN"), S("2026-03-01")}}, true);
        order(307, {});
        RunInTransaction(body->connection(), [](SqlRunner& sql) { sql.exec(S("UPDATE CFMANDATI SET ESER = 2025 WHERE IDMAND = 305")); });
    }
    void order(qint64 id, QVariantHash values, bool locked = false)
    {
        values.insert(S("NUMMAND"), id - 300);
        if (locked)
            header(S("pkGestSpeseMand"), S("CfMandati"), S("CFMANDATI"), S("IDMAND"), id, values);
        else {
            values.insert(S("IDMAND"), id);
            values.insert(S("ESER"), 2026);
            insert(S("CFMANDATI"), values);
        }
    }
    CallResult tie(const char* id, const char* replaced) { return call(S("pkGestSpeseMand"), S("fnCFMandatiSostUpd"), {S(id), S(replaced), kSes}); }
    QString tieOf(const char* id) { return value(S("SELECT IDMANDSOST FROM CFMANDATI WHERE IDMAND = %1").arg(S(id))); }
};

TEST_F(PaymentOrderSubstituteDb, TheTieIsWrittenAndRemovedAndTheLockFollowsTheStamp)
{
    CallResult r = tie("301", "302");
    ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
    EXPECT_EQ(tieOf("301"), S("302"));
    const QString after = value(S("SELECT TMSLOCK FROM CFMANDATI WHERE IDMAND = 301"));
    EXPECT_EQ(value(S("SELECT TMSLETTO FROM CFLOCKS WHERE TABELLA = 'CFMANDATI' AND CHIAVE = ?"), {LockKey(QVariantList{qint64(301)})}), after);
    // a second write under the same lock is accepted: the lock holds the new stamp
    r = tie("301", "");
    ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
    EXPECT_EQ(tieOf("301"), S("<null>"));
}

TEST_F(PaymentOrderSubstituteDb, OrdersThatCannotReplaceOrBeReplacedAreRefused)
{
    const struct {
        const char* name;
        const char* id;
        const char* replaced;
        const char* message;
    } cases[] = {
        {"without the lock", "307", "302", ""},
        {"itself", "301", "301", "sé stesso"},
        {"a live order", "301", "307", "non è annullato"},
        {"an order of another year", "301", "305", "non è dell'esercizio 2026"},
        {"an order already replaced", "301", "303", "già sostituito dal mandato n. 4/2026"},
        {"an order that does not exist", "301", "399", "non esiste"},
        {"by a cancelled order", "306", "302", "è annullato: non può sostituirne"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CallResult r = tie(c.id, c.replaced);
        EXPECT_NE(r.result, 1);
        EXPECT_TRUE(r.errDiag.contains(S(c.message))) << r.errDiag.toStdString();
        EXPECT_EQ(tieOf(c.id), S("<null>"));
    }
    // the order already replaced keeps its one substitute
    EXPECT_EQ(tieOf("304"), S("303"));
}

} // namespace
} // namespace corvan::db::testing
