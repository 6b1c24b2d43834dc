// The quota chapters assigned in bulk and carried into the next year, the payment orders of the
// instalments falling due and the yearly figures of the prints.

#include "database/economic/journal/tests/MovementEntriesCheck.h"
#include "database/loans/tests/LoansDbFixture.h"
#include "testing/RacingCalls.h"

using namespace corvan;
using namespace corvan::db;
using namespace corvan::db::testing;

namespace {

// P1: 1000,00 at 4 % from 01/01/2025 over 2 years, 2 a year: instalments 2 (01/01/2026) and 3
// (01/07/2026) fall due in the current year.
class LoansOrdersDb : public LoansDb {
protected:
    // The four instalments fall one in 2025, two in 2026 and one in 2027, so a test for 2026 has a
    // neighbour on each side that must stay untouched.
    void SetUp() override
    {
        LoansDb::SetUp();
        ASSERT_EQ(loan(S("P1"), "1000,00", "4", "2", "01/01/2025", "15/12/2024").result, 1);
        ASSERT_EQ(plan(S("P1"), S("2")).result, 1);
        // A chapter of 2027 for the duplication to find: the fourth instalment must move onto 9801
        // and not keep 9701, which belongs to 2026.
        insert(S("CFCAPITOLIPEG"), {{S("IDCAPITOLO"), 9801}, {S("ESER"), 2027}, {S("APP"), S("S")}, {S("CAP"), 9701}, {S("ART"), 1}});
    }
    // "Assegna/Cancella" for one loan: the eight parts as flag and value.
    CallResult assign(const QString& year, const QStringList& parts, const QString& position = S("P1"))
    {
        // The position, the year, the sixteen values of the eight parts and the session make
        // nineteen arguments.
        return call(kMu, S("fnMUMandMutuiAssegnaCI"), QStringList{position, year} + parts + QStringList{kSes});
    }
    // A null pointer and an empty text mean different things. Null sends "N" and leaves the part
    // as it is; "" sends "S" with no value and clears it. The arguments fill the first four parts,
    // chapters of capital and interest and then their commitments; the other four are left alone.
    static QStringList parts(const char* capChapter, const char* intChapter, const char* capImp, const char* intImp)
    {
        const auto part = [](const char* v) { return v ? QStringList{S("S"), S(v)} : QStringList{S("N"), QString()}; };
        return part(capChapter) + part(intChapter) + part(capImp) + part(intImp) + part(nullptr) + part(nullptr) + part(nullptr) + part(nullptr);
    }
    QString quotas()
    {
        // Gives one entry per instalment: number, chapter/commitment of the capital, and how many
        // interest rows it has. "2 9701/101 1" is instalment 2 on chapter 9701 and commitment 101
        // with one interest row.
        return rows(S("SELECT p.NUMRATA, COALESCE(CAST(p.IDCAPQUOTACAPIT AS VARCHAR(10)), '-') || '/' || COALESCE(CAST(p.IDIMPQUOTACAPIT AS VARCHAR(10)), '-'), "
                      "(SELECT COUNT(*) FROM MUMANDMUTUI m WHERE m.POSIZIONE = p.POSIZIONE AND m.NUMRATA = p.NUMRATA) FROM MUPIANIAMMORT p "
                      "WHERE p.POSIZIONE = 'P1' ORDER BY 1"));
    }
    std::vector<QString> workRows()
    {
        std::vector<QString> ids;
        // Only the rows of the body's own session are read. The order by id lets a test address a
        // row as the first or the last.
        QSqlQuery q = SqlRunner(body->connection()).query(S("SELECT IDDISPONIB FROM MUDISPONIBMAND WHERE CODSES = ? ORDER BY IDDISPONIB"), {body->sessionCode()});
        while (q.next())
            ids.push_back(q.value(0).toString());
        return ids;
    }
    void choose(const std::vector<QString>& ids)
    {
        // The order matters: the earlier choice is reset, the wanted rows are chosen, and the
        // check runs last because it works on the chosen rows. An ASSERT failing here leaves only
        // this helper, so the calling test goes on.
        ASSERT_EQ(call(kMu, S("fnMUDisponibMandDesel"), {S("N"), kSes}).result, 1);
        for (const QString& id : ids)
            ASSERT_EQ(call(kMu, S("fnMUDisponibMandSel"), {id, kSes}).result, 1);
        const CallResult r = call(kMu, S("fnMUControlloDisponib"), {kSes, S("?")});
        ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
    }
};

TEST_F(LoansOrdersDb, TheBulkAssignmentTouchesTheYearsInstalmentsOnly)
{
    ASSERT_EQ(assign(S("2026"), parts("9701", "9701", "101", nullptr)).result, 1);
    // Instalments 1 and 4 fall in 2025 and 2027 and stay empty. Instalments 2 and 3 get the
    // capital chapter with its commitment, and the interest chapter gives each of them its
    // interest row.
    EXPECT_EQ(quotas(), S("1 -/- 0 | 2 9701/101 1 | 3 9701/101 1 | 4 -/- 0"));
    EXPECT_EQ(value(S("SELECT IMPCAPQUOTAINTER FROM MUMANDMUTUI WHERE NUMRATA = 2")),
              value(S("SELECT IMPQUOTAINTER FROM MUPIANIAMMORT WHERE POSIZIONE = 'P1' AND NUMRATA = 2")))
        << "a new interest assignment pays the whole quota";
    // "Cancella" sends "S" with an empty value; "N" leaves the part alone
    ASSERT_EQ(assign(S("2026"), parts(nullptr, nullptr, "", nullptr)).result, 1);
    EXPECT_EQ(quotas(), S("1 -/- 0 | 2 9701/- 1 | 3 9701/- 1 | 4 -/- 0"));
    // Clearing the interest chapter removes the interest row itself, so the last number goes from
    // 1 to 0, while the capital chapter beside it stays.
    ASSERT_EQ(assign(S("2026"), parts(nullptr, "", nullptr, nullptr)).result, 1);
    EXPECT_EQ(quotas(), S("1 -/- 0 | 2 9701/- 0 | 3 9701/- 0 | 4 -/- 0"));
    // The calls run while this array is being built, and the loop only reads their results. Each
    // differs from an accepted call in one respect, apart from the last, which sends five values
    // in place of nineteen.
    const struct {
        const char* name;
        CallResult r;
    } refused[] = {{"a chapter of another year", assign(S("2027"), parts("9701", nullptr, nullptr, nullptr))},
                   {"a commitment of a later year", assign(S("2025"), parts(nullptr, nullptr, "101", nullptr))},
                   {"an unknown loan", assign(S("2026"), parts("9701", nullptr, nullptr, nullptr), S("NONE"))},
                   {"nineteen values", call(kMu, S("fnMUMandMutuiAssegnaCI"), {S("P1"), S("2026"), S("S"), S("9701"), kSes})}};
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.r.result, 0);
    }
}

// "N" carries the year's links onto the next year's instalments, on the next year's chapter and
// without commitments; "C" removes the next year's links. Both need the loan table held.
TEST_F(LoansOrdersDb, TheDuplicationCarriesOrRemovesTheNextYearsLinks)
{
    ASSERT_EQ(assign(S("2026"), parts("9701", "9701", "101", "102")).result, 1);
    EXPECT_EQ(call(kMu, S("fnMUMandMutuiDuplicaCap"), {S("2026"), S("N"), kSes}).result, 0) << "the loan table is not held";
    ASSERT_EQ(call(S("pkUtilityCont"), S("fnRLkTab"), {S("MUAnagrMutui"), kSes}).result, 1);
    ASSERT_EQ(call(kMu, S("fnMUMandMutuiDuplicaCap"), {S("2026"), S("N"), kSes}).result, 1);
    // Only instalment 4 falls in 2027. It gets the chapter of that year and an interest row but no
    // commitment, although both commitments were set on the instalments of 2026.
    EXPECT_EQ(quotas(), S("1 -/- 0 | 2 9701/101 1 | 3 9701/101 1 | 4 9801/- 1"));
    EXPECT_EQ(value(S("SELECT IDCAPQUOTAINTER || ' ' || COALESCE(CAST(IDIMPQUOTAINTER AS VARCHAR(10)), '-') FROM MUMANDMUTUI WHERE NUMRATA = 4")),
              S("9801 -"));
    EXPECT_EQ(value(S("SELECT IMPCAPQUOTAINTER FROM MUMANDMUTUI WHERE NUMRATA = 4")),
              value(S("SELECT IMPQUOTAINTER FROM MUPIANIAMMORT WHERE POSIZIONE = 'P1' AND NUMRATA = 4")))
        << "the interest of the next instalment, whole";
    // The year passed is again the one being carried from: 2026 with "C" clears the links of 2027
    // and leaves those of 2026.
    ASSERT_EQ(call(kMu, S("fnMUMandMutuiDuplicaCap"), {S("2026"), S("C"), kSes}).result, 1);
    EXPECT_EQ(quotas(), S("1 -/- 0 | 2 9701/101 1 | 3 9701/101 1 | 4 -/- 0"));
    EXPECT_EQ(call(kMu, S("fnMUMandMutuiDuplicaCap"), {S("2026"), S("X"), kSes}).result, 0);
}

TEST_F(LoansOrdersDb, OneOrderPerCoveredQuotaAllOrNothing)
{
    ASSERT_EQ(assign(S("2026"), parts("9701", "9701", "101", "102")).result, 1);
    ASSERT_EQ(call(kMu, S("fnMUDisponibMandIns"), {kSes}).result, 1);
    const std::vector<QString> ids = workRows();
    // An ASSERT, because the rows are used through ids.back() next and an empty vector would make
    // that undefined.
    ASSERT_EQ(ids.size(), 4u) << "capital and interest of instalments 2 and 3";
    // one quota without a commitment is not covered, and no order is generated at all
    SqlRunner sql(body->connection());
    // The commitment is taken away in the work row only, not in the loan's own links, so preparing
    // the rows again further down brings it back.
    sql.exec(S("UPDATE MUDISPONIBMAND SET IDIMP = NULL WHERE IDDISPONIB = ?"), {ids.back()});
    choose(ids);
    // The check still succeeds with an uncovered row. It marks the three covered ones with 'S' and
    // gives the fourth a reason; it is the generation that then refuses.
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM MUDISPONIBMAND WHERE CODSES = ? AND RISDISPONIB = 'S'"), {body->sessionCode()}), S("3"));
    EXPECT_EQ(value(S("SELECT DESRISDISPONIB FROM MUDISPONIBMAND WHERE IDDISPONIB = ?"), {ids.back()}), S("IMP"));
    const QString orders = value(S("SELECT COUNT(*) FROM CFMANDATI"));
    EXPECT_EQ(call(kMu, S("fnMUGeneraMand"), {S(""), S(""), kSes, S("?"), S("?")}).result, 0);
    // Three of the four quotas were covered, so an unchanged count shows that none of them was
    // ordered on its own.
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM CFMANDATI")), orders);

    ASSERT_EQ(call(kMu, S("fnMUDisponibMandIns"), {kSes}).result, 1);
    choose(workRows());
    const CallResult r = call(kMu, S("fnMUGeneraMand"), {S("Rate mutui 2026"), S(""), kSes, S("?"), S("?")});
    ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
    // Two instalments with a capital and an interest quota each make four orders. The capital ones
    // are noted on the plan and the interest ones on the interest rows, two and two.
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM CFMANDATI")).toInt(), orders.toInt() + 4);
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM MUPIANIAMMORT WHERE IDMANDQUOTACAPIT IS NOT NULL")), S("2"));
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM MUMANDMUTUI WHERE IDMANDQUOTAINTER IS NOT NULL")), S("2"));
    // each order pays its quota to the lender's creditor
    EXPECT_EQ(rows(S("SELECT d.IDCREDDEB, d.IMPINI FROM CFDETTMANDATI d JOIN MUPIANIAMMORT p ON p.IDMANDQUOTACAPIT = d.IDMAND WHERE p.NUMRATA = 2")),
              S("%1 %2").arg(first, value(S("SELECT IMPQUOTACAPIT FROM MUPIANIAMMORT WHERE POSIZIONE = 'P1' AND NUMRATA = 2"))));
    // Index 3 is the first "?" of the generation, and its value tells the view which orders to
    // show. The view's name comes back at index 2 and is put into the SQL text, since a table name
    // cannot be bound as a parameter.
    const CallResult view = call(kMu, S("fnVwMUMandGenerati"), {r.values.value(3), kSes, S("?")});
    ASSERT_EQ(view.result, 1) << view.errDiag.toStdString();
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM %1").arg(view.values.value(2))), S("4"));
    // the quotas ordered are offered no more; the rows go with the wizard
    ASSERT_EQ(call(kMu, S("fnMUDisponibMandIns"), {kSes}).result, 1);
    EXPECT_TRUE(workRows().empty());
    ASSERT_EQ(call(kMu, S("fnMUDisponibMandDel"), {kSes}).result, 1);
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM MUDISPONIBMAND WHERE CODSES = ?"), {body->sessionCode()}), S("0"));
}

TEST_F(LoansOrdersDb, AQuotaIsChosenOnlyWithAnAmountAndOnlyBySession)
{
    // Only the capital part is assigned, so instalments 2 and 3 give one row each.
    ASSERT_EQ(assign(S("2026"), parts("9701", nullptr, "101", nullptr)).result, 1);
    ASSERT_EQ(call(kMu, S("fnMUDisponibMandIns"), {kSes}).result, 1);
    const std::vector<QString> ids = workRows();
    ASSERT_EQ(ids.size(), 2u);
    SqlRunner(body->connection()).exec(S("UPDATE MUDISPONIBMAND SET IMPMAND = 0 WHERE IDDISPONIB = ?"), {ids.front()});
    EXPECT_EQ(call(kMu, S("fnMUDisponibMandSel"), {ids.front(), kSes}).result, 0) << "nothing to pay";
    EXPECT_EQ(call(kMu, S("fnMUDisponibMandSel"), {ids.back(), kSes}, rossi).result, 0) << "another session's row";
    // Both choices were refused, so nothing is chosen and the check has nothing to work on.
    EXPECT_EQ(call(kMu, S("fnMUControlloDisponib"), {kSes, S("?")}).errDiag, S("Bisogna selezionare i movimenti dai quali generare i mandati."));
}

// The yearly figures of each loan: the year's instalments summed, the residual at its last one;
// ranges of positions compare as texts, and a quote in one changes nothing.
TEST_F(LoansOrdersDb, TheYearlyFiguresOfThePrint)
{
    // A second loan whose plan is never generated: it must not appear even when the range of
    // positions includes it.
    ASSERT_EQ(loan(S("P10")).result, 1);
    const auto print = [&](const char* posFrom, const char* posTo) {
        // The lender serves as both ends of its own range. The name of the view to read comes back
        // at index 7.
        const CallResult r = call(kMu, S("fnVwPRNElencoMutui"), {S("2025"), S("2026"), lender, lender, S(posFrom), S(posTo), kSes, S("?")});
        EXPECT_EQ(r.result, 1) << r.errDiag.toStdString();
        return rows(S("SELECT ESER, POSIZIONE, IMPRATAANNUALE, IMPQUOTACAPITANNUALE + IMPQUOTAINTERANNUALE, IMPDEBITORESANNUALE, ANNOINIZIO, ANNOFINE "
                      "FROM %1 ORDER BY ESER, IDENTEMUTUANTE, POSIZIONE")
                        .arg(r.values.value(7)));
    };
    // The plan has equal instalments, so the first one gives the yearly sum: one instalment in
    // 2025, twice that in 2026. The residual of 2026 is that of instalment 3, the last one due in
    // the year.
    const qint64 instalment = cents(S("SELECT IMPQUOTACAPIT + IMPQUOTAINTER FROM MUPIANIAMMORT WHERE POSIZIONE = 'P1' AND NUMRATA = 1"));
    const QString residual2025 = value(S("SELECT IMPDEBITORES FROM MUPIANIAMMORT WHERE POSIZIONE = 'P1' AND NUMRATA = 1"));
    const QString residual2026 = value(S("SELECT IMPDEBITORES FROM MUPIANIAMMORT WHERE POSIZIONE = 'P1' AND NUMRATA = 3"));
    // Each arg fills the lowest number still open, in every place it appears: %1 is the
    // instalment, %2 the residual of 2025, %3 the double instalment and %4 the residual of 2026.
    const QString expected = S("2025 P1 %1 %1 %2 2025 2027 | 2026 P1 %3 %3 %4 2025 2027").arg(instalment).arg(residual2025).arg(2 * instalment).arg(residual2026);
    EXPECT_EQ(print("P1", "P1"), expected);
    EXPECT_EQ(print("", ""), expected) << "P10 has no plan";
    // The quote is part of the text compared. That text sorts after "P1", so the range starts
    // beyond its end and holds nothing.
    EXPECT_EQ(print("P1' OR '1'='1", "P1"), QString());
}

// From a due date on, each instalment without a breakdown over the sibling product's centres takes the
// one of the loan's last instalment before the date, shared out on its own capital quota; instalments
// that have one keep it.
TEST_F(LoansOrdersDb, TheSiblingCentresAreCarriedFromADueDateOn)
{
    const auto breakdown = [&](int number) {
        return rows(S("SELECT d.CODCDCZORAK, d.IMPORTO FROM CFDETTFINPERCDCZORAK d JOIN CFFINPERCDCZORAK h ON h.IDFINPERCDCZORAK = d.IDFINPERCDCZORAK "
                      "WHERE h.POSIZIONE = 'P1' AND h.NUMRATA = ? ORDER BY d.CODCDCZORAK"),
                    {number});
    };
    // Instalment 1 is due before the date used below, so its breakdown is the one to carry: 100,00
    // shared as 75,00 on Z1 and 25,00 on Z2.
    insert(S("CFFINPERCDCZORAK"), {{S("IDFINPERCDCZORAK"), 8001}, {S("POSIZIONE"), S("P1")}, {S("NUMRATA"), 1}, {S("IMPORTO"), qint64(10000)},
                                   {S("INDPRC"), S("N")}});
    for (const auto& [centre, cents] : {std::pair{"Z1", qint64(7500)}, std::pair{"Z2", qint64(2500)}})
        insert(S("CFDETTFINPERCDCZORAK"), {{S("IDFINPERCDCZORAK"), 8001}, {S("CODCDCZORAK"), S(centre)}, {S("IMPORTO"), cents},
                                           {S("PRCIMPORTO"), cents == 7500 ? S("75") : S("25")}});
    // Instalment 4 falls after the date but already has a breakdown, on a centre the source does
    // not use, so an overwrite would be seen.
    insert(S("CFFINPERCDCZORAK"), {{S("IDFINPERCDCZORAK"), 8004}, {S("POSIZIONE"), S("P1")}, {S("NUMRATA"), 4}, {S("IMPORTO"), qint64(100)},
                                   {S("INDPRC"), S("N")}});
    insert(S("CFDETTFINPERCDCZORAK"), {{S("IDFINPERCDCZORAK"), 8004}, {S("CODCDCZORAK"), S("Z9")}, {S("IMPORTO"), qint64(100)}});
    EXPECT_EQ(call(kMu, S("fnDuplicaCdcZorak"), {S("01/01/2026"), kSes, S("?")}).result, 0) << "the loan table is not held";
    ASSERT_EQ(call(S("pkUtilityCont"), S("fnRLkTab"), {S("MUAnagrMutui"), kSes}).result, 1);
    const CallResult r = call(kMu, S("fnDuplicaCdcZorak"), {S("01/01/2026"), kSes, S("?")});
    ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
    // The date itself is included: instalment 2 is due exactly on 01/01/2026. Instalment 4 is not
    // counted because it keeps its own breakdown.
    EXPECT_EQ(r.values.value(2), S("2")) << "instalments 2 and 3";
    const qint64 quota = cents(S("SELECT IMPQUOTACAPIT FROM MUPIANIAMMORT WHERE POSIZIONE = 'P1' AND NUMRATA = 2"));
    // each centre its share of the quota, rounded half up
    const auto share = [quota](qint64 part) { return (2 * quota * part + 10000) / 20000; };
    // Doubling before adding half the divisor keeps the rounding in whole numbers. With a quota of
    // 10001, 7500 gives 150025000 / 20000 = 7501 and 2500 gives 50015000 / 20000 = 2500, which add
    // up to 10001 again.
    EXPECT_EQ(breakdown(2), S("Z1 %1 | Z2 %2").arg(share(7500)).arg(share(2500)));
    EXPECT_EQ(breakdown(4), S("Z9 100")) << "a breakdown of its own stays";
    EXPECT_EQ(call(kMu, S("fnDuplicaCdcZorak"), {QString(), kSes, S("?")}).result, 0) << "no due date";
}

} // namespace

namespace {

// Two sessions that prepared the same quotas generate their orders at one instant: one generation
// makes them, the other is refused in words, and each quota keeps one order.
TEST_F(LoansOrdersDb, TwoSessionsGeneratingOneInstalmentMakeOneOrder)
{
    ASSERT_EQ(assign(S("2026"), parts("9701", "9701", "101", "102")).result, 1);
    const std::vector<qint64> sessions{body->openSession(), body->openSession()};
    for (qint64 session : sessions) {
        // Both sessions prepare, choose and check before either generates. Each therefore holds a
        // covered row for the same capital quota, and only the generation can notice that the
        // other one was quicker.
        ASSERT_EQ(call(kMu, S("fnMUDisponibMandIns"), {kSes}, session).result, 1);
        QSqlQuery q = SqlRunner(body->connection()).query(S("SELECT IDDISPONIB FROM MUDISPONIBMAND WHERE CODSES = ? AND TIPO = 'C' ORDER BY IDDISPONIB"),
                                                          {session});
        // One capital row a session is enough; the interest rows stay unchosen, so a single order
        // is expected in the end.
        ASSERT_TRUE(q.next());
        ASSERT_EQ(call(kMu, S("fnMUDisponibMandSel"), {q.value(0).toString(), kSes}, session).result, 1);
        ASSERT_EQ(call(kMu, S("fnMUControlloDisponib"), {kSes, S("?")}, session).result, 1);
    }
    const QString orders = value(S("SELECT COUNT(*) FROM CFMANDATI"));
    std::vector<corvan::testing::RacingCall> calls;
    // Each call carries its session's number in place of kSes, because the two must run under
    // different sessions.
    for (qint64 session : sessions)
        calls.push_back({kMu, S("fnMUGeneraMand"), {S("Rata"), S(""), QString::number(session), S("?"), S("?")}});
    const std::vector<CallResult> results = corvan::testing::RaceCalls(*body, calls);
    int made = 0;
    for (const CallResult& r : results) {
        // A result is 1 for a generation that went through and 0 for a refused one, so the sum
        // counts the successes. Which session wins is left open.
        made += r.result;
        if (r.result != 1)
            EXPECT_TRUE(r.errDiag.contains(S("la quota ha già il suo mandato"))) << r.errDiag.toStdString();
    }
    EXPECT_EQ(made, 1);
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM CFMANDATI")).toInt(), orders.toInt() + 1);
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM MUPIANIAMMORT WHERE IDMANDQUOTACAPIT IS NOT NULL")), S("1"));
}

} // namespace

namespace {

// The demo's lending body is paid as a creditor of its own, not one of the body's suppliers.
TEST_F(LoansOrdersDb, TheDemosLenderIsACreditorOfItsOwn)
{
    EXPECT_EQ(value(S("SELECT FLTIPOSOGG || ' ' || FLCREDDEB FROM CFANAGRCREDDEB WHERE DENOMINAZIONE = 'CASSA DEPOSITI E PRESTITI SPA'")), S("G C"));
}

// With the journal on, each instalment's order has its balanced entry and the check lists none of
// its rows.
using LoansEntriesDb = WithMovementEntries<LoansOrdersDb>;

TEST_F(LoansEntriesDb, EachInstalmentsOrderHasItsBalancedEntry)
{
    linkChapters();
    ASSERT_EQ(assign(S("2026"), parts("9701", "9701", "101", "102")).result, 1);
    ASSERT_EQ(call(kMu, S("fnMUDisponibMandIns"), {kSes}).result, 1);
    choose(workRows());
    const CallResult r = call(kMu, S("fnMUGeneraMand"), {S("Rate mutui 2026"), S(""), kSes, S("?"), S("?")});
    ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
    // Capital orders are noted on the plan and interest orders on the interest rows, so both
    // columns are read. UNION drops duplicates: two quotas sharing one order would bring the count
    // below four.
    QSqlQuery q = SqlRunner(body->connection())
                      .query(S("SELECT IDMANDQUOTACAPIT FROM MUPIANIAMMORT WHERE IDMANDQUOTACAPIT IS NOT NULL UNION "
                               "SELECT IDMANDQUOTAINTER FROM MUMANDMUTUI WHERE IDMANDQUOTAINTER IS NOT NULL"));
    int orders = 0;
    while (q.next()) {
        ++orders;
        EXPECT_EQ(entriesOf(S("CFDETTMANDATI"), S("IDMAND"), q.value(0)), S("rows 1, booked 1, balanced 1, listed 0"));
    }
    // Without this count the test would pass with no order at all, since the loop would check
    // nothing.
    EXPECT_EQ(orders, 4);
}

} // namespace
