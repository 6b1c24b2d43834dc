#pragma once
// The XML certificates of the statements that the body sends to the authorities: a head from a fixed
// template whose sample values are replaced by the body's options (the cover, `Copertina`), the body
// lines that a stored function of the server builds, and the root's closing tag. One writer for the
// economic statements and the final account's certificates: a certificate names its root, its style
// sheet and schema, the lines of its template and its folder.
//
// A file is written whole (a temporary file renamed over the old one), UTF-8, every line ended by CR
// LF. Validation reads the certificate's schema through libxml2: the copy in the certificate's folder
// when the installation has one, the program's own otherwise.

#include "print/PrintClass.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

class QWidget;

namespace corvan {
class TCVOraSession;
class TCVStoredProc;
}

namespace corvan::print {

struct XmlCertificate {
    QString root;        // the root element; the style sheet and the schema are named after `stem`
    QString stem;        // "ecoeconomico": stem.xsl, stem.xsd, the file's name
    QString folder;      // "xmlc", "xmlcm", "xmlp"
    QStringList head;    // the template of the head, placeholders in place
    QString schema;      // the program's own schema when the folder has none; empty: `stem`
    bool bodyCloses = false; // the body lines end with the root's closing tag themselves
};

enum class EconomicStatement { ContoEconomico, ContoPatrimonio, ConciliazioneEntrate, ConciliazioneSpese };

// The certificate of a statement for the kind of body (option SIGLATIPOENTE: "C", "CM", ...).
XmlCertificate EconomicCertificate(EconomicStatement statement, const QString& kindOfBody);
// The certificates of the account of the budget.
enum class AccountCertificate { Entrate, Spese, FunzioniDelegate, FondiComunitari };
// The folder of a kind of body's certificates: "xmlc" (commune), "xmlcm" (mountain community), "xmlp".
QString CertificateFolder(const QString& kindOfBody);
// Its 22-line head (ending with "<TotaleGenerale>"), its name stem ("cbcgesentrate" ...) and root.
XmlCertificate AccountCertificateOf(AccountCertificate kind, const QString& kindOfBody);
// The certificates of the final account's summary tables and of the structural deficit parameters:
// the kind of body's prefix and the stem ("cbcqgrentrate" ...) in its folder, a 21-line head (the
// deficit parameters' cover adds CodEnte) and the root closed after the server's lines.
enum class SummaryCertificate { QuadroEntrate, QuadroSpese, QuadroRisultati, GestioneCompetenza, GestioneFinanziaria, ParametriDeficit };
XmlCertificate SummaryCertificateOf(SummaryCertificate kind, const QString& kindOfBody);
// 4 is "IV", 9 "IX", 40 "XL", 90 "XC", 400 "CD", 900 "CM"; nothing for 0 or less.
QString RomanNumeral(int n);

// The walk of an account certificate over the chart's rows, in order, with the content lines of the
// server. `rows` hold the codes by level, outermost first: title and category (revenue), title,
// function and service (the others). `lines` calls the kind's function with its arguments (year,
// codes, row kind, selector), the session and the output slot added, and gives the RIGAXML of the
// view it names, in order; nullopt after the server's message.
struct AccountWalk {
    AccountCertificate kind = AccountCertificate::Entrate;
    QString kindOfBody, year;
    std::vector<QStringList> rows;
    std::function<std::optional<QStringList>(const QStringList& args)> lines;
};
// The lines after the head: the elements by level with their content and totals, and the closing
// template; nullopt when a call failed.
std::optional<QStringList> AccountCertificateBody(const AccountWalk& walk);
// The special statements' certificate of a year without rows: the grand total of fourteen zeros.
QStringList EmptyFunzioniBody();

// Calls pkStampeXML's `function` with `args`, the session code and the output slot added, and reads
// the RIGAXML of the session's view it names, in order; nullopt after the server's message or for an
// empty or odd view name.
std::optional<QStringList> CertificateViewLines(TCVStoredProc* proc, TCVOraSession* session, const QString& function, QStringList args);
// POPOLAZIONE of the year's base data (CFINFOBASE), when it has a row with it.
std::optional<QString> CertificatePopulation(TCVOraSession* session, const QString& year);

// The lines of the cover that every certificate's head ends with, from "<Copertina>" to "</Copertina>".
QStringList CoverTemplate();
// The root's start tag that names the schema.
QString RootStartTag(const QString& root, const QString& stem);

struct CoverValues {
    QString year;                      // the year chosen on the form
    std::optional<QString> population; // POPOLAZIONE of CFINFOBASE for the year, when it has a row
    QString istat = {};                // the body's ISTAT code of the file name (CertificateIstat)
};
// The cover values of the certificate of `year` for the body the session works on.
CoverValues CertificateCover(TCVOraSession* session, const QString& year);
// The head with its placeholders replaced, each in its own line: a missing option leaves its sample
// value; every value is escaped for XML.
QStringList FillHead(const QStringList& head, const OptionSource& options, const CoverValues& values);

// The body's ISTAT code for the file name: characters 7 to 12 of the body's user name, which always
// holds it (the option CODISTAT, which the cover shows, may differ); letters and digits only, else empty.
QString CertificateIstat(const QString& bodyUser);
// program folder / folder / stem + ISTAT + "_" + year + ".Xml"
QString CertificatePath(const XmlCertificate& c, const QString& istat, const QString& year);

// Writes the lines whole (CR LF, UTF-8); false with the reason in `error`.
bool WriteCertificateFile(const QString& path, const QStringList& lines, QString* error);
// Validates the file against the schema of its certificate; the first fault ("riga 12: ..."), or
// nothing when valid.
std::optional<QString> ValidateCertificateFile(const QString& path, const XmlCertificate& c);

// The three commands of a certificate on a form: "Anteprima Xml", "Salva Xml su file", "Valida Xml".
// `build` gives the body lines from the server (nullopt after the server's message); the writer puts
// the filled head before them and the closing tag after, and says what failed.
class TXmlCertificateWriter {
public:
    using Build = std::function<std::optional<QStringList>()>;
    // Where "Salva Xml su file" writes; empty when the user cancelled. Tests replace the dialog.
    using SaveName = std::function<QString(QWidget* parent, const QString& offered)>;

    TXmlCertificateWriter(QWidget* form, const OptionSource& options) : m_form(form), m_options(options) {}

    bool Anteprima(const XmlCertificate& c, const CoverValues& values, const Build& build);
    bool Salva(const XmlCertificate& c, const CoverValues& values, const Build& build);
    bool Valida(const XmlCertificate& c, const CoverValues& values, const Build& build);
    // The last document built.
    const QStringList& Document() const { return m_document; }

    static SaveName SetSaveName(SaveName ask);

private:
    QString path(const XmlCertificate& c, const CoverValues& values);
    std::optional<QStringList> compose(const XmlCertificate& c, const CoverValues& values, const Build& build);
    bool write(const QString& target, const QStringList& lines);
    // The certificate in its folder, built anew when it is missing or the user asks; false when there is none.
    bool standardFile(const XmlCertificate& c, const CoverValues& values, const Build& build, const QString& file);
    bool askRebuild();

    QWidget* m_form;
    const OptionSource& m_options;
    QStringList m_document;
};

} // namespace corvan::print
