// The statements of the vouchers and the orders that settle them, over the commitments of
// GenerationDb (2026: commitment 101 n. 1 with details of 1000,00 and 500,00, commitment 102 n. 2
// with 200,00): a spending box of a cash agent with four vouchers on them, a second box with one.

#include "database/expenditure/tests/GenerationDbFixture.h"
#include "database/petty_cash/PettyCashDatabase.h"

using namespace corvan;
using namespace corvan::db;
using namespace corvan::db::testing;

namespace {

constexpr int kAgent = 9801, kBox = 9811, kOtherBox = 9812;

class VoucherStatementsDb : public GenerationDb {
protected:
    static void SetUpTestSuite()
    {
        GenerationDb::SetUpTestSuite();
        RegisterPettyCashDatabase();
    }
    void SetUp() override
    {
        GenerationDb::SetUp();
        insert(S("CFANAGRCREDDEB"), { { S("IDCREDDEB"), kAgent }, { S("FLCREDDEB"), S("C") }, { S("DENOMINAZIONE"), S("Anna Verdi") },
                                        { S("FLECONOMO"), S("S") }, { S("INDATTIVO"), S("S") }, { S("FLTIPOSOGG"), S("F") } });
        for (int box : { kBox, kOtherBox })
            insert(S("ECCASSE"), { { S("IDCASSA"), box }, { S("APP"), S("S") }, { S("DESCASSA"), S("Cassa %1").arg(box) }, { S("FLTIPOCASSA"), S("C") },
                                     { S("IDCREDDEB"), kAgent } });
        insert(S("ECCAUSALI"), { { S("APP"), S("S") }, { S("CODCAUSALE"), 81 }, { S("DESCAUSALE"), S("Cancelleria") } });
        // vouchers 1-4 of the box, 5 of the other; lines on commitments 101 and 102
        const struct {
            int id, box;
            const char* date;
            std::vector<std::pair<int, qint64>> lines;
        } vouchers[] = { { 9821, kBox, "2026-02-01", { { 101, 10000 }, { 102, 2000 } } }, { 9822, kBox, "2026-02-10", { { 101, 5000 } } },
            { 9823, kBox, "2026-03-01", { { 101, 3000 } } }, { 9824, kBox, "2026-03-05", { { 102, 1000 } } }, { 9825, kOtherBox, "2026-03-05", { { 101, 700 } } } };
        for (const auto& v : vouchers) {
            insert(S("ECBECSPESA"), { { S("IDBECSPESA"), v.id }, { S("ESER"), 2026 }, { S("NUMERO"), v.id - 9820 }, { S("IDCASSA"), v.box },
                                        { S("IDCREDDEB"), first.toLongLong() }, { S("DTABEC"), S(v.date) }, { S("OGGETTO"), S("Buono") } });
            int n = 0;
            for (const auto& [commitment, amount] : v.lines)
                insert(S("ECDETTBECSPESA"), { { S("IDBECSPESA"), v.id }, { S("NUMDETTBEC"), ++n }, { S("IMPORTO"), amount }, { S("CODCAUSALE"), 81 },
                                                { S("IDIMP"), commitment }, { S("OGGETTO"), S("Riga") } });
        }
    }
    static inline const QString kPkg = QStringLiteral("pkEconomatoSpese");
    CallResult mark(int voucher, qint64 session = 0) { return call(kPkg, S("fnECPredRendBEcUpd"), { QString::number(voucher), kSes }, session); }
    // The preparation of a statement as the wizard runs it: lock, marks, number, release; the number.
    QString statement(std::initializer_list<int> vouchers)
    {
        EXPECT_EQ(call(kPkg, S("fnECPredRendRLkDph"), { S("2026"), kSes }).result, 1);
        for (int v : vouchers)
            EXPECT_EQ(mark(v).result, 1) << v;
        const CallResult r = call(kPkg, S("fnECPredRend"), { S("2026"), kSes, S("?") });
        EXPECT_EQ(r.result, 1) << r.errDiag.toStdString();
        EXPECT_EQ(call(kPkg, S("fnECPredRendRls"), { kSes }).result, 1);
        return r.result == 1 ? r.values.constLast() : QString();
    }
    QString numbers(const char* column)
    {
        QStringList out;
        QSqlQuery q = SqlRunner(body->connection()).query(S("SELECT COALESCE(CAST(%1 AS VARCHAR(12)), '-') FROM ECBECSPESA ORDER BY IDBECSPESA").arg(S(column)));
        while (q.next())
            out << q.value(0).toString();
        return out.join(S(" "));
    }
    CallResult generateOrders(const QString& act = S("7001"), const char* date = "31/03/2026", const char* n = "1")
    {
        return call(kPkg, S("fnECGeneraMand"), { S("2026"), S(n), S(date), S("Rimborso economato"), act, S("N"), kSes });
    }
};

TEST_F(VoucherStatementsDb, AStatementNumbersTheVouchersOneSessionMarkedOfOneBoxAndYear)
{
    ASSERT_EQ(call(kPkg, S("fnECPredRendRLkDph"), { S("2026"), kSes }).result, 1);
    const CallResult refused = call(kPkg, S("fnECPredRendRLkDph"), { S("2026"), kSes }, rossi);
    EXPECT_EQ(refused.result, 0);
    EXPECT_TRUE(refused.errDiag.contains(S("ADMIN"))) << refused.errDiag.toStdString();
    EXPECT_EQ(call(kPkg, S("fnECPredRendRLkDph"), { S("2025"), kSes }, rossi).result, 1) << "another year is free";
    EXPECT_EQ(mark(9821, rossi).result, 0) << "a voucher of 2026 without the lock of 2026";
    EXPECT_EQ(call(kPkg, S("fnECPredRend"), { S("2026"), kSes, S("?") }).result, 0) << "nothing marked";
    for (int v : { 9821, 9822, 9823 })
        ASSERT_EQ(mark(v).result, 1);
    EXPECT_EQ(mark(9825).result, 0) << "a voucher of another box";
    const CallResult made = call(kPkg, S("fnECPredRend"), { S("2026"), kSes, S("?") });
    ASSERT_EQ(made.result, 1) << made.errDiag.toStdString();
    EXPECT_EQ(made.values.constLast(), S("1"));
    EXPECT_EQ(mark(9821).result, 0) << "already in statement 1";
    EXPECT_EQ(numbers("NUMREND"), S("1 1 1 - -"));
    // a mark left when the preparation is given up goes with its release
    ASSERT_EQ(mark(9824).result, 1);
    ASSERT_EQ(call(kPkg, S("fnECPredRendRls"), { kSes }).result, 1);
    EXPECT_EQ(numbers("CODSESREND"), S("- - - - -"));
    EXPECT_EQ(call(kPkg, S("fnECPredRendRLkDph"), { S("2026"), kSes }, rossi).result, 1) << "released";
    ASSERT_EQ(call(kPkg, S("fnECPredRendRls"), { kSes }, rossi).result, 1);
    EXPECT_EQ(statement({ 9825 }), S("2")) << "the next number of the side and year";
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM VWFRMECBECSPESAREND WHERE FLESCLUSO = 'S' AND IDCASSA = ?"), { kBox }), S("1"));
}

TEST_F(VoucherStatementsDb, OrdersSettleAStatementOnePerCommitmentUntilTheirLinkIsRemoved)
{
    ASSERT_EQ(statement({ 9821, 9822, 9823 }), S("1"));
    EXPECT_EQ(generateOrders().result, 0) << "without the generation lock";
    ASSERT_EQ(call(kPkg, S("fnECGeneraMandRLkDph"), { S("2026"), S("1"), kSes }).result, 1);
    EXPECT_EQ(call(kPkg, S("fnECGeneraMandRLkDph"), { S("2026"), S("1"), kSes }, rossi).result, 0);
    EXPECT_EQ(generateOrders(QString()).result, 0) << "without an act";
    EXPECT_EQ(generateOrders(S("7001"), "31/03/2027").result, 0) << "dated in another year";
    const qint64 before = cents(S("SELECT COALESCE(MAX(NUMMAND), 0) FROM CFMANDATI WHERE ESER = 2026"));
    const CallResult r = generateOrders();
    ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
    ASSERT_EQ(call(kPkg, S("fnECGeneraMandRls"), { kSes }).result, 1);
    // one order per commitment, to the agent, numbered on from the year's orders
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM CFMANDATI WHERE NUMMAND > ?"), { before }), S("2"));
    EXPECT_EQ(value(S("SELECT CAST(SUM(d.IMPINI) AS BIGINT) FROM CFDETTMANDATI d JOIN CFMANDATI o ON o.IDMAND = d.IDMAND "
                      "WHERE o.IDIMP = 101 AND d.IDCREDDEB = ?"),
                  { kAgent }),
        S("18000"));
    EXPECT_EQ(value(S("SELECT MAX(NUMMAND) - MIN(NUMMAND) FROM CFMANDATI WHERE NUMMAND > ?"), { before }), S("1"));
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM VWFRMECDETTBECSPESA WHERE NUMMAND IS NULL AND IDBECSPESA IN (9821, 9822, 9823)")), S("0"));
    const auto position = [&] {
        const CallResult p = call(S("pkGestCassaEcon"), S("fnCastECCasseS"), { QString::number(kBox), S("2026"), kSes, S("?"), S("?"), S("?"), S("?") });
        return p.values.value(4);
    };
    EXPECT_EQ(position(), S("200,00")) << "the refunded vouchers of the box";
    EXPECT_EQ(call(kPkg, S("fnECPredRendAnn"), { S("2026"), S("1"), kSes }).result, 0) << "a settled statement stays";
    EXPECT_EQ(call(kPkg, S("fnECBEcMandatiDel"), { S("2026"), QString(), kSes, S("?") }).result, 0) << "no statement";
    const CallResult removed = call(kPkg, S("fnECBEcMandatiDel"), { S("2026"), S("1"), kSes, S("?") });
    ASSERT_EQ(removed.result, 1) << removed.errDiag.toStdString();
    EXPECT_EQ(position(), S("0,00"));
    EXPECT_EQ(call(kPkg, S("fnECBEcMandatiDel"), { S("2026"), S("1"), kSes, S("?") }).result, 0) << "nothing left to remove";
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM CFLOCKS WHERE TABELLA = 'ECBECSPESA'")), S("0")) << "the generation lock went with the removal";
    ASSERT_EQ(call(kPkg, S("fnECPredRendAnn"), { S("2026"), S("1"), kSes }).result, 1);
    EXPECT_EQ(numbers("NUMREND"), S("- - - - -"));
}

TEST_F(VoucherStatementsDb, TheVoucherPrintHasTheSessionsVouchersWithWordsAndTheBoxsPosition)
{
    const CallResult r = call(kPkg, S("fnVwFRMECBEcSpesa"), { QString::number(kBox), S("2026"), S("1"), S("2"), QString(), QString(), QString(), kSes, S("?"), S("?") });
    ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
    const QString heads = r.values.value(8), lines = r.values.value(9);
    ASSERT_FALSE(heads.isEmpty());
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM %1").arg(heads)), S("2")) << "numbers 1 and 2 of the box";
    EXPECT_EQ(value(S("SELECT IMPLETTITALIANO || ' ' || IMPORTO || ' ' || DESECONOMO FROM %1 WHERE NUMERO = 1").arg(heads)), S("centoventi/00 12000 Anna Verdi"));
    EXPECT_EQ(value(S("SELECT BUONIEMESSI || ' ' || DISPONIBILITA FROM %1 WHERE NUMERO = 1").arg(heads)), S("21000 -21000"))
        << "the box issued all its vouchers of the year and was never funded";
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM %1").arg(lines)), S("3"));
    // another session sees nothing of them, and a second print replaces the first
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM ECPRNBEC WHERE CODSES <> ?"), { body->sessionCode() }), S("0"));
    ASSERT_EQ(call(kPkg, S("fnVwFRMECBEcSpesa"), { QString(), S("2026"), QString(), QString(), S("01/03/2026"), S("31/03/2026"), QString(), kSes, S("?"), S("?") }).result, 1);
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM %1").arg(heads)), S("3")) << "the March vouchers of both boxes";
}

TEST_F(VoucherStatementsDb, TheAccountOfTheAdvanceHasTheBoxsDrawsRefundsAndVouchersMonthByMonth)
{
    insert(S("ECPRELMAND"), { { S("IDPRELMAND"), 9831 }, { S("APP"), S("S") }, { S("DTAPREL"), S("2026-01-15") }, { S("IMPPREL"), qint64(50000) } });
    insert(S("ECPRELMANDCAS"), { { S("IDPRELMAND"), 9831 }, { S("IDCASSA"), kBox }, { S("ESER"), 2026 }, { S("IMPASS"), qint64(30000) } });
    insert(S("ECPRELMANDCAS"), { { S("IDPRELMAND"), 9831 }, { S("IDCASSA"), kOtherBox }, { S("ESER"), 2026 }, { S("IMPASS"), qint64(20000) } });
    ASSERT_EQ(statement({ 9821, 9822, 9823 }), S("1"));
    ASSERT_EQ(call(kPkg, S("fnECGeneraMandRLkDph"), { S("2026"), S("1"), kSes }).result, 1);
    ASSERT_EQ(generateOrders().result, 1);
    const auto rows = [&](const char* view, const QString& where) {
        return value(S("SELECT COUNT(*) || ' ' || CAST(SUM(IMPORTO) AS BIGINT) FROM %1 WHERE ESER = 2026 AND %2").arg(S(view), where));
    };
    // box kBox: its share of the draw and the two orders of its statement on the left; its four vouchers on the right
    EXPECT_EQ(rows("VWPRNGESTANTPICCSCASSA", S("IDCASSA = %1 AND GRUPPO = 'A'").arg(kBox)), S("3 50000"));
    EXPECT_EQ(rows("VWPRNGESTANTPICCSCASSA", S("IDCASSA = %1 AND GRUPPO = 'V'").arg(kBox)), S("4 21000"));
    EXPECT_EQ(rows("VWPRNGESTANTPICCS", S("GRUPPO = 'A' AND PERIODO = 1")), S("2 50000")) << "the draw of January, both boxes";
    EXPECT_EQ(rows("VWPRNGESTANTPICCSGR", S("GRUPPO = 'V'")), S("2 21700")) << "the vouchers of February and March";
    EXPECT_EQ(rows("VWPRNGESTANTPICCSGRCASSA", S("IDCASSA = %1 AND GRUPPO = 'A' AND PERIODO = 3").arg(kBox)), S("1 20000"))
        << "the orders of March in one row";
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM VWPRNGESTANTPICCS WHERE GRUPPO = 'V' AND ESTREMI IS NOT NULL")), S("3"))
        << "the refunded vouchers carry the act of their order";
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM VWPRNGESTAGENTECONT WHERE ESER = 2026")), S("0"));
}

TEST_F(VoucherStatementsDb, TheStatementByImputationKeysAChapterByItsArticleAsANumber)
{
    ASSERT_EQ(statement({ 9821, 9822 }), S("1"));
    EXPECT_EQ(value(S("SELECT COUNT(*) || ' ' || CAST(SUM(IMPORTO) AS BIGINT) FROM VWPRNECRENDICPERIMPUTS WHERE NUMREND = 1")), S("3 17000"))
        << "voucher 9821 on two commitments, 9822 on one";
    EXPECT_EQ(value(S("SELECT DESECONOMO || ' ' || NUMIMP || ' ' || CAP || '/' || ART FROM VWPRNECRENDICPERIMPUTS WHERE IDBECSPESA = 9822")),
        S("Anna Verdi 1 9701/1"));
    const struct {
        int cap, art;
        int from[2], to[2];
        bool inside;
    } cases[] = { { 12, 5, { 12, 1 }, { 12, 10 }, true }, { 12, 5, { 12, 10 }, { 13, 0 }, false }, { 120, 50, { 120, 50 }, { 120, 50 }, true },
        { 120, 50, { 12, 5 }, { 12, 999 }, false } };
    for (const auto& c : cases) {
        SqlRunner(body->connection()).exec(S("UPDATE CFCAPITOLIPEG SET CAP = ?, ART = ? WHERE IDCAPITOLO = 9701"), { c.cap, c.art });
        const QString n = value(S("SELECT COUNT(*) FROM VWPRNECRENDICPERIMPUTS WHERE IDBECSPESA = 9822 AND CHIAVECAP BETWEEN ? AND ?"),
            { c.from[0] * 1000 + c.from[1], c.to[0] * 1000 + c.to[1] });
        EXPECT_EQ(n, c.inside ? S("1") : S("0")) << c.cap << "/" << c.art;
    }
    EXPECT_EQ(value(S("SELECT CHIAVECAP FROM VWPRNECRENDICPERIMPUTS WHERE IDBECSPESA = 9822")), S("120050"));
}

} // namespace
