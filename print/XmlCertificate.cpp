#include "print/XmlCertificate.h"

#include "core/base/MsgDlg.h"
#include "core/shell/Shell.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QWidget>

#include <libxml/parser.h>
#include <libxml/xmlschemas.h>

namespace corvan::print {

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }

const char* const kSchemaInstance = "http://www.w3.org/2001/XMLSchema-instance";

TXmlCertificateWriter::SaveName g_saveName;

// Replaces, in the one line that holds `tag`, every `sample` (ignoring case) by `value`.
void Replace(QStringList& lines, const QString& tag, const QString& sample, const QString& value)
{
    for (QString& line : lines)
        if (line.contains(QLatin1Char('<') + tag + QLatin1Char('>'))) {
            // only the element's content: the tag's own letters stay
            const qsizetype open = line.indexOf(QLatin1Char('>')) + 1, close = line.lastIndexOf(QLatin1String("</"));
            if (close < open)
                return;
            QString content = line.mid(open, close - open);
            content.replace(sample, value, Qt::CaseInsensitive);
            line = line.left(open) + content + line.mid(close);
            return;
        }
}

QString Escaped(const QString& text) { return text.toHtmlEscaped().replace(QLatin1Char('\''), L("&apos;")); }

void KeepFirst(void* out, xmlErrorPtr e)
{
    auto* fault = static_cast<std::optional<QString>*>(out);
    if (*fault || !e || e->level < XML_ERR_ERROR)
        return;
    *fault = QCoreApplication::translate("corvan::print::XmlCertificate", "riga %1: %2").arg(e->line).arg(QString::fromUtf8(e->message ? e->message : "").trimmed());
}

QByteArray SchemaBytes(const XmlCertificate& c)
{
    // the installation's copy beside the certificates, else the program's own
    QFile installed(QDir(programFolder()).filePath(c.folder + QLatin1Char('/') + c.stem + L(".xsd")));
    if (installed.open(QIODevice::ReadOnly))
        return installed.readAll();
    QFile own(L(":/print/xml/") + c.stem + L(".xsd"));
    return own.open(QIODevice::ReadOnly) ? own.readAll() : QByteArray();
}

// No external entity or schema is fetched while a certificate is read.
xmlParserInputPtr NoExternal(const char*, const char*, xmlParserCtxtPtr) { return nullptr; }

} // namespace

QStringList CoverTemplate()
{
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

QString RootStartTag(const QString& root, const QString& stem)
{
    return L("<%1 xmlns:xsi=\"%2\" xsi:noNamespaceSchemaLocation=\"%3.xsd\">").arg(root, L(kSchemaInstance), stem);
}

XmlCertificate EconomicCertificate(EconomicStatement statement, const QString& kindOfBody)
{
    const QString kind = kindOfBody.trimmed().toUpper();
    const QString folder = kind == QLatin1String("C") ? L("xmlc") : L("xmlcm");
    const QString stylesheet = L("<?xml-stylesheet type=\"text/xsl\" href=\"%1.xsl\"?>");
    XmlCertificate c;
    switch (statement) {
    case EconomicStatement::ContoEconomico:
        c = {L("ContoEconomico"), L("ecoeconomico"), folder,
             {L("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"), L("<!-- Conto economico dell'ente -->"),
              L("<!-- Copertina dalle personalizzazioni, voci dal conto formato -->")}};
        break;
    case EconomicStatement::ContoPatrimonio:
        c = {L("cpapatrimonio"), L("cpapatrimonio"), folder, {L("<?xml version=\"1.0\"?>"), L("<!-- Conto del patrimonio dell'ente -->")}};
        break;
    case EconomicStatement::ConciliazioneEntrate:
    case EconomicStatement::ConciliazioneSpese: {
        const bool revenue = statement == EconomicStatement::ConciliazioneEntrate;
        const QString root = (kind == QLatin1String("CM") ? L("pcm") : L("ppc")) + (revenue ? L("entrate") : L("spese"));
        c = {root, root, kind == QLatin1String("C") ? L("xmlc") : kind == QLatin1String("CM") ? L("xmlcm") : L("xmlp"),
             {L("<?xml version=\"1.0\"?>"), L("<!-- Prospetto di conciliazione dell'ente -->"),
              revenue ? L("<!-- Entrate -->") : L("<!-- Spese -->")}};
        break;
    }
    }
    c.head << stylesheet.arg(c.stem) << RootStartTag(c.root, c.stem);
    if (statement == EconomicStatement::ConciliazioneEntrate || statement == EconomicStatement::ConciliazioneSpese)
        c.head << L("\t<Versione schemaVersion=\"1.0\"/>");
    c.head << CoverTemplate();
    return c;
}

QStringList FillHead(const QStringList& head, const OptionSource& options, const CoverValues& values)
{
    QStringList lines = head;
    const struct { const char* option; const char* tag; const char* sample; } plain[] = {
        {"CODISTAT", "CodiceIstat", "000000"}, {"PARTIVAENTE", "PartitaIVA", "00000000000"}, {"NOMENTE", "NomeEnte", "AAAA"},
        {"SIGLAPROV", "Provincia", "AA"},      {"SUPERFICIE", "Superficie", "1"}};
    for (const auto& p : plain)
        if (const std::optional<QString> v = options.option(L(p.option)))
            Replace(lines, L(p.tag), L(p.sample), Escaped(*v));
    Replace(lines, L("Esercizio"), L("2003"), Escaped(values.year));
    std::optional<QString> resolutionYear;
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
    if (const std::optional<QString> number = options.option(L("NUMAPPCONSCONS")))
        Replace(lines, L("NumDelibera"), L("NDEL"), Escaped(*number + QLatin1Char('/') + resolutionYear.value_or(QString())));
    if (values.population)
        Replace(lines, L("NumAbitanti"), L("1"), Escaped(*values.population));
    return lines;
}

QString CertificateIstat(const OptionSource& options)
{
    const QString istat = options.option(L("CODISTAT")).value_or(QString()).trimmed();
    static const QRegularExpression plain(L("^[A-Za-z0-9]{1,12}$"));
    return plain.match(istat).hasMatch() ? istat : QString();
}

QString CertificatePath(const XmlCertificate& c, const QString& istat, const QString& year)
{
    return QDir(programFolder()).filePath(c.folder + QLatin1Char('/') + c.stem + istat + QLatin1Char('_') + year + L(".Xml"));
}

bool WriteCertificateFile(const QString& path, const QStringList& lines, QString* error)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        *error = QCoreApplication::translate("corvan::print::XmlCertificate", "Impossibile creare la cartella %1").arg(QFileInfo(path).absolutePath());
        return false;
    }
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) {
        *error = f.errorString();
        return false;
    }
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += line.toUtf8() + "\r\n";
    if (f.write(bytes) != bytes.size() || !f.commit()) {
        *error = f.errorString();
        return false;
    }
    return true;
}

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
    const xmlExternalEntityLoader previous = xmlGetExternalEntityLoader();
    xmlSetExternalEntityLoader(NoExternal);
    xmlSchemaParserCtxtPtr pc = xmlSchemaNewMemParserCtxt(schemaText.constData(), int(schemaText.size()));
    xmlSchemaSetParserStructuredErrors(pc, KeepFirst, &fault);
    xmlSchemaPtr schema = xmlSchemaParse(pc);
    xmlSchemaFreeParserCtxt(pc);
    if (!schema) {
        xmlSetExternalEntityLoader(previous);
        return fault.value_or(QCoreApplication::translate("corvan::print::XmlCertificate", "Schema %1.xsd non leggibile").arg(c.stem));
    }
    xmlParserCtxtPtr parser = xmlNewParserCtxt();
    xmlDocPtr doc = xmlCtxtReadMemory(parser, xml.constData(), int(xml.size()), "certificato.xml", nullptr, XML_PARSE_NONET);
    if (!doc) {
        const xmlError* e = xmlCtxtGetLastError(parser);
        fault = QCoreApplication::translate("corvan::print::XmlCertificate", "riga %1: %2").arg(e ? e->line : 0).arg(QString::fromUtf8(e && e->message ? e->message : "").trimmed());
    } else {
        xmlSchemaValidCtxtPtr vc = xmlSchemaNewValidCtxt(schema);
        xmlSchemaSetValidStructuredErrors(vc, KeepFirst, &fault);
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

TXmlCertificateWriter::SaveName TXmlCertificateWriter::SetSaveName(SaveName ask)
{
    SaveName old = std::move(g_saveName);
    g_saveName = std::move(ask);
    return old;
}

QString TXmlCertificateWriter::path(const XmlCertificate& c, const CoverValues& values)
{
    const QString istat = CertificateIstat(m_options);
    if (istat.isEmpty()) {
        ShowMsgDlg(m_form->windowTitle(), QCoreApplication::translate("corvan::print::XmlCertificate", "Codice ISTAT dell'ente non impostato o non valido nelle personalizzazioni (CODISTAT)."), IconWarning, BtnOk);
        return {};
    }
    return CertificatePath(c, istat, values.year.trimmed());
}

std::optional<QStringList> TXmlCertificateWriter::compose(const XmlCertificate& c, const CoverValues& values, const Build& build)
{
    const std::optional<QStringList> body = build();
    if (!body)
        return std::nullopt;
    if (body->isEmpty()) {
        ShowMsgDlg(m_form->windowTitle(), QCoreApplication::translate("corvan::print::XmlCertificate", "Nessuna riga per il certificato: il file non è stato generato."), IconWarning, BtnOk);
        return std::nullopt;
    }
    m_document = FillHead(c.head, m_options, values) + *body;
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

bool TXmlCertificateWriter::askRebuild()
{
    return ShowMsgDlg(m_form->windowTitle(), QCoreApplication::translate("corvan::print::XmlCertificate", "Esiste già un file Xml per la selezione effettuata.Si desidera rigenerarlo?"), IconWarning,
                      BtnSi | BtnNo) == ResultYes;
}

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
    const bool existed = QFileInfo::exists(file);
    if (!standardFile(c, values, build, file) && !existed)
        return false;
    // a refused rebuild shows the file as it was
    if (!OpenInBrowser(file)) {
        ShowMsgDlg(m_form->windowTitle(), QCoreApplication::translate("corvan::print::XmlCertificate", "Nessun programma per aprire il file %1").arg(file), IconWarning, BtnOk);
        return false;
    }
    return true;
}

bool TXmlCertificateWriter::Salva(const XmlCertificate& c, const CoverValues& values, const Build& build)
{
    const QString file = path(c, values);
    if (file.isEmpty())
        return false;
    const QString offered = c.stem + L(".xml");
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
        QSaveFile copy(target);
        const QByteArray bytes = source.readAll();
        if (!copy.open(QIODevice::WriteOnly) || copy.write(bytes) != bytes.size() || !copy.commit()) {
            ShowMsgDlg(m_form->windowTitle(), QCoreApplication::translate("corvan::print::XmlCertificate", "Impossibile scrivere il file %1: %2").arg(target, copy.errorString()), IconError, BtnOk);
            return false;
        }
        return true;
    }
    const std::optional<QStringList> doc = compose(c, values, build);
    return doc && write(target, *doc);
}

bool TXmlCertificateWriter::Valida(const XmlCertificate& c, const CoverValues& values, const Build& build)
{
    if (!CheckXmlParser())
        return false;
    const QString file = path(c, values);
    if (file.isEmpty())
        return false;
    if (!standardFile(c, values, build, file) || !QFileInfo::exists(file))
        return false;
    if (const std::optional<QString> fault = ValidateCertificateFile(file, c)) {
        ShowMsgDlg(m_form->windowTitle(), QCoreApplication::translate("corvan::print::XmlCertificate", "Il file %1 non è valido secondo lo schema %2.xsd:\n%3").arg(file, c.stem, *fault), IconError, BtnOk);
        return false;
    }
    ShowMsgDlg(m_form->windowTitle(), QCoreApplication::translate("corvan::print::XmlCertificate", "Il file %1 è valido secondo lo schema %2.xsd.").arg(file, c.stem), IconInfo, BtnOk);
    return true;
}

} // namespace corvan::print
