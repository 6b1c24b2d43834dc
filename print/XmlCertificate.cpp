/*
 * Builds the XML certificates of a body's accounts, then writes them to disk, opens them in the
 * browser or validates them. An XmlCertificate carries the root, file stem, folder and a head of
 * sample values; FillHead puts options and cover values in place of the samples, and a Build
 * callback supplies the body lines. CertificateViewLines reads such lines from a server view, and
 * Walk turns ordered chart rows into nested elements around them. TXmlCertificateWriter joins head
 * and body, closes the root unless bodyCloses says the body does so, and stops when a step returns
 * nullopt or false. Two pieces of process-wide state are touched: the save-name hook and, during
 * validation, libxml2's external entity loader.
 */
#include "print/XmlCertificate.h"

#include "base/MsgDlg.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/StoredCall.h"
#include "core/shell/Shell.h"
#include "values/PrivateFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QRegularExpression>
#include <QWidget>

#include <libxml/parser.h>
#include <libxml/xmlschemas.h>

namespace corvan::print {

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }

const char* const kSchemaInstance = "http://www.w3.org/2001/XMLSchema-instance";

// Shared by the whole process and not by one writer; while it is empty, Salva opens the Qt file
// dialog.
TXmlCertificateWriter::SaveName g_saveName;

// Replaces, in the one line that holds `tag`, every `sample` (ignoring case) by `value`.
void Replace(QStringList& lines, const QString& tag, const QString& sample, const QString& value)
{
    // The search stops at the first line with the exact start tag, brackets included, so a tag
    // with attributes does not match. A tag found on no line changes nothing, which lets FillHead
    // try CodEnte on heads that lack it.
    for (QString& line : lines)
        if (line.contains(QLatin1Char('<') + tag + QLatin1Char('>'))) {
            // only the element's content: the tag's own letters stay
            const qsizetype open = line.indexOf(QLatin1Char('>')) + 1, close = line.lastIndexOf(QLatin1String("</"));
            // Without a closing tag on the same line lastIndexOf gives -1, so a line that merely
            // opens a group stays as it is.
            if (close < open)
                return;
            QString content = line.mid(open, close - open);
            // Inserted text is not searched again: with sample 1, a population of 1100 stays 1100.
            // An empty value leaves an empty element.
            content.replace(sample, value, Qt::CaseInsensitive);
            line = line.left(open) + content + line.mid(close);
            return;
        }
}

// The apostrophe is replaced after toHtmlEscaped; done first, the ampersand of its entity would be
// escaped a second time.
QString Escaped(const QString& text) { return text.toHtmlEscaped().replace(QLatin1Char('\''), L("&apos;")); }

// Error callback for libxml2, given to both the schema parser and the validator. The user pointer
// must be the address of a std::optional<QString> that outlives the parse or validation. Warnings
// are dropped, and once a fault is stored the later ones are ignored, so the user sees where the
// trouble began.
void KeepFirst(void* out, xmlErrorPtr e)
{
    auto* fault = static_cast<std::optional<QString>*>(out);
    if (*fault || !e || e->level < XML_ERR_ERROR)
        return;
    *fault = QCoreApplication::translate("corvan::print::XmlCertificate", "riga %1: %2").arg(e->line).arg(QString::fromUtf8(e->message ? e->message : "").trimmed());
}

// An empty result stands for a schema that could not be found; Valida and ValidateCertificateFile
// both test for it.
QByteArray SchemaBytes(const XmlCertificate& c)
{
    // the installation's copy beside the certificates, else the program's own
    QFile installed(QDir(programFolder()).filePath(c.folder + QLatin1Char('/') + c.stem + L(".xsd")));
    if (installed.open(QIODevice::ReadOnly))
        return installed.readAll();
    // The built-in schemas are named without the prefix of the kind of body: cbcgesspesa and
    // cbpgesspesa both fall back to gesspesa.xsd, because their schema field holds gesspesa.
    QFile own(L(":/print/xml/") + (c.schema.isEmpty() ? c.stem : c.schema) + L(".xsd"));
    return own.open(QIODevice::ReadOnly) ? own.readAll() : QByteArray();
}

// No external entity or schema is fetched while a certificate is read.
xmlParserInputPtr NoExternal(const char*, const char*, xmlParserCtxtPtr) { return nullptr; }

} // namespace

// The kind is trimmed and upper-cased first, so " cm" gives xmlcm. Whatever is neither C nor CM,
// an empty kind included, falls to xmlp.
QString CertificateFolder(const QString& kindOfBody)
{
    const QString kind = kindOfBody.trimmed().toUpper();
    return kind == QLatin1String("C") ? L("xmlc") : kind == QLatin1String("CM") ? L("xmlcm") : L("xmlp");
}

// Folder and file prefix both follow from the kind of body. For Spese and kind C the folder is
// xmlc, the stem cbcgesspesa and the root GestioneSpesa.
XmlCertificate AccountCertificateOf(AccountCertificate kind, const QString& kindOfBody)
{
    const QString folder = CertificateFolder(kindOfBody);
    const QString prefix = folder == QLatin1String("xmlc") ? L("cbc") : folder == QLatin1String("xmlcm") ? L("cbm") : L("cbp");
    struct Shape { const char* stem; const char* root; const char* schema; const char* comment; };
    // Indexed by the numeric value of AccountCertificate, so the entries must keep the order of
    // that enum; a new kind needs its entry at the same position. The root names must also match
    // the closing tags that Walk::run writes.
    static const Shape shapes[] = {{"gesentrate", "GestioneEntrate", "gesentrate", "<!-- Gestione delle entrate -->"},
                                   {"gesspesa", "GestioneSpesa", "gesspesa", "<!-- Gestione della spesa -->"},
                                   {"fdlregione", "Funzioni", "funzioni", "<!-- Funzioni delegate dalla regione -->"},
                                   {"uctcomInt", "Funzioni", "funzioni", "<!-- Utilizzo fondi da parte di organismi comunitari e internazionali -->"}};
    const Shape& shape = shapes[int(kind)];
    XmlCertificate c;
    c.root = L(shape.root);
    c.stem = prefix + L(shape.stem);
    c.folder = folder;
    c.schema = L(shape.schema);
    // Walk::run and EmptyFunzioniBody end with the root's closing tag; without this flag compose
    // would add a second one and the document would not be well formed.
    c.bodyCloses = true;
    const QString stylesheet = L("<?xml-stylesheet type=\"text/xsl\" href=\"%1.xsl\"?>").arg(c.stem);
    c.head << L("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") << L("<!-- Conto del bilancio -->");
    // The two lines are swapped for expenditure: there the style sheet comes before the comment,
    // in the other kinds after it.
    if (kind == AccountCertificate::Spese)
        c.head << stylesheet << L(shape.comment);
    else
        c.head << L(shape.comment) << stylesheet;
    // TotaleGenerale is left open here and closed by the body lines, so this head is complete only
    // together with a body from Walk::run or EmptyFunzioniBody. The count is 4 lines so far, root
    // tag, version, 15 cover lines and this last one: 22.
    c.head << RootStartTag(c.root, c.stem) << L("\t<Versione schemaVersion=\"1.0\"/>") << CoverTemplate() << L("\t<TotaleGenerale>");
    return c;
}

// Same prefixes and folders as the account certificates, but bodyCloses stays false, so compose
// closes the root after the server's lines.
XmlCertificate SummaryCertificateOf(SummaryCertificate kind, const QString& kindOfBody)
{
    const QString folder = CertificateFolder(kindOfBody);
    const QString prefix = folder == QLatin1String("xmlc") ? L("cbc") : folder == QLatin1String("xmlcm") ? L("cbm") : L("cbp");
    struct Shape { const char* stem; const char* root; const char* comment; };
    // Indexed by the numeric value of SummaryCertificate, so the order must follow the enum. The
    // last entry's comment is not written to the head, as the deficit parameters skip that line.
    static const Shape shapes[] = {{"qgrentrate", "QuadroGenerale", "<!-- Quadro generale riassuntivo delle entrate -->"},
                                   {"qgrspese", "QuadroGenerale", "<!-- Quadro generale riassuntivo delle spese -->"},
                                   {"qgrrisdiff", "QuadroGenerale", "<!-- Quadro generale riassuntivo dei risultati differenziali -->"},
                                   {"qrgcomp", "QuadroRiassuntivo", "<!-- Quadro riassuntivo della gestione di competenza -->"},
                                   {"qrgfin", "QuadroRiassuntivo", "<!-- Quadro riassuntivo della gestione finanziaria -->"},
                                   {"condef", "ParametriRilevazione", "<!-- Parametri obiettivi di deficitarieta' strutturale -->"}};
    const Shape& shape = shapes[int(kind)];
    XmlCertificate c;
    c.root = L(shape.root);
    c.stem = prefix + L(shape.stem);
    c.folder = folder;
    c.schema = L(shape.stem);
    c.head << L("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") << L("<!-- Rendiconto -->");
    if (kind != SummaryCertificate::ParametriDeficit)
        c.head << L(shape.comment);
    c.head << L("<?xml-stylesheet type=\"text/xsl\" href=\"%1.xsl\"?>").arg(c.stem) << RootStartTag(c.root, c.stem);
    QStringList cover = CoverTemplate();
    // the head ends with the cover: 21 lines in all
    c.head << L("\t<Versione schemaVersion=\"1.0\"/>");
    // Inserted before the last line so that CodEnte lands inside Copertina. It makes up for the
    // comment line left out above: 2 + 2 + 1 + 16 gives 21, as 2 + 1 + 2 + 1 + 15 does for the
    // others.
    if (kind == SummaryCertificate::ParametriDeficit)
        cover.insert(cover.size() - 1, L("\t\t<CodEnte>0000000000</CodEnte>"));
    c.head << cover;
    return c;
}

QString RomanNumeral(int n)
{
    // The values must stay in descending order with the subtractive pairs among them, since the
    // loop takes the largest that still fits. For 14 it takes 10, leaving 4, then 4, which gives
    // XIV; without the pair for 4 it would give XIIII.
    static const struct { int value; const char* text; } digits[] = {{1000, "M"}, {900, "CM"}, {500, "D"}, {400, "CD"}, {100, "C"}, {90, "XC"},
                                                                    {50, "L"},    {40, "XL"},  {10, "X"},  {9, "IX"},   {5, "V"},   {4, "IV"}, {1, "I"}};
    QString out;
    for (const auto& d : digits)
        for (; n >= d.value; n -= d.value)
            out += L(d.text);
    return out;
}

namespace {

// A code as the element names carry it: its decimal number ("01" is 1); letters and digits only.
QString Code(const QString& code)
{
    bool ok = false;
    const int n = code.trimmed().toInt(&ok);
    if (ok)
        return QString::number(n);
    // Reached when the code is not a plain integer. Dots, blanks, dashes and non-ASCII letters are
    // dropped because the result becomes part of an element name: "1.a-2" gives 1a2.
    QString out;
    for (const QChar ch : code.trimmed())
        if (ch.isLetterOrNumber() && ch.unicode() < 128)
            out += ch;
    return out;
}

// The walk's state: the document so far, and the first failed call.
class Walk {
public:
    explicit Walk(const AccountWalk& w) : m_w(w) {}

    // A control break over the rows: elements stay open while the leading codes repeat, and a
    // change closes and reopens from the changed level inwards. For expenditure rows 1/1/1, 1/1/2,
    // 1/2/1 the second row closes and opens just the service, and the third closes service and
    // function, then opens function 2 and service 1 within the same title.
    std::optional<QStringList> run()
    {
        const bool revenue = m_w.kind == AccountCertificate::Entrate;
        // Number of code levels that form a group: title and category for revenue, title, function
        // and service for the others. The same depth decides how many code arguments call() sends.
        const int depth = revenue ? 2 : 3;
        const QStringList* previous = nullptr;
        for (const QStringList& row : m_w.rows) {
            int changed = 0;
            if (previous) {
                // Counts the leading codes shared with the previous row; the result is the
                // outermost level that differs.
                while (changed < depth && At(*previous, changed) == At(row, changed))
                    ++changed;
                // Catches repeats that follow one another. A group that came back after another
                // one would be opened again, so the rows must arrive sorted by their codes.
                if (changed == depth)
                    continue; // the same group once more
                // Closes from the innermost level outwards, using the previous row's codes, since
                // those are the elements still open and the groups whose totals are due.
                for (int level = depth - 1; level >= changed; --level)
                    end(*previous, level);
            }
            for (int level = changed; level < depth; ++level)
                start(row, level);
            // Points into the caller's vector, which must not change during the walk.
            previous = &row;
        }
        // The last group has no following row to close it. With no rows nothing was opened, and
        // just the totals and closing tags below are written.
        if (previous)
            for (int level = depth - 1; level >= 0; --level)
                end(*previous, level);
        // The grand total is asked for with every code empty, and goes inside TotaleGenerale,
        // which the head opened.
        total({}, 0, false);
        m_out << L("\t</TotaleGenerale>");
        // One more line from the server, after TotaleGenerale and still inside the root; revenue
        // and expenditure differ in the row kind they ask for.
        if (m_w.kind == AccountCertificate::Entrate || m_w.kind == AccountCertificate::Spese)
            total({}, 0, false, m_w.kind == AccountCertificate::Entrate ? L("SA") : L("SD"));
        m_out << L("</%1>").arg(m_w.kind == AccountCertificate::Entrate ? L("GestioneEntrate")
                                : m_w.kind == AccountCertificate::Spese  ? L("GestioneSpesa")
                                                                         : L("Funzioni"));
        // The special statements end with an empty entry, which WriteCertificateFile turns into a
        // blank last line.
        if (m_w.kind != AccountCertificate::Entrate && m_w.kind != AccountCertificate::Spese)
            m_out << QString();
        // The walk goes on after a failed call but asks the server nothing more; the lines
        // gathered so far are thrown away here, so a partial document does not leave this class.
        return m_failed ? std::nullopt : std::optional<QStringList>(m_out);
    }

private:
    // A level the row lacks reads as an empty code, so a short row compares equal to one padded
    // with empty codes.
    static QString At(const QStringList& row, int level) { return level < row.size() ? row.at(level).trimmed() : QString(); }

    bool revenue() const { return m_w.kind == AccountCertificate::Entrate; }
    bool special() const { return m_w.kind == AccountCertificate::FunzioniDelegate || m_w.kind == AccountCertificate::FondiComunitari; }
    // Titles of services for third parties carry no function or service elements, nor does a level
    // that the row does not have.
    bool plainTitle(const QStringList& row) const { return m_w.kind == AccountCertificate::Spese && At(row, 0).toInt() == 4; }
    // start() and end() both ask this about the same codes, which keeps the tags paired. An
    // expenditure row of title 4 therefore has its title element and detail lines, but no FUNZIONE
    // or SERVIZIO around them.
    bool element(const QStringList& row, int level) const { return !plainTitle(row) && !At(row, level).isEmpty(); }
    // Tells whether a revenue title carries Categoria elements: for C and P every title but 6, for
    // CM every title but 5, for any other kind of body none. The answer depends on the title
    // alone, so start() and end() agree for a group.
    bool categoryElement(const QStringList& row) const
    {
        const QString body = m_w.kindOfBody.trimmed().toUpper();
        const int title = At(row, 0).toInt();
        if (body == QLatin1String("C") || body == QLatin1String("P"))
            return title != 6;
        return body == QLatin1String("CM") && title != 5;
    }

    // The call's arguments: year, the codes of the first `levels` levels (the others empty), the row kind.
    std::optional<QStringList> call(const QStringList& row, int levels, const QString& rowKind)
    {
        // After the first failure the server is not called again, so its message is not followed
        // by one for each remaining group.
        if (m_failed)
            return std::nullopt;
        QStringList args{m_w.year.trimmed()};
        const int depth = revenue() ? 2 : 3;
        // The positions are fixed, so unused levels go in as empty strings. For year 2003 and
        // revenue row 1/2 the detail call sends 2003, 1, 2, N and the title's total sends 2003, 1,
        // an empty code, S. Codes are sent trimmed but otherwise as stored: "01" stays "01" here,
        // while the element name uses 1.
        for (int level = 0; level < depth; ++level)
            args << (level < levels ? At(row, level) : QString());
        args << rowKind;
        // Both special statements share the row kinds, so a last argument tells the server which
        // of the two is meant.
        if (special())
            args << (m_w.kind == AccountCertificate::FunzioniDelegate ? L("D") : L("C"));
        std::optional<QStringList> lines = m_w.lines(args);
        if (!lines)
            m_failed = true;
        return lines;
    }
    void all(const QStringList& row, int levels, const QString& rowKind)
    {
        if (const std::optional<QStringList> lines = call(row, levels, rowKind))
            m_out << *lines;
    }
    // With `every` false just the first line of the answer is kept and an empty answer adds
    // nothing; category totals pass true and keep the whole answer.
    void total(const QStringList& row, int levels, bool every, const QString& rowKind = L("S"))
    {
        if (const std::optional<QStringList> lines = call(row, levels, rowKind)) {
            if (every)
                m_out << *lines;
            else if (!lines->isEmpty())
                m_out << lines->first();
        }
    }

    // Opens the element of one level. The detail lines, row kind N, are requested at the innermost
    // level alone, and also when that level has no element of its own; they then stand directly in
    // the enclosing one.
    void start(const QStringList& row, int level)
    {
        const QString code = Code(At(row, level));
        if (level == 0) {
            // The title number is written in Roman numerals: code 4 gives TitoloIV. end() must
            // build the name in the same way.
            m_out << L("\t\t<Titolo%1>").arg(RomanNumeral(At(row, 0).toInt()));
        } else if (revenue()) {
            if (categoryElement(row))
                m_out << L("\t\t\t<Categoria%1>").arg(code);
            all(row, 2, L("N"));
        } else if (level == 1) {
            if (element(row, 1))
                m_out << L("\t\t\t<FUNZIONE%1>").arg(code);
        } else {
            if (element(row, 2))
                m_out << L("\t\t\t\t<SERVIZIO%1>").arg(code);
            all(row, 3, L("N"));
        }
    }
    // Counterpart of start(): the total is requested before the closing tag is written, so it
    // becomes the last content of its element. Below the title, a level without an element has no
    // total either.
    void end(const QStringList& row, int level)
    {
        const QString code = Code(At(row, level));
        if (level == 0) {
            total(row, 1, false);
            m_out << L(" \t\t</Titolo%1>").arg(RomanNumeral(At(row, 0).toInt()));
        } else if (revenue()) {
            if (categoryElement(row)) {
                total(row, 2, true);
                m_out << L("\t\t\t</Categoria%1>").arg(code);
            }
        } else if (element(row, level)) {
            // Levels count from 0, so level + 1 is the number of codes to send: a function's total
            // sends title and function and leaves the service empty.
            total(row, level + 1, false);
            m_out << (level == 1 ? L(" \t\t\t</FUNZIONE%1>") : L("\t\t\t\t</SERVIZIO%1>")).arg(code);
        }
    }

    // Held by reference, so the AccountWalk must outlive this object; AccountCertificateBody uses
    // a temporary Walk that ends with its one expression.
    const AccountWalk& m_w;
    QStringList m_out;
    // Set by the first failed call and not reset, so a Walk serves for one run.
    bool m_failed = false;
};

} // namespace

std::optional<QStringList> AccountCertificateBody(const AccountWalk& walk) { return Walk(walk).run(); }

// Takes the place of Walk::run's output behind a head of root Funzioni: it closes the
// TotaleGenerale and the root that the head opened, so nothing may be added after it.
QStringList EmptyFunzioniBody()
{
    QStringList out{L("  \t\t<Totale>")};
    // The order of the names is the order of the elements in the file. Each becomes one line with
    // the value 0,00; arg() fills both places of the marker, the start tag and the closing tag.
    for (const char* tag : {"ResiduiConservati", "StanziamentiDefinitivi", "GestioneResidui", "GestioneCompetenzaTotale", "GestioneCompetenzaDiCui",
                            "PagamentiRS", "PagamentiCP", "PagamentiT", "ResiduiDaRiportareRS", "ResiduiDaRiportareCP", "ResiduiDaRiportareT",
                            "ResiduiInsussistenti", "ResiduiPrescritti", "EconomieDiCompetenza"})
        out << L("\t\t\t<%1>0,00</%1>").arg(L(tag));
    out << L("\t\t</Totale>") << L("\t</TotaleGenerale>") << L("</Funzioni>");
    return out;
}

std::optional<QStringList> CertificateViewLines(TCVStoredProc* proc, TCVOraSession* session, const QString& function, QStringList args)
{
    // The output slot must stay last, because the view's name is read from args.last() after the
    // call. args is taken by value, so the caller's list keeps its length.
    args << GetSessionCode() << L("?");
    if (!CallStoredFunction(proc, L("pkStampeXML"), function, args))
        return std::nullopt;
    // an empty or odd view name never reaches a query
    const QString view = args.last().trimmed();
    // The name is pasted into the SQL text, as a table or view name cannot be a bound parameter;
    // that is why it must pass as an identifier first.
    if (view.isEmpty() || !IsSqlIdentifier(view))
        return std::nullopt;
    TCVOraQuery q(session, L("Select * from %1").arg(view));
    q.setObjectName(L("VwXmlTemp"));
    q.open();
    QStringList lines;
    // One RIGAXML value may hold several lines; splitting them lets WriteCertificateFile end each
    // with CR LF. A view without rows gives an empty list, which differs from nullopt: compose
    // then tells the user that there are no lines.
    for (q.first(); !q.eof(); q.next())
        lines << q.fieldValue(L("RIGAXML")).toString().split(QLatin1Char('\n'));
    q.close();
    return lines;
}

CoverValues CertificateCover(TCVOraSession* session, const QString& year)
{
    return {year, CertificatePopulation(session, year), CertificateIstat(session ? session->userName() : QString())};
}

// A missing row and a null POPOLAZIONE both give nullopt, and FillHead then leaves the sample in
// NumAbitanti.
std::optional<QString> CertificatePopulation(TCVOraSession* session, const QString& year)
{
    std::optional<QString> population;
    TCVOraQuery info(session, L("SELECT POPOLAZIONE FROM CFINFOBASE WHERE ESER = :ESER"));
    info.paramByName(L("ESER")).setAsInteger(year.trimmed().toLongLong());
    info.open();
    // The row is checked before the field is read.
    if (!info.isEmpty() && !info.fieldValue(L("POPOLAZIONE")).isNull())
        population = info.fieldValue(L("POPOLAZIONE")).toString();
    info.close();
    return population;
}

QStringList CoverTemplate()
{
    // Tags and sample values are a contract with FillHead: it looks for the same tag and the same
    // sample text, so a sample changed here alone would stay in the finished file. Each value
    // needs its start and closing tag on one line, because Replace works within a line.
    return {L("\t<Copertina>"),
            L("\t\t<CodiceIstat>000000</CodiceIstat>"),
            L("\t\t<PartitaIVA>00000000000</PartitaIVA>"),
            L("\t\t<NomeEnte>AAAA</NomeEnte>"),
            L("\t\t<Provincia>AA</Provincia>"),
            L("\t\t<Esercizio>2003</Esercizio>"),
            L("\t\t<NumDelibera>NDEL</NumDelibera>"),
            L("\t\t<DataDelibera>"),
            L("\t\t\t<Giorno>21</Giorno>"),
            L("\t\t\t<Mese>01</Mese>"),
            L("\t\t\t<Anno>2003</Anno>"),
            L("\t\t</DataDelibera>"),
            L("\t\t<NumAbitanti>1</NumAbitanti>"),
            L("\t\t<Superficie>1</Superficie>"),
            L("\t</Copertina>")};
}

// The schema is named by its bare file name, stem.xsd, so a reader that follows the attribute
// looks for it beside the certificate. ValidateCertificateFile loads its schema through
// SchemaBytes instead.
QString RootStartTag(const QString& root, const QString& stem)
{
    return L("<%1 xmlns:xsi=\"%2\" xsi:noNamespaceSchemaLocation=\"%3.xsd\">").arg(root, L(kSchemaInstance), stem);
}

XmlCertificate EconomicCertificate(EconomicStatement statement, const QString& kindOfBody)
{
    const QString kind = kindOfBody.trimmed().toUpper();
    // Two folders serve the first two statements: xmlc for C and xmlcm for any other kind. The
    // reconciliation statements choose among three folders below.
    const QString folder = kind == QLatin1String("C") ? L("xmlc") : L("xmlcm");
    const QString stylesheet = L("<?xml-stylesheet type=\"text/xsl\" href=\"%1.xsl\"?>");
    XmlCertificate c;
    switch (statement) {
    case EconomicStatement::ContoEconomico:
        // The braces follow the field order of XmlCertificate: root, stem, folder, head, schema,
        // bodyCloses. The empty schema makes SchemaBytes fall back to the stem, and false leaves
        // the closing tag to compose.
        c = {L("ContoEconomico"), L("ecoeconomico"), folder,
             {L("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"), L("<!-- Conto economico dell'ente -->"),
              L("<!-- Copertina dalle personalizzazioni, voci dal conto formato -->")},
             {},
             false};
        break;
    case EconomicStatement::ContoPatrimonio:
        c = {L("cpapatrimonio"), L("cpapatrimonio"), folder, {L("<?xml version=\"1.0\"?>"), L("<!-- Conto del patrimonio dell'ente -->")}, {}, false};
        break;
    case EconomicStatement::ConciliazioneEntrate:
    case EconomicStatement::ConciliazioneSpese: {
        const bool revenue = statement == EconomicStatement::ConciliazioneEntrate;
        // Root and file stem are the same name here. Kind CM gives pcmentrate or pcmspese; any
        // other kind gives ppcentrate or ppcspese.
        const QString root = (kind == QLatin1String("CM") ? L("pcm") : L("ppc")) + (revenue ? L("entrate") : L("spese"));
        c = {root, root, kind == QLatin1String("C") ? L("xmlc") : kind == QLatin1String("CM") ? L("xmlcm") : L("xmlp"),
             {L("<?xml version=\"1.0\"?>"), L("<!-- Prospetto di conciliazione dell'ente -->"),
              revenue ? L("<!-- Entrate -->") : L("<!-- Spese -->")},
             {},
             false};
        break;
    }
    }
    // Added after the switch because both lines need the stem or root chosen there; the style
    // sheet instruction has to come before the root element.
    c.head << stylesheet.arg(c.stem) << RootStartTag(c.root, c.stem);
    if (statement == EconomicStatement::ConciliazioneEntrate || statement == EconomicStatement::ConciliazioneSpese)
        c.head << L("\t<Versione schemaVersion=\"1.0\"/>");
    c.head << CoverTemplate();
    return c;
}

// Works on a copy, so the certificate's template can be filled again with other values.
QStringList FillHead(const QStringList& head, const OptionSource& options, const CoverValues& values)
{
    QStringList lines = head;
    // Each sample must equal the text in the template, CoverTemplate or the CodEnte line of the
    // deficit parameters. An option that exists but is empty empties its element, unlike a missing
    // one, which leaves the sample.
    const struct { const char* option; const char* tag; const char* sample; } plain[] = {
        {"CODISTAT", "CodiceIstat", "000000"}, {"PARTIVAENTE", "PartitaIVA", "00000000000"}, {"NOMENTE", "NomeEnte", "AAAA"},
        {"SIGLAPROV", "Provincia", "AA"},      {"SUPERFICIE", "Superficie", "1"}, {"CODMINENTE", "CodEnte", "0000000000"}};
    for (const auto& p : plain)
        if (const std::optional<QString> v = options.option(L(p.option)))
            Replace(lines, L(p.tag), L(p.sample), Escaped(*v));
    Replace(lines, L("Esercizio"), L("2003"), Escaped(values.year));
    std::optional<QString> resolutionYear;
    // A date of 21/01/2004 is cut at its first slash into day 21 and month 01, and the last part
    // gives the year 2004. Text without a slash goes whole into Giorno, leaving Mese and Anno
    // empty.
    if (const std::optional<QString> date = options.option(L("DTAAPPCONSCONS"))) {
        const QString d = date->trimmed();
        const qsizetype slash = d.indexOf(QLatin1Char('/'));
        const QString day = slash < 0 ? d : d.left(slash);
        const QString month = slash < 0 ? QString() : d.mid(slash + 1, 2);
        const QString year = slash < 0 ? QString() : d.section(QLatin1Char('/'), -1).right(4);
        Replace(lines, L("Giorno"), L("21"), Escaped(day));
        Replace(lines, L("Mese"), L("01"), Escaped(month));
        Replace(lines, L("Anno"), L("2003"), Escaped(year));
        if (!d.isEmpty())
            resolutionYear = year;
    }
    // The resolution number is joined with the year taken from the date above, which is why the
    // date is handled first: number 12 and 21/01/2004 give 12/2004.
    if (const std::optional<QString> number = options.option(L("NUMAPPCONSCONS")))
        Replace(lines, L("NumDelibera"), L("NDEL"), Escaped(*number + QLatin1Char('/') + resolutionYear.value_or(QString())));
    if (values.population)
        Replace(lines, L("NumAbitanti"), L("1"), Escaped(*values.population));
    return lines;
}

// From "ABCDEF012345" it takes 012345. A shorter name yields fewer than six characters, fails the
// pattern and gives an empty code, for which TXmlCertificateWriter::path shows a warning.
QString CertificateIstat(const QString& bodyUser)
{
    const QString istat = bodyUser.trimmed().mid(6, 6);
    // The code becomes part of a file name, so a slash, dot or blank in it must not get through.
    static const QRegularExpression plain(L("^[A-Za-z0-9]{6}$"));
    return plain.match(istat).hasMatch() ? istat : QString();
}

QString CertificatePath(const XmlCertificate& c, const QString& istat, const QString& year)
{
    return QDir(programFolder()).filePath(c.folder + QLatin1Char('/') + c.stem + istat + QLatin1Char('_') + year + L(".Xml"));
}

// `error` must not be null, as it is written to without a check. The folder is created first
// because a new installation may not have it.
bool WriteCertificateFile(const QString& path, const QStringList& lines, QString* error)
{
    if (QString why; !MakePrivateFolder(QFileInfo(path).absolutePath(), &why)) {
        *error = QCoreApplication::translate("corvan::print::XmlCertificate", "Impossibile creare la cartella %1").arg(QFileInfo(path).absolutePath());
        return false;
    }
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += line.toUtf8() + "\r\n";
    return WritePrivateFile(path, bytes, error);
}

// Returns the first fault as text and nullopt for a valid file. A missing schema or an unreadable
// file also comes back as a fault, so a result without text means that the validation really ran.
std::optional<QString> ValidateCertificateFile(const QString& path, const XmlCertificate& c)
{
    const QByteArray schemaText = SchemaBytes(c);
    if (schemaText.isEmpty())
        return QCoreApplication::translate("corvan::print::XmlCertificate", "Schema %1.xsd non trovato").arg(c.stem);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return file.errorString();
    const QByteArray xml = file.readAll();
    std::optional<QString> fault;
    // The loader is a setting of the whole process, so the earlier one is kept and put back on
    // both ways out after this point; any new return below must do the same.
    const xmlExternalEntityLoader previous = xmlGetExternalEntityLoader();
    xmlSetExternalEntityLoader(NoExternal);
    // The context reads from the buffer without copying it, so schemaText must live until
    // xmlSchemaParse has run.
    xmlSchemaParserCtxtPtr pc = xmlSchemaNewMemParserCtxt(schemaText.constData(), int(schemaText.size()));
    xmlSchemaSetParserStructuredErrors(pc, KeepFirst, &fault);
    xmlSchemaPtr schema = xmlSchemaParse(pc);
    xmlSchemaFreeParserCtxt(pc);
    // When the parser reported nothing through KeepFirst, a general message stands in, so the
    // caller gets a fault in any case.
    if (!schema) {
        xmlSetExternalEntityLoader(previous);
        return fault.value_or(QCoreApplication::translate("corvan::print::XmlCertificate", "Schema %1.xsd non leggibile").arg(c.stem));
    }
    xmlParserCtxtPtr parser = xmlNewParserCtxt();
    // "certificato.xml" is just the name the parser gives the document; the bytes come from
    // memory, and XML_PARSE_NONET forbids network access.
    xmlDocPtr doc = xmlCtxtReadMemory(parser, xml.constData(), int(xml.size()), "certificato.xml", nullptr, XML_PARSE_NONET);
    if (!doc) {
        // The error belongs to the parser context, so its text is copied before the context is
        // freed.
        const xmlError* e = xmlCtxtGetLastError(parser);
        fault = QCoreApplication::translate("corvan::print::XmlCertificate", "riga %1: %2").arg(e ? e->line : 0).arg(QString::fromUtf8(e && e->message ? e->message : "").trimmed());
    } else {
        xmlSchemaValidCtxtPtr vc = xmlSchemaNewValidCtxt(schema);
        xmlSchemaSetValidStructuredErrors(vc, KeepFirst, &fault);
        // A non-zero result means an invalid document or a failure of the validator itself; the
        // general text covers a result for which KeepFirst stored nothing.
        if (xmlSchemaValidateDoc(vc, doc) != 0 && !fault)
            fault = QCoreApplication::translate("corvan::print::XmlCertificate", "documento non valido");
        xmlSchemaFreeValidCtxt(vc);
        xmlFreeDoc(doc);
    }
    xmlFreeParserCtxt(parser);
    xmlSchemaFree(schema);
    xmlSetExternalEntityLoader(previous);
    return fault;
}

// Hands back the previous hook so that a test can restore it; an empty function brings the file
// dialog back.
TXmlCertificateWriter::SaveName TXmlCertificateWriter::SetSaveName(SaveName ask)
{
    SaveName old = std::move(g_saveName);
    g_saveName = std::move(ask);
    return old;
}

// Path of the certificate in its own folder. An empty string means that the user has already been
// warned, so the callers return without a further message.
QString TXmlCertificateWriter::path(const XmlCertificate& c, const CoverValues& values)
{
    if (values.istat.isEmpty()) {
        ShowMsgDlg(m_form->windowTitle(), QCoreApplication::translate("corvan::print::XmlCertificate", "Codice ISTAT dell'ente non leggibile dal nome utente dell'ente (caratteri da 7 a 12)."), IconWarning, BtnOk);
        return {};
    }
    return CertificatePath(c, values.istat, values.year.trimmed());
}

// Joins the filled head, the body and, if needed, the root's closing tag. The body is built first,
// so nothing is composed when the server fails.
std::optional<QStringList> TXmlCertificateWriter::compose(const XmlCertificate& c, const CoverValues& values, const Build& build)
{
    // nullopt means the failure has already been reported, so no second message is shown; an empty
    // list has not been, and gets its own warning below.
    const std::optional<QStringList> body = build();
    if (!body)
        return std::nullopt;
    if (body->isEmpty()) {
        ShowMsgDlg(m_form->windowTitle(), QCoreApplication::translate("corvan::print::XmlCertificate", "Nessuna riga per il certificato: il file non è stato generato."), IconWarning, BtnOk);
        return std::nullopt;
    }
    // Assigned once the body is there, so a failed build leaves the earlier document in
    // Document().
    m_document = FillHead(c.head, m_options, values) + *body;
    if (!c.bodyCloses)
        m_document << L("</%1>").arg(c.root);
    return m_document;
}

bool TXmlCertificateWriter::write(const QString& target, const QStringList& lines)
{
    QString error;
    if (WriteCertificateFile(target, lines, &error))
        return true;
    ShowMsgDlg(m_form->windowTitle(), QCoreApplication::translate("corvan::print::XmlCertificate", "Impossibile scrivere il file %1: %2").arg(target, error), IconError, BtnOk);
    return false;
}

// Any answer other than yes counts as keeping the existing file.
bool TXmlCertificateWriter::askRebuild()
{
    return ShowMsgDlg(m_form->windowTitle(), QCoreApplication::translate("corvan::print::XmlCertificate", "Esiste già un file Xml per la selezione effettuata.Si desidera rigenerarlo?"), IconWarning,
                      BtnSi | BtnNo) == ResultYes;
}

// True means that a file the user accepts is in place: the old one when the rebuild is refused,
// otherwise one just written. A missing file is built without a question, and build() is not
// called when the old one is kept.
bool TXmlCertificateWriter::standardFile(const XmlCertificate& c, const CoverValues& values, const Build& build, const QString& file)
{
    if (QFileInfo::exists(file) && !askRebuild())
        return true;
    const std::optional<QStringList> doc = compose(c, values, build);
    return doc && write(file, *doc);
}

bool TXmlCertificateWriter::Anteprima(const XmlCertificate& c, const CoverValues& values, const Build& build)
{
    const QString file = path(c, values);
    if (file.isEmpty())
        return false;
    // a refused rebuild shows the file as it was; a failed one shows nothing, not the earlier file as if new
    if (!standardFile(c, values, build, file))
        return false;
    if (!OpenInBrowser(file)) {
        ShowMsgDlg(m_form->windowTitle(), QCoreApplication::translate("corvan::print::XmlCertificate", "Nessun programma per aprire il file %1").arg(file), IconWarning, BtnOk);
        return false;
    }
    return true;
}

// Writes to the place the user picks. The certificate in its own folder is at most read here, as a
// source to copy; a rebuilt document goes to the chosen target and leaves that file untouched.
bool TXmlCertificateWriter::Salva(const XmlCertificate& c, const CoverValues& values, const Build& build)
{
    const QString file = path(c, values);
    if (file.isEmpty())
        return false;
    const QString offered = c.stem + L(".xml");
    // Asked before anything is built, so a cancelled dialog costs no server calls.
    const QString target = g_saveName ? g_saveName(m_form, offered)
                                      : QFileDialog::getSaveFileName(m_form, QCoreApplication::translate("corvan::print::XmlCertificate", "Salva Xml su file"), QDir::current().filePath(offered), L("*.Xml"));
    if (target.isEmpty())
        return false;
    if (QFileInfo::exists(file) && !askRebuild()) {
        QFile source(file);
        if (!source.open(QIODevice::ReadOnly)) {
            ShowMsgDlg(m_form->windowTitle(), QCoreApplication::translate("corvan::print::XmlCertificate", "Impossibile leggere il file %1: %2").arg(file, source.errorString()), IconError, BtnOk);
            return false;
        }
        // copied whole, as it is
        if (QString why; !WritePrivateFile(target, source.readAll(), &why)) {
            ShowMsgDlg(m_form->windowTitle(), QCoreApplication::translate("corvan::print::XmlCertificate", "Impossibile scrivere il file %1: %2").arg(target, why), IconError, BtnOk);
            return false;
        }
        return true;
    }
    const std::optional<QStringList> doc = compose(c, values, build);
    return doc && write(target, *doc);
}

// The parser is checked first, before a file is built or the user is asked anything. The file in
// the certificate's folder is what gets validated, built anew if missing or if the user agrees.
bool TXmlCertificateWriter::Valida(const XmlCertificate& c, const CoverValues& values, const Build& build)
{
    if (!CheckXmlParser())
        return false;
    const QString file = path(c, values);
    if (file.isEmpty())
        return false;
    if (!standardFile(c, values, build, file) || !QFileInfo::exists(file))
        return false;
    // without its schema a certificate is not validated, and the user is told so
    if (SchemaBytes(c).isEmpty()) {
        // Handled apart from the validation because ValidateCertificateFile would return the
        // missing schema as a fault, and the message below would then call the file invalid.
        ShowMsgDlg(m_form->windowTitle(), QCoreApplication::translate("corvan::print::XmlCertificate", "Il file %1 non è stato validato: schema %2.xsd non trovato.").arg(file, c.stem), IconWarning, BtnOk);
        return false;
    }
    if (const std::optional<QString> fault = ValidateCertificateFile(file, c)) {
        ShowMsgDlg(m_form->windowTitle(), QCoreApplication::translate("corvan::print::XmlCertificate", "Il file %1 non è valido secondo lo schema %2.xsd:\n%3").arg(file, c.stem, *fault), IconError, BtnOk);
        return false;
    }
    ShowMsgDlg(m_form->windowTitle(), QCoreApplication::translate("corvan::print::XmlCertificate", "Il file %1 è valido secondo lo schema %2.xsd.").arg(file, c.stem), IconInfo, BtnOk);
    return true;
}

} // namespace corvan::print
