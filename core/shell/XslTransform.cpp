/*
 * Applies an XSLT stylesheet to an XML file with libxml2 and libxslt, and puts the result in place
 * only once it has been written whole. TransformXmlFile works through a temporary file from
 * PrivateSaveFile, while a MessageCapture gathers the libraries' messages, which become the error
 * text in preference to a fixed one. The messages live in one shared string, so only one
 * transformation may run at a time.
 */
#include "core/shell/XslTransform.h"

#include "values/PrivateFiles.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdarg>
#include <cstdio>
#include <libxml/parser.h>
#include <libxml/xmlerror.h>
#include <libxslt/security.h>
#include <libxslt/transform.h>
#include <libxslt/xslt.h>
#include <libxslt/xsltInternals.h>
#include <libxslt/xsltutils.h>

namespace corvan {

namespace {

// The messages of the libraries while one transformation runs.
QString g_messages;

// The libraries may report one error through several calls, so the text is appended. Each piece is
// cut at 1023 bytes.
void Collect(void*, const char* format, ...)
{
    char buffer[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    g_messages += QString::fromUtf8(buffer);
}

// The libraries' messages go to our text while the object lives, and back to their default after.
class MessageCapture {
public:
    // Clears the shared text, so a second capture created meanwhile would wipe the first one's
    // messages.
    MessageCapture()
    {
        g_messages.clear();
        xmlSetGenericErrorFunc(nullptr, &Collect);
        xsltSetGenericErrorFunc(nullptr, &Collect);
    }
    ~MessageCapture()
    {
        xmlSetGenericErrorFunc(nullptr, nullptr);
        xsltSetGenericErrorFunc(nullptr, nullptr);
    }
    QString text(const QString& fallback) const
    {
        const QString t = g_messages.trimmed();
        return t.isEmpty() ? fallback : t;
    }
};

QString Tr(const char* text) { return QCoreApplication::translate("corvan::XslTransform", text); }

// Returns false so that a caller can set the reason and leave in one statement.
bool Fail(QString* error, const QString& text)
{
    if (error)
        *error = text;
    return false;
}

} // namespace

bool TransformXmlFile(const QString& xml, const QString& stylesheet, const QString& output, QString* error)
{
    // Created before the first parse, so that parsing errors are caught as well.
    MessageCapture capture;
    // the page is made new and owner-only beside its place, so a link left at its name is never written through
    PrivateSaveFile out(output);
    if (!out.open())
        return Fail(error, out.errorString());
    // libxslt writes by path, so only the created file is needed and not this handle.
    out.device()->close();
    const QByteArray sheetPath = QFile::encodeName(stylesheet), xmlPath = QFile::encodeName(xml), outPath = QFile::encodeName(out.workPath());
    // no network for either file, and no entities expanded from outside
    xmlDocPtr sheetDoc = xmlReadFile(sheetPath.constData(), nullptr, XML_PARSE_NONET);
    if (!sheetDoc)
        return Fail(error, capture.text(Tr(QT_TRANSLATE_NOOP("corvan::XslTransform", "foglio di stile non leggibile"))));
    xsltStylesheetPtr sheet = xsltParseStylesheetDoc(sheetDoc); // owns the document from here
    if (!sheet) {
        // Ownership passes only on success; after a failed parse the document is still ours to
        // free.
        xmlFreeDoc(sheetDoc);
        return Fail(error, capture.text(Tr(QT_TRANSLATE_NOOP("corvan::XslTransform", "foglio di stile non valido"))));
    }
    xmlDocPtr doc = xmlReadFile(xmlPath.constData(), nullptr, XML_PARSE_NONET);
    if (!doc) {
        xsltFreeStylesheet(sheet);
        return Fail(error, capture.text(Tr(QT_TRANSLATE_NOOP("corvan::XslTransform", "file XML non leggibile"))));
    }
    xsltSecurityPrefsPtr prefs = xsltNewSecurityPrefs();
    for (xsltSecurityOption o : {XSLT_SECPREF_WRITE_FILE, XSLT_SECPREF_CREATE_DIRECTORY, XSLT_SECPREF_READ_NETWORK, XSLT_SECPREF_WRITE_NETWORK})
        xsltSetSecurityPrefs(prefs, o, xsltSecurityForbid);
    xsltTransformContextPtr context = xsltNewTransformContext(sheet, doc);
    xmlDocPtr result = nullptr;
    // The stylesheet runs only if the restrictions were attached to its context.
    if (context && xsltSetCtxtSecurityPrefs(prefs, context) == 0)
        result = xsltApplyStylesheetUser(sheet, doc, nullptr, nullptr, nullptr, context);
    // A stylesheet stopped midway, for example by a terminating xsl:message, can still yield a
    // partial tree; the context's state exposes that.
    const bool transformed = result && (!context || context->state == XSLT_STATE_OK);
    bool written = false;
    // Returns the number of bytes, or −1 on failure, so an empty result with 0 bytes counts as
    // written.
    if (transformed)
        written = xsltSaveResultToFilename(outPath.constData(), result, sheet, 0) >= 0;
    // The fallback names the step that failed: saving if the transformation went through, else the
    // transformation.
    const QString reason = capture.text(transformed ? Tr(QT_TRANSLATE_NOOP("corvan::XslTransform", "il file non può essere scritto")) : Tr(QT_TRANSLATE_NOOP("corvan::XslTransform", "trasformazione non riuscita")));
    if (result)
        xmlFreeDoc(result);
    // The context refers to the preferences, the document and the stylesheet, so it is freed
    // before them.
    if (context)
        xsltFreeTransformContext(context);
    xsltFreeSecurityPrefs(prefs);
    xmlFreeDoc(doc);
    xsltFreeStylesheet(sheet);
    if (!written)
        return Fail(error, reason);
    // Reached only with a complete result; the earlier returns leave without committing.
    if (!out.commit())
        return Fail(error, out.errorString());
    return true;
}

} // namespace corvan
