#pragma once
// The engine that the catalogue runner (TFormStampe) and the catalogue frame of the main window
// (TFrameFrasko) share, each with its own instance and state: the report tree, the parameter panel,
// the chart options, the run (preview, print, cover page) and the export grid with "Salva su File".
// The host lays out the widgets the engine makes and enables its own commands.

#include "print/catalogue/CatalogueRun.h"
#include "print/catalogue/DefinitionReader.h"
#include "print/catalogue/ParamPanel.h"

#include <QObject>
#include <functional>
#include <memory>

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QPrinter;
class QPushButton;
class QRadioButton;
class QStatusBar;
class QTabWidget;
class QTableWidget;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

namespace corvan::report {
struct Document;
}

namespace corvan::catalogue {

enum class CatalogueHost { Runner, Frame };

// Data of the tree items.
enum CatalogueRoles { RoleCode = Qt::UserRole + 10, RoleSql, RoleType, RoleTitle };

class TCatalogueEngine : public QObject {
    Q_OBJECT
public:
    TCatalogueEngine(CatalogueHost host, QWidget* owner);
    ~TCatalogueEngine() override;

    // --- widgets, laid out by the host
    QTreeWidget* DBTreeViewStampe = nullptr;
    QCheckBox* CBCopertina = nullptr;       // "Stampa Copertina"
    TParamPanel* Params = nullptr;
    QWidget* Panel7 = nullptr;              // chart options
    QAbstractButton *BtVertBar = nullptr, *BtOrizBar = nullptr, *BtLineare = nullptr, *BtPunti = nullptr, *BtTorta = nullptr;
    QCheckBox* Cb3D = nullptr;
    QGroupBox* RadGroup = nullptr;          // " Visualizza : "
    QRadioButton *RbDettagli = nullptr, *RbTotali = nullptr;
    QTabWidget* PCRisultato = nullptr;
    QWidget *TabImpostazioni = nullptr, *TabEsportazione = nullptr;
    QTableWidget* DBGridRigheSel = nullptr;
    QPushButton* BtnSaveToFile = nullptr;

    // --- what the host provides
    std::function<void(bool ready)> ApplyCommands; // enables "Anteprima", "Stampa" (and "Esporta")
    std::function<void()> NodeChanged;             // after a change of the tree's node
    std::function<QString()> Caption;              // caption of "Report Vuoto" and of the questions
    QStatusBar* StatusBar = nullptr;               // where the wait frame shows

    // --- operations
    // Loads the tree: rows of CFQUERY in catalogue order, without the excluded types, each one used
    // when accept (given its COLLMENU) says so. Returns the number of reports.
    int CaricaElenco(const QStringList& excludedTypes, const std::function<bool(const QString& collMenu)>& accept = {});
    void DBTreeViewStampeChange();
    void LeggiDefinizioneReport();
    bool AggiornaComandi();
    QString ComponiValoriParametri();
    bool PreparaQueryReport();
    bool ApriQueryReport();
    // "Screen" or "Printer"; false when nothing was shown or printed.
    bool EseguiReport(const QString& device);
    void CreaReportRuntime();
    std::shared_ptr<report::Document> PreparaCopertina();
    void BtnEsportaClick();
    void BtnSaveToFileClick();

    // --- state
    bool ReportNodeSelected() const;
    bool ChartSelected() const;           // a report under a "GRAFICO" heading
    bool Totali() const;
    QString ChartKind() const;
    QString LastType() const { return m_lastType; }
    QString Device() const { return m_device; }
    QString FinalSql() const { return m_finalSql; }
    DefinizioneReport& Definizione() { return m_def; }
    const CatalogueReportRun& LastRun() const { return m_run; }
    // The last report laid out and its cover page (kept after the run, for inspection).
    std::shared_ptr<report::Document> LastDocument() const { return m_document; }
    std::shared_ptr<report::Document> LastCover() const { return m_cover; }

private:
    QTreeWidgetItem* selectedReport() const;
    void printCover(QPrinter& printer);
    void fillGrid();
    QString exportLayoutKey() const;
    void saveExportLayout();
    QString errorCaption() const;

    CatalogueHost m_host;
    QWidget* m_owner;
    QButtonGroup* m_kinds = nullptr;
    DefinizioneReport m_def;
    QString m_lastType, m_device = QStringLiteral("Screen"), m_finalSql;
    CatalogueReportRun m_run;
    std::shared_ptr<report::Document> m_document, m_cover;
    QString m_exportLayoutKey; // where the layout of the rows shown is kept
    bool m_fillingGrid = false;
};

// The catalogue row of a look-up report, by code (bound value).
std::optional<TRecordQuery> CercaQueryLookup(const QString& code);

// The types a catalogue filter of the command table leaves out: "CODTPQUERY <> 'X'" conditions.
QStringList TipiEsclusiDalFiltro(const QString& filter);

// Writes rows in the spreadsheet symbolic-link format; false with the reason when it cannot.
bool ScriviSylk(const QString& path, const QStringList& columns, const std::vector<QVariantList>& rows,
    const std::vector<bool>& amountColumns, QString* error);

} // namespace corvan::catalogue
