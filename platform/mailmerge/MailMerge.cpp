/*
 * Gathers named columns and rows of text for a mail merge, writes them as a temporary data source
 * and has WriteMergedDocument make the draft from the same rows in memory. Columns come first,
 * since AddRecord refuses to work without them; SetFieldValue then writes into the record added
 * last. Merge checks this state, prepares the owner-only work folder, writes the files there,
 * reports its steps through setStatus and opens the draft with the desktop. The data source is
 * deleted before Merge ends, and a failure before the draft is complete deletes the draft too and
 * passes the exception on.
 */
#include "platform/mailmerge/MailMerge.h"

#include "values/TextHelpers.h"
#include "base/Desktop.h"
#include "database/engine/Connection.h"
#include "platform/mailmerge/MergeDocument.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <unistd.h>

namespace corvan {

namespace {

// The names are fixed, one per kind, so a file left by an earlier merge has the very name the next
// one needs: Merge deletes all three first, because writeFile refuses a path that exists.
const char* const HtmlDatasourceName = "MailMergeDatasource.temporary.htm";
const char* const TabbedDatasourceName = "MailMergeDatasource.temporary.txt";
const char* const TableDatasourceName = "MailMergeDatasource.temporary.csv";

QByteArray htmlEncoded(QString s)
{
    // The ampersand goes first: replaced after the others, it would escape their results again and
    // turn "&lt;" into "&amp;lt;".
    s.replace(QLatin1Char('&'), QLatin1String("&amp;"));
    s.replace(QLatin1Char('<'), QLatin1String("&lt;"));
    s.replace(QLatin1Char('>'), QLatin1String("&gt;"));
    s.replace(QLatin1Char('"'), QLatin1String("&quot;"));
    s.replace(QLatin1String("\n\r"), QLatin1String("<br>"));
    s.replace(QLatin1String("\r\n"), QLatin1String("<br>"));
    s.replace(QLatin1Char('\n'), QLatin1String("<br>"));
    s.replace(QLatin1Char('\r'), QLatin1String("<br>"));
    return ToWindows1252WithReferences(s);
}

// In the tabbed file a tab parts two cells and CR LF ends a row, so a value must not bring its
// own.
QString withoutTabsAndReturns(QString s)
{
    s.remove(QLatin1Char('\r'));
    s.remove(QLatin1Char('\t'));
    return s;
}

// Each cell is quoted, whatever it holds, so commas and line breaks may stay in it; a quote inside
// is doubled: 5" pipe becomes "5"" pipe".
QByteArray csvCell(const QString& s)
{
    QString quoted = s;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return '"' + quoted.toUtf8() + '"';
}

} // namespace

TMailMerge::TMailMerge(QObject* parent)
    : QObject(parent)
    , m_workFolder(DefaultWorkFolder())
{
    Clear();
}

TMailMerge::~TMailMerge() = default;

QStringList TMailMerge::DatasourceTypeCaptions()
{
    return { tr("HTML (Fastest, default)"), tr("Word Tabs (Fast, but can't use fields with CRLF and Tabs)"),
        tr("Word DirectTable (Very slow)") };
}

QString TMailMerge::TemplateFile(const QString& folder, const QString& name)
{
    if (folder.trimmed().isEmpty())
        return name + QStringLiteral(".odt");
    const QDir dir(folder.trimmed());
    for (const char* ext : { ".odt", ".docx" }) {
        const QString file = dir.filePath(name + QLatin1String(ext));
        if (QFileInfo(file).isFile())
            return file;
    }
    return dir.filePath(name + QStringLiteral(".odt"));
}

QString TMailMerge::DefaultWorkFolder()
{
    return QDir(db::ServerSettings::fromEnvironment().dataFolder).filePath(QStringLiteral("BozzeAtti"));
}

// The path of the last draft is kept: WordDoc() still answers after Clear, until the next Merge
// empties it.
void TMailMerge::Clear()
{
    m_records.clear();
    m_columns.clear();
    m_currentRecord = -1;
    m_documentFile.clear();
    m_statusText = tr("Idle");
    m_lineBreaks = false;
}

// Duplicates are kept too. A lone ";" splits into two empty texts, loses the last one and so adds
// one column with an empty name.
void TMailMerge::SetColumns(const QString& text)
{
    if (text.isEmpty())
        return;
    QStringList parts = text.split(QLatin1Char(';'));
    // "A;B;" ends with its separator: the empty text after it is no column.
    if (text.endsWith(QLatin1Char(';')))
        parts.removeLast();
    for (const QString& p : parts)
        m_columns << p.trimmed();
}

// With duplicate names the first column wins, the same choice WriteMergedDocument makes when it
// looks up a template field.
int TMailMerge::IndexOfColumn(const QString& name) const
{
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void TMailMerge::SetDocumentFile(const QString& file)
{
    if (!QDir::isAbsolutePath(file))
        throw EMailMergeError(tr("document file \"%1\" must be a full path and file name").arg(file));
    if (!QFileInfo(file).isFile())
        throw EMailMergeError(tr("Document file not found: %1").arg(file));
    // Set only after both checks, so a refused file leaves the earlier one in force. Whether it is
    // a usable template shows only in Merge.
    m_documentFile = file;
}

// A number outside the enum falls back to HTML, for instance the -1 a combo box gives when nothing
// is selected.
void TMailMerge::SetDatasourceType(int kind)
{
    m_datasourceType = kind >= dsHtml && kind <= dsWordDirectTable ? kind : dsHtml;
}

void TMailMerge::AddRecord()
{
    if (m_columns.isEmpty())
        throw EMailMergeError(tr("There are no columns defined."));
    QStringList record;
    for (qsizetype i = 0; i < m_columns.size(); ++i)
        record << QString();
    m_records.push_back(record);
    m_currentRecord = int(m_records.size()) - 1;
}

void TMailMerge::SetFieldValue(const QString& column, const QString& value)
{
    if (m_currentRecord < 0)
        throw EMailMergeError(tr("No current record"));
    // The flag is about the whole set of records and stays up until Clear, even if the value is
    // overwritten later; it costs no more than the use of HTML in place of the tabbed kind.
    if (value.contains(QLatin1Char('\t')) || value.contains(QLatin1Char('\n')) || value.contains(QLatin1Char('\r')))
        m_lineBreaks = true;
    const int c = IndexOfColumn(column);
    if (c < 0)
        throw EMailMergeError(tr("Column name does not exist: %1").arg(column));
    QStringList& record = m_records[size_t(m_currentRecord)];
    // Columns added after the record get their empty values here.
    while (record.size() <= c)
        record << QString();
    record[c] = value;
}

QString TMailMerge::WordDoc() const
{
    if (m_wordDoc.isEmpty())
        throw EMailMergeError(tr("You can only access the WordDoc interface after a successful call to the Merge method."));
    return m_wordDoc;
}

void TMailMerge::setStatus(const QString& text)
{
    // Stored before the signal, so that a slot reading StatusText() gets the new text.
    m_statusText = text;
    emit OnStatusMessage(text);
}

QByteArray TMailMerge::HtmlDatasource() const
{
    const QByteArray crlf("\r\n");
    // Whole-number division: 3 columns give 33%, and 100 columns, the most Merge allows for the
    // HTML kind, still give 1%. Without columns the fixed 100 avoids a division by zero.
    const QByteArray width = "\"" + QByteArray::number(m_columns.isEmpty() ? 100 : 100 / m_columns.size()) + "%\"";
    QByteArray out;
    out += "<html><head><meta http-equiv=\"Content-Language\" content=\"en-za\">" + crlf;
    out += "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1252\">" + crlf;
    out += "<meta name=\"GENERATOR\" content=\"MailMerge\"><meta name=\"ProgId\" content=\"MailMerge.Document\">" + crlf;
    out += "<title>MergeData</title></head><body><table border=\"0\" width=\"100%\"><tr>" + crlf;
    for (const QString& c : m_columns)
        out += "<td width=" + width + " bgcolor=\"#808080\">" + htmlEncoded(c) + "</td>" + crlf;
    out += "</tr>" + crlf;
    for (const QStringList& r : m_records) {
        out += "<tr>" + crlf;
        // The loop runs over the columns, not the record's cells: a record made before a column
        // was added is shorter, and value(i) gives an empty text for what it lacks, so the rows
        // have equal lengths.
        for (qsizetype i = 0; i < m_columns.size(); ++i)
            out += "<td width=" + width + ">" + htmlEncoded(r.value(i)) + "</td>" + crlf;
        out += "</tr>" + crlf;
    }
    out += "</table></body></html>" + crlf;
    return out;
}

QByteArray TMailMerge::TabbedDatasource() const
{
    QString out = m_columns.join(QLatin1Char('\t')) + QStringLiteral("\r\n");
    for (const QStringList& r : m_records) {
        QStringList values;
        for (qsizetype i = 0; i < m_columns.size(); ++i)
            values << withoutTabsAndReturns(r.value(i));
        out += values.join(QLatin1Char('\t')) + QStringLiteral("\r\n");
    }
    return out.toUtf8();
}

QByteArray TMailMerge::TableDatasource() const
{
    // The column names go through the same function as the records. Columns A and B with one
    // record holding only x give "A","B" and then "x","", each line ended by CR LF.
    auto row = [](const QStringList& cells) {
        QByteArrayList quoted;
        for (const QString& c : cells)
            quoted << csvCell(c);
        return quoted.join(',') + "\r\n";
    };
    QByteArray out = row(m_columns);
    for (const QStringList& r : m_records) {
        QStringList values;
        for (qsizetype i = 0; i < m_columns.size(); ++i)
            values << r.value(i);
        out += row(values);
    }
    return out;
}

QString TMailMerge::datasourceFile(int kind) const
{
    // A number that is neither of the two Word kinds gets the HTML name, matching the default
    // branch of the switch in Merge.
    const char* name = kind == dsWordTabs ? TabbedDatasourceName : kind == dsWordDirectTable ? TableDatasourceName : HtmlDatasourceName;
    return QDir(m_workFolder).filePath(QLatin1String(name));
}

void TMailMerge::prepareWorkFolder() const
{
    // The drafts hold the act's data: the folder is the user's, readable by nobody else, and never a
    // link that could lead the files elsewhere.
    const QFileInfo info(m_workFolder);
    if (info.isSymLink() || (!info.exists() && !QDir().mkpath(m_workFolder)))
        throw EMailMergeError(tr("Unable to create file %1").arg(m_workFolder));
    // Looked up afresh, because a QFileInfo keeps what it read at first and the folder may have
    // been made since.
    const QFileInfo made(m_workFolder);
    // The permissions are set at each merge, not only on creation, so a folder that already
    // existed with wider rights is narrowed to its owner.
    if (!made.isDir() || made.ownerId() != ::getuid()
        || !QFile::setPermissions(m_workFolder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
        throw EMailMergeError(tr("Unable to create file %1").arg(m_workFolder));
}

void TMailMerge::writeFile(const QString& path, const QByteArray& bytes) const
{
    QFile f(path);
    // NewOnly makes the open fail if the path exists. The flush belongs to the test: write() may
    // only have filled QFile's buffer, so a full disk can show up as late as here.
    if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFile::ReadOwner | QFile::WriteOwner)
        || f.write(bytes) != bytes.size() || !f.flush()) {
        f.close();
        QFile::remove(path);
        throw EMailMergeError(tr("Unable to create file %1").arg(path));
    }
}

// Called after success and after failure alike. Results are ignored, since normally just one of
// the three files is there.
void TMailMerge::removeDatasources() const
{
    for (int kind : { dsHtml, dsWordTabs, dsWordDirectTable })
        QFile::remove(datasourceFile(kind));
}

QString TMailMerge::newDraftPath() const
{
    // Named after the template, with only characters every file system takes, and the time: the user
    // keeps several drafts of the same template.
    QString base = QFileInfo(m_documentFile).completeBaseName();
    base.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_-]")), QStringLiteral("_"));
    if (base.isEmpty())
        base = QStringLiteral("Bozza");
    // The suffix follows the content, not the template's own extension. An unrecognised file also
    // gets ".odt" here; WriteMergedDocument then refuses it and Merge removes the empty draft.
    const QString suffix = DetectMergeFormat(m_documentFile) == MergeFormat::Docx ? QStringLiteral(".docx") : QStringLiteral(".odt");
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_HHmmss"));
    const QDir dir(m_workFolder);
    // The first try has no number, the next ones add "_2", "_3" and so on. Only a name already
    // taken leads to another try: if the open failed and no such file exists, the folder is the
    // trouble and the loop ends at once.
    for (int n = 1;; ++n) {
        const QString path = dir.filePath(base + QLatin1Char('_') + stamp + (n > 1 ? QStringLiteral("_%1").arg(n) : QString()) + suffix);
        QFile f(path);
        // Made empty here so that no other merge takes the same name.
        if (f.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFile::ReadOwner | QFile::WriteOwner))
            return path;
        if (!f.exists() || n > 999)
            throw EMailMergeError(tr("Unable to create file %1").arg(path));
    }
}

void TMailMerge::Merge()
{
    // Emptied before the first check, so that after a failed merge WordDoc() throws instead of
    // naming the draft of an earlier one.
    m_wordDoc.clear();
    if (m_documentFile.isEmpty())
        throw EMailMergeError(tr("Document filename not set."));
    prepareWorkFolder();
    for (int kind : { dsHtml, dsWordTabs, dsWordDirectTable }) {
        const QString file = datasourceFile(kind);
        if (QFileInfo::exists(file) && !QFile::remove(file))
            throw EMailMergeError(tr("Unable to delete file %1").arg(file));
    }
    if (RecordCount() == 0)
        throw EMailMergeError(tr("No records, nothing to do."));
    if (m_datasourceType == dsHtml && m_columns.size() > MaxHtmlColumns)
        throw EMailMergeError(tr("A maximum of 100 fields is permitted. Fields specified= %1").arg(m_columns.size()));
    // The switch to HTML changes the member itself, so it lasts for later merges until
    // SetDatasourceType is called; Clear does not undo it.
    if (m_lineBreaks && m_datasourceType == dsWordTabs) {
        m_datasourceType = dsHtml;
        setStatus(tr("Tabbed datasource can't be used, using HTML datasource instead."));
    }

    // Declared outside the try so that the handler can see it. It stays empty until newDraftPath
    // has made the file, which tells the handler whether there is a draft to delete.
    QString draft;
    try {
        switch (m_datasourceType) {
        case dsWordTabs:
            setStatus(tr("Creating Word tabbed datasource"));
            setStatus(tr("Filling datasource with fields"));
            writeFile(datasourceFile(dsWordTabs), TabbedDatasource());
            break;
        case dsWordDirectTable:
            setStatus(tr("Creating Word direct table datasource"));
            setStatus(tr("Filling datasource with fields"));
            writeFile(datasourceFile(dsWordDirectTable), TableDatasource());
            break;
        default:
            setStatus(tr("Creating HTML datasource"));
            setStatus(tr("Filling datasource with fields"));
            writeFile(datasourceFile(dsHtml), HtmlDatasource());
            break;
        }
        setStatus(tr("Opening template"));
        draft = newDraftPath();
        setStatus(tr("Merging"));
        WriteMergedDocument(m_documentFile, draft, m_columns, m_records);
        setStatus(tr("Closing template"));
        removeDatasources();
    } catch (...) {
        removeDatasources();
        if (!draft.isEmpty())
            QFile::remove(draft);
        throw;
    }
    // Set before the desktop is asked to open the draft: if that fails, Merge throws, but the file
    // is kept and WordDoc() gives its path.
    m_wordDoc = draft;
    setStatus(tr("Showing document"));
    if (!OpenInBrowser(draft))
        throw EMailMergeError(tr("The draft %1 was written, but the desktop could not open it.").arg(draft));
    setStatus(tr("Done!"));
}

} // namespace corvan
