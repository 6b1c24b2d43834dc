/*
 * Turns the bytes of a received electronic invoice into a JSON plan, or into a status with a
 * message for the user. ReadReceivedFile bounds the size and passes the bytes to
 * ReadReceivedInvoice, which refuses document types and unreadable encodings, lets libxml2 build
 * the tree, checks root, namespace and version, and then reads the header before the bodies that
 * need it. The element readers throw Missing or Invalid, both caught there, so the tree is freed
 * on one path. The other functions resolve the folder of the files, check names and size limits,
 * and convert XML text from and to its declared encoding.
 */
#include "invoices/FattureXmlFile.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringEncoder>

#include <optional>

#include <libxml/parser.h>
#include <libxml/tree.h>

namespace corvan::invoices {

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }

// Handed out by reference, so that SetProgramFolderForTests writes the same string ProgramFolder
// reads; empty means no override.
QString& ProgramFolderSlot()
{
    static QString folder;
    return folder;
}

// --- reading the DOM -----------------------------------------------------------------------------------

struct Missing {
    // Parent and child joined by a slash, such as DatiAnagrafici/IdFiscaleIVA; ReadReceivedInvoice
    // shows it as the whole message.
    QString path;
};
// A value the schema does not allow where the file has it: the element's path and the value.
struct Invalid {
    QString path, value;
};

// libxml2 keeps a declared prefix out of the node's name, so elements compare equal whatever
// prefix the file uses.
QString Name(const xmlNode* n) { return n ? QString::fromUtf8(reinterpret_cast<const char*>(n->name)) : QString(); }

// Looks at direct children only and gives the first match; an element of the same name deeper down
// is not found. A null parent gives null, so optional look-ups can be chained without a test.
const xmlNode* Find(const xmlNode* n, const char* name)
{
    for (const xmlNode* c = n ? n->children : nullptr; c; c = c->next)
        if (c->type == XML_ELEMENT_NODE && Name(c) == QLatin1String(name))
            return c;
    return nullptr;
}

// Tests presence, not content: an element that is there but empty passes, and its text is then an
// empty string.
const xmlNode* Require(const xmlNode* n, const xmlNode* found, const QString& what)
{
    if (!found)
        throw Missing{Name(n) + L("/") + what};
    return found;
}
const xmlNode* Child(const xmlNode* n, const char* name) { return Require(n, Find(n, name), L(name)); }

// The element's text, as a reader of the document gives it: its content, blanks at either end dropped.
QString Text(const xmlNode* n)
{
    if (!n)
        return QString();
    // The content is a copy owned by the caller, hence the xmlFree once QString has taken its own.
    xmlChar* content = xmlNodeGetContent(n);
    const QString s = QString::fromUtf8(reinterpret_cast<const char*>(content)).trimmed();
    xmlFree(content);
    return s;
}

// The value of a markup-aware element: the content of its CDATA sections as they stand, when it has
// any; otherwise its text.
QString Value(const xmlNode* n)
{
    if (!n)
        return QString();
    QString cdata;
    // Kept apart from `cdata` because a section may be empty: that still gives an empty value
    // instead of falling back to the text. With a section present, plain text around it is
    // dropped: text A followed by a section B gives B, untrimmed.
    bool any = false;
    for (const xmlNode* c = n->children; c; c = c->next)
        if (c->type == XML_CDATA_SECTION_NODE) {
            any = true;
            cdata += QString::fromUtf8(reinterpret_cast<const char*>(c->content));
        }
    return any ? cdata : Text(n);
}

// Values as the stored functions take them: amounts and rates with a decimal comma, dates dd/mm/yyyy.
QString Number(const QString& xml) { return QString(xml).replace(QLatin1Char('.'), QLatin1Char(',')); }
// An xs:date, with the time zone the schema allows after it ("2014-12-18+01:00", "2014-12-18Z"): the
// day is the date part, as the file writes it. Empty stays empty; anything else is refused naming
// the element.
QString Day(const xmlNode* n, const char* name)
{
    // An absent element and an empty one both give an empty string here, so a caller that needs
    // the date must ask for the element with Child first.
    const xmlNode* e = Find(n, name);
    const QString xml = Text(e);
    if (!e || xml.isEmpty())
        return QString();
    // The offset is checked for form and then ignored, without shifting the day:
    // "2014-12-18+01:00" becomes "18/12/2014". Offsets end at 14:00, so "+14:30" is refused. The
    // pattern alone would let "2015-02-30" through; QDate turns it down.
    static const QRegularExpression iso(L("^(\\d{4})-(\\d{2})-(\\d{2})(?:Z|[+-](?:(?:0\\d|1[0-3]):[0-5]\\d|14:00))?$"));
    const auto m = iso.match(xml);
    if (!m.hasMatch() || !QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt()).isValid())
        throw Invalid{Name(n) + L("/") + L(name), xml};
    return L("%1/%2/%3").arg(m.captured(3), m.captured(2), m.captured(1));
}

// Every entry goes in as a JSON string, so amounts keep their decimal comma; a reader knows the
// entries by position alone.
QJsonArray Array(const QStringList& values)
{
    QJsonArray a;
    for (const QString& v : values)
        a.append(v);
    return a;
}

struct Party {
    QString country, code, fiscal, name;
};

struct Header {
    QString recipient, country, code, fiscal, denomination, name, surname, regime;
    QString street, number, cap, town, province, nation, phone, fax, email;
    Party buyer;
};

// The name of a party's master data: the company name, else name and surname.
QString PartyName(const xmlNode* registry)
{
    // Value may return blanks from a section, so it is trimmed before the test: a blank company
    // name gives way to name and surname. The outer trim below drops the joining blank when one of
    // the two is absent.
    const QString company = Value(Find(registry, "Denominazione")).trimmed();
    if (!company.isEmpty())
        return company;
    return (Text(Find(registry, "Nome")) + L(" ") + Text(Find(registry, "Cognome"))).trimmed();
}

// Every element by its name: a file that lacks the seller never books the buyer in its place.
Header ReadHeader(const xmlNode* h)
{
    // Child marks what the file must have, Find what it may lack. The first mandatory element not
    // found throws, and the reading of the whole file ends with that path as message.
    Header s;
    s.recipient = Text(Child(Child(h, "DatiTrasmissione"), "CodiceDestinatario"));
    const xmlNode* seller = Child(h, "CedentePrestatore");
    const xmlNode* master = Child(seller, "DatiAnagrafici");
    const xmlNode* vat = Child(master, "IdFiscaleIVA");
    s.country = Text(Child(vat, "IdPaese"));
    s.code = Text(Child(vat, "IdCodice"));
    s.fiscal = Text(Find(master, "CodiceFiscale"));
    const xmlNode* registry = Child(master, "Anagrafica");
    s.denomination = Value(Find(registry, "Denominazione"));
    s.name = Text(Find(registry, "Nome"));
    s.surname = Text(Find(registry, "Cognome"));
    s.regime = Text(Child(master, "RegimeFiscale"));
    const xmlNode* seat = Child(seller, "Sede");
    s.street = Value(Child(seat, "Indirizzo"));
    s.number = Value(Find(seat, "NumeroCivico"));
    s.cap = Text(Child(seat, "CAP"));
    s.town = Text(Child(seat, "Comune"));
    s.province = Text(Find(seat, "Provincia"));
    s.nation = Text(Child(seat, "Nazione"));
    if (const xmlNode* contacts = Find(seller, "Contatti")) {
        s.phone = Value(Find(contacts, "Telefono"));
        s.fax = Value(Find(contacts, "Fax"));
        s.email = Value(Find(contacts, "Email"));
    }
    const xmlNode* buyer = Child(Child(h, "CessionarioCommittente"), "DatiAnagrafici");
    // The buyer's VAT number may be absent, but once its element is there both parts are required.
    // A missing Anagrafica is no error either: it leaves the buyer's name empty.
    if (const xmlNode* buyerVat = Find(buyer, "IdFiscaleIVA")) {
        s.buyer.country = Text(Child(buyerVat, "IdPaese"));
        s.buyer.code = Text(Child(buyerVat, "IdCodice"));
    }
    s.buyer.fiscal = Text(Find(buyer, "CodiceFiscale"));
    s.buyer.name = PartyName(Find(buyer, "Anagrafica"));
    return s;
}

// Builds the plan's entry for one body and gives its document number back through `number`. The
// seller's values in `s` are copied into each body's invoice array, so an entry can be booked
// without looking at the header again.
QJsonObject ReadBody(const xmlNode* body, const Header& s, QString& number)
{
    QJsonObject out;
    QString type, date, total, reason, stampDuty, withheld;
    QJsonArray references, summaries, linked;
    // The loop only passes over what it does not know, so an absent DatiGeneraliDocumento has to
    // be noticed afterwards.
    bool generalSeen = false;
    for (const xmlNode* c = Child(body, "DatiGenerali")->children; c; c = c->next) {
        if (c->type != XML_ELEMENT_NODE)
            continue;
        const QString name = Name(c);
        if (name == QLatin1String("DatiGeneraliDocumento")) {
            generalSeen = true;
            type = Text(Child(c, "TipoDocumento"));
            // The result is dropped on purpose: this call makes the element mandatory, since Day
            // would return an empty string for a missing one.
            Child(c, "Data");
            date = Day(c, "Data");
            number = Text(Child(c, "Numero"));
            total = Text(Find(c, "ImportoTotaleDocumento"));
            reason = Value(Find(c, "Causale"));
            if (const xmlNode* w = Find(c, "DatiRitenuta")) {
                withheld = Text(Child(w, "ImportoRitenuta"));
                // Second in this array is the document total, so `total` must be read before this
                // block. The key is in the plan only when the file has the element.
                out.insert(L("withholding"), Array({Text(Child(w, "TipoRitenuta")), Number(total), Number(withheld),
                                                    Number(Text(Child(w, "AliquotaRitenuta"))), Text(Child(w, "CausalePagamento"))}));
            }
            if (const xmlNode* b = Find(c, "DatiBollo"))
                stampDuty = Text(Find(b, "ImportoBollo"));
        } else if (name == QLatin1String("DatiOrdineAcquisto") || name == QLatin1String("DatiContratto") ||
                   name == QLatin1String("DatiConvenzione") || name == QLatin1String("DatiFattureCollegate")) {
            // Order of the entries: kind, document number, date, CUP, CIG. A linked invoice keeps
            // only the number and the date, entries 1 and 2.
            const QStringList r{name, Text(Child(c, "IdDocumento")), Day(c, "Data"), Text(Find(c, "CodiceCUP")), Text(Find(c, "CodiceCIG"))};
            // the invoices it refers to are no reference of the body's own: a note is linked to them
            if (name != QLatin1String("DatiFattureCollegate"))
                references.append(Array(r));
            else
                linked.append(Array({r.at(1), r.at(2)}));
        }
    }
    if (!generalSeen)
        throw Missing{L("DatiGenerali/DatiGeneraliDocumento")};
    QString due;
    // Only the summaries per rate are taken; the other children, the invoice lines among them, are
    // passed over. Amounts change their decimal sign on the way, "22.00" to "22,00". Without a
    // summary the array stays empty and no error is raised.
    for (const xmlNode* c = Child(body, "DatiBeniServizi")->children; c; c = c->next) {
        if (c->type != XML_ELEMENT_NODE || Name(c) != QLatin1String("DatiRiepilogo"))
            continue;
        due = Text(Find(c, "EsigibilitaIVA"));
        summaries.append(Array({Number(Text(Child(c, "AliquotaIVA"))), Text(Find(c, "Natura")), Number(Text(Child(c, "ImponibileImporto"))),
                                Number(Text(Child(c, "Imposta"))), Text(Find(c, "RiferimentoNormativo"))}));
    }
    // Twelve empty strings from the start, so a body without payment data still fills its places
    // in the invoice array. The indices follow the order of the file, not that of the function:
    // pay[3] goes to position 19, pay[0] to position 22.
    QStringList pay(12);
    if (const xmlNode* payment = Find(body, "DatiPagamento")) {
        pay[0] = Text(Child(payment, "CondizioniPagamento"));
        const xmlNode* d = Child(payment, "DettaglioPagamento");
        pay[1] = Value(Find(d, "Beneficiario"));
        pay[2] = Text(Child(d, "ModalitaPagamento"));
        pay[3] = Day(d, "DataRiferimentoTerminiPagamento");
        pay[4] = Text(Find(d, "GiorniTerminiPagamento"));
        pay[5] = Day(d, "DataScadenzaPagamento");
        pay[6] = Value(Find(d, "CodUfficioPostale"));
        pay[7] = Text(Find(d, "CognomeQuietanzante"));
        pay[8] = Text(Find(d, "NomeQuietanzante"));
        pay[9] = Text(Find(d, "CFQuietanzante"));
        pay[10] = Value(Find(d, "IstitutoFinanziario"));
        pay[11] = Text(Find(d, "IBAN"));
    }
    // positions 2 to 40 of fnFattXmlIns; the protocol (17, 18) is the caller's
    const QStringList invoice{s.recipient, s.country, s.code, s.fiscal, s.denomination, s.name, s.surname, s.regime, type, date, number,
                              Number(total), reason, due, Number(withheld), QString(), QString(), pay[3], pay[4], pay[5], pay[0], pay[1],
                              pay[2], pay[6], pay[7], pay[8], pay[9], pay[10], pay[11], s.street, s.number, s.cap, s.town, s.province,
                              s.nation, s.phone, s.fax, s.email, Number(stampDuty)};
    out.insert(L("number"), number);
    out.insert(L("references"), references);
    out.insert(L("linked"), linked);
    out.insert(L("summaries"), summaries);
    // Purely positional: index 0, the recipient, is position 2 of the function and index 38, the
    // stamp duty, is position 40. An entry added or removed in the middle shifts all that follow,
    // so absent values must stay as empty strings.
    out.insert(L("invoice"), Array(invoice));
    return out;
}

// True when the prolog (what stands before the root element) holds a declaration: a document type
// with its entities is never read, not even by the parser.
bool PrologDeclares(const QByteArray& b)
{
    qsizetype i = b.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    const qsizetype n = b.size();
    // Steps from one piece of the prolog to the next and decides at the first that is neither
    // blank, comment nor instruction: a declaration gives true, the root element or stray text
    // false. It compares single bytes, so a UTF-16 file gives false here and is left to the later
    // checks of ReadReceivedInvoice.
    while (i < n) {
        const char ch = b.at(i);
        if (ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n') {
            ++i;
            continue;
        }
        if (ch != '<')
            return false;
        const QByteArrayView rest = QByteArrayView(b).sliced(i);
        const bool comment = rest.startsWith("<!--");
        if (!comment && !rest.startsWith("<?"))
            return rest.startsWith("<!");
        // Comments and instructions, the XML declaration included, are jumped over whole, so a
        // document type merely quoted in a comment does not count.
        const QByteArray close = comment ? QByteArray("-->") : QByteArray("?>");
        const qsizetype end = b.indexOf(close, i + 2);
        if (end < 0)
            return false; // not closed: the parser says so
        i = end + close.size();
    }
    return false;
}

// The parser's own guard: a document type reached all the same stops it before its internal subset.
void StopAtDoctype(void* context, const xmlChar*, const xmlChar*, const xmlChar*)
{
    // libxml2 passes the parser context itself here, as no other user data is set. Its _private
    // field points to the local flag of ReadReceivedInvoice, which lets the caller tell this stop
    // from an ordinary parse error.
    auto* ctxt = static_cast<xmlParserCtxtPtr>(context);
    if (ctxt->_private)
        *static_cast<bool*>(ctxt->_private) = true;
    xmlStopParser(ctxt);
}

// The context must equal the one in the QT_TRANSLATE_NOOP marks: they only register a text for
// translation and return it unchanged, and the look-up happens here.
QString Tr(const char* text) { return QCoreApplication::translate("corvan::invoices::xml", text); }

// The parser's reason in the user's words: the parser's own texts are English.
QString ParserReason(const xmlError& e)
{
    const QString said = QString::fromUtf8(e.message ? e.message : "");
    switch (e.code) {
    // One code stands for several causes, so the parser's message is searched for a telling word;
    // without one the general text at the end is used.
    case XML_ERR_INTERNAL_ERROR:
        if (said.contains(L("depth"), Qt::CaseInsensitive))
            return Tr(QT_TRANSLATE_NOOP("corvan::invoices::xml", "gli elementi sono annidati oltre il limite ammesso"));
        if (said.contains(L("huge"), Qt::CaseInsensitive))
            return Tr(QT_TRANSLATE_NOOP("corvan::invoices::xml", "un testo o un nome supera la lunghezza ammessa"));
        break;
    case XML_ERR_NO_MEMORY:
        return Tr(QT_TRANSLATE_NOOP("corvan::invoices::xml", "memoria insufficiente per leggere il file"));
    case XML_ERR_DOCUMENT_EMPTY:
        return Tr(QT_TRANSLATE_NOOP("corvan::invoices::xml", "il file è vuoto"));
    case XML_ERR_DOCUMENT_END:
    case XML_ERR_EXTRA_CONTENT:
        return Tr(QT_TRANSLATE_NOOP("corvan::invoices::xml", "testo dopo la fine del documento"));
    case XML_ERR_INVALID_CHAR:
    case XML_ERR_INVALID_CHARREF:
        return Tr(QT_TRANSLATE_NOOP("corvan::invoices::xml", "carattere non ammesso in un file XML"));
    case XML_ERR_INVALID_ENCODING:
    case XML_ERR_UNSUPPORTED_ENCODING:
        return Tr(QT_TRANSLATE_NOOP("corvan::invoices::xml", "caratteri non validi nella codifica dichiarata"));
    case XML_ERR_UNDECLARED_ENTITY:
    case XML_WAR_UNDECLARED_ENTITY:
    case XML_ERR_ENTITYREF_SEMICOL_MISSING:
        return Tr(QT_TRANSLATE_NOOP("corvan::invoices::xml", "riferimento a un'entità non definita (un carattere & non scritto come &amp;)"));
    case XML_ERR_TAG_NAME_MISMATCH:
    case XML_ERR_NOT_WELL_BALANCED:
        return Tr(QT_TRANSLATE_NOOP("corvan::invoices::xml", "un elemento si chiude con un nome diverso da quello con cui si apre"));
    case XML_ERR_TAG_NOT_FINISHED:
    case XML_ERR_LTSLASH_REQUIRED:
        return Tr(QT_TRANSLATE_NOOP("corvan::invoices::xml", "un elemento non è chiuso: il file è forse troncato"));
    case XML_ERR_COMMENT_NOT_FINISHED:
    case XML_ERR_CDATA_NOT_FINISHED:
        return Tr(QT_TRANSLATE_NOOP("corvan::invoices::xml", "un commento o una sezione CDATA non è chiusa"));
    case XML_ERR_LT_IN_ATTRIBUTE:
    case XML_ERR_ATTRIBUTE_NOT_STARTED:
    case XML_ERR_ATTRIBUTE_WITHOUT_VALUE:
    case XML_ERR_ATTRIBUTE_REDEFINED:
    case XML_ERR_STRING_NOT_CLOSED:
        return Tr(QT_TRANSLATE_NOOP("corvan::invoices::xml", "un attributo non è scritto correttamente"));
    case XML_ERR_NAME_REQUIRED:
    case XML_ERR_GT_REQUIRED:
    case XML_ERR_SPACE_REQUIRED:
        return Tr(QT_TRANSLATE_NOOP("corvan::invoices::xml", "un elemento non è scritto correttamente"));
    case XML_ERR_XMLDECL_NOT_FINISHED:
    case XML_ERR_RESERVED_XML_NAME:
        return Tr(QT_TRANSLATE_NOOP("corvan::invoices::xml", "la dichiarazione XML iniziale non è scritta correttamente"));
    case XML_NS_ERR_UNDEFINED_NAMESPACE:
        return Tr(QT_TRANSLATE_NOOP("corvan::invoices::xml", "un prefisso di spazio dei nomi non è dichiarato"));
    default:
        break;
    }
    // Codes without a text of their own keep their number in the message, so the cause can still
    // be looked up.
    return Tr(QT_TRANSLATE_NOOP("corvan::invoices::xml", "il file non è un XML ben formato (errore %1 del lettore XML)")).arg(e.code);
}

} // namespace

// An empty override falls back to the folder of the executable, so setting an empty string undoes
// an earlier one.
QString ProgramFolder()
{
    const QString set = ProgramFolderSlot();
    return set.isEmpty() ? QCoreApplication::applicationDirPath() : set;
}

void SetProgramFolderForTests(const QString& folder) { ProgramFolderSlot() = folder; }

QString ResolveXmlFolder(const QString& stored)
{
    QString s = stored.trimmed();
    // Only a text that begins with a dot and a separator is joined to the program folder. With the
    // program in C:/app, ".\xml\in" loses its first two characters and becomes C:/app/xml/in;
    // other paths merely get forward slashes.
    if (s.startsWith(L(".\\")) || s.startsWith(L("./")))
        s = QDir(ProgramFolder()).filePath(s.mid(2).replace(QLatin1Char('\\'), QLatin1Char('/')));
    else
        s.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return QDir::cleanPath(s);
}

QString FolderTextOf(const QString& filePath)
{
    const QString folder = QDir::cleanPath(QFileInfo(filePath).absolutePath());
    const QString program = QDir::cleanPath(QFileInfo(ProgramFolder()).absoluteFilePath());
    if (folder == program)
        return L(".");
    // The added slash keeps a sibling out: C:/app2 begins with C:/app but does not lie in it. The
    // cut leaves the slash in place, so C:/app/xml gives "./xml".
    if (folder.startsWith(program + L("/")))
        return L(".") + folder.mid(program.size());
    return folder;
}

QString DeclaredEncoding(const QByteArray& head)
{
    static const QRegularExpression declared(L("^\\s*<\\?xml[^>]*encoding\\s*=\\s*[\"']([A-Za-z0-9._-]+)[\"']"));
    // The declaration is looked for in the first 200 bytes only, less a UTF-8 byte-order mark.
    // Latin-1 maps each byte to one character, so reading them this way cannot fail whatever the
    // real encoding is.
    QByteArray first = head.left(200);
    if (first.startsWith("\xEF\xBB\xBF"))
        first = first.mid(3);
    const auto m = declared.match(QString::fromLatin1(first));
    // No declaration means UTF-8, the default of XML. The name comes back in capitals, so "utf-8"
    // and "UTF-8" are one.
    return m.hasMatch() ? m.captured(1).toUpper() : L("UTF-8");
}

namespace {

// Converts with the converter of the declared encoding; false with the reason when the encoding is
// unknown or the input does not convert whole.
template <class Converter, class In, class Out>
bool Convert(const QString& encoding, QStringConverter::Flags flags, const In& in, Out& out, const char* broken, QString* error)
{
    Converter converter(encoding.toLatin1().constData(), flags);
    if (!converter.isValid()) {
        if (error)
            *error = QCoreApplication::translate("corvan::invoices::xml", "codifica %1 non gestita").arg(encoding);
        return false;
    }
    // The converter returns a deferred result that is worked out on this assignment, so hasError
    // can only be asked afterwards. It follows that `out` may already be filled when the function
    // returns false.
    out = converter(in);
    if (converter.hasError()) {
        if (error)
            *error = QCoreApplication::translate("corvan::invoices::xml", broken).arg(encoding);
        return false;
    }
    return true;
}

} // namespace

// Stateless makes a sequence cut off at the end of the input an error, instead of keeping it for a
// next call that never comes.
bool DecodeXmlText(const QByteArray& bytes, QString& text, QString* error)
{
    // a byte-order mark stays in the text, so that the file is written back as it came
    return Convert<QStringDecoder>(DeclaredEncoding(bytes), QStringConverter::Flag::ConvertInitialBom | QStringConverter::Flag::Stateless, bytes,
                                   text, QT_TRANSLATE_NOOP("corvan::invoices::xml", "il file contiene byte non validi nella codifica %1"), error);
}

bool EncodeXmlText(const QString& text, QByteArray& bytes, QString* error)
{
    const char* lost = QT_TRANSLATE_NOOP("corvan::invoices::xml", "il testo ha caratteri che la codifica %1 non rappresenta");
    // The text's own declaration decides the encoding: when an edit changes the declared name, the
    // bytes follow the new one. The first characters go through UTF-8 so that DeclaredEncoding can
    // recognise and skip a byte-order mark.
    const QString encoding = DeclaredEncoding(text.left(200).toUtf8());
    if (!Convert<QStringEncoder>(encoding, QStringConverter::Flag::Stateless, text, bytes, lost, error))
        return false;
    // a single-byte encoding puts "?" for what it lacks without a word: read back, the text must be the same
    QString back;
    if (!DecodeXmlText(bytes, back) || back != text) {
        if (error)
            *error = QCoreApplication::translate("corvan::invoices::xml", lost).arg(encoding);
        return false;
    }
    return true;
}

bool SafeFileName(const QString& name)
{
    // Blanks at either end are refused, not trimmed away. The length counts UTF-16 units: 100
    // pass, 101 do not. Dots are refused only as the whole name, so "a..xml" is accepted.
    if (name.isEmpty() || name.size() > 100 || name != name.trimmed() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    // Both separators are refused on every platform, so the name cannot carry a folder part.
    for (const QChar ch : name)
        if (ch == QLatin1Char('/') || ch == QLatin1Char('\\') || ch.unicode() < 0x20 || ch.unicode() == 0x7F)
            return false;
    return true;
}

// The option is in megabytes, with decimal comma or point: "2,5" gives 2621440 bytes. Text that is
// no number, zero, a negative value or more than 1024 gives the default. The ceiling of 1024 also
// keeps the size within the int that the parser call takes.
qint64 MaxReceivedBytes(const QString& option)
{
    bool ok = false;
    const double megabytes = QString(option).trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    if (!ok || megabytes <= 0 || megabytes > 1024)
        return DefaultMaxReceivedBytes;
    return qint64(megabytes * 1024 * 1024);
}

XmlReading ReadReceivedFile(const QString& path, const QString& fileName, qint64 maxBytes)
{
    XmlReading r;
    // Shared by the two size checks below. The limit is shown in whole KB, rounded down: 2621440
    // bytes read as 2560 KB.
    const auto tooLarge = [&] {
        r.status = XmlReading::TooLarge;
        r.message = Tr(QT_TRANSLATE_NOOP("corvan::invoices::xml", "il file supera la dimensione massima di %1 KB")).arg(maxBytes / 1024);
        return r;
    };
    // Asked before opening, so an oversized file is not read at all. A missing file has size 0,
    // passes here and is reported by the failed open.
    if (QFileInfo(path).size() > maxBytes)
        return tooLarge();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        r.status = XmlReading::ParseError;
        r.message = file.errorString();
        return r;
    }
    // never more than the limit in memory, whatever the file grew to meanwhile
    const QByteArray bytes = file.read(maxBytes + 1);
    // One byte more than the limit was asked for: getting it proves that the file is larger, while
    // a file of exactly maxBytes passes.
    if (bytes.size() > maxBytes)
        return tooLarge();
    return ReadReceivedInvoice(bytes, fileName);
}

// Each refusal sets status and message and returns at once; success leaves the status at its
// initial value. From the decoding onwards r.text is filled, so a file refused for its structure
// still hands its text to the caller.
XmlReading ReadReceivedInvoice(const QByteArray& bytes, const QString& fileName)
{
    XmlReading r;
    if (PrologDeclares(bytes)) {
        r.status = XmlReading::Doctype;
        r.message = Tr(QT_TRANSLATE_NOOP("corvan::invoices::xml", "il file dichiara un tipo di documento (DOCTYPE), che una fattura elettronica non ha"));
        return r;
    }
    // UTF-16 (with its byte-order mark, or "<?" with a zero byte beside each character)
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF") || bytes.startsWith(QByteArray("<\0?\0", 4)) ||
        bytes.startsWith(QByteArray("\0<\0?", 4))) {
        // Tested before the search for null bytes, which would stop such a file too, but with a
        // less helpful message.
        r.status = XmlReading::ParseError;
        r.message = Tr(QT_TRANSLATE_NOOP("corvan::invoices::xml", "il file è in codifica UTF-16: il programma legge le fatture elettroniche in UTF-8"));
        return r;
    }
    // a NUL byte is no character of XML: a file in another encoding than the one it declares
    if (bytes.contains('\0')) {
        r.status = XmlReading::ParseError;
        r.message = Tr(QT_TRANSLATE_NOOP("corvan::invoices::xml", "il file contiene byte nulli"));
        return r;
    }
    // Decoding fills r.text and shows that the bytes fit the declared encoding. The parser below
    // is still given the raw bytes and decodes them by itself.
    QString decodeError;
    if (!DecodeXmlText(bytes, r.text, &decodeError)) {
        r.status = XmlReading::ParseError;
        r.message = decodeError;
        return r;
    }
    xmlParserCtxtPtr ctxt = xmlNewParserCtxt();
    if (!ctxt) {
        r.status = XmlReading::ParseError;
        r.message = Tr(QT_TRANSLATE_NOOP("corvan::invoices::xml", "file XML non leggibile"));
        return r;
    }
    // Must outlive the parse, since StopAtDoctype writes to it through the context. The handler
    // table belongs to this context, so replacing an entry changes no other parser.
    bool doctype = false;
    ctxt->_private = &doctype;
    if (ctxt->sax)
        ctxt->sax->internalSubset = StopAtDoctype;
    // no network, no DTD loaded, no entity substituted, the parser's own limits on size and depth
    xmlDocPtr doc = xmlCtxtReadMemory(ctxt, bytes.constData(), int(bytes.size()), QFile::encodeName(fileName).constData(), nullptr,
                                      XML_PARSE_NONET | XML_PARSE_NOWARNING | XML_PARSE_NOERROR);
    // Looked at before `doc`: a stopped parse may leave no tree, and would then be reported as a
    // plain parse error.
    if (doctype) {
        if (doc)
            xmlFreeDoc(doc);
        xmlFreeParserCtxt(ctxt);
        r.status = XmlReading::Doctype;
        r.message = Tr(QT_TRANSLATE_NOOP("corvan::invoices::xml", "il file dichiara un tipo di documento (DOCTYPE), che una fattura elettronica non ha"));
        return r;
    }
    if (!doc) {
        r.status = XmlReading::ParseError;
        // The error record lives inside the context, so the message is put together before the
        // context is freed.
        const xmlError* e = xmlCtxtGetLastError(ctxt);
        r.message = e ? Tr(QT_TRANSLATE_NOOP("corvan::invoices::xml", "riga %1: %2")).arg(e->line).arg(ParserReason(*e))
                      : Tr(QT_TRANSLATE_NOOP("corvan::invoices::xml", "file XML non leggibile"));
        xmlFreeParserCtxt(ctxt);
        return r;
    }
    // The tree does not belong to the context and outlives it; from here on it has to be freed on
    // the way out, after a wrong root as after the reading.
    xmlFreeParserCtxt(ctxt);
    const xmlNode* root = xmlDocGetRootElement(doc);
    // the parser keeps a prefix apart: the local name, the namespace and the version decide
    const auto version = [](const xmlNode* n) {
        // Null when the attribute is absent, which leaves an empty string; such a file is then
        // refused by the version test.
        xmlChar* v = xmlGetNoNsProp(n, reinterpret_cast<const xmlChar*>("versione"));
        const QString s = QString::fromUtf8(reinterpret_cast<const char*>(v)).trimmed();
        xmlFree(v);
        return s;
    };
    QString format;
    if (root)
        format = version(root);
    const QString space = root && root->ns ? QString::fromUtf8(reinterpret_cast<const char*>(root->ns->href)) : QString();
    // The first test that fails gives the reason, and an empty string means all were passed. The
    // simplified invoice comes before the general test of the root's name, which would refuse it
    // as well but without saying what it is.
    QString wrong;
    if (!root)
        wrong = Tr(QT_TRANSLATE_NOOP("corvan::invoices::xml", "il file non ha un elemento radice"));
    else if (Name(root) == QLatin1String("FatturaElettronicaSemplificata") || format == QLatin1String("FSM10"))
        wrong = Tr(QT_TRANSLATE_NOOP("corvan::invoices::xml", "è una fattura elettronica semplificata, che non si importa tra le fatture di acquisto"));
    else if (Name(root) != QLatin1String("FatturaElettronica"))
        wrong = Tr(QT_TRANSLATE_NOOP("corvan::invoices::xml", "l'elemento radice è %1, non FatturaElettronica")).arg(Name(root));
    else if (space != QLatin1String(FatturaPANamespace))
        wrong = (space.isEmpty() ? Tr(QT_TRANSLATE_NOOP("corvan::invoices::xml", "l'elemento radice non ha lo spazio dei nomi delle fatture elettroniche"))
                                 : Tr(QT_TRANSLATE_NOOP("corvan::invoices::xml", "lo spazio dei nomi %1 non è quello delle fatture elettroniche")).arg(space)) +
            L(" (") + L(FatturaPANamespace) + L(")");
    else if (format != QLatin1String("FPA12") && format != QLatin1String("FPR12"))
        wrong = Tr(QT_TRANSLATE_NOOP("corvan::invoices::xml", "la versione \"%1\" non è FPA12 né FPR12")).arg(format);
    if (!wrong.isEmpty()) {
        xmlFreeDoc(doc);
        r.status = XmlReading::WrongRoot;
        r.message = wrong;
        return r;
    }
    try {
        // Empty until the header has been read. A body needs the seller's data, so one that stands
        // before the header is refused just like a file without any header. Other children of the
        // root are ignored.
        std::optional<Header> header;
        QJsonArray bodies;
        for (const xmlNode* c = root->children; c; c = c->next) {
            if (c->type != XML_ELEMENT_NODE)
                continue;
            if (Name(c) == QLatin1String("FatturaElettronicaHeader"))
                header = ReadHeader(c);
            else if (Name(c) == QLatin1String("FatturaElettronicaBody")) {
                if (!header)
                    throw Missing{Name(root) + L("/FatturaElettronicaHeader")};
                QString number;
                bodies.append(ReadBody(c, *header, number));
                // Added only after ReadBody has returned, so the numbers run in step with the
                // bodies. If a later body throws, those of the earlier ones remain here.
                r.numbers << number;
            }
        }
        if (!header)
            throw Missing{Name(root) + L("/FatturaElettronicaHeader")};
        r.bodies = int(bodies.size());
        const QJsonObject buyer{{L("country"), header->buyer.country}, {L("code"), header->buyer.code}, {L("fiscal"), header->buyer.fiscal},
                                {L("name"), header->buyer.name}};
        // Set last, so the plan stays untouched when anything above throws: one faulty body
        // refuses the whole file.
        r.plan = QString::fromUtf8(
            QJsonDocument(QJsonObject{{L("format"), format}, {L("recipient"), header->recipient}, {L("buyer"), buyer}, {L("bodies"), bodies}})
                .toJson(QJsonDocument::Compact));
    } catch (const Missing& m) {
        r.status = XmlReading::MissingElement;
        r.message = m.path;
    } catch (const Invalid& v) {
        r.status = XmlReading::InvalidValue;
        r.message = Tr(QT_TRANSLATE_NOOP("corvan::invoices::xml", "data non valida in %1: %2")).arg(v.path, v.value);
    }
    // Reached after a success and after either catch, so the tree is freed in each case.
    xmlFreeDoc(doc);
    return r;
}

} // namespace corvan::invoices
