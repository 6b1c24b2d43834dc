/*
 * Merges records into an ODT or DOCX template, both zip archives of XML parts, and writes the
 * result as a new file. WriteMergedDocument tells the format from the archive's content, reads the
 * parts it needs, changes them as libxml2 trees and passes the new bytes to writeParts, which
 * swaps them into a copy of the template. The body is first copied for each further record and
 * only then filled, so that the copies start from unfilled fields. Lists of nodes are plain
 * pointers into a tree that owns them: they must not be used once the node is replaced or removed.
 */
#include "platform/mailmerge/MergeDocument.h"

#include "platform/mailmerge/MailMerge.h"
#include "values/PrivateFiles.h"

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <zip.h>

#include <functional>
#include <map>
#include <memory>

namespace corvan {

namespace {

// Elements are recognised by these namespace addresses, never by prefix, so a template may bind
// them to prefixes of its own.
const xmlChar* const TextNs = BAD_CAST "urn:oasis:names:tc:opendocument:xmlns:text:1.0";
const xmlChar* const OfficeNs = BAD_CAST "urn:oasis:names:tc:opendocument:xmlns:office:1.0";
const xmlChar* const StyleNs = BAD_CAST "urn:oasis:names:tc:opendocument:xmlns:style:1.0";
const xmlChar* const FoNs = BAD_CAST "urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0";
const xmlChar* const WordNs = BAD_CAST "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
// Used both where the style is defined and where the separating paragraphs refer to it; the two
// must agree or the page break is lost.
const char* const OdtPageBreakStyle = "MailMergeBreak";
// A part beyond this is no document template.
constexpr zip_uint64_t MaxPartSize = 64u * 1024u * 1024u;

using XmlDoc = std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)>;
using ColumnIndex = std::function<int(const QString&)>;

QString notATemplate(const QString& file)
{
    return QCoreApplication::translate("corvan::TMailMerge", "Document file is not an ODT or DOCX document: %1").arg(file);
}

QString cannotWrite(const QString& file)
{
    return QCoreApplication::translate("corvan::TMailMerge", "Unable to create file %1").arg(file);
}

// Owns the archive handle, hence no copies: two owners would close it twice. An archive that
// cannot be opened raises no error here; has() and read() then answer false and names() is empty.
class ZipReader {
public:
    explicit ZipReader(const QString& file)
    {
        int error = 0;
        m_zip = zip_open(QFile::encodeName(file).constData(), ZIP_RDONLY, &error);
    }
    ~ZipReader()
    {
        if (m_zip)
            zip_discard(m_zip);
    }
    ZipReader(const ZipReader&) = delete;
    ZipReader& operator=(const ZipReader&) = delete;

    bool isOpen() const { return m_zip != nullptr; }
    bool has(const char* name) const { return m_zip && zip_name_locate(m_zip, name, 0) >= 0; }
    QStringList names() const
    {
        QStringList out;
        const zip_int64_t n = m_zip ? zip_get_num_entries(m_zip, 0) : 0;
        for (zip_int64_t i = 0; i < n; ++i)
            if (const char* name = zip_get_name(m_zip, zip_uint64_t(i), 0))
                out << QString::fromUtf8(name);
        return out;
    }
    // The output is meaningful only when the result is true: a failure may leave it as it was, or
    // resized with incomplete data. An empty part is a success with no bytes.
    bool read(const QString& name, QByteArray& out) const
    {
        if (!m_zip)
            return false;
        const zip_int64_t i = zip_name_locate(m_zip, name.toUtf8().constData(), 0);
        zip_stat_t st;
        zip_stat_init(&st);
        // The size is checked before anything is allocated, so an entry that unpacks to more than
        // 64 MiB is refused without being unpacked.
        if (i < 0 || zip_stat_index(m_zip, zip_uint64_t(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE) || st.size > MaxPartSize)
            return false;
        zip_file_t* f = zip_fopen_index(m_zip, zip_uint64_t(i), 0);
        if (!f)
            return false;
        out.resize(qsizetype(st.size));
        const zip_int64_t got = st.size ? zip_fread(f, out.data(), st.size) : 0;
        zip_fclose(f);
        return got == zip_int64_t(st.size);
    }

private:
    zip_t* m_zip = nullptr;
};

// Gives null for text that is not well-formed, which the callers test. The cast to int holds
// because ZipReader::read lets no part over 64 MiB through. Blank text between elements stays in
// the tree, so code walking children has to check the node type.
XmlDoc parse(const QByteArray& bytes)
{
    // No network and no external entities: the template comes from a shared folder.
    return XmlDoc(xmlReadMemory(bytes.constData(), int(bytes.size()), "part.xml", nullptr,
                      XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING),
        &xmlFreeDoc);
}

QByteArray serialize(xmlDoc* doc)
{
    xmlChar* mem = nullptr;
    int size = 0;
    xmlDocDumpMemoryEnc(doc, &mem, &size, "UTF-8");
    // The bytes are copied because the buffer belongs to libxml2 and has to go back through
    // xmlFree.
    QByteArray out(reinterpret_cast<const char*>(mem), size);
    xmlFree(mem);
    return out;
}

// The part parsed, changed and written again; a part that is no XML is no template.
QByteArray transformed(const QByteArray& bytes, const QString& file, const std::function<void(xmlDoc*)>& change)
{
    XmlDoc doc = parse(bytes);
    if (!doc || !xmlDocGetRootElement(doc.get()))
        throw EMailMergeError(notATemplate(file));
    change(doc.get());
    return serialize(doc.get());
}

bool is(const xmlNode* n, const xmlChar* ns, const char* name)
{
    return n && n->type == XML_ELEMENT_NODE && n->ns && xmlStrEqual(n->ns->href, ns) && xmlStrEqual(n->name, BAD_CAST name);
}

// Walks n and its following siblings in document order. A match is not searched for further
// matches inside it, so no collected node lies within another and replacing one cannot free the
// next.
void collect(xmlNode* n, const xmlChar* ns, const char* name, std::vector<xmlNode*>& out)
{
    for (; n; n = n->next) {
        if (is(n, ns, name))
            out.push_back(n);
        else if (n->type == XML_ELEMENT_NODE)
            collect(n->children, ns, name, out);
    }
}

// Searches the given nodes only. Passing one of them to collect would run on through its siblings
// and so into the copies made for other records; that is why collect starts at the children.
std::vector<xmlNode*> collectIn(const std::vector<xmlNode*>& block, const xmlChar* ns, const char* name)
{
    std::vector<xmlNode*> out;
    for (xmlNode* n : block) {
        if (is(n, ns, name))
            out.push_back(n);
        else
            collect(n->children, ns, name, out);
    }
    return out;
}

// Accepts a null parent and then gives null, so that calls can be nested without a test at each
// level, as findOfficeText does.
xmlNode* child(xmlNode* parent, const xmlChar* ns, const char* name)
{
    for (xmlNode* c = parent ? parent->children : nullptr; c; c = c->next)
        if (is(c, ns, name))
            return c;
    return nullptr;
}

QString content(const xmlNode* n)
{
    xmlChar* c = xmlNodeGetContent(n);
    const QString s = QString::fromUtf8(reinterpret_cast<const char*>(c));
    xmlFree(c);
    return s;
}

QString attribute(xmlNode* n, const xmlChar* ns, const char* name)
{
    xmlChar* v = xmlGetNsProp(n, BAD_CAST name, ns);
    const QString s = v ? QString::fromUtf8(reinterpret_cast<const char*>(v)) : QString();
    xmlFree(v);
    return s;
}

// Makes a node from plain text, so "&" and "<" in a value are escaped when the tree is written.
// The content argument of xmlNewChild would be read as XML with entity references instead. The
// node has no parent yet; the caller attaches it.
xmlNode* text(xmlDoc* doc, const QString& s)
{
    const QByteArray utf8 = s.toUtf8();
    return xmlNewDocTextLen(doc, BAD_CAST utf8.constData(), int(utf8.size()));
}

// A missing namespace is declared on the root, where it is in scope for nodes added anywhere
// below.
xmlNs* namespaceOf(xmlDoc* doc, const xmlChar* href, const char* prefix)
{
    xmlNode* root = xmlDocGetRootElement(doc);
    if (xmlNs* ns = xmlSearchNsByHref(doc, root, href))
        return ns;
    return xmlNewNs(root, href, BAD_CAST prefix);
}

// The value's lines (breaks as "\n\r", "\r\n", "\n" or "\r"), without what XML cannot hold.
QStringList lines(const QString& value)
{
    QString clean;
    clean.reserve(value.size());
    for (const QChar c : value)
        if (c.unicode() >= 0x20 || c == u'\t' || c == u'\n' || c == u'\r')
            if (c.unicode() != 0xFFFE && c.unicode() != 0xFFFF)
                clean += c;
    // The two-character breaks stand before the single ones, so "a\r\nb" gives two lines and not
    // three; "a\n\nb" keeps its empty middle line.
    static const QRegularExpression breaks(QStringLiteral("\n\r|\r\n|\n|\r"));
    return clean.split(breaks);
}

// Each new node goes directly before the old one, which keeps their order; an empty list just
// removes the old node. libxml2 may join a text node to a neighbouring text and free it, so the
// list must not be used afterwards.
void replaceNode(xmlNode* old, const std::vector<xmlNode*>& with)
{
    for (xmlNode* n : with)
        xmlAddPrevSibling(old, n);
    xmlUnlinkNode(old);
    xmlFreeNode(old);
}

void removeNode(xmlNode* n)
{
    xmlUnlinkNode(n);
    xmlFreeNode(n);
}

// --- ODT --------------------------------------------------------------------------------------------

// Runs of blanks and tabs as ODF keeps them: the text collapses blanks, so they become text:s.
std::vector<xmlNode*> odtValue(xmlDoc* doc, xmlNs* ns, const QString& value)
{
    // An empty value gives no nodes at all, so the field simply disappears. The nodes are not yet
    // in the tree; replaceNode puts them there.
    std::vector<xmlNode*> out;
    auto element = [&](const char* name) {
        xmlNode* e = xmlNewDocNode(doc, ns, BAD_CAST name, nullptr);
        out.push_back(e);
        return e;
    };
    auto blanks = [&](int count) {
        xmlNode* s = element("s");
        xmlNewNsProp(s, ns, BAD_CAST "c", BAD_CAST QByteArray::number(count).constData());
    };
    const QStringList parts = lines(value);
    for (int l = 0; l < parts.size(); ++l) {
        if (l > 0)
            element("line-break");
        const QString& line = parts[l];
        QString run;
        // True at the start of a line and after a tab, where even a single blank has to be written
        // as an element.
        bool atStart = true;
        auto flush = [&] {
            if (!run.isEmpty())
                out.push_back(text(doc, run));
            run.clear();
        };
        for (qsizetype i = 0; i < line.size();) {
            if (line[i] == u'\t') {
                flush();
                element("tab");
                atStart = true;
                ++i;
            } else if (line[i] == u' ') {
                qsizetype n = 0;
                while (i + n < line.size() && line[i + n] == u' ')
                    ++n;
                if (atStart) {
                    flush();
                    blanks(int(n));
                } else {
                    // After other text the first blank stays a character and only the rest become
                    // an element: "a", three blanks and "b" give the text "a ", a text:s with
                    // count 2 and the text "b".
                    run += u' ';
                    if (n > 1) {
                        flush();
                        blanks(int(n - 1));
                    }
                }
                atStart = false;
                i += n;
            } else {
                run += line[i++];
                atStart = false;
            }
        }
        flush();
    }
    return out;
}

// A field whose column name is unknown stays as the template has it. A known column with no cell
// in this record counts as empty, and its field is removed.
void fillOdtFields(xmlDoc* doc, const std::vector<xmlNode*>& fields, const ColumnIndex& indexOf, const QStringList& record)
{
    for (xmlNode* f : fields) {
        const int c = indexOf(attribute(f, TextNs, "column-name"));
        if (c >= 0)
            replaceNode(f, odtValue(doc, f->ns, record.value(c)));
    }
}

xmlNode* findOfficeText(xmlDoc* doc)
{
    return child(child(xmlDocGetRootElement(doc), OfficeNs, "body"), OfficeNs, "text");
}

void addOdtPageBreakStyle(xmlDoc* doc)
{
    xmlNode* root = xmlDocGetRootElement(doc);
    xmlNs* office = namespaceOf(doc, OfficeNs, "office");
    xmlNode* styles = child(root, OfficeNs, "automatic-styles");
    if (!styles) {
        styles = xmlNewDocNode(doc, office, BAD_CAST "automatic-styles", nullptr);
        // The automatic styles have to stand before the body in an ODF document, so a newly made
        // element goes in front of it.
        if (xmlNode* body = child(root, OfficeNs, "body"))
            xmlAddPrevSibling(body, styles);
        else
            xmlAddChild(root, styles);
    }
    xmlNs* style = namespaceOf(doc, StyleNs, "style");
    xmlNode* s = xmlNewChild(styles, style, BAD_CAST "style", nullptr);
    xmlNewNsProp(s, style, BAD_CAST "name", BAD_CAST OdtPageBreakStyle);
    xmlNewNsProp(s, style, BAD_CAST "family", BAD_CAST "paragraph");
    xmlNode* p = xmlNewChild(s, style, BAD_CAST "paragraph-properties", nullptr);
    xmlNewNsProp(p, namespaceOf(doc, FoNs, "fo"), BAD_CAST "break-before", BAD_CAST "page");
}

// Decides what is repeated for each record. Blank text between the elements is left out as well.
bool isOdtContent(const xmlNode* n)
{
    if (n->type != XML_ELEMENT_NODE)
        return false;
    // Declarations and forms are the document's once, not the record's.
    const QByteArray name(reinterpret_cast<const char*>(n->name));
    return !name.endsWith("-decls") && !is(n, OfficeNs, "forms");
}

// Needs at least one record: there is one block even without copies, and it is filled from
// records[0]. Merge refuses an empty set beforehand.
QByteArray mergeOdtContent(const QByteArray& bytes, const QString& file, const ColumnIndex& indexOf,
    const std::vector<QStringList>& records)
{
    XmlDoc doc = parse(bytes);
    xmlNode* body = doc ? findOfficeText(doc.get()) : nullptr;
    if (!body)
        throw EMailMergeError(notATemplate(file));
    // Entry r will hold the top-level nodes of record r. Entry 0 is the template's own content,
    // listed before anything is appended so that the additions are not taken for part of it.
    std::vector<std::vector<xmlNode*>> blocks(1);
    for (xmlNode* n = body->children; n; n = n->next)
        if (isOdtContent(n))
            blocks[0].push_back(n);
    if (records.size() > 1) {
        addOdtPageBreakStyle(doc.get());
        xmlNs* textNs = namespaceOf(doc.get(), TextNs, "text");
        // Each further record adds an empty paragraph that starts a new page and then a deep copy
        // of block 0. Three records thus give content, break, content, break, content.
        for (size_t r = 1; r < records.size(); ++r) {
            xmlNode* br = xmlNewChild(body, textNs, BAD_CAST "p", nullptr);
            xmlNewNsProp(br, textNs, BAD_CAST "style-name", BAD_CAST OdtPageBreakStyle);
            std::vector<xmlNode*> copy;
            for (xmlNode* n : blocks[0])
                copy.push_back(xmlAddChild(body, xmlDocCopyNode(n, doc.get(), 1)));
            blocks.push_back(std::move(copy));
        }
    }
    // Filling waits until the copies exist: had block 0 been filled earlier, they would carry the
    // first record's values and have no fields left.
    for (size_t r = 0; r < blocks.size(); ++r)
        fillOdtFields(doc.get(), collectIn(blocks[r], TextNs, "database-display"), indexOf, records[r]);
    return serialize(doc.get());
}

QByteArray mergeOdtStyles(const QByteArray& bytes, const QString& file, const ColumnIndex& indexOf, const QStringList& record)
{
    return transformed(bytes, file, [&](xmlDoc* doc) {
        std::vector<xmlNode*> fields;
        collect(xmlDocGetRootElement(doc), TextNs, "database-display", fields);
        fillOdtFields(doc, fields, indexOf, record);
    });
}

// --- DOCX -------------------------------------------------------------------------------------------

QString mergeFieldName(const QString& instruction)
{
    // Takes the name in quotes or up to the next blank: " MERGEFIELD Capitoli \* MERGEFORMAT "
    // gives "Capitoli". Other instructions, such as PAGE, give an empty text.
    static const QRegularExpression re(QStringLiteral("^\\s*MERGEFIELD\\s+(?:\"([^\"]*)\"|(\\S+))"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = re.match(instruction);
    if (!m.hasMatch())
        return QString();
    return m.capturedLength(1) ? m.captured(1) : m.captured(2);
}

// Builds one run for the whole value. The properties are copied, so the caller may free the
// original afterwards, and they go in first because WordprocessingML wants them ahead of the run's
// content. "a", a tab, "b", a line break and "c" become t, tab, t, br, t.
xmlNode* docxValue(xmlDoc* doc, xmlNs* w, xmlNode* runProperties, const QString& value)
{
    xmlNode* r = xmlNewDocNode(doc, w, BAD_CAST "r", nullptr);
    if (runProperties)
        xmlAddChild(r, xmlDocCopyNode(runProperties, doc, 1));
    const QStringList parts = lines(value);
    for (int l = 0; l < parts.size(); ++l) {
        if (l > 0)
            xmlNewChild(r, w, BAD_CAST "br", nullptr);
        const QStringList pieces = parts[l].split(u'\t');
        for (int p = 0; p < pieces.size(); ++p) {
            if (p > 0)
                xmlNewChild(r, w, BAD_CAST "tab", nullptr);
            if (pieces[p].isEmpty())
                continue;
            xmlNode* t = xmlNewChild(r, w, BAD_CAST "t", nullptr);
            // Without this mark the word processor may drop blanks at the ends of the text.
            xmlNodeSetSpacePreserve(t, 1);
            xmlAddChild(t, text(doc, pieces[p]));
        }
    }
    return r;
}

QString fieldCharType(xmlNode* run)
{
    xmlNode* fc = child(run, WordNs, "fldChar");
    return fc ? attribute(fc, WordNs, "fldCharType") : QString();
}

// MERGEFIELD as a simple field (w:fldSimple) and as a complex one (runs from fldChar "begin" through
// "separate" to "end", the instruction possibly split over several runs).
void fillDocxFields(xmlDoc* doc, const std::vector<xmlNode*>& block, const ColumnIndex& indexOf, const QStringList& record)
{
    xmlNs* w = namespaceOf(doc, WordNs, "w");
    // Simple fields are done before the runs of complex ones are listed: replacing a simple field
    // frees the runs inside it, and a list made earlier could still point to them.
    for (xmlNode* f : collectIn(block, WordNs, "fldSimple")) {
        const int c = indexOf(mergeFieldName(attribute(f, WordNs, "instr")));
        if (c < 0)
            continue;
        std::vector<xmlNode*> runs;
        collect(f->children, WordNs, "r", runs);
        // The value takes the look of the first run the field was showing, or no properties if it
        // had none.
        xmlNode* props = runs.empty() ? nullptr : child(runs.front(), WordNs, "rPr");
        replaceNode(f, { docxValue(doc, w, props, record.value(c)) });
    }

    // One complex field, gathered run by run: all its runs for removal, the instruction pieced
    // together, and the first plain run of its result, which supplies the formatting.
    struct Field {
        std::vector<xmlNode*> runs;
        QString instruction;
        bool separated = false;
        xmlNode* result = nullptr;
    };
    std::vector<Field> fields;
    Field current;
    int depth = 0;
    // The depth counts open "begin" marks. A nested field's runs are kept with the outer field but
    // add nothing to its instruction, and only the "end" that brings the depth back to 0 closes
    // it. A field with no such end in this block is never added to the list and stays untouched.
    for (xmlNode* run : collectIn(block, WordNs, "r")) {
        const QString type = fieldCharType(run);
        if (depth == 0 && type != QLatin1String("begin"))
            continue;
        current.runs.push_back(run);
        if (type == QLatin1String("begin")) {
            ++depth;
            continue;
        }
        if (depth == 1 && type == QLatin1String("separate"))
            current.separated = true;
        else if (depth == 1 && !current.separated)
            for (xmlNode* t = run->children; t; t = t->next)
                if (is(t, WordNs, "instrText"))
                    current.instruction += content(t);
        if (depth == 1 && current.separated && type.isEmpty() && !current.result)
            current.result = run;
        if (type == QLatin1String("end") && --depth == 0) {
            fields.push_back(std::move(current));
            current = Field();
        }
    }
    for (const Field& f : fields) {
        const int c = indexOf(mergeFieldName(f.instruction));
        if (c < 0)
            continue;
        // If the field had no displayed result, the formatting comes from its "begin" run.
        xmlNode* props = child(f.result ? f.result : f.runs.front(), WordNs, "rPr");
        // The order matters: the new run is placed and the properties copied while the old runs
        // still exist, and only then are they freed. If the field spans several paragraphs, the
        // value lands in the first and the paragraphs themselves remain.
        xmlAddPrevSibling(f.runs.front(), docxValue(doc, w, props, record.value(c)));
        for (xmlNode* run : f.runs)
            removeNode(run);
    }
}

// As for ODT, at least one record is needed and the copies are made before any field is filled.
QByteArray mergeDocxDocument(const QByteArray& bytes, const QString& file, const ColumnIndex& indexOf,
    const std::vector<QStringList>& records)
{
    XmlDoc doc = parse(bytes);
    xmlNode* body = doc ? child(xmlDocGetRootElement(doc.get()), WordNs, "body") : nullptr;
    if (!body)
        throw EMailMergeError(notATemplate(file));
    // The body's own section properties hold the page setup of the final section and must remain
    // its last element. They are kept out of the block, so they are not repeated, and additions go
    // in front of them.
    xmlNode* section = nullptr;
    std::vector<std::vector<xmlNode*>> blocks(1);
    for (xmlNode* n = body->children; n; n = n->next) {
        if (is(n, WordNs, "sectPr"))
            section = n;
        else if (n->type == XML_ELEMENT_NODE)
            blocks[0].push_back(n);
    }
    xmlNs* w = namespaceOf(doc.get(), WordNs, "w");
    auto append = [&](xmlNode* n) { return section ? xmlAddPrevSibling(section, n) : xmlAddChild(body, n); };
    for (size_t r = 1; r < records.size(); ++r) {
        xmlNode* p = xmlNewDocNode(doc.get(), w, BAD_CAST "p", nullptr);
        xmlNode* br = xmlNewChild(xmlNewChild(p, w, BAD_CAST "r", nullptr), w, BAD_CAST "br", nullptr);
        xmlNewNsProp(br, w, BAD_CAST "type", BAD_CAST "page");
        append(p);
        std::vector<xmlNode*> copy;
        for (xmlNode* n : blocks[0])
            copy.push_back(append(xmlDocCopyNode(n, doc.get(), 1)));
        blocks.push_back(std::move(copy));
    }
    for (size_t r = 0; r < blocks.size(); ++r)
        fillDocxFields(doc.get(), blocks[r], indexOf, records[r]);
    return serialize(doc.get());
}

// The element children of the root serve as a single block, so a header or footer is filled by the
// same code as one record of the body.
QByteArray mergeDocxPart(const QByteArray& bytes, const QString& file, const ColumnIndex& indexOf, const QStringList& record)
{
    return transformed(bytes, file, [&](xmlDoc* doc) {
        std::vector<xmlNode*> top;
        for (xmlNode* n = xmlDocGetRootElement(doc)->children; n; n = n->next)
            if (n->type == XML_ELEMENT_NODE)
                top.push_back(n);
        fillDocxFields(doc, top, indexOf, record);
    });
}

// The draft is a document, not a main document of a merge: without this the word processor asks for
// the data source again on opening.
QByteArray withoutMailMergeSettings(const QByteArray& bytes, const QString& file)
{
    return transformed(bytes, file, [](xmlDoc* doc) {
        if (xmlNode* mm = child(xmlDocGetRootElement(doc), WordNs, "mailMerge"))
            removeNode(mm);
    });
}

// The parts must outlive the call to zip_close: libzip is given pointers to their bytes, not
// copies, and reads them only when it writes the archive. The loop therefore binds the map's
// entries by reference.
void writeParts(const QString& templateFile, const QString& draftFile, const std::map<QString, QByteArray>& parts)
{
    QFile in(templateFile);
    if (!in.open(QIODevice::ReadOnly))
        throw EMailMergeError(notATemplate(templateFile));
    const QByteArray original = in.readAll();
    // a new owner-only file beside the draft, put in its place once whole
    PrivateSaveFile out(draftFile);
    if (!out.open() || out.device()->write(original) != original.size() || !out.device()->flush())
        throw EMailMergeError(cannotWrite(draftFile));
    // Closed before libzip opens the same file by its path and rewrites it.
    out.device()->close();
    // Only the changed parts are replaced: the others, "mimetype" first and stored, stay as they were.
    int error = 0;
    zip_t* z = zip_open(QFile::encodeName(out.workPath()).constData(), 0, &error);
    if (!z)
        throw EMailMergeError(cannotWrite(draftFile));
    for (const auto& [name, bytes] : parts) {
        const zip_int64_t i = zip_name_locate(z, name.toUtf8().constData(), 0);
        zip_source_t* src = zip_source_buffer(z, bytes.constData(), zip_uint64_t(bytes.size()), 0);
        // A successful replace hands the source over to the archive; after a failure it is still
        // ours and has to be freed here.
        if (i < 0 || !src || zip_file_replace(z, zip_uint64_t(i), src, 0) != 0) {
            if (src)
                zip_source_free(src);
            zip_discard(z);
            throw EMailMergeError(cannotWrite(draftFile));
        }
    }
    // A failed zip_close leaves the archive open, so it still has to be discarded to release it.
    if (zip_close(z) != 0) {
        zip_discard(z);
        throw EMailMergeError(cannotWrite(draftFile));
    }
    if (!out.commit())
        throw EMailMergeError(cannotWrite(draftFile));
}

} // namespace

// Goes by content alone; the file's extension plays no part. A file that cannot be opened as a zip
// archive comes out as Unknown.
MergeFormat DetectMergeFormat(const QString& file)
{
    ZipReader zip(file);
    QByteArray mime;
    // A "mimetype" entry settles the matter: one naming another kind, such as a spreadsheet, gives
    // Unknown without a look for DOCX parts. Trimming allows for a line end after the type.
    if (zip.read(QStringLiteral("mimetype"), mime)) {
        const QByteArray m = mime.trimmed();
        if (m == "application/vnd.oasis.opendocument.text" || m == "application/vnd.oasis.opendocument.text-template")
            return zip.has("content.xml") ? MergeFormat::Odt : MergeFormat::Unknown;
        return MergeFormat::Unknown;
    }
    return zip.has("word/document.xml") ? MergeFormat::Docx : MergeFormat::Unknown;
}

void WriteMergedDocument(const QString& templateFile, const QString& draftFile, const QStringList& columns,
    const std::vector<QStringList>& records)
{
    // Field names are trimmed and compared without regard to case, so " capitoli " finds the
    // column "Capitoli"; the first match wins and -1 means no such column.
    const ColumnIndex indexOf = [&columns](const QString& name) {
        for (int i = 0; i < columns.size(); ++i)
            if (columns[i].compare(name.trimmed(), Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    };
    // For the parts the document holds once, whatever the number of records: ODT styles, where
    // page headers and footers live, and DOCX headers and footers.
    const QStringList first = records.empty() ? QStringList() : records.front();
    const MergeFormat format = DetectMergeFormat(templateFile);
    ZipReader zip(templateFile);
    std::map<QString, QByteArray> parts;
    QByteArray bytes;
    if (format == MergeFormat::Odt) {
        if (!zip.read(QStringLiteral("content.xml"), bytes))
            throw EMailMergeError(notATemplate(templateFile));
        parts[QStringLiteral("content.xml")] = mergeOdtContent(bytes, templateFile, indexOf, records);
        if (zip.read(QStringLiteral("styles.xml"), bytes))
            parts[QStringLiteral("styles.xml")] = mergeOdtStyles(bytes, templateFile, indexOf, first);
    } else if (format == MergeFormat::Docx) {
        if (!zip.read(QStringLiteral("word/document.xml"), bytes))
            throw EMailMergeError(notATemplate(templateFile));
        parts[QStringLiteral("word/document.xml")] = mergeDocxDocument(bytes, templateFile, indexOf, records);
        // Matches names such as "word/header1.xml" and "word/footer.xml", but nothing in
        // subfolders, so the relationship files of these parts are left alone.
        static const QRegularExpression headerOrFooter(QStringLiteral("^word/(header|footer)[0-9]*\\.xml$"));
        for (const QString& name : zip.names()) {
            if (headerOrFooter.match(name).hasMatch() && zip.read(name, bytes))
                parts[name] = mergeDocxPart(bytes, templateFile, indexOf, first);
        }
        if (zip.read(QStringLiteral("word/settings.xml"), bytes))
            parts[QStringLiteral("word/settings.xml")] = withoutMailMergeSettings(bytes, templateFile);
    } else {
        throw EMailMergeError(notATemplate(templateFile));
    }
    // Reached only when all parts have been built, so a template that fails to parse leaves the
    // draft file unwritten.
    writeParts(templateFile, draftFile, parts);
}

} // namespace corvan
