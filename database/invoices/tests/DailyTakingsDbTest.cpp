// The daily takings: the split of a gross amount into taxable part and tax, the month laid out by day
// and rate for the session that asked (two sessions never see or empty each other's rows), and the
// single takings written only under this session's lock of the section.

#include "database/expenditure/tests/MovementChainFixture.h"
#include "database/invoices/DailyTakings.h"
#include "database/invoices/DailyTakingsCalls.h"
#include "database/invoices/InvoicesDatabase.h"
#include "database/invoices/VatTableCalls.h"
#include "testing/DeclaredCalls.h"

using namespace corvan;
using namespace corvan::db;
using namespace corvan::db::testing;

namespace {

// Fixture of the takings tests: before each test it adds to the base data a takings register with
// one section, number 7, and the two rates allowed in it. Calls go through tab(), which takes the
// typed input of each declared function. The usual order is lockSection(), then add(), then a look
// at the stored rows; without the lock, add() is refused.
class DailyTakingsDb : public MovementChainDb {
protected:
    static void SetUpTestSuite()
    {
        MovementChainDb::SetUpTestSuite();
        RegisterInvoicesDatabase();
    }
    void SetUp() override
    {
        MovementChainDb::SetUp();
        // a takings register with section 7 and its rates 22 and 10
        insert(S("CIREGIVA"), {{S("IDREGIVA"), 7}, {S("FLACQVEN"), S("C")}, {S("NUMREG"), 7}, {S("DESREG"), S("Corrispettivi")}, {S("FLPERIODO"), S("M")}});
        insert(S("CISEZIVA"), {{S("IDSEZIVA"), 7}, {S("IDREGIVA"), 7}, {S("DESSEZ"), S("Negozio")}, {S("FLRILIVA"), S("S")}, {S("CODAERARIA"), S("COR")}});
        // Rate 22 goes in before 10 on purpose of the layout test: the month must show them by
        // ascending id, whatever the order of insertion.
        for (int rate : {22, 10})
            insert(S("CISEZIVAALIQ"), {{S("IDSEZIVA"), 7}, {S("IDALIQ"), rate}});
    }
    void exec(const QString& sql) { SqlRunner(body->connection()).exec(sql); }
    // Runs a declared function with its inputs given by field name. Session 0 means the test's own
    // session; passing rossi makes the other user act.
    template <class Fn> CallResult tab(const typename Fn::In& in, qint64 session = 0)
    {
        return corvan::testing::CallDeclared<Fn>(
            body->connection(), body->bodyUser(), in, session ? session : body->sessionCode());
    }
    // Takes the lock of section 7 with the stamp it has at that moment. The register is left
    // empty, as the section alone is locked.
    CallResult lockSection(qint64 session = 0)
    {
        return tab<sf::fnSezIvaRegIvaRlkDph>(
            { .PAGINA = 1,
                .IDSEZIVA = 7,
                .IDREGIVA = sf::Integer::entered(QString()),
                .TMSLOCK = value(S("SELECT TMSLOCK FROM CISEZIVA WHERE IDSEZIVA = 7")) },
            session);
    }
    // Adds a takings row from texts as a user types them, such as "05/03/2026" and "100,00".
    // Number and description are fixed and valid, so a refusal comes from the rate, the date, the
    // amount or the lock.
    CallResult add(const char* rate, const char* date, const char* amount, qint64 session = 0)
    {
        return tab<sf::fnCICorrispIns>({ .IDSEZIVA = 7,
                                           .IDALIQ = sf::Integer::entered(S(rate)),
                                           .NUMCORR = S("1"),
                                           .DTACORR = sf::Date::entered(S(date)),
                                           .DESCORR = S("INCASSO DEL GIORNO"),
                                           .IMPLORDO = sf::Amount::entered(S(amount)) },
            session);
    }
    // "day:amount1/amount2/total" of the session's row of a day
    QString day(int number, qint64 session)
    {
        // Amounts are in cents. IMPCORR1 belongs to rate 10 and IMPCORR2 to rate 22, the order in
        // which the section's rates are laid out.
        return value(S("SELECT IMPCORR1 || '/' || IMPCORR2 || '/' || IMPCORRTOT FROM CICORRISPERALIQ WHERE CODSES = ? AND NUMGIORNO = ?"),
                     {session, number});
    }
};

TEST_F(DailyTakingsDb, AGrossAmountIsSplitIntoTaxablePartAndTax)
{
    // Gross, taxable and tax are in cents, the rate in ten-thousandths of a percent: 220000 is 22
    // %. In each case taxable and tax add up to the gross again. One cent at 22 % gives 0,82,
    // rounded to 1 with no tax left; a negative gross mirrors the positive one; at rate 0 the
    // whole amount is taxable.
    struct Case {
        qint64 gross, rate, taxable, tax;
    } cases[] = {
        {10000, 220000, 8197, 1803}, // 100,00 at 22 %: 81,97 + 18,03
        {12200, 220000, 10000, 2200}, // 122,00: 100,00 + 22,00
        {11000, 100000, 10000, 1000}, {1, 220000, 1, 0}, {-10000, 220000, -8197, -1803}, {500, 0, 500, 0},
        {10400, 40000, 10000, 400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gross);
        const TakingsSplit s = SplitTakings(Amount::fromCents(c.gross), c.rate);
        EXPECT_EQ(s.taxable.cents(), c.taxable);
        EXPECT_EQ(s.tax.cents(), c.tax);
    }
    // a takings row keeps its split
    ASSERT_EQ(lockSection().result, 1);
    ASSERT_EQ(add("22", "05/03/2026", "100,00").result, 1);
    // A second insert under the same lock: adding a row does not use the lock up.
    ASSERT_EQ(add("22", "06/03/2026", "122,00").result, 1);
    EXPECT_EQ(value(S("SELECT IMPONIBILE || '+' || IMPOSTA FROM CICORRISP WHERE DTACORR = '2026-03-05'")), S("8197+1803"));
    EXPECT_EQ(value(S("SELECT IMPONIBILE || '+' || IMPOSTA FROM CICORRISP WHERE DTACORR = '2026-03-06'")), S("10000+2200"));
}

TEST_F(DailyTakingsDb, TheMonthIsLaidOutForTheSessionAndTwoSessionsNeverMix)
{
    ASSERT_EQ(lockSection().result, 1);
    ASSERT_EQ(add("22", "05/03/2026", "100,00").result, 1);
    ASSERT_EQ(add("22", "05/03/2026", "22,50").result, 1);
    ASSERT_EQ(add("10", "05/03/2026", "-5").result, 1) << "a negative amount is accepted";
    // A row of April, which must stay out of the March layout and appear in the other session's.
    ASSERT_EQ(add("10", "01/04/2026", "9").result, 1);
    // The description is given, so the zero amount is enough to cause this message.
    EXPECT_EQ(add("10", "02/03/2026", "0").errDiag, S("Bisogna inserire importo e descrizione"));
    EXPECT_NE(add("4", "02/03/2026", "3").result, 1) << "a rate not of the section";

    ASSERT_EQ(tab<sf::fnCICorrisPerAliqIns>({ .IDSEZIVA = 7, .MESE = 3, .ANNO = 2026 }).result, 1);
    // This session holds no lock of the section: laying out a month does not need one, as it fills
    // work rows of the session itself.
    ASSERT_EQ(tab<sf::fnCICorrisPerAliqIns>({ .IDSEZIVA = 7, .MESE = 4, .ANNO = 2026 }, rossi).result, 1);
    const qint64 me = body->sessionCode();
    // One row for each calendar day, with or without takings: 31 for March here, 30 for April
    // below.
    EXPECT_EQ(cents(S("SELECT COUNT(*) FROM CICORRISPERALIQ WHERE CODSES = ?"), {me}), 31);
    EXPECT_EQ(cents(S("SELECT COUNT(*) FROM CICORRISPERALIQ WHERE CODSES = ?"), {rossi}), 30);
    // At rate 10 the -5,00; at rate 22 the sum 100,00 + 22,50 = 122,50; in total 117,50.
    EXPECT_EQ(day(5, me), S("-500/12250/11750"));
    // A day without takings holds zeros and not NULL, which would have made the whole joined text
    // NULL.
    EXPECT_EQ(day(1, me), S("0/0/0"));
    EXPECT_EQ(day(1, rossi), S("900/0/900"));
    // Rates take the columns by ascending id, 10 then 22, and the unused third one stays NULL. The
    // day's name is stored in Italian.
    EXPECT_EQ(value(S("SELECT DATA || ' ' || DESGIORNO || ' ' || IDALIQ1 || ' ' || IDALIQ2 || ' ' || COALESCE(CAST(IDALIQ3 AS VARCHAR(9)), '-') "
                      "FROM CICORRISPERALIQ WHERE CODSES = ? AND NUMGIORNO = 7"),
                    {me}),
              S("2026-03-07 sabato 10 22 -"));
    // emptying the section's rows of one session leaves the other's
    ASSERT_EQ(tab<sf::fnCICorrisPerAliqDel>({ .IDSEZIVA = 7 }).result, 1);
    EXPECT_EQ(cents(S("SELECT COUNT(*) FROM CICORRISPERALIQ WHERE CODSES = ?"), {me}), 0);
    EXPECT_EQ(cents(S("SELECT COUNT(*) FROM CICORRISPERALIQ WHERE CODSES = ?"), {rossi}), 30);
    // a section without rates, a month out of range
    exec(S("DELETE FROM CISEZIVAALIQ"));
    // The month is refused when the section has no rates, since there would be no column to fill.
    EXPECT_EQ(tab<sf::fnCICorrisPerAliqIns>({ .IDSEZIVA = 7, .MESE = 3, .ANNO = 2026 }).errDiag,
        S("Il Sezionale selezionato non ha Aliquote"));
    EXPECT_EQ(tab<sf::fnCICorrisPerAliqIns>({ .IDSEZIVA = 7, .MESE = 13, .ANNO = 2026 }).result, 0);
}

TEST_F(DailyTakingsDb, TakingsChangeOnlyUnderThisSessionsLockOfTheSection)
{
    EXPECT_EQ(add("22", "05/03/2026", "10").result, 0) << "no lock";
    ASSERT_EQ(lockSection(rossi).result, 1);
    const CallResult refused = lockSection();
    EXPECT_EQ(refused.result, 0);
    EXPECT_TRUE(refused.errDiag.contains(S("ROSSI"))) << refused.errDiag.toStdString();
    // Failing to get the lock leaves this session without one: the lock held by the other does not
    // serve it.
    EXPECT_EQ(add("22", "05/03/2026", "10").result, 0);
    ASSERT_EQ(add("22", "05/03/2026", "10", rossi).result, 1);
    const QString id = value(S("SELECT IDCORRISP FROM CICORRISP"));
    // The change names no rate, so the split uses the one stored with the row: 12,20 at 22 % gives
    // 10,00 of taxable part.
    const sf::fnCICorrispUpd::In change { .IDCORRISP = sf::Integer::entered(id),
        .IDSEZIVA = 7,
        .NUMCORR = S("2"),
        .DTACORR = QDate(2026, 3, 5),
        .DESCORR = S("Cassa"),
        .IMPLORDO = Amount::fromCents(1220) };
    // The same input is tried by both sessions, so the lock is what separates this refusal from
    // the success that follows.
    EXPECT_EQ(tab<sf::fnCICorrispUpd>(change).result, 0);
    ASSERT_EQ(tab<sf::fnCICorrispUpd>(change, rossi).result, 1);
    EXPECT_EQ(value(S("SELECT NUMCORR || ' ' || DESCORR || ' ' || IMPLORDO || ' ' || IMPONIBILE FROM CICORRISP")), S("2 Cassa 1220 1000"));
    EXPECT_EQ(tab<sf::fnCICorrispDel>({ .IDCORRISP = sf::Integer::entered(id), .IDSEZIVA = 7 }).result, 0);
    ASSERT_EQ(
        tab<sf::fnCICorrispDel>({ .IDCORRISP = sf::Integer::entered(id), .IDSEZIVA = 7 }, rossi).result, 1);
    // Zero after a single delete also shows that the refused inserts left no row behind.
    EXPECT_EQ(cents(S("SELECT COUNT(*) FROM CICORRISP")), 0);
}

} // namespace
