// The staging rows of a generation from a commitment: what the fill puts there and what the views
// show of them, the four moves of the wizard's trees (row or invoice, in or out) as the server
// stores or refuses them, the rows of another session, the copy of act and subject, and the check
// before generating.

#include "database/expenditure/tests/GenerationDbFixture.h"

using namespace corvan;
using namespace corvan::db;
using namespace corvan::db::testing;

namespace {

class GenerationStagingDb : public GenerationDb { };

TEST_F(GenerationStagingDb, TheFillMakesOneRowPerDetailWithSomethingLeftAndOnePerOpenInvoice)
{
    // 100,00 of detail 2 already liquidated elsewhere; commitment 102 wholly
    insert(S("CFLIQUIDAZIONI"), {{S("IDLIQ"), 250}, {S("ESER"), 2026}, {S("NUMLIQ"), 1}, {S("IDIMP"), 101}});
    insert(S("CFDETTLIQUIDAZIONI"), {{S("IDLIQ"), 250}, {S("NUMDETTLIQ"), 1}, {S("IDIMP"), 101}, {S("NUMDETTIMP"), 2}, {S("IMPINI"), qint64(10000)}});
    insert(S("CFDETTLIQUIDAZIONI"), {{S("IDLIQ"), 250}, {S("NUMDETTLIQ"), 2}, {S("IDIMP"), 102}, {S("NUMDETTIMP"), 1}, {S("IMPINI"), qint64(20000)}});
    ASSERT_EQ(fill().result, 1);
    const QString view = sessionView();
    ASSERT_FALSE(view.isEmpty());
    const struct {
        int num;
        const char* amount;
        const char* available;
        const char* noInvoices;
        const char* name;
    } rows[] = {{1, "100000", "100000", "50000", "first"}, {2, "40000", "40000", "40000", "second"}};
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM %1").arg(view)), 2);
    for (const auto& r : rows) {
        SCOPED_TRACE(r.num);
        const QString where = S(" FROM %1 WHERE IDIMP = 101 AND NUMDETTIMP = ?").arg(view);
        EXPECT_EQ(value(S("SELECT IMPLIQMAND") + where, {r.num}), S(r.amount));
        EXPECT_EQ(value(S("SELECT DISPLIQMAND") + where, {r.num}), S(r.available));
        EXPECT_EQ(value(S("SELECT DISPLIQMANDNOFAT") + where, {r.num}), S(r.noInvoices));
        EXPECT_EQ(value(S("SELECT FLSELEZIONE") + where, {r.num}), S("N"));
        EXPECT_EQ(value(S("SELECT NOMINATIVO") + where, {r.num}),
                  value(S("SELECT DENOMINAZIONE FROM CFANAGRCREDDEB WHERE IDCREDDEB = ?"), {QString::fromLatin1(r.name) == S("first") ? first : second}));
        EXPECT_EQ(value(S("SELECT IDATTODETTLIQMAND") + where, {r.num}), S("7001"));
        EXPECT_TRUE(value(S("SELECT OGGDETTLIQMAND") + where, {r.num}).startsWith(S("Dettaglio 101/%1").arg(r.num)));
        EXPECT_TRUE(value(S("SELECT DESESTESA") + where, {r.num}).contains(S("Atto 7001")));
        EXPECT_EQ(value(S("SELECT NUMLIQ") + where, {r.num}), S("<null>"));
    }
    // every column the wizard's lists and trees read
    EXPECT_NO_THROW(SqlRunner(body->connection())
                        .query(S("SELECT ID, IDIMP, NUMDETTIMP, NOMINATIVO, IDCREDDEB, CODCDC, NUMCDR, CODCDR, CODRESP, DESESTESA, FLSELEZIONE, "
                                 "IDATTODETTLIQMAND, OGGDETTLIQMAND, IMPLIQMAND, DISPLIQMAND, DISPLIQMANDNOFAT, NUMLIQ, NUMMAND, DTALIQMAND, "
                                 "DTAMAND FROM %1").arg(view)));
    EXPECT_NO_THROW(SqlRunner(body->connection())
                        .query(S("SELECT IDGENFATFIN, IDFATT, IDIMP, NUMDETTIMP, NUMPROT, DTAREG, NUMFAT, DTAFAT, DTASCAD, IMPFATT, DTAMOV, "
                                 "OGGETTO, IMPGEST, IMPFIN, ESER, NUMIMP, DTAIMP, DISPLIQ, CODSES, IDCREDDEB, TMSLOCK, NOTE FROM VWFRMCFGENFATFINIMP")));
    EXPECT_EQ(value(S("SELECT SUM(DISPLIQ) FROM VWFRMCFGENFATFINIMP WHERE CODSES = ? AND IMPFIN = 0 AND IDIMP = 101 AND NUMDETTIMP = 1"),
                    {body->sessionCode()}),
              S("50000"));
    EXPECT_EQ(value(S("SELECT NUMFAT FROM VWFRMCFGENFATFINIMP WHERE CODSES = ? AND IDFATT = 802"), {body->sessionCode()}), S("F-2"));

    // again: the rows are made anew, as they stand now
    const QString before = rowId(1);
    ASSERT_EQ(invoiceAmount(801, S("100,00")).result, 1);
    ASSERT_EQ(fill().result, 1);
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM CFGENERALIQMAND WHERE CODSES = ?"), {body->sessionCode()}), 2);
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM CFGENFATFIN WHERE CODSES = ?"), {body->sessionCode()}), 2);
    EXPECT_NE(rowId(1), before);
    EXPECT_EQ(inGeneration(801), 0);
}

// The client works the amount out and rewrites the row after each move; the server keeps what it is
// sent within what the row has available.
TEST_F(GenerationStagingDb, TheFourMovesOfTheTreesStoreTheRowAndItsInvoices)
{
    ASSERT_EQ(fill().result, 1);
    const struct {
        const char* move;
        std::function<CallResult()> invoices; // the invoice calls of the move
        const char* flag;
        const char* amount; // as the client works it out
        qint64 in801, in802;
    } moves[] = {
        // taken in: available not covered by invoices + the invoices now in (500 + 300 + 200)
        {"row in", [&] { return detailInvoices(1, "S"); }, "S", "1000,00", 30000, 20000},
        // invoice 802 out: not covered + the invoices still in (500 + 300)
        {"invoice out", [&] { return invoiceAmount(802, S("0")); }, "S", "800,00", 30000, 0},
        // invoice 802 in alone after the row was left out: the invoices in (200)
        {"row out", [&] { return detailInvoices(1, "N"); }, "N", "1000,00", 0, 0},
        {"invoice in", [&] { return invoiceAmount(802, S("200,00")); }, "S", "200,00", 0, 20000},
    };
    for (const auto& m : moves) {
        SCOPED_TRACE(m.move);
        const CallResult moved = m.invoices();
        ASSERT_EQ(moved.result, 1) << moved.errDiag.toStdString();
        const CallResult r = rewrite(1, m.flag, S(m.amount));
        ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
        EXPECT_EQ(row("FLSELEZIONE", 1), S(m.flag));
        EXPECT_EQ(Amount::fromCents(row("IMPLIQMAND", 1).toLongLong()).toWireText(), S(m.amount));
        EXPECT_EQ(inGeneration(801), m.in801);
        EXPECT_EQ(inGeneration(802), m.in802);
    }
    EXPECT_EQ(row("IDATTODETTLIQMAND", 1), S("7001"));
    EXPECT_EQ(row("OGGDETTLIQMAND", 1), S("Oggetto"));

    const struct {
        const char* what;
        std::function<CallResult()> call;
        const char* message;
    } refused[] = {
        {"row above what it has", [&] { return rewrite(1, "S", S("1000,01")); }, "maggiore della disponibilità"},
        {"negative row", [&] { return rewrite(1, "S", S("-1,00")); }, "negativo"},
        {"other selection", [&] { return rewrite(1, "X", S("10,00")); }, "Selezione non valida"},
        {"unknown act", [&] { return rewrite(1, "S", S("10,00"), 0, S("7999")); }, "L'atto 7999 non esiste"},
        {"invoice above what it has open", [&] { return invoiceAmount(801, S("300,01")); }, "ha solo € 300,00 da liquidare"},
        {"negative invoice", [&] { return invoiceAmount(801, S("-0,01")); }, "negativo"},
        {"a row of another session", [&] {
             return call(kImp, S("fnCFGeneraLiqMandUpd"), {rowId(1), S("S"), S("7001"), S("x"), S("10,00"), codCdr, kSes}, rossi);
         }, "è di un'altra sessione"},
        {"an invoice of another session", [&] { return call(kIva, S("fnCFGeneraFatFinUpd"), {invoiceRow(801), S("1,00"), kSes}, rossi); },
         "è di un'altra sessione"},
    };
    for (const auto& r : refused) {
        const CallResult result = r.call();
        EXPECT_EQ(result.result, 0) << r.what;
        EXPECT_TRUE(result.errDiag.contains(S(r.message))) << r.what << ": " << result.errDiag.toStdString();
    }
    EXPECT_EQ(row("IMPLIQMAND", 1), S("20000"));
    EXPECT_EQ(inGeneration(801), 0);
    EXPECT_EQ(inGeneration(802), 20000);
}

// Many rows moved in one call store what moving each by its own calls stores (its invoices all in or
// out, and the amount the page works out for it), and the call is refused whole.
TEST_F(GenerationStagingDb, RowsMovedInOneCallAreThoseOfTheirOwnMoves)
{
    const auto moveRows = [&](const QString& ids, const char* flag, qint64 session = 0) {
        return call(kImp, S("fnCFGeneraLiqMandSelUpd"), {ids, S(flag), kSes}, session);
    };
    // the rows and the invoices: num:selection:amount ... | invoice:in the generation ...
    const auto state = [&] {
        QStringList out;
        for (int num : {1, 2})
            out << S("%1:%2:%3").arg(num).arg(row("FLSELEZIONE", num), row("IMPLIQMAND", num));
        out << S("|");
        for (int invoice : {801, 802})
            out << S("%1:%2").arg(invoice).arg(inGeneration(invoice));
        return out.join(QLatin1Char(' '));
    };
    const QString none = S("1:N:100000 2:N:50000 | 801:0 802:0");
    const struct {
        const char* what;
        std::function<void()> before;
        std::function<CallResult()> move;
        QString after;
        const char* refused; // part of the diagnostic; the rows stay as before
    } cases[] = {
        {"every row in", nullptr, [&] { return moveRows(QString(), "S"); }, S("1:S:100000 2:S:50000 | 801:30000 802:20000"), nullptr},
        {"one row in", nullptr, [&] { return moveRows(rowId(1), "S"); }, S("1:S:100000 2:N:50000 | 801:30000 802:20000"), nullptr},
        // 500 free of invoices and none of its invoices, as its invoices' own call is refused
        {"an invoice held by another session",
         [&] {
             const QString stamp = value(S("SELECT TMSLOCK FROM CIFATTURE WHERE IDFATT = 802"));
             ASSERT_EQ(call(kIva, S("fnCIFattureRLkDph"), {S("802"), kSes, stamp, S("?")}, rossi).result, 1);
         },
         [&] { return moveRows(QString(), "S"); }, S("1:S:50000 2:S:50000 | 801:0 802:0"), nullptr},
        // out: free of invoices and every invoice left out
        {"every row out",
         [&] {
             ASSERT_EQ(moveRows(QString(), "S").result, 1);
             ASSERT_EQ(rewrite(2, "S", S("100,00")).result, 1);
         },
         [&] { return moveRows(QString(), "N"); }, S("1:N:100000 2:N:50000 | 801:0 802:0"), nullptr},
        // in again: only the row with an invoice left out moves; the other keeps its own amount
        {"the rows still to move",
         [&] {
             ASSERT_EQ(moveRows(QString(), "S").result, 1);
             ASSERT_EQ(invoiceAmount(802, S("0")).result, 1);
             ASSERT_EQ(rewrite(1, "S", S("800,00")).result, 1);
             ASSERT_EQ(rewrite(2, "S", S("100,00")).result, 1);
         },
         [&] { return moveRows(QString(), "S"); }, S("1:S:100000 2:S:10000 | 801:30000 802:20000"), nullptr},
        {"rows given twice, with spaces", nullptr, [&] { return moveRows(S(" %1 , %2,%1").arg(rowId(2), rowId(1)), "S"); },
         S("1:S:100000 2:S:50000 | 801:30000 802:20000"), nullptr},
        {"a row of another session", [&] { ASSERT_EQ(fill(101, rossi).result, 1); },
         [&] { return moveRows(rowId(1) + S(",") + rowId(2, rossi), "S"); }, none, "è di un'altra sessione"},
        {"a row that is gone", nullptr, [&] { return moveRows(rowId(1) + S(",999999"), "S"); }, none, "non esiste più"},
        {"not a row", nullptr, [&] { return moveRows(S("1x"), "S"); }, none, "non valida: '1x'"},
        {"another selection", nullptr, [&] { return moveRows(QString(), "X"); }, none, "Selezione non valida"},
        {"while a generation is provisional",
         [&] {
             ASSERT_EQ(moveRows(rowId(2), "S").result, 1);
             ASSERT_EQ(generate(true, "E").result, 1);
         },
         [&] { return moveRows(QString(), "S"); }, S("1:N:100000 2:S:50000 | 801:0 802:0"), "provvisoria"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(cancel().result, 1);
        ASSERT_EQ(fill().result, 1);
        if (c.before)
            c.before();
        const CallResult r = c.move();
        if (c.refused) {
            EXPECT_EQ(r.result, 0);
            EXPECT_TRUE(r.errDiag.contains(S(c.refused))) << r.errDiag.toStdString();
        } else {
            EXPECT_EQ(r.result, 1) << r.errDiag.toStdString();
        }
        EXPECT_EQ(state(), c.after);
        call(kIva, S("fnCIFattureRls"), {S("802"), kSes}, rossi);
    }
}

TEST_F(GenerationStagingDb, AnotherSessionsRowsStayAsTheyAre)
{
    ASSERT_EQ(fill().result, 1);
    ASSERT_EQ(fill(101, rossi).result, 1);
    ASSERT_EQ(detailInvoices(1, "S", rossi).result, 1);
    ASSERT_EQ(rewrite(1, "S", S("1000,00"), rossi).result, 1);
    const QString rossiView = sessionView(rossi);
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM %1").arg(sessionView())), 2);
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM %1 WHERE FLSELEZIONE = 'S'").arg(rossiView)), 1);

    // ADMIN's rows taken in, copied onto and deleted: ROSSI's stay
    ASSERT_EQ(detailInvoices(1, "S").result, 1);
    ASSERT_EQ(call(kImp, S("fnCFGeneraLiqMandAttoUpd"), {S("7002"), kSes}).result, 1);
    ASSERT_EQ(call(kImp, S("fnCfGeneraLiqMandDel"), {kSes}).result, 1);
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM CFGENERALIQMAND WHERE CODSES = ?"), {body->sessionCode()}), 0);
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM CFGENFATFIN WHERE CODSES = ?"), {body->sessionCode()}), 0);
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM %1").arg(rossiView)), 2);
    EXPECT_EQ(row("IDATTODETTLIQMAND", 1, rossi), S("7001"));
    EXPECT_EQ(row("IMPLIQMAND", 1, rossi), S("100000"));
    EXPECT_EQ(inGeneration(801, rossi), 30000);
    // and a cancellation of ADMIN's takes nothing of ROSSI's
    ASSERT_EQ(generate(false, "L", rossi).result, 1);
    ASSERT_EQ(cancel().result, 1);
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM CFLIQUIDAZIONI WHERE CODSESGEN = ?"), {rossi}), 1);
    EXPECT_NE(row("NUMLIQ", 1, rossi), S("<null>"));
}

// The copy of the act or the subject of the row shown onto every selected row of the session.
TEST_F(GenerationStagingDb, ActAndSubjectAreCopiedOntoTheSessionsSelectedRowsOnly)
{
    ASSERT_EQ(fill().result, 1);
    ASSERT_EQ(fill(101, rossi).result, 1);
    ASSERT_EQ(rewrite(1, "S", S("500,00")).result, 1);
    ASSERT_EQ(rewrite(1, "S", S("500,00"), rossi).result, 1);
    const struct {
        const char* fn;
        QString arg;
        int result;
        const char* message;
    } cases[] = {
        {"fnCFGeneraLiqMandAttoUpd", QString(), 0, "Attenzione: nessun atto da duplicare"},
        {"fnCFGeneraLiqMandAttoUpd", S("7999"), 0, "L'atto 7999 non esiste"},
        {"fnCFGeneraLiqMandOggUpd", S("   "), 0, "Attenzione: nessun oggetto da duplicare"},
        {"fnCFGeneraLiqMandAttoUpd", S("7002"), 1, ""},
        {"fnCFGeneraLiqMandOggUpd", S("  L'oggetto comune  "), 1, ""},
    };
    for (const auto& k : cases) {
        const CallResult r = call(kImp, S(k.fn), {k.arg, kSes});
        EXPECT_EQ(r.result, k.result) << k.fn << " '" << k.arg.toStdString() << "'";
        EXPECT_TRUE(r.errDiag.contains(S(k.message))) << r.errDiag.toStdString();
    }
    EXPECT_EQ(row("IDATTODETTLIQMAND", 1), S("7002"));
    EXPECT_EQ(row("OGGDETTLIQMAND", 1), S("L'oggetto comune"));
    // not selected
    EXPECT_EQ(row("IDATTODETTLIQMAND", 2), S("7001"));
    EXPECT_EQ(row("OGGDETTLIQMAND", 2), S("Dettaglio 101/2"));
    // another session's
    EXPECT_EQ(row("IDATTODETTLIQMAND", 1, rossi), S("7001"));
    EXPECT_EQ(row("OGGDETTLIQMAND", 1, rossi), S("Oggetto"));
}

TEST_F(GenerationStagingDb, TheCheckBeforeGeneratingRefusesWhatCouldNotBeGenerated)
{
    ASSERT_EQ(fill().result, 1);
    const auto check = [&] { return call(kLiq, S("fnContrFattAgg"), {S("L"), kSes, S("?")}); };
    const struct {
        const char* what;
        std::function<void()> arrange;
        int result;
        const char* message;
    } cases[] = {
        {"nothing selected", [] {}, 0, "Nessun dettaglio selezionato"},
        {"invoices above the row", [&] {
             ASSERT_EQ(detailInvoices(1, "S").result, 1);
             ASSERT_EQ(rewrite(1, "S", S("499,99")).result, 1);
         }, 0, "superano il suo importo"},
        {"a row above what it had (rows written by hand)", [&] {
             SqlRunner(body->connection()).exec(S("UPDATE CFGENERALIQMAND SET IMPLIQMAND = 100001 WHERE ID = ?"), {rowId(1)});
         }, 0, "maggiore della disponibilità"},
        {"both rows as they may go", [&] {
             ASSERT_EQ(rewrite(1, "S", S("1000,00")).result, 1);
             ASSERT_EQ(rewrite(2, "S", S("500,00")).result, 1);
         }, 1, ""},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        k.arrange();
        const CallResult r = check();
        EXPECT_EQ(r.result, k.result);
        EXPECT_TRUE(r.errDiag.contains(S(k.message))) << r.errDiag.toStdString();
        if (r.result == 1) {
            EXPECT_EQ(r.values.value(2), S("1500,00"));
        }
    }
    EXPECT_EQ(call(kLiq, S("fnContrFattAgg"), {S("X"), kSes, S("?")}).result, 0);
    // nothing of ROSSI's is selected
    EXPECT_EQ(call(kLiq, S("fnContrFattAgg"), {S("L"), kSes, S("?")}, rossi).result, 0);
}

} // namespace
