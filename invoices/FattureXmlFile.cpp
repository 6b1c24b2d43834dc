#include "invoices/FattureXmlFile.h"

#include <QCoreApplication>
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

QString& ProgramFolderSlot()
{
    static QString folder;
    return folder;
}

// --- reading the DOM -----------------------------------------------------------------------------------

struct Missing {
    QString path;
};

QString Name(const xmlNode* n) { return n ? QString::fromUtf8(reinterpret_cast<const char*>(n->name)) : QString(); }

const xmlNode* ChildAt(const xmlNode* n, int position)
{
    int i = 0;
    for (const xmlNode* c = n ? n->children : nullptr; c; c = c->next)
        if (c->type == XML_ELEMENT_NODE && i++ == position)
            return c;
    return nullptr;
}

const xmlNode* Find(const xmlNode* n, const char* name)
{
    for (const xmlNode* c = n ? n->children : nullptr; c; c = c->next)
        if (c->type == XML_ELEMENT_NODE && Name(c) == QLatin1String(name))
            return c;
    return nullptr;
}

const xmlNode* Require(const xmlNode* n, const xmlNode* found, const QString& what)
{
    if (!found)
        throw Missing{Name(n) + L("/") + what};
    return found;
}
const xmlNode* Child(const xmlNode* n, int position) { return Require(n, ChildAt(n, position), L("[%1]").arg(position + 1)); }
const xmlNode* Child(const xmlNode* n, const char* name) { return Require(n, Find(n, name), L(name)); }

// The element's text, as a reader of the document gives it: its content, blanks at either end dropped.
QString Text(const xmlNode* n)
{
    if (!n)
        return QString();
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
QString Day(const QString& xml)
{
    static const QRegularExpression iso(L("^(\\d{4})-(\\d{2})-(\\d{2})$"));
    const auto m = iso.match(xml);
    return m.hasMatch() ? L("%1/%2/%3").arg(m.captured(3), m.captured(2), m.captured(1)) : xml;
}

QJsonArray Array(const QStringList& values)
{
    QJsonArray a;
    for (const QString& v : values)
        a.append(v);
    return a;
}

struct Seller {
    QString recipient, country, code, fiscal, denomination, name, surname, regime;
    QString street, number, cap, town, province, nation, phone, fax, email;
};

Seller ReadHeader(const xmlNode* h)
{
    Seller s;
    s.recipient = Text(Child(Child(h, 0), "CodiceDestinatario"));
    const xmlNode* seller = Child(h, 1);
    const xmlNode* master = Child(seller, 0);
    const xmlNode* vat = Child(master, 0);
    s.country = Text(Child(vat, "IdPaese"));
    s.code = Text(Child(vat, "IdCodice"));
    s.fiscal = Text(Find(master, "CodiceFiscale"));
    const xmlNode* registry = Child(master, "Anagrafica");
    s.denomination = Value(Find(registry, "Denominazione"));
    s.name = Text(Find(registry, "Nome"));
    s.surname = Text(Find(registry, "Cognome"));
    s.regime = Text(Child(master, "RegimeFiscale"));
    const xmlNode* seat = Child(seller, 1);
    s.street = Value(Child(seat, 0));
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
    return s;
}

QJsonObject ReadBody(const xmlNode* body, const Seller& s, QString& number)
{
    QJsonObject out;
    QString type, date, total, reason, stampDuty, withheld;
    QJsonArray references, summaries;
    bool generalSeen = false;
    for (const xmlNode* c = Child(body, 0)->children; c; c = c->next) {
        if (c->type != XML_ELEMENT_NODE)
            continue;
        const QString name = Name(c);
        if (name == QLatin1String("DatiGeneraliDocumento")) {
            generalSeen = true;
            type = Text(Child(c, 0));
            date = Text(Child(c, 2));
            number = Text(Child(c, 3));
            total = Text(Find(c, "ImportoTotaleDocumento"));
            reason = Value(Find(c, "Causale"));
            if (const xmlNode* w = Find(c, "DatiRitenuta")) {
                withheld = Text(Child(w, 1));
                out.insert(L("withholding"), Array({Text(Child(w, 0)), Number(total), Number(withheld), Number(Text(Child(w, 2))), Text(Child(w, 3))}));
            }
            if (const xmlNode* b = Find(c, "DatiBollo"))
                stampDuty = Text(Find(b, "ImportoBollo"));
        } else if (name == QLatin1String("DatiOrdineAcquisto") || name == QLatin1String("DatiContratto") ||
                   name == QLatin1String("DatiConvenzione") || name == QLatin1String("DatiFattureCollegate")) {
            const QStringList r{name, Text(Child(c, "IdDocumento")), Day(Text(Find(c, "Data"))), Text(Find(c, "CodiceCUP")), Text(Find(c, "CodiceCIG"))};
            // the invoices it refers to are read, not booked
            if (name != QLatin1String("DatiFattureCollegate"))
                references.append(Array(r));
        }
    }
    if (!generalSeen)
        throw Missing{Name(Child(body, 0)) + L("/DatiGeneraliDocumento")};
    QString due;
    for (const xmlNode* c = Child(body, 1)->children; c; c = c->next) {
        if (c->type != XML_ELEMENT_NODE || Name(c) != QLatin1String("DatiRiepilogo"))
            continue;
        due = Text(Find(c, "EsigibilitaIVA"));
        summaries.append(Array({Number(Text(Child(c, "AliquotaIVA"))), Text(Find(c, "Natura")), Number(Text(Child(c, "ImponibileImporto"))),
                                Number(Text(Child(c, "Imposta"))), Text(Find(c, "RiferimentoNormativo"))}));
    }
    QStringList pay(12);
    if (const xmlNode* payment = Find(body, "DatiPagamento")) {
        pay[0] = Text(Child(payment, 0));
        const xmlNode* d = Child(payment, 1);
        pay[1] = Value(Find(d, "Beneficiario"));
        pay[2] = Text(Child(d, "ModalitaPagamento"));
        pay[3] = Day(Text(Find(d, "DataRiferimentoTerminiPagamento")));
        pay[4] = Text(Find(d, "GiorniTerminiPagamento"));
        pay[5] = Day(Text(Find(d, "DataScadenzaPagamento")));
        pay[6] = Value(Find(d, "CodUfficioPostale"));
        pay[7] = Text(Find(d, "CognomeQuietanzante"));
        pay[8] = Text(Find(d, "NomeQuietanzante"));
        pay[9] = Text(Find(d, "CFQuietanzante"));
        pay[10] = Value(Find(d, "IstitutoFinanziario"));
        pay[11] = Text(Find(d, "IBAN"));
    }
    // positions 2 to 40 of fnFattXmlIns; the protocol (17, 18) is the caller's
    const QStringList invoice{s.recipient, s.country, s.code, s.fiscal, s.denomination, s.name, s.surname, s.regime, type, Day(date), number,
                              Number(total), reason, due, Number(withheld), QString(), QString(), pay[3], pay[4], pay[5], pay[0], pay[1],
                              pay[2], pay[6], pay[7], pay[8], pay[9], pay[10], pay[11], s.street, s.number, s.cap, s.town, s.province,
                              s.nation, s.phone, s.fax, s.email, Number(stampDuty)};
    out.insert(L("number"), number);
    out.insert(L("references"), references);
    out.insert(L("summaries"), summaries);
    out.insert(L("invoice"), Array(invoice));
    return out;
}

} // namespace

QString ProgramFolder()
{
    const QString set = ProgramFolderSlot();
    return set.isEmpty() ? QCoreApplication::applicationDirPath() : set;
}

void SetProgramFolderForTests(const QString& folder) { ProgramFolderSlot() = folder; }

QString ResolveXmlFolder(const QString& stored)
{
    QString s = stored.trimmed();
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
    if (folder.startsWith(program + L("/")))
        return L(".") + folder.mid(program.size());
    return folder;
}

QString DeclaredEncoding(const QByteArray& head)
{
    static const QRegularExpression declared(L("^\\s*<\\?xml[^>]*encoding\\s*=\\s*[\"']([A-Za-z0-9._-]+)[\"']"));
    QByteArray first = head.left(200);
    if (first.startsWith("\xEF\xBB\xBF"))
        first = first.mid(3);
    const auto m = declared.match(QString::fromLatin1(first));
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
    out = converter(in);
    if (converter.hasError()) {
        if (error)
            *error = QCoreApplication::translate("corvan::invoices::xml", broken).arg(encoding);
        return false;
    }
    return true;
}

} // namespace

bool DecodeXmlText(const QByteArray& bytes, QString& text, QString* error)
{
    // a byte-order mark stays in the text, so that the file is written back as it came
    return Convert<QStringDecoder>(DeclaredEncoding(bytes), QStringConverter::Flag::ConvertInitialBom | QStringConverter::Flag::Stateless, bytes,
                                   text, QT_TRANSLATE_NOOP("corvan::invoices::xml", "il file contiene byte non validi nella codifica %1"), error);
}

bool EncodeXmlText(const QString& text, QByteArray& bytes, QString* error)
{
    const char* lost = QT_TRANSLATE_NOOP("corvan::invoices::xml", "il testo ha caratteri che la codifica %1 non rappresenta");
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

XmlReading ReadReceivedInvoice(const QByteArray& bytes, const QString& fileName)
{
    XmlReading r;
    QString decodeError;
    if (!DecodeXmlText(bytes, r.text, &decodeError)) {
        r.status = XmlReading::ParseError;
        r.message = decodeError;
        return r;
    }
    xmlParserCtxtPtr ctxt = xmlNewParserCtxt();
    // no network, no entities from outside, no DTD read
    xmlDocPtr doc = ctxt ? xmlCtxtReadMemory(ctxt, bytes.constData(), int(bytes.size()), QFile::encodeName(fileName).constData(), nullptr,
                                             XML_PARSE_NONET | XML_PARSE_NOWARNING | XML_PARSE_NOERROR)
                         : nullptr;
    if (!doc) {
        r.status = XmlReading::ParseError;
        const xmlError* e = ctxt ? xmlCtxtGetLastError(ctxt) : nullptr;
        r.message = e && e->message ? QCoreApplication::translate("corvan::invoices::xml", "riga %1: %2").arg(e->line).arg(QString::fromUtf8(e->message).trimmed())
                                    : QCoreApplication::translate("corvan::invoices::xml", "file XML non leggibile");
        if (ctxt)
            xmlFreeParserCtxt(ctxt);
        return r;
    }
    xmlFreeParserCtxt(ctxt);
    const xmlNode* root = xmlDocGetRootElement(doc);
    // a namespace prefix is kept apart by the parser: the local name is the one compared
    if (!root || !Name(root).contains(L("FatturaElettronica"))) {
        xmlFreeDoc(doc);
        r.status = XmlReading::WrongRoot;
        return r;
    }
    try {
        std::optional<Seller> seller;
        QJsonArray bodies;
        for (const xmlNode* c = root->children; c; c = c->next) {
            if (c->type != XML_ELEMENT_NODE)
                continue;
            if (Name(c) == QLatin1String("FatturaElettronicaHeader"))
                seller = ReadHeader(c);
            else if (Name(c) == QLatin1String("FatturaElettronicaBody")) {
                if (!seller)
                    throw Missing{Name(root) + L("/FatturaElettronicaHeader")};
                QString number;
                bodies.append(ReadBody(c, *seller, number));
                r.numbers << number;
            }
        }
        r.bodies = int(bodies.size());
        r.plan = QString::fromUtf8(QJsonDocument(QJsonObject{{L("bodies"), bodies}}).toJson(QJsonDocument::Compact));
    } catch (const Missing& m) {
        r.status = XmlReading::MissingElement;
        r.message = m.path;
    }
    xmlFreeDoc(doc);
    return r;
}

} // namespace corvan::invoices
