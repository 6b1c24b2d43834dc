// The generation of the electronic order flow on the server: which orders each function of a flow
// takes, the exclusion of orders, the flow's records as staged, its numbering by year and kind, its
// recording only once its file is written, and what a flow given up or another session leaves.

#include "database/engine/Session.h"
#include "database/expenditure/tests/MovementsDbFixture.h"
#include "database/treasury/Staging.h"
#include "database/treasury/TreasuryDatabase.h"
#include "database/treasury/tests/OrderFlowRows.h"

#include <QDate>
#include <QSqlQuery>

namespace corvan::db::testing {
namespace {

// Texts are read as UTF-8, which the comparisons with accented diagnostics such as "più" and with
// the description "caffè" depend on.
QString S(const char* s) { return QString::fromUtf8(s); }

// A text field of the records: left-aligned, blank-padded; a number: zero-padded.
QString A(const QString& text, int width) { return text.leftJustified(width, QLatin1Char(' '), true); }
// A literal becomes a QString before it is padded, so an accented letter takes one place of the
// width and not the two bytes it has in UTF-8.
QString A(const char* text, int width) { return A(S(text), width); }
QString N(qint64 value, int width) { return QString::number(value).rightJustified(width, QLatin1Char('0')); }

// The two intervals a calculation can be given, as the texts a dialog would send: lists of orders
// in the first pair, order numbers in the second. An empty text is a bound left out, so {"1", "1",
// "", ""} asks for list 1 whatever its order numbers.
struct Range {
    const char* firstList = "";
    const char* lastList = "";
    const char* first = "";
    const char* last = "";
};

// Each helper wraps one server function of the flow's life: calculate, exclude, generate, then
// confirm or abandon. The key given by the calculation ties the later steps together. `kind` is
// "M" for payment orders and "R" for collection orders, and session 0 means the fixture's own
// session.
class OrderFlowDb : public MovementsDb {
protected:
    static void SetUpTestSuite()
    {
        MovementsDb::SetUpTestSuite();
        RegisterTreasuryDatabase();
    }
    void SetUp() override
    {
        MovementsDb::SetUp();
        // The rows are written through the fixture's own insert, handed over as a callback, and
        // only after the base has set up its data.
        InsertOrderFlowRows([this](const QString& t, const QVariantHash& v) { insert(t, v); });
    }
    // Only the first letter counts: whatever does not start with 'M' takes the collection name.
    const char* fn(const char* payment, const char* collection, const char* kind) const { return *kind == 'M' ? payment : collection; }
    CallResult calculate(const char* function, const Range& r, const char* kind = "M", qint64 session = 0)
    {
        // The two "?" hold the places of the outputs. Values come back at the position of their
        // argument, so the flow's key is read at index 7 and the note at index 8.
        return call(S("pkManRevInform"), S(fn("fnCalcManInform", "fnCalcRevInform", kind)),
                    {S(r.firstList), S(r.lastList), S(r.first), S(r.last), QString::number(kFlowYear), S(function), kSes, S("?"), S("?")}, session);
    }
    // The key of a calculation that must succeed.
    QString calculated(const char* function, const Range& r, const char* kind = "M", qint64 session = 0)
    {
        // EXPECT is used because the ASSERT macros return without a value and cannot stand in a
        // function that returns one. After a failure the test goes on with whatever key came back.
        const CallResult c = calculate(function, r, kind, session);
        EXPECT_EQ(c.result, 1) << c.errDiag.toStdString();
        EXPECT_EQ(c.values.value(8), QString()) << "the note comes back empty";
        return c.values.value(7);
    }
    // `order` is the order's id and not its number: 9702 is order n. 2. The "N" ends up in FLSEL,
    // the mark that orders() filters on.
    CallResult exclude(const QString& flow, int order, const char* kind = "M", qint64 session = 0)
    {
        return call(S("pkManRevInform"), S(fn("fnCheckManInform", "fnCheckRevInform", kind)), {flow, QString::number(order), S("N"), kSes}, session);
    }
    CallResult generate(const QString& flow, const char* function, const char* kind = "M", qint64 session = 0, const char* info = "Consegna urgente")
    {
        // The four bounds stay empty because the flow's key already names the calculated orders.
        // The file name given here is provisional, as confirm() sends the name that is finally
        // kept.
        return call(S("pkManRevInform"), S(fn("fnManInform", "fnRevInform", kind)),
                    {flow, QString(), QString(), QString(), QString(), QString::number(kFlowYear), S(function), S(info), S("/tmp/Mandati.txt"), kSes},
                    session);
    }
    CallResult confirm(const QString& flow, const char* kind = "M", qint64 session = 0, const char* file = "/tmp/Mandati2033.txt")
    {
        return call(S("pkManRevInform"), S(fn("fnConfermaManInform", "fnConfermaRevInform", kind)), {flow, S(file), kSes}, session);
    }
    CallResult abandon(const QString& flow, const char* kind = "M", qint64 session = 0)
    {
        // One function serves both kinds, with a key for each: the payment key comes first, and
        // the one that does not apply is left empty.
        return call(S("pkManRevInform"), S("fnAnnullaGeneraz"), {*kind == 'M' ? flow : QString(), *kind == 'M' ? QString() : flow, kSes}, session);
    }
    // A flow generated and recorded.
    QString recorded(const char* function, const Range& r, const char* kind = "M")
    {
        // The order of the three steps is fixed: generation needs the key of a calculation, and
        // confirmation needs a generated flow. Other tests use this to put orders in the state of
        // having been sent.
        const QString flow = calculated(function, r, kind);
        const CallResult g = generate(flow, function, kind);
        EXPECT_EQ(g.result, 1) << g.errDiag.toStdString();
        const CallResult c = confirm(flow, kind);
        EXPECT_EQ(c.result, 1) << c.errDiag.toStdString();
        return flow;
    }
    // The order numbers a flow carries (FLSEL 'S'), in number order.
    QStringList orders(const QString& flow, const char* kind = "M")
    {
        QStringList out;
        const bool m = *kind == 'M';
        // Table and column names cannot be bound as parameters, so they are put into the text,
        // while the key is bound. The %1 appears twice, and one argument fills both the selected
        // column and the sort.
        QSqlQuery q = SqlRunner(body->connection())
                          .query(S("SELECT %1 FROM %2 WHERE %3 = ? AND FLSEL = 'S' ORDER BY %1")
                                     .arg(S(m ? "NUMMAND" : "NUMREV"), S(m ? "VWFRMCTDETTMANINFORM" : "VWFRMCTDETTREVINFORM"),
                                          S(m ? "IDMANINFORM" : "IDREVINFORM")),
                                 {flow.toLongLong()});
        while (q.next())
            out << q.value(0).toString();
        return out;
    }
    QStringList staged(const char* kind = "M", qint64 session = 0)
    {
        QStringList out;
        SqlRunner sql(body->connection());
        // Staged lines are found by kind and session, not by flow. A test that works with a second
        // session must therefore pass its code to see that session's lines.
        for (const StagedLine& l : ReadStagedLines(sql, S(kind), session ? session : body->sessionCode()))
            out << l.text;
        return out;
    }
    QString flowValue(const char* column, const QString& flow, const char* kind = "M")
    {
        return value(S("SELECT %1 FROM %2 WHERE %3 = ?").arg(S(column), S(*kind == 'M' ? "CTMANINFORM" : "CTREVINFORM"),
                                                             S(*kind == 'M' ? "IDMANINFORM" : "IDREVINFORM")),
                     {flow.toLongLong()});
    }
    // Writes straight to the tables, to bring about changes made to an order outside the flow
    // functions, such as an annulment or a new TMSLOCK.
    void exec(const QString& sql, const QVariantList& values = {}) { SqlRunner(body->connection()).exec(sql, values); }
};

TEST_F(OrderFlowDb, EachFunctionTakesTheOrdersItAllows)
{
    // before anything was sent: issued orders are printed, confirmed and of the year; a substitution
    // takes only the order that replaces the annulled one; nothing is there to annul or vary
    const struct {
        const char* function;
        Range range;
        QStringList orders; // empty: refused
    } cases[] = {
        {"I", {"", "", "1", "7"}, {S("1"), S("2"), S("3"), S("6")}},
        {"I", {"1", "1", "", ""}, {S("1"), S("2")}},
        {"I", {"2", "2", "3", "5"}, {S("3")}},
        {"S", {"", "", "1", "9"}, {S("6")}},
        {"A", {"", "", "1", "9"}, {}},
        {"VA", {"", "", "1", "9"}, {}},
    };
    // The first case asks for 1 to 7 and gets 1, 2, 3 and 6, so 4, 5 and 7 fail the conditions of
    // an issue. The S case covers a wider range and still gives 6 alone.
    for (const auto& c : cases) {
        // The first part is made a std::string because two plain C strings cannot be joined with
        // +.
        SCOPED_TRACE(std::string(c.function) + " " + c.range.firstList + "-" + c.range.lastList + " " + c.range.first + "-" + c.range.last);
        const CallResult r = calculate(c.function, c.range);
        if (c.orders.isEmpty()) {
            EXPECT_EQ(r.result, 0);
            EXPECT_EQ(r.errDiag, S("Non ci sono mandati da inserire nel tracciato per l'esercizio 2033 con i criteri indicati."));
        } else {
            // ASSERT stops here because a refused calculation gives no key for the next line to
            // read.
            ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
            EXPECT_EQ(orders(r.values.value(7)), c.orders);
        }
    }
    // each calculation replaced the session's earlier one
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM CTMANINFORM")), S("1"));
}

TEST_F(OrderFlowDb, SentOrdersLeaveTheIssueAndEnterTheirAnnulmentAndTheirVariations)
{
    const QString first = recorded("I", {"", "", "1", "9"});
    ASSERT_EQ(orders(first), (QStringList{S("1"), S("2"), S("3"), S("6")}));
    // The three refusals are checked before any order is touched, so that the ones accepted
    // further on can only come from the updates in between.
    EXPECT_EQ(calculate("I", {"", "", "1", "9"}).result, 0) << "every issued order was sent";
    EXPECT_EQ(calculate("S", {"", "", "1", "9"}).result, 0) << "the substitute went out with the issue";
    EXPECT_EQ(calculate("V", {"", "", "1", "9"}).result, 0) << "nothing changed since";

    // order 3 annulled after it was sent, order 2 changed: the annulled 5 was never sent
    exec(S("UPDATE CFMANDATI SET DTAANN = '2033-04-01', TMSLOCK = 'X1' WHERE IDMAND = 9703"));
    // Only TMSLOCK is touched, and that is enough to make a sent order a candidate for variation.
    // A further value, X3, makes it one again after the variation has gone out.
    exec(S("UPDATE CFMANDATI SET TMSLOCK = 'X2' WHERE IDMAND = 9702"));
    EXPECT_EQ(orders(calculated("A", {"", "", "1", "9"})), QStringList{S("3")});
    // Order 3 has a new TMSLOCK too, yet the variation takes only 2: an annulled order belongs to
    // the annulment and not to the variations.
    const QString variation = recorded("VB", {"", "", "1", "9"});
    EXPECT_EQ(orders(variation), QStringList{S("2")});
    EXPECT_EQ(calculate("VA", {"", "", "1", "9"}).result, 0) << "a variation once sent is not sent again";
    exec(S("UPDATE CFMANDATI SET TMSLOCK = 'X3' WHERE IDMAND = 9702"));
    EXPECT_EQ(orders(calculated("VA", {"", "", "1", "9"})), QStringList{S("2")}) << "changed again";

    // flows are numbered by year and kind
    EXPECT_EQ(flowValue("NUMTRAC", first), S("1"));
    // The annulment calculated between the two flows took no number, because it was never
    // generated. The variation therefore follows the issue directly, as n. 2.
    EXPECT_EQ(flowValue("NUMTRAC", variation), S("2"));
    const QString collections = recorded("I", {"1", "1", "", ""}, "R");
    EXPECT_EQ(orders(collections, "R"), (QStringList{S("1"), S("2")}));
    EXPECT_EQ(flowValue("NUMTRAC", collections, "R"), S("1"));
}

TEST_F(OrderFlowDb, TheFlowsRecordsAreStagedInFileOrderByItsLayout)
{
    const QString flow = calculated("I", {"1", "1", "", ""});
    // List 1 holds orders 1 and 2. With 2 excluded, the records, counts and totals below must
    // speak of order 1 alone.
    ASSERT_EQ(exclude(flow, 9702).result, 1);
    const CallResult g = generate(flow, "I");
    ASSERT_EQ(g.result, 1) << g.errDiag.toStdString();
    // The extraction date is set by the server, so it is read back from the flow and turned from
    // 2033-01-31 style into 20330131 style.
    const QString day = flowValue("DTAESTR", flow).remove(QLatin1Char('-'));
    const QString istat = body->bodyUser().mid(6, 6);
    const QString iban = value(S("SELECT 'IT' || CHECKDIGIT || BBAN FROM CFANAGRCREDTIPIPAG WHERE IDCREDDEB = 1 AND NUMPAG = 1"));
    // 1.000,00 and 500,00 less 50,00 of reduction
    const QStringList expected{
        S("00M") + istat + S("203300001I ") + day + S("0000001000000000145000") + A("Consegna urgente", 150) + A("", 50),
        S("01M20330000001000I 20330201000000120330206000000000145000") + A("", 8) + S("00000000000001020003") + A("1030299", 10) +
            A("Mandato 1 - caffè", 100) + A("", 55),
        S("02M20330000001001I 000000000100000000000001") + A("EDILIZIA ALPINA SRL", 60) + A("01234567897", 16) + S("01234567897") +
            A("VIA ROMA 10", 40) + S("39100") + A("BOLZANO", 30) + S("B0002") + A(iban, 34) + A("", 6),
        S("02M20330000001002I 000000000045000000000002") + A("ROSSI MARIO", 60) + A("RSSMRA80A01H501U", 16) + A("", 11) +
            A("VIA GARIBALDI 3", 40) + S("00185") + A("ROMA", 30) + S("P0004") + A("12345678", 34) + A("", 6),
        S("99M2033000010000005000000000145000") + A("", 216),
    };
    // The amounts are in cents: 100000 plus 50000 less 5000 gives the 145000 found in the head, in
    // the order and in the tail. The tail counts 1 order and 5 records, itself included: one 00,
    // one 01, two 02 and one 99.
    EXPECT_EQ(staged(), expected);
    for (const QString& line : staged())
        EXPECT_EQ(line.size(), 250);
    // First and last number come from the orders really carried, so the last is 1 although the
    // calculation had also found 2.
    EXPECT_EQ(flowValue("NUMMANDIN", flow), S("1"));
    EXPECT_EQ(flowValue("NUMMANDFIN", flow), S("1"));
    EXPECT_EQ(flowValue("DESINFTES", flow), S("Consegna urgente"));
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM CTDETTMANINFORM WHERE IDMANINFORM = ?"), {flow.toLongLong()}), S("1")) << "the excluded order is dropped";
}

TEST_F(OrderFlowDb, AnAnnulmentNamesTheOrderWithItsReasonAndASubstitutionTheOrderReplaced)
{
    recorded("I", {"", "", "1", "9"});
    exec(S("UPDATE CFMANDATI SET DTAANN = '2033-04-02', MOTIVAZANN = 'Creditore errato', TMSLOCK = 'X1' WHERE IDMAND = 9706"));
    const QString annul = calculated("A", {"", "", "6", "6"});
    ASSERT_EQ(generate(annul, "A").result, 1);
    const QStringList lines = staged();
    // The three lines are head, order and tail. The order still has its details in the database,
    // but an annulment writes none of them.
    ASSERT_EQ(lines.size(), 3) << "no detail records";
    EXPECT_EQ(lines[1].mid(0, 17), S("01M20330000006000"));
    EXPECT_EQ(lines[1].mid(17, 2), S("A "));
    // In an issue these eight places are blank, and the hundred read next hold the order's
    // description in place of the reason.
    EXPECT_EQ(lines[1].mid(57, 8), S("20330402")) << "the annulment's date";
    EXPECT_EQ(lines[1].mid(95, 100).trimmed(), S("Creditore errato"));
    ASSERT_EQ(abandon(annul).result, 1);

    // a substitution of its own, when the substitute has not gone out as an issue
    exec(S("DELETE FROM CTDETTMANINFORMDETT"));
    // The rows go from details up to flows, so none is left without its parent on the way. With
    // them goes the record that order 6 was sent, without which the S calculation would refuse it.
    exec(S("DELETE FROM CTDETTMANINFORM"));
    exec(S("DELETE FROM CTMANINFORM"));
    exec(S("UPDATE CFMANDATI SET DTAANN = NULL WHERE IDMAND = 9706"));
    const QString substitution = calculated("S", {"", "", "1", "9"});
    ASSERT_EQ(generate(substitution, "S").result, 1);
    const QStringList s = staged();
    ASSERT_EQ(s.size(), 4);
    // The eleven places are four of year and seven of number, here 2033 and 0000005. An issue that
    // replaces nothing has zeros there.
    EXPECT_EQ(s[1].mid(65, 11), S("20330000005")) << "year and number of the order it replaces";
    EXPECT_EQ(s[2].mid(0, 19), S("02M20330000006001S "));
}

TEST_F(OrderFlowDb, AFlowIsRecordedOnlyWhenItsFileIsConfirmed)
{
    const QString flow = calculated("I", {"", "", "1", "3"});
    ASSERT_EQ(generate(flow, "I").result, 1);
    // CODSES tells the state of a flow: the code of the session that is working on it, then 0 once
    // it is recorded.
    EXPECT_EQ(flowValue("CODSES", flow), body->sessionText()) << "generated, waiting for its file";
    EXPECT_EQ(flowValue("NUMTRAC", flow), S("1"));
    // a write that failed: generated again, same number, its lines staged anew
    const QStringList before = staged();
    ASSERT_EQ(generate(flow, "I").result, 1);
    EXPECT_EQ(flowValue("NUMTRAC", flow), S("1"));
    // Equal lists show that the second generation replaced the staged lines: had it added to them,
    // there would be twice as many.
    EXPECT_EQ(staged(), before);
    EXPECT_EQ(calculate("I", {"", "", "1", "3"}, "M", body->openSession()).result, 0) << "its orders count as sent meanwhile";

    ASSERT_EQ(confirm(flow).result, 1);
    EXPECT_EQ(flowValue("CODSES", flow), S("0"));
    EXPECT_EQ(flowValue("DESFILE", flow), S("/tmp/Mandati2033.txt")) << "the name the lines went to";
    // The details are released together with the flow: two of order 1 and two more between orders
    // 2 and 3.
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM CTDETTMANINFORMDETT WHERE IDMANINFORM = ? AND CODSES = 0"), {flow.toLongLong()}), S("4"));
    EXPECT_EQ(confirm(flow).result, 0) << "recorded once";

    // given up at the close of the dialog: a recorded flow stays
    ASSERT_EQ(abandon(flow).result, 1);
    EXPECT_EQ(flowValue("NUMTRAC", flow), S("1"));
}

TEST_F(OrderFlowDb, AFlowGivenUpOrLeftByItsSessionGoesWithItsLines)
{
    const QString flow = calculated("I", {"", "", "1", "9"});
    ASSERT_EQ(generate(flow, "I").result, 1);
    // Checked first, so that the empty list after the flow is given up proves a removal and not
    // that nothing was ever staged.
    ASSERT_FALSE(staged().isEmpty());
    ASSERT_EQ(abandon(flow).result, 1);
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM CTMANINFORM")), S("0"));
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM CTDETTMANINFORMDETT")), S("0"));
    EXPECT_TRUE(staged().isEmpty());

    // another session's calculation ends with it; a recorded flow does not
    recorded("I", {"", "", "1", "3"});
    const qint64 other = body->openSession();
    calculated("I", {"", "", "6", "6"}, "M", other);
    // The other session leaves a calculation of order 6 behind. The flow of orders 1 to 3 has
    // CODSES 0, belongs to no session and so outlives both.
    EndSession(body->connection(), other);
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM CTMANINFORM")), S("1"));
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM CTDETTMANINFORM WHERE CODSES <> 0")), S("0"));
}

TEST_F(OrderFlowDb, AGenerationIsRefusedWhenItsOrdersAreNoLongerToSend)
{
    const qint64 other = body->openSession();
    const QString mine = calculated("I", {"", "", "1", "3"});
    // A calculation reserves nothing: both sessions hold orders 2 and 3 at this point. The first
    // to generate gets them, and the refusal names just the shared ones, leaving out 6.
    const QString theirs = calculated("I", {"", "", "2", "6"}, "M", other);
    ASSERT_EQ(generate(mine, "I").result, 1);
    CallResult r = generate(theirs, "I", "M", other);
    EXPECT_EQ(r.result, 0);
    EXPECT_EQ(r.errDiag, S("Non sono più da inserire nel tracciato i mandati n. 2, 3: sono in un altro tracciato o sono cambiati. Calcolare di nuovo."));
    // my flow given up, theirs goes
    ASSERT_EQ(abandon(mine).result, 1);
    // The refused calculation is still whole and can be generated as it is. It gets n. 1, the
    // number that the abandoned flow had taken.
    r = generate(theirs, "I", "M", other);
    ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
    EXPECT_EQ(flowValue("NUMTRAC", theirs), S("1"));

    // The same key that worked for the other session is refused here, since a calculation can be
    // used only by the session that made it.
    EXPECT_EQ(generate(theirs, "I").errDiag, S("Il calcolo del tracciato non c'è più: calcolare di nuovo i mandati.")) << "another session's flow";
    EXPECT_EQ(exclude(theirs, 9702).result, 0);
}

TEST_F(OrderFlowDb, WrongRequestsAreRefused)
{
    const struct {
        const char* function;
        Range range;
        const char* diag;
    } cases[] = {
        {"I", {}, "Indicare l'intervallo delle distinte o quello dei numeri degli ordinativi."},
        {"I", {"1", "", "", ""}, "L'intervallo delle distinte vuole il primo e l'ultimo numero."},
        {"I", {"", "", "5", "2"}, "Nell'intervallo dei numeri il primo numero 5 è oltre l'ultimo 2."},
        {"X", {"", "", "1", "2"}, "Tipologia di tracciato non valida: \"X\"."},
    };
    for (const auto& c : cases) {
        // The cases are, in turn, no interval at all, one with only its first bound, one that runs
        // backwards and an unknown function.
        const CallResult r = calculate(c.function, c.range);
        EXPECT_EQ(r.result, 0);
        EXPECT_EQ(r.errDiag, S(c.diag));
    }
    const QString flow = calculated("I", {"1", "1", "", ""});
    EXPECT_EQ(exclude(flow, 9703).errDiag, S("Il mandato 9703 non è tra gli ordinativi calcolati per il tracciato."));
    ASSERT_EQ(exclude(flow, 9701).result, 1);
    // Excluding the last order left is allowed: an empty flow is refused only at generation, so a
    // user can still change the choice.
    ASSERT_EQ(exclude(flow, 9702).result, 1);
    EXPECT_EQ(generate(flow, "I").errDiag, S("Tutti i mandati sono stati esclusi: il tracciato sarebbe vuoto."));
    // Two refusals would fit here, as all the orders are excluded too. The answer about the
    // function shows that it is checked before the orders.
    EXPECT_EQ(generate(flow, "A").errDiag, S("La tipologia del tracciato (A) non è quella del calcolo (I): calcolare di nuovo."));
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM CTDETTMANINFORM WHERE FLSEL = 'N'")), S("2")) << "a refused generation changes nothing";
}

} // namespace
} // namespace corvan::db::testing
