#pragma once
// The window that runs the reports of the catalogue (command STPEDIT).

#include "print/catalogue/CatalogueEngine.h"

#include <QDialog>
#include <QSqlDatabase>
#include <functional>

class QAction;
class QLabel;
class QPushButton;

namespace corvan::controls {
class TCVStatusBar;
}

namespace corvan {

class TFormStampe : public QDialog {
    Q_OBJECT
public:
    // The body's connection the catalogue is read from and the reports run on (by default the main
    // data module's; see CatalogueContext.h for the whole environment).
    static void setDatabaseProvider(std::function<QSqlDatabase()> provider);
    static QSqlDatabase database();
    // The window while it is open (the chart preview rule asks it), else null.
    static TFormStampe* current();

    // filter: the catalogue filter of the command; the menu's one leaves out "RPTSINGOLO" and "FILTRO".
    static void ShowForm(const QString& caption, const QString& filter);

    TFormStampe(const QString& caption, const QString& filter, QWidget* parent = nullptr);
    ~TFormStampe() override;

    catalogue::TCatalogueEngine* Engine() const { return m_engine; }

    void CaricaElencoReport();
    void LeggiDefinizioneReport();
    void AggiornaComandi();
    QString ComponiValoriParametri();
    // Runs the selected report for "Screen" or "Printer"; returns the run (its rows and message).
    catalogue::CatalogueReportRun EseguiReport(const QString& device);
    void btDefinizioneClick();

    QPushButton* BtnAnteprima = nullptr;
    QPushButton* BtnStampa = nullptr;
    QPushButton* BtnEsporta = nullptr;
    QPushButton* BtDefinizione = nullptr;
    QAction* Anteprima1 = nullptr;
    QAction* Stampa1 = nullptr;
    controls::TCVStatusBar* InfoBar = nullptr;
    controls::TCVStatusBar* StatusBar1 = nullptr;

private:
    QString m_filter;
    catalogue::TCatalogueEngine* m_engine = nullptr;
protected:
    // Sets the captions again in the language now loaded (also on a language change).
    virtual void retranslateUi();
    void changeEvent(QEvent* event) override;
};

// Registers "TFormStampe.ShowForm" (command STPEDIT) with the command dispatcher and the program's
// preview plug-in; the app calls it once at start-up.
void RegisterCatalogueForms();

} // namespace corvan
