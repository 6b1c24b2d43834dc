// The customers and suppliers communication on the server: the list drawn from the year's registered
// invoices, the header written without a subject, the document rows under their locks, and the two
// files staged for the session that asks, every line valid against its record layout.

#include "database/expenditure/tests/MovementChainFixture.h"
#include "database/invoices/CommunicationLayouts.h"
#include "database/invoices/InvoicesDatabase.h"
#include "database/treasury/TreasuryDatabase.h"

using namespace corvan;
using namespace corvan::db;
using namespace corvan::db::testing;

namespace {

const QString kPk = QStringLiteral("pkElencoCliForn");

// Fixture of the communication tests. SetUpTestSuite registers the invoice and treasury functions
// once, and SetUp seeds five invoices before each test. The tests call the functions of kPk
// through el() and then read the tables directly, so that what was stored is checked and not just
// what the call answered. A second session, rossi, plays the other user wherever locks or staged
// lines are at stake.
class CustomersSuppliersDb : public MovementChainDb {
protected:
    static void SetUpTestSuite()
    {
        MovementChainDb::SetUpTestSuite();
        RegisterInvoicesDatabase();
        RegisterTreasuryDatabase();
    }
    void SetUp() override
    {
        MovementChainDb::SetUp();
        // The seeded invoices share one creditor. MIN makes the pick repeatable, and the filter
        // makes sure that it has a PARTIVA.
        creditor = value(S("SELECT MIN(IDCREDDEB) FROM CFANAGRCREDDEB WHERE PARTIVA IS NOT NULL"));
        // sales 1 and 2 (2 a credit note), purchase 3, an annulled sale 4 and a sale of 2025
        invoice(1, "V", 2, "2026-02-10", "V1", 10000, 2200);
        // Type 7 with negative sums is the credit note: it must come out as an NE row with its
        // signs kept.
        invoice(2, "V", 7, "2026-03-10", "NC1", -5000, -1100);
        invoice(3, "A", 1, "2026-04-10", "ACQ9", 20000, 4400);
        // The last argument fills DTAANN. Apart from that this is a sale of 2026 like the first,
        // so the annulment alone must keep it off the list.
        invoice(4, "V", 2, "2026-05-10", "V2", 100, 22, "2026-05-11");
        // The helper writes ESER 2026 here too, so it is the date of December 2025 that keeps this
        // sale off the list of 2026.
        invoice(5, "V", 2, "2025-12-10", "V0", 100, 22);
    }
    // Writes an invoice header and one rate row at rate 22. The id is shifted by 7000, so
    // invoice(1, ...) becomes IDFATT 7001, the number the tests look for. Sums are in cents: 10000
    // and 2200 stand for 100,00 and 22,00. Without `annulled` DTAANN is NULL, which means a valid
    // invoice.
    void invoice(qint64 id, const char* side, int type, const char* date, const char* number, qint64 taxable, qint64 tax,
                 const char* annulled = nullptr)
    {
        insert(S("CIFATTURE"), {{S("IDFATT"), 7000 + id}, {S("FLACQVEN"), S(side)}, {S("IDTIPDOC"), type}, {S("IDCREDDEB"), creditor},
                                {S("DTAREG"), S(date)}, {S("DTAFAT"), S(date)}, {S("NUMFAT"), S(number)}, {S("ESER"), 2026},
                                {S("IDSEZIVA"), S(side) == QLatin1String("V") ? 2 : 1},
                                {S("DTAANN"), annulled ? QVariant(S(annulled)) : QVariant()}});
        // The sums live in the rate row and not in the header, so the list has to gather them from
        // CIFATTALIQ.
        insert(S("CIFATTALIQ"), {{S("IDFATT"), 7000 + id}, {S("IDALIQ"), 22}, {S("IMPONIBILE"), taxable}, {S("IMPOSTA"), tax}});
    }
    void exec(const QString& sql) { SqlRunner(body->connection()).exec(sql); }
    // Session 0 is the test's own session. The argument list carries kSes whoever calls, so it is
    // the last parameter here that decides who acts.
    CallResult el(const char* fn, QStringList args, qint64 session = 0) { return call(kPk, S(fn), std::move(args), session); }
    // The lines staged for a session, in file order, as "kind|line". `kinds` goes into the SQL
    // text as it is and must be a list of quoted values such as "'CS','DS'"; the session is bound.
    // Callers take the line with section('|', 1), which returns all that follows the first bar, so
    // a bar inside the line does no harm.
    QStringList staged(const QString& kinds, qint64 session)
    {
        QSqlQuery q = SqlRunner(body->connection())
                          .query(S("SELECT INDTRAC, TRACCIATO FROM CTTRACCIATI WHERE CODSES = ? AND INDTRAC IN (%1) ORDER BY NUM, NUMDETT, CODORD").arg(kinds),
                                 {session});
        QStringList out;
        while (q.next())
            out << q.value(0).toString() + QLatin1Char('|') + q.value(1).toString();
        return out;
    }
    // the header's 42 arguments, with the values given by column
    QStringList header(const QMap<QString, QString>& values)
    {
        // The arguments travel by position, so this order is the contract with
        // fnCTComPolRecABInsUpd: moving a name shifts values into the wrong columns. A column not
        // in `values` goes out empty, and a key that is not in this array is silently dropped.
        const char* const cols[] = {"CODFORNITURA", "CODTPFORNITORE", "CFSFORNITORE", "DESNOTESERVTELFORN", "CFSSOGGCONTR", "CFSPRODSOFTWARE",
                                    "INDCOMORD", "INDCOMSOST", "INDCOMANN", "CODPROTCOMSOSTANN", "CODPROTDOCSOSTANN", "CODIVA", "CODATTIVITA",
                                    "CODTELEFONO", "CODFAX", "DESEMAIL", "DESCOGNOME", "DESNOME", "CODSESSO", "DTANASCITA", "DESCITTANASCITA",
                                    "DESPROVNASCITA", "DESDENOMINAZIONE", "CODANNORIF", "CODMESETRIMRIF", "CFSSOGGDICH", "CODCARICADICH",
                                    "DTAINIZIOPROC", "DTAFINEPROC", "DESCOGNOMEDICH", "DESNOMEDICH", "CODSESSODICH", "DTANASCITADICH",
                                    "DESCITTANASCITADICH", "DESPROVNASCITADICH", "DESDENOMINAZIONEDICH", "CFSINTERMEDIARIO", "CODISCRIZCAF",
                                    "CODIMPEGNOTEL", "DTAIMPEGNOTEL", "DESNOTESERVTELFRONT"};
        QStringList args;
        for (const char* c : cols)
            args << values.value(S(c));
        // The session closes the list: 41 columns and this one make the 42 arguments.
        return args << kSes;
    }
    // Locks the header of 2026, passing the TMSLOCK it has at that moment. The header must already
    // exist, so tests generate the list first.
    CallResult lockHeader(qint64 session = 0)
    {
        return el("fnCTComPolRecABRLkDph", {S("2026"), kSes, value(S("SELECT TMSLOCK FROM CTCOMPOLRECAB WHERE CODANNORIF = 2026")), S("?")}, session);
    }

    QString creditor;
};

TEST_F(CustomersSuppliersDb, TheListIsDrawnFromTheYearsRegisteredInvoices)
{
    // A "?" holds the place of an output. The result comes back in `values` at the same place,
    // which is why the count of rows is read with last().
    const CallResult r = el("fnGeneraEleCliForn", {S("2026"), kSes, S("?")});
    ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
    // Three of the five seeded invoices: 7004 is annulled and 7005 is dated 2025.
    EXPECT_EQ(r.values.last(), S("3"));
    QSqlQuery q = SqlRunner(body->connection())
                      .query(S("SELECT TIPOCAMPO, IDFATT, COALESCE(CODFISC, '-'), COALESCE(NUMFAT, '-'), IMPONIBILE, IMPOSTA FROM CTELECLIFORN "
                               "WHERE ESER = 2026 ORDER BY PRG"));
    QStringList rows;
    // The tax code depends on the base data, so any value is reduced to "cf" and just its presence
    // is compared.
    while (q.next())
        rows << QStringList{q.value(0).toString(), q.value(1).toString(), q.value(2).toString() == S("-") ? S("-") : S("cf"),
                            q.value(3).toString(), q.value(4).toString(), q.value(5).toString()}
                    .join(QLatin1Char(' '));
    // A sale gives FE, a credit note NE and a purchase FR. The purchase row carries neither tax
    // code nor number, although the invoice has the number ACQ9.
    EXPECT_EQ(rows, (QStringList{S("FE 7001 cf V1 10000 2200"), S("NE 7002 cf NC1 -5000 -1100"), S("FR 7003 - - 20000 4400")}));
    // Generating also creates the year's header, marked as an ordinary communication.
    EXPECT_EQ(value(S("SELECT CODFORNITURA || ' ' || CODTPFORNITORE || ' ' || INDCOMORD FROM CTCOMPOLRECAB WHERE CODANNORIF = 2026")),
              S("NSP00 01 1"));
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM CTELECLIFORNREC0")), S("1"));
    // generating again replaces the year's rows; a row another session holds stops it
    ASSERT_EQ(el("fnCTELECLIFORNRLkDph", {S("2026"), S("1"), kSes, value(S("SELECT TMSLOCK FROM CTELECLIFORN WHERE PRG = 1")), S("?")}, rossi).result, 1);
    // The other session holds row 1 alone, yet the whole generation must be refused, with the
    // holder named in the message.
    const CallResult refused = el("fnGeneraEleCliForn", {S("2026"), kSes, S("?")});
    EXPECT_EQ(refused.result, 0);
    EXPECT_TRUE(refused.errDiag.contains(S("ROSSI"))) << refused.errDiag.toStdString();
    ASSERT_EQ(el("fnCTELECLIFORNRls", {S("2026"), S("1"), kSes}, rossi).result, 1);
    ASSERT_EQ(el("fnGeneraEleCliForn", {S("2026"), kSes, S("?")}).result, 1);
    // Still 3 and not 6: the second run replaced the rows of the first. cents() serves here as a
    // plain reader of integers.
    EXPECT_EQ(cents(S("SELECT COUNT(*) FROM CTELECLIFORN")), 3);
}

// An invoice's sums reach the list as whole cents on both engines, however large: a sum the server
// handed back as a floating number was refused by PostgreSQL ("2e+05") and no list was drawn.
TEST_F(CustomersSuppliersDb, LargeSumsOfAnInvoiceReachTheListAsCents)
{
    invoice(6, "V", 2, "2026-06-10", "V3", 200000, 44000);
    // 1.234.567,89 at 22 % is 271.604,94 of tax. With nine digits, a number written to six
    // significant figures (1.23457e+08) would lose its cents and fail the comparison below.
    invoice(7, "A", 1, "2026-07-10", "ACQ10", 123456789, 27160494);
    const CallResult r = el("fnGeneraEleCliForn", { S("2026"), kSes, S("?") });
    ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
    // The sums are joined to text by the server, so the digits are compared as stored, without
    // passing through a floating number in the test.
    EXPECT_EQ(value(S("SELECT IMPONIBILE || ' ' || IMPOSTA FROM CTELECLIFORN WHERE IDFATT = 7006")),
        S("200000 44000"));
    EXPECT_EQ(value(S("SELECT IMPONIBILE || ' ' || IMPOSTA FROM CTELECLIFORN WHERE IDFATT = 7007")),
        S("123456789 27160494"));
}

TEST_F(CustomersSuppliersDb, TheHeaderIsSavedWithoutASubjectAndAnotherSessionsLockIsRefused)
{
    ASSERT_EQ(el("fnGeneraEleCliForn", {S("2026"), kSes, S("?")}).result, 1);
    ASSERT_EQ(lockHeader().result, 1);
    // The fields of the subject are left out but for a birth date, and the save must still
    // succeed. One of the three INDCOM flags is set, as the refusal further down requires.
    const CallResult saved = el("fnCTComPolRecABInsUpd", header({{S("CODANNORIF"), S("2026")}, {S("CODFORNITURA"), S("NSP00")},
                                                                 {S("CODTPFORNITORE"), S("10")}, {S("INDCOMORD"), S("0")},
                                                                 {S("INDCOMSOST"), S("1")}, {S("INDCOMANN"), S("0")},
                                                                 {S("CODPROTCOMSOSTANN"), S("12345678901234567")},
                                                                 {S("DTANASCITA"), S("01/02/1970")}}));
    ASSERT_EQ(saved.result, 1) << saved.errDiag.toStdString();
    // "10010" is the type 10 followed by the flags 0, 1, 0. The date is read day first: 01/02/1970
    // is stored as the first of February.
    EXPECT_EQ(value(S("SELECT CODTPFORNITORE || INDCOMORD || INDCOMSOST || INDCOMANN || ' ' || DTANASCITA FROM CTCOMPOLRECAB")), S("10010 1970-02-01"));
    EXPECT_EQ(cents(S("SELECT COUNT(*) FROM CFLOCKS WHERE TABELLA = 'CTCOMPOLRECAB'")), 0) << "the save gives the lock back";
    // two kinds at once, a write without the lock, another session's lock
    ASSERT_EQ(lockHeader().result, 1);
    // The lock is held at this point, so it is the two flags set together that cause the refusal.
    EXPECT_EQ(el("fnCTComPolRecABInsUpd", header({{S("CODANNORIF"), S("2026")}, {S("INDCOMORD"), S("1")}, {S("INDCOMSOST"), S("1")}})).result, 0);
    // Released by hand, so that the next save runs without a lock.
    ASSERT_EQ(el("fnCTComPolRecABRls", {S("2026"), kSes}).result, 1);
    EXPECT_EQ(el("fnCTComPolRecABInsUpd", header({{S("CODANNORIF"), S("2026")}})).result, 0);
    ASSERT_EQ(lockHeader(rossi).result, 1);
    const CallResult refused = lockHeader();
    EXPECT_EQ(refused.result, 0);
    EXPECT_TRUE(refused.errDiag.contains(S("ROSSI"))) << refused.errDiag.toStdString();
}

TEST_F(CustomersSuppliersDb, DocumentRowsAreAddedChangedAndDeletedUnderTheirLocks)
{
    // The fourteen values that insert and update have in common, in argument order from TIPOCAMPO
    // on, written as a user types them. The second of the two dates is DTAREG.
    const QStringList values{S("FE"), creditor, S("01234567890"), S("RSSMRA80A01H501U"), S("1"), S("0"), S("A"), S("0"), S("1"),
                             S("05/03/2026"), S("06/03/2026"), S("F/12"), S("100,00"), S("22,00")};
    // A new row needs no lock, since there is nothing yet to hold. Year first, then the values,
    // the session and two outputs.
    const CallResult added = el("fnCTELECLIFORNIns", QStringList{S("2026")} + values + QStringList{kSes, S("?"), S("?")});
    ASSERT_EQ(added.result, 1) << added.errDiag.toStdString();
    // The first of the two outputs, hence last but one, is the number given to the row. Numbering
    // starts from 1 in an empty list.
    const QString prg = added.values.at(added.values.size() - 2);
    EXPECT_EQ(prg, S("1"));
    EXPECT_EQ(value(S("SELECT TIPOCAMPO || CBDOCRIEP || CBAUTOFAT || ANNOLLEAS || ' ' || DTAREG || ' ' || IMPONIBILE FROM CTELECLIFORN")),
              S("FE11A 2026-03-06 10000"));
    QStringList changed = values;
    changed[0] = S("XX");
    EXPECT_EQ(el("fnCTELECLIFORNIns", QStringList{S("2026")} + changed + QStringList{kSes, S("?"), S("?")}).result, 0) << "an unknown type";
    changed[0] = S("NE");
    // As the insert, with the row number after the year and a single output.
    const QStringList upd = QStringList{S("2026"), prg} + changed + QStringList{kSes, S("?")};
    EXPECT_EQ(el("fnCTELECLIFORNUpd", upd).result, 0) << "not locked";
    const QString stamp = value(S("SELECT TMSLOCK FROM CTELECLIFORN WHERE PRG = 1"));
    ASSERT_EQ(el("fnCTELECLIFORNRLkDph", {S("2026"), prg, kSes, stamp, S("?")}).result, 1);
    // Same row and same stamp as the call just accepted: what differs is the session, so the
    // refusal is due to the lock.
    EXPECT_EQ(el("fnCTELECLIFORNRLkDph", {S("2026"), prg, kSes, stamp, S("?")}, rossi).result, 0);
    ASSERT_EQ(el("fnCTELECLIFORNUpd", upd).result, 1);
    EXPECT_EQ(value(S("SELECT TIPOCAMPO FROM CTELECLIFORN")), S("NE"));
    // Locked again with the stamp read after the update, so that the delete acts on the row as it
    // now stands.
    ASSERT_EQ(el("fnCTELECLIFORNRLkDph", {S("2026"), prg, kSes, value(S("SELECT TMSLOCK FROM CTELECLIFORN WHERE PRG = 1")), S("?")}).result, 1);
    ASSERT_EQ(el("fnCTELECLIFORNDel", {S("2026"), prg, kSes}).result, 1);
    EXPECT_EQ(cents(S("SELECT COUNT(*) FROM CTELECLIFORN")), 0);
}

TEST_F(CustomersSuppliersDb, TheFilesAreStagedForTheSessionEachLineValidAgainstItsRecord)
{
    ASSERT_EQ(el("fnGeneraEleCliForn", {S("2026"), kSes, S("?")}).result, 1);
    const qint64 me = body->sessionCode();
    ASSERT_EQ(el("fnTracEleCliForn", {S("2026"), kSes}).result, 1);
    // Both sessions stage the same year. If they shared their lines, the counts below would not be
    // 3 for each.
    ASSERT_EQ(el("fnTracEleCliForn", {S("2026"), kSes}, rossi).result, 1);
    const QStringList list = staged(S("'E'"), me);
    ASSERT_EQ(list.size(), 3);
    for (const QString& l : list)
        EXPECT_EQ(CheckRecord(ListRecord(), l.section(QLatin1Char('|'), 1)), QString()) << l.toStdString();
    EXPECT_EQ(staged(S("'E'"), rossi).size(), 3) << "each session its own lines";

    // With the second argument empty, the flags saved in the header decide the kind of
    // communication.
    ASSERT_EQ(el("fnTracciatoComPol", {S("2026"), QString(), kSes}).result, 1);
    QStringList kinds;
    for (const QString& l : staged(S("'AS','BS','CS','DS','ES','ZS'"), me)) {
        const QString kind = l.section(QLatin1Char('|'), 0, 0);
        const QString line = l.section(QLatin1Char('|'), 1);
        kinds << kind;
        // The first letter of the kind selects the record layout: "CS" is checked as record C.
        EXPECT_EQ(CheckRecord(CommunicationRecord(kind.at(0).toLatin1()), line), QString()) << line.toStdString();
    }
    // One opening A and one front page B, a C for each of the two sales documents, a D for the
    // purchase, three E and the closing Z.
    EXPECT_EQ(kinds, (QStringList{S("AS"), S("BS"), S("CS"), S("CS"), S("DS"), S("ES"), S("ES"), S("ES"), S("ZS")}));
    const QString front = staged(S("'BS'"), me).first().section(QLatin1Char('|'), 1);
    // Three flags side by side from offset 25: ordinary, substitutive, annulment.
    EXPECT_EQ(front.mid(25, 3), S("100")) << "ordinaria";
    // Four counters of nine digits for the records B, C, D and E: 1, 2, 1 and 3, the same numbers
    // as in the list of kinds above.
    EXPECT_EQ(staged(S("'ZS'"), me).first().section(QLatin1Char('|'), 1).mid(15, 36), S("000000001000000002000000001000000003"));

    // "Sostitutiva" in the header is not "Ordinaria"; "A" from the form annuls and lists no document
    exec(S("UPDATE CTCOMPOLRECAB SET INDCOMORD = 0, INDCOMSOST = 1"));
    ASSERT_EQ(el("fnTracciatoComPol", {S("2026"), QString(), kSes}).result, 1);
    EXPECT_EQ(staged(S("'BS'"), me).first().section(QLatin1Char('|'), 1).mid(25, 3), S("010"));
    ASSERT_EQ(el("fnTracciatoComPol", {S("2026"), S("A"), kSes}).result, 1);
    // The header still says substitutive, so the "A" passed in the call prevails over it.
    EXPECT_EQ(staged(S("'BS'"), me).first().section(QLatin1Char('|'), 1).mid(25, 3), S("001"));
    // The earlier runs had staged these kinds for this session. None is left, so staging again
    // also clears the previous lines.
    EXPECT_EQ(staged(S("'CS','DS','ES'"), me).size(), 0);
    EXPECT_EQ(el("fnTracciatoComPol", {S("2030"), QString(), kSes}).result, 0) << "no header";
}

TEST_F(CustomersSuppliersDb, ARecordRefusesAValueThatDoesNotFitAndTheCheckNamesTheField)
{
    const RecordLayout& c = CommunicationRecord('C');
    // Fields are given by name, and those left out are filled by the layout. The last argument
    // describes the record for the messages.
    const QString ok = ComposeRecord(c, {{S("Tipo documento"), S("FE")}, {S("Progressivo"), 7}, {S("Data documento"), S("2026-03-05")},
                                         {S("Imponibile"), -8197}},
                                     S("Documento 7"));
    EXPECT_EQ(ok.size(), 300);
    EXPECT_EQ(CheckRecord(c, ok), QString());
    // The ISO date becomes day, month and year without separators.
    EXPECT_EQ(ok.mid(59, 8), S("05032026"));
    // The sign takes the first of the 15 places and zeros fill the gap before the digits, so -8197
    // keeps the full width.
    EXPECT_EQ(ok.mid(107, 15), S("-00000000008197"));
    EXPECT_EQ(ok.right(1), S("A"));
    // Values that must be refused and not cut or replaced: 33 characters where 32 fit, a Cyrillic
    // letter that Windows-1252 lacks, a letter among digits, and a number of nine digits, too long
    // for its field and refused with the same words as a non-number.
    struct Case {
        const char* field;
        QVariant value;
        const char* message;
    } refusals[] = {
        {"Numero documento", S("X").repeated(33), "supera i 32 caratteri"},
        {"Numero documento", S("Ж"), "Windows-1252"},
        {"Progressivo", S("12a"), "non è un numero"},
        {"Progressivo", S("123456789"), "non è un numero"},
    };
    for (const Case& r : refusals) {
        SCOPED_TRACE(r.field);
        try {
            ComposeRecord(c, {{S(r.field), r.value}}, S("Documento 7"));
            // Reached when nothing was thrown. It records the failure and lets the loop go on to
            // the remaining cases.
            ADD_FAILURE() << "not refused";
        } catch (const Refusal& e) {
            EXPECT_TRUE(e.message().contains(S(r.message))) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(S(r.field)));
        }
    }
    QString bad = ok;
    // Offset 18 lies within the digits of Progressivo, so the check must name that field.
    bad[18] = QLatin1Char('x');
    EXPECT_TRUE(CheckRecord(c, bad).contains(S("Progressivo"))) << CheckRecord(c, bad).toStdString();
    EXPECT_TRUE(CheckRecord(c, ok.left(299)).contains(S("lunghezza")));
    // With the last argument true, a record that has lost its outer blanks is accepted, whereas
    // the call above refuses a line one character short.
    EXPECT_EQ(CheckRecord(ListRecord(), ComposeRecord(ListRecord(), {}, S("x")).trimmed(), true), QString());
}

} // namespace
