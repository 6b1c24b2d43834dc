// The criteria of the registers' prints on a small year of their own: the list of liquidations, the
// ledger of commitments, the list of purchase orders and the calculated items of either side. Each
// criterion alone chooses exactly its rows; cancelled rows never print; a wrong criterion is refused.

#include "database/expenditure/prints/ExpenditurePrintsDatabase.h"
#include "database/expenditure/tests/MovementsDbFixture.h"
#include "database/invoices/InvoicesDatabase.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include <map>

using namespace corvan;
using namespace corvan::db;
using namespace corvan::db::testing;

namespace {

// The decoding is UTF-8 because the expected messages hold accented letters, as in "L'esercizio è
// obbligatorio."; read as another encoding, they would no longer equal the text the database
// returns.
QString S(const char* s) { return QString::fromUtf8(s); }

// A print's stored function: its package and name, how many arguments it takes, where the session
// code goes, the arguments fixed for every case, and the query of what it printed over the views it
// named (%1, %2 at `views`).
struct Print {
    const char *package, *function;
    // Both numbers go with a list counted from zero: with 18 arguments the valid positions are 0
    // to 17, and session must be one of them, as must the keys of fixed and the entries of views.
    int arguments, session;
    // These are defaults, not locks: a case that names the same position replaces the value, which
    // is how the missing year is tried.
    std::map<int, QString> fixed;
    // The order counts, not the size of the positions: the first entry fills %1 in rows and the
    // second fills %2.
    std::vector<int> views;
    const char* rows;
};

// Positions 1 and 2 hold the first and last year, both 2031. The views are listed as 16 then 15,
// so the view of argument 16 gives the liquidations and that of argument 15 the details counted
// for each IDLIQ. Liquidation 1 with its single detail reads "1/1"; a detail missing from the
// second view would show as "1/0".
const Print kLiquidations{"pkGestStampeSpese", "fnVWLiquidazioni", 18, 0, {{1, S("2031")}, {2, S("2031")}}, {16, 15},
                          "SELECT t.NUMLIQ, (SELECT COUNT(*) FROM %2 d WHERE d.IDLIQ = t.IDLIQ) FROM %1 t ORDER BY t.NUMLIQ"};
// The ledger prints a row for each detail of a commitment, so the second column is a detail number
// and not a count: commitment 1 gives "1/1" and "1/2".
const Print kLedger{"pkGestStampeSpese", "fnVWMastroImpegni", 17, 0, {{1, S("2031")}}, {15}, "SELECT NUMIMP, NUMDETTIMP FROM %1 ORDER BY NUMIMP, NUMDETTIMP"};
// The year sits at position 0 here because the session code is at 10, unlike the two prints above.
// The second column counts the lines in the other view, so an order printed without its line would
// read "1/0".
const Print kOrders{"pkStampeMagazzino", "fnVwPRNCMOrdElenco", 13, 10, {{0, S("2031")}}, {11, 12},
                    "SELECT t.NUMORDINE, (SELECT COUNT(*) FROM %2 r WHERE r.IDORDINE = t.IDORDINE) FROM %1 t ORDER BY t.NUMORDINE"};
// the calculated lines of the fixture's invoices only: the body holds lines of its own
const Print kExpenses{"pkGestStampeSpese", "fnVWPRNSpeseCalc", 11, 9, {}, {10}, "SELECT IDFATTSC FROM %1 WHERE IDFATTSC BETWEEN 9801 AND 9899 ORDER BY 1"};
// The positions are the same as for the expenses, so the same criteria can be tried on both; only
// the package decides which side's invoices are read.
const Print kRevenues{"pkGestStampeEntrate", "fnVWPRNEntrateCalc", 11, 9, {}, {10}, "SELECT IDFATTSC FROM %1 WHERE IDFATTSC BETWEEN 9801 AND 9899 ORDER BY 1"};

// Year 2031: chapters 910/1 (U.E.B. U910) and 920/1 (U920) of the centre of the host's assignment;
// commitments 1 (two details, the second of the other creditor on a cost centre), 2 (on 920/1, of
// the other centre and manager) and 3 (cancelled); liquidations 1 (of commitment 1), 2 (of
// commitment 2, to the other creditor) and 3 (cancelled); purchase orders 1 and 3 (not fulfilled)
// and 2 (fulfilled, of commitment 2); calculated lines 9801 and 9802 of two purchase
// invoices (two sections, protocols 11 and 12, the second of the other act), 9803 of a sale invoice
// and 9804 of a cancelled purchase invoice.
class RegisterPrintsDb : public MovementsDb {
protected:
    // A static function hides the one of the base class, and GoogleTest calls just this one, so
    // the base's preparation has to be called by hand, before the registrations.
    static void SetUpTestSuite()
    {
        MovementsDb::SetUpTestSuite();
        RegisterInvoicesDatabase();
        RegisterExpenditurePrintsDatabase();
    }
    void SetUp() override
    {
        // The base goes first: the queries and rows below use its connection and values, such as
        // codCdr, subject and other.
        MovementsDb::SetUp();
        numA = value(S("SELECT NUMCDR FROM CFCENTRIRESPONSABILITA WHERE CODCDR = ?"), {codCdr.toLongLong()});
        respA = value(S("SELECT CODRESP FROM CFCENTRIRESPONSABILITA WHERE CODCDR = ?"), {codCdr.toLongLong()});
        // The B values must differ from the A ones, otherwise a criterion on centre or manager
        // would choose every order and prove nothing.
        numB = value(S("SELECT MIN(NUMCDR) FROM CFDESCENTRIRESP WHERE NUMCDR <> ?"), {numA.toLongLong()});
        respB = value(S("SELECT MIN(CODRESP) FROM CFRESPONSABILI WHERE CODRESP <> ?"), {respA});
        cdc = value(S("SELECT MIN(CODCDC) FROM CFCENTRIDICOSTORICAVO"));
        actA = value(S("SELECT MIN(IDATTO) FROM CFATTI"));
        actB = value(S("SELECT MAX(IDATTO) FROM CFATTI"));
        // MIN over no rows still returns a row holding a null, so an empty table shows up here as
        // "<null>" rather than as a failed query. The assertion ends the set-up, and GoogleTest
        // then skips the test body.
        for (const QString& v : {numB, respB, cdc, actA})
            ASSERT_NE(v, S("<null>"));
        ASSERT_NE(actA, actB);

        // Both chapters belong to the same centre, so commitment 2 needs a centre and manager of
        // its own to stand apart from commitment 1.
        for (const auto& [id, cap, ueb] : {std::tuple{9101, 910, "U910"}, {9102, 920, "U920"}})
            insert(S("CFCAPITOLIPEG"), {{S("IDCAPITOLO"), id}, {S("ESER"), 2031}, {S("APP"), S("S")}, {S("CAP"), cap}, {S("ART"), 1}, {S("UEB"), S(ueb)},
                                        {S("STANZINI"), qint64(1000000)}, {S("CODCDR"), codCdr.toLongLong()}});
        // Commitment 1 names no centre or manager, so orders 1 and 3 are found by the manager of
        // its chapter's centre, while order 2 follows what commitment 2 states. Commitment 3 lies
        // inside the ranges tried on the ledger, numbers 2 to 3 and dates from 1 March, so its
        // absence is due to the cancellation alone.
        commitment(9201, 1, S("2031-02-01"), 9101, {});
        commitment(9202, 2, S("2031-05-01"), 9102, {{S("NUMCDR"), numB.toLongLong()}, {S("CODRESP"), respB}});
        commitment(9203, 3, S("2031-03-01"), 9101, {{S("DTAANN"), S("2031-03-10")}});
        // This is the one commitment detail with a cost centre and with the other creditor, so
        // either criterion must yield "1/2" without "1/1": the ledger chooses details, not whole
        // commitments. Its 20000 and the 30000 of detail 1 make up the commitment's 50000.
        insert(S("CFDETTIMPEGNI"), {{S("IDIMP"), 9201}, {S("NUMDETTIMP"), 2}, {S("DTAMOV"), S("2031-02-01")}, {S("IMPINI"), qint64(20000)},
                                    {S("IDCREDDEB"), other.toLongLong()}, {S("CODCDC"), cdc}});

        // Liquidation 2 pays the other creditor although the detail of commitment 2 names subject,
        // so the creditor criterion has to look at the liquidation's own detail.
        liquidation(9301, 1, S("2031-03-01"), 9201, subject, {});
        liquidation(9302, 2, S("2031-06-01"), 9202, other, {});
        liquidation(9303, 3, S("2031-03-05"), 9201, subject, {{S("DTAANN"), S("2031-03-06")}});

        // The dates leave one order on each side of the range tried, 1 March to 30 April: 10
        // February is before it, 10 April inside and 10 May after.
        for (const auto& [id, number, date, commitment, fulfilled] :
             {std::tuple{9501, 1, "2031-02-10", 9201, "N"}, {9502, 2, "2031-04-10", 9202, "S"}, {9503, 3, "2031-05-10", 9201, "N"}}) {
            insert(S("CMORDINI"), {{S("IDORDINE"), id}, {S("ESER"), 2031}, {S("NUMORDINE"), number}, {S("DTAORDINE"), S(date)},
                                   {S("DESORDINE"), S("Ordine")}, {S("IMPTOTORD"), qint64(1000)}, {S("FLEVASO"), S(fulfilled)},
                                   {S("IDIMP"), commitment}, {S("NUMDETTIMP"), 1}});
            insert(S("CMDETTORDINI"), {{S("IDORDINE"), id}, {S("NUMDETTORD"), 1}, {S("DESDETTORD"), S("Riga")}, {S("QTADETTORD"), 1},
                                       {S("IMPUNITA"), qint64(1000)}, {S("IMPDETTORD"), qint64(1000)}});
        }

        // The kind of the register has to agree with the FLACQVEN that invoice() writes for the
        // invoices placed in its sections.
        for (const auto& [id, kind, number] : {std::tuple{9601, "A", 96}, {9602, "V", 97}})
            insert(S("CIREGIVA"), {{S("IDREGIVA"), id}, {S("FLACQVEN"), S(kind)}, {S("NUMREG"), number}, {S("DESREG"), S("Registro")}});
        for (const auto& [id, reg, code] : {std::tuple{9611, 9601, "A1"}, {9612, 9601, "A2"}, {9621, 9602, "V1"}})
            insert(S("CISEZIVA"), {{S("IDSEZIVA"), id}, {S("IDREGIVA"), reg}, {S("CODAERARIA"), S(code)}, {S("DESSEZ"), S(code)}});
        // id, section, document kind (1 purchase, 2 sale), protocol, invoice and due dates, cancelled
        invoice(9701, 9611, 1, 11, S("2031-03-05"), S("2031-04-04"), false);
        invoice(9702, 9612, 1, 12, S("2031-06-01"), S("2031-07-01"), false);
        invoice(9703, 9621, 2, 13, S("2031-03-05"), S("2031-04-04"), false);
        invoice(9704, 9611, 1, 14, S("2031-03-05"), S("2031-04-04"), true);
        // The ids must stay between 9801 and 9899, the range the two queries on calculated items
        // read; a line outside it would be ignored without any failure.
        for (const auto& [id, invoiceId, act] : {std::tuple{9801, 9701, actA}, {9802, 9702, actB}, {9803, 9703, actA}, {9804, 9704, actA}})
            insert(S("CIFATTSPESECALC"), {{S("IDFATTSC"), id}, {S("IDFATT"), invoiceId}, {S("IDCAPITOLO"), 9101}, {S("IDATTO"), act.toLongLong()},
                                          {S("IMPORTO"), qint64(10000)}, {S("ESER"), 2031}});
    }
    void commitment(qint64 id, int number, const QString& date, qint64 chapter, QVariantHash more)
    {
        // Inserting a hash into another replaces the values of shared keys, so the columns listed
        // here win over the caller's: more can add a column such as DTAANN but cannot change
        // DTAIMP.
        more.insert({{S("IDIMP"), id}, {S("ESER"), 2031}, {S("NUMIMP"), number}, {S("DTAIMP"), date}, {S("IDCAPITOLO"), chapter},
                     {S("IMPINI"), qint64(50000)}, {S("OGGETTO"), S("Impegno")}});
        insert(S("CFIMPEGNI"), more);
        insert(S("CFDETTIMPEGNI"), {{S("IDIMP"), id}, {S("NUMDETTIMP"), 1}, {S("DTAMOV"), date}, {S("IMPINI"), qint64(30000)},
                                    {S("IDCREDDEB"), subject.toLongLong()}});
    }
    // Each liquidation has one detail and draws on detail 1 of the commitment, which commitment()
    // always creates, so the commitment must be inserted first.
    void liquidation(qint64 id, int number, const QString& date, qint64 commitment, const QString& creditor, QVariantHash more)
    {
        more.insert({{S("IDLIQ"), id}, {S("ESER"), 2031}, {S("NUMLIQ"), number}, {S("DTALIQ"), date}, {S("IDIMP"), commitment},
                     {S("IMPINI"), qint64(10000)}, {S("OGGETTO"), S("Liquidazione")}});
        insert(S("CFLIQUIDAZIONI"), more);
        insert(S("CFDETTLIQUIDAZIONI"), {{S("IDLIQ"), id}, {S("NUMDETTLIQ"), 1}, {S("IDIMP"), commitment}, {S("NUMDETTIMP"), 1},
                                         {S("IMPINI"), qint64(10000)}, {S("IDCREDDEB"), creditor.toLongLong()}, {S("DTAMOV"), date}});
    }
    void invoice(qint64 id, qint64 section, int kind, int protocol, const QString& dated, const QString& due, bool cancelled)
    {
        // The cancellation is just a date in DTAANN, null for a live invoice. Kind 1 gives "A" and
        // any other kind "V", so document kind and flag cannot disagree.
        insert(S("CIFATTURE"), {{S("IDFATT"), id}, {S("IDSEZIVA"), section}, {S("IDTIPDOC"), kind}, {S("ESER"), 2031}, {S("NUMPROT"), protocol},
                                {S("NUMFAT"), QString::number(protocol)}, {S("DTAFAT"), dated}, {S("DTASCAD"), due},
                                {S("IDCREDDEB"), subject.toLongLong()}, {S("IMPFATT"), qint64(10000)}, {S("FLSPESECALC"), S("S")},
                                {S("FLACQVEN"), kind == 1 ? S("A") : S("V")}, {S("DTAANN"), cancelled ? QVariant(S("2031-03-20")) : QVariant()}});
    }
    // What the print chose with `criteria` (argument position, value), or "refused: " and why.
    QStringList printed(const Print& p, const std::vector<std::pair<int, QString>>& criteria)
    {
        QStringList args;
        // An argument left as a null string stands for a criterion not given.
        for (int i = 0; i < p.arguments; ++i)
            args << QString();
        for (const auto& [at, v] : p.fixed)
            args[at] = v;
        // The criteria come after the fixed values so that they can override them: {1, QString()}
        // blanks the 2031 of the ledger and brings the refusal for the missing year.
        for (const auto& [at, v] : criteria)
            args[at] = v;
        // The placeholders and the session code are written last, so no criterion can take their
        // places. The function's view names are then read back at the same positions.
        for (int at : p.views)
            args[at] = S("?");
        args[p.session] = kSes;
        const CallResult r = call(S(p.package), S(p.function), args);
        // A refusal becomes a list of one text, so a case compares it in the same way as rows, and
        // it cannot be mistaken for an accepted print without rows, which is an empty list.
        if (r.result != 1)
            return {S("refused: ") + r.errDiag};
        QString sql = S(p.rows);
        // Each arg() replaces the lowest numbered marker still present, wherever it stands in the
        // text, so %1 is filled before %2 even where %2 is written first.
        for (int at : p.views)
            sql = sql.arg(r.values.value(at));
        QStringList out;
        QSqlQuery q = SqlRunner(body->connection()).query(sql);
        while (q.next()) {
            QStringList cells;
            for (int i = 0; i < q.record().count(); ++i)
                cells << q.value(i).toString();
            // A row of two columns becomes "2/1"; the calculated items have one column and give
            // the bare id.
            out << cells.join(S("/"));
        }
        return out;
    }

    // They are kept as text because criteria are passed as text; the rows convert those that go
    // into numeric columns. numA serves only to pick a different numB.
    QString numA, respA, numB, respB, cdc, actA, actB;
};

TEST_F(RegisterPrintsDb, EachCriterionChoosesItsRowsAndCancelledOnesNeverPrint)
{
    const struct {
        const char* name;
        const Print& print;
        // Positions are those of the print's own argument list, so the same number means different
        // things in different prints: 3 is a number from for liquidations and a number to for the
        // ledger.
        std::vector<std::pair<int, QString>> criteria;
        // The order matters, since whole lists are compared and each query sorts its rows. An
        // empty list means the print was accepted and chose nothing, as for orders partly
        // fulfilled.
        QStringList expected;
    } cases[] = {
        // liquidations: NUMLIQ / its details printed
        {"liquidations: the years alone", kLiquidations, {}, {S("1/1"), S("2/1")}},
        {"liquidations: numbers", kLiquidations, {{3, S("2")}, {4, S("3")}}, {S("2/1")}},
        {"liquidations: dates", kLiquidations, {{5, S("01/05/2031")}, {6, S("31/12/2031")}}, {S("2/1")}},
        {"liquidations: chapters", kLiquidations, {{7, S("910")}, {8, S("910")}, {9, S("1")}, {10, S("1")}}, {S("1/1")}},
        {"liquidations: U.E.B.", kLiquidations, {{11, S("U920")}, {12, S("U920")}}, {S("2/1")}},
        {"liquidations: creditors", kLiquidations, {{13, S("<other>")}, {14, S("<other>")}}, {S("2/1")}},
        {"liquidations: dates the wrong way", kLiquidations, {{5, S("01/05/2031")}, {6, S("01/04/2031")}},
         {S("refused: La data di fine precede la data di inizio.")}},
        {"liquidations: no years", kLiquidations, {{1, QString()}}, {S("refused: Gli esercizi sono obbligatori.")}},
        // ledger: NUMIMP / NUMDETTIMP
        {"ledger: the year alone", kLedger, {}, {S("1/1"), S("1/2"), S("2/1")}},
        {"ledger: numbers", kLedger, {{2, S("2")}, {3, S("3")}}, {S("2/1")}},
        {"ledger: date from", kLedger, {{4, S("01/03/2031")}}, {S("2/1")}},
        {"ledger: chapters", kLedger, {{6, S("920")}, {7, S("920")}}, {S("2/1")}},
        {"ledger: U.E.B.", kLedger, {{10, S("U910")}, {11, S("U910")}}, {S("1/1"), S("1/2")}},
        {"ledger: creditor", kLedger, {{12, S("<other>")}}, {S("1/2")}},
        {"ledger: cost centres", kLedger, {{13, S("<cdc>")}, {14, S("<cdc>")}}, {S("1/2")}},
        {"ledger: no year", kLedger, {{1, QString()}}, {S("refused: L'esercizio è obbligatorio.")}},
        // purchase orders: NUMORDINE / its lines
        {"orders: the year alone", kOrders, {}, {S("1/1"), S("2/1"), S("3/1")}},
        {"orders: dates", kOrders, {{1, S("01/03/2031")}, {2, S("30/04/2031")}}, {S("2/1")}},
        {"orders: numbers", kOrders, {{3, S("1")}, {4, S("2")}}, {S("1/1"), S("2/1")}},
        {"orders: manager of the chapter's assignment", kOrders, {{5, S("<respA>")}, {6, S("<respA>")}}, {S("1/1"), S("3/1")}},
        {"orders: centre of the commitment", kOrders, {{7, S("<numB>")}, {8, S("<numB>")}}, {S("2/1")}},
        {"orders: not fulfilled", kOrders, {{9, S("N")}}, {S("1/1"), S("3/1")}},
        // an order is marked fulfilled or not: none is partly
        {"orders: partly fulfilled", kOrders, {{9, S("P")}}, {}},
        {"orders: wholly fulfilled", kOrders, {{9, S("s")}}, {S("2/1")}},
        {"orders: another fulfilment", kOrders, {{9, S("X")}},
         {S("refused: Gli ordini si scelgono non evasi con \"N\", parzialmente evasi con \"P\", totalmente evasi con \"S\".")}},
        // calculated items: the lines of the side's invoices not cancelled
        {"expenses: no criterion", kExpenses, {}, {S("9801"), S("9802")}},
        {"expenses: act", kExpenses, {{0, S("<actB>")}}, {S("9802")}},
        {"expenses: sections", kExpenses, {{1, S("9612")}, {2, S("9612")}}, {S("9802")}},
        {"expenses: protocols", kExpenses, {{3, S("11")}, {4, S("11")}}, {S("9801")}},
        {"expenses: due dates", kExpenses, {{5, S("01/05/2031")}, {6, S("31/12/2031")}}, {S("9802")}},
        {"expenses: invoice dates", kExpenses, {{7, S("01/01/2031")}, {8, S("01/04/2031")}}, {S("9801")}},
        {"revenues: no criterion", kRevenues, {}, {S("9803")}},
        {"revenues: another act", kRevenues, {{0, S("<actB>")}}, {}},
    };
    // The values in angle brackets stand for what SetUp read from the database. The keys must
    // match the cases exactly: a misspelt one would reach the stored function as literal text.
    const std::map<QString, QString> fixture{{S("<other>"), other}, {S("<cdc>"), cdc}, {S("<respA>"), respA},
                                             {S("<numB>"), numB}, {S("<actB>"), actB}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        // The case is constant, so the replacement works on a copy; values that are not keys of
        // the map, dates and numbers among them, pass unchanged.
        std::vector<std::pair<int, QString>> criteria = k.criteria;
        for (auto& [at, v] : criteria)
            if (const auto f = fixture.find(v); f != fixture.end())
                v = f->second;
        // A failed expectation does not stop the loop, so one run reports every case that differs,
        // each with its name from the trace.
        EXPECT_EQ(printed(k.print, criteria), k.expected);
    }
}

} // namespace
