// The print of payment and collection orders on the server: the session's rows of a first print or a
// reprint with the figures the form prints, the orders left out, the recording of the print and the
// removal of the print date of collection orders.

#include "database/expenditure/tests/MovementsDbFixture.h"
#include "database/revenue/tests/RevenuePrintRows.h"
#include "database/treasury/TreasuryDatabase.h"
#include "database/treasury/tests/OrderPrintRows.h"

#include "values/MultiLang.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace corvan::db::testing {
namespace {

// Decodes as UTF-8, so expected texts with accents, such as RÜCKSTÄNDE or Körperschaft, compare
// equal to what the server returns.
QString S(const char* s) { return QString::fromUtf8(s); }
// Italian comes first and German second, joined as one value. Comparing with it checks both
// languages and their order at once.
QString Both(const char* it, const char* de) { return JoinValues({S(it), S(de)}); }

// Each test calls a server function of the print and then looks at two places: the session's rows
// in the print view, read by rows(), and the print date on the order itself, read by printDate().
// Amounts are whole cents, so 1.234,56 appears as 123456.
class OrderPrintDb : public MovementsDb {
protected:
    static void SetUpTestSuite()
    {
        // This static method hides the one of the base class, so the base's suite set-up runs only
        // because it is called here.
        MovementsDb::SetUpTestSuite();
        RegisterTreasuryDatabase();
    }
    void SetUp() override
    {
        MovementsDb::SetUp();
        // The rows header knows nothing of the fixture: it hands each table and its values to this
        // callback, which passes them to the fixture's insert.
        InsertPaymentOrderRows([this](const QString& t, const QVariantHash& v) { insert(t, v); });
    }
    // fnVWStampaMand of 2032 from `first` to `last`, worked on 15/03/2032.
    CallResult payments(const char* first, const char* last, const char* choice = "N", qint64 session = 0, const QString& user = {},
                        const QString& group = {})
    {
        // Choice N takes orders not printed yet, S those already printed. The last argument, "?",
        // is an output: results are found by argument position, so the view's name comes back at
        // index 8.
        return call(S("pkGestStampeSpese"), S("fnVWStampaMand"),
                    {kSes, QString::number(kOrderYear), S("15/03/2032"), S(first), S(last), user, group, S(choice), S("?")}, session);
    }
    // "number/detail" and the asked columns of the session's rows, in number and detail order.
    QStringList rows(const char* view, const char* number, const char* columns, qint64 session = 0)
    {
        // The view and column names are put into the SQL text because names cannot be bound; the
        // session code is bound. Session 0 stands for the fixture's own session.
        QStringList out;
        QSqlQuery q = SqlRunner(body->connection())
                          .query(S("SELECT %1, NUMDETT, %2 FROM %3 WHERE CODSES = ? ORDER BY %1, NUMDETT").arg(S(number), S(columns), S(view)),
                                 {session ? session : body->sessionCode()});
        while (q.next()) {
            QStringList row{q.value(0).toString() + QLatin1Char('/') + q.value(1).toString()};
            // Columns 0 and 1 already form the "number/detail" key, so the asked columns start at
            // 2. A NULL becomes "-", which keeps it apart from an empty string and keeps the
            // number of words in the row steady.
            for (int i = 2; i < q.record().count(); ++i)
                row << (q.value(i).isNull() ? S("-") : q.value(i).toString());
            out << row.join(QLatin1Char(' '));
        }
        return out;
    }
    // A missing date comes back as the text "<null>", which the tests compare with.
    QString printDate(qint64 id) { return value(S("SELECT DTASTAMPA FROM CFMANDATI WHERE IDMAND = ?"), {id}); }
};

// The running figures can be traced by hand. Order 10 gives order 11 its TOTPREC of 100000, and
// adding 123456 makes EMESSE 223456; order 12 adds 2100 and reaches 225556. The annulled 13 adds
// nothing, so its two figures are equal. For order 11 the net is 123456 - 2000 = 121456, repeated
// on both details, whose own nets are 98000 and 23456. ASSESTATO is 5000000 + 200000 - 50000 =
// 5150000.
TEST_F(OrderPrintDb, AFirstPrintTakesTheYearsUnprintedOrdersOfTheRangeWithTheirFigures)
{
    const CallResult r = payments("10", "14");
    ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
    EXPECT_EQ(r.values.value(8), S("VWPRNCFSTAMPAREVINCMAND"));
    // 10 is printed, 14 still provisional, 2031's 11 of another year; the annulled 13 prints with its mark
    EXPECT_EQ(rows("VWPRNCFSTAMPAREVINCMAND", "NUM", "IMPINI, IMPRIT, IMPNETTO, IMPDETT, IMPRITDETT, TOTDETTNETTO, TOTPREC, EMESSE, "
                                                   "ASSESTATO, ESERIMP, FLTIPODATI, DTAANN"),
              (QStringList{S("11/1 123456 2000 121456 100000 2000 98000 100000 223456 5150000 2032 B -"),
                           S("11/2 123456 2000 121456 23456 0 23456 100000 223456 5150000 2032 C -"),
                           S("12/1 2100 0 2100 2100 0 2100 223456 225556 5150000 2031 P -"),
                           S("13/1 50000 0 50000 50000 0 50000 225556 225556 5150000 2032 B 2032-04-01")}));
    // These columns depend on the detail and its way of payment: the CIG is on 11/1 alone, the
    // payee belongs to the second creditor's payment 2 used by 11/2, and the postal account to his
    // payment 1 used by order 12. DTALAVORO is the working date passed to the calculation.
    EXPECT_EQ(rows("VWPRNCFSTAMPAREVINCMAND", "NUM", "CAPART, UEB, NUMIMP, CODCIG, QUIETANZANTE, CODFISCQTZ, CCPOST, DTALAVORO"),
              (QStringList{S("11/1 1010/1 1010103 7 Z1A2B3C4D5 - - - 2032-03-15"),
                           S("11/2 1010/1 1010103 7 - VERDI LUCA VRDLCU70A01A952X - 2032-03-15"),
                           S("12/1 1010/1 1010103 3 - - - 12345678 2032-03-15"),
                           S("13/1 1010/1 1010103 7 - - - - 2032-03-15")}));
    // the first creditor's bank coordinates, the IBAN made of its parts
    EXPECT_TRUE(value(S("SELECT CODIBAN FROM VWPRNCFSTAMPAREVINCMAND WHERE NUM = 11 AND NUMDETT = 1")).startsWith(S("IT")));

    // the texts the server words, in both languages of the demo body
    const QString gross = Both("milleduecentotrentaquattro/56", "eintausendzweihundertvierunddreißig/56");
    // The words give the gross of the whole order, not of the detail: detail 2 is 234,56, yet the
    // text says 1234 with the cents as /56.
    EXPECT_EQ(value(S("SELECT IMPINILETT FROM VWPRNCFSTAMPAREVINCMAND WHERE NUM = 11 AND NUMDETT = 2")), gross);
    EXPECT_EQ(value(S("SELECT IMPINILETT FROM VWPRNCFSTAMPAREVINCMAND WHERE NUM = 12")), Both("ventuno/00", "einundzwanzig/00"));
    // Order 11 has BOLLO "E", worded as a charge on the body; order 12 has no BOLLO value at all
    // and still gets a text.
    EXPECT_EQ(value(S("SELECT DESBOLLO FROM VWPRNCFSTAMPAREVINCMAND WHERE NUM = 11 AND NUMDETT = 1")),
              Both("Bollo a Carico Ente", "Stempel zu Lasten der Körperschaft"));
    EXPECT_EQ(value(S("SELECT DESBOLLO FROM VWPRNCFSTAMPAREVINCMAND WHERE NUM = 12")), Both("Nessun Bollo", "Kein Stempel"));
    // Order 12 hangs on a commitment of 2031 and so counts as a residual in 2032; order 13 hangs
    // on one of 2032.
    EXPECT_EQ(value(S("SELECT COMPRES FROM VWPRNCFSTAMPAREVINCMAND WHERE NUM = 12")), Both("RESIDUI", "RÜCKSTÄNDE"));
    EXPECT_EQ(value(S("SELECT COMPRES FROM VWPRNCFSTAMPAREVINCMAND WHERE NUM = 13")), Both("COMPETENZA", "KOMPETENZ"));
    // Only the first language part is compared, since the reason was entered as plain Italian
    // text.
    EXPECT_EQ(value(S("SELECT MOTIVAZANN FROM VWPRNCFSTAMPAREVINCMAND WHERE NUM = 13")).section(MultiLangSeparator, 0, 0),
              S("Errore di imputazione"));

    // a calculation again starts the session's rows over
    ASSERT_EQ(payments("12", "12").result, 1);
    EXPECT_EQ(rows("VWPRNCFSTAMPAREVINCMAND", "NUM", "IMPINI"), QStringList{S("12/1 2100")});
}

TEST_F(OrderPrintDb, AReprintTakesOnlyPrintedOrdersAndTheChoiceDecidesWhichRangeIsEmpty)
{
    // The numbers are the expected "number/detail" keys. A range with nothing to print is no
    // error: the call still succeeds and leaves no rows.
    const struct {
        const char* first;
        const char* last;
        const char* choice;
        QStringList numbers;
    } cases[] = {
        {"10", "14", "S", {S("10/1")}},
        {"11", "13", "S", {}},
        {"10", "10", "N", {}},
        {"14", "14", "N", {}}, // provisional
    };
    // The cases share one session without cleaning up, because a new calculation replaces the rows
    // of the one before.
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1-%2 %3").arg(S(c.first), S(c.last), S(c.choice)).toStdString());
        const CallResult r = payments(c.first, c.last, c.choice);
        ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
        QStringList numbers;
        // rows() needs at least one column, so ID is asked for and then cut off, leaving the key
        // before the first space.
        for (const QString& row : rows("VWPRNCFSTAMPAREVINCMAND", "NUM", "ID"))
            numbers << row.section(QLatin1Char(' '), 0, 0);
        EXPECT_EQ(numbers, c.numbers);
    }
}

TEST_F(OrderPrintDb, ACalculationWithoutYearRangeOrChoiceIsRefused)
{
    // In turn: no year, no first number, a first number beyond the last (14 to 10), and a choice
    // that is neither N nor S. The message is a fragment the diagnostic must contain, so that a
    // refusal for another reason fails the test.
    const struct {
        QStringList args;
        const char* message;
    } cases[] = {
        {{kSes, QString(), S(""), S("10"), S("14"), QString(), QString(), S("N"), S("?")}, "esercizio"},
        {{kSes, S("2032"), S(""), QString(), S("14"), QString(), QString(), S("N"), S("?")}, "obbligatori"},
        {{kSes, S("2032"), S(""), S("14"), S("10"), QString(), QString(), S("N"), S("?")}, "oltre"},
        {{kSes, S("2032"), S(""), S("10"), S("14"), QString(), QString(), S("X"), S("?")}, "Scelta"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        const CallResult r = call(S("pkGestStampeSpese"), S("fnVWStampaMand"), c.args);
        EXPECT_NE(r.result, 1);
        EXPECT_TRUE(r.errDiag.contains(S(c.message))) << r.errDiag.toStdString();
    }
}

TEST_F(OrderPrintDb, TheUserOrGroupGivenKeepsOnlyTheOrdersTheirSessionsWrote)
{
    // ROSSI alone in his own group
    SqlRunner(body->connection())
        .exec(S("INSERT INTO CFUTENTI (IDRUTENTE, IDRGRUTENTI, DESUTENTE, CODPWD, INDATTIVO, TIPUTENTE, FLMODPWD, FLINSAUT) "
                "SELECT MAX(IDRUTENTE) + 1, MAX(IDRGRUTENTI) + 1, 'ROSSI', 'x', 'S', 'U', 'N', 'N' FROM CFUTENTI"));
    // The filter goes through the session that wrote the order: order row to session, session to
    // user, user to group. Hence ROSSI needs a session of his own, whose code is then put on order
    // 12.
    const qint64 rossi = body->openSession(S("ROSSI"), S("PC-ROSSI"));
    SqlRunner(body->connection()).exec(S("UPDATE CFMANDATI SET CODSES = ? WHERE IDMAND = 9423"), {rossi});
    // The user was inserted with the highest id plus one, so his id is not known beforehand and is
    // read back through his session.
    const QString user = value(S("SELECT IDRUTENTE FROM CFSESSIONI WHERE CODSESSIONE = ?"), {rossi});
    const QString group = value(S("SELECT u.IDRGRUTENTI FROM CFUTENTI u WHERE u.IDRUTENTE = ?"), {user});
    // User and group are tried one at a time, the other left null. As nobody else is in the group,
    // both must give the same single order.
    ASSERT_EQ(payments("10", "14", "N", 0, user).result, 1);
    EXPECT_EQ(rows("VWPRNCFSTAMPAREVINCMAND", "NUM", "ID"), QStringList{S("12/1 9423")});
    ASSERT_EQ(payments("10", "14", "N", 0, QString(), group).result, 1);
    EXPECT_EQ(rows("VWPRNCFSTAMPAREVINCMAND", "NUM", "ID"), QStringList{S("12/1 9423")});
}

TEST_F(OrderPrintDb, TheRecordingDatesTheOrdersNotLeftOutAndClearsOnlyItsOwnSession)
{
    // Two sessions calculate the same range, to show that rows and left-out orders belong to one
    // session and do not touch the other's.
    const qint64 other = body->openSession();
    ASSERT_EQ(payments("11", "13").result, 1);
    ASSERT_EQ(payments("11", "13", "N", other).result, 1);
    // an order left out is left out of what is recorded; one not in the print is refused
    ASSERT_EQ(call(S("pkGestStampeSpese"), S("fnUpdCfStampaRevIncMand"), {kSes, S("9423")}).result, 1);
    // 9421 is order 10, outside the range 11 to 13, so the session has no row for it.
    const CallResult missing = call(S("pkGestStampeSpese"), S("fnUpdCfStampaRevIncMand"), {kSes, S("9421")});
    EXPECT_NE(missing.result, 1);
    EXPECT_TRUE(missing.errDiag.contains(S("non è tra quelli da stampare"))) << missing.errDiag.toStdString();

    // Read before the recording, to be compared with the value after it.
    const QString stamp = value(S("SELECT TMSLOCK FROM CFMANDATI WHERE IDMAND = 9422"));
    const CallResult r = call(S("pkGestStampeSpese"), S("fnUpdMandati"), {kSes, S("N")});
    ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
    // The date recorded is the working date of the calculation, 15/03/2032. The order left out
    // stays undated and order 10 keeps its earlier date.
    EXPECT_EQ(printDate(9422), S("2032-03-15"));
    EXPECT_EQ(printDate(9424), S("2032-03-15"));
    EXPECT_EQ(printDate(9423), S("<null>"));
    EXPECT_EQ(printDate(9421), S("2032-03-01"));
    // a form that read the order before must read it again
    EXPECT_NE(value(S("SELECT TMSLOCK FROM CFMANDATI WHERE IDMAND = 9422")), stamp);
    EXPECT_TRUE(rows("VWPRNCFSTAMPAREVINCMAND", "NUM", "ID").isEmpty());
    // Three orders but four rows, because order 11 has two details.
    EXPECT_EQ(rows("VWPRNCFSTAMPAREVINCMAND", "NUM", "ID", other).size(), 4);

    // the other session's print of the same orders dates only the one still unprinted
    ASSERT_EQ(call(S("pkGestStampeSpese"), S("fnUpdMandati"), {kSes, S("N")}, other).result, 1);
    EXPECT_EQ(printDate(9423), S("2032-03-15"));
    EXPECT_EQ(printDate(9422), S("2032-03-15"));
}

TEST_F(OrderPrintDb, AReprintOrAGivenUpCalculationRecordsNoDate)
{
    // Order 11 gets a print date different from both order 10's and the working date, so a reprint
    // that wrote any date would show.
    SqlRunner(body->connection()).exec(S("UPDATE CFMANDATI SET DTASTAMPA = '2032-03-02' WHERE IDMAND = 9422"));
    ASSERT_EQ(payments("10", "14", "S").result, 1);
    // With choice S the recording only empties the session's rows; the dates on the orders stay as
    // they were.
    ASSERT_EQ(call(S("pkGestStampeSpese"), S("fnUpdMandati"), {kSes, S("S")}).result, 1);
    EXPECT_EQ(printDate(9421), S("2032-03-01"));
    EXPECT_EQ(printDate(9422), S("2032-03-02"));
    EXPECT_TRUE(rows("VWPRNCFSTAMPAREVINCMAND", "NUM", "ID").isEmpty());

    ASSERT_EQ(payments("11", "13").result, 1);
    // Giving up removes the rows without dating the orders. Order 11 has a date by now, so this
    // calculation held 12 and 13.
    ASSERT_EQ(call(S("pkGestStampeSpese"), S("fnCfStampaRevIncMandAnn"), {kSes, S("N")}).result, 1);
    EXPECT_TRUE(rows("VWPRNCFSTAMPAREVINCMAND", "NUM", "ID").isEmpty());
    EXPECT_EQ(printDate(9423), S("<null>"));
    // nothing left in the session: the recording afterwards dates nothing
    ASSERT_EQ(call(S("pkGestStampeSpese"), S("fnUpdMandati"), {kSes, S("N")}).result, 1);
    EXPECT_EQ(printDate(9423), S("<null>"));
}

TEST_F(OrderPrintDb, AnOrderHeldByAnotherSessionStopsTheWholeRecording)
{
    const qint64 other = body->openSession();
    // The lock is on order 13 alone, while order 11 is free. Checking both below shows that the
    // recording is all or nothing.
    lock(S("pkGestSpeseMand"), S("CfMandati"), S("CFMANDATI"), S("IDMAND"), 9424, other);
    // A lock does not hinder the calculation; it counts only when the orders are to be written.
    ASSERT_EQ(payments("11", "13").result, 1);
    const CallResult r = call(S("pkGestStampeSpese"), S("fnUpdMandati"), {kSes, S("N")});
    EXPECT_NE(r.result, 1);
    EXPECT_EQ(printDate(9422), S("<null>"));
    EXPECT_EQ(printDate(9424), S("<null>"));
    // the rows stay for a recording once the order is given back
    EXPECT_EQ(rows("VWPRNCFSTAMPAREVINCMAND", "NUM", "ID").size(), 4);
}

// Adds the collection orders to the payment orders of the base fixture and reuses its rows(),
// which takes the view and number column as arguments.
class CollectionPrintDb : public OrderPrintDb {
protected:
    void SetUp() override
    {
        OrderPrintDb::SetUp();
        InsertRevenuePrintRows([this](const QString& t, const QVariantHash& v) { insert(t, v); }, codCdr.toLongLong(), codCdr.toLongLong(),
                               subject.toLongLong(), other.toLongLong());
        // The flag shows up as FLTIPODATI "F" on order 1 in the rows expected below.
        SqlRunner(body->connection()).exec(S("UPDATE CFREVERSALI SET FLFRUT = 'F' WHERE IDREV = 701"));
    }
    CallResult collections(const char* first, const char* last, const char* choice)
    {
        // The third argument, the working date, is left null on purpose: the recording then has to
        // fall back on the current day.
        return call(S("pkGestStampeEntrate"), S("fnVWStampaRev"),
                    {kSes, QString::number(kPrintYear), QString(), S(first), S(last), QString(), QString(), S(choice), S("?")});
    }
    // Hides the base method of the same name, so in these tests the date is that of a collection
    // order.
    QString printDate(qint64 id) { return value(S("SELECT DTASTAMPA FROM CFREVERSALI WHERE IDREV = ?"), {id}); }
    CallResult cancelRange(const QString& first, const QString& last)
    {
        // The last argument is again an output, here at index 5: the number of orders whose date
        // was cleared.
        return call(S("pkGestEntrateRev"), S("fnCFRevAnnullaDtaStampaUpd"), {QString::number(kPrintYear), first, last, QString(), kSes, S("?")});
    }
};

TEST_F(CollectionPrintDb, CollectionOrdersPrintWithTheirChapterFiguresAndAreRecordedAtTodayWithoutAWorkingDate)
{
    // EMESSE grows from 8000 to 11000 to 17000. The annulled order 2 adds nothing, so order 3
    // starts from 8000 as well. Order 5 is missing because it is not printed yet.
    ASSERT_EQ(collections("1", "5", "S").result, 1);
    EXPECT_EQ(rows("VWPRNCFSTAMPAREVINC", "NUMREV", "IDREV, IMPINI, IMPDETT, TOTPREC, EMESSE, ESERACC, FLTIPODATI, DTAANN"),
              (QStringList{S("1/1 701 8000 8000 0 8000 2031 F -"), S("2/1 702 2000 2000 8000 8000 2031 - 2031-04-10"),
                           S("3/1 703 3000 2000 8000 11000 2031 - -"), S("4/1 704 6000 6000 11000 17000 2030 - -")}));
    // Order 4 refers to ESERACC 2030 while the print is of a later year, hence the residual
    // wording.
    EXPECT_EQ(value(S("SELECT COMPRES FROM VWPRNCFSTAMPAREVINC WHERE NUMREV = 4")), Both("RESIDUI", "RÜCKSTÄNDE"));
    EXPECT_EQ(value(S("SELECT IMPINILETT FROM VWPRNCFSTAMPAREVINC WHERE NUMREV = 1")), Both("ottanta/00", "achtzig/00"));
    EXPECT_EQ(value(S("SELECT TITOLO1 FROM VWPRNCFSTAMPAREVINC WHERE NUMREV = 1")), Both("REVERSALE D'INCASSO", "EINHEBUNGSANWEISUNG"));

    ASSERT_EQ(collections("1", "5", "N").result, 1);
    // Order 5 starts from 0: the 17000 of orders 1 to 4 does not enter its figures.
    EXPECT_EQ(rows("VWPRNCFSTAMPAREVINC", "NUMREV", "IDREV, TOTPREC, EMESSE"), QStringList{S("5/1 705 0 4000")});
    ASSERT_EQ(call(S("pkGestStampeEntrate"), S("fnUpdReversali"), {kSes, S("N")}).result, 1);
    EXPECT_EQ(printDate(705), QDate::currentDate().toString(Qt::ISODate));
}

TEST_F(CollectionPrintDb, AnOrderLeftOutOfACollectionPrintKeepsItsUnprintedState)
{
    // Brings orders 3 and 4 back to unprinted, so that the first print of 3 to 5 has three orders
    // and one can be left out between two others.
    SqlRunner(body->connection()).exec(S("UPDATE CFREVERSALI SET DTASTAMPA = NULL WHERE IDREV IN (703, 704)"));
    ASSERT_EQ(collections("3", "5", "N").result, 1);
    // The order is named by its id, 704, not by its number, 4.
    ASSERT_EQ(call(S("pkGestStampeEntrate"), S("fnUpdCfStampaRevInc"), {kSes, S("704")}).result, 1);
    ASSERT_EQ(call(S("pkGestStampeEntrate"), S("fnUpdReversali"), {kSes, S("N")}).result, 1);
    EXPECT_NE(printDate(703), S("<null>"));
    EXPECT_EQ(printDate(704), S("<null>"));
    EXPECT_NE(printDate(705), S("<null>"));
}

TEST_F(CollectionPrintDb, TheCancellationClearsThePrintDatesOfARangeOrOfOneOrderAndRefusesAnEmptyRange)
{
    const CallResult r = cancelRange(S("1"), S("3"));
    ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
    // Three orders are counted, the annulled order 2 among them.
    EXPECT_EQ(r.values.value(5), S("3"));
    // Order 4 lies just past the range and must keep its date.
    for (const auto& [id, printed] : {std::pair{701, false}, {702, false}, {703, false}, {704, true}})
        EXPECT_EQ(printDate(id) != S("<null>"), printed) << id;

    // Either end missing is refused; an open range does not mean "up to the last" or "from the
    // first".
    for (const auto& [first, last] : {std::pair{QString(), S("3")}, {S("1"), QString()}}) {
        const CallResult empty = cancelRange(first, last);
        EXPECT_NE(empty.result, 1);
        EXPECT_TRUE(empty.errDiag.contains(S("obbligatori"))) << empty.errDiag.toStdString();
    }

    const CallResult one = call(S("pkGestEntrateRev"), S("fnCFReversaliDtaStampaUpd"), {S("704"), QString(), kSes});
    ASSERT_EQ(one.result, 1) << one.errDiag.toStdString();
    EXPECT_EQ(printDate(704), S("<null>"));
    // The same call again fails because the date is already gone. The message names the order by
    // number and year, though the call gave only its id.
    const CallResult again = call(S("pkGestEntrateRev"), S("fnCFReversaliDtaStampaUpd"), {S("704"), QString(), kSes});
    EXPECT_NE(again.result, 1);
    EXPECT_TRUE(again.errDiag.contains(S("La reversale n. 4/2031 non è stata stampata"))) << again.errDiag.toStdString();
}

} // namespace
} // namespace corvan::db::testing
