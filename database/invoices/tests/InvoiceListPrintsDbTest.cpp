// The invoice lists' view of 2024 on a few invoices of our own: one row per VAT line with the invoice's
// amount, paid and open amounts and its language values; the payment states; each range on its own;
// bad input refused in Italian; the rows of one session kept apart from another's.

#include "database/expenditure/tests/MovementChainFixture.h"
#include "database/invoices/InvoicesDatabase.h"

#include <QSqlQuery>

using namespace corvan;
using namespace corvan::db;
using namespace corvan::db::testing;

namespace {

// The package whose listing function all the tests here call.
const QString kPk = QStringLiteral("pkStampeIVA");

// SetUp() inserts six invoices that differ in section, dates, subject, centre and payment, so each
// filter has something to keep and something to drop. list() fills the view and returns its name
// as the last value; ids() and the queries then read the view. Changing one of the invoices can
// alter the expected ids of several tests.
class InvoiceListPrintsDb : public MovementChainDb {
protected:
    // This static function hides the one of the base class, which therefore has to be called
    // explicitly. It runs once for the whole suite, before the first SetUp().
    static void SetUpTestSuite()
    {
        MovementChainDb::SetUpTestSuite();
        RegisterInvoicesDatabase();
    }
    void SetUp() override
    {
        MovementChainDb::SetUp();
        // a second purchase section
        insert(S("CISEZIVA"), {{S("IDSEZIVA"), 5}, {S("IDREGIVA"), 1}, {S("DESSEZ"), S("Istituzionale‡Institutionell")}, {S("FLRILIVA"), S("N")},
                               {S("CODAERARIA"), S("IST")}});
        first = subject.toLongLong();
        second = other.toLongLong();
        // 9101 purchase, section 1, centre 2, two lines, 330,00 of 1330,00 paid
        invoice(9101, 1, "A1", "2024-02-10", "2024-02-12", "2024-03-31", first, 2, 133000);
        line(9101, 22, 100000, 22000);
        line(9101, 10, 10000, 1000);
        payment(9101, 33000);
        // 9102 purchase, section 5, no centre, paid in full
        invoice(9102, 5, "B2", "2024-05-03", "2024-05-05", "2024-06-30", second, 0, 12200);
        line(9102, 22, 10000, 2200);
        payment(9102, 12200);
        // 9103 purchase, section 1, centre 3, nothing paid, due later
        invoice(9103, 1, "C3", "2024-11-20", "2024-11-22", "2024-12-31", first, 3, 24400);
        line(9103, 22, 20000, 4400);
        // 9104 purchase cancelled
        invoice(9104, 1, "D4", "2024-03-01", "2024-03-02", "2024-03-15", second, 2, 12200, "2024-04-01");
        line(9104, 22, 10000, 2200);
        // 9105 sale, section 2
        invoice(9105, 2, "V1", "2024-04-01", "2024-04-01", "2024-04-30", first, 2, 12200);
        line(9105, 22, 10000, 2200);
        // 9106 purchase of 2023: outside the dates
        invoice(9106, 1, "Z9", "2023-12-30", "2024-01-02", "2024-01-31", first, 2, 12200);
        line(9106, 22, 10000, 2200);
    }
    // Amounts are in cents. Section 2 makes the invoice a sale and any other a purchase, which
    // sets both the document type and FLACQVEN. The protocol comes from the id, 9103 giving 3, so
    // ids must stay above 9100.
    void invoice(qint64 id, int section, const char* number, const char* date, const char* registered, const char* due, qint64 party, int centre,
                 qint64 amount, const char* cancelled = nullptr)
    {
        const bool sale = section == 2;
        QVariantHash f{{S("IDFATT"), id}, {S("IDSEZIVA"), section}, {S("IDTIPDOC"), sale ? 2 : 1}, {S("ESER"), 2024}, {S("NUMPROT"), id - 9100},
                       {S("DTAREG"), S(registered)}, {S("DTAFAT"), S(date)}, {S("DTASCAD"), S(due)}, {S("NUMFAT"), S(number)},
                       {S("IDCREDDEB"), party}, {S("IMPFATT"), amount}, {S("FLACQVEN"), sale ? S("V") : S("A")},
                       {S("NOTEPAG"), S("Bonifico")}};
        // Centre 0 stands for none: NUMCDR is left out of the insert instead of being stored as 0.
        if (centre)
            f.insert(S("NUMCDR"), centre);
        if (cancelled) {
            f.insert(S("DTAANN"), S(cancelled));
            f.insert(S("MOTIVAZANN"), S("Errata‡Falsch"));
        }
        insert(S("CIFATTURE"), f);
    }
    void line(qint64 id, int rate, qint64 taxable, qint64 tax)
    {
        insert(S("CIFATTALIQ"), {{S("IDFATT"), id}, {S("IDALIQ"), rate}, {S("IMPONIBILE"), taxable}, {S("IMPOSTA"), tax}});
    }
    // a payment recorded by hand
    void payment(qint64 id, qint64 paid)
    {
        insert(S("CFFATFIN"), {{S("IDFATFIN"), id + 1000}, {S("IDFATT"), id}, {S("IMPFIN"), paid}, {S("IMPPAG"), paid}, {S("DTAPAG"), S("2024-06-01")}});
    }
    // The sixteen slots: the purchases of 2024, every invoice, with the changes given by slot number.
    QStringList arguments(const QMap<int, QString>& changes = {}) const
    {
        QStringList a{S("A"), S(""), S(""), S("01/01/2024"), S("31/12/2024"), S(""), S(""), S("01/01/2024"), S("31/12/2024"),
                      S(""), S(""), S(""), S(""), S("4"), kSes, S("?")};
        for (auto it = changes.cbegin(); it != changes.cend(); ++it)
            a[it.key() - 1] = it.value();
        return a;
    }
    CallResult list(const QMap<int, QString>& changes = {}, qint64 session = 0) { return call(kPk, S("fnVwPrnElencoFat"), arguments(changes), session); }
    // The invoices of the view, each once, in order.
    QString ids(const CallResult& r)
    {
        EXPECT_EQ(r.result, 1) << r.errDiag.toStdString();
        if (r.result != 1)
            return S("<failed>");
        // A table name can't be bound as a parameter, so the name returned by the call is put into
        // the text of the query.
        QSqlQuery q = SqlRunner(body->connection()).query(S("SELECT DISTINCT IDFATT FROM %1 ORDER BY IDFATT").arg(r.values.last()));
        QStringList out;
        while (q.next())
            out << q.value(0).toString();
        return out.join(S(" "));
    }

    qint64 first = 0, second = 0;
};

TEST_F(InvoiceListPrintsDb, OneRowPerVatLineWithTheInvoicesPaidAndOpenAmounts)
{
    const CallResult r = list();
    ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
    const QString view = r.values.last();
    EXPECT_TRUE(view.startsWith(S("VWPRNELENCOFAT_"))) << view.toStdString();
    // The sale 9105 is of the other type and 9106 is dated 2023; the cancelled 9104 stays in.
    EXPECT_EQ(ids(r), S("9101 9102 9103 9104"));
    // Sorting by taxable amount, largest first, fixes the order of the two lines: 1000,00 at 22,
    // then 100,00 at 10.
    QSqlQuery q = SqlRunner(body->connection())
                      .query(S("SELECT IDFATT, IDSEZIVA, NUMPROT, DATAREG, DATA, NUMDOC, IDCREDDEB, NUMCDR, DESCDR, IMPONIBILE, IMPOSTA, IMPFATT, "
                               "IMPPAG, IMPAPERTO, DATASCAD, DESSEZ, TIPO, DESIVA, VOCEIVA, NOTEPAG FROM %1 WHERE IDFATT = 9101 ORDER BY IMPONIBILE DESC")
                                 .arg(view));
    ASSERT_TRUE(q.next());
    // The query is captured by reference, so the lambda reads whichever row next() has reached.
    const auto text = [&q](int i) { return q.value(i).toString(); };
    EXPECT_EQ(text(1) + S(" ") + text(2) + S(" ") + text(3) + S(" ") + text(4) + S(" ") + text(5), S("1 1 2024-02-12 2024-02-10 A1"));
    EXPECT_EQ(q.value(6).toLongLong(), first);
    EXPECT_EQ(text(7), S("2"));
    // The view fills a description up to four language versions: two texts and three separators,
    // the last two versions empty.
    EXPECT_EQ(text(8), S("Servizio finanziario‡Finanzdienst‡‡"));
    EXPECT_EQ(q.value(9).toLongLong(), 100000);
    EXPECT_EQ(q.value(10).toLongLong(), 22000);
    EXPECT_EQ(q.value(11).toLongLong(), 133000);
    EXPECT_EQ(q.value(12).toLongLong(), 33000);
    // Open is total less paid: 133000 - 33000 = 100000. It equals this line's taxable amount only
    // by the choice of figures.
    EXPECT_EQ(q.value(13).toLongLong(), 100000);
    EXPECT_EQ(text(14), S("2024-03-31"));
    EXPECT_TRUE(text(15).startsWith(S("Acquisti servizi commerciali‡Einkäufe"))) << text(15).toStdString();
    EXPECT_TRUE(text(16).startsWith(S("Fattura di acquisto‡Eingangsrechnung"))) << text(16).toStdString();
    EXPECT_TRUE(text(17).contains(QChar(0x2021))) << "the rate's description with its versions";
    EXPECT_EQ(q.value(18).toDouble(), 22.0);
    EXPECT_EQ(text(19), S("Bonifico"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(9).toLongLong(), 10000);
    // Adding up the paid or open amounts over the rows would therefore count an invoice once per
    // VAT line.
    EXPECT_EQ(q.value(12).toLongLong(), 33000) << "each line carries its invoice's figures";
    EXPECT_FALSE(q.next());
    // a cancelled invoice is owed nothing, and keeps its reason
    EXPECT_EQ(value(S("SELECT IMPAPERTO || ' ' || MOTIVAZANN FROM %1 WHERE IDFATT = 9104").arg(view)), S("0 Errata‡Falsch‡‡"));
    // without a centre: no description, and the flag that puts it first
    EXPECT_EQ(value(S("SELECT COALESCE(DESCDR, '-') || ' ' || SENZACDR FROM %1 WHERE IDFATT = 9102").arg(view)), S("- 1"));
}

TEST_F(InvoiceListPrintsDb, ThePaymentStateKeepsItsInvoices)
{
    // The cancelled 9104 has no payment, but it appears only under state 4 and not among the
    // unpaid ones of state 3.
    const struct {
        const char* state;
        const char* ids;
    } cases[] = {
        {"4", "9101 9102 9103 9104"}, // every one, the cancelled one too
        {"1", "9102"},                // paid in full
        {"3", "9103"},                // nothing paid
        {"2", "9101"},                // paid in part
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        EXPECT_EQ(ids(list({{14, S(c.state)}})), S(c.ids));
    }
}

TEST_F(InvoiceListPrintsDb, EachRangeChoosesOnItsOwnAndAnEmptyOneChoosesNothingOut)
{
    // Each case replaces only the slots it names; the others keep the defaults, the 2024 dates
    // included. Bounds belong to their range: 9104, dated 1 March, is found from 01/03/2024. A
    // centre range drops 9102, which has no centre. To find 9106 by registration, the document
    // dates must be emptied first.
    const struct {
        const char* what;
        QMap<int, QString> changes;
        const char* ids;
    } cases[] = {
        {"sales", {{1, S("V")}}, "9105"},
        {"sections from 5", {{2, S("5")}}, "9102"},
        {"sections up to 1", {{3, S("1")}}, "9101 9103 9104"},
        {"document dates", {{4, S("01/03/2024")}, {5, S("31/05/2024")}}, "9102 9104"},
        {"document numbers", {{6, S("B2")}, {7, S("C3")}}, "9102 9103"},
        {"registration dates, 2023's invoice registered in 2024", {{4, S("")}, {5, S("")}, {8, S("01/01/2024")}, {9, S("31/01/2024")}}, "9106"},
        {"one subject", {{10, QString::number(second)}, {11, QString::number(second)}}, "9102 9104"},
        {"centres 2 to 3", {{12, S("2")}, {13, S("3")}}, "9101 9103 9104"},
        {"a number with a quote is a value", {{6, S("O'Brien")}, {7, S("O'Brien")}}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The quoted number expects an empty text, which ids() returns only if the call succeeded
        // and the view has no rows.
        EXPECT_EQ(ids(list(c.changes)), S(c.ids));
    }
}

TEST_F(InvoiceListPrintsDb, BadInputIsRefusedInItalian)
{
    // The key is the slot to spoil. 31/02/2024 has the right form but is no day of the calendar;
    // 2024-13-01 has the wrong form. The whole message is compared, with the refused value inside
    // it where it is quoted.
    const struct {
        QMap<int, QString> changes;
        const char* message;
    } cases[] = {
        {{{4, S("31/02/2024")}}, "La data iniziale del documento non è valida: '31/02/2024' (gg/mm/aaaa)."},
        {{{9, S("2024-13-01")}}, "La data finale di registrazione non è valida: '2024-13-01' (gg/mm/aaaa)."},
        {{{1, S("C")}}, "Indicare il tipo di documento: acquisti (A) o vendite (V)."},
        {{{14, S("5")}}, "Stato dei pagamenti non valido: 5 (1, 2, 3 o 4)."},
    };
    for (const auto& c : cases) {
        const CallResult r = list(c.changes);
        EXPECT_EQ(r.result, 0);
        EXPECT_EQ(r.errDiag, S(c.message));
    }
}

TEST_F(InvoiceListPrintsDb, EachSessionSeesItsOwnRows)
{
    // Both lists are made before either is read, so the second would show up in the first if
    // sessions shared their rows.
    const CallResult mine = list({{14, S("1")}});
    const CallResult theirs = list({{1, S("V")}}, rossi);
    EXPECT_EQ(ids(mine), S("9102"));
    EXPECT_EQ(ids(theirs), S("9105"));
    EXPECT_NE(mine.values.last(), theirs.values.last());
    // a new list of the session replaces its rows
    EXPECT_EQ(ids(list()), S("9101 9102 9103 9104"));
    EXPECT_EQ(ids(theirs), S("9105"));
}

} // namespace
