// The lists of the expenditure form: the session views of commitments under the user's visibility
// query, the search conditions of the form run on them with bound values, the residual commitments
// still open at the end of a year, and the figures of a chapter and of a payment-order detail.

#include "database/admin/AdminDatabase.h"
#include "database/expenditure/tests/MovementsDbFixture.h"

#include <QDate>
#include <tuple>

using namespace corvan;
using namespace corvan::db;
using namespace corvan::db::testing;

namespace {

// Literals are read as UTF-8, so accented text such as the "visibilità" looked for in an error
// message compares correctly with what the module returns.
QString S(const char* s) { return QString::fromUtf8(s); }
const QString kViews = S("pkViewForm");

// Tests put rows straight into the tables with the insert helpers, then read the result back
// either by SQL on a view or through a package function called by name. Amounts go into the tables
// as whole cents (150000 is 1500,00), while the package functions return them as text with a
// decimal comma. The rows of SetUp belong to 2031, which keeps them apart from the demo body's
// rows under the current year, so the queries of the tests filter on the year where the two could
// mix.
class ExpenditureViewsDb : public MovementsDb {
protected:
    // A static suite function hides the one of the base class, so the base's must be called by
    // name or its preparation is skipped.
    static void SetUpTestSuite()
    {
        MovementsDb::SetUpTestSuite();
        RegisterAdminDatabase();
    }
    // Chapter 9001 has 1000,00 appropriated, 200,00 of increases and 50,00 of decreases, so
    // 1150,00 in force; the chapter and cost-centre tests count on these numbers. Chapter 9002 has
    // no amounts and serves as the other chapter that a filter must keep or leave out. The two
    // acts differ in type, number and date, so that a search on one of them cannot match the other
    // by chance.
    void SetUp() override
    {
        MovementsDb::SetUp();
        insert(S("CFTIPIATTO"), {{S("IDTIPOATTO"), 901}, {S("DESTIPOATTO"), S("Determina")}});
        insert(S("CFTIPIATTO"), {{S("IDTIPOATTO"), 902}, {S("DESTIPOATTO"), S("Delibera")}});
        act(801, 901, 7, S("2031-03-01"));
        act(802, 902, 9, S("2031-03-20"));
        chapter(9001, 2031, 91010, 100000, 20000, 5000);
        chapter(9002, 2031, 91020, 0, 0, 0);
    }

    void act(qint64 id, qint64 type, qint64 number, const QString& date)
    {
        insert(S("CFATTI"), {{S("IDATTO"), id}, {S("IDTIPOATTO"), type}, {S("NUMATTO"), number}, {S("DTAATTO"), date}, {S("OGGETTO"), S("Atto")}});
    }
    // The article is fixed at 1 and the side at S, so chapters made here differ by id, year and
    // CAP. The visibility test picks them by CAP.
    void chapter(qint64 id, int year, int cap, qint64 appropriation, qint64 increases, qint64 decreases)
    {
        insert(S("CFCAPITOLIPEG"), {{S("IDCAPITOLO"), id}, {S("ESER"), year}, {S("APP"), S("S")}, {S("CAP"), cap}, {S("ART"), 1},
                                    {S("STANZINI"), appropriation}, {S("VARAUM"), increases}, {S("VARDIM"), decreases}});
    }
    // This writes the head only. A commitment without a later commitmentDetail call therefore has
    // no details, which is the state the "Prenotati" search looks for. A default QVariant is
    // stored as NULL, meaning no act or not annulled.
    void commitment(qint64 id, int year, qint64 number, const QString& date, qint64 chapterId, qint64 amount, const QString& object,
                    QVariant idAtto = QVariant(), QVariant annulled = QVariant())
    {
        insert(S("CFIMPEGNI"), {{S("IDIMP"), id}, {S("ESER"), year}, {S("NUMIMP"), number}, {S("DTAIMP"), date}, {S("IDCAPITOLO"), chapterId},
                                {S("IMPINI"), amount}, {S("OGGETTO"), object}, {S("IDATTO"), idAtto}, {S("DTAANN"), annulled}});
    }
    // The caller chooses the detail number, and order() points at number 1, so a commitment that
    // gets an order needs its detail 1 first. Nothing here compares the amount with the head, so a
    // test can leave part of the head free.
    void commitmentDetail(qint64 idImp, qint64 num, const QString& creditor, qint64 amount, const QString& object, QVariant idAtto = QVariant())
    {
        insert(S("CFDETTIMPEGNI"), {{S("IDIMP"), idImp}, {S("NUMDETTIMP"), num}, {S("IDCREDDEB"), creditor.toLongLong()}, {S("IMPINI"), amount},
                                    {S("OGGETTO"), object}, {S("IDATTO"), idAtto}});
    }
    // A payment order of one detail on commitment detail (idImp, 1), through no liquidation.
    void order(qint64 id, int year, qint64 number, const QString& date, qint64 idImp, qint64 chapterId, qint64 amount,
               QVariant annulled = QVariant(), const QString& creditor = QString())
    {
        // The head repeats the commitment and chapter of its detail, and both get the same amount,
        // so gross figures agree whichever of the two a view reads.
        insert(S("CFMANDATI"), {{S("IDMAND"), id}, {S("ESER"), year}, {S("NUMMAND"), number}, {S("DTAMAND"), date}, {S("IDIMP"), idImp},
                                {S("IDCAPITOLO"), chapterId}, {S("IMPINI"), amount}, {S("DTAANN"), annulled}, {S("OGGETTO"), S("Pagamento")}});
        // With no creditor given the detail is paid to subject; a test passes other when it has to
        // tell orders apart by creditor.
        insert(S("CFDETTMANDATI"), {{S("IDMAND"), id}, {S("NUMDETTMAND"), 1}, {S("IDIMP"), idImp}, {S("NUMDETTIMP"), 1}, {S("IMPINI"), amount},
                                    {S("IDCREDDEB"), creditor.isEmpty() ? subject.toLongLong() : creditor.toLongLong()}});
    }

    // The name of the session view that a pkViewForm function gives in its last slot.
    QString view(const QString& fn, QStringList args, qint64 session = 0)
    {
        // The returned values keep the positions of the arguments, so the output for the closing
        // "?" sits at args.size() - 1. A refusal is recorded as a failure but does not stop the
        // test: the caller gets an empty name.
        const CallResult r = call(kViews, fn, args, session);
        EXPECT_EQ(r.result, 1) << fn.toStdString() << ": " << r.errDiag.toStdString();
        return r.result == 1 ? r.values.value(args.size() - 1) : QString();
    }
    // The name is valid for the session kSes and the S side; the function refuses side E, as the
    // visibility test checks.
    QString commitmentView() { return view(S("fnVwFRMImpAccFlt"), {S("S"), kSes, S("?")}); }
    // Only the first column is read, as text, so numbers are compared as strings and a NULL turns
    // into an empty string. Rows keep the order of the query, so a query that can give several
    // needs an ORDER BY to match an expected list. No rows give an empty list.
    QStringList column(const QString& sql, const QVariantList& values = {})
    {
        QStringList out;
        QSqlQuery q = SqlRunner(body->connection()).query(sql, values);
        while (q.next())
            out << q.value(0).toString();
        return out;
    }
    // The query is stored for the user behind the current session, since the views are asked for
    // with a session and not with a user. The row id is fixed at 1, so a test that calls this
    // repeatedly must clear the table in between.
    void visibility(const QString& sqlText)
    {
        const QString user = value(S("SELECT IDRUTENTE FROM CFSESSIONI WHERE CODSESSIONE = ?"), {body->sessionCode()});
        insert(S("CFUTENTIPERS"), {{S("IDUTENTEPERS"), 1}, {S("IDRUTENTE"), user.toLongLong()}, {S("TIPOPERS"), S("VISIBGEST")},
                                   {S("SQLVISIB"), sqlText}});
    }
};

// The search panel's conditions, as the form joins them to the list of its function: each value bound,
// amounts in cents, dates ISO, the creditor's subquery tied to the row of the list.
TEST_F(ExpenditureViewsDb, SearchConditionsFindTheirCommitmentsOnTheSessionView)
{
    // The text "l'ente" is in the detail of 12 and in the head of 14, so the object search has to
    // look in both places. Act 801 is on the head of 12 and act 802 on the detail of 13, for the
    // same reason. Commitment 4 repeats number 12, its amount and its act in 2030, so losing the
    // year condition would show 12 twice.
    commitment(1, 2031, 12, S("2031-03-05"), 9001, 150000, S("Manutenzione strade"), 801);
    commitmentDetail(1, 1, subject, 150000, S("Lavori per l'ente"));
    commitment(2, 2031, 13, S("2031-04-01"), 9001, 80000, S("Servizi"));
    commitmentDetail(2, 1, other, 80000, S("Pulizia"), 802);
    commitment(3, 2031, 14, S("2031-04-02"), 9002, 20000, S("Quota per l'ente"));
    commitment(4, 2030, 12, S("2030-03-05"), 9001, 150000, S("Manutenzione strade"), 801);

    const QString v = commitmentView();
    ASSERT_FALSE(v.isEmpty());
    // The fragment ends inside an open parenthesis, after AND; each case adds its own test on the
    // detail and closes it. The subquery names the session view again in its FROM, so %1 inside it
    // means that inner copy and not the row of the outer list. The link to the outer row is made
    // by IDIMP IN.
    const QString detailOf = S(" IDIMP IN ( SELECT VWFRMCFDETTIMP.IDIMP FROM VWFRMCFDETTIMP, %1 WHERE VWFRMCFDETTIMP.IDIMP = %1.IDIMP AND ").arg(v);
    // Conditions with two placeholders get their value twice, once for the head and once for the
    // detail. The act type case expects nothing: its subquery tests the type on the session view
    // and not on the detail, and type 902 is only on the detail of 13. The creditor case has no
    // view in its FROM, so there %1.IDIMP does refer to the outer row.
    const struct {
        const char* what;
        QString condition;
        QVariantList values;
        QStringList numbers;
    } cases[] = {
        {"number 12", S("NUMIMP = ?"), {12}, {S("12")}},
        {"date", S("DTAIMP = ?"), {S("2031-04-01")}, {S("13")}},
        {"amount in cents", S("IMPINI = ?"), {qint64(80000)}, {S("13")}},
        {"object in head or detail, quote and case kept apart",
         S("((UPPER(OGGETTO) LIKE UPPER(?)) OR (") + detailOf + S("UPPER(VWFRMCFDETTIMP.OGGETTO) LIKE UPPER(?))))"),
         {S("%L'ENTE%"), S("%L'ENTE%")},
         {S("12"), S("14")}},
        {"act number of the head", S("(NUMATTO = ? OR ") + detailOf + S("VWFRMCFDETTIMP.NUMATTO = ?))"), {7, 7}, {S("12")}},
        {"act number of a detail", S("(NUMATTO = ? OR ") + detailOf + S("VWFRMCFDETTIMP.NUMATTO = ?))"), {9, 9}, {S("13")}},
        {"act date", S("(DTAATTO = ? OR ") + detailOf + S("VWFRMCFDETTIMP.DTAATTO = ?))"), {S("2031-03-20"), S("2031-03-20")}, {S("13")}},
        {"act type tests the head", S("(IDTIPOATTO = ? OR ") + detailOf + v + S(".IDTIPOATTO = ?))"), {902, 902}, {}},
        {"creditor, correlated", S("IDIMP IN (SELECT DISTINCT z.IDIMP FROM CFDETTIMPEGNI z WHERE z.IDIMP = %1.IDIMP AND z.IDCREDDEB = ?)").arg(v),
         {other.toLongLong()}, {S("13")}},
        {"Prenotati: no detail", S("(SELECT COUNT(*) FROM CFDETTIMPEGNI z WHERE z.IDIMP = %1.IDIMP) = 0").arg(v), {}, {S("14")}},
    };
    for (const auto& c : cases) {
        // The year comes first because ESER = ? precedes the condition in the statement, and the
        // values are bound by position.
        QVariantList values{2031};
        values << c.values;
        EXPECT_EQ(column(S("SELECT NUMIMP FROM %1 WHERE ESER = ? AND %2 ORDER BY NUMIMP").arg(v, c.condition), values), c.numbers) << c.what;
    }
}

TEST_F(ExpenditureViewsDb, SearchesOfLiquidationsAndPaymentOrdersReadTheirDetailViews)
{
    commitment(1, 2031, 1, S("2031-01-10"), 9001, 100000, S("Fornitura"));
    commitmentDetail(1, 1, subject, 100000, S("Fornitura"));
    // Order 11 is in force and 12 is annulled and paid to the other creditor. Order 13 has the
    // number and the state of 12 but belongs to 2030, so a search that ignored the year would give
    // 6 twice.
    order(11, 2031, 5, S("2031-02-01"), 1, 9001, 30000);
    order(12, 2031, 6, S("2031-02-02"), 1, 9001, 20000, S("2031-02-10"), other);
    order(13, 2030, 6, S("2030-02-02"), 1, 9001, 20000, S("2030-02-10"));
    const struct {
        const char* what;
        QString sql;
        QVariantList values;
        QStringList numbers;
    } cases[] = {
        {"Tutti", S("SELECT NUMMAND FROM VWFRMCFMAND WHERE ESER = ? AND (DTAANN IS NOT NULL OR DTAANN IS NULL) ORDER BY NUMMAND"), {2031},
         {S("5"), S("6")}},
        {"Annullati of the year", S("SELECT NUMMAND FROM VWFRMCFMAND WHERE ESER = ? AND DTAANN IS NOT NULL"), {2031}, {S("6")}},
        {"creditor of a detail, once per order",
         S("SELECT DISTINCT NUMMAND FROM VWFRMCFMANDPERDETT WHERE ESER = ? AND IDMAND IN (SELECT DISTINCT z.IDMAND FROM VWFRMCFDETTMAND z "
           "WHERE z.IDMAND = VWFRMCFMANDPERDETT.IDMAND AND z.IDCREDDEB = ?)"),
         {2031, other.toLongLong()},
         {S("6")}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(column(c.sql, c.values), c.numbers) << c.what;
    // the chapter list of orders is by the order's year
    EXPECT_EQ(column(S("SELECT IDCAPITOLO FROM VWFRMCFMANDCAP WHERE ESERMAND = ?"), {2030}), QStringList{S("9001")});
}

// The user's visibility query restricts both views to the chapters whose ids it gives; it is run
// read-only, so a query that writes is refused and writes nothing.
TEST_F(ExpenditureViewsDb, VisibilityQueryRestrictsChaptersAndCommitmentsAndCannotWrite)
{
    // One commitment stands on each chapter, so a single expected list of chapter ids serves for
    // both views.
    commitment(1, 2031, 1, S("2031-01-10"), 9001, 100000, S("Uno"));
    commitment(2, 2031, 2, S("2031-01-11"), 9002, 100000, S("Due"));
    // A query that finds no chapter is valid and gives empty views, which differs from a refusal.
    // Ids may come as text, as in the CAST case, but a value that is not an id, such as 'tutti',
    // is refused. So are a plain DELETE and one placed after a SELECT.
    const struct {
        const char* sqlText;
        QStringList chapters; // empty with refused
        bool refused;
    } cases[] = {
        {"", {S("9001"), S("9002")}, false},
        {"SELECT IDCAPITOLO FROM CFCAPITOLIPEG WHERE CAP = 91020", {S("9002")}, false},
        {"SELECT CAST(IDCAPITOLO AS VARCHAR(12)) FROM CFCAPITOLIPEG WHERE CAP = 91010", {S("9001")}, false},
        {"SELECT IDCAPITOLO FROM CFCAPITOLIPEG WHERE CAP = 99999", {}, false},
        {"DELETE FROM CFIMPEGNI", {}, true},
        {"SELECT 1; DELETE FROM CFIMPEGNI", {}, true},
        {"SELECT 'tutti' FROM CFCAPITOLIPEG", {}, true},
    };
    for (const auto& c : cases) {
        // The query of the previous case has to go first, as visibility() inserts its row under
        // the same id each time.
        SqlRunner(body->connection()).exec(S("DELETE FROM CFUTENTIPERS"));
        // A text of length zero inserts no row, which leaves the user without any visibility
        // query.
        if (*c.sqlText)
            visibility(S(c.sqlText));
        // These go through call() and not view(), because a refusal is an expected result for some
        // cases and view() would record it as a failure.
        const CallResult chapters = call(kViews, S("fnVwFRMCFImpAccCapFlt"), {S("S"), kSes, S("?")});
        const CallResult commitments = call(kViews, S("fnVwFRMImpAccFlt"), {S("S"), kSes, S("?")});
        if (c.refused) {
            EXPECT_EQ(chapters.result, 0) << c.sqlText;
            EXPECT_EQ(commitments.result, 0) << c.sqlText;
            EXPECT_TRUE(commitments.errDiag.contains(S("visibilità"))) << commitments.errDiag.toStdString();
            continue;
        }
        ASSERT_EQ(chapters.result, 1) << c.sqlText << ": " << chapters.errDiag.toStdString();
        ASSERT_EQ(commitments.result, 1) << commitments.errDiag.toStdString();
        // Slot 2 is the "?" of the three arguments, the name of the view.
        EXPECT_EQ(column(S("SELECT IDCAPITOLO FROM %1 WHERE ESER = ? ORDER BY IDCAPITOLO").arg(chapters.values.value(2)), {2031}), c.chapters)
            << c.sqlText;
        EXPECT_EQ(column(S("SELECT IDCAPITOLO FROM %1 WHERE ESER = ? ORDER BY IDCAPITOLO").arg(commitments.values.value(2)), {2031}), c.chapters)
            << c.sqlText;
    }
    // Both commitments must still be there after the cases that tried to delete them.
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM CFIMPEGNI WHERE IDIMP IN (1, 2)")), S("2"));
    // the other side is not this module's
    EXPECT_EQ(call(kViews, S("fnVwFRMImpAccFlt"), {S("E"), kSes, S("?")}).result, 0);
}

// At 31/12/2014 a commitment is residual when it was made by then, not annulled by then, and worth
// more then than the payment orders issued on it by then and not annulled by then.
TEST_F(ExpenditureViewsDb, ResidualViewsHoldWhatWasOpenAtTheEndOfTheYearBefore)
{
    chapter(9014, 2014, 1010, 0, 0, 0);
    chapter(9015, 2014, 1020, 0, 0, 0);
    // The type is looked up by its flag, D for a decrease, so the test does not depend on the ids
    // in the table of variation types.
    const QString decrease = value(S("SELECT MIN(IDTIPOVAR) FROM CFTIPIVAR WHERE FLTIPOVAR = 'D'"));
    // Each commitment is worth 1000,00 and the cases change one circumstance at a time. In case 1,
    // 400,00 ordered leaves 600,00 open. In case 8 a variation takes 400,00 and an order the other
    // 600,00, so nothing is left, although the order alone would not have closed it. Cases 3 and 5
    // differ only in the date the order was annulled: before the end of 2014 the amount is open
    // again, after it the order still counts.
    const struct {
        qint64 number;
        int year;
        const char* date;
        const char* annulled;
        qint64 orderAmount;     // 0: no order
        const char* orderDate;
        const char* orderAnnulled;
        qint64 decrease;        // a variation of 2014 on its detail
        bool open;
    } cases[] = {
        {1, 2014, "2014-03-01", nullptr, 40000, "2014-05-01", nullptr, 0, true},          // partly ordered
        {2, 2014, "2014-03-01", nullptr, 100000, "2014-05-01", nullptr, 0, false},        // fully ordered
        {3, 2014, "2014-03-01", nullptr, 100000, "2014-05-01", "2014-06-01", 0, true},    // its order annulled in the year
        {4, 2014, "2014-03-01", nullptr, 100000, "2015-02-01", nullptr, 0, true},         // ordered only the year after
        {5, 2014, "2014-03-01", nullptr, 100000, "2014-05-01", "2015-03-01", 0, false},   // order annulled only later
        {6, 2014, "2014-03-01", "2014-06-30", 0, nullptr, nullptr, 0, false},             // annulled in the year
        {7, 2014, "2014-03-01", "2015-01-15", 0, nullptr, nullptr, 0, true},              // annulled only later
        {8, 2013, "2013-03-01", nullptr, 60000, "2014-05-01", nullptr, 40000, false},     // the rest taken by a variation
        {9, 2013, "2013-03-01", nullptr, 0, nullptr, nullptr, 0, true},                   // an older residual
        {10, 2015, "2015-01-05", nullptr, 0, nullptr, nullptr, 0, false},                 // of the year itself
    };
    QStringList open, openChapters;
    for (const auto& c : cases) {
        const qint64 id = 100 + c.number;
        // Case 9 alone stands on chapter 9015, so the list of chapters and the search by chapter
        // each have something to tell apart.
        const qint64 chapterId = c.number == 9 ? 9015 : 9014;
        commitment(id, c.year, c.number, S(c.date), chapterId, 100000, S("Residuo"), QVariant(), c.annulled ? QVariant(S(c.annulled)) : QVariant());
        commitmentDetail(id, 1, subject, 100000, S("Residuo"));
        // The year of the order is taken from the first four characters of its date, so
        // "2015-02-01" makes an order of 2015. A case with an order amount must therefore have an
        // order date too.
        if (c.orderAmount)
            order(200 + c.number, QString::fromLatin1(c.orderDate).left(4).toInt(), c.number, S(c.orderDate), id, chapterId, c.orderAmount,
                  c.orderAnnulled ? QVariant(S(c.orderAnnulled)) : QVariant());
        if (c.decrease)
            insert(S("CFSTORNIIMP"), {{S("IDIMP"), id}, {S("NUMDETTIMP"), 1}, {S("NUMSTORNOIMP"), 1}, {S("ESER"), 2014}, {S("DTAMOV"), S("2014-09-01")},
                                      {S("IDTIPOVAR"), decrease.toLongLong()}, {S("IMPVAR"), c.decrease}});
        if (c.open) {
            open << QString::number(c.number);
            openChapters << QString::number(chapterId);
        }
    }
    // Several open cases share chapter 9014, while the view is expected to give each chapter once.
    // The first occurrence is kept, so the list stays 9014, 9015, the order of the query below.
    openChapters.removeDuplicates();
    // The comparison is on numbers, as in ORDER BY NUMIMP; as text, 10 would come before 9.
    std::sort(open.begin(), open.end(), [](const QString& a, const QString& b) { return a.toInt() < b.toInt(); });
    // The reference date is passed as day/month/year, unlike the ISO dates in the rows. The list
    // is then read without a year condition, because residuals of 2013 and 2014 belong in it
    // together.
    const QString residuals = view(S("fnVwFRMImpAccRes"), {S("S"), S("31/12/2014"), kSes, S("?")});
    const QString chapters = view(S("fnVwFRMIdCapConRes"), {S("S"), S("31/12/2014"), kSes, S("?")});
    EXPECT_EQ(column(S("SELECT NUMIMP FROM %1 ORDER BY NUMIMP").arg(residuals)), open);
    EXPECT_EQ(column(S("SELECT IDCAPITOLO FROM %1 ORDER BY IDCAPITOLO").arg(chapters)), openChapters);
    // the form's condition on the residual list by chapter
    EXPECT_EQ(column(S("SELECT NUMIMP FROM %1 WHERE IDCAPITOLO = ?").arg(residuals), {9015}), QStringList{S("9")});
    // Without a reference date the function answers 0.
    EXPECT_EQ(call(kViews, S("fnVwFRMImpAccRes"), {S("S"), QString(), kSes, S("?")}).result, 0);
}

// The chapter's figures come from its row and the commitments of its year that are not annulled,
// each with its variations: 1000,00 + 200,00 - 50,00 is 1150,00, and with 300,00 committed 850,00
// are left.
TEST_F(ExpenditureViewsDb, ChapterFiguresCountCommitmentsWithVariationsAndNotAnnulled)
{
    const QString increase = value(S("SELECT MIN(IDTIPOVAR) FROM CFTIPIVAR WHERE FLTIPOVAR = 'A'"));
    // The 250,00 of this commitment and its increase of 50,00 make the 300,00 committed. The two
    // commitments after it must not count: one is annulled, the other stands on chapter 9002.
    commitment(1, 2031, 1, S("2031-01-10"), 9001, 25000, S("Con variazione"));
    commitmentDetail(1, 1, subject, 25000, S("Con variazione"));
    insert(S("CFSTORNIIMP"), {{S("IDIMP"), 1}, {S("NUMDETTIMP"), 1}, {S("NUMSTORNOIMP"), 1}, {S("ESER"), 2031}, {S("DTAMOV"), S("2031-02-01")},
                              {S("IDTIPOVAR"), increase.toLongLong()}, {S("IMPVAR"), qint64(5000)}});
    commitment(2, 2031, 2, S("2031-01-11"), 9001, 50000, S("Annullato"), QVariant(), S("2031-01-20"));
    commitment(3, 2031, 3, S("2031-01-12"), 9002, 70000, S("Altro capitolo"));

    // Three inputs are followed by ten outputs, so the values run from 0 to 12 and the four
    // figures checked here are the last ones, 9 to 12.
    const CallResult r = call(S("pkGestSpeseImp"), S("fnCFImpegniCap"), {S("9001"), kSes, S("S"), S("?"), S("?"), S("?"), S("?"), S("?"),
                                                                          S("?"), S("?"), S("?"), S("?"), S("?")});
    ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
    // Text that does not parse becomes a default Amount, so a malformed figure shows up as a
    // failed comparison below.
    const Amount appropriation = Amount::parse(r.values.value(9)).value_or(Amount());
    const Amount increases = Amount::parse(r.values.value(10)).value_or(Amount());
    const Amount decreases = Amount::parse(r.values.value(11)).value_or(Amount());
    const Amount committed = Amount::parse(r.values.value(12)).value_or(Amount());
    EXPECT_EQ((appropriation + increases - decreases).toWireText(), S("1150,00"));
    EXPECT_EQ(committed.toWireText(), S("300,00"));
    EXPECT_EQ((appropriation + increases - decreases - committed).toWireText(), S("850,00"));
    // the head shows the same current amount and its variations apart
    EXPECT_EQ(value(S("SELECT IMPINI FROM VWFRMCFIMP WHERE IDIMP = 1")), S("30000"));
    // The table still holds 25000 in IMPINI; the view gives 25000 + 5000 = 30000 as the current
    // amount and the 5000 again here.
    EXPECT_EQ(value(S("SELECT IMPSTORNO FROM VWFRMCFIMP WHERE IDIMP = 1")), S("5000"));
}

// A commitment of 1200,00 with 1000,00 imputed has 200,00 free for new details; a new one has all of it.
TEST_F(ExpenditureViewsDb, CommitmentTotalsLeaveFreeWhatItsDetailsDoNotHold)
{
    // 120000 less 60000 and 40000 leaves 20000 cents, the 200,00 expected. The second commitment
    // has no details, so its whole 300,00 is free.
    commitment(1, 2031, 1, S("2031-01-10"), 9001, 120000, S("Fornitura"));
    commitmentDetail(1, 1, subject, 60000, S("Prima"));
    commitmentDetail(1, 2, subject, 40000, S("Seconda"));
    commitment(2, 2031, 2, S("2031-01-11"), 9001, 30000, S("Nuovo"));
    for (const auto& [id, free] : {std::pair{S("1"), S("200,00")}, std::pair{S("2"), S("300,00")}}) {
        const CallResult r = call(S("pkGestSpeseImp"), S("fnCfImpegniTot"), {id, S("?"), S("?"), S("?"), S("?"), S("?"), S("?")});
        ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
        // The free amount is in slot 4, counting the commitment id as slot 0.
        EXPECT_EQ(r.values.value(4), free) << id.toStdString();
    }
}

// A cost centre's figures in the chapter's year: the appropriation of the chapters it is the centre of,
// what the details charged to it hold (not annulled), and the rest.
TEST_F(ExpenditureViewsDb, CostCentreTotalsOfTheChaptersYear)
{
    // The helpers do not set CODCDC, so chapters and details are tied to the centre by updates,
    // each run in its own transaction.
    const auto exec = [this](const QString& sql) { RunInTransaction(body->connection(), [&](SqlRunner& r) { r.exec(sql); }); };
    insert(S("CFCENTRIDICOSTORICAVO"), {{S("CODCDC"), S("CC1")}, {S("DESCDC"), S("Scuole")}});
    exec(S("UPDATE CFCAPITOLIPEG SET CODCDC = 'CC1' WHERE IDCAPITOLO = 9001"));
    commitment(1, 2031, 1, S("2031-01-10"), 9001, 50000, S("Fornitura"));
    commitmentDetail(1, 1, subject, 30000, S("Prima"));
    commitmentDetail(1, 2, subject, 20000, S("Seconda"));
    // Only the first detail is charged to the centre, so 300,00 of the commitment's 500,00 count.
    exec(S("UPDATE CFDETTIMPEGNI SET CODCDC = 'CC1' WHERE IDIMP = 1 AND NUMDETTIMP = 1"));
    // This detail is charged to the centre as well, but its commitment is annulled, so its 100,00
    // must stay out of the total.
    commitment(2, 2031, 2, S("2031-01-11"), 9002, 10000, S("Annullato"), QVariant(), S("2031-01-20"));
    commitmentDetail(2, 1, subject, 10000, S("Annullato"));
    exec(S("UPDATE CFDETTIMPEGNI SET CODCDC = 'CC1' WHERE IDIMP = 2"));

    const CallResult r = call(S("pkGestSpeseImp"), S("fnCFImpegniTotCdC"), {S("9001"), S("CC1"), S("?"), S("?"), S("?")});
    ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
    // The outputs follow the two inputs: 1150,00 in force on chapter 9001, 300,00 held by the
    // details and 850,00 left.
    EXPECT_EQ(r.values.mid(2, 3), (QStringList{S("1150,00"), S("300,00"), S("850,00")}));
    // An empty centre code is refused.
    EXPECT_EQ(call(S("pkGestSpeseImp"), S("fnCFImpegniTotCdC"), {S("9001"), QString(), S("?"), S("?"), S("?")}).result, 0);
}

// A payment-order detail of 100,00 with 20,00 and 10,00 withheld is paid 70,00 net; a detail without
// withholdings keeps its amount.
TEST_F(ExpenditureViewsDb, WithholdingsOfAnOrderDetailByTypeLeaveItsNet)
{
    commitment(1, 2031, 1, S("2031-01-10"), 9001, 100000, S("Fornitura"));
    commitmentDetail(1, 1, subject, 100000, S("Fornitura"));
    order(11, 2031, 1, S("2031-02-01"), 1, 9001, 10000);
    order(12, 2031, 2, S("2031-02-01"), 1, 9001, 10000);
    insert(S("CFTIPIRITENUTE"), {{S("IDTIPORIT"), 1}, {S("DESTIPORIT"), S("IRPEF")}});
    insert(S("CFTIPIRITENUTE"), {{S("IDTIPORIT"), 2}, {S("DESTIPORIT"), S("Previdenza")}});
    // Both withholdings are on order 11 and differ in type, so the grouped query gives two rows;
    // order 12 has none.
    insert(S("CFDETTRIT"), {{S("IDMAND"), 11}, {S("NUMDETTMAND"), 1}, {S("IDTIPORIT"), 1}, {S("IMPORTO"), qint64(10000)}, {S("IMPRIT"), qint64(2000)}});
    insert(S("CFDETTRIT"), {{S("IDMAND"), 11}, {S("NUMDETTMAND"), 1}, {S("IDTIPORIT"), 2}, {S("IMPORTO"), qint64(10000)}, {S("IMPRIT"), qint64(1000)}});
    // the data module's query of the withholdings by type
    const QString byType = S("SELECT r.IDTIPORIT, MAX(t.DESTIPORIT) DESTIPORIT, SUM(r.IMPRITMAND) IMPRITMAND FROM VWFRMMANDFATRIT r "
                             "JOIN CFTIPIRITENUTE t ON t.IDTIPORIT = r.IDTIPORIT WHERE r.IDMAND = ? AND r.NUMDETTMAND = 1 "
                             "GROUP BY r.IDMAND, r.NUMDETTMAND, r.IDTIPORIT ORDER BY r.IDTIPORIT");
    EXPECT_EQ(column(byType, {11}).size(), 2);
    for (const auto& [order, net] : {std::pair{11, S("70,00")}, std::pair{12, S("100,00")}}) {
        const Amount gross = Amount::fromCents(cents(S("SELECT IMPDETTMAND FROM VWFRMCFDETTMAND WHERE IDMAND = ?"), {order}));
        // COALESCE is needed for order 12: a SUM over no rows is NULL, and the net must then equal
        // the gross. For order 11 it is 10000 - (2000 + 1000) = 7000 cents.
        const Amount withheld = Amount::fromCents(cents(S("SELECT COALESCE(SUM(IMPRITMAND), 0) FROM VWFRMMANDFATRIT WHERE IDMAND = ?"), {order}));
        EXPECT_EQ((gross - withheld).toWireText(), net) << order;
    }
}

// The totals beside the current liquidation and payment order: a liquidation of 600,00 with 500,00
// in details, 200,00 ordered by an order with 50,00 reduced and 100,00 by an annulled one.
TEST_F(ExpenditureViewsDb, LiquidationAndOrderTotalsLeaveAnnulledOrdersOutAndCountReductions)
{
    commitment(1, 2031, 1, S("2031-01-10"), 9001, 100000, S("Fornitura"));
    commitmentDetail(1, 1, subject, 100000, S("Fornitura"));
    insert(S("CFLIQUIDAZIONI"), {{S("IDLIQ"), 21}, {S("ESER"), 2031}, {S("NUMLIQ"), 1}, {S("IDIMP"), 1}, {S("IMPINI"), qint64(60000)}});
    insert(S("CFDETTLIQUIDAZIONI"), {{S("IDLIQ"), 21}, {S("NUMDETTLIQ"), 1}, {S("IDIMP"), 1}, {S("NUMDETTIMP"), 1}, {S("IMPINI"), qint64(50000)}});
    // These orders are inserted directly because the order() helper ties no liquidation. Order 31
    // is in force for 250,00, and order 32 is annulled, so its 100,00 must not count as ordered.
    for (const auto& [id, amount, annulled] : {std::tuple{31, qint64(25000), QVariant()}, std::tuple{32, qint64(10000), QVariant(S("2031-03-01"))}}) {
        insert(S("CFMANDATI"), {{S("IDMAND"), id}, {S("ESER"), 2031}, {S("NUMMAND"), id}, {S("DTAMAND"), S("2031-02-01")}, {S("IDLIQ"), 21},
                                {S("IDIMP"), 1}, {S("IDCAPITOLO"), 9001}, {S("IMPINI"), amount}, {S("DTAANN"), annulled}});
        insert(S("CFDETTMANDATI"), {{S("IDMAND"), id}, {S("NUMDETTMAND"), 1}, {S("IDLIQ"), 21}, {S("NUMDETTLIQ"), 1}, {S("IDIMP"), 1},
                                    {S("NUMDETTIMP"), 1}, {S("IMPINI"), amount}, {S("IDCREDDEB"), subject.toLongLong()}});
    }
    // The reduction brings order 31 from 250,00 down to 200,00.
    insert(S("CFSTORNIMAND"), {{S("IDMAND"), 31}, {S("NUMDETTMAND"), 1}, {S("NUMSTORNOMAND"), 1}, {S("ESER"), 2031}, {S("IMPDIMCOMP"), qint64(5000)}});
    // For the liquidation, 500,00 is in details, 600,00 - 500,00 = 100,00 is free, 250,00 - 50,00
    // = 200,00 is ordered and 500,00 - 200,00 = 300,00 is still to be ordered. The order's
    // function starts from its reduced 200,00 and ends with the same 500,00 and 300,00.
    const struct {
        const char* package;
        const char* function;
        const char* id;
        int outputs;
        QStringList expected;
    } cases[] = {
        {"pkGestSpeseLiq", "fnCfLiquidazioniTot", "21", 4, {S("500,00"), S("100,00"), S("200,00"), S("300,00")}},
        {"pkGestSpeseMand", "fnCfMandatiTot", "31", 5, {S("200,00"), S("50,00"), S("50,00"), S("500,00"), S("300,00")}},
    };
    for (const auto& c : cases) {
        QStringList args{S(c.id)};
        // One "?" is added for each output, so the figures start at slot 1, after the id.
        for (int i = 0; i < c.outputs; ++i)
            args << S("?");
        const CallResult r = call(S(c.package), S(c.function), args);
        ASSERT_EQ(r.result, 1) << c.function << ": " << r.errDiag.toStdString();
        EXPECT_EQ(r.values.mid(1, c.outputs), c.expected) << c.function;
        // An id with no row gives 0; the same placeholders are passed again with only the id
        // replaced.
        EXPECT_EQ(call(S(c.package), S(c.function), QStringList{S("999")} + args.mid(1)).result, 0) << c.function;
    }
}

// The demo body: commitments of the year, one only reserved (n. 21, all of it still to pay); the stationery's payment order
// annulled and replaced by another, which alone counts against its commitment (n. 16); the street
// lighting's maintenance half paid (n. 18).
TEST_F(ExpenditureViewsDb, TheDemoBodyHoldsEachKindWithAnAnnulledOrderAndItsSubstitute)
{
    // The demo rows are looked up under the year in which the test runs, so the year cannot be a
    // constant here.
    const int year = QDate::currentDate().year();
    const QString v = commitmentView();
    // Number and remaining amount are joined into one string because column() reads a single
    // column. The amounts are cents: 18:350000 is 3500,00 still to pay.
    EXPECT_EQ(column(S("SELECT NUMIMP || ':' || IMPRES FROM %1 WHERE ESER = ? AND NUMIMP IN (16, 18, 21) ORDER BY NUMIMP").arg(v), {year}),
              (QStringList{S("16:0"), S("18:350000"), S("21:80000")}));
    EXPECT_EQ(column(S("SELECT NUMIMP FROM %1 WHERE ESER = ? AND (SELECT COUNT(*) FROM CFDETTIMPEGNI z WHERE z.IDIMP = %1.IDIMP) = 0").arg(v),
                     {year}),
              QStringList{S("21")});
    EXPECT_EQ(column(S("SELECT i.NUMIMP || ':' || l.IMPRES FROM VWFRMCFLIQ l JOIN CFIMPEGNI i ON i.IDIMP = l.IDIMP WHERE l.ESER = ? "
                       "AND i.NUMIMP IN (16, 18) ORDER BY i.NUMIMP"),
                     {year}),
              (QStringList{S("16:0"), S("18:150000")}));
    // The link runs from the substitute to the annulled order: 20 names 19 in IDMANDSOST and gives
    // 20:19. Order 19 is listed for its annulment and names no other, so COALESCE gives 0.
    EXPECT_EQ(column(S("SELECT o.NUMMAND || ':' || COALESCE(r.NUMMAND, 0) FROM VWFRMCFMAND o LEFT JOIN VWFRMCFMAND r ON r.IDMAND = o.IDMANDSOST "
                       "WHERE o.ESER = ? AND (o.DTAANN IS NOT NULL OR o.IDMANDSOST IS NOT NULL) ORDER BY o.NUMMAND"),
                     {year}),
              (QStringList{S("19:0"), S("20:19")}));
    // the chapters the year's commitments stand on
    EXPECT_EQ(column(S("SELECT COUNT(*) FROM VWFRMCFIMPCAP WHERE ESER = ? AND FLCONIMP = 'S'"), {year}),
              column(S("SELECT COUNT(DISTINCT IDCAPITOLO) FROM CFIMPEGNI WHERE ESER = ?"), {year}));
    // every expenditure chapter is listed, those without commitments marked for the form to leave out
    EXPECT_NE(column(S("SELECT COUNT(*) FROM VWFRMCFIMPCAP WHERE ESER = ? AND FLCONIMP = 'N'"), {year}), QStringList{S("0")});
}

// The orders a treasury list still has to carry: printed and in no list, or listed and then annulled
// or reduced with that in no list yet.
TEST_F(ExpenditureViewsDb, TreasuryListTakesPrintedOrdersAgainForAnnulmentsAndReductionsNotYetListed)
{
    commitment(1, 2031, 1, S("2031-01-10"), 9001, 900000, S("Fornitura"));
    commitmentDetail(1, 1, subject, 900000, S("Fornitura"));
    // The field listed tells whether the view must offer the order, not whether it is already in a
    // list; that is the number in list. Orders 4 and 5 are both annulled after going out in list
    // 7. Only 4 is offered again, because the annulment of 5 is already in list 8. Orders 6 and 7
    // show the same for a reduction.
    const struct {
        qint64 number;
        bool printed;
        QVariant list, annulled, annulmentList;
        int reduction; // 0 none, 1 in no list, 2 in a list
        bool listed;
    } cases[] = {
        {1, false, QVariant(), QVariant(), QVariant(), 0, false},
        {2, true, QVariant(), QVariant(), QVariant(), 0, true},
        {3, true, 7, QVariant(), QVariant(), 0, false},
        {4, true, 7, S("2031-03-01"), QVariant(), 0, true},
        {5, true, 7, S("2031-03-01"), 8, 0, false},
        {6, true, 7, QVariant(), QVariant(), 1, true},
        {7, true, 7, QVariant(), QVariant(), 2, false},
    };
    QStringList expected;
    for (const auto& c : cases) {
        const qint64 id = 40 + c.number;
        order(id, 2031, c.number, S("2031-02-01"), 1, 9001, 10000, c.annulled);
        // The print date and the two list numbers are set afterwards, as order() does not write
        // them; an empty QVariant leaves the column NULL.
        SqlRunner(body->connection()).exec(S("UPDATE CFMANDATI SET DTASTAMPA = ?, NUMDISTINTA = ?, NUMDISANN = ? WHERE IDMAND = ?"),
                                           {c.printed ? QVariant(S("2031-02-02")) : QVariant(), c.list, c.annulmentList, id});
        // A reduction counts as carried once NUMDISSTOR holds a list number, so kind 1 leaves it
        // NULL and kind 2 fills it.
        if (c.reduction)
            insert(S("CFSTORNIMAND"), {{S("IDMAND"), id}, {S("NUMDETTMAND"), 1}, {S("NUMSTORNOMAND"), 1}, {S("ESER"), 2031}, {S("IMPDIMCOMP"), qint64(100)},
                                       {S("NUMDISSTOR"), c.reduction == 2 ? QVariant(9) : QVariant()}});
        if (c.listed)
            expected << QString::number(c.number);
    }
    EXPECT_EQ(column(S("SELECT NUMMAND FROM VWPRNSTAMPADISTMAND WHERE ESER = 2031 ORDER BY ESER, NUMMAND")), expected);
}

// The collection orders a payment order may still be tied to: of the year, not annulled, and not
// yet the source of a payment order.
TEST_F(ExpenditureViewsDb, CollectionOrdersToLinkAreOfTheYearNotAnnulledAndNotYetTied)
{
    // Each of the last three cases breaks one condition: annulled, already tied, of another year.
    // Only the first is offered.
    const struct {
        qint64 number;
        int year;
        QVariant annulled, tiedOrder;
        bool offered;
    } cases[] = {
        {1, 2031, QVariant(), QVariant(), true},
        {2, 2031, S("2031-02-01"), QVariant(), false},
        {3, 2031, QVariant(), 900, false},
        {4, 2030, QVariant(), QVariant(), false},
    };
    QStringList expected;
    for (const auto& c : cases) {
        insert(S("CFREVERSALI"), {{S("IDREV"), 60 + c.number}, {S("ESER"), c.year}, {S("NUMREV"), c.number}, {S("DTAANN"), c.annulled},
                                  {S("IMPINI"), qint64(1000)}});
        // The tie is kept on the detail, in IDMANDDAREV. This test inserts no payment order 900:
        // the query only asks whether the column is filled.
        insert(S("CFDETTREVERSALI"), {{S("IDREV"), 60 + c.number}, {S("NUMDETTREV"), 1}, {S("IDCREDDEB"), subject.toLongLong()},
                                      {S("IMPINI"), qint64(1000)}, {S("IDMANDDAREV"), c.tiedOrder}});
        if (c.offered)
            expected << QString::number(c.number);
    }
    EXPECT_EQ(column(S("SELECT NUMREV FROM VWFRMCFDETTREV WHERE DTAANN IS NULL AND ESER = ? AND IDMANDDAREV IS NULL "
                       "AND DENOMINAZIONE IS NOT NULL ORDER BY NUMREV"),
                     {2031}),
              expected);
}

} // namespace
