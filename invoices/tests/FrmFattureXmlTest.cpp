// The electronic invoices through the invoice form: a sale invoice exported as schema-valid UTF-8
// FatturaPA, received files imported whole or not at all, a received file written back byte for byte
// from its stored text and shown through the stylesheet of its own folder, and the outcome notification.

#include "corvan_paths.h"
#include "core/controls/CVStatusBar.h"
#include "core/forms/FrameGestAttesa.h"
#include "core/shell/Shell.h"
#include "database/treasury/TreasuryDatabase.h"
#include "invoices/FattureXmlFile.h"
#include "invoices/FrmFattureXml.h"
#include "invoices/tests/FrmFattureFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <cstring>
#include <sys/stat.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/xmlschemas.h>

using namespace corvan;
using namespace corvan::invoices;
using namespace corvan::invoices::testing;

namespace {

// The schemas come from the source tree, not from the temporary program folder the fixture sets
// up, so validation does not depend on what a test writes or deletes there.
QString Schemas() { return QDir(CorvanPath(CORVAN_SOURCE_DIR)).filePath(QStringLiteral("invoices/schemas")); }

// Holds the encoded path of the local signature schema between SchemaErrors, which fills it, and
// LocalOnly, which reads it. libxml2 fixes the loader's signature and gives it no argument for
// such data, hence the shared static.
QByteArray& LocalSignatureSchema()
{
    static QByteArray path;
    return path;
}

// The signature schema that the invoice schema imports from the W3C is read from our copy; nothing
// is fetched from the network.
xmlParserInputPtr LocalOnly(const char* url, const char* id, xmlParserCtxtPtr ctxt)
{
    // This test has to come before the refusal of network addresses: an import written as an http
    // address would otherwise be turned away before our copy could stand in for it. The match is
    // on the file name alone, whatever path leads to it.
    if (url && std::strstr(url, "xmldsig-core-schema.xsd"))
        return xmlNewInputFromFile(ctxt, LocalSignatureSchema().constData());
    // A null input makes libxml2 treat the resource as not loadable, so a network import that has
    // no local copy shows up as a failed load.
    if (url && (std::strncmp(url, "http:", 5) == 0 || std::strncmp(url, "https:", 6) == 0))
        return nullptr;
    // What is left is a local path, such as the invoice schema itself, and is opened as it stands.
    return xmlNewInputFromFile(ctxt, url);
}

// The schema's verdict on a document: empty when valid, else libxml2's messages.
QString SchemaErrors(const QByteArray& xml)
{
    // Set before xmlSchemaParse, because the import is resolved while the schema is being parsed
    // and LocalOnly needs the path by then.
    LocalSignatureSchema() = QFile::encodeName(QDir(Schemas()).filePath(QStringLiteral("xmldsig-core-schema.xsd")));
    // The entity loader belongs to the whole process, so the one in force is kept here and put
    // back at the end. Leaving LocalOnly installed would change how later parsing in the same test
    // program loads its files.
    const xmlExternalEntityLoader previous = xmlGetExternalEntityLoader();
    xmlSetExternalEntityLoader(LocalOnly);
    QString errors;
    const QByteArray schemaPath = QFile::encodeName(QDir(Schemas()).filePath(QStringLiteral("Schema_del_file_xml_FatturaPA_v1.2.2.xsd")));
    xmlSchemaParserCtxtPtr pc = xmlSchemaNewParserCtxt(schemaPath.constData());
    xmlSchemaPtr schema = xmlSchemaParse(pc);
    // An unreadable schema has to give a text as well: an empty result means valid to the callers,
    // and a missing schema file would then pass for a good invoice.
    if (!schema) {
        errors = QStringLiteral("schema not read");
    } else {
        // The document is parsed from memory; the name given here serves as its base address and
        // in messages, and no such file is opened.
        xmlDocPtr doc = xmlReadMemory(xml.constData(), int(xml.size()), "invoice.xml", nullptr, XML_PARSE_NONET);
        if (!doc) {
            errors = QStringLiteral("not well-formed");
        } else {
            xmlSchemaValidCtxtPtr vc = xmlSchemaNewValidCtxt(schema);
            // The lambda captures nothing, so it converts to the plain C callback libxml2 wants;
            // the string to fill travels as the context pointer. Messages are appended, so a
            // document with several errors returns them all in one text.
            xmlSchemaSetValidStructuredErrors(
                vc, [](void* out, xmlErrorPtr e) { *static_cast<QString*>(out) += QString::fromUtf8(e->message); }, &errors);
            // The result is positive for an invalid document and negative for an internal error.
            // If neither left a message, a fixed word is put in so that a failure can't look like
            // the empty text of a valid document.
            if (xmlSchemaValidateDoc(vc, doc) != 0 && errors.isEmpty())
                errors = QStringLiteral("invalid");
            // The validation context refers to the schema, so it is freed first and the schema
            // last.
            xmlSchemaFreeValidCtxt(vc);
            xmlFreeDoc(doc);
        }
        xmlSchemaFree(schema);
    }
    xmlSchemaFreeParserCtxt(pc);
    xmlSetExternalEntityLoader(previous);
    return errors;
}

// A received FatturaPA file with one body per entry of `bodies` (number, rate), CDATA in the seller's
// name and the reason; `lineEnd` between lines, and one long line of the given length; addressed to
// the office `recipient` of the fixture's body.
QByteArray Received(const QList<std::pair<QString, QString>>& bodies, const QString& lineEnd = QStringLiteral("\r\n"), int longLine = 0,
                    const QString& recipient = QStringLiteral("UFE123"))
{
    // The tax numbers here are tied to the fixture: 01234567890 is the VAT number SetUp gives the
    // creditor, and 00389240219 is the one it gives the body. Changing one side alone makes the
    // import miss the supplier or refuse the addressee.
    QStringList l{QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"),
                  QStringLiteral("<p:FatturaElettronica versione=\"FPA12\" xmlns:p=\"http://ivaservizi.agenziaentrate.gov.it/docs/xsd/fatture/v1.2\">"),
                  QStringLiteral("  <FatturaElettronicaHeader>"),
                  QStringLiteral("    <DatiTrasmissione><IdTrasmittente><IdPaese>IT</IdPaese><IdCodice>01234567890</IdCodice></IdTrasmittente>"
                                 "<ProgressivoInvio>00001</ProgressivoInvio><FormatoTrasmissione>FPA12</FormatoTrasmissione>"
                                 "<CodiceDestinatario>") + recipient + QStringLiteral("</CodiceDestinatario></DatiTrasmissione>"),
                  QStringLiteral("    <CedentePrestatore><DatiAnagrafici><IdFiscaleIVA><IdPaese>IT</IdPaese><IdCodice>01234567890</IdCodice></IdFiscaleIVA>"
                                 "<Anagrafica><Denominazione><![CDATA[Caffè & Co. Srl]]></Denominazione></Anagrafica><RegimeFiscale>RF01</RegimeFiscale>"
                                 "</DatiAnagrafici><Sede><Indirizzo>Via Roma 1</Indirizzo><CAP>39100</CAP><Comune>Bolzano</Comune>"
                                 "<Nazione>IT</Nazione></Sede></CedentePrestatore>"),
                  QStringLiteral("    <CessionarioCommittente><DatiAnagrafici><CodiceFiscale>00389240219</CodiceFiscale><Anagrafica>"
                                 "<Denominazione>Comune</Denominazione></Anagrafica></DatiAnagrafici><Sede><Indirizzo>Piazza 1</Indirizzo>"
                                 "<CAP>39100</CAP><Comune>Bolzano</Comune><Nazione>IT</Nazione></Sede></CessionarioCommittente>"),
                  QStringLiteral("  </FatturaElettronicaHeader>")};
    // The amounts stay at 100.00, 22.00 and 122.00 whatever the rate, so a body with rate 7.00
    // differs from a good one in its rate and number alone. The reason contains <caffè>, which
    // would be read as markup outside its CDATA section. Both arguments go into one arg call, so a
    // number holding a percent sign and a digit is not expanded again.
    for (const auto& [number, rate] : bodies)
        l << QStringLiteral("  <FatturaElettronicaBody><DatiGenerali><DatiGeneraliDocumento><TipoDocumento>TD01</TipoDocumento><Divisa>EUR</Divisa>"
                            "<Data>2026-03-05</Data><Numero>%1</Numero><ImportoTotaleDocumento>122.00</ImportoTotaleDocumento>"
                            "<Causale><![CDATA[Fornitura <caffè>]]></Causale></DatiGeneraliDocumento></DatiGenerali><DatiBeniServizi>"
                            "<DettaglioLinee><NumeroLinea>1</NumeroLinea><Descrizione>Caffè</Descrizione><PrezzoUnitario>100.00</PrezzoUnitario>"
                            "<PrezzoTotale>100.00</PrezzoTotale><AliquotaIVA>%2</AliquotaIVA></DettaglioLinee><DatiRiepilogo><AliquotaIVA>%2</AliquotaIVA>"
                            "<ImponibileImporto>100.00</ImponibileImporto><Imposta>22.00</Imposta><EsigibilitaIVA>S</EsigibilitaIVA></DatiRiepilogo>"
                            "</DatiBeniServizi><DatiPagamento><CondizioniPagamento>TP02</CondizioniPagamento><DettaglioPagamento>"
                            "<ModalitaPagamento>MP05</ModalitaPagamento><ImportoPagamento>122.00</ImportoPagamento><IBAN>IT60X0542811101000000123456</IBAN>"
                            "</DettaglioPagamento></DatiPagamento></FatturaElettronicaBody>")
                 .arg(number, rate);
    // The comment marks take 4 + 3 = 7 characters, so the filler is that much shorter: for 9000 it
    // is 8993 characters, and the line is exactly 9000 long. Being an XML comment, it changes the
    // bytes of the file but not the invoice data.
    if (longLine > 0)
        l << QStringLiteral("<!--") + QString(longLine - 7, QLatin1Char('x')) + QStringLiteral("-->");
    l << QStringLiteral("</p:FatturaElettronica>");
    // The join puts line ends between the lines, so the last line gets its own here. The text is
    // encoded as UTF-8 to agree with the declaration in the first line.
    return l.join(lineEnd).toUtf8() + lineEnd.toUtf8();
}

// Prints the first Numero of the document, since value-of in XSLT 1.0 takes the first node of its
// selection: a file with C-1 and C-2 gives a page with C-1. Matching on local-name works with or
// without a namespace on the element.
const char* kStylesheet =
    "<?xml version=\"1.0\"?>\n<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
    "<xsl:template match=\"/\"><html><body><xsl:value-of select=\"//*[local-name()='Numero']\"/></body></html></xsl:template></xsl:stylesheet>\n";

class FrmFattureXml : public FrmFattureTest {
protected:
    // A static method hides the one of the base class, so the base's suite set-up has to be called
    // by name, and it runs before the treasury database is registered.
    static void SetUpTestSuite()
    {
        FrmFattureTest::SetUpTestSuite();
        db::RegisterTreasuryDatabase();
    }
    void SetUp() override
    {
        FrmFattureTest::SetUp();
        // A fatal failure here ends SetUp, and GoogleTest then skips the test body but still calls
        // TearDown.
        ASSERT_TRUE(dir.isValid());
        // The temporary folder plays the program's folder, so options such as .\ricevute lead into
        // it and every test starts with empty invoice folders.
        SetProgramFolderForTests(dir.path());
        QDir(dir.path()).mkpath(L("fatture"));
        QDir(dir.path()).mkpath(L("ricevute"));
        // Stands in for the desktop: it records the page's local path and reports success. It
        // captures this fixture, so it must be taken out again before the fixture is destroyed.
        SetUrlOpener([this](const QUrl& u) {
            pages.append(u.toLocalFile());
            return true;
        });
        // the body's options of the electronic invoices are these alone
        exec(L("DELETE FROM CFOPZIONI WHERE UPPER(DESOPZIONE) IN ('FATVENPATHXML', 'PARTIVAENTE', 'CODFISCENTE', 'INDENTE', 'CAPENTE', "
               "'COMUNEENTE', 'PROVENTE')"));
        // The stylesheets are given by name without a folder. FATVENPATHXML is left unset on
        // purpose of the deletion above, so a test that exports has to set it, and a test without
        // it meets the missing-folder message.
        option("FATXSL", L("fattura.xsl"));
        option("FATECXSL", L("esito.xsl"));
        option("FATACQPATHXML", L(".\\ricevute"));
        // the body the received files are addressed to
        option("PARTIVAENTE", L("00389240219"));
        // Received files name the addressee by this tax code, and a file that carries another one
        // is refused, as the case with 99999999999 shows.
        option("CODFISCENTE", L("00389240219"));
        // the seller of the received files is a creditor of the body, found by its VAT number
        exec(L("UPDATE CFANAGRCREDDEB SET PARTIVA = '01234567890' WHERE IDCREDDEB = ?"), {creditor.toLongLong()});
        for (const char* folder : {"fatture", "ricevute"})
            for (const char* sheet : {"fattura.xsl", "esito.xsl"})
                writeFile(QDir(dir.filePath(L(folder))).filePath(L(sheet)), kStylesheet);
    }
    void TearDown() override
    {
        // The chooser, the opener and the program folder are set outside the fixture object and
        // would outlive it, carrying captured paths and a dangling fixture pointer into the next
        // test.
        TFattureXml::SetFileChooser({});
        SetUrlOpener({});
        SetProgramFolderForTests(QString());
        FrmFattureTest::TearDown();
    }
    // A failed ASSERT returns from this helper alone, and the calling test goes on. The file is
    // closed when f goes out of scope, so its bytes are on disk once the helper returns.
    static void writeFile(const QString& path, const QByteArray& bytes)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // A file that is missing or can't be opened reads as empty. Comparisons with expected bytes
    // and searches for a text then fail by themselves, without a separate check for existence.
    static QByteArray read(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    TFattureXml* xml() { return form->Xml; }
    // Looks through the form's whole object tree by object name and type. It returns null for a
    // name that belongs to another kind of widget, which is why BtnImportXml, a tool button, is
    // looked up separately.
    QPushButton* button(const char* name) { return form->findChild<QPushButton*>(L(name)); }
    // Picks the file as the dialog would, then "Import XML".
    void importPicked(const QString& path)
    {
        // The path is captured by value, so the chooser stays usable after this call. It remains
        // installed until the next pick or until TearDown.
        TFattureXml::SetFileChooser([path](QWidget*, const QString&) { return path; });
        form->findChild<QToolButton*>(L("BtnImportXml"))->click();
    }
    // Takes the name without its extension, in the form NOMEFILE has in the database, and gives
    // the full path in the folder of received files.
    QString received(const char* name) { return dir.filePath(L("ricevute/%1.xml").arg(L(name))); }
    qint64 invoicesOf(const char* name)
    {
        // Counts through the join, so the result is 0 both when the file has no row in CIFATXML
        // and when its row has no invoice attached.
        return value(L("SELECT COUNT(*) FROM CIFATTURE f JOIN CIFATXML x ON x.IDFATXML = f.IDFATXML WHERE x.NOMEFILE = ?"), {L(name)}).toLongLong();
    }

    // The rows a received file books, table by table.
    QString booked()
    {
        // Gives the five counts as one text, so that a single comparison before and after an
        // import covers all the tables, and a mismatch prints them side by side. The table names
        // are put into the statement because SQL can't bind a name as a parameter.
        QStringList out;
        for (const char* table : {"CIFATTURE", "CIFATTALIQ", "CIFATTPAGXML", "CIFATXML", "CIFATXMLTESTO"})
            out << value(L("SELECT COUNT(*) FROM %1").arg(L(table)));
        return out.join(L(" "));
    }

    // Deleted with its contents when the fixture is destroyed, which is after TearDown has run.
    QTemporaryDir dir;
    // Local paths of the pages handed to the opener, in the order they were opened.
    QStringList pages;
};

// Beside the scripted answers, the text of the wait frame in the form's status bar as each box shows.
class WaitTexts final : public IMsgResponder {
public:
    // Construction puts this object in front of the current responder and keeps the one it
    // displaced; destruction puts that one back. Objects of this kind therefore have to be
    // destroyed in the reverse order of their creation, which block scope ensures.
    explicit WaitTexts(controls::TCVStatusBar* bar)
        : m_bar(bar)
        , m_previous(SetMsgResponder(this))
    {
    }
    ~WaitTexts() override { SetMsgResponder(m_previous); }
    int answer(const MsgRequest& request) override
    {
        // The text is read from the last panel but one, hence the check for at least two panels. A
        // box shown without a wait frame is noted as an empty text, so the list keeps one entry
        // per box and its positions match the boxes.
        const bool waiting = forms::CurrentWaitFrame() && m_bar->PanelCount() >= 2;
        seen << (waiting ? m_bar->Panel(m_bar->PanelCount() - 2)->text() : QString());
        // The answer still comes from the displaced responder, so the answers queued in boxes and
        // the texts it collects work as they do without this class.
        return m_previous->answer(request);
    }
    QStringList seen;

private:
    // Not owned: it belongs to the form, so the form has to stay open as long as boxes may still
    // be noted.
    controls::TCVStatusBar* m_bar;
    IMsgResponder* m_previous;
};

// A received file of 100 KB that repeats one internal entity in its reason.
QByteArray RepeatedEntity()
{
    // The file is taken from its first line feed on, which drops the XML declaration; the prolog
    // brings its own, followed by the document type.
    const QByteArray file = Received({{QStringLiteral("X-1"), QStringLiteral("22.00")}});
    const QByteArray prolog = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<!DOCTYPE p:FatturaElettronica [<!ENTITY e \"" + QByteArray(10000, 'x') + "\">]>";
    // The entity holds 10,000 characters and is used 30,000 times. The file itself takes about
    // 10,000 + 30,000 × 3 = 100,000 bytes, while the expanded reason would have 300,000,000
    // characters, so the import has to turn it down without expanding it.
    return prolog + file.mid(file.indexOf('\n')).replace("<![CDATA[Fornitura <caff\xC3\xA8>]]>", QByteArray("&e;").repeated(30000));
}

TEST_F(FrmFattureXml, ASaleInvoiceExportsAsSchemaValidUtf8WithItsAccentsAndTheEuro)
{
    // SetUp removes this option, so the export folder is set here; relative to the program's
    // folder it is the fatture folder the file is read from further down.
    option("FATVENPATHXML", L(".\\fatture"));
    option("PARTIVAENTE", L("00389240219"));
    option("CODFISCENTE", L("00389240219"));
    option("TIPENTE", L("Comune di"));
    option("NOMENTE", L("Città di Prova"));
    option("INDENTE", L("Piazza del Municipio 1 - 39100 Bolzano (BZ)"));
    // Takes a city the test database already has, so the debtor's address can be completed without
    // relying on a fixed id.
    const QString city = value(L("SELECT MIN(IDRCITTA) FROM CPCITTA"));
    exec(L("UPDATE CFANAGRCREDDEB SET INDIRIZZO = 'Via Verdi 3', CODCAP = '39100', PARTIVA = '01234567890', IDRCITTARES = ? WHERE IDCREDDEB = ?"),
         {city.toLongLong(), debtor.toLongLong()});
    // The note is chosen for what the export has to do with it: the long dash becomes a plain
    // hyphen and the euro sign becomes EUR, while ù and è are Latin letters and stay.
    storedInvoice(501, "V", {{L("NOTE"), L("Servizio mensa – 5 € a pasto, più caffè")}, {L("CODUFFIPA"), L("UFABCD")}, {L("IDMODALITAPAG"), 1}});
    insert(L("CIFATTALIQ"), {{L("IDFATT"), 501}, {L("IDALIQ"), 22}, {L("IMPONIBILE"), qint64(10000)}, {L("IMPOSTA"), qint64(2200)}, {L("VALSCARTO"), qint64(0)}});
    // The sale tests open the form with 10, the tests of received files with 9.
    open(10);
    showStored(501);
    EXPECT_FALSE(button("BtnRigeneraXml")->isEnabled()) << "no file yet";
    // the purchases' commands are not shown on a sale
    for (const char* name : {"BtnNotificaXml", "BtnVisualizzaNot", "PnlImportXml", "EdtIdSdi"})
        EXPECT_TRUE(form->findChild<QWidget*>(L(name))->isHidden()) << name;
    ASSERT_TRUE(button("BtnEsportaXml")->isEnabled());
    // The answer is queued before the click, because the click runs the whole export, its question
    // included, before it returns.
    boxes.push(ResultYes);
    button("BtnEsportaXml")->click();
    // Reading the texts also empties the list. That is why the question of the regeneration is
    // again at position 0 further down.
    EXPECT_EQ(texts().value(0), L("Sicuri di voler continuare?"));
    // The name is made by the export, so it is read back from the database. Its start alone is
    // predictable: the country, then the body's number set above.
    const QString name = value(L("SELECT x.NOMEFILE FROM CIFATTURE f JOIN CIFATXML x ON x.IDFATXML = f.IDFATXML WHERE f.IDFATT = 501"));
    ASSERT_TRUE(name.startsWith(L("IT00389240219_"))) << name.toStdString();
    const QByteArray bytes = read(dir.filePath(L("fatture/%1.xml").arg(name)));
    ASSERT_FALSE(bytes.isEmpty());
    // Comparing with an empty text makes a failure print libxml2's messages. It also proves that
    // the schema was read, without which the two refusals below would pass for the wrong reason.
    EXPECT_EQ(SchemaErrors(bytes), QString());
    // the check is real: without its currency, or with the euro sign, the document is refused
    EXPECT_NE(SchemaErrors(QByteArray(bytes).replace("<Divisa>EUR</Divisa>", "")), QString());
    // The replacement works on a copy, because replace changes the array it is called on. If the
    // searched text were not in the file, the copy would stay valid and this check would fail.
    EXPECT_NE(SchemaErrors(QByteArray(bytes).replace(" EUR a pasto", " \xE2\x82\xAC a pasto")), QString());
    // UTF-8 as declared, lines ended by CR LF, the euro spelt out where the schema takes Latin only
    EXPECT_TRUE(bytes.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"));
    EXPECT_NE(bytes.indexOf("caff\xC3\xA8"), -1);
    EXPECT_NE(bytes.indexOf("Citt\xC3\xA0 di Prova"), -1);
    EXPECT_NE(bytes.indexOf("<Causale>Servizio mensa - 5 EUR a pasto, pi\xC3\xB9 caff\xC3\xA8</Causale>"), -1);
    EXPECT_NE(bytes.indexOf("<CodiceDestinatario>UFABCD</CodiceDestinatario>"), -1);
    // the form shows the file, is back to browsing and holds no lock; the staged rows are gone
    EXPECT_EQ(form->LNomeFile->text(), name);
    EXPECT_EQ(form->Mode, L("RICERCA"));
    EXPECT_EQ(locks(501), 0);
    EXPECT_EQ(value(L("SELECT COUNT(*) FROM CTTRACCIATI")), L("0"));
    EXPECT_TRUE(button("BtnRigeneraXml")->isEnabled());

    // the view: the stylesheet of the file's own folder, through libxslt into a page the desktop opens
    button("BtnVisualizzaXml")->click();
    ASSERT_EQ(pages.size(), 1);
    EXPECT_NE(read(pages.value(0)).indexOf("501"), -1);

    // a regeneration writes the same name again after the file was lost
    QFile::remove(dir.filePath(L("fatture/%1.xml").arg(name)));
    boxes.push(ResultYes);
    button("BtnRigeneraXml")->click();
    EXPECT_EQ(texts().value(0), L("Verrà rigenerato il file XML. Continuare?"));
    // Equal bytes mean that a regeneration takes no new number and writes nothing that changes
    // from one run to the next.
    EXPECT_EQ(read(dir.filePath(L("fatture/%1.xml").arg(name))), bytes);
}

TEST_F(FrmFattureXml, AnExportWithoutAFolderOrADebtorAddressWritesNothing)
{
    errorsExpected = true;
    storedInvoice(502, "V");
    insert(L("CIFATTALIQ"), {{L("IDFATT"), 502}, {L("IDALIQ"), 22}, {L("IMPONIBILE"), qint64(10000)}, {L("IMPOSTA"), qint64(2200)}, {L("VALSCARTO"), qint64(0)}});
    // No export folder is set yet, so the first attempt is confirmed and then stops at the missing
    // option.
    open(10);
    showStored(502);
    boxes.push(ResultYes);
    button("BtnEsportaXml")->click();
    EXPECT_EQ(texts(), (QStringList{L("Sicuri di voler continuare?"), L("Path di rete non presente nelle parametrizzazioni")}));
    // The form reads the options as it opens, so it is closed before they change and opened again
    // afterwards.
    closeForm();
    option("FATVENPATHXML", L(".\\fatture"));
    option("PARTIVAENTE", L("00389240219"));
    option("INDENTE", L("Piazza del Municipio 1 - 39100 Bolzano"));
    exec(L("UPDATE CFANAGRCREDDEB SET INDIRIZZO = NULL WHERE IDCREDDEB = ?"), {debtor.toLongLong()});
    open(10);
    showStored(502);
    boxes.push(ResultYes);
    button("BtnEsportaXml")->click();
    // Kept in a variable because reading the texts empties them, and they are needed several times
    // here.
    const QStringList shown = texts();
    ASSERT_EQ(shown.size(), 2);
    EXPECT_NE(shown.value(1).indexOf(L("non ha indirizzo")), -1) << shown.value(1).toStdString();
    // Looks at the folder after both attempts, so it covers the one without a folder and the one
    // without an address.
    EXPECT_TRUE(QDir(dir.filePath(L("fatture"))).entryList({L("*.xml")}).isEmpty());
    EXPECT_EQ(value(L("SELECT COUNT(*) FROM CIFATXML")), L("0"));
    EXPECT_EQ(form->Mode, L("RICERCA"));
    EXPECT_EQ(locks(502), 0);
}

// Answers through the responder it stands in front of, noting the wait frame's text at each box.
class WaitAtBoxes final : public IMsgResponder {
public:
    // Members are initialised in the order of their declaration, so the status bar is already
    // known when SetMsgResponder puts this object into service.
    explicit WaitAtBoxes(controls::TCVStatusBar* bar) : m_bar(bar), m_inner(SetMsgResponder(this)) {}
    ~WaitAtBoxes() override { SetMsgResponder(m_inner); }
    int answer(const MsgRequest& request) override
    {
        texts << (forms::CurrentWaitFrame() && m_bar->PanelCount() >= 2 ? m_bar->Panel(m_bar->PanelCount() - 2)->text() : QString());
        return m_inner->answer(request);
    }
    QStringList texts;

private:
    controls::TCVStatusBar* m_bar;
    IMsgResponder* m_inner;
};

// A document the FatturaPA schema refuses is shown with the element and the invoice and nothing is
// written, under the wait frame of work in progress; mended, the same invoice is written with its
// recipient code whole.
TEST_F(FrmFattureXml, ADocumentTheSchemaRefusesIsShownWithTheElementAndNothingIsWritten)
{
    errorsExpected = true;
    option("FATVENPATHXML", L(".\\fatture"));
    option("PARTIVAENTE", L("00389240219"));
    option("INDENTE", L("Piazza del Municipio 1 - 39100 Bolzano (BZ)"));
    exec(L("UPDATE CFANAGRCREDDEB SET INDIRIZZO = 'Via Verdi 3', CODCAP = '39100', PARTIVA = '01234567890', "
           "IDRCITTARES = (SELECT MIN(IDRCITTA) FROM CPCITTA) WHERE IDCREDDEB = ?"),
         {debtor.toLongLong()});
    // Lists the folder anew at each call: it must be empty after the refusal and hold one file
    // after the corrected export.
    const auto written = [this] { return QDir(dir.filePath(L("fatture"))).entryList({L("*.xml")}); };
    // a number saved before the save refused such numbers
    storedInvoice(601, "V", {{L("NUMFAT"), L("N°7")}, {L("CODUFFIPA"), L("ABC1234")}, {L("IDMODALITAPAG"), 3}});
    insert(L("CIFATTALIQ"), {{L("IDFATT"), 601}, {L("IDALIQ"), 22}, {L("IMPONIBILE"), qint64(10000)}, {L("IMPOSTA"), qint64(2200)}, {L("VALSCARTO"), qint64(0)}});
    open(10);
    showStored(601);
    {
        // The block ends the observer before the second export, which then runs with the fixture's
        // own responder again.
        WaitAtBoxes waits(form->StatusBar);
        boxes.push(ResultYes);
        button("BtnEsportaXml")->click();
        const QStringList shown = texts();
        ASSERT_EQ(shown.size(), 2);
        EXPECT_EQ(shown.value(0), L("Sicuri di voler continuare?"));
        EXPECT_TRUE(shown.value(1).startsWith(L("La fattura n. N°7 del %1 non rispetta lo schema FatturaPA 1.2.2: elemento ")
                                                  .arg(QDate::currentDate().toString(L("dd/MM/yyyy")))))
            << shown.value(1).toStdString();
        // The message gives the path of the refused element, not just its name, so the user can
        // tell the invoice's number from other numbers in the document.
        EXPECT_NE(shown.value(1).indexOf(L("/DatiGeneraliDocumento/Numero")), -1) << shown.value(1).toStdString();
        EXPECT_EQ(boxes.last().icon, int(IconError));
        // the refusal came while the export worked
        EXPECT_EQ(waits.texts, (QStringList{QString(), L("ELABORAZIONE IN CORSO")}));
    }
    EXPECT_EQ(forms::CurrentWaitFrame(), nullptr);
    EXPECT_TRUE(written().isEmpty());
    EXPECT_EQ(value(L("SELECT COUNT(*) FROM CIFATXML")), L("0"));
    EXPECT_EQ(value(L("SELECT COUNT(*) FROM CTTRACCIATI")), L("0"));
    EXPECT_EQ(form->Mode, L("RICERCA"));
    EXPECT_EQ(locks(601), 0);

    // mended, the same invoice goes out, its recipient code whole
    exec(L("UPDATE CIFATTURE SET NUMFAT = '7' WHERE IDFATT = 601"));
    // The number was changed directly in the database. The refresh makes the form read it again
    // before the export.
    form->btnRefresh->click();
    boxes.push(ResultYes);
    button("BtnEsportaXml")->click();
    EXPECT_EQ(texts(), QStringList{L("Sicuri di voler continuare?")});
    ASSERT_EQ(written().size(), 1);
    const QByteArray bytes = read(dir.filePath(L("fatture/") + written().value(0)));
    EXPECT_EQ(SchemaErrors(bytes), QString());
    // This code has seven characters, one more than the UFABCD of the first export; cut to six it
    // would come out as ABC123.
    EXPECT_NE(bytes.indexOf("<CodiceDestinatario>ABC1234</CodiceDestinatario>"), -1);
    EXPECT_NE(bytes.indexOf("<ModalitaPagamento>MP23</ModalitaPagamento>"), -1);
    EXPECT_EQ(locks(601), 0);
}

// The texts of the progress bars painted while it lives.
class PaintedBars final : public QObject {
public:
    // A filter on the application sees the events of all widgets, so the progress bar need not be
    // known beforehand; it may be created and destroyed during the import.
    PaintedBars() { qApp->installEventFilter(this); }
    ~PaintedBars() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The text is taken at the moment of painting, which proves that it reached the screen and
        // was not merely set. A bar with maximum 0 is a busy indicator without a count and is
        // passed over.
        if (event->type() == QEvent::Paint)
            if (auto* bar = qobject_cast<QProgressBar*>(watched); bar && bar->maximum() > 0)
                texts << bar->text();
        // Lets the event go on to its widget; returning true would stop the bar from being
        // painted.
        return false;
    }
    QStringList texts;
};

TEST_F(FrmFattureXml, APickedFileOfTwoBodiesBooksBothAndIsNotRewritten)
{
    // Kept as the reference for the check, after the import, that the picked file still has the
    // same bytes.
    const QByteArray bytes = Received({{L("A-1"), L("22.00")}, {L("A-2"), L("22.00")}});
    writeFile(received("IT01234567890_00011"), bytes);
    // the supplier is found by its VAT number
    exec(L("UPDATE CFANAGRCREDDEB SET PARTIVA = '01234567890' WHERE IDCREDDEB = ?"), {creditor.toLongLong()});
    open(9);
    form->BtnViewAll->setChecked(true);
    form->BtnViewAllClick();
    // Installed before the import, since the count is visible only while the click is being
    // handled.
    PaintedBars bars;
    importPicked(received("IT01234567890_00011"));
    // the wait frame counted the invoices while the server booked them
    EXPECT_TRUE(bars.texts.contains(L("IT01234567890_00011: fattura 2 di 2"))) << bars.texts.join(L("|")).toStdString();
    EXPECT_EQ(invoicesOf("IT01234567890_00011"), 2);
    EXPECT_EQ(value(L("SELECT COUNT(*) FROM CIFATTURE WHERE NUMFAT IN ('A-1', 'A-2') AND IDCREDDEB = ?"), {creditor.toLongLong()}), L("2"));
    EXPECT_EQ(read(received("IT01234567890_00011")), bytes);
    // the folder under the program's folder is kept relative to it; the CDATA read as it stands
    EXPECT_EQ(value(L("SELECT DIRFILE FROM CIFATXML WHERE NOMEFILE = 'IT01234567890_00011'")), L("./ricevute"));
    EXPECT_EQ(value(L("SELECT NOTE FROM CIFATTURE WHERE NUMFAT = 'A-2'")), L("Fornitura <caffè>"));
    // The test file gives S, the FatturaPA code for split payment, in EsigibilitaIVA.
    EXPECT_EQ(value(L("SELECT FLSPLIT FROM CIFATTURE WHERE NUMFAT = 'A-2'")), L("S"));
    // the list shows the invoices not yet protocolled
    EXPECT_EQ(form->DBLKEser->LookupValue(), L("0"));
    // Besides proving that the invoice is in the list, locate makes it the current row, so the
    // change that follows applies to A-2 and not to A-1.
    EXPECT_TRUE(iva->CIFatture->locate(L("NUMFAT"), L("A-2")));
    // registered as a clerk does: the section code typed key by key into the invoice being changed
    form->BtnModificaClick();
    ASSERT_EQ(form->Mode, TFormFatture::ModeModifica);
    form->EdtCodSez->setFocus();
    // Typed with key events instead of being set in one go, so that the handlers run after each
    // letter. The two checks below show that the field stays enabled in between and keeps all
    // three letters.
    QTest::keyClicks(form->EdtCodSez, L("ACQ"));
    EXPECT_TRUE(form->EdtCodSez->isEnabled());
    EXPECT_EQ(form->EdtCodSez->GetText(), L("ACQ"));
    form->DBLkTipoDich->SetLookupValue(L("N"));
    EXPECT_TRUE(form->BtnConfermaClick());
    // COALESCE turns a missing number into 0, so an invoice left without a protocol number fails
    // here.
    EXPECT_NE(value(L("SELECT COALESCE(NUMPROT, 0) FROM CIFATTURE WHERE NUMFAT = 'A-2'")), L("0"));
}

TEST_F(FrmFattureXml, AFileThatCannotBeBookedWholeBooksNothing)
{
    errorsExpected = true;
    // The valid file from which most of the refused ones are made by a single change, so that each
    // is refused for that change and for nothing else.
    const QByteArray good = Received({{L("B-3"), L("22.00")}});
    const QByteArray ns = "xmlns:p=\"http://ivaservizi.agenziaentrate.gov.it/docs/xsd/fatture/v1.2\"";
    const auto changed = [&](const QByteArray& from, const QByteArray& to) { return QByteArray(good).replace(from, to); };
    // The closing tag is 20 characters long, so the piece runs from the start of the opening tag
    // to the end of the closing one. Removing it leaves a well-formed file without a seller.
    const QByteArray seller = good.mid(good.indexOf("<CedentePrestatore>"), good.indexOf("</CedentePrestatore>") + 20 - good.indexOf("<CedentePrestatore>"));
    // booked once under another name
    writeFile(received("IT01234567890_00020"), Received({{L("B-5"), L("22.00")}}));
    open(9);
    importPicked(received("IT01234567890_00020"));
    ASSERT_EQ(invoicesOf("IT01234567890_00020"), 1);
    // Empties the messages of the preparatory import, so the first case sees its own alone.
    texts();
    // The message is a part of the expected text, and an empty limit leaves the option as it is.
    // The case with a limit has to stay last: the option remains set afterwards, and 0,001 MB,
    // about 1 KB, would refuse the files after it for their size. The first case has a good body
    // before a bad one, so B-1 shows whether a half-booked file is undone.
    const struct {
        const char *name, *message;
        QByteArray bytes;
        const char* limit; // FATACQMAXMB
    } cases[] = {
        {"IT01234567890_00021", "nessuna aliquota IVA del 7.00", Received({{L("B-1"), L("22.00")}, {L("B-2"), L("7.00")}}), ""},
        {"IT01234567890_00022", "Il file selezionato non ha un formato corretto.",
         "<?xml version=\"1.0\"?>\n<FatturaSemplificata><FatturaElettronicaBody/></FatturaSemplificata>\n", ""},
        {"IT01234567890_00023", "Errore nel file IT01234567890_00023.xml", "<?xml version=\"1.0\"?>\n<p:FatturaElettronica>\n", ""},
        {"IT01234567890_00024", "Errore durante la lettura del file xml",
         "<?xml version=\"1.0\"?>\n<p:FatturaElettronica versione=\"FPA12\" " + ns +
             "><FatturaElettronicaHeader><DatiTrasmissione/></FatturaElettronicaHeader></p:FatturaElettronica>\n",
         ""},
        {"IT01234567890_00025", "DOCTYPE", RepeatedEntity(), ""},
        {"IT01234567890_00026", "Il file selezionato non ha un formato corretto.", changed("fatture/v1.2", "fatture/v9.9"), ""},
        {"IT01234567890_00027", "Il file selezionato non ha un formato corretto.",
         changed(" " + ns, "").replace("p:FatturaElettronica", "FatturaElettronica"), ""},
        {"IT01234567890_00028", "Il file selezionato non ha un formato corretto.", changed("versione=\"FPA12\"", "versione=\"FSM10\""), ""},
        {"IT01234567890_00029", "Errore durante la lettura del file xml\nFatturaElettronicaHeader/CedentePrestatore", changed(seller, ""), ""},
        {"IT01234567890_00030", "Il file IT01234567890_00030 è indirizzato a Comune (C.F. 99999999999), non a questo ente.",
         changed("<CodiceFiscale>00389240219</CodiceFiscale>", "<CodiceFiscale>99999999999</CodiceFiscale>"), ""},
        {"IT01234567890_00032", "La fattura B-5 del 05/03/2026 di Caffè & Co. Srl è già stata importata dal file IT01234567890_00020.",
         Received({{L("B-5"), L("22.00")}}), ""},
        {"IT01234567890_00031", "supera la dimensione massima di 1 KB", good, "0,001"},
    };
    // Index 4 is the file with the repeated entity, so the number has to follow if cases are added
    // before it or moved.
    ASSERT_GT(cases[4].bytes.size(), 100 * 1000);
    for (const auto& c : cases) {
        // Adds the file's name to the failures in the loop, which would otherwise all point to the
        // same lines.
        SCOPED_TRACE(c.name);
        if (*c.limit) {
            // the form reads the options as it opens
            closeForm();
            option("FATACQMAXMB", L(c.limit));
            open(9);
        }
        writeFile(received(c.name), c.bytes);
        // Taken for each case, because the tables are not empty: the file booked at the start,
        // with B-5, is already in them.
        const QString before = booked();
        importPicked(received(c.name));
        const QStringList shown = texts();
        ASSERT_FALSE(shown.isEmpty());
        // The boxes are joined before the search, so the message is found whichever of them shows
        // it.
        EXPECT_NE(shown.join(L("|")).indexOf(L(c.message)), -1) << shown.join(L("|")).toStdString();
        EXPECT_EQ(invoicesOf(c.name), 0);
        // B-1 belongs to the file whose second body has the unknown rate; the good first body must
        // not stay behind.
        EXPECT_EQ(value(L("SELECT COUNT(*) FROM CIFATTURE WHERE NUMFAT = 'B-1'")), L("0"));
        EXPECT_EQ(booked(), before);
    }
}

TEST_F(FrmFattureXml, ARefusedFileOfTheIndexEndsOnlyItselfWhileTheWaitFrameSaysItIsWorking)
{
    errorsExpected = true;
    const char* const names[] = {"IT01234567890_00071", "IT01234567890_00072", "IT01234567890_00073"};
    writeFile(received(names[0]), Received({{L("H-1"), L("22.00")}}));
    // addressed to another office than the one it reached
    writeFile(received(names[1]), Received({{L("H-2"), L("22.00")}}, L("\r\n"), 0, L("UFZZZZ")));
    writeFile(received(names[2]), Received({{L("H-3"), L("22.00")}}));
    // Gives the rows 71 to 73 with dates from 2026-03-01 to 2026-03-03. All three are expected at
    // office UFE123, while the file in the middle names UFZZZZ.
    for (int i = 0; i < 3; ++i)
        insert(L("CIFATXML"), {{L("IDFATXML"), 71 + i}, {L("NOMEFILE"), L(names[i])}, {L("DIRFILE"), L(".\\ricevute")}, {L("FLIMPORT"), L("N")},
                               {L("FLACQVEN"), L("A")}, {L("CODUFFICIOIPA"), L("UFE123")}, {L("DATA"), L("2026-03-0%1").arg(i + 1)}});
    open(9);
    WaitTexts waits(form->StatusBar);
    boxes.push(ResultYes);
    form->findChild<QToolButton*>(L("BtnImportXml"))->click();
    EXPECT_EQ(texts(), (QStringList{L("Sono presenti fatture da importare dal documenetale. Proseguire?"),
                                    L("Il file IT01234567890_00072 è indirizzato all'ufficio UFZZZZ, non all'ufficio UFE123 che lo ha ricevuto.")}));
    // The question comes before the work starts, so it has no wait text; the refusal comes during
    // it.
    EXPECT_EQ(waits.seen, (QStringList{QString(), L("ELABORAZIONE IN CORSO")}));
    // H-3 follows the refused file, so finding it booked shows that the run went on after the
    // refusal.
    EXPECT_EQ(value(L("SELECT COUNT(*) FROM CIFATTURE WHERE NUMFAT IN ('H-1', 'H-3')")), L("2"));
    EXPECT_EQ(value(L("SELECT COUNT(*) FROM CIFATTURE WHERE NUMFAT = 'H-2'")), L("0"));
    // The refused file keeps its mark as not imported, so it remains among the files still to be
    // imported.
    EXPECT_EQ(value(L("SELECT FLIMPORT FROM CIFATXML WHERE IDFATXML = 72")), L("N"));
    EXPECT_EQ(forms::CurrentWaitFrame(), nullptr);
}

TEST_F(FrmFattureXml, AFileWhoseNameHasBlanksIsImportedKeptAndShown)
{
    // with a byte-order mark, kept when the file is written back
    const QByteArray bytes = "\xEF\xBB\xBF" + Received({{L("K-1"), L("22.00")}});
    // This file has no row in the index and is picked by hand later, while the other one is listed
    // there.
    writeFile(received("IT01234567890_00081 copia"), bytes);
    writeFile(received("IT01234567890_00082 (2)"), Received({{L("K-2"), L("22.00")}}));
    insert(L("CIFATXML"), {{L("IDFATXML"), 82}, {L("NOMEFILE"), L("IT01234567890_00082 (2)")}, {L("DIRFILE"), L(".\\ricevute")}, {L("FLIMPORT"), L("N")},
                           {L("FLACQVEN"), L("A")}, {L("CODUFFICIOIPA"), L("UFE123")}});
    open(9);
    boxes.push(ResultYes);
    form->findChild<QToolButton*>(L("BtnImportXml"))->click();
    EXPECT_EQ(invoicesOf("IT01234567890_00082 (2)"), 1);
    // Done after the index import: with rows waiting, the button asks about those, and with none
    // left it takes the picked file.
    importPicked(received("IT01234567890_00081 copia"));
    ASSERT_EQ(invoicesOf("IT01234567890_00081 copia"), 1);
    // The form is closed and opened again, so the view works from what the database holds and not
    // from what the import left in the form.
    closeForm();
    const qint64 id = value(L("SELECT IDFATT FROM CIFATTURE WHERE NUMFAT = 'K-1'")).toLongLong();
    open(9);
    showStored(id);
    ASSERT_TRUE(button("BtnVisualizzaXml")->isEnabled());
    button("BtnVisualizzaXml")->click();
    ASSERT_EQ(pages.size(), 1);
    EXPECT_NE(read(pages.value(0)).indexOf("K-1"), -1);
    // written back from its stored text under its own name
    QFile::remove(received("IT01234567890_00081 copia"));
    texts();
    button("BtnVisualizzaXml")->click();
    // The comparison includes the three bytes of the byte-order mark, which a plain conversion to
    // text and back could lose.
    EXPECT_EQ(read(received("IT01234567890_00081 copia")), bytes);
    EXPECT_EQ(pages.size(), 2);
}

TEST_F(FrmFattureXml, AReceivedFileComesBackByteForByteFromItsStoredText)
{
    // LF line ends and a line of 9000 characters
    const QByteArray bytes = Received({{L("C-1"), L("22.00")}, {L("C-2"), L("22.00")}}, L("\n"), 9000);
    writeFile(received("IT01234567890_00031"), bytes);
    open(9);
    importPicked(received("IT01234567890_00031"));
    ASSERT_EQ(invoicesOf("IT01234567890_00031"), 2);
    closeForm();
    QFile::remove(received("IT01234567890_00031"));
    // each invoice of the file finds the text: the first one here
    const qint64 id = value(L("SELECT IDFATT FROM CIFATTURE WHERE NUMFAT = 'C-1'")).toLongLong();
    open(9);
    showStored(id);
    ASSERT_TRUE(button("BtnVisualizzaXml")->isEnabled());
    button("BtnVisualizzaXml")->click();
    EXPECT_EQ(texts().value(0),
              L("Il file non è presente nel path specificato. Verrà rigenerato dal salvataggio fatto sul DB in fase di importazione"));
    EXPECT_EQ(read(received("IT01234567890_00031")), bytes);
    ASSERT_EQ(pages.size(), 1);
    // The stylesheet prints the first number of the file, which is C-1.
    EXPECT_NE(read(pages.value(0)).indexOf("C-1"), -1);
    EXPECT_EQ(locks(id), 0);
}

TEST_F(FrmFattureXml, AFileThatCannotBeWrittenSaysWhereAndWhyAndIsWrittenOnTheNextTry)
{
    errorsExpected = true;
    writeFile(received("IT01234567890_00051"), Received({{L("F-1"), L("22.00")}}));
    open(9);
    importPicked(received("IT01234567890_00051"));
    const qint64 id = value(L("SELECT IDFATT FROM CIFATTURE WHERE NUMFAT = 'F-1'")).toLongLong();
    ASSERT_NE(id, 0);
    // Read before the file is removed, as the reference for the copy written back at the end.
    const QByteArray bytes = read(received("IT01234567890_00051"));
    QFile::remove(received("IT01234567890_00051"));
    // a folder where the file should be: it cannot be written
    ASSERT_TRUE(QDir().mkpath(received("IT01234567890_00051")));
    showStored(id);
    texts();
    {
        // The block limits the noting to this one click. The first box says that the file is
        // missing, before the work starts; the second reports the failed writing.
        WaitTexts waits(form->StatusBar);
        button("BtnVisualizzaXml")->click();
        // the file is written back under the wait frame of work, not of a connection
        EXPECT_EQ(waits.seen, (QStringList{QString(), L("ELABORAZIONE IN CORSO")}));
    }
    const QStringList shown = texts();
    ASSERT_EQ(shown.size(), 2);
    // Only the beginning is compared, because the reason after the colon depends on the system.
    EXPECT_TRUE(shown.value(1).startsWith(L("Il file %1 non può essere scritto: ").arg(received("IT01234567890_00051")))) << shown.value(1).toStdString();
    EXPECT_TRUE(pages.isEmpty());
    EXPECT_EQ(form->Mode, L("RICERCA"));
    EXPECT_EQ(locks(id), 0);
    // With the folder out of the way, the same button has to succeed without the form being opened
    // again.
    ASSERT_TRUE(QDir(received("IT01234567890_00051")).removeRecursively());
    button("BtnVisualizzaXml")->click();
    EXPECT_EQ(read(received("IT01234567890_00051")), bytes);
    EXPECT_EQ(pages.size(), 1);
}

TEST_F(FrmFattureXml, TheViewIsWrittenInAFolderOfTheUsersOwnThatGoesWithTheForm)
{
    errorsExpected = true;
    writeFile(received("IT01234567890_00071"), Received({{L("H-1"), L("22.00")}}));
    open(9);
    importPicked(received("IT01234567890_00071"));
    const qint64 id = value(L("SELECT IDFATT FROM CIFATTURE WHERE NUMFAT = 'H-1'")).toLongLong();
    ASSERT_NE(id, 0);
    // a link another user left where the page used to go, to a file of the user's
    const QString victim = dir.filePath(L("mio.txt"));
    writeFile(victim, "mio");
    const QString planted = QDir(QDir::tempPath()).filePath(L("IT01234567890_00071.html"));
    // Removes what an interrupted run may have left, since a link can't be created where a file
    // already exists.
    QFile::remove(planted);
    ASSERT_TRUE(QFile::link(victim, planted));
    showStored(id);
    // Two views in a row show that the form keeps one folder for its pages and does not create
    // another each time.
    for (int view = 0; view < 2; ++view)
        button("BtnVisualizzaXml")->click();
    QFile::remove(planted);
    // The view must not have written through the link, so the file it points to still has its old
    // content.
    EXPECT_EQ(read(victim), QByteArray("mio"));
    ASSERT_EQ(pages.size(), 2);
    const QFileInfo page(pages.value(0));
    EXPECT_NE(read(page.filePath()).indexOf("H-1"), -1);
    EXPECT_EQ(pages.value(1), pages.value(0)) << "one folder for the form's views";
    EXPECT_NE(page.absolutePath(), QFileInfo(QDir::tempPath()).absoluteFilePath());
    struct stat folder {};
    ASSERT_EQ(::stat(QFile::encodeName(page.absolutePath()).constData(), &folder), 0);
    // The mask keeps the permission bits and drops the file type; 0700 gives access to the owner
    // alone.
    EXPECT_EQ(folder.st_mode & 0777, 0700u);
    closeForm();
    // The QFileInfo still knows the path after the folder is gone, and the static exists asks the
    // disk anew instead of using a remembered state.
    EXPECT_FALSE(QFileInfo::exists(page.absolutePath()));
}

TEST_F(FrmFattureXml, TheIndexImportsTheChosenOfficesFilesAndStopsAtAMissingOne)
{
    errorsExpected = true;
    // The office in the file has to agree with the one in its index row, or the import would
    // refuse it.
    writeFile(received("IT01234567890_00061"), Received({{L("G-1"), L("22.00")}}, L("\r\n"), 0, L("UFAAAA")));
    // a folder that is gone falls back to the option's folder
    insert(L("CIFATXML"), {{L("IDFATXML"), 80}, {L("NOMEFILE"), L("IT01234567890_00061")}, {L("DIRFILE"), L("/nessuna/cartella")},
                           {L("FLIMPORT"), L("N")}, {L("FLACQVEN"), L("A")}, {L("CODUFFICIOIPA"), L("UFAAAA")}, {L("DATA"), L("2026-03-01")}});
    insert(L("CIFATXML"), {{L("IDFATXML"), 81}, {L("NOMEFILE"), L("IT01234567890_00062")}, {L("DIRFILE"), L(".\\ricevute")},
                           {L("FLIMPORT"), L("N")}, {L("FLACQVEN"), L("A")}, {L("CODUFFICIOIPA"), L("UFBBBB")}, {L("DATA"), L("2026-03-02")}});
    open(9);
    // Choosing an office limits the import to its rows, so the missing file of UFBBBB does not
    // matter yet, and the question names the office.
    xml()->DBLkUffIPAImport->SetLookupValue(L("UFAAAA"));
    boxes.push(ResultYes);
    form->findChild<QToolButton*>(L("BtnImportXml"))->click();
    EXPECT_EQ(texts(), QStringList{L("Proseguire con l'importazione delle fatture dell'ufficio UFAAAA?")});
    EXPECT_EQ(value(L("SELECT COUNT(*) FROM CIFATTURE WHERE IDFATXML = 80")), L("1"));
    // the other office's file is missing
    xml()->DBLkUffIPAImport->SetLookupValue(QString());
    boxes.push(ResultYes);
    form->findChild<QToolButton*>(L("BtnImportXml"))->click();
    EXPECT_EQ(texts(), (QStringList{L("Sono presenti fatture da importare dal documenetale. Proseguire?"),
                                    L("File IT01234567890_00062 non presente nel path .\\ricevute")}));
    // answered no, nothing is read
    writeFile(received("IT01234567890_00062"), Received({{L("G-2"), L("22.00")}}, L("\r\n"), 0, L("UFBBBB")));
    boxes.push(ResultNo);
    form->findChild<QToolButton*>(L("BtnImportXml"))->click();
    // The file exists by now, so the count of 0 comes from the answer no and not from a missing
    // file.
    EXPECT_EQ(value(L("SELECT COUNT(*) FROM CIFATTURE WHERE IDFATXML = 81")), L("0"));
}

TEST_F(FrmFattureXml, TheIndexRowsAreImportedAndTheOutcomeGoesIntoTheInvoicesFolder)
{
    writeFile(received("IT01234567890_00041"), Received({{L("D-1"), L("22.00")}}));
    // The row brings data the XML file does not have: the protocol number 77, which the import
    // copies into the invoice, and the identifier 4711, which appears again in the outcome
    // notification.
    insert(L("CIFATXML"), {{L("IDFATXML"), 70}, {L("NOMEFILE"), L("IT01234567890_00041")}, {L("DIRFILE"), L(".\\ricevute")}, {L("FLIMPORT"), L("N")},
                           {L("FLACQVEN"), L("A")}, {L("CODUFFICIOIPA"), L("UFE123")}, {L("NUMPROTGENEXT"), L("77")},
                           {L("DTAPROTGENEXT"), L("2026-03-09")}, {L("IDENTIFICATIVOSDI"), 4711}});
    open(9);
    boxes.push(ResultYes);
    form->findChild<QToolButton*>(L("BtnImportXml"))->click();
    EXPECT_EQ(texts().value(0), L("Sono presenti fatture da importare dal documenetale. Proseguire?"));
    const qint64 id = value(L("SELECT IDFATT FROM CIFATTURE WHERE IDFATXML = 70")).toLongLong();
    ASSERT_NE(id, 0);
    EXPECT_EQ(value(L("SELECT NUMPROTGEN FROM CIFATTURE WHERE IDFATT = ?"), {id}), L("77"));
    showStored(id);
    EXPECT_TRUE(button("BtnEsportaXml")->isHidden());
    QPushButton* notice = button("BtnNotificaXml");
    // a cancelled invoice is refused
    exec(L("UPDATE CIFATTURE SET DTAANN = '2026-03-20' WHERE IDFATT = ?"), {id});
    // The cancellation date is written directly to the database, and the button takes its caption
    // from it after the refresh: Rifiuta with a date, Accetta without.
    form->btnRefresh->click();
    EXPECT_EQ(notice->text(), L("Rifiuta"));
    exec(L("UPDATE CIFATTURE SET DTAANN = NULL WHERE IDFATT = ?"), {id});
    form->btnRefresh->click();
    EXPECT_EQ(notice->text(), L("Accetta"));
    ASSERT_TRUE(notice->isEnabled());
    boxes.push(ResultYes);
    notice->click();
    EXPECT_EQ(texts().value(0), L("Verrà creato il file XML di Notifica di ACCETTAZIONE della fattura. Sicuri di voler continuare?"));
    // The outcome is named after the received file with _EC_001 added, and it lies in the same
    // folder.
    const QByteArray outcome = read(received("IT01234567890_00041_EC_001"));
    EXPECT_NE(outcome.indexOf("<Esito>EC01</Esito>"), -1);
    EXPECT_NE(outcome.indexOf("<IdentificativoSdI>4711</IdentificativoSdI>"), -1);
    EXPECT_EQ(xml()->LNomeFileNot->text(), L("IT01234567890_00041_EC_001"));
    // Once the outcome exists it can be viewed but not created a second time.
    EXPECT_FALSE(notice->isEnabled());
    EXPECT_TRUE(button("BtnVisualizzaNot")->isEnabled());
    EXPECT_EQ(locks(id), 0);
}

} // namespace
