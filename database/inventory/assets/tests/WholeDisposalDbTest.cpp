// A disposal without a quantity takes the whole asset: what earlier disposals left, its waiting
// disposals replaced, and the asset out of the inventory.

#include "database/inventory/assets/tests/AssetCallsDb.h"

#include <gtest/gtest.h>
#include <memory>

using namespace corvan;
using namespace corvan::db;

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }

class WholeDisposalDb : public corvan::db::testing::AssetCallsDb {
protected:
    WholeDisposalDb() : AssetCallsDb(4100) {}
    // An asset of quantity 3 in the inventory, locked by this session.
    QString asset()
    {
        const QString key = savedAsset("3");
        const QString stamp = scalar(L("SELECT TMSLOCK FROM PIBENIMOBILI WHERE IDBENEMOBILE = ?"), { key });
        EXPECT_EQ(call("fnPIBeniMobiliRLkDph", { key, body->sessionText(), stamp, L("?") }).result, 1);
        return key;
    }
    CallResult dispose(const QString& key, const QString& quantity, const char* kind)
    {
        return call("fnPIBeniMobCessazIns", { key, quantity, L(kind), L("1"), L("10/06/2026"), QString(), QString(), QString(), QString(), QString(),
                                              body->sessionText(), L("?"), L("?") });
    }

};

TEST_F(WholeDisposalDb, AnEmptyQuantityTakesWhatIsLeftAndReplacesTheWaitingOnes)
{
    struct Case {
        const char* before;       // an earlier disposal: kind and quantity, or none
        const char* kind;         // of the whole disposal
        const char* records;      // the asset's disposals afterwards: kind and quantity, in order
        const char* state;
    };
    const Case cases[] = {
        { "", "F", "F3", "F" },
        { "A2", "F", "F3", "F" },
        { "F1", "F", "F1 F2", "F" },
        { "", "A", "A3", "A" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.before) + " then " + c.kind);
        const QString key = asset();
        if (*c.before)
            ASSERT_EQ(dispose(key, L(c.before).mid(1), L(c.before).left(1).toLatin1().constData()).result, 1);
        const CallResult r = dispose(key, QString(), c.kind);
        ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
        QStringList records;
        for (const QVariantList& row : SqlRunner(body->connection())
                                           .ask(L("SELECT FLTIPO, QUANTITA FROM PIBENIMOBCESSAZ WHERE IDBENEMOBILE = ? ORDER BY IDBENEMOBCESSAZ"), { key })
                                           .rows())
            records << row.at(0).toString() + row.at(1).toString();
        EXPECT_EQ(records.join(L(" ")), L(c.records));
        EXPECT_EQ(scalar(L("SELECT CODSTATO FROM PIBENIMOBILI WHERE IDBENEMOBILE = ?"), { key }), L(c.state));
    }
    const QString gone = asset();
    ASSERT_EQ(dispose(gone, QString(), "F").result, 1);
    EXPECT_EQ(dispose(gone, QString(), "F").result, 0) << "nothing is left to dispose of";
}

} // namespace
