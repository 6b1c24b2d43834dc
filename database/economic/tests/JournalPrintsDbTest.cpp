// The journal's print views on the engine of the run: the lines of the entries within the ranges of
// years, numbers and dates, and the provisional journal narrowed by kind of movement, chapter and
// accounts; each session reads its own view.

#include "database/economic/journal/JournalDatabase.h"
#include "database/movements/MovementsDatabase.h"
#include "database/engine/Call.h"
#include "database/engine/Sql.h"
#include "testing/BodyFixture.h"
#include "testing/SqlRows.h"

#include <gtest/gtest.h>
#include <memory>

using namespace corvan;
using namespace corvan::db;

namespace {

// Checks the print views that the journal functions build on request. SetUp writes three two-line
// entries straight into the tables; a test then passes ranges and choices as text through call,
// takes the name of the view from the output values of the result, and reads that view with rows.
// The name is known only after a successful call, so the result is checked before the view is
// read. Sessions get views of different names.
QString L(const char* s) { return QString::fromUtf8(s); }

class JournalPrintsDb : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        RegisterMovementsDatabase();
        RegisterEconomicJournalDatabase();
    }
    void SetUp() override
    {
        body = std::make_unique<corvan::testing::BodyFixture>();
        SqlRunner sql(body->connection());
        // The chapter is whichever has the lowest id, so no test may count on its number; the
        // first test reads its text from the table instead. Without one the setup stops and the
        // test body does not run.
        chapter = sql.scalar(L("SELECT MIN(IDCAPITOLO) FROM CFCAPITOLIPEG WHERE APP = 'S'"));
        ASSERT_FALSE(chapter.isNull());
        // a commitment's entry, a deferral and an accrual made by hand
        entry(1, 2024, 1, "2024-03-01", 6, chapter, "0");
        // An entry has a debit and a credit line of the same amount, so it balances and shows up
        // as two rows in a view.
        line(1, 1, "D", "E1", "10", 10000);
        line(1, 2, "A", "RATP", "100", 10000);
        // The empty chapter is stored as NULL: entries 2 and 3 belong to none.
        entry(2, 2024, 2, "2024-06-15", 11, {}, "2");
        line(2, 1, "D", "RISA", "100", 49451);
        line(2, 2, "A", "E1", "10", 49451);
        entry(3, 2025, 1, "2025-01-10", 11, {}, "1");
        line(3, 1, "D", "E1", "10", 2500);
        line(3, 2, "A", "RATP", "100", 2500);
    }
    // Writes the row directly, without the program's own functions, under id 9000 plus the number
    // given: entry 3 is 9003. The date goes in as year-month-day, while the calls take
    // day/month/year.
    void entry(int id, int year, int number, const char* date, int phase, const QVariant& chapterId, const char* type)
    {
        SqlRunner(body->connection())
            .exec(L("INSERT INTO CEPRIMANOTA (IDPRIMANOTA, ESER, NUMREG, DATAREG, IDFASEBILFIN, IDCAPITOLO, FLTIPOREG, TMSLOCK) "
                    "VALUES (?, ?, ?, ?, ?, ?, ?, 'x')"),
                  {9000 + id, year, number, L(date), phase, chapterId, L(type)});
    }
    void line(int entryId, int n, const char* side, const char* ledger, const char* account, qint64 cents)
    {
        // One side is filled and the other gets NULL codes and a zero amount. A side other than D
        // counts as credit.
        const bool debit = *side == 'D';
        SqlRunner(body->connection())
            .exec(L("INSERT INTO CERIGHEPRINOT (IDRIGHEPRINOT, IDPRIMANOTA, NUMELEM, MASTRODARE, CONTODARE, IMPORTODARE, MASTROAVERE, "
                    "CONTOAVERE, IMPORTOAVERE, TMSLOCK) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 'x')"),
                  {90000 + entryId * 10 + n, 9000 + entryId, n, debit ? QVariant(L(ledger)) : QVariant(), debit ? QVariant(L(account)) : QVariant(),
                   debit ? cents : 0, debit ? QVariant() : QVariant(L(ledger)), debit ? QVariant() : QVariant(L(account)), debit ? 0 : cents});
    }
    // Session 0 stands for the fixture's own; another value makes the call on behalf of that
    // session.
    CallResult call(const char* fn, QStringList args, qint64 session = 0)
    {
        for (QString& a : args)
            if (a == QLatin1String("<SES>"))
                a = QString::number(session ? session : body->sessionCode());
        return ExecuteCall(body->connection(), body->bodyUser(), L("pkGestStampeEcon"), L(fn), args);
    }
    // The fixed order by year, number and line lets a test compare whole lists.
    QStringList rows(const QString& view, const char* columns)
    {
        return corvan::testing::RowTexts(body->connection(), L("SELECT %1 FROM %2 ORDER BY ESER, NUMREG, NUMELEM").arg(L(columns), view), {}, L("-"));
    }
    std::unique_ptr<corvan::testing::BodyFixture> body;
    QVariant chapter;
};

TEST_F(JournalPrintsDb, TheJournalHoldsTheLinesOfTheEntriesInItsRanges)
{
    struct Case {
        const char *firstYear, *lastYear, *firstNumber, *lastNumber, *from, *to;
        QStringList entries; // year/number of each line
    };
    // An entry must fit the years, the numbers and the dates together. Starting from number 2
    // drops 2024/1 and also 2025/1, as the number is compared within its own year. Starting from 1
    // June drops 2024/1, dated 1 March. A year without entries is no error: the call succeeds and
    // the view is empty.
    const Case cases[] = {
        {"2024", "2024", "1", "999999999", "01/01/2024", "31/12/2024", {L("2024/1"), L("2024/1"), L("2024/2"), L("2024/2")}},
        {"2024", "2025", "2", "999999999", "01/01/2024", "31/12/2025", {L("2024/2"), L("2024/2")}},
        {"2024", "2025", "1", "999999999", "01/06/2024", "31/12/2025", {L("2024/2"), L("2024/2"), L("2025/1"), L("2025/1")}},
        {"2023", "2023", "1", "999999999", "01/01/2023", "31/12/2023", {}},
    };
    for (const Case& c : cases) {
        const CallResult r = call("fnVWPRNGiornPrimaNota", {L(c.firstYear), L(c.lastYear), L(c.firstNumber), L(c.lastNumber), L(c.from), L(c.to),
                                                            L("<SES>"), L("?")});
        ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
        // The result holds one value per parameter, in order, so the eighth, sent as a question
        // mark, comes back at index 7 with the name of the view.
        EXPECT_EQ(rows(r.values.value(7), "ESER || '/' || NUMREG"), c.entries) << c.firstYear << " " << c.from;
    }
    const CallResult r = call("fnVWPRNGiornPrimaNota", {L("2024"), L("2024"), L("1"), L("1"), L("01/01/2024"), L("31/12/2024"), L("<SES>"), L("?")});
    ASSERT_EQ(r.result, 1);
    // Written with the same expression as the one read from the view below, so the two texts can
    // be compared whatever chapter SetUp found.
    const QString chapterText = corvan::testing::RowTexts(body->connection(),
                                                          L("SELECT CAST(CAP AS VARCHAR(10)) || '/' || CAST(ART AS VARCHAR(10)) || ' ' || UEB "
                                                            "FROM CFCAPITOLIPEG WHERE IDCAPITOLO = ?"),
                                                          {chapter})
                                    .value(0);
    // The view folds the two sides into one ledger and one account column, and the side shows in
    // which amount is not zero. The date comes back as day/month/year.
    EXPECT_EQ(rows(r.values.value(7), "DATAREG, MASTRO, CONTO, IMPORTODARE, IMPORTOAVERE, FLTIPOREG"),
              (QStringList{L("01/03/2024|E1|10|10000|0|0"), L("01/03/2024|RATP|100|0|10000|0")}));
    EXPECT_EQ(rows(r.values.value(7), "CAST(CAP AS VARCHAR(10)) || '/' || CAST(ART AS VARCHAR(10)) || ' ' || UEB").value(0), chapterText);
    // SetUp wrote codes alone, so this description and the one of the phase are added by the view.
    EXPECT_TRUE(rows(r.values.value(7), "DESCONTO").value(0).startsWith(L("Servizi diversi")));
    EXPECT_TRUE(rows(r.values.value(7), "DESFASEBILFIN").value(0).startsWith(L("Dettaglio impegno")));

    // another session builds a view of its own; this one's stays as it was
    const qint64 other = body->openSession();
    const CallResult theirs =
        call("fnVWPRNGiornPrimaNota", {L("2025"), L("2025"), L("1"), L("9"), L("01/01/2025"), L("31/12/2025"), L("<SES>"), L("?")}, other);
    ASSERT_EQ(theirs.result, 1);
    // The names must differ, or building the second view would replace the one the first session
    // still reads.
    EXPECT_NE(theirs.values.value(7), r.values.value(7));
    EXPECT_EQ(rows(r.values.value(7), "NUMREG").size(), 2);
}

TEST_F(JournalPrintsDb, TheProvisionalJournalKeepsTheKindsAndAccountsChosen)
{
    struct Case {
        const char* kinds; // assessments, collection orders, commitments, payment orders, issued and received invoices, adjustments, closing, opening
        const char *debitFirst, *debitLast, *creditFirst, *creditLast;
        QStringList lines; // year/number side ledger
        const char* refusal;
    };
    // The third flag picks entry 2024/1, of phase 6, and the seventh picks the two of phase 11.
    // The ledger ranges work on single lines, debit and credit apart: with E1 on both sides the
    // RATP lines drop out, and moving the credit range to RISP also drops the credit line of
    // 2024/2 while the debit lines on E1 stay. Kinds without entries give an empty view; no kind
    // at all is refused.
    const Case cases[] = {
        {"NNSNNNNNN", "A", "ZZZZ", "A", "ZZZZ", {L("2024/1 D E1"), L("2024/1 A RATP")}, ""},
        {"NNNNNNSNN", "A", "ZZZZ", "A", "ZZZZ", {L("2024/2 D RISA"), L("2024/2 A E1"), L("2025/1 D E1"), L("2025/1 A RATP")}, ""},
        {"NNSNNNSNN", "E1", "E1", "E1", "E1", {L("2024/1 D E1"), L("2024/2 A E1"), L("2025/1 D E1")}, ""},
        {"NNSNNNSNN", "E1", "E1", "RISP", "RISP", {L("2024/1 D E1"), L("2025/1 D E1")}, ""},
        {"SSNSSSNSS", "A", "ZZZZ", "A", "ZZZZ", {}, ""},
        {"NNNNNNNNN", "A", "ZZZZ", "A", "ZZZZ", {}, "Indicare almeno un tipo di movimento."},
    };
    for (const Case& c : cases) {
        // Twenty range values come first, with the ledger ranges in places 13 to 16; nine flags,
        // the session and the output follow.
        QStringList args{L("2024"), L("2025"), L("1"), L("999999999"), L("01/01/2024"), L("31/12/2025"), L("1"), L("99999999"), L("0"), L("999"),
                         L(""), L(""), L(c.debitFirst), L(c.debitLast), L(c.creditFirst), L(c.creditLast), L("0"), L("9999"), L("0"), L("9999")};
        for (const QChar k : QString::fromLatin1(c.kinds))
            args << QString(k);
        args << L("<SES>") << L("?");
        // A kinds text of the wrong length would shift the session and the output, so the count is
        // checked before the call.
        ASSERT_EQ(args.size(), 31);
        const CallResult r = call("fnVWPRNCEBrogliaccio", args);
        if (*c.refusal) {
            EXPECT_EQ(r.result, 0);
            EXPECT_EQ(r.errDiag, L(c.refusal));
            // A refused call has built no view to read.
            continue;
        }
        ASSERT_EQ(r.result, 1) << c.kinds << " " << r.errDiag.toStdString();
        // The side is told from the debit amount, which is zero on credit lines; this works
        // because the lines of SetUp have amounts other than zero.
        EXPECT_EQ(rows(r.values.value(30), "ESER || '/' || NUMREG || ' ' || CASE WHEN IMPORTODARE <> 0 THEN 'D' ELSE 'A' END || ' ' || MASTRO"),
                  c.lines)
            << c.kinds << " " << c.debitFirst << " " << c.creditFirst;
    }
    // a code that is more than letters and digits never reaches the view's text
    QStringList bad{L("2024"), L("2025"), L("1"), L("9"), L("01/01/2024"), L("31/12/2025"), L("1"), L("9"), L("0"), L("9"), L(""), L(""),
                    L("A' OR '1'='1"), L("Z"), L("A"), L("Z"), L("0"), L("9"), L("0"), L("9"), L("S"), L("S"), L("S"), L("S"), L("S"), L("S"),
                    L("S"), L("S"), L("S"), L("<SES>"), L("?")};
    // The other values are well formed and all nine kinds are chosen, so neither the ranges nor
    // the check for a missing kind can be what refuses the call.
    const CallResult refused = call("fnVWPRNCEBrogliaccio", bad);
    EXPECT_EQ(refused.result, 0);
    EXPECT_TRUE(refused.errDiag.startsWith(L("Codice non valido"))) << refused.errDiag.toStdString();
}

} // namespace
