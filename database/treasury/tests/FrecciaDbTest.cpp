// The payment-slip flows of pkFreccia over FrecciaFixture.h: a flow file staged through the generic
// import's staging and booked into a flow and its slips tied to their invoices, the files refused
// whole, the automatic booking by the invoices' collection orders and the booking by hand that it
// leaves alone, the receipt of a flow, its deletion, and the views of the summary print by filter.

#include "database/treasury/FrecciaCalls.h"
#include "database/treasury/tests/FrecciaFixture.h"

using namespace corvan;
using namespace corvan::db;
using namespace corvan::db::testing;

namespace {

// Stages flow files line by line, imports them and checks the flow, its slips and the invoices
// they are tied to. Control runs from fnCTTracciatiIns, which fills CTTRACCIATI, to
// fnCIFrecciaImport, which turns the staged lines into one CIFRECCIA row and its CIDETTFRECCIA
// rows or refuses them all. Booking is a later step: the automatic run compares each slip with its
// invoice's collection orders, and a flag set by hand takes precedence. The invoices have to exist
// before an import, since slips are tied to them at that point. Amounts are in cents.
class FrecciaDbTest : public FrecciaDb {
protected:
    void SetUp() override
    {
        FrecciaDb::SetUp();
        invoices();
    }
    // Stages the lines as the import form does (kind F), then books them.
    CallResult import(const QStringList& lines)
    {
        // Lines are staged from 0, while the import's messages count from 1: the header, staged as
        // 0, is reported as "Riga 1".
        for (int i = 0; i < lines.size(); ++i) {
            const CallResult r = call(S("pkRilevRegolTes"), S("fnCTTracciatiIns"), {lines.at(i), QString::number(i), S("F"), kSes});
            EXPECT_EQ(r.result, 1) << r.errDiag.toStdString();
        }
        const CallResult r = declared<sf::fnCIFrecciaImport>({});
        // The staging is emptied whatever the outcome, so that the lines of a refused file cannot
        // mix with those of the next one. The result is already held in r.
        exec(S("DELETE FROM CTTRACCIATI"));
        return r;
    }
    // a slip of flow 1 of 2025, booked by hand or not
    CallResult bookByHand(int slip, const char* flag)
    {
        // The flag goes in as typed, so that a value other than S or N reaches the server and is
        // refused there.
        return declared<sf::fnCIDettFrecciaUpd>(
            { .ESER = 2025, .NUMTRAC = 1, .NUMPROGR = slip, .FLCONTAB = sf::Flag::entered(S(flag)) });
    }
    CallResult receipt(int flow, const QString& id)
    {
        // The receipt's id is passed as text because an empty one has a meaning: it takes the
        // receipt off the flow.
        return declared<sf::fnCIFrecciaUpd>(
            { .ESER = 2025, .NUMTRAC = flow, .IDRILEVREGOL = sf::Integer::entered(id) });
    }
    // the print's views for the texts as typed
    CallResult views(const QString& year, const QString& from, const QString& to, const QString& fromDate,
        const QString& toDate, const QString& filter)
    {
        // Empty texts for numbers and dates leave that end of the range open; an empty year is
        // refused.
        return declared<sf::fnVwPrnFreccia>({ .ESER = sf::Integer::entered(year),
            .NUMTRACDA = sf::Integer::entered(from),
            .NUMTRACA = sf::Integer::entered(to),
            .DTADA = sf::Date::entered(fromDate),
            .DTAA = sf::Date::entered(toDate),
            .FILTRO = filter });
    }
    // Writes straight to the tables, for states that the calls under test do not produce, such as
    // an annulled order.
    void exec(const QString& sql, const QVariantList& values = {}) { SqlRunner(body->connection()).exec(sql, values); }
};

TEST_F(FrecciaDbTest, AFlowFileBecomesAFlowWhoseSlipsAreTiedToTheirInvoicesByTheInvoiceCode)
{
    const CallResult r = import(Flow());
    ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
    EXPECT_EQ(corvan::testing::OutputsOf<sf::fnCIFrecciaImport>(r).NUMTRAC.text(), S("1"))
        << "the flow's number";
    // The file has a header, three slips and a trailer: 3 slips, 5 records and 10000 + 5000 + 700
    // = 15700.
    EXPECT_EQ(value(S("SELECT ESER || ' ' || NUMTRAC || ' ' || NOMESUP || ' ' || DTACREAZSUP || ' ' || DTAVALACCR || ' ' || CAUSALE || ' ' || "
                      "IMPACCRED || ' ' || NRCONTOCRED || ' ' || NUMBOLLINC || ' ' || NUMTOTREC || ' ' || IMPTOT FROM CIFRECCIA")),
              S("2025 1 FRECCIA0320.TXT 2025-03-18 2025-03-20 CAUS1 15700 IT00X01234012340000001234 3 5 15700"));
    // Each entry reads slip number, booked flag and invoice, with "-" for a slip tied to none.
    // Importing books nothing, so the flags are all N.
    EXPECT_EQ(slips(), (QStringList{S("1:N:7001"), S("2:N:7002"), S("3:N:-")}));
    // the slip's value date is the flow's when the record leaves it blank; the customer is the invoice's
    EXPECT_EQ(value(S("SELECT DTAVALACCR || ' ' || DTAPAG || ' ' || IMPBOLLET || ' ' || ABI || ' ' || CAB || ' ' || IDCREDDEB "
                      "FROM CIDETTFRECCIA WHERE NUMPROGR = 1")),
              S("2025-03-20 2025-03-10 10000 03069 09606 ") + subject);
    // The customer comes from the invoice, so a slip without one has no customer either.
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM CIDETTFRECCIA WHERE NUMPROGR = 3 AND IDCREDDEB IS NULL")), S("1"));

    // a second file of the year takes the next number
    ASSERT_EQ(import(Flow("FRECCIA0321.TXT")).result, 1);
    EXPECT_EQ(value(S("SELECT MAX(NUMTRAC) FROM CIFRECCIA WHERE ESER = 2025")), S("2"));
}

TEST_F(FrecciaDbTest, AFaultyOrRepeatedFileIsRefusedWholeNamingItsLine)
{
    // Record 0 is the header, 1 to 3 are the slips and 4 is the trailer. Most cases spoil a single
    // record and keep the others good, so that the message can only come from that one. For the
    // sum limit, slip 1 is 99999999999999 cents, exactly the highest amount allowed, and passes;
    // the single cent of slip 2 then breaks the sum, hence "Riga 3".
    const QStringList good = Flow();
    struct Case {
        const char* name;
        QStringList lines;
        const char* diagnostic;
    } cases[] = {
        {"empty", {}, "Il tracciato non contiene record."},
        {"no header", {good.at(1), good.at(4)}, "Riga 1 del tracciato: il primo record deve essere di testa"},
        {"no trailer", good.mid(0, 4), "Riga 4 del tracciato: l'ultimo record deve essere di coda"},
        {"records miscounted", {good.at(0), good.at(1), good.at(2), good.at(3), Trailer(6, 3, 15700)}, "Riga 5 del tracciato: il numero dei record"},
        {"total differs", {good.at(0), good.at(1), good.at(2), good.at(3), Trailer(5, 3, 15600)}, "Riga 5 del tracciato: l'importo totale"},
        {"bad payment date", {good.at(0), Slip(1, "20250231", 10000, 7001), good.at(2), good.at(3), good.at(4)},
         "Riga 2 del tracciato: Data di pagamento non valida"},
        {"amount not numeric", {good.at(0), QString(good.at(1)).replace(25, 3, S("1A0")), good.at(2), good.at(3), good.at(4)},
         "Riga 2 del tracciato: Importo del bollettino non numerico"},
        {"repeated number", {good.at(0), good.at(1), Slip(1, "20250311", 5000, 7002), good.at(3), good.at(4)},
         "Riga 3 del tracciato: progressivo 1 nullo o ripetuto"},
        {"unknown record", {good.at(0), S("30") + good.at(1).mid(2), good.at(2), good.at(3), good.at(4)}, "Riga 2 del tracciato: tipo di record '30'"},
        // a record longer than its layout is two run together or a shifted one, never read in part
        {"two slips on one line", {good.at(0), good.at(1) + good.at(2), good.at(3), Trailer(4, 2, 10700)},
         "Riga 2 del tracciato: record di 142 caratteri, il record di tipo 20 ne ha al più 112"},
        {"a slip one character too long", {good.at(0), good.at(1).leftJustified(113, QLatin1Char('X')), good.at(2), good.at(3), good.at(4)},
         "Riga 2 del tracciato: record di 113 caratteri"},
        {"a trailer too long", {good.at(0), good.at(1), good.at(2), good.at(3), good.at(4) + S("0")},
         "Riga 5 del tracciato: record di 32 caratteri, il record di tipo 90 ne ha al più 31"},
        {"an amount beyond the limit", {good.at(0), Slip(1, "20250310", 100000000000000, 7001), good.at(2), good.at(3), good.at(4)},
         "Riga 2 del tracciato: Importo del bollettino 1.000.000.000.000,00 oltre il limite di 999.999.999.999,99"},
        {"a sum beyond the limit", {good.at(0), Slip(1, "20250310", 99999999999999, 7001), Slip(2, "20250311", 1, 7002), good.at(4)},
         "Riga 3 del tracciato: la somma dei bollettini supera il limite"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CallResult r = import(c.lines);
        EXPECT_EQ(r.result, 0);
        // Several of the expected texts are only the opening of the message, so the comparison
        // stops at their length.
        EXPECT_TRUE(r.errDiag.startsWith(S(c.diagnostic))) << r.errDiag.toStdString();
        // The good records that come before the faulty one must not be left behind, neither as a
        // flow nor as slips.
        EXPECT_EQ(value(S("SELECT COUNT(*) FROM CIFRECCIA")), S("0"));
        EXPECT_EQ(value(S("SELECT COUNT(*) FROM CIDETTFRECCIA")), S("0"));
    }
    const CallResult booked = import(good);
    ASSERT_EQ(booked.result, 1) << booked.errDiag.toStdString();
    // The count takes in the header and the trailer: 3 slips + 2 = 5.
    EXPECT_EQ(booked.warning, S("Record letti: 5, registrati: 5."));
    // A repeated file is known by the name in its header: the same flow under another name is
    // imported as a new one in the test above.
    const CallResult again = import(good);
    EXPECT_EQ(again.result, 0);
    EXPECT_EQ(again.errDiag, S("Il tracciato FRECCIA0320.TXT è già stato importato."));
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM CIDETTFRECCIA")), S("3"));
}

// The invoices of a flow are looked up a few hundred at a time: a slip is tied whichever lot its
// invoice falls in, twice when two slips pay it, and never to an invoice its code does not name as a
// sale invoice with a payment slip.
TEST_F(FrecciaDbTest, EverySlipOfALargeFlowIsTiedOnlyToTheSaleInvoiceWithAPaymentSlipItsCodeNames)
{
    // The document types are looked up by their sale or purchase flag, so the test does not depend
    // on fixed ids.
    const qint64 sale = value(S("SELECT MIN(IDTIPDOC) FROM CITIPDOC WHERE FLACQVEN = 'V'")).toLongLong();
    const qint64 purchase = value(S("SELECT MIN(IDTIPDOC) FROM CITIPDOC WHERE FLACQVEN = 'A'")).toLongLong();
    // The id also serves as protocol number and as part of the invoice number, and FLACQVEN is
    // kept in step with the type. What varies between invoices is thus only the type and the
    // payment-slip flag.
    const auto invoice = [&](qint64 id, qint64 type, const char* slip) {
        insert(S("CIFATTURE"),
            { { S("IDFATT"), id }, { S("IDTIPDOC"), type }, { S("ESER"), 2025 }, { S("NUMPROT"), id },
                { S("NUMFAT"), S("G%1").arg(id) }, { S("DTAFAT"), S("2025-02-01") },
                { S("DTAREG"), S("2025-02-02") }, { S("IMPFATT"), qint64(100) },
                { S("IDCREDDEB"), subject.toLongLong() }, { S("FLSPESECALC"), S(slip) },
                { S("FLACQVEN"), type == sale ? S("V") : S("A") } });
    };
    invoice(7003, sale, "N"); // no payment slip
    invoice(7004, purchase, "S"); // not a sale
    invoice(9000, sale, "S"); // looked up after 500 other codes
    // The slips are numbered 1 to 6 in the order of the table, which the check at the end relies
    // on. The last one starts as a slip of invoice 7002 and has two characters at offset 55
    // overwritten, so an invoice that exists stays untied because its code no longer reads as one.
    const struct {
        const char* name;
        QString line;
        const char* tied;
    } cases[] = {
        { "a sale invoice with a slip", Slip(1, "20250310", 100, 7001), "7001" },
        { "the same invoice paid again", Slip(2, "20250310", 100, 7001), "7001" },
        { "an invoice in a later lot", Slip(3, "20250310", 100, 9000), "9000" },
        { "an invoice without a payment slip", Slip(4, "20250310", 100, 7003), "-" },
        { "a purchase invoice", Slip(5, "20250310", 100, 7004), "-" },
        { "a code that is no invoice code", QString(Slip(6, "20250310", 100, 7002)).replace(55, 2, S("XE")),
            "-" },
    };
    // This local list hides the fixture's member of the same name, so the rest of the test reads
    // the database through value and slips.
    QStringList body;
    for (const auto& c : cases)
        body << c.line;
    // Codes 8001 to 8520 name no invoice. They make the flow larger than one lot, and 9000 comes
    // after all of them by value.
    constexpr int Unknown = 520;
    // Numbering goes on from 7, because a repeated slip number would have the whole file refused.
    for (int i = 1; i <= Unknown; ++i)
        body << Slip(6 + i, "20250310", 100, 8000 + i);
    // 6 + 520 = 526 slips of 1,00 each. The header and trailer must agree with that, or the import
    // refuses the file: a total of 52600 and 528 records, the header and trailer included.
    const int count = int(body.size());
    QStringList lines { Header("FRECCIAGRANDE.TXT", "20250318", "20250320", 100 * count) };
    lines << body << Trailer(count + 2, count, 100 * count);
    const CallResult r = import(lines);
    ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
    const QStringList got = slips();
    // The size has to be right before the loop reads the slips by position.
    ASSERT_EQ(got.size(), count);
    for (int i = 0; i < int(std::size(cases)); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(got.at(i), S("%1:N:%2").arg(i + 1).arg(S(cases[i].tied)));
    }
    // Two slips of 7001 and one of 9000: none of the 520 unknown codes was tied to anything.
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM CIDETTFRECCIA WHERE IDFATT IS NOT NULL")), S("3"));
    // the customer of a tied slip is its invoice's, of the others none
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM CIDETTFRECCIA WHERE IDCREDDEB IS NOT NULL")), S("3"));
}

TEST_F(FrecciaDbTest, ASlipIsBookedWhenItsInvoicesOrdersCoverItAndABookingByHandStaysAsItWasSet)
{
    ASSERT_EQ(import(Flow()).result, 1);
    // A failed ASSERT inside a lambda leaves only the lambda; the test itself goes on to the
    // checks that follow.
    const auto book = [&] { ASSERT_EQ(declared<sf::fnCIDettFrecciaContab>({ .ESER = 2025 }).result, 1); };
    book();
    EXPECT_EQ(slips(), (QStringList{S("1:S:7001"), S("2:N:7002"), S("3:N:-")})) << "7002 has no collection order, slip 3 no invoice";

    // an annulled order covers nothing any more
    exec(S("UPDATE CFREVERSALI SET DTAANN = '2025-03-21' WHERE IDREV = 510"));
    book();
    // The automatic run works both ways: it takes back a booking whose cover has gone.
    EXPECT_EQ(slips().value(0), S("1:N:7001"));
    exec(S("UPDATE CFREVERSALI SET DTAANN = NULL WHERE IDREV = 510"));
    // an order covering less than the slip does not book it
    exec(S("UPDATE CFFATFIN SET IMPFIN = 9999 WHERE IDFATFIN = 1"));
    book();
    EXPECT_EQ(slips().value(0), S("1:N:7001"));
    // Slip 1 is covered again from here, so the N set by hand below stands against a run that
    // would otherwise book it.
    exec(S("UPDATE CFFATFIN SET IMPFIN = 10000 WHERE IDFATFIN = 1"));

    // Both choices go against the automatic result: slip 2 has no order to cover it, slip 1 has
    // one.
    ASSERT_EQ(bookByHand(2, "S").result, 1);
    ASSERT_EQ(bookByHand(1, "N").result, 1);
    book();
    EXPECT_EQ(slips(), (QStringList{S("1:N:7001"), S("2:S:7002"), S("3:N:-")})) << "the hand's choice stands over the automatic one";

    const CallResult flag = bookByHand(3, "X");
    EXPECT_EQ(flag.result, 0);
    EXPECT_EQ(flag.errDiag, S("Indicare S (contabilizza) o N (annulla la contabilizzazione)."));
    // The flow has only three slips, so number 9 finds none and is refused.
    const CallResult missing = bookByHand(9, "S");
    EXPECT_EQ(missing.errDiag, S("Il bollettino non esiste più."));
}

TEST_F(FrecciaDbTest, AFlowTakesAnExistingReceiptOrNoneAndIsDeletedWithItsSlips)
{
    ASSERT_EQ(import(Flow()).result, 1);
    insert(S("CTRILEVREGOL021"), {{S("IDRILEVREGOL"), 61}, {S("ESER"), 2025}, {S("NUMQUIET"), 12}, {S("IMPORTO"), qint64(15700)}});
    // Only receipt 61 was put in; an id that matches no receipt is refused before the valid one is
    // tried.
    EXPECT_EQ(receipt(1, S("62")).errDiag, S("La quietanza scelta non esiste."));
    ASSERT_EQ(receipt(1, S("61")).result, 1);
    // The view brings in the receipt's own number and amount through the id stored on the flow.
    EXPECT_EQ(value(S("SELECT NUMQUIET || ' ' || IMPORTO FROM VWFRMCIFRECCIA WHERE NUMTRAC = 1")), S("12 15700"));
    ASSERT_EQ(receipt(1, QString()).result, 1);
    // A null column is read back as the text "<null>", which tells it apart from an empty one.
    EXPECT_EQ(value(S("SELECT IDRILEVREGOL FROM CIFRECCIA")), S("<null>"));

    // Deleting a flow that is not there is an error and leaves flow 1 in place for the deletion
    // that follows.
    EXPECT_EQ(declared<sf::fnCIFrecciaDel>({ .ESER = 2025, .NUMTRAC = 2 }).errDiag,
        S("Il tracciato non esiste più."));
    ASSERT_EQ(declared<sf::fnCIFrecciaDel>({ .ESER = 2025, .NUMTRAC = 1 }).result, 1);
    // Neither count can be negative, so a sum of 0 means that both tables are empty.
    EXPECT_EQ(value(S("SELECT (SELECT COUNT(*) FROM CIFRECCIA) + (SELECT COUNT(*) FROM CIDETTFRECCIA)")), S("0"));
}

TEST_F(FrecciaDbTest, TheSummaryViewsHoldTheSlipsOfTheFilterWithWhatTheirInvoicesCarry)
{
    ASSERT_EQ(import(Flow()).result, 1);
    ASSERT_EQ(import(Flow("FRECCIA0321.TXT")).result, 1);
    // Both flows carry a slip of 10000 for invoice 7001, and the invoice's one order of 10000
    // books both: each slip is compared on its own, not added to the others.
    ASSERT_EQ(declared<sf::fnCIDettFrecciaContab>({ .ESER = 2025 }).result, 1);
    // the slip of 7002 in flow 2 is paid for less than its invoice
    exec(S("UPDATE CIDETTFRECCIA SET IMPBOLLET = 4000 WHERE NUMTRAC = 2 AND NUMPROGR = 2"));
    struct Case {
        const char* name;
        QStringList args;
        const char* rows; // "flow/slip" in the print's order
    } cases[] = {
        { "T: every slip", { S("2025"), QString(), QString(), QString(), QString(), S("T") },
            "1/1 1/2 1/3 2/1 2/2 2/3" },
        { "C: the booked", { S("2025"), QString(), QString(), QString(), QString(), S("C") }, "1/1 2/1" },
        { "N: not booked", { S("2025"), QString(), QString(), QString(), QString(), S("N") },
            "1/2 1/3 2/2 2/3" },
        { "I: no invoice or another amount",
            { S("2025"), QString(), QString(), QString(), QString(), S("I") }, "1/3 2/2 2/3" },
        { "a range of flows", { S("2025"), S("2"), S("2"), QString(), QString(), S("T") }, "2/1 2/2 2/3" },
        { "value dates after the flows'",
            { S("2025"), QString(), QString(), S("21/03/2025"), QString(), S("T") }, "" },
        { "empty filter is every slip",
            { S("2025"), QString(), S("1"), QString(), S("20/03/2025"), QString() }, "1/1 1/2 1/3" },
    };
    // The flows' value date is 20/03/2025. A range starting on 21/03 therefore finds nothing,
    // while one ending on 20/03 still takes flow 1, since the end date is included.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CallResult r
            = views(c.args.at(0), c.args.at(1), c.args.at(2), c.args.at(3), c.args.at(4), c.args.at(5));
        ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
        const auto out = corvan::testing::OutputsOf<sf::fnVwPrnFreccia>(r);
        // The names of the two views come back as outputs of the call, so they are put into the
        // query text: a table name cannot be a bound value.
        const QString detail = out.VWDETT.text(), totals = out.VWTOT.text();
        EXPECT_TRUE(detail.startsWith(S("VWPRNFRECCIA_")));
        QStringList rows;
        QSqlQuery q = SqlRunner(body->connection()).query(S("SELECT NUMTRAC, NUMPROGR FROM %1 ORDER BY NUMTRAC, NUMPROGR").arg(detail));
        while (q.next())
            rows << q.value(0).toString() + S("/") + q.value(1).toString();
        EXPECT_EQ(rows.join(S(" ")), S(c.rows));
        // The totals are compared only for the case whose name starts with "T:", so renaming that
        // case would silently drop the check.
        if (QString::fromUtf8(c.name).startsWith(S("T:"))) {
            QStringList sums;
            QSqlQuery t = SqlRunner(body->connection()).query(S("SELECT NUMTRAC, IDFATT, SUMACC, SUMREV FROM %1 ORDER BY NUMTRAC, IDFATT").arg(totals));
            while (t.next())
                sums << S("%1/%2 %3 %4").arg(t.value(0).toString(), t.value(1).toString(), t.value(2).toString(), t.value(3).toString());
            // One row for each flow and invoice; the slips without an invoice have none. 2/7002
            // shows 5000 although its slip was cut to 4000, because SUMACC follows the invoice and
            // not the slip. SUMREV is 0 there, as 7002 has no collection order.
            EXPECT_EQ(sums, (QStringList{S("1/7001 10000 10000"), S("1/7002 5000 0"), S("2/7001 10000 10000"), S("2/7002 5000 0")}));
        }
    }
    // An empty filter means every slip, but an unknown letter is refused and not read as one.
    const CallResult bad = views(S("2025"), QString(), QString(), QString(), QString(), S("X"));
    EXPECT_EQ(bad.errDiag, S("Filtro di contabilizzazione non valido: X (T, C, N o I)."));
    const CallResult noYear = views(QString(), QString(), QString(), QString(), QString(), S("T"));
    EXPECT_EQ(noYear.errDiag, S("Esercizio obbligatorio."));
}

TEST_F(FrecciaDbTest, TheGenericStagingKeepsEachKindApartAndRefusesWhatItCannotNumber)
{
    struct Case {
        const char* name;
        QStringList args;
        int result;
        const char* diagnostic;
    } cases[] = {
        {"kind Q", {S("riga Q"), S("0"), S("Q"), kSes}, 1, ""},
        {"kind A lower case", {S("riga A"), S("0"), S("a"), kSes}, 1, ""},
        {"negative number", {S("riga"), S("-1"), S("F"), kSes}, 0, "Numero di riga del tracciato mancante o negativo."},
        {"no kind", {S("riga"), S("1"), QString(), kSes}, 0, "Tipo di tracciato obbligatorio"},
        {"bad kind", {S("riga"), S("1"), S("F;"), kSes}, 0, "Tipo di tracciato non valido: 'F;'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CallResult r = call(S("pkRilevRegolTes"), S("fnCTTracciatiIns"), c.args);
        EXPECT_EQ(r.result, c.result);
        // The whole message is compared here, and an accepted line must give none at all.
        EXPECT_EQ(r.errDiag, S(c.diagnostic));
    }
    // Both accepted lines have number 0 and do not clash, since they differ in kind. The lower
    // case "a" is found as 'A', so the kind is stored in capitals.
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM CTTRACCIATI WHERE INDTRAC IN ('Q', 'A') AND NUM = 0")), S("2"));
    // Two rows in all: the three refused lines were not staged.
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM CTTRACCIATI")), S("2"));
}

} // namespace
