// The reading of a received FatturaPA file into what the server books, the folders of the options and
// the text of a file in the encoding it declares.

#include "invoices/FattureXmlFile.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace corvan::invoices;

namespace {

// Reads the literal as UTF-8, which the accented letters and the euro sign in the cases below
// depend on.
QString L(const char* s) { return QString::fromUtf8(s); }

// The seller's name is a CDATA section with outer blanks and an ampersand, all of which must
// survive. The street mixes plain text with CDATA, and the first test expects only the CDATA part,
// "Dante", from it. The seller stands directly before the buyer, and the refusal cases rely on
// that order to cut either of them out.
const char* kHeader =
    "<FatturaElettronicaHeader><DatiTrasmissione><CodiceDestinatario>UFE123</CodiceDestinatario></DatiTrasmissione>"
    "<CedentePrestatore><DatiAnagrafici><IdFiscaleIVA><IdPaese>IT</IdPaese><IdCodice>01234567890</IdCodice></IdFiscaleIVA>"
    "<CodiceFiscale>RSSMRA80A01A952X</CodiceFiscale><Anagrafica><Denominazione><![CDATA[  Rossi & Figli ]]></Denominazione></Anagrafica>"
    "<RegimeFiscale>RF19</RegimeFiscale></DatiAnagrafici><Sede><Indirizzo>Via <![CDATA[Dante]]> 5</Indirizzo><CAP>39100</CAP>"
    "<Comune>Bolzano</Comune><Provincia>BZ</Provincia><Nazione>IT</Nazione></Sede><Contatti><Email>a@b.it</Email></Contatti>"
    "</CedentePrestatore><CessionarioCommittente><DatiAnagrafici><IdFiscaleIVA><IdPaese>IT</IdPaese><IdCodice>00389240219</IdCodice>"
    "</IdFiscaleIVA><CodiceFiscale>80003170211</CodiceFiscale><Anagrafica><Denominazione>Comune di Prova</Denominazione></Anagrafica>"
    "</DatiAnagrafici><Sede><Indirizzo>Piazza 1</Indirizzo><CAP>39100</CAP><Comune>Bolzano</Comune><Nazione>IT</Nazione></Sede>"
    "</CessionarioCommittente></FatturaElettronicaHeader>";

// A body: general data, the goods' summaries and the payment data as given.
QString Body(const char* general, const char* summaries, const char* payment = "")
{
    // This form of arg fills the three markers in a single pass, so a percent sign followed by a
    // digit inside the given XML would be left as it is. With the default payment the body has no
    // DatiPagamento at all.
    return L("<FatturaElettronicaBody><DatiGenerali>%1</DatiGenerali><DatiBeniServizi>%2</DatiBeniServizi>%3</FatturaElettronicaBody>")
        .arg(L(general), L(summaries), L(payment));
}

// Withholdings and reasons come in pairs, so the tests can tell the first from the second. Later
// tests replace pieces of this text literally, among them both dates, the closing Numero tag and
// the second Causale. Each of those pieces occurs once in a file with one body, and a change here
// must be repeated in the replacements.
const char* kDocument =
    "<DatiGeneraliDocumento><TipoDocumento>TD01</TipoDocumento><Divisa>EUR</Divisa><Data>2026-03-05</Data><Numero>7/A</Numero>"
    "<DatiRitenuta><TipoRitenuta>RT01</TipoRitenuta><ImportoRitenuta>20.00</ImportoRitenuta><AliquotaRitenuta>20.00</AliquotaRitenuta>"
    "<CausalePagamento>A</CausalePagamento></DatiRitenuta><DatiRitenuta><TipoRitenuta>RT02</TipoRitenuta><ImportoRitenuta>9.00</ImportoRitenuta>"
    "<AliquotaRitenuta>4.00</AliquotaRitenuta><CausalePagamento>A</CausalePagamento></DatiRitenuta>"
    "<DatiBollo><BolloVirtuale>SI</BolloVirtuale><ImportoBollo>2.00</ImportoBollo></DatiBollo>"
    "<ImportoTotaleDocumento>1220.50</ImportoTotaleDocumento><Causale><![CDATA[prima <causale>]]></Causale><Causale>seconda</Causale>"
    "</DatiGeneraliDocumento>"
    "<DatiOrdineAcquisto><IdDocumento>ORD 1</IdDocumento><Data>2026-01-10</Data><CodiceCIG>Z1</CodiceCIG></DatiOrdineAcquisto>"
    "<DatiFattureCollegate><IdDocumento>3/A</IdDocumento></DatiFattureCollegate>"
    "<DatiContratto><IdDocumento>C-9</IdDocumento><CodiceCUP>J1</CodiceCUP></DatiContratto>";

// The summary with Natura and RiferimentoNormativo comes first on purpose of the check: the second
// has neither, so a value carried over from one to the next would show in the result.
const char* kSummaries =
    "<DettaglioLinee><NumeroLinea>1</NumeroLinea></DettaglioLinee>"
    "<DatiRiepilogo><AliquotaIVA>0.00</AliquotaIVA><Natura>N4</Natura><ImponibileImporto>100.00</ImponibileImporto><Imposta>0.00</Imposta>"
    "<RiferimentoNormativo>Art. 10</RiferimentoNormativo></DatiRiepilogo>"
    "<DatiRiepilogo><AliquotaIVA>22.00</AliquotaIVA><ImponibileImporto>1000.00</ImponibileImporto><Imposta>220.00</Imposta>"
    "<EsigibilitaIVA>S</EsigibilitaIVA></DatiRiepilogo>";

// Two payment blocks, the first with two details. The values expected at positions 21 to 24 and 30
// all come from the first detail of the first block, so a reader that kept the last one would give
// MP02 or TP03 instead.
const char* kPayments =
    "<DatiPagamento><CondizioniPagamento>TP01</CondizioniPagamento><DettaglioPagamento><Beneficiario><![CDATA[Rossi]]></Beneficiario>"
    "<ModalitaPagamento>MP05</ModalitaPagamento><DataScadenzaPagamento>2026-04-30</DataScadenzaPagamento><IBAN>IT60X</IBAN>"
    "</DettaglioPagamento><DettaglioPagamento><ModalitaPagamento>MP01</ModalitaPagamento></DettaglioPagamento></DatiPagamento>"
    "<DatiPagamento><CondizioniPagamento>TP03</CondizioniPagamento><DettaglioPagamento><ModalitaPagamento>MP02</ModalitaPagamento>"
    "</DettaglioPagamento></DatiPagamento>";

const char* kNamespace = "http://ivaservizi.agenziaentrate.gov.it/docs/xsd/fatture/v1.2";

// A file of the given bodies under a root of that name; with a prefix the namespace is bound to it,
// without one it is the default namespace (or `ns` when given).
QByteArray File(const QString& bodies, const char* root = "p:FatturaElettronica", const char* version = "FPR12", const char* ns = kNamespace,
                const char* header = kHeader)
{
    // "p:FatturaElettronica" gives the prefix p and binds the namespace to it. A name without a
    // colon gets the default namespace, and an empty ns then leaves the declaration out, which is
    // how the case without a namespace is made.
    const QString name = L(root);
    const QString binding = name.contains(QLatin1Char(':')) ? L(" xmlns:%1=\"%2\"").arg(name.section(QLatin1Char(':'), 0, 0), L(ns))
                                                            : (*ns ? L(" xmlns=\"%1\"").arg(L(ns)) : QString());
    return (L("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<%1 versione=\"%2\"%3>%4%5</%1>\n").arg(name, L(version), binding, L(header), bodies))
        .toUtf8();
}

// An empty plan, as a refused file has, gives an empty array here and not an error.
QJsonArray Bodies(const XmlReading& r) { return QJsonDocument::fromJson(r.plan.toUtf8()).object().value(L("bodies")).toArray(); }

// Flattens a JSON array for comparison, joining an inner array with bars: an order without its
// fourth value reads "DatiOrdineAcquisto|ORD 1|10/01/2026||Z1". A null or a number turns into the
// same empty text as an empty string, so these lists cannot tell them apart.
QStringList Strings(const QJsonValue& v)
{
    QStringList out;
    for (const QJsonValue& e : v.toArray())
        out << (e.isArray() ? Strings(e).join(L("|")) : e.toString());
    return out;
}

TEST(FattureXmlFile, ABodyGivesWhatTheServerBooksInTheCallsOrder)
{
    const XmlReading r = ReadReceivedInvoice(File(Body(kDocument, kSummaries, kPayments)), L("IT01234567890_00001"));
    ASSERT_EQ(r.status, XmlReading::Ok) << r.message.toStdString();
    const QJsonObject b = Bodies(r).at(0).toObject();
    EXPECT_EQ(b.value(L("number")).toString(), L("7/A"));
    // the first withholding only, with the document's total; amounts and rates with a decimal comma
    EXPECT_EQ(Strings(b.value(L("withholding"))), (QStringList{L("RT01"), L("1220,50"), L("20,00"), L("20,00"), L("A")}));
    // the invoices it refers to are read, not booked
    EXPECT_EQ(Strings(b.value(L("references"))),
              (QStringList{L("DatiOrdineAcquisto|ORD 1|10/01/2026||Z1"), L("DatiContratto|C-9||J1|")}));
    // a summary without nature passes none, whatever the one before it had
    EXPECT_EQ(Strings(b.value(L("summaries"))), (QStringList{L("0,00|N4|100,00|0,00|Art. 10"), L("22,00||1000,00|220,00|")}));
    const QStringList v = Strings(b.value(L("invoice")));
    // The list holds positions 2 to 40 of the call, which makes 39 values; position 1 is not among
    // them.
    ASSERT_EQ(v.size(), 39);
    const struct {
        int position; // of fnFattXmlIns, from 1
        const char* value;
    } expected[] = {
        {2, "UFE123"}, {3, "IT"}, {4, "01234567890"}, {5, "RSSMRA80A01A952X"}, {6, "  Rossi & Figli "}, {9, "RF19"}, {10, "TD01"},
        {11, "05/03/2026"}, {12, "7/A"}, {13, "1220,50"}, {14, "prima <causale>"}, {15, "S"}, {16, "20,00"}, {17, ""}, {18, ""},
        {21, "30/04/2026"}, {22, "TP01"}, {23, "Rossi"}, {24, "MP05"}, {30, "IT60X"}, {31, "Dante"}, {33, "39100"}, {34, "Bolzano"},
        {35, "BZ"}, {36, "IT"}, {39, "a@b.it"}, {40, "2,00"},
    };
    // Index 0 stands for position 2, hence the subtraction: the total at position 13 is read from
    // index 11. An index past the end would give an empty string, which is why the size is
    // asserted first.
    for (const auto& e : expected)
        EXPECT_EQ(v.value(e.position - 2), L(e.value)) << "position " << e.position;
    // the addressee, by its code and as the buyer, for the server to check it is the body
    const QJsonObject plan = QJsonDocument::fromJson(r.plan.toUtf8()).object();
    EXPECT_EQ(plan.value(L("format")).toString(), L("FPR12"));
    EXPECT_EQ(plan.value(L("recipient")).toString(), L("UFE123"));
    // The buyer is checked field by field because country and code are kept apart in the plan;
    // joined, they give the full VAT number of the header.
    const QJsonObject buyer = plan.value(L("buyer")).toObject();
    EXPECT_EQ(buyer.value(L("country")).toString() + buyer.value(L("code")).toString(), L("IT00389240219"));
    EXPECT_EQ(buyer.value(L("fiscal")).toString(), L("80003170211"));
    EXPECT_EQ(buyer.value(L("name")).toString(), L("Comune di Prova"));
}

// The dates of the schema may carry a time zone: the day is the date part, as the file writes it.
TEST(FattureXmlFile, ADateWithATimeZoneGivesItsDatePart)
{
    QByteArray file = File(Body(kDocument, kSummaries, kPayments));
    // Three ways to write a zone: an offset ahead, Z and an offset behind. None of them may move
    // the day. Replacing a text that is not found does nothing, so if the dates of the sample
    // document change, these must change with them or the file goes through without a zone.
    file.replace("<Data>2026-03-05</Data>", "<Data>2026-03-05+01:00</Data>")
        .replace("<Data>2026-01-10</Data>", "<Data>2026-01-10Z</Data>")
        .replace("<DataScadenzaPagamento>2026-04-30</DataScadenzaPagamento>", "<DataScadenzaPagamento>2026-04-30-05:30</DataScadenzaPagamento>");
    const XmlReading r = ReadReceivedInvoice(file, L("f"));
    ASSERT_EQ(r.status, XmlReading::Ok) << r.message.toStdString();
    const QJsonObject b = Bodies(r).at(0).toObject();
    const QStringList v = Strings(b.value(L("invoice")));
    // Index 9 is position 11, the document's date, and index 19 is position 21, the payment's due
    // date.
    EXPECT_EQ(v.value(9), L("05/03/2026"));
    EXPECT_EQ(v.value(19), L("30/04/2026"));
    EXPECT_EQ(Strings(b.value(L("references"))).value(0), L("DatiOrdineAcquisto|ORD 1|10/01/2026||Z1"));
    // the invoice a note refers to is kept apart from the references
    EXPECT_EQ(Strings(b.value(L("linked"))), QStringList{L("3/A|")});
}

// A file of 100 KB that repeats one internal entity in its text, as the hostile files do.
QByteArray RepeatedEntity()
{
    // The entity is 10,000 characters long and is referred to 30,000 times at three bytes each.
    // The file is thus about 100 KB, while expanding it would make 300 million characters.
    QByteArray b = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE p:FatturaElettronica [\n<!ENTITY e \"" + QByteArray(10000, 'x') +
                   "\">\n]>\n";
    const QByteArray file = File(Body(kDocument, kSummaries));
    const QByteArray causale = QByteArray("<Causale>") + QByteArray("&e;").repeated(30000) + "</Causale>";
    // The part taken from the sample starts after its first line, because the prolog above already
    // has an XML declaration and a second one would make the file malformed for another reason.
    return b + file.mid(file.indexOf('\n') + 1).replace("<Causale>seconda</Causale>", causale);
}

// The file's bytes as UTF-16 (little-endian), as a text editor saves it.
QByteArray Utf16(const QByteArray& utf8)
{
    const QString text = QString::fromUtf8(utf8);
    // The size counts 16-bit units, hence the doubling. No byte-order mark is written; the case
    // that wants one puts it in front itself. The constructor copies the bytes, so they outlive
    // the local text.
    return QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
}
// The file with its reason nested in `depth` elements.
QByteArray Nested(const QByteArray& file, int depth)
{
    // The copy is needed because replace changes the array it is called on, and the other cases
    // still use the caller's file. Each opened element is closed again, so depth is the only thing
    // wrong with the result.
    return QByteArray(file).replace("<Causale>seconda</Causale>", "<Causale>" + QByteArray("<x>").repeated(depth) + QByteArray("</x>").repeated(depth) +
                                                                      "</Causale>");
}

// What is refused before booking, most of it before any parsing: a document type with its entities,
// a root of another format or namespace, a header without seller or buyer.
TEST(FattureXmlFile, HostileAndForeignFilesAreRefusedBeforeAnythingIsBooked)
{
    // The cases below alter this one file, mostly in a single place, and the last case passes it
    // unchanged. That last case shows that the refusals come from the alterations and not from the
    // sample.
    const QByteArray good = File(Body(kDocument, kSummaries));
    // Without the declaration line, so that a case can put its own prolog before the root element.
    const QByteArray body = good.mid(good.indexOf('\n') + 1);
    QByteArray noSeller(kHeader), noBuyer(kHeader);
    // Removes from the seller's opening tag up to the buyer's. The positions are worked out before
    // anything is removed, so they all refer to the full header.
    noSeller.remove(noSeller.indexOf("<CedentePrestatore>"), noSeller.indexOf("<CessionarioCommittente>") - noSeller.indexOf("<CedentePrestatore>"));
    // Here the cut ends at the header's closing tag, which must stay for the file to remain
    // well-formed.
    noBuyer.remove(noBuyer.indexOf("<CessionarioCommittente>"), noBuyer.indexOf("</FatturaElettronicaHeader>") - noBuyer.indexOf("<CessionarioCommittente>"));
    // The message is a fragment to be found in the reader's text. The NUL case passes its length
    // explicitly, since a plain literal would end at the zero byte. Cutting 40 bytes removes the
    // root's closing tag, 24 bytes with its line break, and part of the body's. The date
    // 2026-02-30 has a valid shape but no such day, and +15:00 lies beyond the 14 hours that XML
    // Schema allows.
    const struct {
        const char* name;
        QByteArray bytes;
        XmlReading::Status status;
        const char* message;
    } cases[] = {
        {"an internal entity repeated, 100 KB", RepeatedEntity(), XmlReading::Doctype, "DOCTYPE"},
        {"a document type after a comment and an instruction",
         "<?xml version=\"1.0\"?>\n<!-- ricevuta -->\n<?xml-stylesheet href=\"f.xsl\"?>\n<!DOCTYPE x [<!ENTITY e \"y\">]>\n" + body,
         XmlReading::Doctype, "DOCTYPE"},
        {"a document type after a byte-order mark", "\xEF\xBB\xBF<!DOCTYPE x SYSTEM \"http://example.invalid/f.dtd\">\n" + body,
         XmlReading::Doctype, "DOCTYPE"},
        {"an entity never declared is not substituted", QByteArray(good).replace("seconda", "&e;"), XmlReading::ParseError,
         "riga 2: riferimento a un'entità non definita"},
        {"a NUL byte", QByteArray(good).replace("seconda", QByteArray("sec\0nda", 7)), XmlReading::ParseError, "nulli"},
        {"UTF-16 with its byte-order mark", QByteArray("\xFF\xFE") + Utf16(good), XmlReading::ParseError, "in codifica UTF-16"},
        {"UTF-16 without it", Utf16(good), XmlReading::ParseError, "in codifica UTF-16"},
        {"elements nested past the parser's limit", Nested(good, 300), XmlReading::ParseError, "annidati oltre il limite"},
        {"a file cut short", good.left(good.size() - 40), XmlReading::ParseError, "non è chiuso"},
        {"a closing tag of another name", QByteArray(good).replace("</Numero>", "</Nummer>"), XmlReading::ParseError,
         "si chiude con un nome diverso"},
        {"another namespace", File(Body(kDocument, kSummaries), "p:FatturaElettronica", "FPR12", "http://example.invalid/fatture/v1.2"),
         XmlReading::WrongRoot, "lo spazio dei nomi http://example.invalid/fatture/v1.2 non è quello delle fatture elettroniche"},
        {"no namespace", File(Body(kDocument, kSummaries), "FatturaElettronica", "FPR12", ""), XmlReading::WrongRoot,
         "l'elemento radice non ha lo spazio dei nomi"},
        {"another root", File(Body(kDocument, kSummaries), "p:Fattura"), XmlReading::WrongRoot, "l'elemento radice è Fattura, non FatturaElettronica"},
        {"another version", File(Body(kDocument, kSummaries), "p:FatturaElettronica", "FPA11"), XmlReading::WrongRoot,
         "la versione \"FPA11\" non è FPA12 né FPR12"},
        {"the simplified invoice's version", File(Body(kDocument, kSummaries), "p:FatturaElettronica", "FSM10"), XmlReading::WrongRoot,
         "fattura elettronica semplificata"},
        {"the simplified invoice's root", File(Body(kDocument, kSummaries), "p:FatturaElettronicaSemplificata", "FSM10",
                                               "http://ivaservizi.agenziaentrate.gov.it/docs/xsd/fatture/v1.0"),
         XmlReading::WrongRoot, "fattura elettronica semplificata"},
        {"a date the schema does not know", QByteArray(good).replace("<Data>2026-03-05</Data>", "<Data>2026-02-30</Data>"), XmlReading::InvalidValue,
         "data non valida in DatiGeneraliDocumento/Data: 2026-02-30"},
        {"a zone out of range", QByteArray(good).replace("<Data>2026-01-10</Data>", "<Data>2026-01-10+15:00</Data>"), XmlReading::InvalidValue,
         "data non valida in DatiOrdineAcquisto/Data: 2026-01-10+15:00"},
        {"no seller: the buyer is never taken for it",
         File(Body(kDocument, kSummaries), "p:FatturaElettronica", "FPA12", kNamespace, noSeller.constData()), XmlReading::MissingElement,
         "FatturaElettronicaHeader/CedentePrestatore"},
        {"no buyer", File(Body(kDocument, kSummaries), "p:FatturaElettronica", "FPA12", kNamespace, noBuyer.constData()),
         XmlReading::MissingElement, "FatturaElettronicaHeader/CessionarioCommittente"},
        {"the same file without any of it", good, XmlReading::Ok, ""},
    };
    // Relies on the repeated entity being the first case; a case put before it would be measured
    // instead.
    ASSERT_GT(cases[0].bytes.size(), 100 * 1000);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const XmlReading r = ReadReceivedInvoice(c.bytes, L("f"));
        EXPECT_EQ(r.status, c.status) << r.message.toStdString();
        // For the accepted file the fragment is empty, and an empty text is found at position 0,
        // so this check passes there whatever the message is.
        EXPECT_NE(r.message.indexOf(L(c.message)), -1) << r.message.toStdString();
        // the parser's own English never reaches the user
        for (const char* english : {"Excessive", "depth", "Premature", "mismatch", "Entity", "not defined", "expected"})
            EXPECT_EQ(r.message.indexOf(L(english)), -1) << r.message.toStdString();
        // A refused file must report no bodies and leave the plan empty, so that a caller has
        // nothing to book from it.
        EXPECT_EQ(r.bodies, c.status == XmlReading::Ok ? 1 : 0);
        EXPECT_EQ(r.plan.isEmpty(), c.status != XmlReading::Ok);
    }
}

TEST(FattureXmlFile, AFileAboveTheLimitIsNotReadAndNamesMayHaveBlanks)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray bytes = File(Body(kDocument, kSummaries));
    const QString path = dir.filePath(L("IT01234567890 copia.xml"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    // Closing writes out what is still buffered. Without it the reader could find a shorter file
    // than the size used for the limit below.
    f.close();
    // The limit is inclusive: a file of exactly that many bytes is read, and a limit one byte
    // lower refuses it.
    EXPECT_EQ(ReadReceivedFile(path, L("IT01234567890 copia"), bytes.size()).status, XmlReading::Ok);
    const XmlReading large = ReadReceivedFile(path, L("IT01234567890 copia"), bytes.size() - 1);
    EXPECT_EQ(large.status, XmlReading::TooLarge);
    EXPECT_TRUE(large.text.isEmpty());
    EXPECT_NE(large.message.indexOf(L("KB")), -1) << large.message.toStdString();
    // The option is in megabytes and takes a comma or a point, with blanks around it ignored:
    // "0,5" gives 524288 bytes and " 1.5 " gives 1572864. An empty text, one that is not a number,
    // zero and a negative number all fall back to the default of 5 MB.
    const struct {
        const char* option;
        qint64 bytes;
    } limits[] = {{"", DefaultMaxReceivedBytes}, {"2", 2 * 1024 * 1024}, {"0,5", 512 * 1024}, {" 1.5 ", 1536 * 1024},
                  {"abc", DefaultMaxReceivedBytes}, {"-1", DefaultMaxReceivedBytes}, {"0", DefaultMaxReceivedBytes}};
    EXPECT_EQ(DefaultMaxReceivedBytes, 5 * 1024 * 1024);
    for (const auto& l : limits)
        EXPECT_EQ(MaxReceivedBytes(L(l.option)), l.bytes) << l.option;
    // Blanks inside a name, brackets and accented letters are accepted. Refused are an empty name,
    // a leading blank, either kind of slash, the parent folder and a control character such as the
    // tab.
    const struct {
        const char* name;
        bool safe;
    } names[] = {{"IT01234567890_00001", true}, {"IT01234567890 copia (2)", true}, {"fattura è", true}, {"", false}, {" lead", false},
                 {"../x", false}, {"a/b", false}, {"a\\b", false}, {"..", false}, {"a\tb", false}};
    for (const auto& n : names)
        EXPECT_EQ(SafeFileName(L(n.name)), n.safe) << n.name;
    // The letters themselves are allowed, so only the length of 101 can cause this refusal.
    EXPECT_FALSE(SafeFileName(QString(101, QLatin1Char('a'))));
}

TEST(FattureXmlFile, TheRootAndTheMandatoryElementsDecideWhetherAFileIsRead)
{
    // The last column is the number of bodies the reading reports: two for a file that carries two
    // invoices, and zero for a refused file even when it contains a body. In the root case the
    // namespace is the right one, so the name alone decides.
    const struct {
        const char* name;
        QByteArray bytes;
        XmlReading::Status status;
        const char* message;
        int bodies;
    } cases[] = {
        {"two bodies", File(Body(kDocument, kSummaries) + Body(kDocument, kSummaries)), XmlReading::Ok, "", 2},
        {"no prefix", File(Body(kDocument, kSummaries), "FatturaElettronica"), XmlReading::Ok, "", 1},
        {"another root", File(Body(kDocument, kSummaries), "p:FatturaSemplificata"), XmlReading::WrongRoot, "", 0},
        {"no number", File(Body("<DatiGeneraliDocumento><TipoDocumento>TD01</TipoDocumento><Divisa>EUR</Divisa><Data>2026-03-05</Data>"
                                "</DatiGeneraliDocumento>",
                                kSummaries)),
         XmlReading::MissingElement, "DatiGeneraliDocumento/Numero", 0},
        {"a summary without its tax", File(Body(kDocument, "<DatiRiepilogo><AliquotaIVA>22.00</AliquotaIVA><ImponibileImporto>1.00"
                                                           "</ImponibileImporto></DatiRiepilogo>")),
         XmlReading::MissingElement, "DatiRiepilogo/Imposta", 0},
        {"not well-formed", QByteArray("<?xml version=\"1.0\"?>\n<FatturaElettronica><a></FatturaElettronica>\n"), XmlReading::ParseError, "riga", 0},
        {"an outside entity is not read",
         QByteArray("<?xml version=\"1.0\"?>\n<!DOCTYPE x [<!ENTITY e SYSTEM \"http://example.invalid/x\">]>\n<x>&e;</x>\n"),
         XmlReading::Doctype, "DOCTYPE", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const XmlReading r = ReadReceivedInvoice(c.bytes, L("f"));
        EXPECT_EQ(r.status, c.status) << r.message.toStdString();
        EXPECT_NE(r.message.indexOf(L(c.message)), -1) << r.message.toStdString();
        // the parser's own English never reaches the user
        for (const char* english : {"Excessive", "depth", "Premature", "mismatch", "Entity", "not defined", "expected"})
            EXPECT_EQ(r.message.indexOf(L(english)), -1) << r.message.toStdString();
        EXPECT_EQ(r.bodies, c.bodies);
    }
}

TEST(FattureXmlFile, AFileIsReadAndWrittenInTheEncodingItDeclares)
{
    // The expected text is written in UTF-8 whatever the encoding of the bytes. The Latin-1 case
    // holds the accented letter as the single byte E8, and the case without a declaration is read
    // as UTF-8.
    const struct {
        const char* name;
        QByteArray bytes;
        const char* text;
    } cases[] = {
        {"UTF-8 with its mark", "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?><a>caff\xC3\xA8 \xE2\x82\xAC</a>\r\n", "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?><a>caffè €</a>\r\n"},
        {"none declared", "<a>\xC3\xA0</a>\n", "<a>à</a>\n"},
        {"Latin-1", "<?xml version='1.0' encoding='ISO-8859-1'?>\n<a>caff\xE8</a>", "<?xml version='1.0' encoding='ISO-8859-1'?>\n<a>caffè</a>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QString text;
        ASSERT_TRUE(DecodeXmlText(c.bytes, text));
        // the byte-order mark stays in the text (fromUtf8 would drop it)
        const QString mark = c.bytes.startsWith("\xEF\xBB\xBF") ? QString(QChar(0xFEFF)) : QString();
        EXPECT_EQ(text, mark + L(c.text));
        QByteArray back;
        // Encoding the decoded text must give back the same bytes, including the mark and the CR
        // LF line end. A file that is opened and saved without edits therefore stays identical.
        ASSERT_TRUE(EncodeXmlText(text, back));
        EXPECT_EQ(back, c.bytes);
    }
    QString text, error;
    // In UTF-8 the byte E8 opens a sequence of three, and the tag that follows cannot continue it.
    // The text contradicts its declaration, so decoding fails with an error and does not fall back
    // to Latin-1.
    EXPECT_FALSE(DecodeXmlText("<?xml version=\"1.0\" encoding=\"UTF-8\"?><a>\xE8</a>", text, &error));
    EXPECT_FALSE(error.isEmpty());
    QByteArray bytes;
    // ISO-8859-1 has no euro sign, so encoding must fail and not write a substitute character.
    EXPECT_FALSE(EncodeXmlText(L("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>€</a>"), bytes, &error));
}

TEST(FattureXmlFile, FoldersBeginningWithDotAreTheProgramsOwn)
{
    // The folder set here outlasts the test, so it is set back to empty at the end. The checks in
    // between are EXPECT and not ASSERT, so a failed one still lets the test reach that line.
    SetProgramFolderForTests(L("/opt/corvan"));
    // A leading dot stands for the program's folder, backslashes become slashes, and a closing
    // slash and outer blanks are dropped. An absolute path comes back as it was.
    const struct {
        const char *stored, *resolved;
    } folders[] = {
        {".\\fatture\\vendite", "/opt/corvan/fatture/vendite"}, {"./ricevute/", "/opt/corvan/ricevute"}, {"/srv/fatture", "/srv/fatture"},
        {"  /srv/x  ", "/srv/x"},
    };
    for (const auto& f : folders)
        EXPECT_EQ(ResolveXmlFolder(L(f.stored)), L(f.resolved)) << f.stored;
    // The way back from a file to the text of its folder: the file name is dropped and the
    // program's folder becomes a dot, which stands alone for a file directly inside it.
    EXPECT_EQ(FolderTextOf(L("/opt/corvan/ricevute/2026/a.xml")), L("./ricevute/2026"));
    EXPECT_EQ(FolderTextOf(L("/opt/corvan/a.xml")), L("."));
    // This folder only begins with the same letters as the program's, so the comparison must end
    // at a separator; otherwise it would be shortened to a wrong relative path.
    EXPECT_EQ(FolderTextOf(L("/opt/corvanx/a.xml")), L("/opt/corvanx"));
    SetProgramFolderForTests(QString());
}

} // namespace
