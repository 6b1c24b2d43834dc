#pragma once
// The window that runs the reports of the catalogue (command STPEDIT).

#include "print/catalogue/CatalogueRun.h"
#include "print/catalogue/DefinitionReader.h"

#include <QDialog>
#include <QSqlDatabase>
#include <functional>

class QTreeWidget;
class QTreeWidgetItem;
class QListWidget;
class QLineEdit;
class QLabel;
class QPushButton;
class QCheckBox;

namespace corvan {

class TFormStampe : public QDialog {
    Q_OBJECT
public:
    // The body's connection the catalogue is read from and the reports run on.
    static void setDatabaseProvider(std::function<QSqlDatabase()> provider);
    static QSqlDatabase database();

    // filter: the catalogue filter of the command; the menu's one leaves out "RPTSINGOLO" and "FILTRO".
    static void ShowForm(const QString& caption, const QString& filter);

    TFormStampe(const QString& caption, const QString& filter, QWidget* parent = nullptr);

    void CaricaElencoReport();
    void LeggiDefinizioneReport();
    void AggiornaComandi();
    QString ComponiValoriParametri();
    // Runs the selected report for "Screen" or "Printer"; returns the run (tests read it).
    catalogue::CatalogueReportRun EseguiReport(const QString& device);

private:
    void showCurrentParameter(int line);
    void onValueEdited(const QString& text);

    QString m_filter;
    QTreeWidget* m_tree = nullptr;
    QListWidget* m_params = nullptr;
    QLineEdit* m_value = nullptr;
    QLabel* m_valueCaption = nullptr;
    QPushButton* m_preview = nullptr;
    QPushButton* m_print = nullptr;
    QPushButton* m_export = nullptr;
    QCheckBox* m_cover = nullptr;
    catalogue::DefinizioneReport m_def;
    int m_current = -1;
    bool m_filling = false;
};

// Registers "TFormStampe.ShowForm" with the command dispatcher.
void RegisterCatalogueForms();

} // namespace corvan
