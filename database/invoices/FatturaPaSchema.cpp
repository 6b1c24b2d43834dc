/*
 * Validates an invoice's XML against the FatturaPA schema and returns the first fault found, or
 * nothing when the document is valid. The schema is parsed on first use from the program's
 * resources and kept for the process. Each check then parses the document, runs libxml2's
 * validator and lets an error callback store the first error with its line, node path and an
 * Italian reason. A schema that can't be loaded is returned as a fault too, so an empty result
 * means the check really ran.
 */
#include "database/invoices/FatturaPaSchema.h"

#include <QRegularExpression>

#include <QFile>

#include <cstring>
#include <mutex>

#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/tree.h>
#include <libxml/xmlschemas.h>

namespace corvan::db::invoices {

namespace {

// Compared letter by letter with the location libxml2 asks for, so it must match the import in the
// main schema exactly.
const char* const kSignatureLocation = "http://www.w3.org/TR/2002/REC-xmldsig-core-20020212/xmldsig-core-schema.xsd";

// A resource that can't be opened gives an empty array, which Loaded reports as a missing schema.
QByteArray Resource(const char* name)
{
    QFile f(QStringLiteral(":/invoices/schemas/%1").arg(QString::fromLatin1(name)));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

const QByteArray& SignatureSchema()
{
    // Static, so the pointer LocalOnly gives to libxml2 stays valid after the call.
    static const QByteArray bytes = Resource("xmldsig-core-schema.xsd");
    return bytes;
}

// While the schema is read: its import of the signature schema is answered from our copy, anything
// else from outside is refused.
xmlParserInputPtr LocalOnly(const char* url, const char*, xmlParserCtxtPtr ctxt)
{
    if (url && std::strcmp(url, kSignatureLocation) == 0 && !SignatureSchema().isEmpty())
        return xmlNewStringInputStream(ctxt, reinterpret_cast<const xmlChar*>(SignatureSchema().constData()));
    return nullptr;
}

// Either schema is set or error says why not. The parsed schema is kept until the process ends.
struct Schema {
    xmlSchemaPtr schema = nullptr;
    QString error;
};

// The schema's reason in the user's words (the checker's own are English), with the value it refused
// as the document has it and, for an element out of place, what the schema expected there.
QString SchemaReason(const xmlError& e)
{
    // The error code picks the sentence; the English text supplies just the details. From "The
    // value 'ABC' is not accepted" comes ABC, from "Expected is ( Data )" comes Data. If a pattern
    // does not match, the sentence is built without that detail.
    const QString said = QString::fromUtf8(e.message ? e.message : "").trimmed();
    static const QRegularExpression quoted(QStringLiteral("[Vv]alue '([^']*)'"));
    static const QRegularExpression expected(QStringLiteral("Expected is (?:one of )?\\( ?([^)]*?) ?\\)"));
    const auto q = quoted.match(said);
    const QString value = q.hasMatch() ? QStringLiteral("il valore «%1»").arg(q.captured(1)) : QStringLiteral("il valore");
    switch (e.code) {
    case XML_SCHEMAV_CVC_PATTERN_VALID:
        return QStringLiteral("%1 non ha la forma che lo schema ammette.").arg(value);
    case XML_SCHEMAV_CVC_ENUMERATION_VALID:
        return QStringLiteral("%1 non è tra quelli che lo schema ammette.").arg(value);
    case XML_SCHEMAV_CVC_LENGTH_VALID:
    case XML_SCHEMAV_CVC_MINLENGTH_VALID:
    case XML_SCHEMAV_CVC_MAXLENGTH_VALID:
        return QStringLiteral("%1 non ha una lunghezza che lo schema ammette.").arg(value);
    case XML_SCHEMAV_CVC_MININCLUSIVE_VALID:
    case XML_SCHEMAV_CVC_MAXINCLUSIVE_VALID:
    case XML_SCHEMAV_CVC_TOTALDIGITS_VALID:
    case XML_SCHEMAV_CVC_FRACTIONDIGITS_VALID:
        return QStringLiteral("%1 è fuori dai limiti o dalle cifre che lo schema ammette.").arg(value);
    case XML_SCHEMAV_CVC_DATATYPE_VALID_1_2_1:
        return QStringLiteral("%1 non è del tipo che lo schema ammette.").arg(value);
    case XML_SCHEMAV_CVC_COMPLEX_TYPE_2_4:
    case XML_SCHEMAV_ELEMENT_CONTENT: {
        const auto x = expected.match(said);
        return x.hasMatch() ? QStringLiteral("elemento mancante o fuori posto: lo schema vi attende %1.").arg(x.captured(1))
                            : QStringLiteral("elemento mancante o fuori posto.");
    }
    default:
        return QStringLiteral("non ammesso dallo schema (errore %1 della verifica).").arg(e.code);
    }
}

// Callback for both schema parsing and validation; out must point to an
// std::optional<SchemaFault>. Warnings are skipped, and so is any error after the first, which
// often merely follows from it.
void KeepFirst(void* out, xmlErrorPtr e)
{
    auto* fault = static_cast<std::optional<SchemaFault>*>(out);
    if (*fault || !e || e->level < XML_ERR_ERROR)
        return;
    SchemaFault f;
    f.line = e->line;
    if (e->node) {
        // libxml2 allocates the path, so it is copied into the QString and then released with
        // xmlFree.
        xmlChar* path = xmlGetNodePath(static_cast<xmlNodePtr>(e->node));
        f.path = QString::fromUtf8(reinterpret_cast<const char*>(path));
        xmlFree(path);
    }
    // the path names the element already
    f.message = SchemaReason(*e);
    *fault = f;
}

// Read once for the process; the parsed schema is only read from then on.
const Schema& Loaded()
{
    static Schema s;
    static std::once_flag once;
    // A failed load is remembered as well: later calls get the same error without another try.
    std::call_once(once, [] {
        const QByteArray main = Resource("Schema_del_file_xml_FatturaPA_v1.2.2.xsd");
        if (main.isEmpty() || SignatureSchema().isEmpty()) {
            s.error = QStringLiteral("schema FatturaPA non presente nel programma");
            return;
        }
        // The entity loader is a process-wide setting of libxml2, so the previous one is put back
        // right after the parse, whether or not the schema could be read.
        const xmlExternalEntityLoader previous = xmlGetExternalEntityLoader();
        xmlSetExternalEntityLoader(LocalOnly);
        std::optional<SchemaFault> fault;
        xmlSchemaParserCtxtPtr pc = xmlSchemaNewMemParserCtxt(main.constData(), int(main.size()));
        xmlSchemaSetParserStructuredErrors(pc, KeepFirst, &fault);
        s.schema = xmlSchemaParse(pc);
        xmlSchemaFreeParserCtxt(pc);
        xmlSetExternalEntityLoader(previous);
        if (!s.schema)
            s.error = QStringLiteral("schema FatturaPA non leggibile: %1").arg(fault ? fault->message : QString());
    });
    return s;
}

} // namespace

std::optional<SchemaFault> FatturaPaSchemaFault(const QByteArray& xml)
{
    const Schema& s = Loaded();
    if (!s.schema)
        return SchemaFault{QString(), 0, s.error};
    std::optional<SchemaFault> fault;
    // the program's own text: no DTD, nothing fetched
    xmlParserCtxtPtr pc = xmlNewParserCtxt();
    xmlDocPtr doc = pc ? xmlCtxtReadMemory(pc, xml.constData(), int(xml.size()), "fattura.xml", nullptr,
                                           XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING)
                       : nullptr;
    if (!doc) {
        // The last error belongs to the parser context, so its line and text are copied here,
        // before the context is freed at the end.
        const xmlError* e = pc ? xmlCtxtGetLastError(pc) : nullptr;
        fault = SchemaFault{QString(), e ? e->line : 0,
                            QStringLiteral("XML non ben formato: %1").arg(QString::fromUtf8(e && e->message ? e->message : "").trimmed())};
    } else {
        xmlSchemaValidCtxtPtr vc = xmlSchemaNewValidCtxt(s.schema);
        xmlSchemaSetValidStructuredErrors(vc, KeepFirst, &fault);
        // Covers a validator that returns non-zero without having reported an error; otherwise
        // such a document would pass as valid.
        if (xmlSchemaValidateDoc(vc, doc) != 0 && !fault)
            fault = SchemaFault{QString(), 0, QStringLiteral("documento non valido")};
        // The fault holds its own copies of path and message, so the document with its nodes can
        // go now. The schema is shared by later checks and is not freed.
        xmlSchemaFreeValidCtxt(vc);
        xmlFreeDoc(doc);
    }
    if (pc)
        xmlFreeParserCtxt(pc);
    return fault;
}

} // namespace corvan::db::invoices
