// Received electronic invoices booked a whole file at a time, their text kept so that the file is
// written back byte for byte, and the outcome notification of a received invoice.

#include "values/MsgText.h"
#include "database/engine/CallProgress.h"
#include "database/invoices/InvoiceXml.h"
#include "database/invoices/tests/InvoicesDbFixture.h"
#include "database/treasury/TreasuryDatabase.h"
#include "testing/RacingCalls.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <functional>

using namespace corvan;
using namespace corvan::db;
using namespace corvan::db::testing;

namespace {

// One body as the client reads it: its number, VAT summaries (rate, nature, taxable, tax) and a
// reference; the seller is the demo's first creditor when it has a VAT number.
QJsonObject Body(const QString& number, const QList<QStringList>& summaries, const QString& vat = QStringLiteral("01234567897"))
{
    // Each summary becomes five values, the last left empty. QStringList::value gives an empty
    // text for a missing entry, so a short list does no harm.
    QJsonArray rates;
    for (const QStringList& s : summaries)
        rates.append(QJsonArray{s.value(0), s.value(1), s.value(2), s.value(3), QString()});
    // The invoice travels as 39 values known by position alone, so these indexes must match those
    // the import reads. Other tests in this file overwrite single positions, among them 0 for the
    // addressee's code, 1 and 2 for the seller's country and VAT number, 8 for the document type,
    // 9 for its date and 11 for the total.
    QStringList invoice(39);
    invoice[0] = QStringLiteral("UFE123");
    invoice[1] = QStringLiteral("IT");
    invoice[2] = vat;
    invoice[4] = QStringLiteral("Fornitore Srl");
    invoice[7] = QStringLiteral("RF01");
    invoice[8] = QStringLiteral("TD01");
    invoice[9] = QStringLiteral("05/03/2026");
    invoice[10] = number;
    // the total of its summaries, as a file the exchange system delivers has it
    Amount total;
    // Taxable and tax of every summary are added, so 100,00 and 22,00 give 122,00. A text that is
    // not an amount counts as zero here, which leaves its refusal to the import under test.
    for (const QStringList& r : summaries)
        total += Amount::parse(r.value(2)).value_or(Amount()) + Amount::parse(r.value(3)).value_or(Amount());
    invoice[11] = total.toWireText();
    invoice[12] = QStringLiteral("Fornitura di caffè");
    invoice[20] = QStringLiteral("TP02");
    invoice[22] = QStringLiteral("MP05");
    invoice[28] = QStringLiteral("IT60X0542811101000000123456");
    QJsonArray values;
    for (const QString& v : invoice)
        values.append(v);
    // The number stands both here and at position 10 of the invoice values. The tests read this
    // one to find the booked row, so the two must agree.
    return QJsonObject{{QStringLiteral("number"), number},
                       {QStringLiteral("summaries"), rates},
                       {QStringLiteral("references"), QJsonArray{QJsonArray{QStringLiteral("DatiOrdineAcquisto"), QStringLiteral("ORD-7"), QString(),
                                                                            QString(), QStringLiteral("Z1A2B3C4D5")}}},
                       {QStringLiteral("invoice"), values}};
}

// The file as the client sends it: its bodies for the body (buyer and addressee as the fixture's options).
QJsonObject Addressed(const QJsonArray& bodies, const QString& recipient = QStringLiteral("UFE123"), const QString& buyerVat = QStringLiteral("00389240219"),
                      const QString& buyerFiscal = QString(), const QString& country = QStringLiteral("IT"))
{
    // Without a VAT number the country is left empty too, so the buyer is then identified by the
    // fiscal code alone.
    return QJsonObject{{QStringLiteral("format"), QStringLiteral("FPA12")},
                       {QStringLiteral("recipient"), recipient},
                       {QStringLiteral("buyer"), QJsonObject{{QStringLiteral("country"), buyerVat.isEmpty() ? QString() : country},
                                                             {QStringLiteral("code"), buyerVat},
                                                             {QStringLiteral("fiscal"), buyerFiscal},
                                                             {QStringLiteral("name"), QStringLiteral("Comune di Altrove")}}},
                       {QStringLiteral("bodies"), bodies}};
}

QString Plan(const QJsonObject& file) { return QString::fromUtf8(QJsonDocument(file).toJson()); }
QString Plan(const QJsonArray& bodies) { return Plan(Addressed(bodies)); }

// A body of another document type, total, summaries and withholding (type, amount, rate, reason).
QJsonObject Document(const QString& number, const char* type, const QString& total, const QList<QStringList>& summaries,
                     const QStringList& withholding = {})
{
    // Starts from a complete body and overwrites what the case is about. The total is given apart
    // from the summaries, so it can be missing or carry another sign.
    QJsonObject b = Body(number, summaries);
    QJsonArray values = b.value(QStringLiteral("invoice")).toArray();
    values[8] = QString::fromUtf8(type);
    values[11] = total;
    if (!withholding.isEmpty()) {
        // The withheld amount goes to two places: position 14 of the invoice, from which the
        // invoice's own total of withholdings is expected, and the withholding entry, from which
        // the detail row is.
        values[14] = withholding.value(1);
        // The entry holds five values: kind, document total, amount withheld, rate and reason. The
        // helper's list has no total, so its indexes run one behind from the third value on.
        b.insert(QStringLiteral("withholding"), QJsonArray{withholding.value(0), total, withholding.value(1), withholding.value(2), withholding.value(3)});
    }
    // value() returned a copy of the array, so the changes count only once it is put back into the
    // object.
    b.insert(QStringLiteral("invoice"), values);
    return b;
}

// Fixture for the electronic invoices. A test composes the JSON plan of a file with the functions
// above and imports it through fnImportaFileXml. It then reads the tables the import wrote, or the
// rows an export staged in CTTRACCIATI. SetUp gives the body the two identifiers with which the
// addressee of a file is compared, so a test about refusals changes or removes them.
class InvoiceXmlDb : public InvoicesDb {
protected:
    static void SetUpTestSuite()
    {
        // A static method of the same name hides the one of the base class, so the base set-up has
        // to be called by name, and first.
        InvoicesDb::SetUpTestSuite();
        RegisterTreasuryDatabase();
    }
    void SetUp() override
    {
        // The options are written into the body's database, so the base set-up must have run
        // before them.
        InvoicesDb::SetUp();
        // the body the files are addressed to
        option("PARTIVAENTE", S("00389240219"));
        // The second identifier lets a file that gives a fiscal code and no VAT number still be
        // recognised as the body's.
        option("CODFISCENTE", S("80003170211"));
    }
    void option(const char* name, const QString& value)
    {
        // Deletes before inserting, so an option can be set again in the middle of a test without
        // a second row of the same name. The name is compared in capitals and must therefore be
        // passed in capitals.
        SqlRunner(body->connection()).exec(S("DELETE FROM CFOPZIONI WHERE UPPER(DESOPZIONE) = ?"), {S(name)});
        // A null text removes the option; an empty one that is not null would store an empty
        // value. The test of the missing identifiers relies on this difference.
        if (!value.isNull())
            insert(S("CFOPZIONI"), {{S("DESOPZIONE"), S(name)}, {S("OPZIONE"), value}, {S("FLOMOGEN"), 0}, {S("FLVISIBIL"), 1}});
    }
    CallResult import(const QString& name, const QJsonArray& bodies, const QString& text = QStringLiteral("<x/>\r\n"))
    {
        return importFile(name, Addressed(bodies), text);
    }
    CallResult importFile(const QString& name, const QJsonObject& file, const QString& text = QStringLiteral("<x/>\r\n"))
    {
        // The order is folder, file name, protocol number and date, text, plan and session, then
        // two outputs: the number of invoices booked at index 7 and the key of the file row at
        // index 8. The text travels as Base64 of its UTF-8 bytes, so line ends and a byte-order
        // mark reach the import unchanged.
        return rates("fnImportaFileXml", {S("./ricevute"), name, S("123"), S("10/03/2026"), QString::fromLatin1(text.toUtf8().toBase64()),
                                          Plan(file), kSes, S("?"), S("?")});
    }
    // The values of the first row, joined by blanks ("<null>" for none); empty when there is no row.
    QString row(const QString& sql, const QVariantList& values = {})
    {
        // No row and a row of nulls must stay distinguishable: the first gives an empty text, the
        // second one "<null>" for each column.
        const auto r = SqlRunner(body->connection()).firstRow(sql, values);
        if (!r)
            return QString();
        QStringList out;
        for (const QVariant& v : *r)
            out << (v.isNull() ? S("<null>") : v.toString());
        return out.join(S(" "));
    }
    // The rows an import writes, table by table.
    QStringList written()
    {
        // Counts the rows of every table an import can fill for an invoice or its file. Compared
        // before and after a refused import, the list shows at once which table was touched.
        // Creditors are not among them and are counted by the tests about sellers.
        QStringList out;
        for (const char* table : {"CIFATTURE", "CIFATTALIQ", "CIDETTRIT", "CIFATTCIGCUP", "CIFATTPAGXML", "CIFATXML", "CIFATXMLTESTO"})
            out << S("%1 %2").arg(S(table)).arg(count(S("SELECT COUNT(*) FROM %1").arg(S(table))));
        return out;
    }
    qint64 invoicesOf(const QString& name)
    {
        // Goes from the file name through the file row, so it also proves that the invoices are
        // linked to that row and not merely present.
        return count(S("SELECT COUNT(*) FROM CIFATTURE f JOIN CIFATXML x ON x.IDFATXML = f.IDFATXML WHERE x.NOMEFILE = ?"), {name});
    }
    // The staged rows of a kind, joined as the client writes a received file back.
    QString staged(const char* kind)
    {
        // The text of a staged row is split over two columns, joined here without a separator. The
        // order of the rows is part of the result, since the text is compared as a whole, and only
        // the rows of the fixture's own session are taken.
        QString out;
        for (const QVariantList& r : SqlRunner(body->connection())
                                         .ask(S("SELECT TRACCIATO, TRACCIATO1 FROM CTTRACCIATI WHERE INDTRAC = ? AND CODSES = ? ORDER BY NUM, NUMDETT, CODORD"),
                                              {S(kind), body->sessionCode()})
                                         .rows())
            out += r.at(0).toString() + r.at(1).toString();
        return out;
    }
};

// The two bodies share the file row and its text, while everything else is booked once for each
// body.
TEST_F(InvoiceXmlDb, AFileOfTwoBodiesBooksTwoInvoicesOnOneFileRowWithItsTextOnce)
{
    // the caller that shows the progress hears of every body booked
    QStringList progress;
    // The callback keeps a reference to the local list, so it is removed right after the call and
    // before any assertion that could leave the test. Otherwise a later call would write into a
    // list that no longer exists.
    SetCallProgress([&](qint64 done, qint64 total) { progress << S("%1/%2").arg(done).arg(total); });
    const CallResult r = import(S("IT01234567890_00001"), {Body(S("A-1"), {{S("22,00"), S(""), S("100,00"), S("22,00")}}),
                                                           Body(S("A-2"), {{S("10,00"), S(""), S("50,00"), S("5,00")}, {S("0,00"), S("N4"), S("7,00"), S("0,00")}})});
    SetCallProgress({});
    ASSERT_EQ(r.result, 1) << r.errDiag.toStdString() << r.warning.toStdString();
    EXPECT_EQ(progress, QStringList({S("1/2"), S("2/2")}));
    // The first output counts the invoices, not the files.
    EXPECT_EQ(r.values.value(7), S("2"));
    EXPECT_EQ(invoicesOf(S("IT01234567890_00001")), 2);
    // each with its own key, its rows under it, not protocolled, the protocol of the index taken
    EXPECT_EQ(value(S("SELECT COUNT(DISTINCT IDFATT) FROM CIFATTURE WHERE NUMFAT IN ('A-1', 'A-2') AND NUMPROT IS NULL AND DTAREG IS NULL "
                      "AND NUMPROTGEN = '123' AND DTAPROTGEN = '2026-03-10' AND FLACQVEN = 'A' AND IDTIPDOC = 1")),
              S("2"));
    // The second body has two summaries, at 10 % and at zero with a nature, and each becomes its
    // own VAT row.
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM CIFATTALIQ a JOIN CIFATTURE f ON f.IDFATT = a.IDFATT WHERE f.NUMFAT = 'A-2'")), S("2"));
    // The summary gives a rate of 0,00 and nature N4; it is booked under rate 104, the exempt one.
    // The taxable of 7,00 is stored as 700 cents.
    EXPECT_EQ(value(S("SELECT a.IDALIQ FROM CIFATTALIQ a JOIN CIFATTURE f ON f.IDFATT = a.IDFATT WHERE f.NUMFAT = 'A-2' AND a.IMPONIBILE = 700")),
              S("104"));
    // The reference is given as DatiOrdineAcquisto and stored as kind 1, the value the procurement
    // references use for an order.
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM CIFATTCIGCUP c JOIN CIFATTURE f ON f.IDFATT = c.IDFATT WHERE c.RIFXML = '1' AND c.CODCIG = 'Z1A2B3C4D5'")),
              S("2"));
    EXPECT_EQ(value(S("SELECT p.CODIBAN FROM CIFATTPAGXML p JOIN CIFATTURE f ON f.IDFATT = p.IDFATT WHERE f.NUMFAT = 'A-1'")),
              S("IT60X0542811101000000123456"));
    EXPECT_EQ(value(S("SELECT NOTE FROM CIFATTURE WHERE NUMFAT = 'A-1'")), S("Fornitura di caffè"));
    // Two columns in one comparison: the flag S for imported, then the folder as it was passed.
    EXPECT_EQ(value(S("SELECT FLIMPORT || DIRFILE FROM CIFATXML WHERE NOMEFILE = 'IT01234567890_00001'")), S("S./ricevute"));
    // The text belongs to the file and not to the invoice: one short line gives one row although
    // two invoices were booked.
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM CIFATXMLTESTO")), S("1"));
    EXPECT_EQ(r.values.value(8), value(S("SELECT IDFATXML FROM CIFATXML WHERE NOMEFILE = 'IT01234567890_00001'")));
}

TEST_F(InvoiceXmlDb, AFailingBodyBooksNothingOfItsFile)
{
    // Invoices are compared with their earlier number, the other tables below with zero, because
    // nothing else in this test writes to them.
    const qint64 before = count(S("SELECT COUNT(*) FROM CIFATTURE"));
    // no rate of 7 % in the body's rates: the second body fails
    const CallResult r = import(S("IT01234567890_00002"),
                                {Body(S("B-1"), {{S("22,00"), S(""), S("100,00"), S("22,00")}}), Body(S("B-2"), {{S("7,00"), S(""), S("10,00"), S("0,70")}})});
    EXPECT_EQ(r.result, 0);
    // The refusal names the invoice and the file in the form "number - file", so that the user can
    // tell which of several bodies failed.
    EXPECT_NE(r.errDiag.indexOf(S("B-2 - IT01234567890_00002")), -1) << r.errDiag.toStdString();
    EXPECT_NE(r.errDiag.indexOf(S("7")), -1);
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM CIFATTURE")), before);
    // The first body was good and was dealt with before the second failed, so empty tables here
    // mean that its rows were taken back too. The file row goes as well; if it stayed, the
    // corrected file could be taken for one already imported.
    for (const char* table : {"CIFATTALIQ", "CIFATTCIGCUP", "CIFATTPAGXML", "CIFATXMLTESTO", "CIFATXML"})
        EXPECT_EQ(count(S("SELECT COUNT(*) FROM %1").arg(S(table))), 0) << table;
}

TEST_F(InvoiceXmlDb, AFileIsImportedOnceAndItsIndexRowIsTheOneBooked)
{
    // A row of the index, known but not yet imported. Key 40 is chosen by the test, so the booked
    // invoice can be checked for using this very row.
    insert(S("CIFATXML"), {{S("IDFATXML"), 40}, {S("NOMEFILE"), S("IT01234567890_00003")}, {S("DIRFILE"), S("/srv/fatture")}, {S("FLIMPORT"), S("N")},
                           {S("FLACQVEN"), S("A")}, {S("CODUFFICIOIPA"), S("UFE123")}});
    ASSERT_EQ(import(S("IT01234567890_00003"), {Body(S("C-1"), {{S("22,00"), S(""), S("100,00"), S("22,00")}})}).result, 1);
    // The import finds the row by its file name and goes on with it, turning its flag from N to S,
    // instead of making a second row for the same file.
    EXPECT_EQ(value(S("SELECT IDFATXML FROM CIFATTURE WHERE NUMFAT = 'C-1'")), S("40"));
    EXPECT_EQ(value(S("SELECT FLIMPORT FROM CIFATXML WHERE IDFATXML = 40")), S("S"));
    // The check that can be asked before an import, with nothing booked by it.
    const CallResult again = rates("fnContrImportXML", {S("IT01234567890_00003"), S("/srv/fatture"), kSes, S("?")});
    EXPECT_EQ(again.result, 0);
    EXPECT_EQ(again.errDiag, S("Il file IT01234567890_00003 è già stato importato."));
    // The import refuses the file by itself, even when the check is not asked. The body has a new
    // invoice number, C-2, so what is refused is the file name and not a repeated invoice.
    EXPECT_EQ(import(S("IT01234567890_00003"), {Body(S("C-2"), {{S("22,00"), S(""), S("1,00"), S("0,22")}})}).result, 0);
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM CIFATTURE WHERE NUMFAT = 'C-2'")), 0);
}

TEST_F(InvoiceXmlDb, TheReceivedTextComesBackAsItWasForEveryInvoiceOfTheFile)
{
    // leading blanks, a 9000-character line, lines ended by CR LF, by LF alone, and a last one by none
    const QString text = QString(QChar(0xFEFF)) + S("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n  <a>\n\t<b>") + QString(9000, QLatin1Char('x')) +
                         S("</b>\r\n\r\n<c>€ àèìòù</c>  \n</a>");
    // Two bodies, so that the text is shown to be kept once and to come back whole whichever
    // invoice it is wanted for.
    ASSERT_EQ(import(S("IT01234567890_00004"), {Body(S("D-1"), {{S("22,00"), S(""), S("100,00"), S("22,00")}}),
                                                Body(S("D-2"), {{S("22,00"), S(""), S("10,00"), S("2,20")}})},
                     text)
                  .result,
              1);
    // the long line in two parts, nothing cut
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM CIFATXMLTESTO WHERE NUMRIGA = 2")), 2);
    // The export stages the stored parts as rows of kind XA; joining them in order must give the
    // very text that was imported. A trimmed blank, a changed line end or a lost part would break
    // the equality.
    const CallResult r = rates("fnExpXmlFattA", {S("/tmp"), S("IT01234567890_00004"), kSes, S("?")});
    ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
    // the byte-order mark too: the file is written back whole
    EXPECT_EQ(staged("XA"), text);
    EXPECT_TRUE(staged("XA").startsWith(QChar(0xFEFF)));
    // A file whose text was not kept is refused with a message, so nobody writes an empty file in
    // its place.
    const CallResult missing = rates("fnExpXmlFattA", {S("/tmp"), S("IT99999999999_00001"), kSes, S("?")});
    EXPECT_EQ(missing.result, 0);
    EXPECT_EQ(missing.errDiag, S("Il testo del file IT99999999999_00001 non è stato salvato all'importazione."));
}

TEST_F(InvoiceXmlDb, TheOutcomeAcceptsOrRefusesUnderTheInvoicesLock)
{
    ASSERT_EQ(import(S("IT01234567890_00005"), {Body(S("E-1"), {{S("22,00"), S(""), S("100,00"), S("22,00")}})}).result, 1);
    const QString id = value(S("SELECT IDFATT FROM CIFATTURE WHERE NUMFAT = 'E-1'"));
    // Invoice, identifier given by the exchange system, folder, an empty text, session and two
    // outputs. The name of the notification comes back at index 5.
    const QStringList args{id, S("4711"), S("/tmp"), QString(), kSes, S("?"), S("?")};
    EXPECT_EQ(rates("fnEsitoXmlFattA", args).result, 0) << "without the invoice's lock";
    ASSERT_EQ(lockInvoice(id).result, 1);
    const CallResult accepted = rates("fnEsitoXmlFattA", args);
    ASSERT_EQ(accepted.result, 1) << accepted.errDiag.toStdString();
    // The notification is named after the received file, with _EC_ and a number of three digits.
    // The second outcome of the same invoice gets 002, so it does not overwrite the first.
    EXPECT_EQ(accepted.values.value(5), S("IT01234567890_00005_EC_001"));
    // An invoice that is not cancelled is accepted: the notification carries EC01 with the
    // identifier and the number of the invoice it answers.
    const QString xml = staged("XN");
    EXPECT_NE(xml.indexOf(S("<IdentificativoSdI>4711</IdentificativoSdI>")), -1);
    EXPECT_NE(xml.indexOf(S("<Esito>EC01</Esito>")), -1);
    EXPECT_NE(xml.indexOf(S("<NumeroFattura>E-1</NumeroFattura>")), -1);
    // The notification is linked through IDFATXMLNOT, a column apart from IDFATXML, so the invoice
    // keeps its link to the file it was received in.
    EXPECT_EQ(value(S("SELECT x.NOMEFILE FROM CIFATTURE f JOIN CIFATXML x ON x.IDFATXML = f.IDFATXMLNOT WHERE f.IDFATT = ?"), {id}),
              S("IT01234567890_00005_EC_001"));
    // a cancelled invoice is refused, with its reason
    SqlRunner(body->connection()).exec(S("UPDATE CIFATTURE SET DTAANN = '2026-03-20', MOTIVAZANN = 'Importo errato' WHERE IDFATT = ?"), {id});
    // The outcome is not an argument: the same call now gives EC02 because the invoice has a
    // cancellation date, and the reason of the cancellation becomes the description.
    const CallResult refused = rates("fnEsitoXmlFattA", {id, S("4711"), S("/tmp"), QString(), kSes, S("?"), S("?")});
    ASSERT_EQ(refused.result, 1) << refused.errDiag.toStdString();
    EXPECT_EQ(refused.values.value(5), S("IT01234567890_00005_EC_002"));
    EXPECT_NE(staged("XN").indexOf(S("<Esito>EC02</Esito>")), -1);
    EXPECT_NE(staged("XN").indexOf(S("<Descrizione>Importo errato</Descrizione>")), -1);
    // The identifier must be a number; the lock is still held, so the refusal is not about that.
    EXPECT_EQ(rates("fnEsitoXmlFattA", {id, S("abc"), S("/tmp"), QString(), kSes, S("?"), S("?")}).result, 0);
}

TEST_F(InvoiceXmlDb, ASaleIsComposedUnderItsLockAndRegeneratedOnlyUnderItsOwnName)
{
    // The export needs the address of the seller, which is the body itself, and below the address,
    // town and fiscal code of the buyer.
    option("INDENTE", S("Piazza Municipio 1 - 39100 Bolzano"));
    // Any town of the register will do, since its name is not compared; the smallest key merely
    // makes the choice repeatable.
    const QString city = value(S("SELECT MIN(IDRCITTA) FROM CPCITTA"));
    SqlRunner(body->connection())
        .exec(S("UPDATE CFANAGRCREDDEB SET INDIRIZZO = 'Via Verdi 3', CODCAP = '39100', CODFISC = 'RSSMRA80A01A952X', IDRCITTARES = ? WHERE IDCREDDEB = ?"),
              {city.toLongLong(), subject.toLongLong()});
    // A sale needs its flag together with a section and a document type of the sales side; the
    // purchase saved next to it keeps the fixture's defaults.
    const QString sale = saved({{S("FLACQVEN"), S("V")}, {S("IDSEZIVA"), S("2")}, {S("IDTIPDOC"), S("2")}});
    const QString purchase = saved();
    // The third argument is the file name wanted: empty for a first export, which makes the name,
    // or an existing one to regenerate. The name used comes back at index 4.
    const auto exportOf = [&](const QString& id, const QString& name) { return rates("fnExpXmlFattV", {id, S("/tmp"), name, kSes, S("?"), S("?")}); };
    EXPECT_EQ(exportOf(sale, QString()).result, 0) << "without the invoice's lock";
    ASSERT_EQ(lockInvoice(sale).result, 1);
    const CallResult made = exportOf(sale, QString());
    ASSERT_EQ(made.result, 1) << made.errDiag.toStdString();
    const QString name = made.values.value(4);
    // The name starts with the country and the VAT number of the body, taken from the option,
    // followed by an underscore and the part that tells one file from the next.
    EXPECT_TRUE(name.startsWith(S("IT00389240219_"))) << name.toStdString();
    EXPECT_GT(count(S("SELECT COUNT(*) FROM CTTRACCIATI WHERE INDTRAC = 'XV'")), 20);
    // The name is checked on the file row linked to the invoice, with flag V for a sale appended
    // in the same text.
    EXPECT_EQ(value(S("SELECT x.NOMEFILE || x.FLACQVEN FROM CIFATTURE f JOIN CIFATXML x ON x.IDFATXML = f.IDFATXML WHERE f.IDFATT = ?"), {sale}),
              name + S("V"));
    // A null refusal marks the accepted case. The other two differ in kind: the first is well
    // formed but belongs to no export of this invoice, the second is not a file name at all and
    // must be stopped before it is used as a path.
    const struct {
        const char* what;
        QString name;
        const char* refusal;
    } regenerations[] = {
        {"its own name", name, nullptr},
        {"another invoice's name", S("IT00389240219_99999"), "non è quello della fattura"},
        {"a path", S("../../etc/passwd"), "Nome di file non valido"},
    };
    for (const auto& r : regenerations) {
        SCOPED_TRACE(r.what);
        const CallResult again = exportOf(sale, r.name);
        EXPECT_EQ(again.result, r.refusal ? 0 : 1) << again.errDiag.toStdString();
        if (r.refusal)
            EXPECT_NE(again.errDiag.indexOf(S(r.refusal)), -1) << again.errDiag.toStdString();
        else
            EXPECT_EQ(again.values.value(4), name);
    }
    // Still one file row after the export and its regeneration: the regeneration used the row
    // again, and the refused names made none.
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM CIFATXML")), 1);
    // The purchase is locked first, so that the refusal below can come only from its being a
    // purchase and not from a missing lock.
    ASSERT_EQ(lockInvoice(purchase).result, 1);
    const CallResult refused = exportOf(purchase, QString());
    EXPECT_EQ(refused.result, 0);
    EXPECT_EQ(refused.errDiag, S("Il file XML si esporta solo per le fatture di vendita."));
}

// Every refusal names why: the addressee the file names, or the file the invoice was first booked
// from; and it leaves every table as it was.
TEST_F(InvoiceXmlDb, AFileForAnotherBodyOrBookedBeforeIsRefusedNamingItsAddresseeOrTheFirstFile)
{
    // The first booking of R-1, which a later case repeats under another file name.
    ASSERT_EQ(import(S("IT01234567890_00101"), {Body(S("R-1"), {{S("22,00"), S(""), S("100,00"), S("22,00")}})}).result, 1);
    // an office of the body, as the index knows it
    insert(S("CIFATXML"), {{S("IDFATXML"), 90}, {S("NOMEFILE"), S("IT09999999999_00001")}, {S("FLIMPORT"), S("N")}, {S("FLACQVEN"), S("A")},
                           {S("CODUFFICIOIPA"), S("UFE123")}});
    // an invoice entered by hand for the seller's creditor
    SqlRunner(body->connection()).exec(S("UPDATE CFANAGRCREDDEB SET PARTIVA = '01234567897' WHERE IDCREDDEB = ?"), {subject.toLongLong()});
    // Same number and date as the body built in the table, for the creditor that has just been
    // given the seller's VAT number. These three together make it the same invoice, though no file
    // stands behind it.
    const QString byHand = saved({{S("NUMFAT"), S("R-9")}, {S("DTAFAT"), S("05/03/2026")}});
    // One summary shared by all the cases, since the refusals here do not depend on amounts.
    const QList<QStringList> rate{{S("22,00"), S(""), S("100,00"), S("22,00")}};
    // The cases run in order on one database and build on each other. The index row for UFAAAA
    // that one case adds is why the next message lists two offices, and the last case removes the
    // options by which all the others are recognised, so it must stay last.
    const struct {
        const char* what;
        QString name;
        QJsonObject file;
        std::function<void()> before;
        QString message;
    } cases[] = {
        {"another body's VAT number", S("IT01234567890_00102"), Addressed({Body(S("R-2"), rate)}, S("UFE123"), S("99999999999")), {},
         S("Il file IT01234567890_00102 è indirizzato a Comune di Altrove (P.IVA IT99999999999), non a questo ente.")},
        {"the body's digits in another country", S("IT01234567890_00103"), Addressed({Body(S("R-2"), rate)}, S("UFE123"), S("00389240219"), QString(), S("DE")),
         {}, S("Il file IT01234567890_00103 è indirizzato a Comune di Altrove (P.IVA DE00389240219), non a questo ente.")},
        {"another fiscal code and no VAT number", S("IT01234567890_00104"), Addressed({Body(S("R-2"), rate)}, S("UFE123"), QString(), S("RSSMRA80A01A952X")),
         {}, S("Il file IT01234567890_00104 è indirizzato a Comune di Altrove (C.F. RSSMRA80A01A952X), non a questo ente.")},
        {"another office than the index row's", S("IT01234567890_00105"), Addressed({Body(S("R-2"), rate)}, S("UFE123")),
         [&] {
             // The index says that the file was received by UFAAAA while the file itself names
             // UFE123, which is an office of the body too. Being one of its offices is therefore
             // not enough: it must be the one of the index row.
             insert(S("CIFATXML"), {{S("IDFATXML"), 91}, {S("NOMEFILE"), S("IT01234567890_00105")}, {S("FLIMPORT"), S("N")}, {S("FLACQVEN"), S("A")},
                                    {S("CODUFFICIOIPA"), S("UFAAAA")}});
         },
         S("Il file IT01234567890_00105 è indirizzato all'ufficio UFE123, non all'ufficio UFAAAA che lo ha ricevuto.")},
        {"an office the body does not have", S("IT01234567890_00106"), Addressed({Body(S("R-2"), rate)}, S("UFZZZZ")), {},
         S("Il file IT01234567890_00106 è indirizzato all'ufficio UFZZZZ, che non è tra gli uffici dell'ente (UFAAAA, UFE123).")},
        {"the same invoice under another file name", S("IT01234567890_00107"), Addressed({Body(S("R-1"), rate)}), {},
         S("La fattura R-1 del 05/03/2026 di Fornitore Srl è già stata importata dal file IT01234567890_00101.")},
        {"the same invoice twice in one file", S("IT01234567890_00108"), Addressed({Body(S("R-3"), rate), Body(S("r-3 "), rate)}), {},
         S("La fattura r-3 del 05/03/2026 di Fornitore Srl è già stata importata dal file IT01234567890_00108.")},
        {"an invoice entered by hand", S("IT01234567890_00109"), Addressed({Body(S("R-9"), rate)}), {},
         S("La fattura R-9 del 05/03/2026 di Fornitore Srl è già registrata (fattura %1).").arg(byHand)},
        {"no VAT number or fiscal code of the body", S("IT01234567890_00110"), Addressed({Body(S("R-2"), rate)}),
         [&] {
             // Passing a null text deletes the option. With both gone there is nothing to compare
             // the buyer with, and the import refuses instead of booking unchecked.
             option("PARTIVAENTE", QString());
             option("CODFISCENTE", QString());
         },
         S("Partita IVA e codice fiscale dell'ente (PARTIVAENTE, CODFISCENTE) non impostati nelle parametrizzazioni: "
           "non si può verificare a chi è indirizzato il file IT01234567890_00110.")},
    };
    // The messages are compared whole. In the case of one file holding an invoice twice, the
    // numbers are "R-3" and "r-3 ": case and outer blanks do not make them different, and the file
    // named as the first is the file itself.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.before)
            c.before();
        // Taken after the preparation, which may itself add a file row; taken earlier, that row
        // would look like one left by the refused import.
        const QStringList before = written();
        const CallResult r = importFile(c.name, c.file);
        EXPECT_EQ(r.result, 0);
        EXPECT_EQ(r.errDiag, c.message);
        EXPECT_EQ(written(), before);
    }
}

TEST_F(InvoiceXmlDb, TheBodyIsKnownByItsVatNumberOrFiscalCodeAndTheAddresseeCodeIsKeptWhole)
{
    // The option is written with a country and a blank before the digits, and must still match a
    // file that gives the two apart.
    option("PARTIVAENTE", S("IT 00389240219"));
    const QList<QStringList> rate{{S("22,00"), S(""), S("100,00"), S("22,00")}};
    // Makes UFE123 an office of the body through the index, as the check of the addressee's code
    // reads it.
    insert(S("CIFATXML"), {{S("IDFATXML"), 90}, {S("NOMEFILE"), S("IT09999999999_00001")}, {S("FLIMPORT"), S("N")}, {S("FLACQVEN"), S("A")},
                           {S("CODUFFICIOIPA"), S("UFE123")}});
    // The first two cases name a known office. The last two carry codes of seven characters that
    // are not among the offices and are booked all the same, so the check on offices, whose codes
    // here have six, does not apply to them. The column must hold all seven.
    const struct {
        const char* what;
        QJsonObject file;
        const char* stored;
    } cases[] = {
        {"the VAT number, the option with its country", Addressed({Body(S("S-1"), rate)}), "UFE123"},
        {"the fiscal code alone", Addressed({Body(S("S-2"), rate)}, S("UFE123"), QString(), S("80003170211")), "UFE123"},
        {"by certified mail", Addressed({Body(S("S-3"), rate)}, S("0000000")), "0000000"},
        {"a private addressee's code of 7", Addressed({Body(S("S-4"), rate)}, S("ABC1234")), "ABC1234"},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QJsonObject file = c.file;
        // the addressee as the invoice row takes it
        QJsonArray bodies = file.value(S("bodies")).toArray();
        // Each level of the JSON is read as a copy, so the change at position 0 is put back level
        // by level: values into body, body into list, list into file.
        QJsonObject b = bodies.at(0).toObject();
        QJsonArray values = b.value(S("invoice")).toArray();
        values[0] = file.value(S("recipient")).toString();
        b.insert(S("invoice"), values);
        bodies[0] = b;
        file.insert(S("bodies"), bodies);
        // The counter is padded to two digits, so the names run from 00201 on and none repeats,
        // which would be refused as already imported.
        const QString name = S("IT01234567890_002%1").arg(++n, 2, 10, QLatin1Char('0'));
        const CallResult r = importFile(name, file);
        EXPECT_EQ(r.result, 1) << r.errDiag.toStdString();
        EXPECT_EQ(value(S("SELECT f.CODUFFIPA FROM CIFATTURE f JOIN CIFATXML x ON x.IDFATXML = f.IDFATXML WHERE x.NOMEFILE = ?"), {name}), S(c.stored));
        // The file row keeps the seller as country and VAT number in one text: IT and 01234567897
        // from the body's positions 1 and 2.
        EXPECT_EQ(value(S("SELECT IDFISCIVACED FROM CIFATXML WHERE NOMEFILE = ?"), {name}), S("IT01234567897"));
    }
}

// A credit note carries the sign of the program's own, whatever sign its file gives it; a
// withholding is booked on its base (withheld at the rate) under the type of its kind and reason.
TEST_F(InvoiceXmlDb, CreditNotesAndWithholdingsAreBookedAsTheProgramsOwn)
{
    // A second type for credit notes, so that TD08 has a type of its own to be booked under and is
    // not confused with type 4, which takes TD04.
    insert(S("CITIPDOC"), {{S("IDTIPDOC"), 14}, {S("FLACQVEN"), S("A")}, {S("DESTIPDOC"), S("Nota di credito semplificata")}, {S("TIPDOCXML"), S("TD08")}});
    // The same amounts in both signs. Either way the VAT row must be -10000 and -2200 cents.
    const QList<QStringList> positive{{S("22,00"), S(""), S("100,00"), S("22,00")}}, negative{{S("22,00"), S(""), S("-100,00"), S("-22,00")}};
    // The base is the amount withheld divided by the rate: 360,00 at 20 % gives 1800,00, not the
    // 1872,00 of the summary. For the agent 10,00 at 23 % gives 43,48, the half that is taxed, and
    // 86,96 in all. The contribution of 89,00 at 8,90 % gives 1000,00 and goes into IMPINPS, with
    // IMPRIT at zero in the row though the invoice's own IMPRIT has it.
    const struct {
        const char* what;
        QJsonObject body;
        const char* invoice;     // IDTIPDOC IMPFATT IMPRIT, in cents
        const char* rates;       // IMPONIBILE IMPOSTA
        const char* withholding; // IDTIPORIT IMPORTO IMPNSOGG IMPRIT IMPINPS, empty for none
        const char* warning;
    } cases[] = {
        {"a credit note written positive", Document(S("N-1"), "TD04", S("122,00"), positive), "4 -12200 0", "-10000 -2200", "", ""},
        {"a credit note written negative", Document(S("N-2"), "TD04", S("-122,00"), negative), "4 -12200 0", "-10000 -2200", "", ""},
        {"a simplified credit note", Document(S("N-3"), "TD08", S("122,00"), positive), "14 -12200 0", "-10000 -2200", "", ""},
        {"a credit note without its total", Document(S("N-4"), "TD04", QString(), positive), "4 -12200 0", "-10000 -2200", "", ""},
        {"a credit note with its withholding", Document(S("N-5"), "TD04", S("122,00"), positive, {S("RT01"), S("20,00"), S("20,00"), S("A")}),
         "4 -12200 -2000", "-10000 -2200", "1040 -10000 -10000 -2000 0", ""},
        {"a professional's fee", Document(S("W-1"), "TD01", S("2283,84"), {{S("22,00"), S(""), S("1872,00"), S("411,84")}}, {S("RT01"), S("360,00"), S("20,00"), S("A")}),
         "1 228384 36000", "187200 41184", "1040 180000 180000 36000 0", ""},
        {"an agent's commission on half of it", Document(S("W-2"), "TD01", S("1220,00"), {{S("22,00"), S(""), S("1000,00"), S("220,00")}}, {S("RT02"), S("10,00"), S("23,00"), S("R")}),
         "1 122000 1000", "100000 22000", "1038 8696 4348 1000 0", ""},
        {"a social security contribution", Document(S("W-3"), "TD01", S("1220,00"), {{S("22,00"), S(""), S("1000,00"), S("220,00")}}, {S("RT03"), S("89,00"), S("8,90"), S("A")}),
         "1 122000 8900", "100000 22000", "9001 100000 100000 0 8900", ""},
        {"a rate no type of its kind has", Document(S("W-4"), "TD01", S("1220,00"), {{S("22,00"), S(""), S("1000,00"), S("220,00")}}, {S("RT02"), S("230,00"), S("23,00"), S("A")}),
         "1 122000 23000", "100000 22000", "", "W-4 - IT01234567890_00308: nessun tipo di ritenuta RT02 con causale A al 23,00 per cento (codice tributo 1040)"},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The counter starts at 0, so the ninth case is file 00308, the name written in its
        // expected warning. A case put in before it changes that name.
        const QString name = S("IT01234567890_003%1").arg(n++, 2, 10, QLatin1Char('0'));
        const CallResult r = import(name, {c.body});
        // 500 stands for an import that booked the invoice and has something to say, 1 for one
        // without messages. The assertion stops here because the rows below exist only after a
        // booking.
        ASSERT_EQ(r.result, *c.warning ? 500 : 1) << r.errDiag.toStdString();
        if (*c.warning)
            EXPECT_TRUE(r.warning.startsWith(S(c.warning))) << r.warning.toStdString();
        const QString number = c.body.value(S("number")).toString();
        // The invoice is compared even where no type was found: it keeps the 23000 cents withheld,
        // and only the detail row is missing.
        EXPECT_EQ(row(S("SELECT IDTIPDOC, IMPFATT, IMPRIT FROM CIFATTURE WHERE NUMFAT = ?"), {number}), S(c.invoice));
        EXPECT_EQ(row(S("SELECT a.IMPONIBILE, a.IMPOSTA FROM CIFATTALIQ a JOIN CIFATTURE f ON f.IDFATT = a.IDFATT WHERE f.NUMFAT = ?"), {number}),
                  S(c.rates));
        // Without a withholding the query finds no row and the helper returns an empty text, which
        // is what the table holds for those cases.
        EXPECT_EQ(row(S("SELECT d.IDTIPORIT, d.IMPORTO, d.IMPNSOGG, d.IMPRIT, d.IMPINPS FROM CIDETTRIT d JOIN CIFATTURE f ON f.IDFATT = d.IDFATT "
                        "WHERE f.NUMFAT = ?"),
                      {number}),
                  S(c.withholding));
    }
}

// A body of a seller of the given VAT number, name and seat.
QJsonObject FromSeller(const QString& number, const QString& vat, const QString& company, const QString& fiscal = QString())
{
    // A body with the seat, telephone and e-mail that a new creditor needs. Positions 29 to 34 are
    // street, number, postcode, town, province and country, 35 the telephone and 37 the e-mail;
    // the tests replace single ones to build their cases.
    QJsonObject b = Body(number, {{QStringLiteral("22,00"), QString(), QStringLiteral("100,00"), QStringLiteral("22,00")}}, vat);
    QJsonArray v = b.value(QStringLiteral("invoice")).toArray();
    v[3] = fiscal;
    v[4] = company;
    v[29] = QStringLiteral("Via Roma");
    v[30] = QStringLiteral("12");
    v[31] = QStringLiteral("39100");
    v[32] = QStringLiteral("Bolzano");
    v[33] = QStringLiteral("BZ");
    v[34] = QStringLiteral("IT");
    v[35] = QStringLiteral("0471 123456");
    v[37] = QStringLiteral("amministrazione@nuovo.example");
    b.insert(QStringLiteral("invoice"), v);
    return b;
}

// A seller not yet among the creditors is made one from the file, once, and found again by its VAT
// number in the next file; one the register refuses leaves its invoice without creditor, said why.
TEST_F(InvoiceXmlDb, ANewSellerIsMadeACreditorOnceAndFoundAgain)
{
    const qint64 before = count(S("SELECT COUNT(*) FROM CFANAGRCREDDEB"));
    // Both bodies are of the same new seller, so the second must find the creditor that the first
    // made within the same import.
    CallResult r = import(S("IT09182736455_00001"), {FromSeller(S("N-1"), S("09182736455"), S("Nuovo Fornitore Srl")),
                                                      FromSeller(S("N-2"), S("09182736455"), S("Nuovo Fornitore Srl"))});
    ASSERT_EQ(r.result, 500) << r.errDiag.toStdString();
    // One creditor was added, so the highest key is taken as the new one; the checks on its fields
    // below would fail if it were another.
    const QString made = value(S("SELECT MAX(IDCREDDEB) FROM CFANAGRCREDDEB"));
    // One message although the file has two invoices of the seller: the creditor is announced when
    // it is made and not for every invoice that uses it.
    EXPECT_EQ(r.warning, S("Creato il creditore Nuovo Fornitore Srl, P.IVA IT09182736455, codice %1.").arg(made));
    // a warning's box has no "Dettagli": all of it must stand before the part the box hides
    EXPECT_EQ(SplitMessageText(r.warning, QString()).details, QString());
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM CFANAGRCREDDEB")), before + 1);
    // Street and number are two values in the file and one column in the register, joined with a
    // comma: "Via Roma" and "12" give "Via Roma, 12".
    EXPECT_EQ(row(S("SELECT FLCREDDEB, FLTIPOSOGG, DENOMINAZIONE, PARTIVA, INDIRIZZO, CODCAP, TELEFONO, EMAIL, INDATTIVO FROM CFANAGRCREDDEB "
                    "WHERE IDCREDDEB = ?"),
                  {made}),
              S("C G Nuovo Fornitore Srl 09182736455 Via Roma, 12 39100 0471 123456 amministrazione@nuovo.example S"));
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM CIFATTURE WHERE NUMFAT IN ('N-1', 'N-2') AND IDCREDDEB = ?"), {made}), S("2"));

    // The company is spelled differently from the first file. It is found all the same, so the
    // name has no part in the search, and no message is given because nothing was made.
    r = import(S("IT09182736455_00002"), {FromSeller(S("N-3"), S("09182736455"), S("Nuovo Fornitore S.r.l."))});
    ASSERT_EQ(r.result, 1) << r.errDiag.toStdString() << r.warning.toStdString();
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM CFANAGRCREDDEB")), before + 1);
    EXPECT_EQ(value(S("SELECT IDCREDDEB FROM CIFATTURE WHERE NUMFAT = 'N-3'")), made);

    // the booked invoice is registered with its creditor as the form registers it
    const QString id = value(S("SELECT IDFATT FROM CIFATTURE WHERE NUMFAT = 'N-3'"));
    // The order is that of the form: lock, load the working copy, confirm. The confirmation works
    // on the loaded copy, and a creditor made by the import must pass its checks like one entered
    // by hand.
    EXPECT_EQ(lockInvoice(id).result, 1);
    ASSERT_EQ(load(id).result, 1);
    const CallResult registered = confirm(id, {{S("IDCREDDEB"), made}, {S("NUMFAT"), S("N-3")}, {S("DTAFAT"), S("05/03/2026")}});
    EXPECT_EQ(registered.result, 1) << registered.errDiag.toStdString();

    // a VAT number the register refuses: the invoice is booked, without creditor, and the reason said
    r = import(S("IT09182736450_00001"), {FromSeller(S("N-9"), S("09182736450"), S("Altro Srl"))});
    // The last digit of an Italian VAT number is a check digit. For 0918273645 the digits in odd
    // places add up to 10 and the doubled ones to 25, so the digit that completes 35 to a multiple
    // of ten is 5, as in the number used above; here it is 0.
    ASSERT_EQ(r.result, 500) << r.errDiag.toStdString();
    EXPECT_TRUE(r.warning.startsWith(S("Altro Srl, P.IVA IT09182736450, non è tra i creditori e non è stato possibile crearlo: "))) << r.warning.toStdString();
    EXPECT_EQ(SplitMessageText(r.warning, QString()).details, QString());
    // The invoice is kept with a null creditor instead of being lost, so someone can assign one
    // later.
    EXPECT_EQ(value(S("SELECT IDCREDDEB FROM CIFATTURE WHERE NUMFAT = 'N-9'")), S("<null>"));
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM CFANAGRCREDDEB")), before + 1);
}

// Two users import at the same moment two files of one seller not yet among the creditors: one
// creditor is made, and both invoices are its.
TEST_F(InvoiceXmlDb, TwoFilesOfOneNewSellerImportedAtOnceMakeOneCreditor)
{
    // The number of creditors before the race; afterwards it may have grown by one, whichever call
    // comes first.
    const qint64 before = count(S("SELECT COUNT(*) FROM CFANAGRCREDDEB"));
    std::vector<corvan::testing::RacingCall> calls;
    // Each call has its own session, file name and invoice number, so the seller is the one thing
    // the two compete for. Protocol number and date are left empty.
    for (int n = 1; n <= 2; ++n)
        calls.push_back({S("pkIVAFattAliqRit"), S("fnImportaFileXml"),
                         {S("./ricevute"), S("IT09182736455_0070%1").arg(n), QString(), QString(), QString::fromLatin1(QByteArray("<x/>\r\n").toBase64()),
                          Plan(Addressed({FromSeller(S("R-%1").arg(n), S("09182736455"), S("Nuovo Fornitore Srl"))})),
                          QString::number(body->openSession()), S("?"), S("?")}});
    QStringList said;
    for (const CallResult& r : corvan::testing::RaceCalls(*body, calls)) {
        // At least 1 allows for both outcomes: 500 for the call that made the creditor and says
        // so, 1 for the one that found it.
        EXPECT_GE(r.result, 1) << r.errDiag.toStdString();
        if (!r.warning.isEmpty())
            said << r.warning;
    }
    // one of them made it and said so, the other found it
    ASSERT_EQ(said.size(), 1) << said.join(S("|")).toStdString();
    EXPECT_TRUE(said.first().startsWith(S("Creato il creditore Nuovo Fornitore Srl"))) << said.first().toStdString();
    // A search followed by an insert without protection between the two would let both calls find
    // nothing and each add a creditor; the count would then be two more.
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM CFANAGRCREDDEB")), before + 1);
    EXPECT_EQ(count(S("SELECT COUNT(DISTINCT IDCREDDEB) FROM CIFATTURE WHERE NUMFAT IN ('R-1', 'R-2') AND IDCREDDEB IS NOT NULL")), 1);
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM CIFATTURE WHERE NUMFAT IN ('R-1', 'R-2')")), 2);
}

// A new seller is made a creditor with what the register can take of it, in its own country: an
// e-mail address the register cannot hold is left out and said; a foreign seller is not the
// Italian creditor of the same code and keeps its nation; a town is found by its name when its
// postcode is not the one stored, within the province the file names, and two of one name are said.
TEST_F(InvoiceXmlDb, ASellerIsMadeACreditorInItsCountryWithWhatTheRegisterTakes)
{
    // the Italian creditor of the code the German seller shares
    ASSERT_EQ(import(S("IT02780790107_00001"), { FromSeller(S("I-1"), S("02780790107"), S("Italiana Srl")) })
                  .result,
        500);
    // Kept for the whole test: every later seller is compared with it, and at the end it must
    // still be the one found for its own country.
    const QString italian = value(S("SELECT IDCREDDEB FROM CIFATTURE WHERE NUMFAT = 'I-1'"));
    ASSERT_NE(italian, S("<null>"));
    const QString mail = S("ufficio.amministrazione.contabilita.fornitori@nuovo.example.it");
    // Guards the test itself: if the address were shortened to 50 characters or fewer, it would
    // fit and the case would no longer show what it claims.
    ASSERT_GT(mail.size(), 50);
    // The expected creditor is one text of five columns, with "<null>" where the register was
    // given nothing. What could not be taken is left null and explained in the message, while the
    // rest is stored: a town that is not found still leaves its postcode on the creditor.
    const struct {
        const char* what;
        const char* vat;
        std::function<void(QJsonArray&)> change;
        const char* creditor; // FLESTERO IDRNAZIONEFISC EMAIL DESCITTA CODCAP
        const char* left; // what the import says after making it, empty for nothing
    } cases[] = {
        { "an e-mail address longer than the register's", "09182736018", [&](QJsonArray& v) { v[37] = mail; },
            "N <null> <null> BOLZANO 39100",
            "l'indirizzo e-mail ufficio.amministrazione.contabilita.fornitori@nuovo.example.it non entra nel "
            "registro dei creditori, che ne accetta "
            "uno valido di al più 50 caratteri: il creditore è creato senza." },
        { "a German seller of an Italian creditor's code", "02780790107",
            [](QJsonArray& v) {
                // Two countries are changed: position 1, that of the VAT number, and position 34,
                // that of the seat. The code stays the one of the Italian creditor, so only the
                // country can tell the two apart.
                v[1] = S("DE");
                v[29] = S("Hauptstraße");
                v[31] = S("80331");
                v[32] = S("München");
                v[33] = QString();
                v[34] = S("DE");
            },
            "S 1112 amministrazione@nuovo.example <null> 80331",
            "il comune München non è tra i comuni dell'anagrafica: il creditore è creato senza comune di residenza." },
        { "a town the register does not hold", "09182736059",
            [](QJsonArray& v) {
                // A second foreign country, whose nation key must differ from the German one: the
                // nation comes from the file and is not one fixed value for all foreigners.
                v[1] = S("FR");
                v[31] = S("75001");
                v[32] = S("Paris");
                v[33] = QString();
                v[34] = S("FR");
            },
            "S 1110 amministrazione@nuovo.example <null> 75001",
            "il comune Paris non è tra i comuni dell'anagrafica: il creditore è creato senza comune di residenza." },
        { "Milan at a postcode the register does not hold", "09182736067",
            [](QJsonArray& v) {
                // No stored town has this postcode, so the name decides, within province MI. The
                // creditor keeps the postcode of the file, 20199, and not the one stored with the
                // town.
                v[31] = S("20199");
                v[32] = S("Milano");
                v[33] = S("MI");
            },
            "N <null> amministrazione@nuovo.example MILANO 20199", "" },
        { "a postcode of its town other than the stored one", "09182736026",
            [](QJsonArray& v) { v[31] = S("39121"); }, "N <null> amministrazione@nuovo.example BOLZANO 39121",
            "" },
        { "a town of two provinces, the province named", "09182736034",
            [](QJsonArray& v) {
                // Two towns are called Castro; the province LE leaves one, so the town is set and
                // nothing more is said.
                v[31] = S("73039");
                v[32] = S("Castro");
                v[33] = S("LE");
            },
            "N <null> amministrazione@nuovo.example CASTRO 73039", "" },
        { "a town of two provinces, none named", "09182736042",
            [](QJsonArray& v) {
                // The same name and postcode without the province leave two candidates. The import
                // does not pick one: the town stays null and the message gives their number.
                v[31] = S("73039");
                v[32] = S("Castro");
                v[33] = QString();
            },
            "N <null> amministrazione@nuovo.example <null> 73039",
            "i comuni di nome Castro sono 2 e il file non dice quale: il creditore è creato senza comune di "
            "residenza." },
    };
    // Numbers the invoices, sellers and files together. The German seller is the second case, so
    // it is V-11 and "Venditore 11 Srl", names used again after the loop; the order of the first
    // two cases must therefore stay.
    int n = 10;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QJsonObject b = FromSeller(S("V-%1").arg(n), S(c.vat), S("Venditore %1 Srl").arg(n));
        QJsonArray v = b.value(S("invoice")).toArray();
        c.change(v);
        b.insert(S("invoice"), v);
        const QString country = v.at(1).toString();
        // The counter moves on here, so the text further down uses n - 1 for the seller of this
        // round.
        const QString file = S("%1%2_000%3").arg(country, S(c.vat)).arg(n++);
        const CallResult r = import(file, { b });
        // 500 in every case, since a creditor is made each time and this alone is a message.
        ASSERT_EQ(r.result, 500) << r.errDiag.toStdString();
        const QString party = value(
            S("SELECT IDCREDDEB FROM CIFATTURE WHERE NUMFAT = ?"), { b.value(S("number")).toString() });
        ASSERT_NE(party, S("<null>")) << r.warning.toStdString();
        EXPECT_NE(party, italian) << "a seller of another country is another creditor";
        const QString who = S("%1, P.IVA %2%3").arg(S("Venditore %1 Srl").arg(n - 1), country, S(c.vat));
        // The whole message is composed and compared. Its first line announces the creditor and
        // its key; a second line, beginning with the seller again, follows only when something was
        // left out.
        QString said = S("Creato il creditore %1, codice %2.").arg(who, party);
        if (*c.left)
            said += S("\n") + who + S(": ") + S(c.left);
        EXPECT_EQ(r.warning, said);
        // The town is joined from the left, so a creditor without one still gives a row, with
        // "<null>" in its place.
        EXPECT_EQ(
            row(S("SELECT a.FLESTERO, a.IDRNAZIONEFISC, a.EMAIL, t.DESCITTA, a.CODCAP FROM CFANAGRCREDDEB a "
                  "LEFT JOIN CPCITTA t ON t.IDRCITTA = a.IDRCITTARES WHERE a.IDCREDDEB = ?"),
                { party }),
            S(c.creditor));
    }
    // the next file of the German seller finds it, and the Italian one keeps its own
    const QString german = value(S("SELECT IDCREDDEB FROM CIFATTURE WHERE NUMFAT = 'V-11'"));
    QJsonObject again = FromSeller(S("V-99"), S("02780790107"), S("Venditore 11 Srl"));
    QJsonArray v = again.value(S("invoice")).toArray();
    // Only the country of the VAT number is set to DE here and the seat stays the Italian one of
    // the helper. The German creditor must be found all the same, so the search goes by that
    // country and the code.
    v[1] = S("DE");
    again.insert(S("invoice"), v);
    const CallResult r = import(S("DE02780790107_00099"), { again });
    ASSERT_EQ(r.result, 1) << r.errDiag.toStdString() << r.warning.toStdString();
    EXPECT_EQ(value(S("SELECT IDCREDDEB FROM CIFATTURE WHERE NUMFAT = 'V-99'")), german);
    // Result 1 means no message, so the Italian creditor was found and not made a second time,
    // although a German one now shares its code.
    ASSERT_EQ(import(S("IT02780790107_00002"), { FromSeller(S("I-2"), S("02780790107"), S("Italiana Srl")) })
                  .result,
        1);
    EXPECT_EQ(value(S("SELECT IDCREDDEB FROM CIFATTURE WHERE NUMFAT = 'I-2'")), italian);
}

// The dates of the schema may carry a time zone: the date part is booked; a date that is none is
// refused naming the element as the file calls it, and nothing of the file is booked.
TEST_F(InvoiceXmlDb, ZonedDatesAreBookedWithTheirDatePart)
{
    QJsonObject b = Body(S("Z-1"), {{S("22,00"), S(""), S("100,00"), S("22,00")}});
    QJsonArray v = b.value(S("invoice")).toArray();
    // The document date has an offset, the due date a Z and the date of the reference a negative
    // offset, whose hyphen looks like one more part of the date. The expected days are those
    // written: no offset is converted.
    v[9] = S("2014-12-18+01:00");
    v[19] = S("2015-01-31Z");
    b.insert(S("invoice"), v);
    b.insert(S("references"), QJsonArray{QJsonArray{S("DatiContratto"), S("C-1"), S("2014-12-01-05:00"), QString(), QString()}});
    const CallResult r = import(S("IT01234567897_00501"), {b});
    ASSERT_EQ(r.result, 1) << r.errDiag.toStdString() << r.warning.toStdString();
    // Three dates of ten characters and two blanks make 32, so whatever the last column shows
    // after its date is cut off.
    EXPECT_EQ(row(S("SELECT f.DTAFAT, f.DTASCAD, c.DTADOCRIF FROM CIFATTURE f JOIN CIFATTCIGCUP c ON c.IDFATT = f.IDFATT WHERE f.NUMFAT = 'Z-1'")).left(32),
              S("2014-12-18 2015-01-31 2014-12-01"));

    // The first is well formed but no day of the calendar. The second has a zone behind a
    // day/month/year date, a form that is accepted without a zone in the other bodies of these
    // tests. The index is the position overwritten, and the message must name the element that
    // belongs to it.
    const struct {
        int at;
        const char* value;
        const char* message;
    } bad[] = {{9, "2014-02-30", "Z-2 - IT01234567897_00502: data non valida in DatiGeneraliDocumento/Data: 2014-02-30"},
               {19, "31/12/2014+01:00", "Z-2 - IT01234567897_00502: data non valida in DettaglioPagamento/DataScadenzaPagamento: 31/12/2014+01:00"}};
    for (const auto& c : bad) {
        SCOPED_TRACE(c.value);
        QJsonObject w = Body(S("Z-2"), {{S("22,00"), S(""), S("100,00"), S("22,00")}});
        QJsonArray values = w.value(S("invoice")).toArray();
        values[c.at] = S(c.value);
        w.insert(S("invoice"), values);
        // Both cases use the same file name. The second can be judged on its date only because the
        // first refusal left no file row; otherwise the answer would be that the file is already
        // imported.
        const CallResult refused = import(S("IT01234567897_00502"), {w});
        EXPECT_EQ(refused.result, 0);
        EXPECT_EQ(refused.errDiag, S(c.message));
        EXPECT_EQ(count(S("SELECT COUNT(*) FROM CIFATTURE WHERE NUMFAT = 'Z-2'")), 0);
    }
}

// What the file says that the body cannot book as it stands is said among the import's messages: a
// payment method it does not know, a total off its summaries, a note whose invoice is not booked; a
// note whose invoice is booked goes with it.
TEST_F(InvoiceXmlDb, TheImportWarnsOfWhatItCannotBookAndLinksANoteToItsInvoice)
{
    // The invoice that one of the notes below refers to, by its number and the date every body
    // has, 05/03/2026.
    ASSERT_EQ(import(S("IT01234567897_00601"), {Body(S("F-1"), {{S("22,00"), S(""), S("100,00"), S("22,00")}})}).result, 1);
    // Takes the body by value, changes the values through the given function and puts them back,
    // since value() returns a copy. The list of referred invoices is added only when there is one,
    // so a note without it lacks the key altogether.
    const auto with = [](QJsonObject b, const std::function<void(QJsonArray&)>& change, const QJsonArray& linked = {}) {
        QJsonArray v = b.value(S("invoice")).toArray();
        change(v);
        b.insert(S("invoice"), v);
        if (!linked.isEmpty())
            b.insert(S("linked"), linked);
        return b;
    };
    // The summaries add up to 12,20, the figure against which the totals below are measured.
    const QList<QStringList> rate{{S("22,00"), S(""), S("10,00"), S("2,20")}};
    // A total of 12,22 is two cents off and is reported, 12,21 is one cent off and passes as
    // rounding. With the stamp duty, 14,20 less 2,00 is again 12,20, so nothing is said.
    const struct {
        const char* name;
        QJsonObject body;
        const char* warning; // empty: none
        const char* linkedTo;
    } cases[] = {
        { "an unknown payment method", with(Body(S("F-2"), rate), [](QJsonArray& v) { v[22] = S("MP11"); }),
            "F-2 - IT01234567897_00610: la modalità di pagamento MP11 non è tra quelle della fattura "
            "elettronica note all'ente: la fattura è registrata senza.",
            "" },
        { "a total off its summaries", with(Body(S("F-3"), rate), [](QJsonArray& v) { v[11] = S("12,22"); }),
            "F-3 - IT01234567897_00611: l'ImportoTotaleDocumento 12,22 differisce dalla somma dei riepiloghi "
            "IVA 12,20.",
            "" },
        { "a cent of rounding", with(Body(S("F-4"), rate), [](QJsonArray& v) { v[11] = S("12,21"); }), "",
            "" },
        { "the stamp duty in the total",
            with(Body(S("F-5"), rate),
                [](QJsonArray& v) {
                    // Total and stamp duty are changed together; the total alone would be 2,00 off
                    // the summaries and give the warning.
                    v[11] = S("14,20");
                    v[38] = S("2,00");
                }),
            "", "" },
        { "a debit note of a booked invoice",
            with(
                Body(S("F-6"), rate), [](QJsonArray& v) { v[8] = S("TD05"); },
                QJsonArray { QJsonValue(QJsonArray { S("F-1"), S("05/03/2026") }) }),
            "", "F-1" },
        { "a debit note of an invoice not booked",
            with(
                Body(S("F-7"), rate), [](QJsonArray& v) { v[8] = S("TD05"); },
                QJsonArray { QJsonValue(QJsonArray { S("F-99"), QString() }) }),
            "F-7 - IT01234567897_00615: la fattura F-99 a cui la nota si riferisce non è tra quelle "
            "registrate del fornitore: la nota è registrata senza.",
            "" },
        { "a debit note that names no invoice",
            with(Body(S("F-9"), rate), [](QJsonArray& v) { v[8] = S("TD05"); }),
            "F-9 - IT01234567897_00616: la nota di debito non indica la fattura a cui si riferisce, che la "
            "registrazione richiede: la nota è registrata senza.",
            "" },
    };
    // The file numbers start at 00610 and follow the order of the cases. The expected warnings
    // contain them, so a case added before the last one shifts the names written there.
    int n = 10;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CallResult r = import(S("IT01234567897_006%1").arg(n++), {c.body});
        ASSERT_EQ(r.result, *c.warning ? 500 : 1) << r.errDiag.toStdString() << r.warning.toStdString();
        // Compared whole and also when empty, so a case that expects no warning fails on any
        // message.
        EXPECT_EQ(r.warning, S(c.warning));
        const QString number = c.body.value(S("number")).toString();
        EXPECT_EQ(value(S("SELECT COUNT(*) FROM CIFATTURE WHERE NUMFAT = ?"), {number}), S("1"));
        // The join from the left keeps the row of an invoice without a link, which then gives
        // "<null>"; with an inner join it could not be told from an invoice that was not booked.
        EXPECT_EQ(value(S("SELECT l.NUMFAT FROM CIFATTURE f LEFT JOIN CIFATTURE l ON l.IDFATT = f.IDFATTCRED WHERE f.NUMFAT = ?"), {number}),
                  *c.linkedTo ? S(c.linkedTo) : S("<null>"));
    }
    // The row with the payment data is still there and only the code is missing: the dash comes
    // from a null code, while a missing row would give another result.
    EXPECT_EQ(value(S("SELECT COALESCE(p.CODMODPAGXML, '-') FROM CIFATTPAGXML p JOIN CIFATTURE f ON f.IDFATT = p.IDFATT WHERE f.NUMFAT = 'F-2'")), S("-"));

    // two summaries of one rate (two laws cited) are one VAT row of their sums
    const CallResult twice = import(S("IT01234567897_00620"), {Body(S("F-8"), {{S("22,00"), S(""), S("10,00"), S("2,20")}, {S("22,00"), S(""), S("5,00"), S("1,10")}})});
    ASSERT_EQ(twice.result, 1) << twice.errDiag.toStdString() << twice.warning.toStdString();
    // One row with 10,00 + 5,00 = 1500 cents of taxable and 2,20 + 1,10 = 330 of tax. Two rows
    // would break the rule of one line per rate that the working copies keep.
    EXPECT_EQ(row(S("SELECT COUNT(*), SUM(a.IMPONIBILE), SUM(a.IMPOSTA) FROM CIFATTALIQ a JOIN CIFATTURE f ON f.IDFATT = a.IDFATT WHERE f.NUMFAT = 'F-8'")),
              S("1 1500 330"));
}

// Needs no database, so it is a plain test without the fixture: both functions work on the text
// alone.
TEST(InvoiceXmlText, LinesKeepTheirEndsAndLatinTextsSpellOutWhatTheSchemaRefuses)
{
    // Holds the three line ends, CR LF, LF and CR alone, and a last line without any. CR LF must
    // count as one end, or an empty line would appear between the two characters.
    const QString text = QStringLiteral("a\r\nb\nc\rd");
    EXPECT_EQ(invoices::SplitKeepingLineEnds(text), (QStringList{QStringLiteral("a\r\n"), QStringLiteral("b\n"), QStringLiteral("c\r"), QStringLiteral("d")}));
    // The rule on which the stored texts rest: the parts joined without a separator are the text
    // again, so nothing has to be remembered about how each line ended.
    EXPECT_EQ(invoices::SplitKeepingLineEnds(text).join(QString()), text);
    EXPECT_TRUE(invoices::SplitKeepingLineEnds(QString()).isEmpty());
    // The euro sign grows into three letters and the ellipsis into three points, quotes and dashes
    // become their plain forms, and CR LF becomes one blank and not two. Accented letters stay, a
    // character without a Latin form becomes one question mark, and what exceeds the given length
    // is cut.
    const struct {
        const char *in, *out;
        int length;
    } cases[] = {
        {"Caffè 10 € al kg", "Caffè 10 EUR al kg", 100},
        {"“citato” – punto…", "\"citato\" - punto...", 100},
        {"riga\r\nnuova\tcolonna", "riga nuova colonna", 100},
        {"abcdef", "abc", 3},
        {"日本", "??", 10},
    };
    for (const auto& c : cases)
        EXPECT_EQ(invoices::LatinText(QString::fromUtf8(c.in), c.length), QString::fromUtf8(c.out)) << c.in;
}

} // namespace
