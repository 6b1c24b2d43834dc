// The boxes a user sees through the data module: user 1 every box once, another user the boxes linked
// to him and those linked to nobody, a box linked to two users once for each list.

#include "database/admin/AdminDatabase.h"
#include "core/data/CVOraQuery.h"
#include "movements/tests/MovementHost.h"

using namespace corvan;

namespace {

class BoxesOfUserTest : public corvan::movements::testing::MovementHost {
protected:
    static void SetUpTestSuite()
    {
        MovementHost::SetUpTestSuite();
        // the users' links to the boxes
        db::RegisterAdminDatabase();
    }
    QStringList boxes(TCVOraQuery* q, qint64 user)
    {
        economato->SetUser(user);
        q->close();
        q->open();
        QStringList out;
        for (q->first(); !q->eof(); q->next())
            out << q->fieldByName(S("IDCASSA"))->asString();
        q->close();
        return out;
    }
};

TEST_F(BoxesOfUserTest, EachBoxComesOnceForTheUsersWhoSeeIt)
{
    db::RunInTransaction(body->connection(), [](db::SqlRunner& sql) { sql.exec(S("DELETE FROM ECCASSE")); });
    // 9901 linked to users 1 and 5, 9902 to 5, 9903 to nobody, 9904 to 7; 9905 a revenue box of 5
    for (auto [id, app] : { std::pair { 9901, "S" }, { 9902, "S" }, { 9903, "S" }, { 9904, "S" }, { 9905, "E" } })
        insert(S("ECCASSE"), { { S("IDCASSA"), id }, { S("APP"), S(app) }, { S("DESCASSA"), S("Cassa %1").arg(id) }, { S("FLTIPOCASSA"), S("C") } });
    int link = 9900;
    for (auto [user, box] : { std::pair { 1, 9901 }, { 5, 9901 }, { 5, 9902 }, { 7, 9904 }, { 5, 9905 } })
        insert(S("CFUTENTIPERS"), { { S("IDUTENTEPERS"), ++link }, { S("IDRUTENTE"), user }, { S("IDCASSA"), box } });
    const struct {
        const char* who;
        qint64 user;
        QStringList spending, revenue;
    } cases[] = {
        { "user 1", 1, { S("9901"), S("9902"), S("9903"), S("9904") }, { S("9905") } },
        { "a user with links", 5, { S("9901"), S("9902"), S("9903") }, { S("9905") } },
        { "a user without links", 9, { S("9903") }, {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.who);
        EXPECT_EQ(boxes(economato->VWFRMECCASSES, c.user), c.spending);
        EXPECT_EQ(boxes(economato->VWFRMECCASSEE, c.user), c.revenue);
    }
}

} // namespace
