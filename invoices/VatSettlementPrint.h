#pragma once
// What the VAT settlement prints share (the periodic, the quarterly and the annual one): the payment
// box with its bank and branch chosen through the look-ups, the views of a run opened on the data
// module, the run of a settlement template over them, and the cover page.

#include "core/controls/Captions.h"

#include <QObject>
#include <QString>
#include <array>
#include <functional>
#include <memory>

class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QPushButton;
class QWidget;

namespace corvan {
class TCVOraQuery;
class TCVOraSession;
class TDataSource;
namespace controls {
class TCVDBDateTime;
class TCVEdit;
}
namespace report {
class Document;
class ReportDefinition;
}
}

namespace corvan::invoices {

class TDMStampeIva;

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

// The choice of one register: its number (nine digits, valid when it is in its list) and its
// description, each filling the other.
struct TVatRegisterChoice {
    controls::TCVEdit* edit = nullptr;
    QComboBox* combo = nullptr;
    TCVOraQuery* registers = nullptr;
};
using TVatRegisterChoices = std::array<TVatRegisterChoice, 3>;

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
