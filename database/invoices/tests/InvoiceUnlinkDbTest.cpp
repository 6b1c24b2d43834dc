// Unlinking an invoice from an expenditure movement: level by level from the payment order back to
// the commitment, each refused while a later level still holds the invoice, without the movement's
// lock, or on an order in a treasury list; and the whole link from the invoice form.

#include "database/expenditure/tests/MovementChainFixture.h"
#include "database/invoices/InvoicesDatabase.h"

using namespace corvan;
using namespace corvan::db;
using namespace corvan::db::testing;

namespace {

class InvoiceUnlinkDb : public MovementChainDb {
protected:
    static void SetUpTestSuite()
    {
        MovementChainDb::SetUpTestSuite();
        RegisterInvoicesDatabase();
    }
    CallResult unlink(const char* kind, qint64 session = 0, const QString& id = QStringLiteral("901"))
    {
        return call(S("pkIVAFatt"), S("fnCFFatFinDel"), {id, S(kind), kSes}, session);
    }
    // The levels the link reaches: "I L M", "-" when it is gone.
    QString reaches()
    {
        const auto row = SqlRunner(body->connection()).firstRow(S("SELECT IDIMP, IDLIQ, IDMAND FROM CFFATFIN WHERE IDFATFIN = 901"));
        if (!row)
            return S("-");
        QStringList out;
        for (int i = 0; i < 3; ++i)
            if (!row->at(i).isNull())
                out << QStringList{S("I"), S("L"), S("M")}.at(i);
        return out.join(S(" "));
    }
};

TEST_F(InvoiceUnlinkDb, EachLevelGoesBackToTheOneBeforeAndALaterLevelMustGoFirst)
{
    ASSERT_EQ(lockImp(101).result, 1);
    const struct {
        const char* kind;
        int result;
        const char* message;
        const char* reaches;
    } steps[] = {
        {"I", 0, "già collegata a una liquidazione", "I L M"},
        {"L", 0, "già collegata a un mandato", "I L M"},
        {"X", 0, "Tipo di movimento non valido", "I L M"},
        {"M", 1, "", "I L"},
        {"M", 0, "non è collegata a questo movimento", "I L"},
        {"L", 1, "", "I"},
        {"I", 1, "", "-"},
        {"I", 0, "non esiste più", "-"},
    };
    for (const auto& s : steps) {
        const CallResult r = unlink(s.kind);
        EXPECT_EQ(r.result, s.result) << s.kind << " " << s.reaches << ": " << r.errDiag.toStdString();
        EXPECT_TRUE(r.errDiag.contains(S(s.message))) << r.errDiag.toStdString();
        EXPECT_EQ(reaches(), S(s.reaches)) << s.kind;
    }
}

TEST_F(InvoiceUnlinkDb, ALinkStaysWithoutTheMovementsLockOrOnAListedOrder)
{
    ASSERT_EQ(lockMand(301, rossi).result, 1);
    const CallResult held = unlink("M");
    EXPECT_EQ(held.result, 0);
    EXPECT_TRUE(held.errDiag.contains(S("ROSSI"))) << held.errDiag.toStdString();
    const CallResult whole = unlink("E");
    EXPECT_EQ(whole.result, 0) << "the invoice form may not take it from under ROSSI's order either";

    SqlRunner(body->connection()).exec(S("UPDATE CFMANDATI SET DTADISTINTA = '2026-03-05' WHERE IDMAND = 301"));
    const CallResult listed = unlink("M", rossi);
    EXPECT_EQ(listed.result, 0);
    EXPECT_TRUE(listed.errDiag.contains(S("distinta di tesoreria"))) << listed.errDiag.toStdString();
    EXPECT_EQ(reaches(), S("I L M"));

    ASSERT_EQ(call(S("pkGestSpeseMand"), S("fnCFMandCFLiqCFImpRls"), {S("301"), kSes, S("S")}, rossi).result, 1);
    ASSERT_EQ(unlink("E").result, 1);
    EXPECT_EQ(reaches(), S("-"));
}

} // namespace
