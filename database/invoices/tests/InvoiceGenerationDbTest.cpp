// The lock of an invoice taken into a generation singly, and what another session's lock keeps it
// from: being locked, taken in, or carried on to a generated movement.

#include "database/expenditure/tests/GenerationDbFixture.h"

using namespace corvan;
using namespace corvan::db;
using namespace corvan::db::testing;

namespace {

// Two sessions compete here for invoice 801: the fixture's default one, called ADMIN in the steps,
// and ROSSI's. Each helper passes session 0 for the default one. Locks are read straight from
// CFLOCKS, so a test sees who really holds the invoice and not just what a call answered.
class InvoiceGenerationDb : public GenerationDb {
protected:
    // The stamp must be the invoice's present TMSLOCK, as stampOf() reads it; an empty or outdated
    // one is refused. The last slot, index 3 of the returned values, brings back the stamp.
    CallResult lock(const QString& stamp, qint64 session = 0, const char* invoice = "801")
    {
        return call(kIva, S("fnCIFattureRLkDph"), {S(invoice), kSes, stamp, S("?")}, session);
    }
    CallResult release(qint64 session = 0, const char* invoice = "801") { return call(kIva, S("fnCIFattureRls"), {S(invoice), kSes}, session); }
    QString stampOf(const char* invoice = "801") { return value(S("SELECT TMSLOCK FROM CIFATTURE WHERE IDFATT = ?"), {S(invoice)}); }
    QString holder(const char* invoice = "801")
    {
        return value(S("SELECT CODSESSIONE FROM CFLOCKS WHERE TABELLA = 'CIFATTURE' AND CHIAVE = ?"), {S(invoice)});
    }
};

TEST_F(InvoiceGenerationDb, AnInvoiceAnotherSessionHoldsIsNeitherLockedNorTakenIn)
{
    ASSERT_EQ(fill().result, 1);
    ASSERT_EQ(fill(101, rossi).result, 1);
    const QString stamp = stampOf();
    // The steps build on each other, so their order counts. Lambdas put off each call until the
    // loop reaches it. An empty message matches any text, so on steps that succeed only the result
    // is really tested.
    const struct {
        const char* step;
        std::function<CallResult()> call;
        int result;
        const char* message;
    } steps[] = {
        {"no stamp", [&] { return lock(QString()); }, 0, "manca il riferimento TMSLOCK"},
        {"a stale stamp", [&] { return lock(S("2020-01-01 00:00:00.000")); }, 0, "modificata da un altro utente"},
        {"ROSSI locks it", [&] { return lock(stamp, rossi); }, 1, ""},
        {"ADMIN may not", [&] { return lock(stamp); }, 0, "ROSSI"},
        {"nor take it in", [&] { return invoiceAmount(801, S("100,00")); }, 0, "ROSSI"},
        {"nor take in its detail's invoices", [&] { return detailInvoices(1, "S"); }, 0, "La fattura n. F-1 del 15/01/2026"},
        {"leaving it out is always allowed", [&] { return invoiceAmount(801, S("0")); }, 1, ""},
        {"ADMIN's release leaves ROSSI's lock", [&] { return release(); }, 1, ""},
        {"ROSSI takes it in", [&] { return invoiceAmount(801, S("300,00"), rossi); }, 1, ""},
    };
    for (const auto& s : steps) {
        const CallResult r = s.call();
        EXPECT_EQ(r.result, s.result) << s.step << ": " << r.errDiag.toStdString();
        EXPECT_TRUE(r.errDiag.contains(S(s.message))) << s.step << ": " << r.errDiag.toStdString();
    }
    EXPECT_EQ(holder(), ses(rossi));
    EXPECT_EQ(lock(stamp, rossi).values.value(3), stamp) << "the stamp the lock was granted on goes back";

    // ADMIN generating with the invoice in (taken before ROSSI's lock) is refused too
    SqlRunner(body->connection()).exec(S("UPDATE CFGENFATFIN SET IMPFIN = IMPGEST WHERE CODSES = ?"), {body->sessionCode()});
    ASSERT_EQ(rewrite(1, "S", S("1000,00")).result, 1);
    const CallResult g = generate(false, "L");
    EXPECT_EQ(g.result, 0);
    EXPECT_TRUE(g.errDiag.contains(S("ROSSI"))) << g.errDiag.toStdString();

    // the end of ROSSI's rows gives his invoices back
    ASSERT_EQ(call(kImp, S("fnCFGeneraLiqMandDel"), {kSes}, rossi).result, 1);
    EXPECT_EQ(holder(), S("<null>"));
    // The old stamp still serves, and the same generation now succeeds: ROSSI's lock was the only
    // obstacle.
    ASSERT_EQ(lock(stamp).result, 1);
    EXPECT_EQ(generate(false, "L").result, 1);
    ASSERT_EQ(release().result, 1);
    EXPECT_EQ(holder(), S("<null>"));
}

} // namespace
