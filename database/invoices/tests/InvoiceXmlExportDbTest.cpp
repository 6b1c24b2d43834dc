// The electronic invoice of a sale: every kind of the body's sales, saved through the stored
// functions as the form saves them, is composed valid for the official FatturaPA 1.2.2 schema (the
// program's own check, and xmllint's on the file as the client writes it); a document the schema
// refuses is not staged and the refusal names the element and the invoice; a sale the schema could
// not carry is refused when it is saved, naming the field.

#include "corvan_paths.h"
#include "database/engine/Schema.h"
#include "database/invoices/FatturaPaSchema.h"
#include "database/invoices/InvoiceSchema.h"
#include "database/invoices/tests/InvoicesDbFixture.h"
#include "database/invoices/tests/XmllintCheck.h"
#include "database/treasury/TreasuryDatabase.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <functional>

using namespace corvan;
using namespace corvan::db;
using namespace corvan::db::testing;

namespace {

// The path is built from the source directory fixed at build time, so the tests need the source
// tree with its schema folder present when they run, not just the built binary.
QString Schemas() { return QDir(CorvanPath(CORVAN_SOURCE_DIR)).filePath(QStringLiteral("invoices/schemas")); }

// The map goes from a file name to its bytes. An empty answer means that xmllint accepted the
// files, so the tests compare with QString() for valid and for refused documents alike.
QString Xmllint(const QMap<QString, QByteArray>& files) { return XmllintVerdict(Schemas(), files); }

// Prepares what an electronic sale needs beyond the plain invoice fixture: the sender's data in
// the options, a complete address and VAT number for the buyer, and a withholding type. Tests then
// call sale() to save through the working copies and exportSale() to compose the document and read
// it back from the staging table.
class InvoiceXmlExportDb : public InvoicesDb {
protected:
    static void SetUpTestSuite()
    {
        InvoicesDb::SetUpTestSuite();
        RegisterTreasuryDatabase();
    }
    void SetUp() override
    {
        InvoicesDb::SetUp();
        // These options describe the body that issues the invoice. Deleting by the upper-cased
        // name first leaves one row for each, whatever the case of the name an earlier row was
        // stored with.
        for (const auto& [name, text] : {std::pair{"PARTIVAENTE", "00389240219"}, std::pair{"CODFISCENTE", "00389240219"},
                                         std::pair{"TIPENTE", "Comune di"}, std::pair{"NOMENTE", "Città di Prova"},
                                         std::pair{"INDENTE", "Piazza del Municipio 1 - 39100 Bolzano (BZ)"}}) {
            sql().exec(S("DELETE FROM CFOPZIONI WHERE UPPER(DESOPZIONE) = ?"), {S(name)});
            sql().exec(S("INSERT INTO CFOPZIONI (DESOPZIONE, OPZIONE, FLOMOGEN, FLVISIBIL) VALUES (?, ?, 0, 1)"), {S(name), S(text)});
        }
        // The buyer is `subject`, the party that the confirmation takes by default, so a sale that
        // names no other party gets this address. The city is simply the one with the lowest key,
        // since the tests do not look at which it is.
        sql().exec(S("UPDATE CFANAGRCREDDEB SET INDIRIZZO = 'Via Verdi 3', CODCAP = '39100', PARTIVA = '01234567890', "
                     "IDRCITTARES = (SELECT MIN(IDRCITTA) FROM CPCITTA) WHERE IDCREDDEB = ?"),
                   {subject.toLongLong()});
        // a withholding type of 20 %
        insert(S("CFTIPIRITENUTE"), {{S("IDTIPORIT"), 72}, {S("CODTIPORIT"), S("X72")}, {S("DESTIPORIT"), S("Ritenuta d'acconto")},
                                     {S("PERCASS"), S("100")}, {S("PERCRIT"), S("20")}});
    }
    // A new runner at each call, but on the body's own connection, so what a test changes with
    // direct SQL is seen by the stored functions it calls next.
    SqlRunner sql() { return SqlRunner(body->connection()); }

    // A sale of the section "VEN" saved as the form saves it: its VAT lines (rate, taxable), what
    // `more` writes into the working copies, then the confirmation with `fields`.
    CallResult sale(const QString& id, QMap<QString, QString> fields, const QList<std::pair<const char*, const char*>>& lines,
                    const std::function<void(const QString&)>& more = {})
    {
        // The working copies must be loaded before lines can be written into them. The checks in
        // this helper are EXPECT because a gtest ASSERT cannot be used in a function that returns
        // a value; the caller judges the result of the confirmation.
        EXPECT_EQ(load(id).result, 1);
        for (const auto& [rate, taxable] : lines)
            EXPECT_EQ(rateLine(id, rate, taxable).result, 1);
        // Extra rows such as withholdings, references or articles have to be in the working copies
        // before the confirmation, which is what turns them into the stored invoice.
        if (more)
            more(id);
        // Turns the fixture's purchase defaults into a sale of section 2 with document type 2, but
        // only where the case is silent: a credit note that passes IDTIPDOC 7 keeps 7 and still
        // gets V and section 2.
        for (const auto& [name, v] : {std::pair{"FLACQVEN", "V"}, std::pair{"IDSEZIVA", "2"}, std::pair{"IDTIPDOC", "2"}})
            if (!fields.contains(S(name)))
                fields.insert(S(name), S(v));
        return confirm(id, fields);
    }
    // The export under the form's lock: Result, and the document as the client writes it.
    CallResult exportSale(const QString& id, QByteArray* file = nullptr)
    {
        // The export runs on an invoice this session has locked, as in the form, so the lock comes
        // first.
        EXPECT_EQ(lockInvoice(id).result, 1);
        // Outputs are read back at the position of their "?" among the arguments, so
        // values.value(4) is the first of the two here, which the tests use as the name of the
        // file.
        const CallResult r = rates("fnExpXmlFattV", {id, S("/srv/fatture"), QString(), kSes, S("?"), S("?")});
        QString text;
        // A staged row holds its text in two columns that are joined without a separator, and the
        // row order is the document order. Nothing is deleted here, so tests with several exports
        // in one session rely on each export replacing the rows of the one before.
        QSqlQuery q = sql().query(S("SELECT TRACCIATO, TRACCIATO1 FROM CTTRACCIATI WHERE INDTRAC = 'XV' AND CODSES = ? ORDER BY NUM, NUMDETT, CODORD"),
                                  {body->sessionCode()});
        while (q.next())
            text += q.value(0).toString() + q.value(1).toString() + S("\r\n");
        // The schema checks work on bytes, so the text is encoded as UTF-8 here, once, and the
        // same bytes go to both checkers.
        if (file)
            *file = text.toUtf8();
        return r;
    }
};

// Each case is saved, exported, searched for the fragments that are typical of its kind and
// checked by the program. The files are then given together to xmllint, so one process run covers
// the whole table.
TEST_F(InvoiceXmlExportDb, EverySaleKindIsComposedValidForTheOfficialSchema)
{
    // The key is taken outside the table because the credit and the debit note name it in
    // IDFATTCRED. The first case has to stay first: it stores this invoice before the notes refer
    // to it.
    const QString invoice = newKey();
    // Withholds 20 % of a taxable 100,00, that is 20,00. The invoice total is 122.00, so the
    // payment expected in the document is 122.00 - 20.00 = 102.00.
    const auto withholding = [this](const QString& id) {
        EXPECT_EQ(rates("fnCIDettRitTmpIns", {id, S("72"), S("100,00"), S("20,00"), S("100,00"), S("0"), S("0"), S("0"), S("0"), kSes}).result, 1);
    };
    const auto reference = [this](const QString& id) {
        EXPECT_EQ(rates("fnCIFattCigCupTmpIns", {id, S("2"), S("Rep. 12/2026"), S("15/01/2026"), S("Z1A2B3C4D5"), S("J41B21000010001"), kSes}).result, 1);
    };
    // Amounts go in with a decimal comma and come out with a point. The credit note is entered as
    // -50,00, which at 22 % gives a tax of 11 and a total of 61, all expected without the sign. A
    // recipient code of 6 characters selects FPA12 and one of 7 selects FPR12; with no code the
    // document carries seven zeros. Rate code 104 is an exemption and comes out as nature N4.
    const struct {
        const char* name;
        QString id;
        QMap<QString, QString> fields;
        QList<std::pair<const char*, const char*>> lines;
        std::function<void(const QString&)> more;
        QStringList expected;
    } cases[] = {
        {"TD01 to an office of the public administration, by bank transfer", invoice,
         {{S("NUMFAT"), S("2026/12-A")}, {S("CODUFFIPA"), S("UFABCD")}, {S("IDMODALITAPAG"), S("1")}, {S("NOTE"), S("Servizio mensa – 5 € a pasto")}},
         {{"22", "100,00"}}, reference,
         {S("versione=\"FPA12\""), S("<CodiceDestinatario>UFABCD</CodiceDestinatario>"), S("<TipoDocumento>TD01</TipoDocumento>"),
          S("<Numero>2026/12-A</Numero>"), S("<ModalitaPagamento>MP05</ModalitaPagamento>"), S("<ImportoTotaleDocumento>122.00</ImportoTotaleDocumento>"),
          S("<Causale>Servizio mensa - 5 EUR a pasto</Causale>"), S("<IdDocumento>Rep. 12/2026</IdDocumento>"), S("<CodiceCIG>Z1A2B3C4D5</CodiceCIG>")}},
        {"TD04 credit note: the standard's positive amounts", newKey(),
         {{S("IDTIPDOC"), S("7")}, {S("IDFATTCRED"), invoice}, {S("NUMFAT"), S("NC 1")}}, {{"22", "-50,00"}}, {},
         {S("<TipoDocumento>TD04</TipoDocumento>"), S("<ImportoTotaleDocumento>61.00</ImportoTotaleDocumento>"),
          S("<ImponibileImporto>50.00</ImponibileImporto>"), S("<Imposta>11.00</Imposta>"), S("<PrezzoTotale>50.00</PrezzoTotale>")}},
        {"TD05 debit note, exempt with stamp duty", newKey(),
         {{S("IDTIPDOC"), S("6")}, {S("IDFATTCRED"), invoice}, {S("IMPBOLLO"), S("2,00")}}, {{"104", "80,00"}}, {},
         {S("<TipoDocumento>TD05</TipoDocumento>"), S("<Natura>N4</Natura>"), S("<ImportoBollo>2.00</ImportoBollo>")}},
        {"TD24 deferred invoice", newKey(), {{S("IDTIPDOC"), S("8")}}, {{"10", "40,00"}}, {}, {S("<TipoDocumento>TD24</TipoDocumento>")}},
        {"PagoPA (MP23) to a private party's recipient code of 7 characters", newKey(),
         {{S("IDMODALITAPAG"), S("3")}, {S("CODUFFIPA"), S("ABC1234")}}, {{"22", "10,00"}}, {},
         {S("versione=\"FPR12\""), S("<CodiceDestinatario>ABC1234</CodiceDestinatario>"), S("<ModalitaPagamento>MP23</ModalitaPagamento>")}},
        {"split payment, no recipient code", newKey(), {{S("FLSPLIT"), S("S")}, {S("IDMODALITAPAG"), S("2")}}, {{"22", "100,00"}}, {},
         {S("<CodiceDestinatario>0000000</CodiceDestinatario>"), S("<EsigibilitaIVA>S</EsigibilitaIVA>"), S("<ModalitaPagamento>MP01</ModalitaPagamento>")}},
        {"withholding: the buyer pays the total less it", newKey(), {{S("IDMODALITAPAG"), S("1")}}, {{"22", "100,00"}}, withholding,
         {S("<DatiRitenuta>"), S("<TipoRitenuta>RT02</TipoRitenuta>"), S("<ImportoRitenuta>20.00</ImportoRitenuta>"),
          S("<AliquotaRitenuta>20.00</AliquotaRitenuta>"), S("<CausalePagamento>ZO</CausalePagamento>"), S("<Ritenuta>SI</Ritenuta>"),
          S("<ImportoPagamento>102.00</ImportoPagamento>")}},
    };
    QMap<QString, QByteArray> files;
    // The ASSERTs end the whole test at the first case that cannot be saved or exported, since
    // later cases may depend on an earlier invoice.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CallResult saved = sale(c.id, c.fields, c.lines, c.more);
        ASSERT_EQ(saved.result, 1) << saved.errDiag.toStdString();
        QByteArray file;
        const CallResult r = exportSale(c.id, &file);
        ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
        const QString text = QString::fromUtf8(file);
        for (const QString& e : c.expected)
            EXPECT_TRUE(text.contains(e)) << e.toStdString() << "\n" << text.toStdString();
        // the program's own check agrees with what it composed
        EXPECT_FALSE(invoices::FatturaPaSchemaFault(file).has_value());
        // Keyed by the name that the export gave the file, so two exports with the same name would
        // overwrite each other here.
        files.insert(r.values.value(4), file);
    }
    // Proves that the names were all different: with a repeated name the map would hold fewer
    // files than there are cases.
    EXPECT_EQ(files.size(), int(std::size(cases)));
    EXPECT_EQ(Xmllint(files), QString());
    // the check is real: a number with a degree sign is refused
    EXPECT_NE(Xmllint({{S("bad"), QByteArray(files.first()).replace("<Numero>", "<Numero>N\xC2\xB0")}}), QString());
}

// For the free functions below, such as Read. Inside the fixture and its tests the static member
// of the same name hides this one.
QString S(const char* s) { return QString::fromUtf8(s); }

// The document read back: its lines (rate or nature, total), its summaries (rate or nature, taxable,
// tax), its total and the invoices it names.
struct ReadBack {
    // Entries are plain strings so that a failed comparison prints them: "22.00:25.00" for a line,
    // "10.00:150.00/15.00" for a summary and "V-4 2026-03-01" for a linked invoice, in document
    // order.
    QStringList lines, summaries, linked;
    QString total;
};
// Goes through the XML once. On entering one of the three blocks it remembers which, collects the
// children by name and, at the block's end, turns them into one entry. Names are compared without
// their namespace prefix.
ReadBack Read(const QByteArray& file)
{
    ReadBack out;
    QXmlStreamReader r(file);
    QMap<QString, QString> at;
    QString open;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            const QString n = r.name().toString();
            if (n == QLatin1String("DettaglioLinee") || n == QLatin1String("DatiRiepilogo") || n == QLatin1String("DatiFattureCollegate")) {
                open = n;
                // Without this a Natura left by the previous block would make the next taxed line
                // look exempt.
                at.clear();
            } else if (n == QLatin1String("ImportoTotaleDocumento")) {
                out.total = r.readElementText();
            } else if (!open.isEmpty()) {
                // readElementText consumes the child up to its closing tag, so the end-element
                // branch sees the end of the block itself. It raises an error on a child with
                // elements of its own, which the check after the loop would report; a block that
                // gains nested elements needs a change here. A repeated child keeps its last
                // value.
                at.insert(n, r.readElementText());
            }
        } else if (r.isEndElement() && r.name().toString() == open) {
            // The nature wins over the rate, so an exempt line reads "N4:12.50" whatever rate the
            // document states beside it.
            const QString rate = at.value(S("Natura")).isEmpty() ? at.value(S("AliquotaIVA")) : at.value(S("Natura"));
            if (open == QLatin1String("DettaglioLinee"))
                out.lines << rate + S(":") + at.value(S("PrezzoTotale"));
            else if (open == QLatin1String("DatiRiepilogo"))
                out.summaries << rate + S(":") + at.value(S("ImponibileImporto")) + S("/") + at.value(S("Imposta"));
            else
                out.linked << at.value(S("IdDocumento")) + S(" ") + at.value(S("Data"));
            open.clear();
        }
    }
    // A broken document also ends the loop, and the entries read until then could look plausible,
    // so the error is checked separately.
    EXPECT_FALSE(r.hasError()) << r.errorString().toStdString();
    return out;
}

// A sale of several rates and articles goes out with every line and every summary, on both engines,
// and the lines of each rate add up to its summary; a note names the invoice it was confirmed against.
TEST_F(InvoiceXmlExportDb, EveryLineAndRateOfASaleGoesOutAndANoteNamesItsInvoice)
{
    // The two articles must be in the price list first, because the invoice lines refer to them by
    // the key that the insert gives them.
    for (const auto& [code, rate, price, description] : {std::tuple{"CART", "22", "12,50", "Carta"}, std::tuple{"LIBR", "10", "50,00", "Libri"}}) {
        const CallResult r = call(S("pkIvaTabBase"), S("fnCIListinoIns"), {S(code), S(description), S(price), S(rate), kSes, S("?")});
        ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
    }
    const QVariant paper = sql().scalar(S("SELECT IDLISTINO FROM CILISTINO WHERE CODART = 'CART'")),
                   books = sql().scalar(S("SELECT IDLISTINO FROM CILISTINO WHERE CODART = 'LIBR'"));
    // Adds 2 x 12,50 = 25,00 at 22 % and 3 x 50,00 = 150,00 at 10 %, then 12,50 exempt. An ASSERT
    // that fails in here leaves just the lambda: the failure is recorded, but the sale is still
    // confirmed with what it has so far.
    const auto articles = [&](const QString& id) {
        for (const auto& [listed, code, price, rate, quantity] :
             {std::tuple{paper.toString(), "CART", "12,50", "22", "2"}, std::tuple{books.toString(), "LIBR", "50,00", "10", "3"}}) {
            const CallResult r = rates("fnCIDettArtIns", {listed, S(code), S("Articolo"), S(price), S(rate), S(quantity), id, kSes, S("?")});
            ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
        }
        // an exempt part without an article
        ASSERT_EQ(rateLine(id, "104", "12,50").result, 1);
    };
    // This local hides the fixture's method of the same name, which is why the calls below are
    // written this->sale.
    const QString sale = newKey();
    // No VAT lines are passed: the rates of the articles have to produce them.
    ASSERT_EQ(this->sale(sale, {{S("NUMFAT"), S("V-3")}}, {}, articles).result, 1);
    QByteArray file;
    CallResult r = exportSale(sale, &file);
    ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
    ReadBack back = Read(file);
    // Lines keep the order in which they were entered, 22 before 10, whereas the summaries below
    // come with 10 first. The comparison covers the order as well as the amounts.
    EXPECT_EQ(back.lines, QStringList({S("22.00:25.00"), S("10.00:150.00"), S("N4:12.50")})) << file.toStdString();
    EXPECT_EQ(back.summaries, QStringList({S("10.00:150.00/15.00"), S("22.00:25.00/5.50"), S("N4:12.50/0.00")})) << file.toStdString();
    // 25.00 + 5.50 at 22 %, 150.00 + 15.00 at 10 % and 12.50 exempt make 208.00.
    EXPECT_EQ(back.total, S("208.00"));
    EXPECT_TRUE(back.linked.isEmpty());
    QMap<QString, QByteArray> files{{r.values.value(4), file}};

    // a sale of two rates without articles: one line for each
    const QString two = newKey();
    // 150.00 + 15.00 of tax + 12.50 exempt make the 177.50 expected below. This invoice is also
    // the one that both notes refer to.
    ASSERT_EQ(this->sale(two, {{S("NUMFAT"), S("V-4")}}, {{"10", "150,00"}, {"104", "12,50"}}).result, 1);
    r = exportSale(two, &file);
    ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
    back = Read(file);
    EXPECT_EQ(back.lines, QStringList({S("10.00:150.00"), S("N4:12.50")}));
    EXPECT_EQ(back.summaries, QStringList({S("10.00:150.00/15.00"), S("N4:12.50/0.00")}));
    EXPECT_EQ(back.total, S("177.50"));
    files.insert(r.values.value(4), file);

    // credit and debit notes confirmed against the sale
    for (const auto& [type, taxable, kind] : {std::tuple{"7", "-50,00", "TD04"}, std::tuple{"6", "20,00", "TD05"}}) {
        SCOPED_TRACE(kind);
        const QString note = newKey();
        // The credit note is entered with a negative taxable and the debit note with a positive
        // one; both pass the key of the sale in IDFATTCRED, from which the export has to find its
        // number and date.
        ASSERT_EQ(this->sale(note, {{S("IDTIPDOC"), S(type)}, {S("IDFATTCRED"), two}, {S("NUMFAT"), S("N-") + S(kind)}}, {{"10", taxable}}).result, 1);
        r = exportSale(note, &file);
        ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
        back = Read(file);
        // The date is the fixture's default 01/03/2026, written in the document as year-month-day.
        EXPECT_EQ(back.linked, QStringList({S("V-4 2026-03-01")})) << file.toStdString();
        files.insert(r.values.value(4), file);
    }
    EXPECT_EQ(Xmllint(files), QString());
}

TEST_F(InvoiceXmlExportDb, ADocumentTheSchemaRefusesIsNotStagedAndTheRefusalNamesTheElementAndTheInvoice)
{
    // `change` runs after the sale is saved and takes the invoice key as its one parameter, so it
    // puts in a value that the save did not see. The second case alters the document type itself,
    // shared by every invoice of that type, so a case added after it would also export TD99.
    const struct {
        const char* name;
        const char* change;
        const char *element, *value, *reason;
    } cases[] = {
        // saved before the rule at the save
        {"a number with a degree sign", "UPDATE CIFATTURE SET NUMFAT = 'N° 7' WHERE IDFATT = ?", "/DatiGeneraliDocumento/Numero (riga", "N° 7",
         ": il valore «N° 7» non ha la forma che lo schema ammette. "},
        {"a document type the schema does not know", "UPDATE CITIPDOC SET TIPDOCXML = 'TD99' WHERE IDTIPDOC = (SELECT IDTIPDOC FROM CIFATTURE WHERE IDFATT = ?)",
         "/DatiGeneraliDocumento/TipoDocumento (riga", "TD99", ": il valore «TD99» non è tra quelli che lo schema ammette. "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString id = newKey();
        ASSERT_EQ(sale(id, {{S("NUMFAT"), S("77")}}, {{"22", "100,00"}}).result, 1);
        sql().exec(S(c.change), {id.toLongLong()});
        // Taken before the export, so that the refusal can be shown to add no row whatever was
        // there already.
        const qint64 files = count(S("SELECT COUNT(*) FROM CIFATXML"));
        const CallResult r = exportSale(id);
        EXPECT_EQ(r.result, 0);
        // Read again from the table because the first case has replaced the 77 it was saved with:
        // the message must show the number as it is now.
        const QString number = value(S("SELECT NUMFAT FROM CIFATTURE WHERE IDFATT = ?"), {id});
        EXPECT_TRUE(r.errDiag.startsWith(S("La fattura n. %1 del 01/03/2026 non rispetta lo schema FatturaPA 1.2.2: elemento /p:FatturaElettronica/").arg(number)))
            << r.errDiag.toStdString();
        EXPECT_NE(r.errDiag.indexOf(S(c.element)), -1) << r.errDiag.toStdString();
        EXPECT_NE(r.errDiag.indexOf(S(c.value)), -1) << r.errDiag.toStdString();
        // the checker's English stays out of the message
        EXPECT_NE(r.errDiag.indexOf(S(c.reason)), -1) << r.errDiag.toStdString();
        EXPECT_EQ(r.errDiag.indexOf(S("not accepted")), -1) << r.errDiag.toStdString();
        EXPECT_TRUE(r.errDiag.endsWith(S("Il file XML non è stato scritto."))) << r.errDiag.toStdString();
        // nothing staged, no file row, no name given to the invoice
        EXPECT_EQ(count(S("SELECT COUNT(*) FROM CTTRACCIATI WHERE INDTRAC = 'XV'")), 0);
        EXPECT_EQ(count(S("SELECT COUNT(*) FROM CIFATXML")), files);
        // The fixture's value() gives a database NULL as the text "<null>", so this tells a
        // missing link from an empty one.
        EXPECT_EQ(value(S("SELECT IDFATXML FROM CIFATTURE WHERE IDFATT = ?"), {id}), S("<null>"));
    }
}

TEST_F(InvoiceXmlExportDb, ASaleTheSchemaCouldNotCarryIsRefusedWhenSavedNamingTheField)
{
    // The %1 is the longest length the field admits, filled in by each case: 20 for the numbers
    // and the reference document, 15 for the CIG.
    const QString plain = S("al massimo %1 caratteri, senza lettere accentate né simboli come «°» o «€».");
    // Makes the step that writes one reference row into the working copies. The inner function
    // keeps the pointers themselves, so the arguments must outlive it, as string literals do.
    const auto reference = [this](const char* document, const char* cig) {
        return [this, document, cig](const QString& id) {
            EXPECT_EQ(rates("fnCIFattCigCupTmpIns", {id, S("1"), S(document), QString(), S(cig), QString(), kSes}).result, 1);
        };
    };
    // Each case breaks one rule at a time: 21 characters against a limit of 20, a CIG of 16
    // against 15, and recipient codes that are within 7 characters but hold a dash or small
    // letters. A case without a number of its own gets the fixture's "F" plus the key, which
    // passes.
    const struct {
        const char* name;
        QMap<QString, QString> fields;
        std::function<void(const QString&)> more;
        QString refusal;
    } cases[] = {
        {"a number with a degree sign", {{S("NUMFAT"), S("N°12")}}, {}, S("N° Fattura «N°12» non ammesso dalla fattura elettronica: ") + plain.arg(20)},
        {"a number with an accented letter", {{S("NUMFAT"), S("Fattura è 3")}}, {},
         S("N° Fattura «Fattura è 3» non ammesso dalla fattura elettronica: ") + plain.arg(20)},
        {"a number of 21 characters", {{S("NUMFAT"), S("123456789012345678901")}}, {},
         S("N° Fattura «123456789012345678901» non ammesso dalla fattura elettronica: ") + plain.arg(20)},
        {"an IPA code with a dash", {{S("CODUFFIPA"), S("UF-123")}}, {},
         S("Codice IPA «UF-123» non ammesso dalla fattura elettronica: al massimo 7 caratteri, soltanto lettere maiuscole e cifre.")},
        {"an IPA code in lower case", {{S("CODUFFIPA"), S("abc1234")}}, {},
         S("Codice IPA «abc1234» non ammesso dalla fattura elettronica: al massimo 7 caratteri, soltanto lettere maiuscole e cifre.")},
        {"a reference with a degree sign", {}, reference("Ord. n° 5", "Z1A2B3C4D5"),
         S("CIG/CUP, riga 1: Doc. Rif. «Ord. n° 5» non ammesso dalla fattura elettronica: ") + plain.arg(20)},
        {"a CIG of 16 characters", {}, reference("Ord. 5", "Z1A2B3C4D5E6F7G8"),
         S("CIG/CUP, riga 1: CIG «Z1A2B3C4D5E6F7G8» non ammesso dalla fattura elettronica: ") + plain.arg(15)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const qint64 before = count(S("SELECT COUNT(*) FROM CIFATTURE"));
        const QString id = newKey();
        const CallResult r = sale(id, c.fields, {{"22", "100,00"}}, c.more);
        EXPECT_EQ(r.result, 0);
        // The whole message is compared, so it must name the field, quote the value as typed and
        // state the limit.
        EXPECT_EQ(r.errDiag, c.refusal);
        // nothing stored, the working copies kept for the next try
        EXPECT_EQ(count(S("SELECT COUNT(*) FROM CIFATTURE")), before);
        EXPECT_EQ(count(S("SELECT COUNT(*) FROM CIFATTALIQTMP WHERE IDFATT = ?"), {id}), 1);
    }
    // what the schema takes is saved whole; a purchase's number is the supplier's and not checked
    const QString seven = newKey();
    ASSERT_EQ(sale(seven, {{S("NUMFAT"), S("2026/A-7 bis")}, {S("CODUFFIPA"), S("ABC1234")}}, {{"22", "100,00"}}).result, 1);
    EXPECT_EQ(value(S("SELECT NUMFAT || ' ' || CODUFFIPA FROM CIFATTURE WHERE IDFATT = ?"), {seven}), S("2026/A-7 bis ABC1234"));
    // saved() keeps the fixture's purchase default FLACQVEN = A, so the same kind of number that a
    // sale is refused for goes through here.
    const QString purchase = saved({{S("NUMFAT"), S("N°12 è")}, {S("CODUFFIPA"), S("UFE123")}});
    EXPECT_EQ(value(S("SELECT NUMFAT FROM CIFATTURE WHERE IDFATT = ?"), {purchase}), S("N°12 è"));
}

// A body made before the recipient codes of 7 characters takes them after its upgrade.
TEST_F(InvoiceXmlExportDb, TheUpgradeWidensTheRecipientCode)
{
    // PostgreSQL keeps the old width; its views hold on to the column until the upgrade makes them anew
    if (sql().isPostgres()) {
        // The names are gathered before anything is dropped, so the catalogue is not being read
        // while it changes.
        QStringList views;
        QSqlQuery q = sql().query(S("SELECT table_name FROM information_schema.views WHERE table_schema = current_schema()"));
        while (q.next())
            views << q.value(0).toString();
        // CASCADE can take away views that come later in the list, and IF EXISTS lets the loop
        // pass over those.
        for (const QString& v : views)
            sql().execDirect(S("DROP VIEW IF EXISTS \"%1\" CASCADE").arg(v));
        sql().execDirect(S("ALTER TABLE CIFATTURE ALTER COLUMN CODUFFIPA TYPE VARCHAR(6)"));
    }
    // Makes the module look old, so that the upgrade has steps to run. On the other engine the
    // column was not narrowed, and the test there covers the version and the save.
    sql().exec(S("UPDATE CFVERSIONIMODULI SET VERSIONE = 1 WHERE MODULO = 'INVOICES'"));
    UpgradeSchema(body->connection(), SchemaKind::Body);
    EXPECT_EQ(value(S("SELECT VERSIONE FROM CFVERSIONIMODULI WHERE MODULO = 'INVOICES'")), QString::number(InvoicesModuleVersion));
    const QString id = newKey();
    // Goes through the stored functions rather than a direct update, so it also shows that they
    // work after the upgrade and carry all 7 characters.
    ASSERT_EQ(sale(id, {{S("CODUFFIPA"), S("ABC1234")}}, {{"22", "100,00"}}).result, 1);
    EXPECT_EQ(value(S("SELECT CODUFFIPA FROM CIFATTURE WHERE IDFATT = ?"), {id}), S("ABC1234"));
}

} // namespace
