#pragma once
// The helpers every print form calls while it prepares a report: where its template lies (language,
// variant, custom twin), the body's heading, the coat of arms and the stamp, the currency format and
// the bilingual layouts. Folder names are found regardless of case on a case-sensitive file system.

#include "platform/report/ReportModel.h"
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

class QLineEdit;

namespace corvan {
class TDataSet;
class TCVOraSession;
class TCVStoredProc;
namespace controls {
class TCVEdit;
}
}

namespace corvan::print {

// The body's options (DESOPZIONE -> OPZIONE and its language versions OPZIONE__1 .. __3). The main
// data module provides the real one; tests give a map.
class OptionSource {
public:
    virtual ~OptionSource() = default;
    // nullopt when the row is missing; language '0' is OPZIONE itself.
    virtual std::optional<QString> option(const QString& name, QChar language = QLatin1Char('0')) const = 0;
    // The row the options query stands on, and the way back to it (readers that must not move it).
    virtual qint64 position() const { return -1; }
    virtual void restorePosition(qint64) const {}
};

// The options read from the options query of the main data module (DESOPZIONE, OPZIONE and its
// language columns OPZIONE__1 .. __3); an option is located ignoring case, and the query stays on it.
class DataSetOptionSource : public OptionSource {
public:
    explicit DataSetOptionSource(TDataSet* options) : m_options(options) {}
    // Opens the query when it is closed.
    std::optional<QString> option(const QString& name, QChar language = QLatin1Char('0')) const override;
    qint64 position() const override;
    void restorePosition(qint64 mark) const override;

private:
    TDataSet* m_options;
};

// The language pop-up menu of a print form: items with their image index (the language digit).
struct LanguageMenu {
    struct Item { int imageIndex = 0; bool checked = false; };
    std::vector<Item> items;
    static LanguageMenu standard() { return {{{0, true}, {1, false}}}; } // "Italiano/Tedesco", "Tedesco/Italiano"
    // The standard menu with the item of a language checked (German: "Tedesco/Italiano"; any other: the first).
    static LanguageMenu forLanguage(QChar digit)
    {
        LanguageMenu m = standard();
        const bool german = digit == QLatin1Char('1');
        m.items[0].checked = !german;
        m.items[1].checked = german;
        return m;
    }
};

// The folder of the program, where "Report", "Immagini" ... lie (default: the executable's folder).
QString programFolder();
void setProgramFolder(const QString& folder);

QChar GetLinguaMenu(const LanguageMenu* menu);
bool IsInstallazioneBilingue(const OptionSource& o);
// "Report/", "Report Bilingue/", "Report__1/" (always with a trailing "/").
QString GetCartellaReport(const OptionSource& o, const LanguageMenu* menu, bool bilingual);
// As above, or the custom twin when custom is set: "Report Pers/" + CARTELLAPERS + "/".
QString GetCartellaReportPers(const OptionSource& o, const LanguageMenu* menu, bool bilingual, bool custom);
// The path of a file under the program folder, each part matched ignoring case; empty when missing.
QString FindProgramFile(const QString& relativePath);
// The path to load a template from (program folder + folder + file, matched ignoring case); empty
// when missing. A standard template that its language folder lacks comes from "Report__0" (the folder
// of a menu without a checked item) and then from "Report", the folder of a one-language installation.
QString TemplatePath(const OptionSource& o, const QString& file, const LanguageMenu* menu, bool bilingual, bool custom);
// A report's title in the language of the digit ("0" Italian, "1" German): the title of the same
// template in that language's folder ("Report", "Report__1") where the title is one of the other's;
// else the title as it is.
QString ReportTitleInLanguage(const QString& title, QChar digit);
// The message of a template that is nowhere: "Modello di stampa non trovato: Report__1/RptX.rtm".
QString TemplateNotFoundText(const OptionSource& o, const QString& file, const LanguageMenu* menu, bool bilingual, bool custom);
bool EsisteReportPers(const OptionSource& o, const QString& file, const LanguageMenu* menu, bool bilingual);
// Whether the user of the session may change report layouts (a personalisation "STPPERS").
bool IsUtenteStampePers(TCVOraSession* session, const QString& sessionCode);

QString GetNomeEnte(const OptionSource& o);
QString GetSiglaTipoEnte(const OptionSource& o);
QStringList GetIntestazioneEnteLingue(const OptionSource& o, bool bilingual, const LanguageMenu* menu);
QStringList GetNomeEnteLingue(const OptionSource& o, bool bilingual, const LanguageMenu* menu);
QStringList GetTipoEnteLingue(const OptionSource& o, bool bilingual, const LanguageMenu* menu);
QStringList GetIndirizzoEnteLingue(const OptionSource& o, bool bilingual, const LanguageMenu* menu);
QStringList GetTesoreriaLingue(const OptionSource& o, bool bilingual, const LanguageMenu* menu);
QString GetIndStatSpeciale(const OptionSource& o);

// Images of the folder "Immagini" named by the options STEMMA and BOLLO.
QString GetFileStemma(const OptionSource& o);
QString GetFileBollo(const OptionSource& o);
void CaricaStemma(const OptionSource& o, report::Component& image);
void CaricaBollo(const OptionSource& o, report::Component& image);

// Clears the year edit and writes the year after the last approved budget (ANNOAPPBIL); warns
// "Anno di approvazione del bilancio non presente." when there is none.
void ImpostaAnnoDaApprovazione(const OptionSource& o, controls::TCVEdit& edit);
// Drops a view a print query made for the session (pkUtilityCont.fnDropVw); 1 when dropped, 0 when
// there is no call object, the name is not a view name, or the call failed (its message was shown).
int EliminaVista(TCVStoredProc* proc, const QString& viewName);
// The exit check of a pair of date edits ("dd/mm/yyyy"; "  /  /    " is empty): an end before the
// start is refused with the message of the edit being left, which falls back to the first (start) or
// last (end) row's value of the field in the data set and takes the focus.
void ControllaIntervalloDate(QLineEdit* sender, QLineEdit* start, QLineEdit* end, const QString& field, TDataSet* data);
// The same for a pair of validated code edits, compared as whole numbers: the edit being left gets the
// smallest (start) or largest (end) value of its field.
void ControllaIntervalloCodici(controls::TCVEdit* sender, controls::TCVEdit* start, controls::TCVEdit* end);

QString GetFormatoValuta();
// Number fields of the report (and its sub-reports) whose format is exactly "#,0" get the currency format
// (or `format`).
void ApplicaFormatoValuta(report::ReportDefinition& report, const QString& format = GetFormatoValuta());
// Adapts a bilingual layout to the chosen language (fields "__0" to the order's language, ITA/DEU twins
// exchanged when the second language comes first).
void AdattaReportBilingue(const OptionSource& o, report::ReportDefinition& report, QChar language);

} // namespace corvan::print
