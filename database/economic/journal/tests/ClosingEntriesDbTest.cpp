// The closing entries of a year and the opening of the next, on a year of their own: a payment order
// and a collection order whose competence runs into the next year, closed, the year's result carried
// to net equity, the balances closed, the next year opened (twice), and the statements of both years.

#include "database/economic/journal/tests/JournalDbFixture.h"
#include "database/economic/statements/StatementsDatabase.h"

namespace corvan::db::testing {
namespace {

constexpr int kYear = 2041;

class ClosingEntriesDbTest : public JournalDb {
protected:
    static void SetUpTestSuite()
    {
        JournalDb::SetUpTestSuite();
        RegisterEconomicStatementsDatabase();
    }
    void SetUp() override
    {
        JournalDb::SetUp();
        option("ESERCONSCHIUSO", S("2040"));
        // a cost paid for a year from July, and a revenue collected for a year from December
        const QString cost = sourceEntry("E1", "10", "1234,57", true);
        const QString revenue = sourceEntry("A1", "1", "100,00", false);
        insert(S("CFMANDATI"), {{S("IDMAND"), 9101}, {S("ESER"), kYear}, {S("NUMMAND"), 77}, {S("DTAMAND"), S("2041-06-20")},
                                {S("DTAINIZIO"), S("2041-07-01")}, {S("DTAFINE"), S("2042-06-30")}});
        insert(S("CFDETTMANDATI"), {{S("IDMAND"), 9101}, {S("NUMDETTMAND"), 1}, {S("IDPRIMANOTA"), cost.toLongLong()}});
        insert(S("CFREVERSALI"), {{S("IDREV"), 9201}, {S("ESER"), kYear}, {S("NUMREV"), 88}, {S("DTAREV"), S("2041-11-15")},
                                  {S("DTAINIZIO"), S("2041-12-01")}, {S("DTAFINE"), S("2042-11-30")}});
        insert(S("CFDETTREVERSALI"), {{S("IDREV"), 9201}, {S("NUMDETTREV"), 1}, {S("IDPRIMANOTA"), revenue.toLongLong()}});
        exec(S("UPDATE CEPRIMANOTA SET IDFASEBILFIN = 8 WHERE IDPRIMANOTA = ?"), {cost.toLongLong()});
        exec(S("UPDATE CEPRIMANOTA SET IDFASEBILFIN = 3 WHERE IDPRIMANOTA = ?"), {revenue.toLongLong()});
    }

    // An entry of the year with its economic line and the balance-sheet line against it, unlocked.
    QString sourceEntry(const char* ledger, const char* account, const char* amount, bool cost)
    {
        const QString id = entry(kYear, "15/06/2041");
        line(id, cost ? "D" : "A", ledger, account, amount);
        line(id, cost ? "A" : "D", "A2", "2", amount);
        econ("fnCEPrimaNotaRls", {id, kSes});
        return id;
    }
    void exec(const QString& sql, const QVariantList& values = {})
    {
        RunInTransaction(body->connection(), [&](SqlRunner& r) { r.exec(sql, values); });
    }
    // "ledger/account side amount" of every line of the entries the view lists for a year, in
    // registration and line order.
    QStringList lines(const char* view, int year)
    {
        QStringList out;
        QSqlQuery q = SqlRunner(body->connection())
                          .query(S("SELECT COALESCE(r.MASTRODARE, r.MASTROAVERE) || '/' || COALESCE(r.CONTODARE, r.CONTOAVERE), "
                                   "CASE WHEN r.MASTRODARE IS NULL THEN 'A' ELSE 'D' END, COALESCE(r.IMPORTODARE, 0) + COALESCE(r.IMPORTOAVERE, 0) "
                                   "FROM %1 v JOIN CEPRIMANOTA p ON p.IDPRIMANOTA = v.IDPRIMANOTA JOIN CERIGHEPRINOT r ON r.IDPRIMANOTA = p.IDPRIMANOTA "
                                   "WHERE v.ESER = ? ORDER BY p.NUMREG, r.NUMELEM")
                                     .arg(S(view)),
                                 {year});
        while (q.next())
            out << q.value(0).toString() + S(" ") + q.value(1).toString() + S(" ") + Amount::fromCents(q.value(2).toLongLong()).toWireText();
        return out;
    }
    CallResult close(const char* kind) { return econ("fnScritChiusura", {QString::number(kYear), S(kind), kSes}); }
    CallResult open() { return econ("fnScritApertura", {QString::number(kYear + 1), kSes}); }
};

TEST_F(ClosingEntriesDbTest, TheYearClosesToTheCentAndTheNextYearOpensFromItsClosings)
{
    ASSERT_EQ(value(S("SELECT COUNT(*) FROM VWFRMCESCRITCHIUSFIN WHERE ESER = ?"), {kYear}), S("2"));
    EXPECT_EQ(value(S("SELECT TIPOMOV || ' ' || NUM || ' ' || CAST(IMPMOV AS VARCHAR(20)) FROM VWFRMCESCRITCHIUSFIN WHERE ESER = ? AND FASEBILFIN = 'M'"),
                    {kYear}),
              S("MANDATO 77 123457"));
    ok(close("F"));
    // what runs past 31 December: 181 of 365 days of the cost, 334 of 365 of the revenue
    EXPECT_EQ(lines("VWFRMCESCRITGENFIN", kYear),
              QStringList({S("RISA/100 D 612,21"), S("E1/10 A 612,21"), S("A1/1 D 91,51"), S("RISP/100 A 91,51")}));
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM VWFRMCESCRITCHIUSFIN WHERE ESER = ?"), {kYear}), S("0"));
    EXPECT_EQ(close("F").result, 0) << "nothing is left to close";

    ok(close("I"));
    // the economic accounts closed into the year's loss (622,36 of cost less 8,49 of revenue), which
    // net equity carries; then every balance-sheet account into the closing balance
    const QStringList result { S("A1/1 D 8,49"), S("E1/10 A 622,36"), S("PPA1/100 D 613,87") };
    const QStringList closing { S("A2/2 D 1134,57"), S("PPA1/100 A 613,87"), S("RISA/100 A 612,21"),
        S("RISP/100 D 91,51"), S("CHIU/100 D 1226,08"), S("CHIU/100 A 1226,08") };
    EXPECT_EQ(lines("VWFRMCESCRITGENINV", kYear), result + closing);
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM VWFRMCESCRITCHIUSINV WHERE ESER = ?"), {kYear}), S("0"));
    EXPECT_EQ(close("I").result, 0) << "nothing is left to close";
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM CESCRITCHIUSAPERT WHERE FLTIPO = 'R'")), S("1"));

    // the opening starts from the three closings, not from the result's; a second run replaces the first
    EXPECT_EQ(value(S("SELECT COUNT(DISTINCT IDPRIMANOTA) FROM VWFRMCESCRITAPERTFIN WHERE ESER = ?"), {kYear}), S("3"));
    ok(open());
    ok(open());
    const QStringList opening { S("RISA/100 A 612,21"), S("E1/10 D 612,21"), S("A1/1 A 91,51"),
        S("RISP/100 D 91,51"), S("A2/2 A 1134,57"), S("PPA1/100 D 613,87"), S("RISA/100 D 612,21"),
        S("RISP/100 A 91,51"), S("APER/100 A 1226,08"), S("APER/100 D 1226,08") };
    EXPECT_EQ(lines("VWFRMCESCRITGENAPERT", kYear + 1), opening);
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM CEPRIMANOTA WHERE ESER = ?"), {kYear + 1}), S("3"));
    EXPECT_EQ(value(S("SELECT MIN(DATAREG) || ' ' || MAX(DATAREG) FROM CEPRIMANOTA WHERE ESER = ?"), {kYear + 1}), S("2042-01-01 2042-01-01"));
    // the deferred cost is back on its centre of what is not split yet
    EXPECT_EQ(split(value(S("SELECT r.IDRIGHEPRINOT FROM VWFRMCESCRITGENAPERT v JOIN CERIGHEPRINOT r ON r.IDPRIMANOTA = v.IDPRIMANOTA "
                            "WHERE v.ESER = ? AND r.MASTRODARE = 'E1'"),
                      {kYear + 1})),
              QStringList({S("0=612,21")}));
}

// After the closings the conto del patrimonio balances, net equity changing by the conto economico's
// result; the next year opens net equity where the year closed it.
TEST_F(ClosingEntriesDbTest, TheResultReachesNetEquityAndTheNextYearOpensWithIt)
{
    ok(close("F"));
    ok(close("I"));
    const auto form = [&](int year) {
        ok(econ("fnCEStampaContoEconomico", { QString::number(year), QString(), S("S"), S("?") }));
        ok(econ("fnCEStampaContoPatrimoniale", { QString::number(year), S("S"), S("?") }));
    };
    const auto balance = [&](int year, int line, const char* column) {
        return cents(
            S("SELECT %1 FROM CESTAMPACONTPATR WHERE ESER = ? AND IDCESTCONTPATR = ?").arg(S(column)),
            { year, line });
    };
    form(kYear);
    const qint64 result = cents(
        S("SELECT COMPLESSIVO FROM CESTAMPACONTOEC WHERE ESER = ? AND IDCESTCONTOEC = 50 AND CODCDC IS NULL"),
        { kYear });
    EXPECT_EQ(result, -61387) << "622,36 of cost and 8,49 of revenue";
    EXPECT_EQ(balance(kYear, 760, "IMPCONSFIN"), balance(kYear, 1160, "IMPCONSFIN"))
        << "assets equal liabilities and net equity";
    EXPECT_EQ(balance(kYear, 850, "IMPCONSFIN") - balance(kYear, 850, "IMPCONSINI"), result);
    EXPECT_EQ(balance(kYear, 810, "IMPCONSFIN"), result) << "the result stands in the line of net equity";

    ok(open());
    form(kYear + 1);
    EXPECT_EQ(balance(kYear + 1, 850, "IMPCONSINI"), balance(kYear, 850, "IMPCONSFIN"));
    EXPECT_EQ(balance(kYear + 1, 760, "IMPCONSINI"), balance(kYear, 760, "IMPCONSFIN"));
}

TEST_F(ClosingEntriesDbTest, GenerationsAreRefusedWhereTheyCannotHold)
{
    const struct {
        const char* what;
        std::function<CallResult()> run;
        const char* closed;
    } cases[] = {
        {"a closed year takes no closing", [this] { return close("F"); }, "2041"},
        {"an unknown kind", [this] { return close("X"); }, "2040"},
        {"an opening without closings of the year before", [this] { return open(); }, "2040"},
        {"a closed year takes no opening", [this] { return open(); }, "2042"},
    };
    for (const auto& c : cases) {
        option("ESERCONSCHIUSO", S(c.closed));
        const CallResult r = c.run();
        EXPECT_EQ(r.result, 0) << c.what;
        EXPECT_FALSE(r.errDiag.isEmpty()) << c.what;
    }
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM CESCRITCHIUSAPERT")), S("0"));

    // an opening another session is working on is not replaced
    option("ESERCONSCHIUSO", S("2040"));
    ok(close("I"));
    ok(open());
    const QString opening = value(S("SELECT IDPRIMANOTA FROM VWFRMCESCRITGENAPERT WHERE ESER = ?"), {kYear + 1});
    const qint64 other = body->openSession();
    ok(lockEntry(opening, other));
    EXPECT_EQ(open().result, 0);
    EXPECT_EQ(value(S("SELECT IDPRIMANOTA FROM VWFRMCESCRITGENAPERT WHERE ESER = ?"), {kYear + 1}), opening);
}

} // namespace
} // namespace corvan::db::testing
