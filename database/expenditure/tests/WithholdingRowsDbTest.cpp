// The withholdings of a payment-order detail written by the withholding dialog: only under the
// form's lock of the order, never leaving the detail's net below zero, never taking from under the
// collection orders what they already collect.

#include "database/expenditure/tests/MovementChainFixture.h"

using namespace corvan;
using namespace corvan::db;
using namespace corvan::db::testing;

namespace {

// Order 301, detail 1 of 250,00, locked by the form; types 31 ("1040") and 32 ("1038").
class WithholdingRowsDb : public MovementChainDb {
protected:
    // The base set-up must come first, as it provides the connection and order 301 used here. The
    // lock stands for the one the form holds while the dialog is open; without it the writes of
    // the first test would be refused.
    void SetUp() override
    {
        MovementChainDb::SetUp();
        // Starts the detail with no withholdings, since rows() is compared with the complete list
        // and the limits depend on the sum already there.
        SqlRunner(body->connection()).exec(S("DELETE FROM CFDETTRIT"));
        for (const auto& [id, code] : {std::pair{31, "1040"}, std::pair{32, "1038"}})
            insert(S("CFTIPIRITENUTE"), {{S("IDTIPORIT"), id}, {S("CODTIPORIT"), S(code)}, {S("DESTIPORIT"), S("Ritenuta %1").arg(S(code))}});
        ASSERT_EQ(lockMand(301).result, 1);
    }
    // amounts: IMPORTO IMPRIT IMPNSOGG IMPINPS IMPREG1 IMPPROV1 IMPCOM, space separated
    CallResult write(const char* fn, const char* type, const char* amounts = "", qint64 session = 0)
    {
        // The arguments are the order, the detail and the type, then the seven amounts, the
        // session and, for an insert, one output.
        QStringList args{S("301"), S("1"), S(type)};
        // A delete takes no amounts, and splitting an empty text would still add one blank
        // argument. For the other calls the amounts need single spaces, as a double one would add
        // a blank and shift those after it.
        if (QByteArray(fn) != "fnCFDettRitDel")
            args << S(amounts).split(QLatin1Char(' '));
        args << kSes;
        if (QByteArray(fn) == "fnCFDettRitIns")
            args << S("?");
        return call(S("PkGestSpeseMand"), S(fn), args, session);
    }
    // "type: amounts" of the detail's rows, as CfDettRitMan reads them
    QString rows()
    {
        // Sorted by type, so that the text built below does not depend on the order in which rows
        // were written.
        QSqlQuery q = SqlRunner(body->connection())
                          .query(S("SELECT IDTIPORIT, IMPORTO, IMPRIT, IMPNSOGG, IMPINPS, IMPREG1, IMPPROV1, IMPCOM FROM CFDETTRIT "
                                   "WHERE IDMAND = 301 AND NUMDETTMAND = 1 ORDER BY IDTIPORIT"));
        QStringList out;
        while (q.next()) {
            // Column 0 is the type and becomes the prefix; columns 1 to 7 are the amounts in
            // cents, in the order write() takes them. 200,00 thus reads back as 20000.
            QStringList r;
            for (int i = 1; i < 8; ++i)
                r << q.value(i).toString();
            out << q.value(0).toString() + S(": ") + r.join(S(" "));
        }
        return out.join(S(", "));
    }
};

// The steps build on one another: each starts from the rows the previous one left, so they cannot
// be reordered or removed singly.
TEST_F(WithholdingRowsDb, InsertsModifiesAndDeletesKeepingTheDetailsNetRight)
{
    const struct {
        const char* step;
        const char* fn;
        const char* type;
        const char* amounts;
        const char* refusal; // empty: done
        // Given for refused steps too, where it repeats the previous state to show that nothing
        // was written. In the step that reaches the detail's net, 40,00 + 210,00 makes exactly
        // 250,00; the 5,00, 1,00, 2,00 and 3,00 beside it do not count towards that limit.
        const char* rows;    // afterwards
    } steps[] = {
        {"insert", "fnCFDettRitIns", "31", "200,00 40,00 200,00 0 0 0 0", "", "31: 20000 4000 20000 0 0 0 0"},
        {"the same type again", "fnCFDettRitIns", "31", "100,00 20,00 100,00 0 0 0 0", "Il dettaglio ha già la ritenuta 1040: modificarla.",
         "31: 20000 4000 20000 0 0 0 0"},
        {"unknown type", "fnCFDettRitIns", "99", "100,00 20,00 100,00 0 0 0 0", "Il tipo di ritenuta 99 non esiste.", "31: 20000 4000 20000 0 0 0 0"},
        {"no type", "fnCFDettRitIns", "", "100,00 20,00 100,00 0 0 0 0", "Il tipo di ritenuta è obbligatorio.", "31: 20000 4000 20000 0 0 0 0"},
        {"above the detail", "fnCFDettRitIns", "32", "250,01 10,00 250,01 0 0 0 0",
         "L'importo € 250,01 supera quello del dettaglio del mandato (€ 250,00).", "31: 20000 4000 20000 0 0 0 0"},
        {"subject above the amount", "fnCFDettRitIns", "32", "100,00 10,00 100,01 0 0 0 0", "L'imponibile soggetto supera l'importo € 100,00.",
         "31: 20000 4000 20000 0 0 0 0"},
        // 40,00 + 210,01 would leave the detail's net at -0,01
        {"withholdings above the detail", "fnCFDettRitIns", "32", "250,00 210,01 250,00 0 0 0 0",
         "Le ritenute del dettaglio (€ 250,01) supererebbero il suo importo (€ 250,00).", "31: 20000 4000 20000 0 0 0 0"},
        {"negative", "fnCFDettRitIns", "32", "100,00 10,00 100,00 -1 0 0 0", "Gli importi della ritenuta non possono essere negativi.",
         "31: 20000 4000 20000 0 0 0 0"},
        {"no amount", "fnCFDettRitIns", "32", "0 0 0 0 0 0 0", "L'importo deve essere maggiore di zero.", "31: 20000 4000 20000 0 0 0 0"},
        {"up to the detail's net", "fnCFDettRitIns", "32", "250,00 210,00 125,00 5,00 1,00 2,00 3,00", "",
         "31: 20000 4000 20000 0 0 0 0, 32: 25000 21000 12500 500 100 200 300"},
        {"modify", "fnCFDettRitUpd", "31", "200,00 30,00 200,00 0 0 0 0", "",
         "31: 20000 3000 20000 0 0 0 0, 32: 25000 21000 12500 500 100 200 300"},
        {"delete", "fnCFDettRitDel", "32", "", "", "31: 20000 3000 20000 0 0 0 0"},
        {"modify a deleted one", "fnCFDettRitUpd", "32", "100,00 10,00 100,00 0 0 0 0",
         "La ritenuta 1038 del dettaglio non esiste più: aggiornare i dati.", "31: 20000 3000 20000 0 0 0 0"},
        {"delete it again", "fnCFDettRitDel", "32", "", "La ritenuta 1038 del dettaglio non esiste più: aggiornare i dati.",
         "31: 20000 3000 20000 0 0 0 0"},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.step);
        const CallResult r = write(s.fn, s.type, s.amounts);
        // An empty refusal stands for success, so one table drives both outcomes.
        EXPECT_EQ(r.result, QByteArray(s.refusal).isEmpty() ? 1 : 0);
        // Compared whole, so a step that succeeds must also leave no message.
        EXPECT_EQ(r.errDiag, S(s.refusal));
        EXPECT_EQ(rows(), S(s.rows));
    }
    EXPECT_EQ(holder(S("CFMANDATI"), 301), QString::number(body->sessionCode())) << "the form's lock stays";
    // the form's withholdings of the detail by type
    EXPECT_EQ(value(S("SELECT SUM(IMPRITMAND) FROM VWFRMMANDFATRIT WHERE IDMAND = 301 AND NUMDETTMAND = 1")), S("3000"));
}

TEST_F(WithholdingRowsDb, RefusesWithoutTheLockOnAnAnnulledOrderAndUnderCollectionOrders)
{
    // The state each refused case must leave untouched: one withholding of 40,00.
    ASSERT_EQ(write("fnCFDettRitIns", "31", "200,00 40,00 200,00 0 0 0 0").result, 1);
    // The collection order that a later case attaches a row to; by itself it collects nothing from
    // the detail.
    insert(S("CFREVERSALI"), {{S("IDREV"), 9501}, {S("ESER"), 2026}, {S("NUMREV"), 9501}, {S("DTAREV"), S("2026-03-01")}});
    const struct {
        const char* name;
        // SQL run before the call, or null for none. The collected row it adds stays, and the last
        // case, which prepares nothing itself, needs that row to be refused.
        const char* prepare;
        // `released` gives up the form's lock before the call; `rossiHolds` then lets the other
        // session take it, which works only if it was released first.
        bool released, rossiHolds;
        const char* fn;
        const char* amounts;
        // In the case below what is collected, 30,00 of the 40,00 is in a collection order, so
        // 29,99 is one cent too low.
        const char* refusal; // a part of it
    } cases[] = {
        {"not locked", nullptr, true, false, "fnCFDettRitUpd", "200,00 10,00 200,00 0 0 0 0", "301"},
        {"another session's lock", nullptr, true, true, "fnCFDettRitDel", "", "ROSSI"},
        {"annulled order", "UPDATE CFMANDATI SET DTAANN = '2026-04-01' WHERE IDMAND = 301", false, false, "fnCFDettRitUpd",
         "200,00 10,00 200,00 0 0 0 0", "Il mandato è annullato: le sue ritenute non possono essere cambiate."},
        {"below what is collected", "INSERT INTO CFDETTREVERSALI (IDREV, NUMDETTREV, IMPINI, IDMAND, NUMDETTMAND, IDTIPORIT) VALUES (9501, 1, 3000, 301, 1, 31)",
         false, false, "fnCFDettRitUpd", "200,00 29,99 200,00 0 0 0 0", "La ritenuta 1040 è già in reversali per € 30,00: non può scendere sotto."},
        {"deleted from under its collection order", nullptr, false, false, "fnCFDettRitDel", "",
         "La ritenuta 1040 è collegata a reversali: scollegarle prima."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SqlRunner sql(body->connection());
        // Undoes the annulment made by an earlier case, which would otherwise be the reason for
        // the later refusals.
        sql.exec(S("UPDATE CFMANDATI SET DTAANN = NULL WHERE IDMAND = 301"));
        if (c.prepare)
            sql.exec(S(c.prepare));
        if (c.released)
            ASSERT_EQ(releaseMand(301).result, 1);
        // Has to follow the release above, since the order can be held by one session at a time.
        if (c.rossiHolds)
            ASSERT_EQ(lockMand(301, rossi).result, 1);
        const CallResult r = write(c.fn, "31", c.amounts);
        EXPECT_EQ(r.result, 0);
        EXPECT_TRUE(r.errDiag.contains(S(c.refusal))) << r.errDiag.toStdString();
        // Checked after each case, so a refusal that had written part of its change would show.
        EXPECT_EQ(rows(), S("31: 20000 4000 20000 0 0 0 0"));
        // The other session has to let go before the form's lock is taken back below; the cases
        // that follow expect the form to hold the order again.
        if (c.rossiHolds)
            releaseMand(301, rossi);
        if (c.released)
            ASSERT_EQ(lockMand(301).result, 1);
    }
}

} // namespace
