// The rows of the print of the availability of assessments: what each debtor's line holds as it stood
// at the reference date, the ranges that choose the lines, the totals by chapter, U.E.B. and centre,
// and that the rows and views belong to the session that asked for them.

#include "database/expenditure/tests/MovementsDbFixture.h"
#include "database/revenue/tests/RevenuePrintRows.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <functional>
#include <map>

using namespace corvan;
using namespace corvan::db;
using namespace corvan::db::testing;

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

// The centre bounds start empty and prepare() fills them in. The cost centre bounds and the date
// may stay empty: an empty cost centre bound leaves that side open, an empty date asks for the
// figures as they stand now.
struct Ranges {
    QString cdrFrom, cdrTo, respFrom = S("0000"), respTo = S("9999"), capFrom = S("0"), capTo = S("99999999"), uebFrom = S("0"),
                     uebTo = S("9999999"), cdcFrom, cdcTo, date;
};

class AvailabilityPrintDb : public MovementsDb {
protected:
    void SetUp() override
    {
        MovementsDb::SetUp();
        cdrA = value(S("SELECT MIN(CODCDR) FROM CFCENTRIRESPONSABILITA")).toLongLong();
        numA = value(S("SELECT NUMCDR FROM CFCENTRIRESPONSABILITA WHERE CODCDR = ?"), {cdrA}).toLongLong();
        // The second centre is picked for a different number, not just a different code, because
        // the centre range and the NUMCDR column of the centre totals tell centres apart by
        // number.
        cdrB = value(S("SELECT MIN(CODCDR) FROM CFCENTRIRESPONSABILITA WHERE NUMCDR <> ?"), {numA}).toLongLong();
        numB = value(S("SELECT NUMCDR FROM CFCENTRIRESPONSABILITA WHERE CODCDR = ?"), {cdrB}).toLongLong();
        InsertRevenuePrintRows([this](const QString& t, const QVariantHash& v) { insert(t, v); }, cdrA, cdrB, subject.toLongLong(),
                               other.toLongLong());
    }
    // Ranges comes by value, so the defaults filled in here stay out of the caller's copy. With
    // session left at 0 the rows end up under body->sessionCode(), as the count in
    // TheRowsBelongToTheSessionAndGoWithItsViews shows.
    CallResult prepare(Ranges r, qint64 session = 0)
    {
        // An empty centre bound is refused by the function, so it becomes 0 here and 999999999
        // below, which lets a test leave the centres out.
        if (r.cdrFrom.isEmpty())
            r.cdrFrom = S("0");
        if (r.cdrTo.isEmpty())
            r.cdrTo = S("999999999");
        // Positions matter: arguments 2 to 9 are the four required ranges, 10 and 11 the cost
        // centres, 12 the date, and 13 to 16 take the names of the views of lines, chapters,
        // U.E.B. and centres. The results are read back at the same positions.
        return call(S("pkGestStampeEntrate"), S("fnVWDispAccertamenti"),
                    {kSes, QString::number(kPrintYear), r.cdrFrom, r.cdrTo, r.respFrom, r.respTo, r.capFrom, r.capTo, r.uebFrom, r.uebTo,
                     r.cdcFrom, r.cdcTo, r.date, S("?"), S("?"), S("?"), S("?")},
                    session);
    }
    // "assessment/detail" -> "assessed collected available" of the lines of the detail view
    std::map<QString, QString> lines(const CallResult& r)
    {
        EXPECT_EQ(r.result, 1) << r.errDiag.toStdString();
        std::map<QString, QString> out;
        if (r.result != 1)
            return out;
        QSqlQuery q = SqlRunner(body->connection()).query(S("SELECT IDACC, NUMDETTACC, TOT_ACC, TOTRISC, TOTDISP FROM %1").arg(r.values.at(13)));
        // The keys are text and the map sorts them, which gives TheRangesChooseTheLines its fixed
        // order. Two rows of the same detail would share one entry, so the size of the map counts
        // details, not rows.
        while (q.next())
            out[q.value(0).toString() + S("/") + q.value(1).toString()] =
                S("%1 %2 %3").arg(q.value(2).toLongLong()).arg(q.value(3).toLongLong()).arg(q.value(4).toLongLong());
        return out;
    }
    qint64 cdrA = 0, cdrB = 0, numA = 0, numB = 0;
};

TEST_F(AvailabilityPrintDb, EachDebtorsLineStandsAsAtTheReferenceDate)
{
    // The amounts are in cents and the third is the first less the second. On 5 April 601/1 has
    // 25000 assessed and 10000 collected, 8000 plus the 2000 of order 702, which leaves 15000; at
    // the end of the year 702 is out and 17000 is available.
    const struct {
        const char* date;
        std::map<QString, QString> expected;
        // The 105000 appropriated less what is assessed on the chapter at that date: on 12
        // February 20000 + 10000 + 10000 leaves 65000; once 603 is gone and 601/1 has risen to
        // 25000, 35000 leaves 70000. 605 is on another chapter.
        qint64 leftToAssess; // on chapter 9301 (1050,00 appropriated)
    } cases[] = {
        // 603 still alive, 601's increase not yet made, no order on 601/2 yet
        {"12/02/2031", {{S("601/1"), S("20000 8000 12000")}, {S("601/2"), S("10000 0 10000")}, {S("603/1"), S("10000 0 10000")},
                        {S("605/1"), S("5000 0 5000")}}, 65000},
        // the increase dated that very day counts; 603 annulled; 703 comes later
        {"01/03/2031", {{S("601/1"), S("25000 8000 17000")}, {S("601/2"), S("10000 0 10000")}, {S("605/1"), S("5000 0 5000")}}, 70000},
        // 702 issued and not yet annulled; 703 with its reduction
        {"05/04/2031", {{S("601/1"), S("25000 10000 15000")}, {S("601/2"), S("10000 2000 8000")}, {S("605/1"), S("5000 0 5000")}}, 70000},
        // at the end of the year 602 and the order on it (printed or not) count, 702 no longer
        {"31/12/2031", {{S("601/1"), S("25000 8000 17000")}, {S("601/2"), S("10000 2000 8000")}, {S("602/1"), S("40000 4000 36000")},
                        {S("605/1"), S("5000 0 5000")}}, 70000},
        // no date: as things stand now
        {"", {{S("601/1"), S("25000 8000 17000")}, {S("601/2"), S("10000 2000 8000")}, {S("602/1"), S("40000 4000 36000")},
              {S("605/1"), S("5000 0 5000")}}, 70000},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.date);
        Ranges r;
        r.date = S(k.date);
        const CallResult res = prepare(r);
        EXPECT_EQ(lines(res), k.expected);
        EXPECT_EQ(value(S("SELECT MAX(DISPADACC) FROM %1 WHERE IDCAPITOLO = 9301").arg(res.values.value(13))), QString::number(k.leftToAssess));
    }
}

TEST_F(AvailabilityPrintDb, TheRangesChooseTheLines)
{
    // A cost centre bound given on one side is enough to drop 602/1 and 605/1: from C2 on leaves
    // 601/2 alone and up to C1 leaves 601/1 alone. With both bounds empty the four lines are
    // there.
    const struct {
        const char* name;
        std::function<void(Ranges&)> set;
        QString expected;
    } cases[] = {
        {"everything", [](Ranges&) {}, S("601/1 601/2 602/1 605/1")},
        {"one chapter", [](Ranges& r) { r.capFrom = r.capTo = S("61"); }, S("602/1")},
        {"one U.E.B.", [](Ranges& r) { r.uebFrom = r.uebTo = S("2010010"); }, S("601/1 601/2")},
        {"the other centre", [this](Ranges& r) { r.cdrFrom = r.cdrTo = QString::number(numB); }, S("605/1")},
        {"no manager in range", [](Ranges& r) { r.respFrom = S("9990"); }, QString()},
        {"one cost centre", [](Ranges& r) { r.cdcFrom = r.cdcTo = S("C1"); }, S("601/1")},
        {"cost centres from C2 on", [](Ranges& r) { r.cdcFrom = S("C2"); }, S("601/2")},
        {"cost centres up to C1", [](Ranges& r) { r.cdcTo = S("C1"); }, S("601/1")},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        Ranges r;
        k.set(r);
        // 602 counts at the end of the year but not at the earlier dates of the test above, so
        // this date is what puts four lines within reach of the ranges.
        r.date = S("31/12/2031");
        QStringList got;
        for (const auto& [key, figures] : lines(prepare(r)))
            got << key;
        EXPECT_EQ(got.join(S(" ")), k.expected);
    }
}

TEST_F(AvailabilityPrintDb, TheTotalsOfChapterUebAndCentreSumTheirLines)
{
    Ranges r;
    r.date = S("31/12/2031");
    const CallResult res = prepare(r);
    ASSERT_EQ(res.result, 1) << res.errDiag.toStdString();
    const QStringList views = res.values.mid(13, 4);
    const auto rows = [&](const QString& sql) {
        QStringList out;
        QSqlQuery q = SqlRunner(body->connection()).query(sql);
        while (q.next()) {
            QStringList cells;
            for (int i = 0; i < q.record().count(); ++i)
                cells << q.value(i).toString().section(QChar(0x2021), 0, 0); // a text's first version
            out << cells.join(S(" "));
        }
        return out;
    };
    // Chapter 60 adds up 601/1 and 601/2: 25000 + 10000 assessed, 8000 + 2000 collected, 17000 +
    // 8000 available. The last column is the current appropriation less the assessed total, 105000
    // - 35000 = 70000.
    EXPECT_EQ(rows(S("SELECT CAP, UEB, CODVOCE, TOTACC, TOTRISC, TOTDISP, STANZINI, STANZATT, DISPADACC FROM %1 ORDER BY CAP").arg(views[1])),
              (QStringList{S("60 2010010 101 35000 10000 25000 100000 105000 70000"), S("61 2010020 102 40000 4000 36000 50000 50000 10000"),
                           S("62 2010030 103 5000 0 5000 20000 20000 15000")}));
    EXPECT_EQ(rows(S("SELECT UEB, TOTACC, TOTRISC, TOTDISP FROM %1 ORDER BY UEB").arg(views[2])),
              (QStringList{S("2010010 35000 10000 25000"), S("2010020 40000 4000 36000"), S("2010030 5000 0 5000")}));
    // Ordered by total, as the numbers of the two centres come from the database and their order
    // isn't known. The first centre has chapters 60 and 61: 35000 + 40000 = 75000.
    EXPECT_EQ(rows(S("SELECT NUMCDR, TOTACC, TOTRISC, TOTDISP FROM %1 ORDER BY TOTACC").arg(views[3])),
              (QStringList{S("%1 5000 0 5000").arg(numB), S("%1 75000 14000 61000").arg(numA)}));
    // the line carries the head of its assessment and what the template shows
    EXPECT_EQ(rows(S("SELECT NUMACC, DATAACC, IMPTESTATA, OGGETTOTEST, OGGETTODETT, CAP, ART FROM %1 WHERE IDACC = 601 AND NUMDETTACC = 2")
                       .arg(views[0])),
              QStringList{S("1 2031-02-01 35000 Accertamento 601 Dettaglio 601/2 60 1")});
}

TEST_F(AvailabilityPrintDb, TheRowsBelongToTheSessionAndGoWithItsViews)
{
    Ranges all;
    Ranges one;
    one.capFrom = one.capTo = S("62");
    const qint64 second = body->openSession();
    const CallResult mine = prepare(all);
    const CallResult theirs = prepare(one, second);
    ASSERT_EQ(theirs.result, 1) << theirs.errDiag.toStdString();
    EXPECT_EQ(lines(mine).size(), 4u) << "the other session's print leaves these rows alone";
    EXPECT_EQ(lines(theirs).size(), 1u);
    EXPECT_NE(mine.values.at(13), theirs.values.at(13));
    // asked again, the session's rows are replaced, not added
    EXPECT_EQ(lines(prepare(all)).size(), 4u);
    // Doubled rows would still give four keys in lines(), so the table itself is counted.
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM CFPRNDISPACC WHERE CODSES = ?"), {body->sessionCode()}), S("4"));

    for (int i = 13; i < 17; ++i) {
        const CallResult drop = call(S("pkUtilityCont"), S("fnDropVw"), {mine.values.at(i)});
        ASSERT_EQ(drop.result, 1) << drop.errDiag.toStdString();
        EXPECT_FALSE(SqlRunner(body->connection()).viewExists(mine.values.at(i))) << mine.values.at(i).toStdString();
    }
    EXPECT_TRUE(SqlRunner(body->connection()).viewExists(theirs.values.at(13)));
}

TEST_F(AvailabilityPrintDb, AYearAndTheRangesAreNeeded)
{
    // This goes round prepare(), which would fill in the empty centre bound the test needs to
    // send.
    const auto refused = [&](QStringList args) {
        return call(S("pkGestStampeEntrate"), S("fnVWDispAccertamenti"), args).errDiag;
    };
    const QStringList full{kSes, S("2031"), S("0"), S("9"), S("0000"), S("9999"), S("0"), S("99"), S("0"), S("9"), QString(), QString(),
                           S("31/12/2031"), S("?"), S("?"), S("?"), S("?")};
    QStringList noYear = full;
    noYear[1].clear();
    EXPECT_EQ(refused(noYear), S("L'esercizio è obbligatorio."));
    // One missing bound is enough: 2 is the first centre, 5 the last manager, 8 the first U.E.B.
    for (int i : {2, 5, 8}) {
        QStringList noRange = full;
        noRange[i].clear();
        EXPECT_EQ(refused(noRange), S("Gli intervalli dei centri, dei responsabili, dei capitoli e delle U.E.B. sono obbligatori.")) << i;
    }
    QStringList badDate = full;
    badDate[12] = S("31/02/2031");
    EXPECT_FALSE(refused(badDate).isEmpty());
    // Counted over the whole table, whatever the session, so a row left by one of the refused
    // calls would show.
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM CFPRNDISPACC")), S("0"));
}

} // namespace
