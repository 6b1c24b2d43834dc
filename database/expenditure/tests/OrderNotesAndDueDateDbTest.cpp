// The notes of liquidation and payment-order details and the due date of a payment order: written
// without a lock of the caller's, refused with nothing written while another session holds the
// movement or one above it. The due date, which carries no session, is refused under any live lock.

#include "database/expenditure/tests/MovementChainFixture.h"

using namespace corvan;
using namespace corvan::db;
using namespace corvan::db::testing;

namespace {

class OrderNotesAndDueDateDb : public MovementChainDb {
protected:
    enum Holder { Nobody, ThisSession, Rossi };
    // Who holds what before the write: the movement's lock (or its commitment's, with `above`).
    void hold(Holder who, bool above, bool order)
    {
        if (who == Nobody)
            return;
        const qint64 session = who == Rossi ? rossi : 0;
        const CallResult r = above ? lockImp(101, session) : order ? lockMand(301, session) : lockLiq(201, session);
        ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
    }
};

TEST_F(OrderNotesAndDueDateDb, EachWriteRefusesWhatAnotherSessionHolds)
{
    const struct Case {
        const char* name;
        const char* package;
        const char* fn;
        QStringList args;
        const char* check;
        QString written;
        Holder who;
        bool above, order, done;
    } cases[] = {
        {"liquidation note, free", "pkGestSpeseLiq", "fnCFDettLiqNoteUpd", {S("201"), S("1"), S("Pagare entro marzo"), kSes},
         "SELECT NOTE FROM CFDETTLIQUIDAZIONI WHERE IDLIQ = 201 AND NUMDETTLIQ = 1", S("Pagare entro marzo"), Nobody, false, false, true},
        {"liquidation note, own lock", "pkGestSpeseLiq", "fnCFDettLiqNoteUpd", {S("201"), S("1"), S("Mia"), kSes},
         "SELECT NOTE FROM CFDETTLIQUIDAZIONI WHERE IDLIQ = 201 AND NUMDETTLIQ = 1", S("Mia"), ThisSession, false, false, true},
        {"liquidation note, held by Rossi", "pkGestSpeseLiq", "fnCFDettLiqNoteUpd", {S("201"), S("1"), S("No"), kSes},
         "SELECT COALESCE(NOTE, '-') FROM CFDETTLIQUIDAZIONI WHERE IDLIQ = 201 AND NUMDETTLIQ = 1", S("-"), Rossi, false, false, false},
        {"liquidation note, commitment held by Rossi", "pkGestSpeseLiq", "fnCFDettLiqNoteUpd", {S("201"), S("1"), S("No"), kSes},
         "SELECT COALESCE(NOTE, '-') FROM CFDETTLIQUIDAZIONI WHERE IDLIQ = 201 AND NUMDETTLIQ = 1", S("-"), Rossi, true, false, false},
        {"liquidation note, no such detail", "pkGestSpeseLiq", "fnCFDettLiqNoteUpd", {S("201"), S("9"), S("No"), kSes},
         "SELECT COUNT(*) FROM CFDETTLIQUIDAZIONI WHERE NOTE IS NOT NULL", S("0"), Nobody, false, false, false},
        {"order note, free", "pkGestSpeseMand", "fnCFDettMandNoteUpd", {S("301"), S("1"), S("Nota d'ordine"), kSes},
         "SELECT NOTE FROM CFDETTMANDATI WHERE IDMAND = 301", S("Nota d'ordine"), Nobody, false, true, true},
        {"order note, held by Rossi", "pkGestSpeseMand", "fnCFDettMandNoteUpd", {S("301"), S("1"), S("No"), kSes},
         "SELECT COALESCE(NOTE, '-') FROM CFDETTMANDATI WHERE IDMAND = 301", S("-"), Rossi, false, true, false},
        {"due date, free", "pkGestSpeseMand", "fnDtaScadMandUpd", {S("301"), S("15/04/2026")},
         "SELECT DTASCAD FROM CFMANDATI WHERE IDMAND = 301", S("2026-04-15"), Nobody, false, true, true},
        {"due date, held by Rossi", "pkGestSpeseMand", "fnDtaScadMandUpd", {S("301"), S("15/04/2026")},
         "SELECT COALESCE(DTASCAD, '-') FROM CFMANDATI WHERE IDMAND = 301", S("-"), Rossi, false, true, false},
        {"due date, commitment held by Rossi", "pkGestSpeseMand", "fnDtaScadMandUpd", {S("301"), S("15/04/2026")},
         "SELECT COALESCE(DTASCAD, '-') FROM CFMANDATI WHERE IDMAND = 301", S("-"), Rossi, true, true, false},
        // the call names no session: a lock of the caller's own cannot be told from another's
        {"due date, any live lock", "pkGestSpeseMand", "fnDtaScadMandUpd", {S("301"), S("15/04/2026")},
         "SELECT COALESCE(DTASCAD, '-') FROM CFMANDATI WHERE IDMAND = 301", S("-"), ThisSession, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SqlRunner(body->connection()).exec(S("UPDATE CFDETTLIQUIDAZIONI SET NOTE = NULL"));
        SqlRunner(body->connection()).exec(S("UPDATE CFDETTMANDATI SET NOTE = NULL"));
        SqlRunner(body->connection()).exec(S("UPDATE CFMANDATI SET DTASCAD = NULL"));
        hold(c.who, c.above, c.order);
        const CallResult r = call(S(c.package), S(c.fn), c.args);
        EXPECT_EQ(r.result >= 1, c.done) << r.errDiag.toStdString();
        if (c.who == Rossi)
            EXPECT_TRUE(r.errDiag.contains(S("ROSSI"))) << r.errDiag.toStdString();
        EXPECT_EQ(value(S(c.check)), c.written);
        // the locks go, so that the next case starts free
        releaseImp(101, c.who == Rossi ? rossi : 0);
        releaseMand(301, c.who == Rossi ? rossi : 0);
        call(S("pkGestSpeseLiq"), S("fnCFLiqCFImpCFMandRls"), {S("201"), kSes}, c.who == Rossi ? rossi : 0);
    }
}

TEST_F(OrderNotesAndDueDateDb, AnEmptyDueDateTakesItAwayAndTheOrderGetsANewStamp)
{
    ASSERT_EQ(call(S("pkGestSpeseMand"), S("fnDtaScadMandUpd"), {S("301"), S("15/04/2026")}).result, 1);
    const QString before = stamp(S("CFMANDATI"), S("IDMAND"), 301);
    const CallResult r = call(S("pkGestSpeseMand"), S("fnDtaScadMandUpd"), {S("301"), QString()});
    ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
    EXPECT_EQ(value(S("SELECT COALESCE(DTASCAD, '-') FROM CFMANDATI WHERE IDMAND = 301")), S("-"));
    // a form that read the order before must read it again before it locks it
    EXPECT_NE(stamp(S("CFMANDATI"), S("IDMAND"), 301), before);
    EXPECT_EQ(call(S("pkGestSpeseMand"), S("fnDtaScadMandUpd"), {S("399"), QString()}).result, 0) << "no such order";
}

} // namespace
