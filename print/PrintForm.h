#pragma once
// TPrintForm: what the print forms share, expenditure and revenue alike. A form
// lays out its criteria, checks them, prepares its data sets (a stored call of the session's print
// views, or a query of its own) and names its template and pipelines; the form around them gives the
// menu, the tool bars with the language frame and, where the print allows personal layouts,
// "Modifica Report" and "Stampa Personalizzata", the commands "Abbandona", "Anteprima" and "Stampa",
// the body's heading and coat of arms, "Dati non trovati" for an empty print, the preview or the
// printer, and drops the session's views when it closes.

#include "core/controls/Captions.h"
#include "core/data/DataFwd.h"
#include "platform/report/Document.h"
#include "platform/report/ReportModel.h"
#include "print/FormTemplates.h"

#include <QDialog>
#include <QStringList>
#include <QVariantHash>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QAction;
class QCheckBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QPushButton;
class QToolBar;
class QVBoxLayout;

namespace corvan {
namespace controls {
class TCVDBLookupCombo;
class TCVEdit;
class TCVRadioGroup;
class TCVStatusBar;
}
namespace forms {
class TFrmFramLang;
}
namespace table {
class TPar;
}
namespace report {
class DataPipeline;
}
}

// What every print form declares of its own, in one line of its class body (as Q_OBJECT is): public,
// its destructor (it closes the form while the form is whole, so that CloseData runs), "Abbandona" and
// the template's name; protected, the five steps of a print: the criteria proposed at the first
// showing, checked, the data prepared, whether they print anything, and the template's pipelines over
// them (TPrintForm documents each). The class goes on in its protected part.
#define CORVAN_PRINT_FORM(Form)                                                                     \
public:                                                                                             \
    ~Form() override;                                                                               \
    void Abbandona() override;                                                                      \
    QString TemplateName() const override;                                                          \
                                                                                                    \
protected:                                                                                          \
    void OnShow() override;                                                                         \
    bool Check() override;                                                                          \
    bool PreparaDati() override;                                                                    \
    bool HasData() override;                                                                        \
    std::vector<std::unique_ptr<::corvan::report::DataPipeline>> Pipelines() override

namespace corvan::print {

class TPrintForm : public QDialog {
    Q_OBJECT
public:
    ~TPrintForm() override;

    // Tests run the forms through a driver in place of the modal loop; returns the previous one.
    using Driver = std::function<int(TPrintForm&)>;
    static Driver SetDriver(Driver driver);

    void Setup(const QString& caption, const QString& user);
    // Opens the look-ups and proposes the criteria (once; the first showing calls it).
    void FormShow();
    // "Abbandona": the criteria as the form proposed them.
    virtual void Abbandona() = 0;
    // The template the criteria print, without its folder.
    virtual QString TemplateName() const = 0;

    // The report of the criteria; null after a message (criteria, the server's refusal, "Dati non
    // trovati", the template), and then nothing is printed.
    std::shared_ptr<report::Document> Report();
    bool Anteprima();
    // True when it was printed (a cancelled printer dialog gives false).
    bool Stampa();
    // "Modifica Report": the template editor on the personal copy, previewed on the prepared data.
    bool ModificaReport();
    // Whether the print takes the personal copy of the template ("Stampa Personalizzata" ticked).
    bool CustomPrint() const;

    // The views the server named for the session, dropped when the form closes.
    const QStringList& Views() const { return m_views; }
    std::shared_ptr<report::Document> LastDocument() const { return m_lastDocument; }
    // "0" Italian, "1" German: a language set here wins over the frame's menu.
    void SetPrintLanguage(QChar digit) { m_language = digit; }
    QChar PrintLanguage() const;
    const QString& Caption() const { return m_caption; }
    const QString& User() const { return m_user; }
    // Closing runs what the close must do, whatever closed the form.
    void done(int result) override;

    QToolBar *ToolBar = nullptr, *TBModReport = nullptr, *ToolBar1 = nullptr;
    QAction *btnExit = nullptr, *btnHelp = nullptr;
    QPushButton *BtnModReport = nullptr, *BtnAnnulla = nullptr, *BtnAnteprima = nullptr, *BtnStampa = nullptr;
    QCheckBox* ChkStpPers = nullptr;
    forms::TFrmFramLang* FrmFramLang1 = nullptr;
    controls::TCVStatusBar *StatusInfo = nullptr, *fcStatusBarDown = nullptr;

protected:
    // `customTemplates`: the print offers personal layouts of its template. The form works on the
    // body's `session`; its print functions are of `package`.
    TPrintForm(const char* objectName, bool customTemplates, TCVOraSession* session, TCVStoredProc* proc, const QString& package,
               QWidget* parent);
    TCVOraSession* Session() const { return m_session; }
    TCVStoredProc* Proc() const { return m_proc; }
    // Puts `w` in the tool row, just before the language frame.
    void AddBesideLanguageFrame(QWidget* w);
    // The custom-template bars read again, for a template that the criteria changed.
    void RefreshCustomBars() { showCustomBars(); }
    // Whether the last print went to the printer ("Stampa") rather than the screen, or none was made.
    bool LastSentToPrinter() const { return m_lastToPrinter; }

    // Shows the form modally (or through the tests' driver) once it is set up.
    static void Run(TPrintForm& form, const QString& caption, const QString& user);
    // The open procedure of a form made of `args` alone.
    template <class Form, class... Args>
    static void RunForm(const QString& caption, const QString& user, Args&&... args)
    {
        Form form(std::forward<Args>(args)...);
        Run(form, caption, user);
    }
    // --- what each form says
    virtual void OnShow() = 0;
    virtual bool Check() = 0;
    // The print's data sets for the criteria; false after a message, with nothing stale left open.
    virtual bool PreparaDati() = 0;
    // Whether the prepared data print anything.
    virtual bool HasData() = 0;
    // The pipelines of the template over the prepared data sets.
    virtual std::vector<std::unique_ptr<report::DataPipeline>> Pipelines() = 0;
    // Whether the template is the one printing both languages (folder "Report Bilingue").
    virtual bool BilingualTemplate() const { return false; }
    // The form's own settings of the loaded template (titles, groups, labels).
    virtual void Adapt(report::ReportDefinition&) {}
    // The format of the report's amounts (fields formatted "#,0") and what its "$" prints, for this
    // print alone; by default GetFormatoValuta() with the application's sign.
    void SetAmountFormat(const QString& format, const QString& currencySymbol);
    // After a print: the data sets the form closes then; by default those of ClosedAfterPrint().
    virtual void AfterPrint();
    // The data sets the print fills, closed after each print in this order.
    void ClosedAfterPrint(std::initializer_list<TCVOraDataSet*> tables) { m_afterPrint.assign(tables); }
    // At the close: the data sets the form opened.
    virtual void CloseData() {}
    QString HeadingLabel = QStringLiteral("LabelComune");

    // --- building the criteria
    // The tr() of the form's own class: the captions of its criteria are its texts.
    void UseTr(TrFunction tr) { m_tr = tr; }
    QVBoxLayout* Criteria() const { return m_criteria; }
    QGridLayout* AddBox(const char* caption, const char* name, QGroupBox** box = nullptr);
    // An edit of at most `digits` digits (0: any text), validated against `source`.`field` when given.
    controls::TCVEdit* AddEdit(QGridLayout* grid, int row, int column, const char* name, int digits, bool mandatory,
                               TDataSource* source = nullptr, const char* field = nullptr);
    QPushButton* AddLink(QGridLayout* grid, int row, int column, const char* name, const char* caption, std::function<void()> click);
    // A link "Da" or "A" of a range: the find-and-filter form over `source` writes the chosen `field`
    // into the edit `*edit` (which may be made after the link).
    QPushButton* AddRangeLink(QGridLayout* grid, int row, int column, const char* name, const char* caption, controls::TCVEdit* const* edit,
                              TDataSource* source, const char* field);
    // A range of `source`.`field` in `grid` at `row`: the link `fromLink` ("Da") and the edit `from`, then
    // the link `toLink` ("A") and the edit `to`, each edit of at most `digits` digits; the captions are
    // the form's texts.
    struct RangeSide {
        const char* link;
        const char* caption;
        controls::TCVEdit** edit;
        const char* name;
    };
    void AddRange(QGridLayout* grid, int row, const RangeSide& from, const RangeSide& to, int digits, TDataSource* source, const char* field);
    QLabel* AddLabel(QGridLayout* grid, int row, int column, const char* name, const char* caption = nullptr);
    // A choice of items, each with its code; the first is selected.
    controls::TCVRadioGroup* AddRadio(const char* caption, const char* name, const std::vector<std::pair<const char*, const char*>>& items);
    // "Utente": the user whose orders alone are printed, none by default.
    controls::TCVDBLookupCombo* AddUserChoice();
    // The id of the user chosen there, null when none is.
    QVariant ChosenUser() const;
    // Columns of a print view read as amounts (cents), as ISO dates, and as whole numbers and texts.
    // A detail that follows its master types every column: a first result without rows would type
    // them otherwise than the next one, and the report reads the columns where it first found them.
    static void TypeColumns(TCVOraTable* table, const QStringList& amounts, const QStringList& dates, const QStringList& integers = {},
                            const QStringList& texts = {});

    // The caption of "Dati non trovati": the report's main pipeline.
    static QString NoDataCaption(const std::vector<std::unique_ptr<report::DataPipeline>>& pipelines);
    // The session's views of the last call (their names checked when a table is pointed at them).
    void SetViews(const QStringList& views) { m_views = views; }
    // Calls the stored function and keeps the views it named in `slots`; false (and the tables
    // closed) after its refusal.
    bool CallPrintFunction(const QString& function, QStringList args, const std::vector<int>& viewSlots,
                           std::initializer_list<TCVOraTable*> tables);
    // Points the table at one of the views, with its condition (":NAME" bound from `values`, or from
    // the master's fields), and opens it; false (closed) for a name that is no view.
    static bool OpenOnView(TCVOraTable* table, const QString& view, const QString& orderFields, const QString& keyFields,
                           const QStringList& languageFields, const QString& condition = QString(), const QVariantHash& values = {},
                           TDataSource* master = nullptr);
    // The look-up over `source` with the entries of `par`; on a choice the focus moves to `next`.
    bool LookUp(TDataSource* source, const table::TPar& par, QWidget* next = nullptr);
    // An entry of a look-up: `control` (an edit or a label) receives `field`.
    static void Entry(table::TPar& par, QWidget* control, const char* field, const char* direction = "OUT");
    // A four-digit year typed in `edit`, or -1.
    static int YearOf(const controls::TCVEdit* edit);
    void retranslateUi();
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    enum class Device { Screen, Printer };
    std::shared_ptr<report::Document> produce();
    bool send(Device device);
    void dress(report::ReportDefinition& t);
    void showCustomBars();

    TCVOraSession* m_session;
    TCVStoredProc* m_proc;
    QString m_package;
    QString m_caption, m_user;
    QVBoxLayout* m_criteria = nullptr;
    TCVOraQuery* m_users = nullptr;
    controls::TCVDBLookupCombo* m_userChoice = nullptr;
    QStringList m_views;
    std::vector<TCVOraDataSet*> m_afterPrint;
    QChar m_language;
    TrFunction m_tr = &TPrintForm::tr;
    bool m_customTemplates = false, m_shown = false, m_closed = false, m_lastToPrinter = false;
    std::shared_ptr<report::Document> m_lastDocument;
    QString m_amountFormat;
    std::optional<QString> m_currencySymbol;
};

// The open procedure of a print form for the menu's caption and user.
using PrintFormProc = void (*)(const QString& caption, const QString& user);
// Registers each open procedure with the command dispatcher under its name ("TFormX.ShowForm").
void RegisterPrintForms(std::initializer_list<std::pair<const char*, PrintFormProc>> forms);

// The users of the body for a combo of the criteria (IDRUTENTE, DESUTENTE).
QString PrintUsersSql();
// Drops the session views a print was given (names that are not views are ignored).
void DropSessionViews(TCVStoredProc* proc, const QStringList& views);

} // namespace corvan::print
