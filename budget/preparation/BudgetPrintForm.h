#pragma once
// TBudgetPrintForm: what the budget and plan prints share. The server fills views of the session,
// the print data set of the main data module is pointed at one of them, a template of the language
// folders (or its custom copy) is dressed with the heading, coat of arms and currency format and
// goes to the preview or the printer; closing drops the session's views. A print form lays out its
// parameters in Parametri and says in InviaStampa what it asks the server and which template prints.

#include "platform/report/Document.h"
#include "platform/report/ReportModel.h"
#include "platform/report/Value.h"

#include <QDialog>
#include <QHash>
#include <QStringList>
#include <QVariantHash>
#include <functional>
#include <vector>
#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QMenu;
class QToolButton;
class QLabel;
class QPushButton;
class QToolBar;
class QVBoxLayout;

namespace corvan {
class TCVOraDataSet;
class TCVOraTable;
class TDataSet;
class TDataSource;
namespace controls {
class TCVEdit;
class TCVStatusBar;
}
namespace forms {
class TFrmFramLang;
}
}

namespace corvan::report {
class DataPipeline;
}

namespace corvan::budget {

class TBudgetPrintForm : public QDialog {
    Q_OBJECT
public:
    ~TBudgetPrintForm() override;

    // What one report prints: the view the server returned and how the data set reads it.
    struct PrintData {
        QString view;
        QString keyFields = QStringLiteral("ID");
        QString orderFields;         // ";"-separated
        QString filterSql;           // server-side condition written by the form, empty for none
        QVariantHash filterValues;   // the values of its ":NAME" parameters, bound
        QString rowFilter;           // a condition on the rows read, applied by the data set
        QStringList languageColumns; // declared only in a bilingual installation
        bool printLanguageVersions = false; // language columns in the print's language, not the screens'
        std::vector<report::DataPipeline*> otherPipelines; // further data of the layout, not owned
        QStringList amountColumns;   // shown with the currency format
        QString templateFile;
        // a data set of a data module that the form has positioned, printed instead of Stampe on `view`
        TCVOraDataSet* dataSet = nullptr;
        // the components that take the body's heading and the coat of arms
        QString headingLabel = QStringLiteral("LabelComune"), coatOfArms = QStringLiteral("StemmaComune");
        // the warning when the view has no row; empty: the report's title and "Dati non trovati"
        QString emptyTitle, emptyMessage;
    };

    void Setup(const QString& caption, const QString& user);
    // "0" Italian, "1" German: the language menu's, or the one set here.
    QChar PrintLanguage() const;
    void SetPrintLanguage(QChar digit) { m_language = digit; }
    // The template the current parameters print (without folder).
    virtual QString TemplateName() const = 0;
    // Every template the current parameters print; the custom copy is offered only when each has one.
    virtual QStringList TemplateNames() const { return {TemplateName()}; }
    // ToolBar1 with "Stampa Personalizzata" ticked only when the template has a custom copy;
    // "Modifica Report" only for a user who may change report layouts.
    void RefreshCustom();
    QString TemplatePathUsed() const { return m_templatePath; }
    TCVOraTable* Stampe() const { return m_stampe; }

    // The device of the next print: preview ("Screen") or printer.
    bool Anteprima();
    bool Stampa();
    virtual void Abbandona() { }
    // Opens the template in the report designer: the custom copy when there is one.
    void ModificaReport();

    QToolBar *ToolBar1 = nullptr, *TBModReport = nullptr;
    QCheckBox* ChkStpPers = nullptr;
    QPushButton *BtnModReport = nullptr, *BtnAnteprima = nullptr, *BtnStampa = nullptr, *BtnAnnulla = nullptr, *btnExit = nullptr;
    controls::TCVStatusBar *StatusInfo = nullptr, *fcStatusBarDown = nullptr;
    forms::TFrmFramLang* FrmFramLang1 = nullptr;
    // The language order of a bilingual print, where the form has one (AggiungiOrdineLingue).
    QToolBar* ToolBarLang = nullptr;
    QToolButton *BtnMultiLang = nullptr, *SpeedButton3 = nullptr;
    QMenu* PMBiLang = nullptr;
    QAction *Italiano = nullptr, *Tedesco = nullptr;

protected:
    TBudgetPrintForm(const QString& objectName, QWidget* parent);
    // The parameters of the print go here (above the side bar of the buttons).
    QVBoxLayout* Parametri = nullptr;
    // "Esercizio" and the year's edit (four digits, mandatory).
    controls::TCVEdit* AggiungiEsercizio();
    // "Ordinamento" and its combo of two orders (their captions are the form's), then the stretch.
    QComboBox* AggiungiOrdinamento();
    // The cover's button, under the parameters.
    QPushButton* AggiungiCopertina();
    // The language order of a bilingual print in place of the language frame: ToolBarLang (shown only
    // in a bilingual installation) pops up PMBiLang, whose two radio items put the first and third
    // languages of option ORDCOLLANG in either order; the checked item's first language is the print's.
    // `changed` runs after a choice.
    void AggiungiOrdineLingue(const std::function<void()>& changed);
    // Reads the list a range of the form chooses from as it is now (the module may be another
    // form's); false after "Dati non trovati" under the form's caption when it is empty.
    bool ApriElenco(TDataSet* list);
    // The look-up of a range edit: the chosen row's `keyField` into the edit and `desField` into
    // the label beside it; then the focus goes to `next`.
    void CercaEstremo(controls::TCVEdit* edit, QLabel* des, TDataSource* source, const QString& keyField, const QString& desField,
                      QWidget* next);

    // Calls the server and prints its rows through EseguiReport; false when nothing was printed.
    virtual bool InviaStampa() = 0;
    // Whether InviaStampa runs for "Modifica Report" (the designer opens instead of the print).
    bool Progettazione() const { return m_designing; }
    // Points the data set at the view, loads and dresses the template and prints it to the device;
    // "Dati non trovati" when the view is empty. `designer` opens the designer instead of printing.
    bool EseguiReport(const PrintData& data, bool designer = false);
    // The document EseguiReport would print; null after its message.
    std::shared_ptr<report::Document> PreparaReport(const PrintData& data, QString* title = nullptr);
    // Sends a finished document to the device of the last "Anteprima" or "Stampa".
    bool InviaDocumento(const std::shared_ptr<report::Document>& doc);
    // A cover page: the standard template of the print's language with the given texts by component
    // name, the body's heading in LabelFirstPageComune and the coat of arms in StemmaFirstPageComune,
    // sent to the device of the last print.
    bool InviaCopertina(const QString& templateFile, const QHash<QString, QString>& texts);
    // The form's own settings of a loaded template, before the heading, coat of arms and currency
    // format are put in and the report runs (also in the template editor's preview).
    virtual void PreparaTemplate(report::ReportDefinition& report, const PrintData& data)
    {
        Q_UNUSED(report);
        Q_UNUSED(data);
    }
    // Whether the print reads the custom copy (the designer: whenever one exists).
    bool UsaCopiaPersonale() const;
    // A print that always reads the standard templates offers neither the custom copy nor the editor.
    void SetCopiaPersonaleAmmessa(bool allowed);
    bool InstallazioneBilingue() const;
    // A bilingual installation prints the layouts of the bilingual folder (and their custom copies),
    // headed in both languages and adapted to the order of the language menu.
    void SetCartellaBilingue(bool on) { m_bilingualFolder = on; }
    bool CartellaBilingue() const { return m_bilingualFolder && InstallazioneBilingue(); }
    // The language columns of an open data set print the version of the print's language, where the
    // value has one, and otherwise what the screens show.
    void VersioniDiStampa(TCVOraDataSet* ds, const QStringList& columns) const;

    virtual void retranslateUi();
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    // Opens the print data set on the view; false for an empty or odd name.
    bool ApriStampe(const PrintData& data);
    // The data set the print reads, open: the form's own or Stampe on the view; null when it cannot open.
    TCVOraDataSet* ApriDati(const PrintData& data);
    void VestiTemplate(report::ReportDefinition& report, const PrintData& data);
    // The template editor on the custom copy, previewing the prepared rows.
    bool ApriDesigner(const PrintData& data);
    void AvvisoDatiNonTrovati(const PrintData& data, const QString& reportTitle);

    TCVOraTable* m_stampe = nullptr;
    QString m_caption, m_user, m_templatePath;
    // amounts print grouped with two decimals and no sign while a budget print is open
    report::BlankCurrencySymbol m_noCurrencySign;
    QChar m_language;
    bool m_toPrinter = false;
    bool m_designing = false;
    bool m_customAllowed = true;
    bool m_bilingualFolder = false;
};

} // namespace corvan::budget
