// The VAT registers of 2029 on the demo registers (1 purchases with sections 1 and 5, and section 4
// that does not count for VAT; 2 sales) and a takings register 3 of our own: the masks of each kind
// of print, a definitive print that stamps only when it is recorded, the register numbers, the late
// invoices, the last pages, the rows of two sessions, the reprint of the frozen copy, the cancellation
// of the last period, the protocol lists, the takings and the progressive totals.

#include "database/expenditure/tests/MovementsDbFixture.h"
#include "database/invoices/InvoicesDatabase.h"

#include <QSqlRecord>

using namespace corvan;
using namespace corvan::db;
using namespace corvan::db::testing;

namespace {

const QString kPk = QStringLiteral("pkStampeIVA");

// A definitive register goes through print, which stages rows under the session's code, record,
// which numbers the invoices and keeps a copy with CODSES = 0, and drop, which clears the
// session's rows. The helpers wrap these steps one by one so that tests can stop between them or
// expect a refusal; stamp() runs all three. Keys start just above 90000 and the protocol number is
// the key less 90000, which keeps the expected strings short.
class VatRegistersDb : public MovementsDb {
protected:
    static void SetUpTestSuite()
    {
        // Needed because this static function hides the base's; without the call the base's suite
        // setup would not run.
        MovementsDb::SetUpTestSuite();
        RegisterInvoicesDatabase();
    }
    void SetUp() override
    {
        MovementsDb::SetUp();
        // The takings register is kept by month and has a single section, which carries the same
        // number 3.
        insert(S("CIREGIVA"), {{S("IDREGIVA"), 3}, {S("FLACQVEN"), S("C")}, {S("NUMREG"), 3}, {S("DESREG"), S("Corrispettivi")}, {S("FLPERIODO"), S("M")}});
        insert(S("CISEZIVA"), {{S("IDSEZIVA"), 3}, {S("IDREGIVA"), 3}, {S("DESSEZ"), S("Bar")}, {S("FLRILIVA"), S("S")}, {S("CODAERARIA"), S("COR")}});
        insert(S("CISEZIVA"), {{S("IDSEZIVA"), 4}, {S("IDREGIVA"), 1}, {S("DESSEZ"), S("Istituzionale")}, {S("FLRILIVA"), S("N")},
                               {S("CODAERARIA"), S("IST")}});
        // The name holds two languages with ‡ between them. This section stays without invoices in
        // many tests, which shows how an empty section is handled beside a full one.
        insert(S("CISEZIVA"), {{S("IDSEZIVA"), 5}, {S("IDREGIVA"), 1}, {S("DESSEZ"), S("Farmacia‡Apotheke")}, {S("FLRILIVA"), S("S")},
                               {S("CODAERARIA"), S("FAR")}});
        // Tests begin with periods by month; quarterly() puts the option back for the one that
        // needs quarters.
        exec(S("DELETE FROM CFOPZIONI WHERE UPPER(DESOPZIONE) = 'FLLIQIVA'"));
    }
    // Reads the literals as UTF-8, which the accented messages and the ‡ separators need.
    static QString S(const char* s) { return QString::fromUtf8(s); }
    static QString N(qint64 n) { return QString::number(n); }
    void exec(const QString& sql, const QVariantList& v = {}) { SqlRunner(body->connection()).exec(sql, v); }
    // Switches the registers to four periods even though register 3 is marked "M" in its own
    // FLPERIODO.
    void quarterly() { insert(S("CFOPZIONI"), {{S("DESOPZIONE"), S("FLLIQIVA")}, {S("OPZIONE"), S("T")}}); }

    // An invoice of a section registered on the date with its rate rows (rate, taxable, tax in cents);
    // protocols follow the order of the calls. Its key.
    qint64 invoice(int section, const char* dtareg, std::vector<std::tuple<int, qint64, qint64>> lines, const char* cancelled = nullptr)
    {
        const qint64 id = ++m_id;
        // Section 2 is the one treated as sales; every other section passed here gets a purchase
        // invoice.
        const bool sale = section == 2;
        qint64 total = 0;
        for (const auto& [rate, taxable, tax] : lines)
            total += taxable + tax;
        // IMPFATT is the sum over all rate rows, so an invoice with 100000 + 22000 and 5000 + 0
        // totals 127000. The document date is set equal to the registration date.
        QVariantHash f{{S("IDFATT"), id}, {S("IDSEZIVA"), section}, {S("IDTIPDOC"), sale ? 2 : 1}, {S("ESER"), 2029}, {S("NUMPROT"), id - 90000},
                       {S("DTAREG"), S(dtareg)}, {S("DTAFAT"), S(dtareg)}, {S("NUMFAT"), S("F") + N(id)}, {S("FLACQVEN"), sale ? S("V") : S("A")},
                       {S("IDCREDDEB"), subject.toLongLong()}, {S("IMPFATT"), total}};
        // A cancelled invoice keeps its rate rows and its protocol number; only the date and the
        // reason mark it.
        if (cancelled) {
            f.insert(S("DTAANN"), S(cancelled));
            f.insert(S("MOTIVAZANN"), S("Doppia‡Doppelt"));
        }
        insert(S("CIFATTURE"), f);
        for (const auto& [rate, taxable, tax] : lines)
            insert(S("CIFATTALIQ"), {{S("IDFATT"), id}, {S("IDALIQ"), rate}, {S("IMPONIBILE"), taxable}, {S("IMPOSTA"), tax}});
        return id;
    }
    // Shorthand for one row at 22 %. The division is in whole cents and drops any fraction: 1000
    // gives 220, and 10000 gives 2200.
    qint64 invoice(int section, const char* dtareg, qint64 taxable = 10000) { return invoice(section, dtareg, {{22, taxable, taxable * 22 / 100}}); }
    qint64 takings(const char* date, qint64 gross)
    {
        // Divides the gross by 1.22 and rounds to the nearest cent: gross * 200 / 244 is the same
        // ratio, and 122 is half the divisor. For 10000 this is 2000122 / 244, so 8197, and the
        // tax is the remaining 1803. Taking the tax as the remainder makes the two parts add up to
        // the gross exactly. It holds for amounts that are not negative.
        const qint64 taxable = (gross * 200 + 122) / 244;
        insert(S("CICORRISP"), {{S("IDCORRISP"), ++m_id}, {S("IDSEZIVA"), 3}, {S("IDALIQ"), 22}, {S("DTACORR"), S(date)}, {S("NUMCORR"), N(m_id)},
                                {S("DESCORR"), S("Incasso")}, {S("IMPLORDO"), gross}, {S("IMPONIBILE"), taxable}, {S("IMPOSTA"), gross - taxable}});
        // Takings and invoices share the counter, so mixing them in a test would leave gaps in the
        // protocol numbers.
        return m_id;
    }

    // fnVwPrnRegFatt / fnVwPrnCorrisp; the view's name is the last output.
    CallResult print(int reg, const char* section, int period, const char* type, const char* cumulative = "N", qint64 session = 0)
    {
        // The two calls want their arguments in a different order: takings put year and period
        // before the section, invoices put the section first.
        if (reg == 3)
            return call(kPk, S("fnVwPrnCorrisp"), {N(reg), S("2029"), N(period), S(section), S(type), S(cumulative), kSes, S("?")}, session);
        return call(kPk, S("fnVwPrnRegFatt"), {N(reg), S(section), S("2029"), N(period), S(type), S(cumulative), kSes, S("?")}, session);
    }
    QString view(const CallResult& r)
    {
        // Reports a failed print but goes on, since a function with a return value cannot use
        // ASSERT.
        EXPECT_EQ(r.result, 1) << r.errDiag.toStdString();
        return r.values.value(r.values.size() - 1);
    }
    QString mask(int reg, const char* section, const char* type, qint64 session = 0)
    {
        const CallResult r = reg == 3 ? call(kPk, S("fnMskFrmCorrisp"), {N(reg), S("2029"), S(section), S(type), kSes, S("?")}, session)
                                      : call(kPk, S("fnMskFrmRegFatt"), {N(reg), S(section), S("2029"), S(type), kSes, S("?")}, session);
        // A refusal comes back as text with a prefix, so one string comparison covers both
        // outcomes and a refusal can never pass for a mask. Both calls put the mask in value 5 in
        // spite of their different argument order.
        return r.result == 1 ? r.values.value(5) : S("refused: ") + r.errDiag;
    }
    // Only the session is passed: what gets recorded is whatever definitive print that session has
    // staged.
    CallResult record(qint64 session = 0) { return call(kPk, S("fnStpRegIvaDef"), {kSes}, session); }
    // Needs a definitive print already staged for the same section and period in the same session,
    // otherwise it is refused.
    CallResult page(int section, int period, int number, qint64 session = 0)
    {
        return call(kPk, S("fnCIRegIvaNumPagIns"), {S("2029"), N(period), N(section), N(number), kSes}, session);
    }
    CallResult drop(qint64 session = 0) { return call(kPk, S("fnDelRegIvaSes"), {kSes}, session); }
    // Takes no period and no section, because the call works on the last stamped period of the
    // whole register.
    CallResult cancel(int reg) { return call(kPk, S("fnStpIvaAnnul"), {S("2029"), N(reg), kSes}); }
    // Prints and records a definitive period.
    void stamp(int reg, const char* section, int period, qint64 session = 0)
    {
        // The "N" repeats the default only to reach the session argument behind it.
        ASSERT_EQ(print(reg, section, period, "B", "N", session).result, 1) << period;
        const CallResult r = record(session);
        ASSERT_EQ(r.result, 1) << period << ": " << r.errDiag.toStdString();
        ASSERT_EQ(drop(session).result, 1);
    }
    // "key:number" of the invoices, in key order.
    QString numbers(std::initializer_list<qint64> ids)
    {
        QStringList out;
        // Undoes the offset of the keys to show the protocol number. An invoice without a register
        // number reads "<null>", as in "1:3 4:<null>".
        for (qint64 id : ids)
            out << N(id - 90000) + S(":") + value(S("SELECT NUMREGDEF FROM CIFATTURE WHERE IDFATT = ?"), {id});
        return out.join(S(" "));
    }
    // The rows of a view as text: the columns asked, "|" between rows.
    QString rows(const QString& view, const char* columns, const char* order)
    {
        // The view is pasted in as the source of the query, so a bracketed subquery with an alias
        // works as well as a view's name.
        QSqlQuery q = SqlRunner(body->connection()).query(S("SELECT %1 FROM %2 ORDER BY %3").arg(S(columns), view, S(order)));
        QStringList out;
        while (q.next()) {
            QStringList row;
            for (int i = 0; i < q.record().count(); ++i)
                row << (q.value(i).isNull() ? S("-") : q.value(i).toString());
            out << row.join(S(" "));
        }
        return out.join(S("|"));
    }
    QStringList columnsOf(const QString& view)
    {
        // The condition selects no row, but the result still carries the column names in their
        // order.
        QSqlQuery q = SqlRunner(body->connection()).query(S("SELECT * FROM %1 WHERE 1 = 0").arg(view));
        QStringList out;
        for (int i = 0; i < q.record().count(); ++i)
            out << q.record().fieldName(i).toUpper();
        return out;
    }
    // The last page the form starts from: the largest recorded page of the periods up to the one given.
    QString lastPage(int section, int upTo)
    {
        // CODSES = 0 leaves out pages still pending in a session. The value can come from an
        // earlier period if the one asked has no page of its own.
        return value(S("SELECT MAX(NUMPAG) FROM CIREGIVANUMPAG WHERE IDSEZIVA = ? AND ESER = 2029 AND PERIODO <= ? AND CODSES = 0"), {section, upTo});
    }
    qint64 staged(qint64 session)
    {
        // Counts the staged lines, the runs and the pages: two printed lines, their run and one
        // page give 4.
        return cents(S("SELECT (SELECT COUNT(*) FROM CISTPREGIVA WHERE CODSES = ?) + (SELECT COUNT(*) FROM CIREGIVADEF WHERE CODSES = ?) + "
                       "(SELECT COUNT(*) FROM CIREGIVANUMPAG WHERE CODSES = ?)"),
                     {session, session, session});
    }

    // NUMPROT in invoice() and the keys shown by numbers() subtract this same 90000, so the three
    // must change together.
    qint64 m_id = 90000;
};

TEST_F(VatRegistersDb, EachKindOfPrintTakesItsPeriodsPerSectionAndForAllSections)
{
    quarterly();
    invoice(1, "2029-02-01");
    // Stamps the first quarter for section 1 alone, so the sections of register 1 now stand at
    // different periods.
    stamp(1, "1", 1);
    // With an empty section, a definitive print needs one next period common to the sections that
    // count. Here section 1 is due its second quarter and section 5 its first, so the mask is
    // "0000".
    const struct {
        int reg;
        const char* section;
        const char* type;
        const char* mask;
    } cases[] = {
        {1, "1", "P", "0111"}, {1, "1", "B", "0100"}, {1, "1", "R", "1000"},
        // all sections: 1 stamped up to the first quarter, 5 never
        {1, "", "P", "0111"},  {1, "", "B", "0000"},  {1, "", "R", "1000"},
        {1, "5", "P", "1111"}, {1, "5", "B", "1000"}, {1, "5", "R", "0000"},
        {1, "4", "B", "1000"}, {2, "", "B", "1000"},  {3, "", "B", "1000"}, {3, "3", "R", "0000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(mask(c.reg, c.section, c.type), S(c.mask)) << c.reg << "/" << c.section << " " << c.type;
    // protocol lists are not stamped: every period for every kind of print
    for (const char* type : {"P", "B", "R"}) {
        const CallResult r = call(kPk, S("fnMskFrmRegProtFatt"), {S("A"), S("2029"), S(type), kSes, S("?")});
        ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
        EXPECT_EQ(r.values.value(4), S("1111")) << type;
    }
    // the server holds to the masks
    EXPECT_EQ(print(1, "", 2, "B").result, 0) << "section 5 is at its first quarter";
    // The second quarter has not been stamped yet, so the third cannot be.
    EXPECT_EQ(print(1, "1", 3, "B").result, 0);
    EXPECT_EQ(print(1, "1", 1, "P").result, 0) << "already stamped";
    // Section 5 has nothing stamped to print again.
    EXPECT_EQ(print(1, "5", 1, "R").result, 0);
    // With the option set there are only four periods, so 5 is out of range.
    EXPECT_EQ(print(1, "1", 5, "P").result, 0);

    // monthly without the option, by the register
    exec(S("DELETE FROM CFOPZIONI WHERE UPPER(DESOPZIONE) = 'FLLIQIVA'"));
    EXPECT_EQ(mask(1, "5", "P"), S("111111111111"));
    // The row stamped as the first quarter holds just the number 1, and without the option that
    // number counts as January.
    EXPECT_EQ(mask(1, "1", "B"), S("010000000000"));
    const CallResult m = call(kPk, S("fnMskFrmRegProtFatt"), {S("V"), S("2029"), S("B"), kSes, S("?")});
    EXPECT_EQ(m.values.value(4), S("111111111111"));

    // wrong inputs are refused with a message
    EXPECT_TRUE(mask(3, "1", "P").startsWith(S("refused: ")));
    // Section 3 exists but belongs to register 3.
    EXPECT_TRUE(mask(1, "3", "P").contains(S("non è un sezionale del registro")));
    EXPECT_TRUE(mask(1, "1", "X").contains(S("Tipo di stampa non valido")));
    // An empty section is valid input for these registers; the length of 12 tells a real mask from
    // the text of a refusal.
    EXPECT_TRUE(mask(2, "", "P").size() == 12);
    EXPECT_TRUE(mask(3, "", "P").size() == 12);
    EXPECT_TRUE(mask(9, "", "P").contains(S("non esiste")));
}

TEST_F(VatRegistersDb, ADefinitivePrintStampsThePeriodOnlyWhenItIsRecorded)
{
    const qint64 a = invoice(1, "2029-01-10", {{22, 100000, 22000}, {104, 5000, 0}});
    const qint64 b = invoice(1, "2029-01-05");
    const qint64 c = invoice(1, "2029-01-05"); // same day: after b by protocol
    // Cancelled within the month it was registered in, so it must take no register number.
    const qint64 annulled = invoice(1, "2029-01-07", {{22, 7000, 1540}}, "2029-01-08");
    const qint64 feb = invoice(1, "2029-02-03");
    invoice(4, "2029-01-11"); // not relevant for VAT
    // Half a thousand of the 1270,00 is paid, after the period has ended, to see the payment reach
    // the register.
    insert(S("CFFATFIN"), {{S("IDFATFIN"), 991}, {S("IDFATT"), a}, {S("IMPFIN"), qint64(127000)}, {S("IMPPAG"), qint64(50000)},
                           {S("DTAPAG"), S("2029-02-15")}});

    const QString v = view(print(1, "", 1, "B"));
    EXPECT_EQ(columnsOf(v), (QStringList{S("ESER"), S("IDSEZIVA"), S("DESSEZ"), S("CODAERARIA"), S("FLRILIVA"), S("PERIODO"), S("DESPERIODO"),
                                         S("IDFATT"), S("DATA"), S("NUMDOC"), S("TIPO"), S("DESCREDDEB"), S("NUMPROT"), S("NUMREGDEF"), S("DTAPAG"),
                                         S("CODALIQ"), S("DESIVA"), S("VOCEIVA"), S("IMPONIBILE"), S("IMPOSTA"), S("FLINDET"), S("PERCINDET"),
                                         S("IMPPAG"), S("NOTEPAG"), S("IMPFATT")}));
    // the proposed numbers in the order of registration; the payment on the invoice's first line
    EXPECT_EQ(rows(v, "NUMPROT, NUMREGDEF, CODALIQ, IMPONIBILE, IMPOSTA, IMPPAG, DTAPAG, IMPFATT", "NUMREGDEF, CODALIQ"),
              S("2 1 22 10000 2200 0 - 12200|3 2 22 10000 2200 0 - 12200|1 3 22 100000 22000 50000 2029-02-15 127000|"
                "1 3 104 5000 0 0 2029-02-15 127000"));
    EXPECT_TRUE(value(S("SELECT MIN(DESPERIODO) FROM %1").arg(v)).startsWith(S("Gennaio‡Januar")));
    EXPECT_TRUE(value(S("SELECT MIN(DESSEZ) FROM %1").arg(v)).startsWith(S("Acquisti servizi commerciali‡")));
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM %1 WHERE IDFATT = ?").arg(v), {annulled}), S("0"));

    // printed, never recorded: nothing stamped
    EXPECT_EQ(numbers({a, b, c, feb}), S("1:<null> 2:<null> 3:<null> 5:<null>"));
    // The printed period is still the next one due, since printing alone changes no mask.
    EXPECT_EQ(mask(1, "1", "B"), S("100000000000"));
    EXPECT_EQ(cents(S("SELECT COUNT(*) FROM CISTPREGIVA WHERE CODSES = 0")), 0);
    ASSERT_EQ(drop().result, 1);
    EXPECT_EQ(staged(body->sessionCode()), 0);
    EXPECT_EQ(record().result, 0) << "nothing left to record";
    // a trial cannot be recorded, nor a reprint
    ASSERT_EQ(print(1, "", 1, "P").result, 1);
    EXPECT_EQ(cents(S("SELECT COUNT(*) FROM CISTPREGIVA WHERE CODSES = ? AND NUMREGDEF IS NOT NULL"), {body->sessionCode()}), 4)
        << "a trial of the next period shows the numbers it would take";
    // The trial shows numbers, but they are proposals and recording refuses to turn them into real
    // ones.
    EXPECT_EQ(record().result, 0);
    EXPECT_EQ(numbers({a, b, c}), S("1:<null> 2:<null> 3:<null>"));

    // recorded: numbered, frozen, and the masks move on
    ASSERT_EQ(print(1, "", 1, "B").result, 1);
    const CallResult r = record();
    ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
    // The cancelled invoice and the February one are still without a number, and the January
    // numbers run on without a gap.
    EXPECT_EQ(numbers({a, b, c, annulled, feb}), S("1:3 2:1 3:2 4:<null> 5:<null>"));
    // Four lines for three invoices, because the one with two rates has two.
    EXPECT_EQ(cents(S("SELECT COUNT(*) FROM CISTPREGIVA WHERE CODSES = 0 AND IDSEZIVA = 1 AND PERIODO = 1")), 4);
    EXPECT_EQ(value(S("SELECT COUNT(*) || ' ' || MIN(DTASTAMPA) FROM CIREGIVADEF WHERE CODSES = 0")),
              S("2 ") + QDate::currentDate().toString(Qt::ISODate))
        << "both VAT-relevant sections, section 5 with no invoice";
    // Both sections moved on together, so a print for all sections can again be definitive.
    EXPECT_EQ(mask(1, "", "B"), S("010000000000"));
    EXPECT_EQ(mask(1, "1", "P"), S("011111111111"));
    EXPECT_EQ(mask(1, "", "R"), S("100000000000"));
    // The session has no run left to record, even before drop() is called.
    EXPECT_EQ(record().result, 0) << "recorded once";
    ASSERT_EQ(drop().result, 1);
    EXPECT_EQ(cents(S("SELECT COUNT(*) FROM CISTPREGIVA WHERE CODSES = 0")), 4) << "the frozen copy is not the session's";
}

TEST_F(VatRegistersDb, AnInvoiceEnteredAfterItsPeriodWasStampedGoesIntoTheNextDefinitivePeriod)
{
    const qint64 jan = invoice(1, "2029-01-10");
    stamp(1, "1", 1);
    const qint64 feb = invoice(1, "2029-02-02");
    // Entered after January was stamped, with a January date and a higher protocol than the
    // February invoice.
    const qint64 late = invoice(1, "2029-01-25", 20000);
    const qint64 mar = invoice(1, "2029-03-01");

    // the trial of February: the late January invoice first, by its date
    const QString trial = view(print(1, "1", 2, "P"));
    // The late invoice carries period 2, that of the register it appears in, not the month of its
    // own date.
    EXPECT_EQ(rows(trial, "NUMPROT, NUMREGDEF, PERIODO", "NUMREGDEF"), S("3 2 2|2 3 2"));
    // a trial of a later period shows only its own invoices, not numbered
    EXPECT_EQ(rows(view(print(1, "1", 3, "P")), "NUMPROT, NUMREGDEF", "NUMPROT"), S("4 -"));

    stamp(1, "1", 2);
    // Register numbers follow the stamped order, so protocol 3 gets number 2 and protocol 2 gets
    // number 3.
    EXPECT_EQ(numbers({jan, feb, late, mar}), S("1:1 2:3 3:2 4:<null>"));
    // January's register stays as it was stamped; February's holds the late invoice
    EXPECT_EQ(rows(view(print(1, "1", 1, "R")), "NUMPROT, NUMREGDEF", "NUMREGDEF"), S("1 1"));
    EXPECT_EQ(rows(view(print(1, "1", 2, "R")), "NUMPROT, NUMREGDEF, PERIODO", "NUMREGDEF"), S("3 2 2|2 3 2"));
    // and the March register goes on from there
    EXPECT_EQ(rows(view(print(1, "1", 3, "B")), "NUMPROT, NUMREGDEF", "NUMREGDEF"), S("4 4"));
}

TEST_F(VatRegistersDb, PagesGivenForADefinitivePrintAreRecordedOnlyWithIt)
{
    invoice(1, "2029-01-10");
    invoice(1, "2029-02-10");
    ASSERT_EQ(print(1, "1", 1, "B").result, 1);
    // The page is given between printing and recording, while the run is still staged.
    ASSERT_EQ(page(1, 1, 37).result, 1);
    EXPECT_EQ(lastPage(1, 1), S("<null>")) << "pending until recorded";
    ASSERT_EQ(record().result, 1);
    ASSERT_EQ(drop().result, 1);
    EXPECT_EQ(lastPage(1, 1), S("37"));

    ASSERT_EQ(print(1, "1", 2, "B").result, 1);
    // Page numbers start at 1. The other entries name a period or a section that the staged print
    // does not cover, which is refused even when the number itself is good.
    const struct {
        int section, period, page;
        const char* message;
    } refused[] = {
        {1, 2, 0, "almeno 1"},
        {1, 3, 42, "non ha una stampa definitiva"},
        {2, 2, 42, "non ha una stampa definitiva"},
        {5, 2, 42, "non ha una stampa definitiva"},
    };
    for (const auto& c : refused) {
        const CallResult r = page(c.section, c.period, c.page);
        EXPECT_EQ(r.result, 0) << c.section << "/" << c.period << "/" << c.page;
        EXPECT_TRUE(r.errDiag.contains(S(c.message))) << r.errDiag.toStdString();
    }
    EXPECT_EQ(page(1, 2, 42, body->openSession()).result, 0) << "another session has no definitive print";
    ASSERT_EQ(page(1, 2, 41).result, 1);
    ASSERT_EQ(page(1, 2, 42).result, 1) << "given again, the last one holds";
    // The pending 42 is not seen, so the answer is still January's 37.
    EXPECT_EQ(lastPage(1, 2), S("37"));
    ASSERT_EQ(record().result, 1);
    EXPECT_EQ(lastPage(1, 2), S("42"));
    EXPECT_EQ(lastPage(1, 1), S("37"));
    // Counts the rows of every session. One page for each of the two periods means that the
    // replaced 41 is gone and that nothing is left pending, although drop() has not been called
    // since.
    EXPECT_EQ(cents(S("SELECT COUNT(*) FROM CIREGIVANUMPAG")), 2);

    // a trial after them records no page
    ASSERT_EQ(print(1, "1", 3, "P").result, 1);
    // A page belongs to a definitive print; the trial just made gives it nothing to attach to.
    EXPECT_EQ(page(1, 3, 50).result, 0);
}

TEST_F(VatRegistersDb, TwoSessionsKeepTheirRowsApartAndAPeriodIsStampedOnce)
{
    const qint64 a = invoice(1, "2029-01-10");
    const qint64 b = invoice(1, "2029-01-11");
    const qint64 other = body->openSession();
    ASSERT_EQ(print(1, "1", 1, "B").result, 1);
    // Both sessions may stage the same period, since staging claims nothing. The contest is
    // settled on recording.
    ASSERT_EQ(print(1, "1", 1, "B", "N", other).result, 1);
    EXPECT_EQ(staged(body->sessionCode()), 3) << "two lines and the run";
    EXPECT_EQ(staged(other), 3);
    ASSERT_EQ(page(1, 1, 3, other).result, 1);
    // each removes only its own
    ASSERT_EQ(drop(other).result, 1);
    EXPECT_EQ(staged(other), 0);
    EXPECT_EQ(staged(body->sessionCode()), 3);
    // both print again; the first to record stamps the period, the other is told and stamps nothing
    ASSERT_EQ(print(1, "1", 1, "B", "N", other).result, 1);
    ASSERT_EQ(page(1, 1, 4, other).result, 1);
    ASSERT_EQ(page(1, 1, 2).result, 1);
    ASSERT_EQ(record().result, 1);
    // The period was next when this session printed it but is stamped by now, so the check has to
    // be made again at this point.
    const CallResult late = record(other);
    EXPECT_EQ(late.result, 0);
    EXPECT_TRUE(late.errDiag.contains(S("non è più il successivo"))) << late.errDiag.toStdString();
    EXPECT_EQ(numbers({a, b}), S("1:1 2:2"));
    EXPECT_EQ(cents(S("SELECT COUNT(*) FROM CISTPREGIVA WHERE CODSES = 0")), 2);
    // The page of the refused session, 4, was not recorded along with the 2 of the successful one.
    EXPECT_EQ(lastPage(1, 1), S("2"));
    // Two lines, the run and the page: the refusal removes nothing of what was staged.
    EXPECT_EQ(staged(other), 4) << "its refused print is left for it to remove";
    ASSERT_EQ(drop(other).result, 1);
    EXPECT_EQ(staged(other), 0);
    EXPECT_EQ(cents(S("SELECT COUNT(*) FROM CISTPREGIVA WHERE CODSES = 0")), 2);

    // the form's closing drops the session's views and rows, never the stamped ones
    ASSERT_EQ(print(1, "1", 2, "B").result, 1);
    ASSERT_EQ(page(1, 2, 5).result, 1);
    // This call belongs to a different package and clears the staged register rows too, so closing
    // a form without drop() leaves none behind.
    ASSERT_EQ(call(S("pkUtilityCont"), S("fnDropVw"), {kSes}).result, 1);
    EXPECT_EQ(staged(body->sessionCode()), 0);
    EXPECT_EQ(cents(S("SELECT COUNT(*) FROM CISTPREGIVA WHERE CODSES = 0")), 2);
    EXPECT_EQ(lastPage(1, 1), S("2"));
    EXPECT_EQ(mask(1, "1", "B"), S("010000000000"));
}

TEST_F(VatRegistersDb, TheLastDefinitivePeriodOfARegisterIsCancelledInEachOfItsSections)
{
    const qint64 jan1 = invoice(1, "2029-01-10");
    const qint64 jan5 = invoice(5, "2029-01-12");
    const qint64 feb1 = invoice(1, "2029-02-10");
    const qint64 sale = invoice(2, "2029-01-15");
    stamp(1, "", 1);
    // February is stamped for section 1 only, which leaves the two sections one period apart
    // before the cancel.
    ASSERT_EQ(print(1, "1", 2, "B").result, 1);
    ASSERT_EQ(page(1, 2, 9).result, 1);
    ASSERT_EQ(record().result, 1);
    ASSERT_EQ(drop().result, 1);
    stamp(2, "", 1);
    // Numbering runs separately in each section: the first invoice of sections 1, 5 and 2 each has
    // number 1.
    EXPECT_EQ(numbers({jan1, jan5, feb1, sale}), S("1:1 2:1 3:2 4:1"));

    // The last period of the register is February, so section 5, stamped only for January, loses
    // nothing yet.
    ASSERT_EQ(cancel(1).result, 1);
    EXPECT_EQ(numbers({jan1, jan5, feb1, sale}), S("1:1 2:1 3:<null> 4:1"));
    // The page recorded with the period goes too, and no earlier one exists to fall back on.
    EXPECT_EQ(lastPage(1, 2), S("<null>"));
    EXPECT_EQ(cents(S("SELECT COUNT(*) FROM CISTPREGIVA WHERE CODSES = 0 AND PERIODO = 2")), 0);
    EXPECT_EQ(mask(1, "1", "B"), S("010000000000"));
    EXPECT_EQ(mask(1, "", "B"), S("010000000000"));
    // January of both sections at once
    ASSERT_EQ(cancel(1).result, 1);
    EXPECT_EQ(numbers({jan1, jan5, feb1, sale}), S("1:<null> 2:<null> 3:<null> 4:1"));
    EXPECT_EQ(mask(1, "", "B"), S("100000000000"));
    // With January cancelled in both sections the register has no stamped run left.
    EXPECT_EQ(cents(S("SELECT COUNT(*) FROM CIREGIVADEF WHERE IDREGIVA = 1")), 0);
    const CallResult none = cancel(1);
    EXPECT_EQ(none.result, 0);
    EXPECT_TRUE(none.errDiag.contains(S("Nessun periodo definitivo"))) << none.errDiag.toStdString();
    // the sales register kept its own
    EXPECT_EQ(cents(S("SELECT COUNT(*) FROM CISTPREGIVA WHERE CODSES = 0")), 1);
    // stamped again, the numbers are the same
    stamp(1, "", 1);
    stamp(1, "", 2);
    // Protocols and dates are unchanged, so stamping in the same order gives the same numbers
    // again.
    EXPECT_EQ(numbers({jan1, jan5, feb1}), S("1:1 2:1 3:2"));
}

TEST_F(VatRegistersDb, AReprintIsTheFrozenCopyAndTheProgressiveTotalsFollowTheRegister)
{
    const qint64 jan = invoice(1, "2029-01-10", {{22, 100000, 22000}, {104, 5000, 0}});
    invoice(1, "2029-02-10", 20000);
    invoice(2, "2029-01-15", 30000);
    stamp(1, "1", 1);
    stamp(1, "1", 2);
    // Read before the data is changed below, to compare the later reprint with it.
    const QString stamped = rows(view(print(1, "1", 1, "R")), "IDFATT, CODALIQ, IMPONIBILE, IMPOSTA, NUMREGDEF", "IDFATT, CODALIQ");
    // the invoice and its section change afterwards: the reprint does not
    exec(S("UPDATE CIFATTALIQ SET IMPONIBILE = 1, IMPOSTA = 1 WHERE IDFATT = ?"), {jan});
    exec(S("UPDATE CISEZIVA SET DESSEZ = 'Altro' WHERE IDSEZIVA = 1"));
    const QString reprint = view(print(1, "1", 1, "R"));
    EXPECT_EQ(rows(reprint, "IDFATT, CODALIQ, IMPONIBILE, IMPOSTA, NUMREGDEF", "IDFATT, CODALIQ"), stamped);
    // The literal figures make sure that the comparison above did not succeed on two equally wrong
    // or empty texts.
    EXPECT_EQ(rows(reprint, "IDFATT, CODALIQ, IMPONIBILE, IMPOSTA, NUMREGDEF", "IDFATT, CODALIQ"), S("90001 22 100000 22000 1|90001 104 5000 0 1"));
    EXPECT_TRUE(value(S("SELECT MIN(DESSEZ) FROM %1").arg(reprint)).startsWith(S("Acquisti servizi")));
    // cumulative: the periods up to it, each with its name
    const QString cumulative = view(print(1, "1", 2, "R", "S"));
    // Passes a grouped subquery in place of a view. January has two lines, one for each rate, and
    // February one.
    EXPECT_EQ(rows(S("(SELECT PERIODO, COUNT(*) AS N, MIN(DESPERIODO) AS D FROM %1 GROUP BY PERIODO) g").arg(cumulative), "PERIODO, N, D", "PERIODO"),
              S("1 2 Gennaio‡Januar‡‡|2 1 Febbraio‡Februar‡‡"));
    // Two lines of January and one of February. Rows of the earlier reprints would raise the
    // count, so a new print replaces the session's previous one.
    EXPECT_EQ(cents(S("SELECT COUNT(*) FROM CISTPREGIVA WHERE CODSES = ?"), {body->sessionCode()}), 3);

    // progressive to February: the reprint from the frozen copies; a trial adds what is not stamped
    const auto progressive = [this](const char* period, const char* type) {
        const CallResult r = call(kPk, S("fnProgrIva"), {S(period), S("2029"), S(type), kSes, S("?")});
        return rows(view(r), "IDREGIVA, IDALIQ, CAST(VOCEIVA AS INTEGER), IMPONIBILE, IMPOSTA", "IDREGIVA, IDALIQ");
    };
    // The 22 % line is 100000 + 20000, with tax 22000 + 4400. Register 2 is missing because none
    // of its periods is stamped.
    EXPECT_EQ(progressive("2", "R"), S("1 22 22 120000 26400|1 104 0 5000 0"));
    EXPECT_EQ(progressive("1", "R"), S("1 22 22 100000 22000|1 104 0 5000 0"));
    invoice(1, "2029-03-05", 1000);
    invoice(1, "2029-04-05", 7000); // after the period
    invoice(4, "2029-03-05", 5000); // not relevant for VAT
    // Starts from the frozen 120000, not from the row altered above, and adds the unstamped March
    // 1000 with its tax of 220. The sales invoice now appears as well, since a trial does not need
    // it stamped.
    EXPECT_EQ(progressive("3", "P"), S("1 22 22 121000 26620|1 104 0 5000 0|2 22 22 30000 6600"));
    const CallResult pv = call(kPk, S("fnProgrIva"), {S("3"), S("2029"), S("P"), kSes, S("?")});
    EXPECT_EQ(columnsOf(pv.values.value(4)), (QStringList{S("IDREGIVA"), S("IDALIQ"), S("DESIVA"), S("VOCEIVA"), S("IMPONIBILE"), S("IMPOSTA")}));
}

TEST_F(VatRegistersDb, AProtocolListShowsEveryInvoiceOfThePeriodCancelledOnesToo)
{
    invoice(1, "2029-01-10", {{22, 100000, 22000}, {104, 5000, 0}});
    invoice(4, "2029-01-11");
    invoice(1, "2029-01-12", {{22, 7000, 1540}}, "2029-01-20");
    invoice(1, "2029-02-01");
    invoice(2, "2029-01-13");
    // Stamping section 1 must make no difference to the protocol list that follows.
    stamp(1, "1", 1);
    const CallResult r = call(kPk, S("fnVwPrnRegProtFatt"), {S("A"), S("2029"), S("1"), S("P"), kSes, S("?")});
    const QString v = view(r);
    EXPECT_EQ(columnsOf(v), (QStringList{S("ESER"), S("IDSEZIVA"), S("DESSEZ"), S("NUMPROT"), S("DATAREG"), S("DATA"), S("TIPO"), S("NUMDOC"),
                                         S("DESCREDDEB"), S("IMPONIBILE"), S("IMPOSTA"), S("VOCEIVA"), S("DESIVA"), S("DTAANN"), S("MOTIVAZANN")}));
    // Section 4 is listed although it does not count for VAT. The February invoice and the sale
    // stay out, by period and by kind of register. The second sort key puts the larger of an
    // invoice's two lines first.
    EXPECT_EQ(rows(v, "IDSEZIVA, NUMPROT, DATAREG, IMPONIBILE, IMPOSTA, DTAANN", "NUMPROT, IMPONIBILE DESC"),
              S("1 1 2029-01-10 100000 22000 -|1 1 2029-01-10 5000 0 -|4 2 2029-01-11 10000 2200 -|1 3 2029-01-12 7000 1540 2029-01-20"));
    // Two languages were stored; the view fills the text up to four fields by adding two empty
    // ones.
    EXPECT_EQ(value(S("SELECT MOTIVAZANN FROM %1 WHERE DTAANN IS NOT NULL").arg(v)), S("Doppia‡Doppelt‡‡"));
    EXPECT_FALSE(value(S("SELECT MIN(DESCREDDEB) FROM %1").arg(v)).isEmpty());
    // the form's section totals leave the cancelled one out
    EXPECT_EQ(value(S("SELECT SUM(IMPONIBILE) FROM %1 WHERE DTAANN IS NULL AND IDSEZIVA = 1").arg(v)), S("105000"));
    // a definitive protocol list stamps nothing
    ASSERT_EQ(call(kPk, S("fnVwPrnRegProtFatt"), {S("A"), S("2029"), S("2"), S("B"), kSes, S("?")}).result, 1);
    // A "B" list leaves no definitive run in the session, so there is nothing for the call to
    // record.
    EXPECT_EQ(record().result, 0);
    // Protocol lists are refused for takings; only "A" and "V" are used for them here.
    EXPECT_EQ(call(kPk, S("fnVwPrnRegProtFatt"), {S("C"), S("2029"), S("1"), S("P"), kSes, S("?")}).result, 0);
}

TEST_F(VatRegistersDb, TakingsRegistersAreStampedAndReprintedAsTheInvoiceRegisters)
{
    const qint64 first = takings("2029-01-02", 10000);
    takings("2029-01-03", 2200);
    takings("2029-02-01", 12200);
    const QString v = view(print(3, "", 1, "B"));
    EXPECT_EQ(columnsOf(v), (QStringList{S("ESER"), S("IDSEZIVA"), S("DESSEZ"), S("CODAERARIA"), S("PERIODO"), S("DESPERIODO"), S("IDCORRISP"), S("DATA"), S("NUMCORR"),
                                         S("DESCORR"), S("TIPO"), S("IMPLORDO"), S("VOCEIVA"), S("DESIVA")}));
    EXPECT_EQ(rows(v, "DATA, IMPLORDO, CAST(VOCEIVA AS INTEGER), PERIODO", "DATA"), S("2029-01-02 10000 22 1|2029-01-03 2200 22 1"));
    EXPECT_TRUE(value(S("SELECT MIN(TIPO) FROM %1").arg(v)).startsWith(S("Corrispettivi‡Tageseinnahmen")));
    // Pages work as for invoices; the 3 is the section, which happens to equal the register's
    // number.
    ASSERT_EQ(page(3, 1, 2).result, 1);
    ASSERT_EQ(record().result, 1);
    ASSERT_EQ(drop().result, 1);
    EXPECT_EQ(mask(3, "", "B"), S("010000000000"));
    // a takings row entered later for January goes into February's register
    takings("2029-01-31", 1000);
    // Alters a row that January's stamped copy already holds, for the reprint below to ignore.
    exec(S("UPDATE CICORRISP SET IMPLORDO = 1 WHERE IDCORRISP = ?"), {first});
    EXPECT_EQ(rows(view(print(3, "3", 2, "B")), "DATA, IMPLORDO", "DATA"), S("2029-01-31 1000|2029-02-01 12200"));
    ASSERT_EQ(record().result, 1);
    // Still 10000 and not the 1 written since, and the late row of the 31st is absent because
    // February's register took it.
    EXPECT_EQ(rows(view(print(3, "", 1, "R")), "DATA, IMPLORDO", "DATA"), S("2029-01-02 10000|2029-01-03 2200"));
    // the progressive totals: taxable and tax as each takings row was split
    const CallResult p = call(kPk, S("fnProgrIva"), {S("2"), S("2029"), S("R"), kSes, S("?")});
    // 10000 + 2200 + 1000 + 12200 makes 25400, from the stamped copies of both months. Adding
    // taxable and tax gives back the gross whatever way each row was rounded.
    EXPECT_EQ(rows(view(p), "IDREGIVA, IDALIQ, IMPONIBILE + IMPOSTA", "IDALIQ"), S("3 22 25400"));
    EXPECT_EQ(cancel(3).result, 1);
    // Only February was cancelled, so it is due again while January stays stamped.
    EXPECT_EQ(mask(3, "", "B"), S("010000000000"));
}

} // namespace
