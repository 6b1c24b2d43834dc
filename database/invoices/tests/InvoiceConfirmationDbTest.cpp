// Saving an invoice: the protocol the server gives (the next of its section in the VAT year of its
// registration date), the working copies stored with it and its totals taken from them, the checks
// that refuse it without changing anything, the lock a change needs, and the number proposed for a
// sale invoice.

#include "database/invoices/tests/InvoicesDbFixture.h"
#include "testing/RacingCalls.h"

using namespace corvan;
using namespace corvan::db;
using namespace corvan::db::testing;

namespace {

// Exercises the confirmation of an invoice, from the session's working rows to the stored header,
// VAT lines and protocol. The usual path is a new key, load() to prepare the working copy, the
// rate lines, then confirm() with the header fields a test wants to differ; saved() gives a
// finished invoice in one call. The order matters, since the confirmation takes its rows from the
// working copy. Results are read from the tables, with amounts in cents, and the protocols show
// whether a refused call used up a number.
class InvoiceConfirmationDb : public InvoicesDb {
protected:
    // Gives "year/protocol total withholdings", with "-" where year or protocol is null. The
    // default invoice of 100,00 at 22% thus reads "2026/1 12200 0".
    QString header(const QString& id)
    {
        return value(S("SELECT COALESCE(CAST(ESER AS VARCHAR(4)), '-') || '/' || COALESCE(CAST(NUMPROT AS VARCHAR(9)), '-') || ' ' || "
                       "CAST(IMPFATT AS VARCHAR(20)) || ' ' || CAST(IMPRIT AS VARCHAR(20)) FROM CIFATTURE WHERE IDFATT = ?"),
                     {id});
    }
};

TEST_F(InvoiceConfirmationDb, ProtocolsFollowEachOtherInTheSectionAndTheYearOfTheRegistrationDate)
{
    // The cases share one database and their order counts: the December 2026 invoice is saved
    // after one of 2027 and must still get 2026/3, because each year keeps its own sequence.
    const struct {
        const char *name, *section, *regDate, *header;
    } cases[] = {
        {"first of the section", "1", "10/03/2026", "2026/1 12200 0"},
        {"second of the section", "1", "12/03/2026", "2026/2 12200 0"},
        {"first of the sales section", "2", "12/03/2026", "2026/1 12200 0"},
        {"first of the next year", "1", "02/01/2027", "2027/1 12200 0"},
        {"third of the year before", "1", "31/12/2026", "2026/3 12200 0"},
        {"not yet protocolled", "", "", "-/- 12200 0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Section 2 is a sales section, so the kind and the document type must change with it or
        // the confirmation refuses the mismatch.
        const bool sale = QString::fromUtf8(c.section) == QLatin1String("2");
        const QString id = saved({{S("IDSEZIVA"), S(c.section)}, {S("DTAREG"), S(c.regDate)}, {S("FLACQVEN"), sale ? S("V") : S("A")},
                                  {S("IDTIPDOC"), sale ? S("2") : S("1")}});
        EXPECT_EQ(header(id), S(c.header));
    }
    EXPECT_EQ(value(S("SELECT ESERREG FROM CIFATTURE WHERE NUMPROT = 1 AND ESER = 2027")), S("2027"));
    // what the form shows as protocol and year is not taken: a new invoice always gets the next
    const QString id = saved({{S("ESER"), S("2020")}, {S("NUMPROT"), S("1")}});
    EXPECT_EQ(header(id), S("2026/4 12200 0"));
}

TEST_F(InvoiceConfirmationDb, TheWorkingCopiesAreStoredAndGiveTheTotals)
{
    // The withholding row added below refers to type 71, so the type is created first.
    insert(S("CFTIPIRITENUTE"), {{S("IDTIPORIT"), 71}, {S("CODTIPORIT"), S("X71")}, {S("DESTIPORIT"), S("Prova")}, {S("PERCRIT"), S("20")}});
    const QString id = newKey();
    ASSERT_EQ(load(id).result, 1);
    // The tax is typed one cent above the computed 22,00. The typed value is kept and the
    // difference is stored in VALSCARTO as 1.
    ASSERT_EQ(rateLine(id, "22", "100,00", "22,01").result, 1);
    // No tax is given here, so it is computed: 10% of 33,33 is 3,33 after rounding, and the line
    // comes to 36,66.
    ASSERT_EQ(rateLine(id, "10", "33,33").result, 1);
    ASSERT_EQ(rates("fnCIDettRitTmpIns", {id, S("71"), S("100,00"), S("20,00"), S("100,00"), S("1,50"), S("0"), S("0"), S("0,25"), kSes}).result, 1);
    ASSERT_EQ(rates("fnCIFattCigCupTmpIns", {id, S("1"), S("Ord. 1"), S(""), S("Z000000001"), S(""), kSes}).result, 1);
    // the totals typed are the form's display: the rows decide
    const CallResult r = confirm(id, {{S("IMPFATT"), S("1,00")}, {S("IMPRIT"), S("1,00")}, {S("NOTE"), S("Fornitura‡Lieferung")}});
    ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
    EXPECT_EQ(r.values.value(32), S("1")) << "the protocol given";
    // 122,01 + 36,66; 20,00 + 1,50 + 0,25
    EXPECT_EQ(header(id), S("2026/1 15867 2175"));
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM CIFATTALIQ WHERE IDFATT = ?"), {id}), 2);
    EXPECT_EQ(value(S("SELECT VALSCARTO FROM CIFATTALIQ WHERE IDFATT = ? AND IDALIQ = 22"), {id}), S("1"));
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM CIDETTRIT WHERE IDFATT = ?"), {id}), 1);
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM CIFATTCIGCUP WHERE IDFATT = ?"), {id}), 1);
    // The note holds two texts parted by "‡"; the second one goes to its own column.
    EXPECT_EQ(value(S("SELECT NOTE__1 FROM CIFATTURE WHERE IDFATT = ?"), {id}), S("Lieferung"));

    // without VAT lines the total typed is the invoice's
    const QString plain = saved({{S("IMPFATT"), S("50,00")}}, nullptr);
    EXPECT_EQ(header(plain), S("2026/2 5000 0"));
}

TEST_F(InvoiceConfirmationDb, ARefusedConfirmationChangesNothing)
{
    // Saved first for two reasons: it is the invoice the last case refers to, and it takes
    // protocol 1, from which the numbering is checked at the end.
    const QString linked = saved();
    // Each case starts from fields that would be accepted and alters what its rule looks at, so
    // the message tells which check answered.
    const struct {
        const char* name;
        QMap<QString, QString> fields;
        const char* taxable;
        const char* refusal;
    } cases[] = {
        {"credit note above zero", {{S("IDTIPDOC"), S("4")}}, "10,00", "Impossibile inserire una nota di credito con importo positivo"},
        {"debit note without its invoice", {{S("IDTIPDOC"), S("5")}}, "10,00", "la nota deve indicare la fattura"},
        {"section without registration date", {{S("DTAREG"), S("")}}, "10,00", "vanno indicati insieme"},
        {"registration date without section", {{S("IDSEZIVA"), S("")}}, "10,00", "vanno indicati insieme"},
        {"no invoice number", {{S("NUMFAT"), S("  ")}}, "10,00", "Campi obbligatori non inseriti o errati"},
        {"no invoice date", {{S("DTAFAT"), S("")}}, "10,00", "Campi obbligatori non inseriti o errati"},
        {"unknown party", {{S("IDCREDDEB"), S("999999")}}, "10,00", "il soggetto 999999 non esiste"},
        {"sale document on a purchase", {{S("IDTIPDOC"), S("2")}}, "10,00", "non è un documento di acquisto"},
        {"sales section for a purchase", {{S("IDSEZIVA"), S("2")}}, "10,00", "non è un sezionale di acquisto"},
        {"note on an invoice of another party", {{S("IDTIPDOC"), S("5")}, {S("IDFATTCRED"), linked}, {S("IDCREDDEB"), other}}, "10,00",
         "dello stesso soggetto"},
    };
    const qint64 before = count(S("SELECT COUNT(*) FROM CIFATTURE"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh key for each case keeps the counts below independent: no final VAT line, and one
        // working line still there to correct and confirm again.
        const QString id = newKey();
        ASSERT_EQ(load(id).result, 1);
        ASSERT_EQ(rateLine(id, "22", c.taxable).result, 1);
        const CallResult r = confirm(id, c.fields);
        EXPECT_EQ(r.result, 0);
        EXPECT_TRUE(r.errDiag.contains(S(c.refusal))) << r.errDiag.toStdString();
        EXPECT_EQ(count(S("SELECT COUNT(*) FROM CIFATTURE")), before);
        EXPECT_EQ(count(S("SELECT COUNT(*) FROM CIFATTALIQ WHERE IDFATT = ?"), {id}), 0);
        EXPECT_EQ(count(S("SELECT COUNT(*) FROM CIFATTALIQTMP WHERE IDFATT = ?"), {id}), 1) << "the working copy stays for the form";
    }
    // a credit note below zero, and a debit note naming its invoice, go
    const QString note = newKey();
    ASSERT_EQ(load(note).result, 1);
    ASSERT_EQ(rateLine(note, "22", "-10,00").result, 1);
    EXPECT_EQ(confirm(note, {{S("IDTIPDOC"), S("4")}}).result, 1);
    const QString debit = saved({{S("IDTIPDOC"), S("5")}, {S("IDFATTCRED"), linked}});
    // the refused ones took no protocol
    EXPECT_EQ(protocols(1), S("1:F%1 2:F%2 3:F%3").arg(linked, note, debit));
}

TEST_F(InvoiceConfirmationDb, AChangeNeedsTheLockKeepsTheProtocolAndReleasesTheLock)
{
    const QString id = saved();
    ASSERT_EQ(load(id).result, 1);
    // The working copy can be changed without the lock; it is the confirmation that asks for it.
    // This 200,00 outlives the three refusals below and becomes the 244,00 of the accepted change.
    ASSERT_EQ(rates("fnCIFattAliqTmpUpd", {id, S("22"), S("0"), S("200,00"), S(""), S("0"), kSes}).result, 1);
    const CallResult unlocked = confirm(id);
    EXPECT_EQ(unlocked.result, 0);
    EXPECT_TRUE(unlocked.errDiag.contains(S("non è bloccato da questa sessione"))) << unlocked.errDiag.toStdString();
    EXPECT_EQ(value(S("SELECT IMPFATT FROM CIFATTURE WHERE IDFATT = ?"), {id}), S("12200"));

    // One lock serves the next three confirmations: a refusal leaves it in place, and the accepted
    // change gives it back.
    ASSERT_EQ(lockInvoice(id).result, 1);
    const CallResult otherYear = confirm(id, {{S("DTAREG"), S("02/01/2027")}});
    EXPECT_EQ(otherYear.result, 0);
    EXPECT_TRUE(otherYear.errDiag.contains(S("deve restare in quell'anno"))) << otherYear.errDiag.toStdString();
    // An invoice that has its protocol cannot be taken out of the register by emptying section and
    // date.
    EXPECT_EQ(confirm(id, {{S("IDSEZIVA"), S("")}, {S("DTAREG"), S("")}}).result, 0);

    // Another date in the same year is fine, and the protocol stays 1 although the invoice number
    // changes.
    const CallResult changed = confirm(id, {{S("DTAREG"), S("20/03/2026")}, {S("NUMFAT"), S("F-bis")}});
    ASSERT_EQ(changed.result, 1) << changed.errDiag.toStdString();
    EXPECT_EQ(protocols(1), S("1:F-bis"));
    EXPECT_EQ(value(S("SELECT IMPFATT FROM CIFATTURE WHERE IDFATT = ?"), {id}), S("24400"));
    EXPECT_EQ(holder(S("CIFATTURE"), id.toInt()), S("-")) << "the lock went with the write";
    EXPECT_EQ(confirm(id).result, 0) << "a second change takes the lock again";
}

TEST_F(InvoiceConfirmationDb, NewKeysAndSaleNumbers)
{
    // Keys grow across sessions too, so two sessions entering invoices at once do not get the same
    // one.
    const QString a = newKey(), b = newKey(rossi);
    EXPECT_GT(b.toLongLong(), a.toLongLong());

    // Returns "number/year" from output positions 5 and 6. The registration date is the same in
    // these calls, so the differing results come from the section and the invoice date.
    const auto number = [&](const char* section, const char* date) {
        const CallResult r = rates("fnCalcNumFatt", {S("V"), S("2"), S(section), S("10/03/2026"), S(date), S("?"), S("?")});
        EXPECT_EQ(r.result, 1) << r.errDiag.toStdString();
        return r.values.value(5) + S("/") + r.values.value(6);
    };
    EXPECT_EQ(number("2", "05/03/2026"), S("1/2026"));
    const auto sale = [&](const char* number, const char* date) {
        saved({{S("FLACQVEN"), S("V")}, {S("IDTIPDOC"), S("2")}, {S("IDSEZIVA"), S("2")}, {S("NUMFAT"), S(number)}, {S("DTAFAT"), S(date)}});
    };
    sale("7", "01/03/2026");
    sale("12", "02/03/2026");
    sale("X-40", "03/03/2026"); // not a number: left out
    // Belongs to 2025, so it must not raise the number proposed for 2026.
    sale("99", "20/12/2025");
    // One more than the highest number of 2026, compared as numbers: 12 gives 13, whereas a
    // comparison of texts would put "7" above "12".
    EXPECT_EQ(number("2", "05/03/2026"), S("13/2026"));
    EXPECT_EQ(number("2", "05/03/2025"), S("100/2025"));
    EXPECT_EQ(number("", "05/03/2026"), S("1/2026")) << "no section, no invoice of it";
    // No number is proposed for a purchase, nor, in the next call, for a sale without an invoice
    // date.
    EXPECT_EQ(rates("fnCalcNumFatt", {S("A"), S("1"), S("1"), S(""), S("05/03/2026"), S("?"), S("?")}).result, 0);
    EXPECT_EQ(rates("fnCalcNumFatt", {S("V"), S("2"), S("2"), S(""), S(""), S("?"), S("?")}).result, 0);
}

// Twenty clerks saving new invoices at one instant, half in the purchases' section and half in the
// sales': each section's protocols are 1 to 10, none repeated and none skipped, as its register wants.
TEST_F(InvoiceConfirmationDb, TwentySessionsSavingAtOnceTakeEachSectionsProtocolsInTurn)
{
    // Keys, working copies and rate lines are prepared one session after the other; what runs at
    // the same time is the confirmation, where the protocols are given.
    std::vector<corvan::testing::RacingCall> calls;
    for (int i = 0; i < 20; ++i) {
        const qint64 session = body->openSession();
        const QString id = newKey(session);
        ASSERT_EQ(load(id, session).result, 1);
        ASSERT_EQ(rateLine(id, "22", "100,00", "", session).result, 1);
        const bool sale = i % 2 == 1;
        QStringList a = confirmArgs(id,
            { { S("IDSEZIVA"), sale ? S("2") : S("1") }, { S("FLACQVEN"), sale ? S("V") : S("A") },
                { S("IDTIPDOC"), sale ? S("2") : S("1") } });
        // The racing call carries no session of its own, so the placeholder is replaced here by
        // the number of the session that loaded the working rows.
        a.replaceInStrings(kSes, QString::number(session));
        calls.push_back({ S("pkIVAFattAliqRit"), S("fnConfermaFatt"), a });
    }
    const corvan::testing::RaceOutcome outcome
        = corvan::testing::Outcome(corvan::testing::RaceCalls(*body, calls));
    // No session may lose: waiting for another to take its protocol is expected, a refusal is not.
    EXPECT_EQ(outcome.won, 20) << outcome.refusals.join(S("; ")).toStdString();
    // Ten invoices went to each section, so ten distinct protocols between 1 and 10 leave no room
    // for a gap or a repeat.
    for (const char* section : { "1", "2" })
        EXPECT_EQ(value(S("SELECT COUNT(DISTINCT NUMPROT) || ' ' || MIN(NUMPROT) || ' ' || MAX(NUMPROT) FROM "
                          "CIFATTURE "
                          "WHERE IDSEZIVA = ? AND ESER = 2026"),
                      { S(section) }),
            S("10 1 10"))
            << "section " << section;
}

} // namespace
