// The balances by budget code of a small year: two revenue chapters of one unit and one of another,
// three expenditure chapters in two units (one chapter with an article of earlier years carrying a
// residue), posted and pending variations, commitments and assessments with their orders, annulled and
// unconfirmed movements that count for nothing, and a harmonised classification of the units.

#include "database/budget/preparation/tests/PreparationDbFixture.h"
#include "database/budget/variations/BudgetVariationsDatabase.h"
#include "database/engine/Call.h"
#include "database/engine/Sql.h"

#include <gtest/gtest.h>

using namespace corvan;
using namespace corvan::db;

namespace
{

// Decodes the literal as UTF-8, so the accented Italian diagnostics such as "è" further down
// compare equal to the text the call returns.
QString L(const char* s)
{
    return QString::fromUtf8(s);
}

// The residues hang on kYear - 1 and kYear - 2, but the expected rows and the annulment,
// resolution and reversal dates spell out 2040 and 2041, so a change here has to be carried into
// those strings too.
constexpr int kYear = 2041;

// One row of CFCAPITOLIPEG. The two unit codes are independent: C.E1 and C.E3 are different units
// in ueb but share H.E1 in ueb118, which is what the harmonised print reads its codes from.
struct Chapter {
    int id, year;
    const char* app;
    int cap, art;
    const char* ueb;
    const char* ueb118;
    const char* tit;
    const char* cat; // category (revenue) or function (expenditure)
    const char* ris; // resource (revenue) or service (expenditure)
    const char* in; // intervention (expenditure)
    // The current amount is initial + up - down: chapter 100/1 of revenue gives 100000 + 20000 -
    // 5000 = 115000, shown with a net variation of 15000.
    qint64 initial, up, down;
};

// The arguments of a call: year, side, four ranges, kind, pending variations, residues.
struct Args {
    // Everything is held as text, as the call takes it, so a test can also pass an empty year or a
    // side that does not exist. The defaults are a valid request on their own.
    QString year = QString::number(kYear), app = L("S");
    // Four from/to pairs: level k, counted from 0, has its lower bound at 2k and its upper bound
    // at 2k + 1. An empty string leaves that end open.
    QStringList ranges = QStringList(8, QString());
    // Kind is "1" for the summary by unit or "2" for one row per chapter; pending is "1" to count
    // unposted variations or "2" to leave them out; residues are "S" or "N", and "S" is accepted
    // with kind "2" only.
    QString kind = L("2"), pending = L("2"), residues = L("N");
};

class CodeBalancesDb : public corvan::db::testing::PreparationDb
{
protected:
    // This static method hides the one of the base fixture, so the base set-up has to be called by
    // name before the variations database is registered.
    static void SetUpTestSuite()
    {
        PreparationDb::SetUpTestSuite();
        RegisterBudgetVariationsDatabase();
    }

    void SetUp() override
    {
        PreparationDb::SetUp();
        // The year's initial amounts add up to 220000 for revenue and 160000 for expenditure, the
        // totals the session test checks. Chapter 500/1 appears under three ids, one per year,
        // because each year has its own row.
        for (const Chapter& c : std::vector<Chapter> {
                 { 91001, kYear, "E", 100, 1, "C.E1", "H.E1", "1", "01", "0010", nullptr, 100000, 20000,
                     5000 },
                 { 91002, kYear, "E", 101, 1, "C.E1", "H.E1", "1", "01", "0010", nullptr, 50000, 0, 0 },
                 { 91003, kYear, "E", 300, 1, "C.E3", "H.E1", "3", "02", "0200", nullptr, 70000, 0, 0 },
                 { 91010, kYear, "S", 500, 1, "C.S1", "H.S1", "1", "01", "02", "03", 80000, 10000, 0 },
                 { 91011, kYear, "S", 500, 2, "C.S1", "H.S1", "1", "01", "02", "03", 20000, 0, 0 },
                 { 91012, kYear, "S", 900, 1, "C.S2", "H.S2", "2", "01", "05", "01", 60000, 0, 0 },
                 { 91020, kYear - 1, "S", 500, 1, "C.S1", "H.S1", "1", "01", "02", "03", 70000, 0, 0 },
                 { 91021, kYear - 2, "S", 500, 1, "C.S1", "H.S1", "1", "01", "02", "03", 10000, 0, 0 },
             }) {
            // The side decides the column: cat goes to CODCAT or CODFNZ and ris to CODRIS or
            // CODSER. The column of the other side is stored as NULL, not as an empty string.
            const bool revenue = *c.app == 'E';
            exec(L("INSERT INTO CFCAPITOLIPEG (IDCAPITOLO, ESER, APP, CAP, ART, UEB, UEB118, CODTIT, CODCAT, "
                   "CODFNZ, CODRIS, CODSER, CODINT, "
                   "STANZINI, VARAUM, VARDIM, TMSLOCK) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                   "?, 'T')"),
                { c.id, c.year, L(c.app), c.cap, c.art, L(c.ueb), L(c.ueb118), L(c.tit),
                    revenue ? QVariant(L(c.cat)) : QVariant(), revenue ? QVariant() : QVariant(L(c.cat)),
                    revenue ? QVariant(L(c.ris)) : QVariant(), revenue ? QVariant() : QVariant(L(c.ris)),
                    c.in ? QVariant(L(c.in)) : QVariant(), c.initial, c.up, c.down });
        }
        // One language is filled in, so the print is expected to return this text followed by
        // three bare language separators.
        exec(L("INSERT INTO CFANAGRAFICACAPITOLI (APP, CAP, ART, ID, DESANAGRCAP) VALUES ('S', 500, 1, "
               "'S500-1', 'Manutenzione strade')"));
        // Two languages are filled in here, which gives "Ragioneria", separator, "Buchhaltung" and
        // two more separators. Chapter 900/1 gets no centre and so covers the case of a NULL
        // description.
        exec(L("INSERT INTO CFDESCENTRIRESP (NUMCDR, DESCDR, DESCDR__1) VALUES (9101, 'Ragioneria', "
               "'Buchhaltung')"));
        exec(L("INSERT INTO CFCENTRIRESPONSABILITA (CODCDR, NUMCDR) VALUES (9101, 9101)"));
        // the same chapter in every year: its residues follow it
        exec(L("UPDATE CFCAPITOLIPEG SET CODCDR = 9101 WHERE IDCAPITOLO IN (91010, 91020, 91021)"));
        // title 2 of expenditure is of services on behalf of others
        exec(L("DELETE FROM CFTITOLI WHERE APP = 'S' AND CODTIT IN ('1', '2')"));
        exec(L("INSERT INTO CFTITOLI (APP, CODTIT, DESTIT, SERVCONTOTERZI) VALUES ('S', '1', 'Spese "
               "correnti', 'N'), "
               "('S', '2', 'Servizi per conto di terzi', 'S')"));
        // commitments of the year (one annulled), paid in part: one order annulled, one of a generation
        // not yet confirmed
        exec(L("INSERT INTO CFIMPEGNI (IDIMP, ESER, NUMIMP, IDCAPITOLO, IMPINI, DTAANN) VALUES "
               "(92001, ?, 1, 91010, 30000, NULL), (92002, ?, 2, 91010, 5000, '2041-02-01'), (92003, ?, 3, "
               "91011, 8000, NULL)"),
            { kYear, kYear, kYear });
        // Of the three orders on commitment 92001 the first alone counts: 12000 issued and 30000 -
        // 12000 = 18000 left to order. If the annulled 1000 or the unconfirmed 500 slipped in,
        // both figures would move.
        exec(L("INSERT INTO CFMANDATI (IDMAND, ESER, NUMMAND, IDIMP, IDCAPITOLO, IMPINI, DTAANN, CODSESGEN) "
               "VALUES "
               "(93001, ?, 1, 92001, 91010, 12000, NULL, NULL), (93002, ?, 2, 92001, 91010, 1000, "
               "'2041-03-01', NULL), "
               "(93003, ?, 3, 92001, 91010, 500, NULL, 777)"),
            { kYear, kYear, kYear });
        // the year before left 40000 - 15000 to pay, of which the year pays 10000; two years before
        // left nothing
        exec(L("INSERT INTO CFIMPEGNI (IDIMP, ESER, NUMIMP, IDCAPITOLO, IMPINI) VALUES (92010, ?, 1, 91020, "
               "40000), (92020, ?, 1, 91021, 5000)"),
            { kYear - 1, kYear - 2 });
        // Order 93011 belongs to this year but pays a commitment of the year before, on chapter
        // 91020. Its 10000 must therefore show in the 2040 row and stay out of the 12000 issued on
        // the 2041 row of the same chapter.
        exec(L("INSERT INTO CFMANDATI (IDMAND, ESER, NUMMAND, IDIMP, IDCAPITOLO, IMPINI) VALUES "
               "(93010, ?, 1, 92010, 91020, 15000), (93011, ?, 4, 92010, 91020, 10000), (93020, ?, 1, 92020, "
               "91021, 5000)"),
            { kYear - 1, kYear, kYear - 2 });
        // Leaves 115000 - 60000 = 55000 still to assess on chapter 100/1, while 101/1 has no
        // assessment at all.
        exec(L("INSERT INTO CFACCERTAMENTI (IDACC, ESER, NUMACC, IDCAPITOLO, IMPINI) VALUES (94001, ?, 1, "
               "91001, 60000)"),
            { kYear });
        // an order without an assessment counts on its own chapter
        exec(L("INSERT INTO CFREVERSALI (IDREV, ESER, NUMREV, IDACC, IDCAPITOLO, IMPINI) VALUES (95001, ?, "
               "1, 94001, 91001, 25000), (95002, ?, 2, NULL, 91002, 4000)"),
            { kYear, kYear });
        // budget variations: pending (counts when asked), posted (already in VARAUM) and reversed
        exec(L("INSERT INTO CFVARBIL (IDVARBIL, ESER, NUMVARBIL, APP, UEB, IDCAPITOLO, VARAUM, VARDIM, "
               "DTADELIBERA, DTASTORNO) VALUES "
               "(96001, ?, 1, 'S', 'C.S1', 91010, 3000, 0, NULL, NULL), (96002, ?, 2, 'S', 'C.S1', 91010, "
               "999, 0, '2041-04-01', NULL), "
               "(96003, ?, 3, 'S', 'C.S1', 91011, 777, 0, NULL, '2041-05-01')"),
            { kYear, kYear, kYear });
        // the harmonised classification of the units
        const struct {
            int id;
            const char* app;
            const char* kind;
            int code;
            const char* des;
        } levels[] = { { 90001, "E", "TITOLO", 1, "Entrate tributarie" },
            { 90002, "E", "TIPOLOGIA", 101, "Imposte e tasse" },
            { 90003, "E", "CATEGORIA", 6, "Addizionale" },
            { 90010, "S", "MISSIONE", 1, "Servizi istituzionali" },
            { 90011, "S", "PROGRAMMA", 3, "Gestione finanziaria" },
            { 90012, "S", "TITOLO", 1, "Spese correnti" },
            { 90013, "S", "MACROAGGREGATO", 103, "Beni e servizi" },
            { 90014, "S", "TITOLO", 2, "Spese in conto capitale" },
            { 90015, "S", "MACROAGGREGATO", 202, "Investimenti" } };
        for (const auto& l : levels)
            exec(L("INSERT INTO CFCLASSIF118 (ID, APP, TIPO, CODICE, DES) VALUES (?, ?, ?, ?, ?)"),
                { l.id, L(l.app), L(l.kind), l.code, L(l.des) });
        // The four ids point to the levels inserted above, from first to last, and the codes of
        // those levels make up the printed classification: H.S2 reads 1.3.2.202. Revenue has three
        // levels, so its last id is NULL and H.E1 reads 1.101.6.
        exec(L("INSERT INTO CFANAGRAFICAUEB118 (UEB118, APP, IDCLASS1, IDCLASS2, IDCLASS3, IDCLASS4) VALUES "
               "('H.E1', 'E', 90001, 90002, 90003, NULL), ('H.S1', 'S', 90010, 90011, 90012, 90013), "
               "('H.S2', 'S', 90010, 90011, 90014, 90015)"));
    }

    // Runs the plain or the harmonised print, which take the same arguments. A session of 0 stands
    // for the fixture's own session; the printed rows are not returned but left in CFSALDICODMEC
    // under that session's code.
    CallResult print(const Args& a, qint64 session = 0, bool harmonised = false)
    {
        QStringList args { a.year, a.app };
        // The order is positional: year and side at 0 and 1, the ranges at 2 to 9, then kind,
        // pending and residues, the session at 13, and two "?" placeholders at 14 and 15 whose
        // values come back in the result.
        args << a.ranges << a.kind << a.pending << a.residues
             << QString::number(session ? session : body->sessionCode()) << L("?") << L("?");
        return ExecuteCall(body->connection(), body->bodyUser(), L("PKCONTSTAMPA"),
            harmonised ? L("fnVwPRNSaldiCodMec118") : L("fnVwPRNSaldiCodMec"), args);
    }

    // The session's rows in ID order: "ESER UEB CAP/ART codes|amounts", revenue or expenditure columns.
    QStringList rows(const QString& app, qint64 session = 0)
    {
        const bool revenue = app == L("E");
        // The literal NULL pads revenue to four code columns, so the amounts start at column 8 on
        // both sides and the loops below need no case of their own.
        const QString codes
            = revenue ? L("CODTIT, CODCAT, CODRIS, NULL") : L("CODTIT, CODFNZ, CODSER, CODINT");
        const QString amounts = revenue ? L("ACCERTATO, DISPATT, REVEMESSE, DISPREV")
                                        : L("IMPEGNATO, DISPATT, MANDEMESSI, DISPMAND");
        QSqlQuery q
            = SqlRunner(body->connection())
                  .query(L("SELECT ESER, UEB, CAP, ART, ") + codes + L(", STANZINI, VARIAZIONI, ATTUALE, ")
                          + amounts + L(" FROM CFSALDICODMEC WHERE CODSES = ? ORDER BY ID"),
                      { session ? session : body->sessionCode() });
        // Missing codes are dropped from the dotted list, so revenue shows three parts, whereas a
        // missing amount prints as "-" to keep its place and to stay distinct from a real 0. A row
        // without a chapter, as in the summary, also prints "-".
        QStringList out;
        while (q.next()) {
            QStringList codeList, amountList;
            for (int i = 4; i < 8; ++i)
                if (!q.value(i).isNull())
                    codeList << q.value(i).toString();
            for (int i = 8; i < 15; ++i)
                amountList << (q.value(i).isNull() ? L("-") : q.value(i).toString());
            const QString chapter
                = q.value(2).isNull() ? L("-") : q.value(2).toString() + L("/") + q.value(3).toString();
            out << QStringLiteral("%1 %2 %3 %4|%5")
                       .arg(q.value(0).toString(), q.value(1).toString(), chapter, codeList.join(L(".")),
                           amountList.join(L(" ")));
        }
        return out;
    }
    qint64 rowCount(qint64 session)
    {
        return count(L("SELECT COUNT(*) FROM CFSALDICODMEC WHERE CODSES = ?"), { session });
    }
};

// The 2040 row starts from the residue, 40000 - 15000 = 25000, and not from the 70000 initially
// set on that chapter; the year's order of 10000 leaves 15000. The chapter of 2039 was paid in
// full and must give no row.
TEST_F(CodeBalancesDb, DetailedExpenditureWithResiduesOfEarlierYears)
{
    Args a;
    a.residues = L("S");
    const CallResult r = print(a);
    ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
    // initial, variations, current, committed, available, orders issued, left to order
    EXPECT_EQ(rows(L("S")),
        (QStringList {
            L("2040 C.S1 500/1 1.01.02.03|25000 0 25000 25000 0 10000 15000"),
            L("2041 C.S1 500/1 1.01.02.03|80000 10000 90000 30000 60000 12000 18000"),
            L("2041 C.S1 500/2 1.01.02.03|20000 0 20000 8000 12000 0 8000"),
            L("2041 C.S2 900/1 2.01.05.01|60000 0 60000 0 60000 0 0"),
        }));
    // Position 14 is the first "?" placeholder and brings back the number of rows written.
    EXPECT_EQ(r.values.at(14), L("4"));
    // The year is part of the condition because chapter 500/1 also has a 2040 row in this print.
    EXPECT_EQ(value(L("SELECT DESANAGRCAP FROM CFSALDICODMEC WHERE CODSES = ? AND ESER = ? AND CAP = 500 AND "
                      "ART = 1"),
                  { body->sessionCode(), kYear }),
        L("Manutenzione strade") + LangSeparator + LangSeparator + LangSeparator);
    // the centre's description and whether the title is of services on behalf of others
    EXPECT_EQ(
        value(L("SELECT COALESCE(CDR, '-') || '/' || SERVCONTOTERZI FROM CFSALDICODMEC WHERE CODSES = ? "
                "AND ESER = ? AND CAP = 500 AND ART = 1"),
            { body->sessionCode(), kYear }),
        L("Ragioneria") + LangSeparator + L("Buchhaltung") + LangSeparator + LangSeparator + L("/N"));
    // COALESCE is needed because joining a NULL centre to text would make the whole value NULL in
    // SQL and hide the flag being checked.
    EXPECT_EQ(value(L("SELECT COALESCE(CDR, '-') || '/' || SERVCONTOTERZI FROM CFSALDICODMEC WHERE CODSES = "
                      "? AND CAP = 900"),
                  { body->sessionCode() }),
        L("-/S"));
    // An expenditure print must leave the revenue column empty, and the plain classification must
    // mark its rows 'N'.
    EXPECT_EQ(value(L("SELECT COUNT(*) FROM CFSALDICODMEC WHERE CODSES = ? AND (ACCERTATO IS NOT NULL OR "
                      "FLDLGS118 <> 'N')"),
                  { body->sessionCode() }),
        L("0"));

    // without residues only the year's chapters
    a.residues = L("N");
    // The second print replaces the four rows of the first, so the 2040 row has to be gone.
    ASSERT_EQ(print(a).result, 1);
    EXPECT_EQ(rows(L("S")).size(), 3);
}

// Articles 500/1 and 500/2 merge into one row for C.S1: 80000 + 20000 initial, 30000 + 8000
// committed, and 110000 - 38000 = 72000 available.
TEST_F(CodeBalancesDb, SummarySumsTheChaptersOfAUnitAndCountsPendingVariationsWhenAsked)
{
    Args a;
    a.kind = L("1");
    ASSERT_EQ(print(a).result, 1);
    EXPECT_EQ(rows(L("S")),
        (QStringList {
            L("2041 C.S1 - 1.01.02.03|100000 10000 110000 38000 72000 12000 26000"),
            L("2041 C.S2 - 2.01.05.01|60000 0 60000 0 60000 0 0"),
        }));
    // only the pending variation counts: the posted one is in the chapter already, the reversed one is void
    a.pending = L("1");
    // The pending 3000 raises the variations from 10000 to 13000, and with them the current and
    // available amounts; commitments and orders stay as they were. Adding the posted 999 or the
    // reversed 777 would show up in the same three figures.
    ASSERT_EQ(print(a).result, 1);
    EXPECT_EQ(rows(L("S")).value(0), L("2041 C.S1 - 1.01.02.03|100000 13000 113000 38000 75000 12000 26000"));
}

// Chapter 101/1 has an order of 4000 without an assessment, so what is left to collect is 0 - 4000
// = -4000. The negative amount is expected and must not be cut to zero.
TEST_F(CodeBalancesDb, RevenueHasItsOwnColumns)
{
    Args a;
    a.app = L("E");
    ASSERT_EQ(print(a).result, 1);
    EXPECT_EQ(rows(L("E")),
        (QStringList {
            L("2041 C.E1 100/1 1.01.0010|100000 15000 115000 60000 55000 25000 35000"),
            L("2041 C.E1 101/1 1.01.0010|50000 0 50000 0 50000 4000 -4000"),
            L("2041 C.E3 300/1 3.02.0200|70000 0 70000 0 70000 0 0"),
        }));
    EXPECT_EQ(count(L("SELECT COUNT(*) FROM CFSALDICODMEC WHERE CODSES = ? AND (IMPEGNATO IS NOT NULL OR "
                      "MANDEMESSI IS NOT NULL "
                      "OR DISPMAND IS NOT NULL OR CODFNZ IS NOT NULL)"),
                  { body->sessionCode() }),
        0);
}

// Codes compare by number, not by text: "200" finds the stored "0200" and "0003" finds "03".
// Bounds are inclusive, and either may be left open.
TEST_F(CodeBalancesDb, RangesOfLevelsKeepTheChaptersWithin)
{
    const struct {
        const char* app;
        int level; // 0 to 3
        const char* from;
        const char* to;
        QStringList chapters;
    } cases[] = {
        { "S", 0, "2", "", { L("900/1") } },
        { "S", 0, "", "1", { L("500/1"), L("500/2") } },
        { "S", 2, "3", "5", { L("900/1") } },
        { "S", 3, "0003", "0003", { L("500/1"), L("500/2") } },
        { "S", 1, "2", "9", {} },
        { "E", 2, "200", "200", { L("300/1") } },
        { "E", 1, "1", "1", { L("100/1"), L("101/1") } },
    };
    for (const auto& k : cases) {
        Args a;
        a.app = L(k.app);
        a.ranges[2 * k.level] = L(k.from);
        a.ranges[2 * k.level + 1] = L(k.to);
        const CallResult r = print(a);
        // Finding no chapter is still a success: the functions from 2 to 9 match nothing, yet the
        // call returns 1 and the list is empty.
        ASSERT_EQ(r.result, 1) << k.app << k.level << r.errDiag.toStdString();
        QStringList chapters;
        for (const QString& row : rows(a.app))
            chapters << row.section(QLatin1Char(' '), 2, 2);
        EXPECT_EQ(chapters, k.chapters) << k.app << " level " << k.level << " " << k.from << "-" << k.to;
    }
}

// Rows are still labelled with the ordinary unit code, while the codes after it come from the
// harmonised classification. The amounts are those of the plain summary.
TEST_F(CodeBalancesDb, HarmonisedClassificationTakesTheUnitsCodes)
{
    Args a;
    a.kind = L("1");
    ASSERT_EQ(print(a, 0, true).result, 1);
    EXPECT_EQ(rows(L("S")),
        (QStringList {
            L("2041 C.S1 - 1.3.1.103|100000 10000 110000 38000 72000 12000 26000"),
            L("2041 C.S2 - 1.3.2.202|60000 0 60000 0 60000 0 0"),
        }));
    EXPECT_EQ(count(L("SELECT COUNT(*) FROM CFSALDICODMEC WHERE CODSES = ? AND FLDLGS118 = 'S'"),
                  { body->sessionCode() }),
        2);
    // the macro-aggregate limits the harmonised codes, not the old interventions
    a.ranges[6] = a.ranges[7] = L("202");
    ASSERT_EQ(print(a, 0, true).result, 1);
    EXPECT_EQ(rows(L("S")).size(), 1);
    EXPECT_TRUE(rows(L("S")).value(0).startsWith(L("2041 C.S2")));

    // Kind keeps its default, so this is a detailed print: all three revenue chapters fall under
    // H.E1 and typology 101 keeps them all, even though their own categories are 01 and 02.
    Args e;
    e.app = L("E");
    e.ranges[2] = e.ranges[3] = L("101");
    ASSERT_EQ(print(e, 0, true).result, 1);
    EXPECT_EQ(rows(L("E")).size(), 3);
    EXPECT_TRUE(rows(L("E")).value(0).contains(L(" 1.101.6|")));
}

// Each case starts from valid defaults and spoils one thing, so the diagnostic can be tied to it.
// The message names the level as the side calls it, such as Servizio for the third level of
// expenditure.
TEST_F(CodeBalancesDb, WrongInputsAreRefusedAndKeepTheEarlierRows)
{
    ASSERT_EQ(print(Args {}).result, 1);
    const qint64 before = rowCount(body->sessionCode());
    // Without rows from a good print, the closing comparison would hold trivially as 0 against 0.
    ASSERT_GT(before, 0);
    const struct {
        Args args;
        const char* diag;
    } cases[] = {
        { [] {
             Args a;
             a.year.clear();
             return a;
         }(),
            "L'esercizio è obbligatorio." },
        { [] {
             Args a;
             a.app = L("X");
             return a;
         }(),
            "Indicare 'E' (entrata) o 'S' (spesa)." },
        { [] {
             Args a;
             a.kind = L("3");
             return a;
         }(),
            "Tipo di stampa non valido: '1' sintetica o '2' dettagliata." },
        { [] {
             Args a;
             a.pending = L("0");
             return a;
         }(),
            "Indicare '1' per considerare le variazioni non ancora approvate, '2' altrimenti." },
        { [] {
             Args a;
             a.residues = L("X");
             return a;
         }(),
            "Indicare 'S' o 'N' per i residui." },
        { [] {
             // Each of these two values is accepted by itself; it is the pair that is refused.
             Args a;
             a.kind = L("1");
             a.residues = L("S");
             return a;
         }(),
            "I residui si considerano solo nella stampa dettagliata." },
        { [] {
             Args a;
             a.ranges[0] = L("A");
             return a;
         }(),
            "Codice non valido per Titolo: 'A'." },
        { [] {
             // Five digits are too many, while a padded four-digit code such as "0003" is accepted
             // in the range test.
             Args a;
             a.ranges[4] = L("12345");
             return a;
         }(),
            "Codice non valido per Servizio: '12345'." },
        { [] {
             Args a;
             a.ranges[2] = L("5");
             a.ranges[3] = L("4");
             return a;
         }(),
            "Funzione: il codice iniziale è maggiore di quello finale." },
        { [] {
             Args a;
             // Filling just the upper bound of the fourth level is enough for revenue to be
             // refused.
             a.app = L("E");
             a.ranges[7] = L("1");
             return a;
         }(),
            "Le entrate non hanno il quarto livello della classificazione." },
    };
    for (const auto& k : cases) {
        const CallResult r = print(k.args);
        EXPECT_EQ(r.result, 0) << k.diag;
        EXPECT_EQ(r.errDiag, L(k.diag));
    }
    EXPECT_EQ(rowCount(body->sessionCode()), before);
}

// The two sessions print opposite sides, so rows leaking from one to the other would change the
// sums as well as the counts.
TEST_F(CodeBalancesDb, EachSessionHasItsOwnRowsUntilItsViewsAreDropped)
{
    const qint64 mine = body->sessionCode();
    const qint64 other = body->openSession(L("ADMIN"), L("ALTRO"));
    Args spending;
    Args revenue;
    revenue.app = L("E");
    ASSERT_EQ(print(spending, mine).result, 1);
    ASSERT_EQ(print(revenue, other).result, 1);
    // a second print replaces the session's rows instead of adding to them
    ASSERT_EQ(print(spending, mine).result, 1);
    EXPECT_EQ(rows(L("S"), mine).size(), 3);
    // Had the second print added to the first, this would be 320000 instead of 160000.
    EXPECT_EQ(count(L("SELECT SUM(STANZINI) FROM CFSALDICODMEC WHERE CODSES = ?"), { mine }), 160000);
    EXPECT_EQ(rows(L("E"), other).size(), 3);
    EXPECT_EQ(count(L("SELECT SUM(STANZINI) FROM CFSALDICODMEC WHERE CODSES = ?"), { other }), 220000);

    // The session is passed as an argument, and dropping its views must clear its rows while the
    // three of the other session remain.
    const CallResult dropped = ExecuteCall(
        body->connection(), body->bodyUser(), L("pkUtilityCont"), L("fnDropVw"), { QString::number(mine) });
    ASSERT_EQ(dropped.result, 1) << dropped.errDiag.toStdString();
    EXPECT_EQ(rowCount(mine), 0);
    EXPECT_EQ(rowCount(other), 3);
}

} // namespace
