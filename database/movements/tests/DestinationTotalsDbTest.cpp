// The totals of a destination of use over the movements that record it, and the same figures in the
// destination grids of the chapters form.

#include "database/engine/Call.h"
#include "database/engine/Sql.h"
#include "database/movements/MovementsDatabase.h"
#include "testing/BodyFixture.h"

#include <gtest/gtest.h>
#include <memory>

using namespace corvan;
using namespace corvan::db;

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }

// Amounts are stored in cents and the totals come back as text such as 500,00. The set-up makes
// one revenue chapter finance two expenditure chapters, so both destinations share the assessment
// side and differ on the commitment side. The tests compare the package functions and the form
// views with these same rows.
class DestinationTotalsDb : public ::testing::Test {
protected:
    static void SetUpTestSuite() { RegisterMovementsDatabase(); }
    void SetUp() override
    {
        body = std::make_unique<corvan::testing::BodyFixture>();
        // revenue chapter 9300001 finances 9300002 (500,00) and 9300003 (200,00)
        for (auto [id, app, cap] : { std::tuple { 9300001, "E", 930 }, { 9300002, "S", 931 }, { 9300003, "S", 932 } })
            exec(L("INSERT INTO CFCAPITOLIPEG (IDCAPITOLO, ESER, APP, CAP, ART, UEB) VALUES (?, 2026, ?, ?, 1, 'U1')"), { id, L(app), cap });
        exec(L("INSERT INTO CFDESTINAZIONI (IDDEST, DESDEST) VALUES (9300901, 'Opere pubbliche')"));
        // IMPDEST here is the amount of the destination itself, 50000 for 500,00, the first figure
        // that the totals return.
        for (auto [use, s, amount] : { std::tuple { 9300911, 9300002, 50000 }, { 9300912, 9300003, 20000 } })
            exec(L("INSERT INTO CFDESTUSO (IDDESTUSO, IDCAPITOLOE, IDCAPITOLOS, IDDEST, IMPDEST) VALUES (?, 9300001, ?, 9300901, ?)"),
                { use, s, amount });
        // assessments: 300,00 destined and collected beyond it, 100,00 destined and 50,00 collected, 20,00 destined and not
        // collected, one cancelled
        exec(L("INSERT INTO CFACCERTAMENTI (IDACC, ESER, IDCAPITOLO, IMPINI, IMPDEST) VALUES (9300104, 2026, 9300001, 5000, 2000)"));
        // Of 1000,00 only 300,00 is destined. The assessment total adds the destined parts, 300,00
        // + 100,00 + 20,00 = 420,00, not the full amounts.
        exec(L("INSERT INTO CFACCERTAMENTI (IDACC, ESER, IDCAPITOLO, IMPINI, IMPDEST) VALUES (9300101, 2026, 9300001, 100000, 30000)"));
        exec(L("INSERT INTO CFACCERTAMENTI (IDACC, ESER, IDCAPITOLO, IMPINI, IMPDEST) VALUES (9300102, 2026, 9300001, 20000, 10000)"));
        // The cancelled assessment carries 999,00, so counting it by mistake would show at once in
        // the 420,00.
        exec(L("INSERT INTO CFACCERTAMENTI (IDACC, ESER, IDCAPITOLO, IMPINI, IMPDEST, DTAANN) "
               "VALUES (9300103, 2026, 9300001, 99900, 99900, '2026-03-01')"));
        // The first assessment is collected for 100,00 + 400,00 = 500,00, over its destined
        // 300,00; the second for 50,00, below its 100,00. The pair tests the cap from both sides.
        for (auto [rev, acc, amount] : { std::tuple { 9300201, 9300101, 10000 }, { 9300202, 9300101, 40000 }, { 9300203, 9300102, 5000 } })
            exec(L("INSERT INTO CFREVERSALI (IDREV, ESER, IDACC, IDCAPITOLO, IMPINI) VALUES (?, 2026, ?, 9300001, ?)"), { rev, acc, amount });
        // commitments: 250,00 on the first destination with 100,00 ordered (and 50,00 cancelled), one cancelled, 80,00 on the second
        exec(L("INSERT INTO CFIMPEGNI (IDIMP, ESER, IDCAPITOLO, IMPINI, IDDESTUSO) VALUES (9300301, 2026, 9300002, 25000, 9300911)"));
        exec(L("INSERT INTO CFIMPEGNI (IDIMP, ESER, IDCAPITOLO, IMPINI, IDDESTUSO, DTAANN) "
               "VALUES (9300302, 2026, 9300002, 70000, 9300911, '2026-03-01')"));
        exec(L("INSERT INTO CFIMPEGNI (IDIMP, ESER, IDCAPITOLO, IMPINI, IDDESTUSO) VALUES (9300303, 2026, 9300003, 8000, 9300912)"));
        exec(L("INSERT INTO CFMANDATI (IDMAND, ESER, IDIMP, IDCAPITOLO, IMPINI) VALUES (9300401, 2026, 9300301, 9300002, 10000)"));
        // This cancelled payment order hangs on a live commitment, so its own DTAANN has to be
        // what excludes it from the 100,00.
        exec(L("INSERT INTO CFMANDATI (IDMAND, ESER, IDIMP, IDCAPITOLO, IMPINI, DTAANN) VALUES (9300402, 2026, 9300301, 9300002, 5000, '2026-04-01')"));
    }
    void exec(const QString& sql, const QVariantList& values = {}) { SqlRunner(body->connection()).exec(sql, values); }
    // A null result becomes "<null>", so a missing value cannot pass for an empty string or a
    // zero.
    QString value(const QString& sql, const QVariantList& values = {})
    {
        const QVariant v = SqlRunner(body->connection()).scalar(sql, values);
        return v.isNull() ? L("<null>") : v.toString();
    }
    // Passes the use followed by five "?" places. The values come back in the same positions, so
    // the use is at index 0 and the five figures start at index 1.
    CallResult totals(const char* package, const char* function, const QString& use)
    {
        return ExecuteCall(body->connection(), body->bodyUser(), L(package), L(function), { use, L("?"), L("?"), L("?"), L("?"), L("?") });
    }

    std::unique_ptr<corvan::testing::BodyFixture> body;
};

TEST_F(DestinationTotalsDb, ADestinationSumsTheMovementsThatRecordIt)
{
    const struct {
        QString use;
        QStringList figures; // destined, assessments, collection orders, commitments, payment orders
    } cases[] = {
        // collection orders count up to the destined part of their assessment: 300,00 + 50,00
        { L("9300911"), { L("500,00"), L("420,00"), L("350,00"), L("250,00"), L("100,00") } },
        { L("9300912"), { L("200,00"), L("420,00"), L("350,00"), L("80,00"), L("0,00") } },
    };
    // The function of either package must give the same five figures, hence one set of
    // expectations for both.
    for (const auto& c : cases)
        for (auto [package, function] : { std::pair { "PkGestEntrateAcc", "fnCFAccertamentiTotVinc" }, { "PkGestSpeseImp", "fnCFImpegniTotVinc" } }) {
            SCOPED_TRACE(c.use.toStdString() + " " + function);
            const CallResult r = totals(package, function, c.use);
            ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
            EXPECT_EQ(r.values.mid(1), c.figures);
        }
    // An id that no row of CFDESTUSO has ends in result 0 with a message, not in a row of zero
    // totals.
    const CallResult unknown = totals("PkGestSpeseImp", "fnCFImpegniTotVinc", L("9399999"));
    EXPECT_EQ(unknown.result, 0);
    EXPECT_EQ(unknown.errDiag, L("La destinazione d'uso non esiste."));
}

TEST_F(DestinationTotalsDb, TheGridsAndTheDialogsViewShowWhatTheMovementsRecord)
{
    // the chapters form's copy of the expenditure chapter's destinations, and a new one not yet stored
    const qint64 session = body->sessionCode();
    // IDDESTUSO points at the stored use 9300911, the id that the commitments record; the next
    // copy leaves it null.
    exec(L("INSERT INTO CFDESTUSOTMP (IDDESTUSOTMP, IDDESTUSO, IDCAPITOLO, IDCAPITOLOE, IDCAPITOLOS, IDDEST, IMPDEST, CODSES) "
           "VALUES (9300921, 9300911, 9300002, 9300001, 9300002, 9300901, 50000, ?)"),
        { session });
    exec(L("INSERT INTO CFDESTUSOTMP (IDDESTUSOTMP, IDDESTUSO, IDCAPITOLO, IDCAPITOLOE, IDCAPITOLOS, IDDEST, IMPDEST, CODSES) "
           "VALUES (9300922, NULL, 9300002, 9300001, 9300002, 9300901, 1000, ?)"),
        { session });
    const QString grid = L("SELECT CAST(IMPACCERTATODEST AS VARCHAR(20)) || '/' || CAST(IMPIMPEGNATODEST AS VARCHAR(20)) "
                           "FROM VWFRMCFDESTUSOTMPS WHERE IDDESTUSOTMP = ?");
    // 420,00 from the assessments of the revenue chapter and 250,00 from the live commitment of
    // use 9300911.
    EXPECT_EQ(value(grid, { 9300921 }), L("42000/25000"));
    // Commitments are matched through the stored use, so the new row has none, while the
    // assessments follow the revenue chapter and are already there.
    EXPECT_EQ(value(grid, { 9300922 }), L("42000/0"));
    // The dialog's view resolves the two chapter ids to their numbers, 930 and 932, and returns
    // the amount in cents.
    EXPECT_EQ(value(L("SELECT CAST(CAPE AS VARCHAR(9)) || '/' || CAST(CAPS AS VARCHAR(9)) || '/' || CAST(IDDEST AS VARCHAR(9)) || '/' || "
                      "CAST(IMPDEST AS VARCHAR(20)) FROM VWFRMCFDESTUSO WHERE IDDESTUSO = 9300912")),
        L("930/932/9300901/20000"));
    EXPECT_EQ(value(L("SELECT COUNT(*) FROM VWFRMCFDESTUSO WHERE IDCAPITOLOE = 9300001")), L("2"));
}

} // namespace
