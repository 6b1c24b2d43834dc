// The numbered lists of payment orders: made at once under the lock of the lists' table, carrying the
// printed orders in no list (competence and residues by the commitment's year, withholdings and net),
// numbered one after the other in a year, and annulled last first, freeing number and orders.

#include "database/budget/structure/ChapterPosition.h"
#include "database/budget/structure/Figures.h"
#include "database/engine/Sql.h"
#include "database/expenditure/prints/ExpenditurePrintsDatabase.h"
#include "database/expenditure/tests/MovementsDbFixture.h"
#include "testing/RacingCalls.h"

#include <QSqlQuery>
#include <QSqlRecord>

using namespace corvan;
using namespace corvan::db;
using namespace corvan::db::testing;

namespace {

// Decodes as UTF-8 because the expected diagnostics hold accented letters, such as "è bloccata";
// they are compared whole with errDiag, so a Latin-1 reading would make equal texts differ.
QString S(const char* s) { return QString::fromUtf8(s); }
const QString kPk = QStringLiteral("pkGestStampeSpese");
// The tests expect the first list made in this year to be number 1, and the availability test
// expects chapter totals built from its own rows alone, so the year must hold no other lists and
// no other movements on chapter 9101.
constexpr int kYear = 2031;

// Gives each test the same small budget: one chapter, two commitments and four orders, each order
// there for a different rule. The helpers call the list functions as a session would and turn
// query results into short strings, so that an expected state reads as a list such as "1 1", "2
// 1", "3 -", "4 2". Amounts are whole cents. Changing one seeded amount or date shifts the
// expected figures of nearly every test below.
class PaymentListsDb : public MovementsDb {
protected:
    // A static of this name hides the base's, and GoogleTest runs only the one of the derived
    // class, so the base's is called by hand, and before the print functions are registered.
    static void SetUpTestSuite()
    {
        MovementsDb::SetUpTestSuite();
        RegisterExpenditurePrintsDatabase();
    }
    // Runs before each test. The base's set-up comes first, then the chapter, since commitments
    // and orders carry its IDCAPITOLO, then the commitments the orders draw on.
    void SetUp() override
    {
        MovementsDb::SetUp();
        // 1000000 cents of appropriation against two commitments of 500000 leave nothing
        // available; the availability test later adds variations to make room for one more
        // commitment.
        insert(S("CFCAPITOLIPEG"), {{S("IDCAPITOLO"), 9101}, {S("ESER"), kYear}, {S("APP"), S("S")}, {S("CAP"), 910}, {S("ART"), 1},
                                    {S("STANZINI"), qint64(1000000)}});
        // a commitment of the year and one of the year before (residues)
        for (auto [id, year] : {std::pair{9201, kYear}, std::pair{9202, kYear - 1}})
            insert(S("CFIMPEGNI"), {{S("IDIMP"), id}, {S("ESER"), year}, {S("NUMIMP"), id - 9200}, {S("DTAIMP"), S("%1-01-10").arg(year)},
                                    {S("IDCAPITOLO"), 9101}, {S("IMPINI"), qint64(500000)}, {S("OGGETTO"), S("Impegno")}});
        // number, commitment, amount, date, printed
        order(9301, 1, 9201, 10000, S("2031-02-01"), true);
        // Drawn on the commitment of 2030 while the order itself is of 2031: its 4000 must appear
        // as residues, and the amounts on commitment 9201 as competence.
        order(9302, 2, 9202, 4000, S("2031-02-15"), true);
        // Has no print date, so no list may take it, though the journal and the other prints still
        // count it.
        order(9303, 3, 9201, 700, S("2031-03-01"), false);
        // The latest order. It is left for the second list when the first is asked for numbers 1
        // to 2, and falls after the reference date 15/03/2031 in the availability test.
        order(9304, 4, 9201, 2500, S("2031-04-01"), true);
        // Withholds 2000 of the 10000 of order 1, so its net on the list is 8000, while the list's
        // competence stays 10000.
        insert(S("CFDETTRIT"), {{S("IDMAND"), 9301}, {S("NUMDETTMAND"), 1}, {S("IDTIPORIT"), 1}, {S("IMPORTO"), qint64(10000)}, {S("IMPRIT"), qint64(2000)}});
    }
    // Writes an order as a head and one detail of the same amount. A printed order takes its own
    // date as print date; otherwise DTASTAMPA is null, which keeps it out of the candidates.
    void order(qint64 id, qint64 number, qint64 idImp, qint64 amount, const QString& date, bool printed)
    {
        insert(S("CFMANDATI"), {{S("IDMAND"), id}, {S("ESER"), kYear}, {S("NUMMAND"), number}, {S("DTAMAND"), date}, {S("IDIMP"), idImp},
                                {S("IDCAPITOLO"), 9101}, {S("IMPINI"), amount}, {S("OGGETTO"), S("Pagamento %1").arg(number)},
                                {S("DTASTAMPA"), printed ? QVariant(date) : QVariant()}});
        // Each order draws on detail 1 of its commitment. That is why, in the availability test,
        // detail 1 of commitment 9201 carries all its orders and detail 2 shows 0 ordered.
        insert(S("CFDETTMANDATI"), {{S("IDMAND"), id}, {S("NUMDETTMAND"), 1}, {S("IDIMP"), idImp}, {S("NUMDETTIMP"), 1}, {S("IMPINI"), amount},
                                    {S("IDCREDDEB"), subject.toLongLong()}});
    }
    // Takes the lock on the lists' table for the session. Making and annulling a list are both
    // refused without it, so a test calls this before build() or annul().
    CallResult lock(qint64 session = 0) { return call(S("pkUtilityCont"), S("fnRLkTab"), {S("CFSTAMPADISTMAND"), kSes}, session); }
    // Asks for a list dated 20 June 2031 with the printed orders numbered from first to last that
    // are in no list yet. The defaults span all four seeded orders; the criteria left empty set no
    // bound.
    CallResult build(const QString& first = S("1"), const QString& last = S("999"), const QString& from = QString(), qint64 session = 0)
    {
        // The "?" mark the outputs, and a result is read at the place of its argument:
        // values.at(9) is the number given to the list, values.at(10) how many orders it took.
        // Adding an argument before them moves both.
        return call(kPk, S("fnCFStampaDistMand"),
                    {kSes, QString::number(kYear), S("20/06/2031"), first, last, from, QString(), QString(), QString(), S("?"), S("?")}, session);
    }
    CallResult annul(const QString& number, qint64 session = 0) { return call(kPk, S("fnCFStampaDistMandAnnulla"), {number, QString::number(kYear), kSes}, session); }
    // Turns each row into one string, its cells joined by a space, so that a whole result compares
    // with a QStringList. The order of the rows counts, so queries that can return several rows
    // need an ORDER BY.
    QStringList rows(const QString& sql, const QVariantList& values = {})
    {
        QStringList out;
        QSqlQuery q = SqlRunner(body->connection()).query(sql, values);
        while (q.next()) {
            QStringList cells;
            // Null is tested before the text is taken, so that a null shows as "-" and stays
            // distinct from an empty text and from 0. Of a value holding the separator U+2021 only
            // the part before the first one is kept.
            for (int i = 0; i < q.record().count(); ++i)
                cells << (q.value(i).isNull() ? S("-") : q.value(i).toString().section(QChar(0x2021), 0, 0));
            out << cells.join(S(" "));
        }
        return out;
    }
    // The orders of the year a list could still take, by number: printed and in no list. Once a
    // list is recorded its orders leave this view, and annulling the list brings them back.
    QStringList candidates() { return rows(S("SELECT NUMMAND FROM VWPRNSTAMPADISTMAND WHERE ESER = ? ORDER BY NUMMAND"), {kYear}); }
    // Each order of the year with the number of its list: "4 2" is order 4 on list 2, "3 -" order
    // 3 on none. Comparing all of them also shows that the orders not meant to change were left
    // alone.
    QStringList onLists() { return rows(S("SELECT NUMMAND, NUMDISTINTA FROM CFMANDATI WHERE ESER = ? ORDER BY NUMMAND"), {kYear}); }
};

TEST_F(PaymentListsDb, AListIsMadeOnlyUnderTheLockOfTheListsAndAnotherSessionMeetsTheLockWithTheUsersName)
{
    // No session holds the lock yet, so even a request with valid criteria and candidates must
    // fail, with the diagnostic that tells the user to try again.
    const CallResult refused = build();
    EXPECT_EQ(refused.result, 0);
    EXPECT_EQ(refused.errDiag, S("La tabella delle distinte non è bloccata da questa sessione: riprovare."));
    EXPECT_EQ(annul(S("1")).result, 0) << "nor annulled";
    ASSERT_EQ(lock().result, 1);
    // The same user from another workstation: the lock belongs to the session, not to the user, so
    // being ADMIN as well does not let the second one in.
    const qint64 second = body->openSession(S("ADMIN"), S("PC-2"));
    const CallResult theirs = lock(second);
    EXPECT_EQ(theirs.result, 0);
    EXPECT_TRUE(theirs.errDiag.contains(S("ADMIN"))) << theirs.errDiag.toStdString();
    // The table is locked at this point, but by the first session. The refusal shows that the
    // caller must hold the lock itself; it is not enough that somebody does.
    EXPECT_EQ(build(S("1"), S("999"), QString(), second).result, 0);
    EXPECT_EQ(onLists(), (QStringList{S("1 -"), S("2 -"), S("3 -"), S("4 -")})) << "nothing written by the refusals";
}

// The demo body's orders that carry a list number stand in that list: its head with their totals and a
// printable row for each, so that "Ristampa" prints every list they name.
TEST_F(PaymentListsDb, TheDemoListsCarryTheOrdersThatNameThem)
{
    // At least two different list numbers are required, since the two comparisons below would also
    // hold between empty results.
    ASSERT_GT(cents(S("SELECT COUNT(DISTINCT NUMDISTINTA) FROM CFMANDATI WHERE NUMDISTINTA IS NOT NULL")), 1) << "the demo lists its orders";
    // The orders' amounts summed by list must equal competence plus residues on the list's head.
    // Both results are compared whole, so a head without orders, or orders naming a list without a
    // head, fails too. The cast keeps the sum a plain integer in the text compared.
    EXPECT_EQ(rows(S("SELECT m.ESER, m.NUMDISTINTA, CAST(SUM(m.IMPINI) AS BIGINT) FROM CFMANDATI m WHERE m.NUMDISTINTA IS NOT NULL "
                     "GROUP BY m.ESER, m.NUMDISTINTA ORDER BY 1, 2")),
              rows(S("SELECT ESER, NUMDISTINTA, IMPCOMP + IMPRES FROM VWPRNCFSTAMPADISTMANDTEST ORDER BY 1, 2")));
    // The same in detail: one printable row for each order that names a list, neither missing nor
    // doubled.
    EXPECT_EQ(rows(S("SELECT m.ESER, m.NUMDISTINTA, m.NUMMAND FROM CFMANDATI m WHERE m.NUMDISTINTA IS NOT NULL ORDER BY 1, 2, 3")),
              rows(S("SELECT ESER, NUMDISTINTA, NUMMAND FROM VWPRNCFSTAMPADISTMAND ORDER BY 1, 2, 3")));
}

TEST_F(PaymentListsDb, ListsCarryThePrintedOrdersInNoListAndAreAnnulledLastFirst)
{
    // Taken once for the whole test: the builds and annulments that follow run under this lock, so
    // none of them may release it.
    ASSERT_EQ(lock().result, 1);
    // Stops at number 2 although order 4 is a candidate as well, which leaves something for the
    // second list.
    CallResult first = build(S("1"), S("2"));
    ASSERT_EQ(first.result, 1) << first.errDiag.toStdString();
    EXPECT_EQ(first.values.at(9), S("1"));
    EXPECT_EQ(first.values.at(10), S("2")) << "orders on it";
    // 2 on a commitment of the year before: residues; 1 withholds 2000
    EXPECT_EQ(rows(S("SELECT PROGRESSIVO, NUMMAND, DATAMAND, CAP, ART, IMPCOMP, IMPRES, IMPRIT, IMPNETTO, CASE WHEN DEBITORE IS NULL THEN 0 ELSE 1 END, DTADISTINTA "
                     "FROM VWPRNCFSTAMPADISTMAND WHERE ESER = ? AND NUMDISTINTA = 1 ORDER BY PROGRESSIVO"),
                   {kYear}),
              (QStringList{S("1 1 2031-02-01 910 1 10000 0 2000 8000 1 2031-06-20"), S("2 2 2031-02-15 910 1 0 4000 0 4000 1 2031-06-20")}));
    // Orders 1 and 2 are now on list 1 and order 3 was never printed, so of the four only 4
    // remains.
    EXPECT_EQ(candidates(), QStringList{S("4")}) << "3 is not printed";
    // The range is 1 to 999 again, yet only order 4 is taken: orders already on a list are passed
    // over, not listed twice.
    const CallResult second = build();
    ASSERT_EQ(second.result, 1) << second.errDiag.toStdString();
    EXPECT_EQ(second.values.at(9), S("2"));
    // Each head carries forward the lists before it: list 2 starts from 10000 and 4000, adds its
    // own 2500 of competence and no residues, and ends at 12500 and 4000. Such running totals are
    // one reason why only the last list can be annulled.
    EXPECT_EQ(rows(S("SELECT NUMDISTINTA, IMPCOMPPREC, IMPRESPREC, IMPCOMP, IMPRES, IMPCOMPTOT, IMPRESTOT FROM VWPRNCFSTAMPADISTMANDTEST "
                     "WHERE ESER = ? ORDER BY NUMDISTINTA"),
                   {kYear}),
              (QStringList{S("1 0 0 10000 4000 10000 4000"), S("2 10000 4000 2500 0 12500 4000")}));
    // With every printed order listed, a further request is refused rather than recorded as an
    // empty list.
    EXPECT_EQ(build().errDiag, S("Nessuna distinta preparata da registrare: i mandati sono stati tutti esclusi o la distinta non è stata "
                                 "calcolata."))
        << "no candidate left";

    // The steps build on one another and must keep this order: list 1 is refused while list 2
    // exists, list 2 goes and frees order 4, then list 1 goes and frees orders 1 and 2, and a
    // second try on list 1 finds nothing to annul.
    const struct {
        const char* number;
        int result;
        QString diagnostic;
        QStringList after;
    } steps[] = {
        {"1", 0, S("Si può annullare solo l'ultima distinta dell'esercizio 2031 (n° 2)."), {S("1 1"), S("2 1"), S("3 -"), S("4 2")}},
        {"2", 1, QString(), {S("1 1"), S("2 1"), S("3 -"), S("4 -")}},
        {"1", 1, QString(), {S("1 -"), S("2 -"), S("3 -"), S("4 -")}},
        {"1", 0, S("La distinta n° 1 del 2031 non esiste."), {S("1 -"), S("2 -"), S("3 -"), S("4 -")}},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.number);
        const CallResult r = annul(S(s.number));
        EXPECT_EQ(r.result, s.result);
        EXPECT_EQ(r.errDiag, s.diagnostic);
        EXPECT_EQ(onLists(), s.after);
    }
    EXPECT_EQ(candidates(), (QStringList{S("1"), S("2"), S("4")})) << "the freed orders are candidates again";
    // The next number follows the lists that still exist, so with none left the year starts again
    // from 1.
    EXPECT_EQ(build().values.at(9), S("1")) << "and the freed number is given again";
}

// The journal: competence and residues by the commitment's year, net of reductions, what was paid
// and what remains; annulled orders out; "S" only the orders paid in full, "N" the others.
TEST_F(PaymentListsDb, TheJournalSplitsResiduesFromCompetenceAndTellsWhatIsPaid)
{
    // Reduces order 1 from 10000 to 9000. The payment of 9000 entered next then settles it in
    // full, which makes it the one order chosen by "S".
    insert(S("CFSTORNIMAND"), {{S("IDMAND"), 9301}, {S("NUMDETTMAND"), 1}, {S("NUMSTORNOMAND"), 1}, {S("ESER"), kYear}, {S("IMPDIMCOMP"), qint64(1000)}});
    insert(S("CFDETTMANDPAG"), {{S("IDDETTMANDPAG"), 1}, {S("IDMAND"), 9301}, {S("NUMDETTMAND"), 1}, {S("IMPPAG"), qint64(9000)}});
    // A part payment: 4000 less 1500 leaves 2500, so order 2 belongs with "N", like order 3, which
    // has no payment at all.
    insert(S("CFDETTMANDPAG"), {{S("IDDETTMANDPAG"), 2}, {S("IDMAND"), 9302}, {S("NUMDETTMAND"), 1}, {S("IMPPAG"), qint64(1500)}});
    // Annulled, order 4 must be missing from all three choices, "N" included, although nothing has
    // been paid on it.
    SqlRunner(body->connection()).exec(S("UPDATE CFMANDATI SET DTAANN = '2031-05-01' WHERE IDMAND = 9304"));
    const struct {
        const char* paid;
        QStringList rows; // order competence residues paid remaining
    } cases[] = {
        {"T", {S("1 9000 0 9000 0"), S("2 0 4000 1500 2500"), S("3 700 0 0 700")}},
        {"S", {S("1 9000 0 9000 0")}},
        {"N", {S("2 0 4000 1500 2500"), S("3 700 0 0 700")}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.paid);
        // The last argument receives the name of the session's view, which the next query reads;
        // values.at(13) is its place in this list, right after the session.
        const CallResult r = call(kPk, S("fnVWPrnGiornSpese"),
                                  {QString::number(kYear), QString(), QString(), S("01/01/2031"), S("31/12/2031"), QString(), QString(), QString(),
                                   QString(), QString(), QString(), S(k.paid), kSes, S("?")});
        ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
        EXPECT_EQ(rows(S("SELECT NUMMAND, IMPMANDCOMP, IMPMANDRES, PAGATO, RIMANENZA FROM %1 ORDER BY NUMMAND").arg(r.values.at(13))), k.rows);
    }
    // the totals are the orders' own figures
    const QString view = call(kPk, S("fnVWPrnGiornSpese"), {QString::number(kYear), QString(), QString(), QString(), QString(), QString(),
                                                           QString(), QString(), QString(), QString(), QString(), S("T"), kSes, S("?")})
                             .values.at(13);
    // Here no date bounds are given, so the view covers the year. Both sides come to 13700 ordered
    // (9000 + 4000 + 700) and 10500 paid (9000 + 1500); the expected side is computed with the
    // shared expressions of figures, so the print cannot drift from them.
    EXPECT_EQ(rows(S("SELECT SUM(IMPMANDCOMP + IMPMANDRES), SUM(PAGATO) FROM %1").arg(view)),
              rows(S("SELECT SUM(%1), SUM(%2) FROM CFMANDATI r WHERE r.ESER = ? AND r.DTAANN IS NULL")
                       .arg(figures::OrderAmount(figures::Side::Expenditure, S("r")), figures::Paid(figures::Side::Expenditure, S("r"))),
                   {kYear}));
}

// The orders by mechanographic code: "1010203" is title 1, function 01, service 02, intervention 03;
// the parts give the first and last code of the range; the total view sums the rows, each a detail
// net of its reductions.
TEST_F(PaymentListsDb, OrdersByCodeAreChosenByEachPartOfTheBudgetCode)
{
    // Gives the chapter of the fixture its code and item; without them no range of codes could be
    // checked against it.
    SqlRunner(body->connection()).exec(S("UPDATE CFCAPITOLIPEG SET UEB = '1010203', CODVOCE = '010' WHERE IDCAPITOLO = 9101"));
    insert(S("CFCAPITOLIPEG"), {{S("IDCAPITOLO"), 9102}, {S("ESER"), kYear}, {S("APP"), S("S")}, {S("CAP"), 920}, {S("ART"), 1},
                                {S("UEB"), S("1010503")}, {S("CODVOCE"), S("020")}, {S("STANZINI"), qint64(1000000)}});
    // Only the order moves to chapter 9102; its commitment stays on 9101. Finding it under service
    // 05 shows that the code is read from the order's own chapter.
    SqlRunner(body->connection()).exec(S("UPDATE CFMANDATI SET IDCAPITOLO = 9102 WHERE IDMAND = 9304"));
    // Brings order 4 from 2500 to 2000, the amount the cases expect, so the rows and the total are
    // both checked net of reductions.
    insert(S("CFSTORNIMAND"), {{S("IDMAND"), 9304}, {S("NUMDETTMAND"), 1}, {S("NUMSTORNOMAND"), 1}, {S("ESER"), kYear}, {S("IMPDIMCOMP"), qint64(500)}});
    // The bounds make one first and one last code, compared as a whole. In the register's case
    // they are 1010103 and 4000005, which hold both chapters; compared part by part, function 01
    // to 00 would hold nothing. "From service 03" runs from 1010301 to 1010909, so 1010503 is in
    // and 1010203 is out.
    const struct {
        const char* name;
        QStringList bounds; // title, function, service, intervention (from, to each), item from, to
        QStringList rows;   // "order amount"
        const char* total;
    } cases[] = {
        {"everything", {"1", "1", "01", "01", "01", "09", "01", "09", "000", "999"}, {S("1 10000"), S("2 4000"), S("3 700"), S("4 2000")}, "16700"},
        {"service 02", {"1", "1", "01", "01", "02", "02", "01", "09", "000", "999"}, {S("1 10000"), S("2 4000"), S("3 700")}, "14700"},
        {"service 05, item 020", {"1", "1", "01", "01", "05", "05", "03", "03", "020", "020"}, {S("4 2000")}, "2000"},
        {"from service 03", {"1", "1", "01", "01", "03", "09", "01", "09", "000", "999"}, {S("4 2000")}, "2000"},
        {"the register's first to last code", {"1", "4", "01", "00", "01", "00", "03", "05", "000", "999"},
         {S("1 10000"), S("2 4000"), S("3 700"), S("4 2000")}, "16700"},
        {"title 2", {"2", "2", "", "", "", "", "", "", "", ""}, {}, "0"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        // Session, the year twice and two empty criteria fill places 0 to 4, the ten bounds places
        // 5 to 14. The outputs therefore fall at 15, the rows, and 16, the total.
        QStringList args{kSes, QString::number(kYear), QString::number(kYear), QString(), QString()};
        args << k.bounds << S("?") << S("?");
        const CallResult r = call(kPk, S("fnVWPRNMandCodMecc"), args);
        ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
        EXPECT_EQ(rows(S("SELECT NUMMAND, TOTMAND FROM %1 ORDER BY NUMMAND").arg(r.values.at(15))), k.rows);
        // The total view has one row even when no order is chosen: title 2 gives "0", neither a
        // null nor an empty result.
        EXPECT_EQ(rows(S("SELECT TOTMAND FROM %1").arg(r.values.at(16))), QStringList{S(k.total)});
    }
}

// Twenty clerks taking the lists' lock at one instant: one holds it, the others are told who; then all
// twenty make a list at once and only the holder's is made, as list 1 with every printed order.
TEST_F(PaymentListsDb, TwentySessionsAtOnceMakeOneListUnderTheOneLockTaken)
{
    std::vector<qint64> sessions;
    std::vector<corvan::testing::RacingCall> locks, builds;
    // All requests are prepared before any is sent, so that the race holds only the calls
    // themselves. Each carries its own session number as an argument, since the twenty must not
    // act as one session.
    for (int i = 0; i < 20; ++i) {
        sessions.push_back(body->openSession(S("ADMIN"), S("PC-%1").arg(i)));
        const QString session = QString::number(sessions.back());
        locks.push_back({ S("pkUtilityCont"), S("fnRLkTab"), { S("CFSTAMPADISTMAND"), session } });
        builds.push_back({ kPk, S("fnCFStampaDistMand"),
            { session, QString::number(kYear), S("20/06/2031"), S("1"), S("999"), QString(), QString(),
                QString(), QString(), S("?"), S("?") } });
    }
    // The locks are raced and their outcome known before the builds start; the second race
    // therefore has exactly one session entitled to make a list.
    const std::vector<CallResult> locked = corvan::testing::RaceCalls(*body, locks);
    const corvan::testing::RaceOutcome lockOutcome = corvan::testing::Outcome(locked);
    EXPECT_EQ(lockOutcome.won, 1);
    // Every call that did not win must come back as a refusal with a diagnostic: 20 less 1 is 19.
    ASSERT_EQ(lockOutcome.refusals.size(), 19);
    for (const QString& refusal : lockOutcome.refusals)
        EXPECT_TRUE(refusal.contains(S("ADMIN"))) << refusal.toStdString();

    const std::vector<CallResult> built = corvan::testing::RaceCalls(*body, builds);
    // Entry i of both results belongs to session i, as the two request lists were filled in the
    // same loop. This pairs each build with the lock its session did or did not get.
    for (size_t i = 0; i < built.size(); ++i) {
        SCOPED_TRACE(i);
        if (locked[i].result == 1) {
            ASSERT_EQ(built[i].result, 1) << built[i].errDiag.toStdString();
            EXPECT_EQ(built[i].values.at(9), S("1"));
            // Orders 1, 2 and 4; order 3 is not printed.
            EXPECT_EQ(built[i].values.at(10), S("3")) << "orders on it";
        } else {
            EXPECT_EQ(built[i].errDiag,
                S("La tabella delle distinte non è bloccata da questa sessione: riprovare."));
        }
    }
    // Count and highest number read together: a second list, or a single one numbered above 1,
    // would both show.
    EXPECT_EQ(value(S("SELECT COUNT(*) || ' ' || MAX(NUMDISTINTA) FROM CFSTAMPADISTMAND WHERE ESER = ?"),
                  { kYear }),
        S("1 1"));
    EXPECT_EQ(onLists(), (QStringList { S("1 1"), S("2 1"), S("3 -"), S("4 1") }));
}

} // namespace

// The availability of commitments at a reference date: a detail dated after it, an order issued after
// it and the details of other cost centres stay out; a commitment without details gives its heading
// alone; "0" as every bound chooses nothing. The chapter's totals are its one figures, those of the
// U.E.B. and the centre add up their chapters.
TEST_F(PaymentListsDb, TheAvailabilityOfCommitmentsStandsAtItsDateWithTheChaptersOwnFigures)
{
    // Any existing centre serves; its number and its manager's code are read back below rather
    // than written here, because the rows must show them.
    const qint64 cdr = value(S("SELECT MIN(CODCDR) FROM CFCENTRIRESPONSABILITA")).toLongLong();
    const QString numCdr = value(S("SELECT NUMCDR FROM CFCENTRIRESPONSABILITA WHERE CODCDR = ?"), {cdr});
    const QString resp = value(S("SELECT CODRESP FROM CFCENTRIRESPONSABILITA WHERE CODCDR = ?"), {cdr});
    // The variations bring the appropriation to 1000000 + 5000 - 2000 = 1003000, enough for the
    // 1001000 that the three commitments take.
    SqlRunner(body->connection())
        .exec(S("UPDATE CFCAPITOLIPEG SET CODCDR = ?, UEB = '1010203', CODVOCE = '1', VARAUM = 5000, VARDIM = 2000 WHERE IDCAPITOLO = 9101"), {cdr});
    // Has no details, so it has neither a detail number nor a cost centre: it shows as one row
    // with "-" and zeros beside its own 1000.
    insert(S("CFIMPEGNI"), {{S("IDIMP"), 9203}, {S("ESER"), kYear}, {S("NUMIMP"), 3}, {S("DTAIMP"), S("2031-01-20")}, {S("IDCAPITOLO"), 9101},
                            {S("IMPINI"), qint64(1000)}, {S("OGGETTO"), S("Senza dettagli")}});
    // The two details split the 500000 of commitment 9201 and differ in both date and cost centre,
    // so either criterion alone can drop the second.
    for (const auto& [num, amount, date, cdc] : {std::tuple{1, 300000, "2031-01-10", "A1"}, {2, 200000, "2031-05-01", "B2"}})
        insert(S("CFDETTIMPEGNI"), {{S("IDIMP"), 9201}, {S("NUMDETTIMP"), num}, {S("DTAMOV"), S(date)}, {S("IMPINI"), qint64(amount)},
                                    {S("CODCDC"), S(cdc)}, {S("IDCREDDEB"), subject.toLongLong()}});
    // Calls the print with the widest bounds, or with "0" for all ten of them. The cost centres
    // and the reference date follow at places 12 to 14, and the four views come back at 15 to 18:
    // rows, chapter, U.E.B. and centre.
    const auto prepare = [&](const QString& date, const QString& cdcFrom, const QString& cdcTo, bool zero = false) {
        const QString z = S("0");
        QStringList args{kSes, QString::number(kYear)};
        args << (zero ? QStringList{z, z, z, z, z, z, z, z, z, z}
                      : QStringList{S("0"), S("999999999"), S("0000"), S("9999"), S("0"), S("99999999"), S("0"), S("999"), S("0"), S("9999999")});
        args << cdcFrom << cdcTo << date << S("?") << S("?") << S("?") << S("?");
        return call(kPk, S("fnVWDispImpegni"), args);
    };
    // On detail 1 the year's end counts 10000 + 700 + 2500 = 13200 ordered; on 15 March order 4 of
    // 1 April is out, so 10700, and 300000 - 10700 = 289300 is left. A cost centre bound, even the
    // upper one alone, also drops commitment 3, which has no centre. The last figure stays the
    // whole commitment's, whatever details are shown.
    const struct {
        const char *date, *cdcFrom, *cdcTo;
        QStringList lines; // commitment/detail committed ordered to-order (commitment's own figure)
    } cases[] = {
        {"31/12/2031", "", "", {S("1 1 300000 13200 286800 500000"), S("1 2 200000 0 200000 500000"), S("3 - 0 0 0 1000")}},
        {"15/03/2031", "", "", {S("1 1 300000 10700 289300 500000"), S("3 - 0 0 0 1000")}},
        {"31/12/2031", "A1", "A1", {S("1 1 300000 13200 286800 500000")}},
        {"31/12/2031", "", "A9", {S("1 1 300000 13200 286800 500000")}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(std::string(k.date) + " " + k.cdcFrom + "-" + k.cdcTo);
        const CallResult r = prepare(S(k.date), S(k.cdcFrom), S(k.cdcTo));
        ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
        EXPECT_EQ(rows(S("SELECT NUMIMP, NUMDETTIMP, TOT_IMP, TOTMANDATI, TOTDISPMAND, TOT_TESTIMP FROM %1 ORDER BY NUMIMP, NUMDETTIMP").arg(r.values.at(15))),
                  k.lines);
        EXPECT_EQ(rows(S("SELECT COUNT(*), MIN(NUMCDR), MIN(CODRESP) FROM %1").arg(r.values.at(15))), QStringList{S("%1 %2 %3").arg(k.lines.size()).arg(numCdr, resp)});
    }
    // Choosing nothing is a valid request: the call succeeds and the view is empty.
    const CallResult none = prepare(S("31/12/2031"), QString(), QString(), true);
    ASSERT_EQ(none.result, 1) << none.errDiag.toStdString();
    EXPECT_EQ(rows(S("SELECT COUNT(*) FROM %1").arg(none.values.at(15))), QStringList{S("0")});

    const CallResult r = prepare(S("31/12/2031"), QString(), QString());
    ASSERT_EQ(r.result, 1);
    // every row shows the texts of its chapter, centre and manager
    const QStringList texts = rows(S("SELECT %1, p.DESRESP, %2 FROM CFCAPITOLIPEG c JOIN CFCENTRIRESPONSABILITA a ON a.CODCDR = c.CODCDR "
                                     "LEFT JOIN CFDESCENTRIRESP d ON d.NUMCDR = a.NUMCDR LEFT JOIN CFRESPONSABILI p ON p.CODRESP = a.CODRESP "
                                     "LEFT JOIN CFANAGRAFICACAPITOLI g ON g.APP = c.APP AND g.CAP = c.CAP AND g.ART = c.ART WHERE c.IDCAPITOLO = 9101")
                                       .arg(MlJoinSql(S("DESCDR"), S("d")), MlJoinSql(S("DESANAGRCAP"), S("g"))));
    // Exactly one row is needed, for first() below and because the view's distinct texts are
    // compared with it: one set for all the rows.
    ASSERT_EQ(texts.size(), 1);
    EXPECT_FALSE(texts.first().section(QChar(0x2021), 0, 0).isEmpty()); // the centre's name
    EXPECT_EQ(rows(S("SELECT DISTINCT DESCDR, DESRESP, DESANAGRCAP FROM %1").arg(r.values.at(15))), texts);
    // the chapter's one figures: what its movements commit, what its orders of the year take, the
    // appropriation with its variations, less what it commits
    const QString figures = rows(S("SELECT CAST(COALESCE((%1), 0) AS BIGINT), CAST(COALESCE((%2), 0) AS BIGINT), CAST(%3 AS BIGINT) "
                                   "FROM CFCAPITOLIPEG c WHERE c.IDCAPITOLO = 9101")
                                     .arg(ChapterTotalSql(ChapterTotal::Commitments, S("c.IDCAPITOLO")),
                                          ChapterTotalSql(ChapterTotal::PaymentOrders, S("c.IDCAPITOLO")),
                                          figures::Available(figures::Side::Expenditure, S("c"))))
                                .value(0);
    // Commitments 500000 + 500000 + 1000, orders 10000 + 4000 + 700 + 2500, and 1003000 - 1001000
    // available. The commitment of 2030 counts here although it gives no row of its own, so the
    // chapter's figures are not the sum of the rows.
    EXPECT_EQ(figures, S("1001000 17200 2000"));
    // The first three columns must equal the shared figures; the literal ones follow from them:
    // 1001000 - 17200 = 983800 still to order, then the initial appropriation, the one with
    // variations, and the two variations.
    EXPECT_EQ(rows(S("SELECT TOT_IMP, TOTMANDATI, DISPADIMP, TOTDISPMAND, STANZINI, STANZATT, VARAUM, VARDIM FROM %1").arg(r.values.at(16))),
              QStringList{figures + S(" 983800 1000000 1003000 5000 2000")});
    // With a single chapter chosen, the totals of the U.E.B. and of the centre must equal the
    // chapter's.
    for (int at : {17, 18})
        EXPECT_EQ(rows(S("SELECT TOT_IMP, TOTMANDATI, TOTDISPMAND FROM %1").arg(r.values.at(at))), QStringList{S("1001000 17200 983800")}) << at;
}

// The lists of commitments and payment orders: each choice of the criteria keeps its movements, a
// reversed range is refused, and every amount is the movement's own figure.
TEST_F(PaymentListsDb, TheListsOfCommitmentsAndOrdersKeepWhatTheirCriteriaChoose)
{
    SqlRunner sql(body->connection());
    sql.exec(S("UPDATE CFMANDATI SET DTAANN = '2031-05-01' WHERE IDMAND = 9304"));
    insert(S("CFSTORNIMAND"), {{S("IDMAND"), 9301}, {S("NUMDETTMAND"), 1}, {S("NUMSTORNOMAND"), 1}, {S("ESER"), kYear}, {S("IMPDIMCOMP"), qint64(1000)}});
    // The flags serve the last two commitment cases: FLAUT "S" lets this commitment through the
    // automatic criterion, FLAUTSC "N" keeps it out of the calculated one.
    insert(S("CFDETTIMPEGNI"), {{S("IDIMP"), 9201}, {S("NUMDETTIMP"), 1}, {S("DTAMOV"), S("2031-01-10")}, {S("IMPINI"), qint64(500000)},
                                {S("IDCREDDEB"), subject.toLongLong()}, {S("FLAUT"), S("S")}, {S("FLAUTSC"), S("N")}});
    insert(S("CFIMPEGNI"), {{S("IDIMP"), 9203}, {S("ESER"), kYear}, {S("NUMIMP"), 3}, {S("DTAIMP"), S("2031-02-10")}, {S("IDCAPITOLO"), 9101},
                            {S("IMPINI"), qint64(1000)}, {S("OGGETTO"), S("Prenotazione")}});

    // Outputs are at 11 for the details, 12 for the heads and 13 for the totals; an empty bound
    // leaves its criterion out.
    const auto orders = [&](const QString& from, const QString& to, const char* annulled) {
        return call(kPk, S("fnVWPrnElencoMand"), {QString::number(kYear), from, to, QString(), QString(), QString(), QString(), QString(),
                                                  QString(), S(annulled), kSes, S("?"), S("?"), S("?")});
    };
    // "N" keeps the orders in force and "S" the annulled ones alone, not both kinds. Order 1 shows
    // 10000 less 1000 as 9000; the last figure is the whole commitment's 500000, not the part the
    // order takes.
    const struct {
        const char *from, *to, *annulled;
        QStringList heads; // number, own amount, reductions, net, commitment
    } orderCases[] = {
        {"", "", "N", {S("1 10000 1000 9000 500000"), S("2 4000 0 4000 500000"), S("3 700 0 700 500000")}},
        {"", "", "S", {S("4 2500 0 2500 500000")}},
        {"2", "3", "N", {S("2 4000 0 4000 500000"), S("3 700 0 700 500000")}},
    };
    for (const auto& k : orderCases) {
        SCOPED_TRACE(std::string(k.from) + "-" + k.to + " " + k.annulled);
        const CallResult r = orders(S(k.from), S(k.to), k.annulled);
        ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
        EXPECT_EQ(rows(S("SELECT NUMMAND, IMPINIMAND, TOTSTORNIMAND, TOTMAND, TOTIMP FROM %1 ORDER BY NUMMAND").arg(r.values.at(12))), k.heads);
    }
    // A reversed range is an error with its own diagnostic, unlike a valid range that holds no
    // order.
    EXPECT_EQ(orders(S("3"), S("2"), "N").errDiag, S("Un intervallo finisce prima del suo inizio."));
    const CallResult all = orders(QString(), QString(), "N");
    // the detail of order 1: 10000 less 1000; its commitment's detail still has 5000 - 90 - 7 to order
    EXPECT_EQ(rows(S("SELECT NUMLIQ, NUMIMP, ESERIMP, IMPINIDETTMAND, TOTSTORNIMAND, TOTDETTMAND, DISPIMP FROM %1 WHERE IDMAND = 9301").arg(all.values.at(11))),
              QStringList{S("- 1 2031 10000 1000 9000 490300")});
    // The total row is marked LIVELLO 'T'. It must give 14700 issued, 1000 of reductions and 13700
    // net, the last repeated in SOMMAIMP; reductions are derived as issued less net.
    EXPECT_EQ(rows(S("SELECT IMPINIMAND, TOTSTORNIMAND, TOTMAND, SOMMAIMP FROM %1 WHERE LIVELLO = 'T'").arg(all.values.at(13))),
              rows(S("SELECT SUM(IMPINI), SUM(IMPINI) - SUM(%1), SUM(%1), SUM(%1) FROM CFMANDATI o WHERE o.ESER = ? AND o.DTAANN IS NULL")
                       .arg(figures::OrderAmount(figures::Side::Expenditure, S("o"))),
                   {kYear}));

    const auto commitments = [&](const char* kind, const char* automatic, const char* calculated) {
        QStringList args{kSes, QString::number(kYear)};
        // The thirteen empty criteria hold places 2 to 14, which puts the three choices at 15 to
        // 17, the details' view at 18 and the heads' at 19.
        for (int i = 0; i < 13; ++i)
            args << QString();
        args << S(kind) << S(automatic) << S(calculated) << S("?") << S("?");
        return call(kPk, S("fnVWImpegni"), args);
    };
    // Commitment 1 has 9000 + 700 = 9700 ordered, as the annulled order 4 no longer weighs on it.
    // "N" in the second place sets no condition: commitment 1 passes with it although its FLAUT is
    // "S". Asking "S" for both leaves nothing, since no detail carries both flags.
    const struct {
        const char *kind, *automatic, *calculated;
        QStringList heads; // number, committed, ordered, still to order
    } commitmentCases[] = {
        {"T", "N", "N", {S("1 500000 9700 490300"), S("3 1000 0 1000")}},
        {"A", "N", "N", {S("3 1000 0 1000")}},
        {"C", "N", "N", {S("1 500000 9700 490300")}},
        {"P", "N", "N", {S("3 1000 0 1000")}},
        {"T", "S", "N", {S("1 500000 9700 490300")}},
        {"T", "S", "S", {}},
    };
    for (const auto& k : commitmentCases) {
        SCOPED_TRACE(std::string(k.kind) + k.automatic + k.calculated);
        const CallResult r = commitments(k.kind, k.automatic, k.calculated);
        ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
        EXPECT_EQ(rows(S("SELECT NUMIMP, IMPIMP, TOTMAND, DISPIMP FROM %1 ORDER BY NUMIMP").arg(r.values.at(19))), k.heads);
    }
    const CallResult r = commitments("T", "N", "N");
    // Commitment 3 appears among the heads but has no detail, so the details' view holds the one
    // row of commitment 1, with the same figures as its head.
    EXPECT_EQ(rows(S("SELECT NUMIMP, NUMDETTIMP, IMPDETT, TOTMANDDETT, DISPDETT FROM %1").arg(r.values.at(18))), QStringList{S("1 1 500000 9700 490300")});
}
