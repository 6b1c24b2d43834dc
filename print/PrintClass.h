#pragma once
// The helpers every print form calls while it prepares a report: where its template lies (language,
// variant, custom twin), the body's heading, the coat of arms and the stamp, the currency format and
// the bilingual layouts. Folder names are found regardless of case on a case-sensitive file system.

#include "platform/report/ReportModel.h"
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace corvan {
class TDataSet;
}

namespace corvan::print {

// The body's options (DESOPZIONE -> OPZIONE and its language versions OPZIONE__1 .. __3). The main
// data module provides the real one; tests give a map.
class OptionSource {
public:
    virtual ~OptionSource() = default;
    // nullopt when the row is missing; language '0' is OPZIONE itself.
    virtual std::optional<QString> option(const QString& name, QChar language = QLatin1Char('0')) const = 0;
};

// The options read from the options query of the main data module (DESOPZIONE, OPZIONE and its
// language columns OPZIONE__1 .. __3); an option is located ignoring case, and the query stays on it.
class DataSetOptionSource : public OptionSource {
public:
    explicit DataSetOptionSource(TDataSet* options) : m_options(options) {}
    std::optional<QString> option(const QString& name, QChar language = QLatin1Char('0')) const override;

private:
    TDataSet* m_options;
};

// The language pop-up menu of a print form: items with their image index (the language digit).
struct LanguageMenu {
    struct Item { int imageIndex = 0; bool checked = false; };
    std::vector<Item> items;
    static LanguageMenu standard() { return {{{0, true}, {1, false}}}; } // "Italiano/Tedesco", "Tedesco/Italiano"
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
// The path to load a template from (program folder + folder + file, matched ignoring case);
// empty when missing.
QString TemplatePath(const OptionSource& o, const QString& file, const LanguageMenu* menu, bool bilingual, bool custom);
bool EsisteReportPers(const OptionSource& o, const QString& file, const LanguageMenu* menu, bool bilingual);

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

QString GetFormatoValuta();
// Number fields of the report (and its sub-reports) whose format is exactly "#,0" get the currency format.
void ApplicaFormatoValuta(report::ReportDefinition& report);
// Adapts a bilingual layout to the chosen language (fields "__0" to the order's language, ITA/DEU twins
// exchanged when the second language comes first).
void AdattaReportBilingue(const OptionSource& o, report::ReportDefinition& report, QChar language);

} // namespace corvan::print
