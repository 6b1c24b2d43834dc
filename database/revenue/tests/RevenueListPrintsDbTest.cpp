// The rows of the revenue list prints over the movements of 2031 (RevenuePrintRows.h), with the
// treasurer's collections of 80,00 on order 1 (all of it) and 15,00 on order 3 (of its 20,00):
// the list of collection orders with its assessments, totals and users, the orders by mechanographic
// code, the journal with residues and competence, the list and the ledger of assessments, the print
// views of the destinations of use and of the covering orders; every figure against a sum over the
// tables, and the criteria of each as a table of cases.

#include "database/expenditure/tests/MovementsDbFixture.h"
#include "database/revenue/tests/RevenuePrintRows.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <functional>

using namespace corvan;
using namespace corvan::db;
using namespace corvan::db::testing;

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }
const QString kPkg = S("pkGestStampeEntrate");

// Fixture for the print functions. A call through views() fills the rows of the session and gives
// the names of the views over them; rows() then reads those views as text, one string for each
// row, which the tests compare with literals or with sums over the tables.
class RevenueListPrintsDb : public MovementsDb {
protected:
    void SetUp() override
    {
        MovementsDb::SetUp();
        const qint64 cdrA = value(S("SELECT MIN(CODCDR) FROM CFCENTRIRESPONSABILITA")).toLongLong();
        const qint64 numA = value(S("SELECT NUMCDR FROM CFCENTRIRESPONSABILITA WHERE CODCDR = ?"), {cdrA}).toLongLong();
        // The second centre is chosen by a different NUMCDR, not merely another CODCDR, so the two
        // can be told apart by number.
        const qint64 cdrB = value(S("SELECT MIN(CODCDR) FROM CFCENTRIRESPONSABILITA WHERE NUMCDR <> ?"), {numA}).toLongLong();
        // The rows are written through the fixture's own insert, handed over as a function. The
        // two debtors let the tests tell the details of one assessment apart.
        InsertRevenuePrintRows([this](const QString& t, const QVariantHash& v) { insert(t, v); }, cdrA, cdrB, subject.toLongLong(),
                               other.toLongLong());
        collect(701, 8000);
        collect(703, 1500);
    }
    void collect(int order, qint64 amount)
    {
        // Static, so the ids go on rising through all the tests of one run instead of starting
        // again at 9901.
        static int id = 9900;
        insert(S("CFDETTREVRISC"), {{S("IDDETTREVRISC"), ++id}, {S("IDREV"), order}, {S("NUMDETTREV"), 1}, {S("DTARISC"), S("2031-06-01")},
                                    {S("IMPRISC"), amount}});
    }
    // The rows of a statement, each as its cells joined by blanks (a text's first version).
    QStringList rows(const QString& sql, const QVariantList& values = {})
    {
        QStringList out;
        QSqlQuery q = SqlRunner(body->connection()).query(sql, values);
        while (q.next()) {
            QStringList cells;
            // NULL is shown as "-" and an empty text as nothing, so the expected strings tell them
            // apart: two blanks in a row stand for an empty cell. Of a text in two languages only
            // the part before ‡ is kept.
            for (int i = 0; i < q.record().count(); ++i)
                cells << (q.isNull(i) ? S("-") : q.value(i).toString().section(QChar(0x2021), 0, 0));
            out << cells.join(S(" "));
        }
        return out;
    }
    // Calls the print function and gives the views it named (empty after a refusal, with its text).
    QStringList views(const char* fn, QStringList args, int outputs, QString* refusal = nullptr, qint64 session = 0)
    {
        // The session comes first and the outputs last, so callers pass just the criteria and say
        // how many views they expect.
        args.prepend(kSes);
        for (int i = 0; i < outputs; ++i)
            args << S("?");
        const CallResult r = call(kPkg, S(fn), args, session);
        if (refusal)
            *refusal = r.errDiag;
        // A refusal gives an empty list, so callers check the size before they index into it.
        if (r.result != 1)
            return {};
        // The values come back in the positions of the arguments. For the list of orders that is 1
        // session, 9 criteria and 3 outputs: 13 in all, and the views start at index 10.
        return r.values.mid(int(args.size()) - outputs, outputs);
    }
    QString number(const QString& sql, const QVariantList& values = {}) { return value(sql, values); }
};

// --- the list of collection orders ---------------------------------------------------------------

QStringList OrderArgs(const char* from, const char* to, const char* date, const char* cap, const char* art, const char* ueb, const QString& debtor,
                      const char* annulled)
{
    // The order is that of the function's criteria: year, numbers from and to, first date,
    // chapter, article, U.E.B., debtor, annulled. An empty text leaves its criterion open.
    return {QString::number(kPrintYear), S(from), S(to), S(date), S(cap), S(art), S(ueb), debtor, S(annulled)};
}

TEST_F(RevenueListPrintsDb, TheListOfOrdersCarriesItsAssessmentsAndTotalsEqualTheTables)
{
    // The three views are the details (0), one head for each order (1) and the totals (2). In the
    // details DISPACC is what the orders leave of the assessment detail: 25000 - 8000 = 17000 for
    // order 1, and 10000 - (3000 - 1000) = 8000 for order 3, whose reduction gives 1000 back.
    const QStringList v = views("fnVWReversali", OrderArgs("", "", "", "", "", "", QString(), "N"), 3);
    ASSERT_EQ(v.size(), 3);
    // Order 2 is annulled and stays out. TOTREV is gross and the reduction stands beside it: order
    // 3 shows 3000 and 1000, not 2000.
    EXPECT_EQ(rows(S("SELECT NUMREV, DATAREV, CAP, ART, UEB, CODVOCE, OGGETTO, IMPINIREVTESTATA, TOTREV, TOTSTORNIREV, TOTRISC FROM %1 "
                     "ORDER BY NUMREV").arg(v[1])),
              (QStringList{S("1 2031-02-10 60 1 2010010 101 Reversale 1 8000 8000 0 8000"), S("3 2031-03-05 60 1 2010010 101 Reversale 3 3000 3000 1000 1500"),
                           S("4 2031-03-15 60 1 2010010 101 Reversale 4 6000 6000 0 0"), S("5 2031-05-10 61 1 2010020 102 Reversale 5 4000 4000 0 0")}));
    // the assessment detail with its variation and what the orders not annulled leave of it
    EXPECT_EQ(rows(S("SELECT IDREV, IDCREDDEB, ESERACC, NUMACC, DTAMOVACC, IMPINIREV, DISPACC, TOTREV, TOTSTORNIREV, TOTRISC FROM %1 "
                     "WHERE IDREV IN (701, 703) ORDER BY IDREV").arg(v[0])),
              (QStringList{S("701 %1 2031 1 2031-02-01 25000 17000 8000 0 8000").arg(subject),
                           S("703 %1 2031 1 2031-02-01 10000 8000 3000 1000 1500").arg(other)}));
    // Order 4 draws on an assessment of 2030, and its detail text must be found across the years
    // too.
    EXPECT_EQ(rows(S("SELECT OGGDETTAGLIO FROM %1 WHERE IDREV = 704").arg(v[0])), QStringList{S("Dettaglio 600/1")});
    // the head's figures are its details', and the total is the orders' net sum
    EXPECT_EQ(rows(S("SELECT h.NUMREV FROM %1 h WHERE h.TOTREV <> (SELECT SUM(d.TOTREV) FROM %2 d WHERE d.IDREV = h.ID)").arg(v[1], v[0])),
              QStringList());
    // The orders not annulled hold 8000 + 3000 + 6000 + 4000 = 21000. The reductions are summed
    // over the whole table without a filter, which fits while the 1000 of order 3 is all it holds.
    const QString net = number(S("SELECT SUM(d.IMPINI) - (SELECT SUM(IMPDIMCOMP) FROM CFSTORNIREV) FROM CFDETTREVERSALI d "
                                 "JOIN CFREVERSALI r ON r.IDREV = d.IDREV WHERE r.ESER = 2031 AND r.DTAANN IS NULL"));
    EXPECT_EQ(rows(S("SELECT LIVELLO, SOMMAACC FROM %1 WHERE LIVELLO = 'T'").arg(v[2])), QStringList{S("T ") + net});
    // Pins the sum itself, so that the view and the query above cannot agree on a wrong or empty
    // figure.
    EXPECT_EQ(net, S("20000"));
}

TEST_F(RevenueListPrintsDb, TheCriteriaChooseTheOrders)
{
    // Order 2 lies within the numbers 2 to 4 but is annulled, so "N" leaves it out and only "S"
    // brings it, alone. The date is a lower bound: from 10 March come the orders of 15 March and
    // 10 May. The last case is written out by hand because OrderArgs fixes the year.
    const struct {
        const char* name;
        QStringList args;
        QString expected;
    } cases[] = {
        {"all", OrderArgs("", "", "", "", "", "", QString(), "N"), S("1 3 4 5")},
        {"annulled only", OrderArgs("", "", "", "", "", "", QString(), "S"), S("2")},
        {"numbers 2 to 4", OrderArgs("2", "4", "", "", "", "", QString(), "N"), S("3 4")},
        {"from a date", OrderArgs("", "", "10/03/2031", "", "", "", QString(), "N"), S("4 5")},
        {"a chapter", OrderArgs("", "", "", "61", "", "", QString(), "N"), S("5")},
        {"a chapter and article", OrderArgs("", "", "", "60", "2", "", QString(), "N"), S("")},
        {"a U.E.B.", OrderArgs("", "", "", "", "", "2010010", QString(), "N"), S("1 3 4")},
        {"a debtor", OrderArgs("", "", "", "", "", "", other, "N"), S("3")},
        {"another year", {S("2030"), S(""), S(""), S(""), S(""), S(""), S(""), S(""), S("N")}, S("")},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        const QStringList v = views("fnVWReversali", k.args, 3);
        // A choice that finds nothing is no refusal: the three views are still named and simply
        // have no rows.
        ASSERT_EQ(v.size(), 3);
        EXPECT_EQ(rows(S("SELECT NUMREV FROM %1 ORDER BY NUMREV").arg(v[1])).join(S(" ")), k.expected);
    }
    QString refusal;
    EXPECT_TRUE(views("fnVWReversali", OrderArgs("", "", "", "", "", "", QString(), "X"), 3, &refusal).isEmpty());
    EXPECT_EQ(refusal, S("Le reversali annullate si chiedono con \"S\" o \"N\"."));
    // The year is the first criterion. It is emptied in otherwise valid arguments, so the refusal
    // can only come from it.
    QStringList noYear = OrderArgs("", "", "", "", "", "", QString(), "N");
    noYear[0].clear();
    EXPECT_TRUE(views("fnVWReversali", noYear, 3, &refusal).isEmpty());
    EXPECT_EQ(refusal, S("L'esercizio è obbligatorio."));
}

TEST_F(RevenueListPrintsDb, EachOrderCarriesItsUserAndTheTotalsAreKeptByUser)
{
    SqlRunner sql(body->connection());
    // The new user takes the next free id, which is not known in advance and is read back below
    // for the expected texts.
    sql.exec(S("INSERT INTO CFUTENTI (IDRUTENTE, IDRGRUTENTI, DESUTENTE, CODPWD, INDATTIVO, TIPUTENTE, FLMODPWD, FLINSAUT) "
               "SELECT MAX(IDRUTENTE) + 1, 0, 'ROSSI', 'x', 'S', 'U', 'N', 'N' FROM CFUTENTI"));
    const qint64 rossi = body->openSession(S("ROSSI"), S("PC-ROSSI"));
    const QString rossiId = value(S("SELECT IDRUTENTE FROM CFUTENTI WHERE DESUTENTE = 'ROSSI'"));
    // An order belongs to the user of the session in its CODSES. Orders 3 and 5 go to the new
    // user's session, 1 and 4 to the one the test runs in.
    sql.exec(S("UPDATE CFREVERSALI SET CODSES = ? WHERE IDREV IN (703, 705)"), {rossi});
    sql.exec(S("UPDATE CFREVERSALI SET CODSES = ? WHERE IDREV IN (701, 704)"), {body->sessionCode()});
    const QStringList v = views("fnVWReversali", OrderArgs("", "", "", "", "", "", QString(), "N"), 3);
    ASSERT_EQ(v.size(), 3);
    EXPECT_EQ(rows(S("SELECT NUMREV, IDRUTENTE FROM %1 ORDER BY NUMREV").arg(v[1])),
              (QStringList{S("1 1"), S("3 ") + rossiId, S("4 1"), S("5 ") + rossiId}));
    // The overall total has no user, hence the "-". By user the net amounts are 8000 + 6000 =
    // 14000 and, with the reduction of order 3 taken off, 2000 + 4000 = 6000. Together they give
    // the 20000 again.
    EXPECT_EQ(rows(S("SELECT LIVELLO, IDRUTENTE, SOMMAACC FROM %1 ORDER BY LIVELLO, IDRUTENTE").arg(v[2])),
              (QStringList{S("T - 20000"), S("U 1 14000"), S("U %1 6000").arg(rossiId)}));
    // the journal tells the same users
    const QStringList j = views("fnVWGiornReversali", {S("2031"), S(""), S(""), S(""), S(""), S(""), S(""), S(""), S(""), S(""), S(""), S("T")}, 1);
    ASSERT_EQ(j.size(), 1);
    EXPECT_EQ(rows(S("SELECT NUMREV FROM %1 WHERE IDRUTENTE = ? ORDER BY NUMREV").arg(j[0]), {rossiId.toLongLong()}).join(S(" ")), S("3 5"));
}

TEST_F(RevenueListPrintsDb, TheRowsBelongToTheSessionThatAskedForThem)
{
    const qint64 second = body->openSession(S("ADMIN"), S("PC-2"));
    // Both sessions ask for the same list with different criteria, one after the other, before
    // either result is read. Rows shared between them would show up below.
    const QStringList mine = views("fnVWReversali", OrderArgs("", "", "", "", "", "", QString(), "N"), 3);
    const QStringList theirs = views("fnVWReversali", OrderArgs("5", "5", "", "", "", "", QString(), "N"), 3, nullptr, second);
    ASSERT_EQ(mine.size(), 3);
    ASSERT_EQ(theirs.size(), 3);
    // Each session has views of its own name, so reading one cannot show the rows of the other.
    EXPECT_NE(mine[1], theirs[1]);
    EXPECT_EQ(rows(S("SELECT NUMREV FROM %1 ORDER BY NUMREV").arg(mine[1])).join(S(" ")), S("1 3 4 5"));
    EXPECT_EQ(rows(S("SELECT NUMREV FROM %1").arg(theirs[1])).join(S(" ")), S("5"));
    // asked again, the session's rows are replaced, not added
    views("fnVWReversali", OrderArgs("1", "1", "", "", "", "", QString(), "N"), 3);
    // Read through the name obtained by the first call: the names of a session stay the same, and
    // a new request changes what is behind them.
    EXPECT_EQ(rows(S("SELECT NUMREV FROM %1").arg(mine[1])).join(S(" ")), S("1"));
    for (const QString& view : mine) {
        // fnDropVw takes either the name of a view, as here, or the text of a session, as below,
        // where the rows go as well.
        ASSERT_EQ(call(S("pkUtilityCont"), S("fnDropVw"), {view}).result, 1);
        EXPECT_FALSE(SqlRunner(body->connection()).viewExists(view)) << view.toStdString();
    }
    // the session's end takes its rows along, and only its own
    ASSERT_EQ(call(S("pkUtilityCont"), S("fnDropVw"), {body->sessionText()}).result, 1);
    EXPECT_EQ(number(S("SELECT COUNT(*) FROM CFPRNREVTEST WHERE CODSES = ?"), {body->sessionCode()}), S("0"));
    // The other session still has its one row, order 5.
    EXPECT_EQ(number(S("SELECT COUNT(*) FROM CFPRNREVTEST WHERE CODSES = ?"), {second}), S("1"));
}

// --- by mechanographic code ----------------------------------------------------------------------

TEST_F(RevenueListPrintsDb, OrdersByCodeAreChosenByThePartsOfTheUebAndTheEconomicItem)
{
    // Each criterion is written "from-to" and split at the hyphen into two arguments. A lone "-"
    // splits into two empty texts, which leaves both bounds open.
    const auto args = [](const char* tit, const char* cat, const char* res, const char* voce) {
        const QStringList t = S(tit).split(S("-")), c = S(cat).split(S("-")), r = S(res).split(S("-")), e = S(voce).split(S("-"));
        return QStringList{S("2031"), S("2031"), S("1"), S("9"), t.value(0), t.value(1), c.value(0), c.value(1), r.value(0), r.value(1),
                           e.value(0), e.value(1)};
    };
    // The U.E.B. is compared by its parts: 2010020 is title 2, category 01, resource 0020, so
    // title 2-2 with resources 0020-0030 finds order 5, while the 0010 of the others falls below.
    const struct {
        const char* name;
        QStringList args;
        QString expected; // NUMREV/NUMDETTREV TOTREV
    } cases[] = {
        {"everything", args("0-9", "00-99", "0000-9999", "000-999"), S("1/1 8000, 3/1 2000, 4/1 6000, 5/1 4000")},
        {"resources 20 to 30", args("2-2", "01-01", "0020-0030", "000-999"), S("5/1 4000")},
        {"economic items 102 to 103", args("0-9", "00-99", "0000-9999", "102-103"), S("5/1 4000")},
        {"another title", args("3-3", "00-99", "0000-9999", "000-999"), S("")},
        {"open bounds", args("-", "-", "-", "-"), S("1/1 8000, 3/1 2000, 4/1 6000, 5/1 4000")},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        const QStringList v = views("fnVWRiscCodMecc", k.args, 2);
        ASSERT_EQ(v.size(), 2);
        // Here TOTREV is net of reductions: order 3 gives 2000, where the list of orders shows
        // 3000 and the 1000 beside it.
        QStringList got = rows(S("SELECT CAST(NUMREV AS VARCHAR(9)) || '/' || CAST(NUMDETTREV AS VARCHAR(9)), TOTREV FROM %1 ORDER BY NUMREV").arg(v[0]));
        EXPECT_EQ(got.join(S(", ")), k.expected);
        const QString sum = number(S("SELECT COALESCE(SUM(TOTREV), 0) FROM %1").arg(v[0]));
        // The total view has a row even when no order is found, and it says 0, not NULL. The
        // COALESCE above gives the same for an empty sum.
        EXPECT_EQ(number(S("SELECT SOMMAREV FROM %1").arg(v[1])), sum);
    }
    const QStringList v = views("fnVWRiscCodMecc", args("0-9", "00-99", "0000-9999", "000-999"), 2);
    ASSERT_EQ(v.size(), 2);
    // Order 4 is of 2031 but its assessment is number 1 of 2030, so the order's year and the
    // assessment's year must come from different rows.
    EXPECT_EQ(rows(S("SELECT ESER, UEB, CODVOCE, ESERACC, NUMACC, CAPART, IDCREDDEB FROM %1 WHERE NUMREV = 4").arg(v[0])),
              QStringList{S("2031 2010010 101 2030 1 60/1 ") + subject});
}

// --- the journal ---------------------------------------------------------------------------------

TEST_F(RevenueListPrintsDb, TheJournalSplitsResiduesFromCompetenceAndTellsWhatIsCollected)
{
    // The arguments are the year, ten criteria and the choice by collection. A lambda that returns
    // a value cannot use ASSERT, so value(0) gives an empty name after a failure instead of
    // reading past the end.
    const auto journal = [&](const QStringList& criteria, const char* collected) {
        QStringList args{S("2031")};
        args << criteria << S(collected);
        const QStringList v = views("fnVWGiornReversali", args, 1);
        EXPECT_EQ(v.size(), 1);
        return v.value(0);
    };
    const QStringList open(10, QString());
    const QString all = journal(open, "T");
    // Order 4 collects on an assessment of 2030, so its 6000 stands under the residues; the other
    // three are competence. What remains is the net amount less the collections: 2000 - 1500 = 500
    // for order 3.
    EXPECT_EQ(rows(S("SELECT NUMREV, DATAREV, UEB, CODVOCE, CAP, ART, OGGREVERSALE, IMPREVRES, IMPREVCOMP, RISCOSSO, RIMANENZA FROM %1 "
                     "ORDER BY NUMREV").arg(all)),
              (QStringList{S("1 2031-02-10 2010010 101 60 1 Reversale 1 0 8000 8000 0"), S("3 2031-03-05 2010010 101 60 1 Reversale 3 0 2000 1500 500"),
                           S("4 2031-03-15 2010010 101 60 1 Reversale 4 6000 0 0 6000"), S("5 2031-05-10 2010020 102 61 1 Reversale 5 0 4000 0 4000")}));
    EXPECT_EQ(number(S("SELECT SUM(RISCOSSO) FROM %1").arg(all)),
              number(S("SELECT SUM(x.IMPRISC) FROM CFDETTREVRISC x JOIN CFREVERSALI r ON r.IDREV = x.IDREV WHERE r.ESER = 2031")));

    // Fills single positions of the ten open criteria: 0 and 1 are the numbers, 2 and 3 the dates,
    // 4 and 5 the chapter, 6 and 7 the article, and 8 the first U.E.B.
    const auto criteria = [&](std::initializer_list<std::pair<int, const char*>> set) {
        QStringList c = open;
        for (const auto& [i, v] : set)
            c[i] = S(v);
        return c;
    };
    // Order 3 still has 500 to collect, so it counts as not collected, and "S" finds only order 1.
    // Chapter and article are compared as a pair: from 60/2 on, 61/1 is included although its
    // article is lower, and 60/1 is not.
    const struct {
        const char* name;
        QStringList criteria;
        const char* collected;
        QString expected;
    } cases[] = {
        {"collected in full", open, "S", S("1")},
        {"still to collect", open, "N", S("3 4 5")},
        {"numbers 3 to 4", criteria({{0, "3"}, {1, "4"}}), "T", S("3 4")},
        {"March", criteria({{2, "01/03/2031"}, {3, "31/03/2031"}}), "T", S("3 4")},
        {"chapter 60/1 alone", criteria({{4, "60"}, {5, "60"}, {6, "1"}, {7, "1"}}), "T", S("1 3 4")},
        {"from chapter 60/2", criteria({{4, "60"}, {6, "2"}}), "T", S("5")},
        {"U.E.B. from 2010020", criteria({{8, "2010020"}}), "T", S("5")},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(rows(S("SELECT NUMREV FROM %1 ORDER BY NUMREV").arg(journal(k.criteria, k.collected))).join(S(" ")), k.expected);
    }
    QString refusal;
    // Both dates are valid by themselves; only their order is wrong.
    QStringList reversed{S("2031")};
    reversed << criteria({{2, "31/03/2031"}, {3, "01/03/2031"}}) << S("T");
    EXPECT_TRUE(views("fnVWGiornReversali", reversed, 1, &refusal).isEmpty());
    EXPECT_EQ(refusal, S("La data di fine precede la data di inizio."));
}

// --- assessments ---------------------------------------------------------------------------------

TEST_F(RevenueListPrintsDb, TheListOfAssessmentsGivesEachDebtorsFiguresAndKeepsOpenOrClosedOnes)
{
    // The kind keeps all assessments ("T"), those with something left to order ("A") or those used
    // up ("C"). The first view has a row for each debtor, the second a row for each assessment.
    const auto list = [&](const QString& debtor, const char* kind) {
        return views("fnVWAccertamenti", {S("2031"), S("2031"), S(""), S(""), S(""), S(""), S(""), S(""), debtor, S(kind)}, 2);
    };
    QStringList v = list(QString(), "T");
    ASSERT_EQ(v.size(), 2);
    // Assessment 1 starts at 30000 and its variation makes it 35000. Its orders count net, 8000 +
    // 2000 = 10000, and 8000 + 1500 = 9500 of them is collected.
    EXPECT_EQ(rows(S("SELECT NUMACC, DATAACC, OGGETTO, UEBCODVOCE, CAPART, IMPINIACCTESTATA, TOTVARIAZ, TOTACC, TOTREV, TOTRISC FROM %1 "
                     "ORDER BY NUMACC").arg(v[1])),
              (QStringList{S("1 2031-02-01 Accertamento 601 2010010/101 60/1 30000 5000 35000 10000 9500"),
                           S("2 2031-05-01 Accertamento 602 2010020/102 61/1 40000 0 40000 4000 0"),
                           S("5 2031-01-10 Accertamento 605 2010030/103 62/1 5000 0 5000 0 0")}));
    // The variation of 5000 belongs to one debtor's detail and must not be spread: 20000 + 5000 =
    // 25000 for the first, 10000 unchanged for the second. The expected order of the rows relies
    // on the id of subject being lower than that of other.
    EXPECT_EQ(rows(S("SELECT NUMACC, IDCREDDEB, IMPINIACC, TOTVARIAZ, TOTACC, TOTREV, TOTRISC FROM %1 ORDER BY NUMACC, IDCREDDEB").arg(v[0])),
              (QStringList{S("1 %1 20000 5000 25000 8000 8000").arg(subject), S("1 %1 10000 0 10000 2000 1500").arg(other),
                           S("2 %1 40000 0 40000 4000 0").arg(subject), S("5 %1 5000 0 5000 0 0").arg(subject)}));
    // the heads total their debtors
    EXPECT_EQ(rows(S("SELECT h.NUMACC FROM %1 h WHERE h.TOTACC <> (SELECT SUM(d.TOTACC) FROM %2 d WHERE d.ESER = h.ESER AND d.NUMACC = h.NUMACC)")
                       .arg(v[1], v[0])),
              QStringList());

    // an order that takes all of 605 closes it
    insert(S("CFREVERSALI"), {{S("IDREV"), 706}, {S("ESER"), 2031}, {S("NUMREV"), 6}, {S("IDACC"), 605}, {S("IDCAPITOLO"), 9303},
                              {S("DTAREV"), S("2031-06-10")}, {S("IMPINI"), qint64(5000)}});
    // The detail takes the whole 5000 of assessment 605, so nothing is left of it. Until now every
    // listed assessment was open.
    insert(S("CFDETTREVERSALI"), {{S("IDREV"), 706}, {S("NUMDETTREV"), 1}, {S("IDACC"), 605}, {S("NUMDETTACC"), 1}, {S("IMPINI"), qint64(5000)}});
    // Assessment 1 appears twice among the debtors, since it has two of them, and once among the
    // heads. When a debtor is chosen, only that debtor's row remains.
    const struct {
        const char* kind;
        QString debtor;
        QString heads, debtors;
    } cases[] = {
        {"A", QString(), S("1 2"), S("1 1 2")},
        {"C", QString(), S("5"), S("5")},
        {"T", other, S("1"), S("1")},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.kind);
        v = list(k.debtor, k.kind);
        ASSERT_EQ(v.size(), 2);
        EXPECT_EQ(rows(S("SELECT NUMACC FROM %1 ORDER BY NUMACC").arg(v[1])).join(S(" ")), k.heads);
        EXPECT_EQ(rows(S("SELECT NUMACC FROM %1 ORDER BY NUMACC").arg(v[0])).join(S(" ")), k.debtors);
    }
}

TEST_F(RevenueListPrintsDb, TheLedgerHasALineForEachDetailAndTotalsEachHeadOnce)
{
    // Sets single positions of the 14 arguments: 0 is the year, 1-2 the numbers, 3-4 the dates,
    // 5-6 the chapter, 7-8 the article, 10 the last U.E.B., 11 the debtor and 12-13 the cost
    // centre. The totals are read only when asked for.
    const auto ledger = [&](std::initializer_list<std::pair<int, const char*>> set, QStringList* totals = nullptr) {
        QStringList args(14, QString());
        args[0] = S("2031");
        for (const auto& [i, v] : set)
            args[i] = S(v);
        const QStringList v = views("fnVWMastroAccertamenti", args, 2);
        EXPECT_EQ(v.size(), 2);
        if (totals)
            *totals = rows(S("SELECT IMPINITESTTOT FROM %1").arg(v.value(1)));
        return v.value(0);
    };
    QStringList totals;
    const QString all = ledger({}, &totals);
    // The head's 30000 is repeated on both lines of assessment 1, while the other amounts are
    // those of the single detail. The last column is what is not yet ordered: 25000 - 8000 =
    // 17000.
    EXPECT_EQ(rows(S("SELECT ID, NUMACC, NUMDETTACC, DATAACC, UEBCODVOCE, CAPART, IMPINIACCTESTATA, IDCREDDEB, OGGDETTAGLIO, TOTACC, TOTREV, "
                     "DIFFACCREV FROM %1 ORDER BY ID").arg(all)),
              (QStringList{S("1 1 1 2031-02-01 2010010/101 60/1 30000 %1 Dettaglio 601/1 25000 8000 17000").arg(subject),
                           S("2 1 2 2031-02-01 2010010/101 60/1 30000 %1 Dettaglio 601/2 10000 2000 8000").arg(other),
                           S("3 2 1 2031-05-01 2010020/102 61/1 40000 %1 Dettaglio 602/1 40000 4000 36000").arg(subject),
                           S("4 5 1 2031-01-10 2010030/103 62/1 5000 %1 Dettaglio 605/1 5000 0 5000").arg(subject)}));
    EXPECT_EQ(totals, QStringList{number(S("SELECT SUM(IMPINI) FROM CFACCERTAMENTI WHERE ESER = 2031 AND DTAANN IS NULL"))});
    // 30000 + 40000 + 5000. Adding up the lines instead would count assessment 1 twice and give
    // 105000.
    EXPECT_EQ(totals, QStringList{S("75000")});

    const struct {
        const char* name;
        std::initializer_list<std::pair<int, const char*>> criteria;
        QString expected;    // NUMACC/NUMDETTACC
        const char* total;
    } cases[] = {
        {"cost centre C1", {{12, "C1"}, {13, "C1"}}, S("1/1"), "30000"},
        {"chapters 61/1 to 62/1", {{5, "61"}, {6, "62"}, {7, "1"}, {8, "1"}}, S("2/1 5/1"), "45000"},
        {"dated in May", {{3, "01/05/2031"}, {4, "31/05/2031"}}, S("2/1"), "40000"},
        {"numbers 2 to 9", {{1, "2"}, {2, "9"}}, S("2/1 5/1"), "45000"},
        {"U.E.B. up to 2010020", {{10, "2010020"}}, S("1/1 1/2 2/1"), "70000"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        const QString v = ledger(k.criteria, &totals);
        EXPECT_EQ(rows(S("SELECT CAST(NUMACC AS VARCHAR(9)) || '/' || CAST(NUMDETTACC AS VARCHAR(9)) FROM %1 ORDER BY ID").arg(v)).join(S(" ")), k.expected);
        EXPECT_EQ(totals, QStringList{S(k.total)});
    }
    // The debtor's id is a QString known only at run time, which the lambda's literal pairs do not
    // take, so the arguments are filled by hand.
    QStringList args(14, QString());
    args[0] = S("2031");
    args[11] = other;
    const QStringList v = views("fnVWMastroAccertamenti", args, 2);
    ASSERT_EQ(v.size(), 2);
    EXPECT_EQ(rows(S("SELECT CAST(NUMACC AS VARCHAR(9)) || '/' || CAST(NUMDETTACC AS VARCHAR(9)) FROM %1").arg(v[0])), QStringList{S("1/2")});
}

// --- destinations of use and covering orders -------------------------------------------------------

TEST_F(RevenueListPrintsDb, TheDestinationsOfUseSetTheRevenueChapterBesideTheCommitmentsItPays)
{
    insert(S("CFCAPITOLIPEG"), {{S("IDCAPITOLO"), 9311}, {S("ESER"), 2031}, {S("APP"), S("S")}, {S("CAP"), 1060}, {S("ART"), 1},
                                {S("UEB"), S("1010203")}, {S("UEB118"), S("0101.1.103")}});
    // This chapter gets no UEB118, so that the view by that code has a missing one to show on the
    // expenditure side.
    insert(S("CFCAPITOLIPEG"), {{S("IDCAPITOLO"), 9312}, {S("ESER"), 2031}, {S("APP"), S("S")}, {S("CAP"), 1070}, {S("ART"), 1},
                                {S("UEB"), S("1010204")}});
    SqlRunner sql(body->connection());
    // Only chapter 60/1 receives the code. Chapter 62/1 stays without, and its row then has
    // neither code nor title.
    sql.exec(S("UPDATE CFCAPITOLIPEG SET UEB118 = '2.101.01' WHERE IDCAPITOLO = 9301"));
    insert(S("CFTIPIDEST"), {{S("IDTIPODEST"), 9801}, {S("DESTIPODEST"), S("Vincolo di prova")}});
    insert(S("CFDESTINAZIONI"), {{S("IDDEST"), 9811}, {S("DESDEST"), S("Opere stradali")}, {S("IDTIPODEST"), 9801}});
    insert(S("CFDESTINAZIONI"), {{S("IDDEST"), 9812}, {S("DESDEST"), S("Senza tipo")}});
    // chapter 60/1 pays two expenditure chapters, 62/1 one
    for (const auto& [id, revenue, expenditure, destination] :
         {std::tuple{9821, 9301, 9311, 9811}, std::tuple{9822, 9301, 9312, 9812}, std::tuple{9823, 9303, 9311, 9811}})
        insert(S("CFDESTUSO"), {{S("IDDESTUSO"), id}, {S("IDCAPITOLOE"), revenue}, {S("IDCAPITOLOS"), expenditure}, {S("IDDEST"), destination},
                                {S("IMPDEST"), qint64(10000)}});
    insert(S("CFIMPEGNI"), {{S("IDIMP"), 9831}, {S("ESER"), 2031}, {S("NUMIMP"), 1}, {S("IDCAPITOLO"), 9311}, {S("IMPINI"), qint64(7000)},
                            {S("IDDESTUSO"), 9821}});
    // An annulled commitment on the same destination: were it counted, the committed amount would
    // be 16000 instead of 7000.
    insert(S("CFIMPEGNI"), {{S("IDIMP"), 9832}, {S("ESER"), 2031}, {S("NUMIMP"), 2}, {S("IDCAPITOLO"), 9311}, {S("IMPINI"), qint64(9000)},
                            {S("IDDESTUSO"), 9821}, {S("DTAANN"), S("2031-03-01")}});
    insert(S("CFMANDATI"), {{S("IDMAND"), 9841}, {S("ESER"), 2031}, {S("NUMMAND"), 1}, {S("IDIMP"), 9831}, {S("IMPINI"), qint64(3000)}});
    insert(S("CFDETTMANDATI"), {{S("IDMAND"), 9841}, {S("NUMDETTMAND"), 1}, {S("IDIMP"), 9831}, {S("IMPINI"), qint64(3000)}});

    // The first two rows share chapter 60/1 and both show its full 35000 and 10000, but the
    // title's total counts it once: 35000 + 5000 = 40000. Chapter 61/1 has the same title and
    // 40000 assessed, yet stays out because no destination uses it. The 6000 of order 4, drawn on
    // 2030, is not in the 10000 either.
    EXPECT_EQ(rows(S("SELECT IDDESTUSO, ESERE, CODTITE, UEBE, CAPE, ARTE, UEBS, CAPS, ACCERTATO, REVERSATO, IMPEGNATO, MANDATO, "
                     "TOTACCERTATOTIT, TOTREVERSATOTIT, TOTACCERTATOUEB, TOTREVERSATOUEB FROM VWPRNCFDESTUSOUEB WHERE ESERE = 2031 ORDER BY IDDESTUSO")),
              (QStringList{S("9821 2031 2 2010010 60 1 1010203 1060 35000 10000 7000 3000 40000 10000 35000 10000"),
                           S("9822 2031 2 2010010 60 1 1010204 1070 35000 10000 0 0 40000 10000 35000 10000"),
                           S("9823 2031 2 2010030 62 1 1010203 1060 5000 0 0 0 40000 10000 5000 0")}));
    // the revenue totals count each chapter once, as the assessments and orders of the chapters sum
    EXPECT_EQ(number(S("SELECT SUM(IMPINI) FROM CFACCERTAMENTI WHERE IDCAPITOLO IN (9301, 9303) AND DTAANN IS NULL")), S("35000"));
    EXPECT_EQ(rows(S("SELECT IDDESTUSO, CODTITE, UEBE, UEBS FROM VWPRNCFDESTUSOUEB118 WHERE ESERE = 2031 ORDER BY IDDESTUSO")),
              (QStringList{S("9821 2 2.101.01 0101.1.103"), S("9822 2 2.101.01 -"), S("9823 - - 0101.1.103")}));
    // A destination without a type keeps its row: the type's id is NULL and its description empty,
    // which gives the two blanks in the expected text.
    EXPECT_EQ(rows(S("SELECT IDDESTUSO, IDTIPODEST, DESTIPODEST, IDDEST, DESDEST FROM VWPRNCFDESTUSOTIPODEST WHERE IDDESTUSO IN (9821, 9822, 9823) ORDER BY IDDESTUSO")),
              (QStringList{S("9821 9801 Vincolo di prova 9811 Opere stradali"), S("9822 -  9812 Senza tipo"),
                           S("9823 9801 Vincolo di prova 9811 Opere stradali")}));
}

TEST_F(RevenueListPrintsDb, TheCoveringOrdersAreTheIssuedOnesFlaggedToCover)
{
    SqlRunner sql(body->connection());
    // Order 2 is flagged as well but annulled, so the flag alone must not bring it in. Orders 1
    // and 4 are issued but not flagged.
    sql.exec(S("UPDATE CFREVERSALI SET FLACOPERTURA = 'S' WHERE IDREV IN (702, 703, 705)"));
    EXPECT_EQ(rows(S("SELECT ID, ESERREV, NUMREV, DTAREV, OGGETTO, CAP, ART, UEB, CODVOCE, IMPREV FROM VWPRNELREVCOP WHERE ESERREV = 2031 "
                     "ORDER BY NUMREV")),
              (QStringList{S("703 2031 3 2031-03-05 Reversale 3 60 1 2010010 101 2000"), S("705 2031 5 2031-05-10 Reversale 5 61 1 2010020 102 4000")}));
    insert(S("CFMANDATI"), {{S("IDMAND"), 9851}, {S("ESER"), 2031}, {S("NUMMAND"), 7}, {S("DTAMAND"), S("2031-04-04")}, {S("IDCAPITOLO"), 9302},
                            {S("IMPINI"), qint64(12000)}, {S("FLACOPERTURA"), S("S")}, {S("OGGETTO"), S("Mandato 7")}});
    // The reduction lowers the amount shown for the payment order: 12000 - 2000 = 10000. On the
    // revenue side order 3 shows 3000 - 1000 = 2000 in the same way.
    insert(S("CFSTORNIMAND"), {{S("IDMAND"), 9851}, {S("NUMDETTMAND"), 1}, {S("NUMSTORNOMAND"), 1}, {S("ESER"), 2031}, {S("IMPDIMCOMP"), qint64(2000)}});
    // A second payment order without the flag, which the view must leave out.
    insert(S("CFMANDATI"), {{S("IDMAND"), 9852}, {S("ESER"), 2031}, {S("NUMMAND"), 8}, {S("IMPINI"), qint64(100)}});
    EXPECT_EQ(rows(S("SELECT ID, ESERMAND, NUMMAND, DTAMAND, OGGETTO, CAP, IMPMAND FROM VWPRNELMANDCOP WHERE ESERMAND = 2031")),
              QStringList{S("9851 2031 7 2031-04-04 Mandato 7 61 10000")});
}

} // namespace
