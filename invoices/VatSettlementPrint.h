#pragma once
// What the VAT settlement prints share (the periodic, the quarterly and the annual one): the payment
// box with its bank and branch chosen through the look-ups, the views of a run opened on the data
// module, the run of a settlement template over them, and the cover page.

#include "core/controls/Captions.h"
#include "core/data/SharedSession.h"
#include "invoices/FrmDMStampeIva.h"
#include "invoices/VatPrintCommon.h"
#include "invoices/VatTableForms.h"

#include <QDialog>
#include <QObject>
#include <QString>
#include <array>
#include <functional>
#include <initializer_list>
#include <memory>

class QBoxLayout;
class QComboBox;
class QDialog;
class QGridLayout;
class QToolBar;
class QVBoxLayout;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QWidget;

namespace corvan {
class TCVOraQuery;
class TCVOraSession;
class TDataSource;
namespace controls {
class TCVRadioGroup;
class TCVCurrencyEdit;
class TCVDBDateTime;
class TCVEdit;
class TCVStatusBar;
}
namespace forms {
class TFrmFramLang;
}
namespace report {
class Document;
class ReportDefinition;
}
}

namespace corvan::invoices {

// Opens a VAT print form on a data module of its own: shown modally, or handed to the test's driver
// in place of the modal loop; both freed at the end.
template <class Form, class Driver>
void ShowVatForm(const QString& caption, const QString& user, const Driver& driver)
{
    TDMStampeIva data(SharedSession());
    Form form(&data);
    form.Setup(caption, user);
    form.FormShow();
    if (driver) {
        driver(form);
        form.done(0);
    } else {
        form.exec();
    }
}

// The top of a VAT print form: the tool bar with the language frame, then the status bar with the
// user's panel.
void AddVatFormTop(QWidget* form, QVBoxLayout* root, QToolBar*& toolBar, forms::TFrmFramLang*& language, controls::TCVStatusBar*& status);
// The box " Esercizio " with the year combo EdtEsercizio.
QComboBox* AddVatYearBox(QWidget* form, QBoxLayout* into);
// The years of the plan into the combo (no signal).
void FillVatYears(QComboBox* years, TCVOraQuery* plan);
// The year of option ESERCORSO chosen (no signal); a year the plan does not hold yet is still the
// current one.
void ChooseCurrentYear(QComboBox* years);
// The kind of print RGTipoStampa ("Tipo Stampa": P, B, R); its items are set by the form.
controls::TCVRadioGroup* AddVatPrintType(QWidget* form, QBoxLayout* into);
// An amount edit with its caption in row `row` of `grid`.
controls::TCVCurrencyEdit* AddVatAmount(QGridLayout* grid, QWidget* parent, const char* name, const char* caption, int row, TrFunction tr);

// The choice of one register: its number (nine digits, valid when it is in its list) and its
// description, each filling the other.
struct TVatRegisterChoice {
    controls::TCVEdit* edit = nullptr;
    QComboBox* combo = nullptr;
    TCVOraQuery* registers = nullptr;
};
using TVatRegisterChoices = std::array<TVatRegisterChoice, 3>;

// A command button of a form: where it goes, its control name and its caption.
struct TVatCommand {
    QPushButton** button;
    const char* name;
    const char* caption;
};

// What the VAT settlement print forms share: the tool bar with the language frame, the status bars,
// the year, the three register choices, and the caption and user of the open procedure.
class TVatPrintForm : public QDialog {
    Q_OBJECT
public:
    TVatPrintForm(TDMStampeIva* data, const char* name, QWidget* parent);

    // The caption of the menu and the user in the first panel of the upper status bar.
    void Setup(const QString& caption, const QString& user);
    QChar PrintLanguage() const;
    QString Year() const;

    QToolBar* ToolBar = nullptr;
    forms::TFrmFramLang* FrmFramLang1 = nullptr;
    controls::TCVStatusBar *StatusInfo = nullptr, *fcStatusBarDown = nullptr;
    QComboBox* EdtEsercizio = nullptr;
    controls::TCVEdit *EdtNumRegA = nullptr, *EdtNumRegV = nullptr, *EdtNumRegC = nullptr;
    QComboBox *DBLkpDesRegA = nullptr, *DBLkpDesRegV = nullptr, *DBLkpDesRegC = nullptr;

protected:
    // The form's captions again, in the language now loaded.
    virtual void retranslateUi() = 0;
    // "UTENTE : " in the form's own translation.
    virtual QString userPrefix() const = 0;
    void changeEvent(QEvent* event) override;
    // The layout of the form below the top bars.
    QVBoxLayout* Root() const { return m_root; }
    // The registers' rows into `grid` (see AddVatRegisterRows).
    void addRegisterRows(QWidget* parent, QGridLayout* grid, const std::array<const char*, 3>& captions, TrFunction tr,
                         const std::function<void()>& changed);
    // The row of the form's command buttons, then the lower status bar of the wait frame, last in the form.
    void addCommands(std::initializer_list<TVatCommand> commands, TrFunction tr);
    void showUser();

    TDMStampeIva* m_data;
    TVatRegisterChoices m_registers;
    QString m_caption, m_user;

private:
    QVBoxLayout* m_root;
};

// The "Versamento" box of a settlement form: the payment date, the bank and the branch. Its widgets
// carry the control names the forms are known by.
class TVatPayment : public QObject {
public:
    TVatPayment(TCVOraSession* session, QWidget* form);

    QGroupBox* Box = nullptr;
    controls::TCVDBDateTime* DataVersamento = nullptr;
    QPushButton *LblBanca = nullptr, *LblAgenzia = nullptr, *BtnCancBanca = nullptr, *BtnCancAgenzia = nullptr;
    QLabel *LblDesBanca = nullptr, *LblCodAbi = nullptr, *LblNazione = nullptr, *LblDesAgenzia = nullptr, *LblCodCab = nullptr,
           *LblCodBic = nullptr;
    controls::TCVEdit* EdtIdAgenzia = nullptr; // the chosen branch, hidden
    // The banks and branches offered to the look-ups, and the bank and branch of the payment.
    TCVOraQuery *CFBanche = nullptr, *CFFiliali = nullptr, *QBanca = nullptr;
    TDataSource *DSBanche = nullptr, *DSFiliali = nullptr, *DSBanca = nullptr;

    // The look-ups; true when a row was chosen.
    bool SceltaBanca(const QString& caption, const QString& user);
    bool SceltaAgenzia(const QString& caption, const QString& user);
    // The bank and then its branch; the branch alone.
    void CancellaBanca();
    void CancellaAgenzia();
    void SetEnabled(bool on);
    QString BranchKey() const;
    // QBanca opened on the chosen branch; true when it found it.
    bool OpenBanca();
    void Close();

private:
    QWidget* m_form;
};


// The purchase, sales and takings registers of the data module (EdtNumRegA/V/C, DBLkpDesRegA/V/C) in
// three rows of `grid` with their captions; `changed` runs after a number changed.
TVatRegisterChoices AddVatRegisterRows(QWidget* parent, QGridLayout* grid, TDMStampeIva* data, const std::array<const char*, 3>& captions,
                                       TrFunction tr, const std::function<void()>& changed);
// The descriptions of the opened register lists into the combos.
void FillVatRegisterCombos(const TVatRegisterChoices& choices);
// The register of a kind the body keeps only one of is proposed (with `on`), else the number emptied.
void ProposeOnlyRegisters(const TVatRegisterChoices& choices, bool on);
// IDREGIVA of the typed number found in its list ("" when not found).
QString VatRegisterId(const TVatRegisterChoice& choice);
// A valid register number; or none, for a kind the body keeps no register of (a body without takings
// has no takings register to give).
bool VatRegisterGiven(const TVatRegisterChoice& choice);

// Points the data module at the views of a settlement run: the exemption groups (and sections) in
// Query, the amounts of the current group in CFDettaglio, the summary in CFTestata. False when a name
// is no plain identifier.
bool OpenSettlementViews(TDMStampeIva* data, const QString& detail, const QString& summary, bool bySection);

// Shows or hides the payment box of a settlement template (its components "ppRegBanca...").
void ShowPaymentBox(report::ReportDefinition& r, bool on);

// Runs a settlement template over the views opened by OpenSettlementViews: DBTestata the groups (one
// group without a value when there are none and `groupWhenEmpty`), DBDettaglio the amounts, DBRiepilogo
// the summary, DBTotale its rows without a section, DBBanca the payment; the PRORATA parameter. A
// failure is shown on `form` and gives null.
std::shared_ptr<report::Document> RunSettlementReport(QWidget* form, const std::shared_ptr<report::ReportDefinition>& t, TDMStampeIva* data,
                                                      TCVOraQuery* bank, const QString& proRata, bool withAmounts, bool groupWhenEmpty);

// The cover page "CopLiqIVA.rtm" in the print's language: heading, year, period, kind of print and the
// working date. Null when the template is missing (already said).
std::shared_ptr<report::Document> BuildSettlementCover(QWidget* form, QChar language, const QString& year, const QString& period,
                                                       const QString& printType);

} // namespace corvan::invoices
