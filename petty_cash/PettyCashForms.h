#pragma once
// The petty-cash commands' open procedures and what the forms share: the session and stored-call
// object of the run, the modal loop that tests replace.

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <vector>

#include <initializer_list>
#include <utility>

class QDialog;
class QLabel;
class QWidget;

namespace corvan::controls {
class TCVEdit;
}

namespace corvan {
class TCVOraSession;
class TCVStoredProc;
class TDataSet;
}

namespace corvan::petty_cash {

// Registers the open procedures of GESTCASSA, GESTCAUSALIEC, GESTBECSPESA, GESTBECENTRATA, GESTFONDOEC, STPPERBECSPESA, STPELMOVREV, GENMANDREND, GENREVREND, RENDIMPUTS, STPBECSPESA, STPBECENTRATA, CONTGESTECON and CONTGESTAGCONT with the command
// dispatcher.
void RegisterPettyCashForms();
// The dialogs that other subsystems open by name (part of the above).
void RegisterPettyCashDialogs();

TCVOraSession* PettyCashSession();
TCVStoredProc* PettyCashProc();

// Tests act on a form in place of the user: the driver gets the form, shown, instead of its modal
// loop, and its result is the form's. Returns the previous driver.
using FormDriver = std::function<int(QDialog& form)>;
FormDriver SetFormDriver(FormDriver driver);
// Shows the form modally, or hands it to the driver and closes it after.
int RunForm(QDialog& form);

// The rows of a query on the session, each as the texts of its first `columns` columns; its
// parameters bound in their order from `values`. None without a session.
std::vector<QStringList> QueryRows(TCVOraSession* session, const QString& sql, const QVariantList& values, int columns);
// The first column of the first row, trimmed; empty when there is none.
QString FirstValue(TCVOraSession* session, const QString& sql, const QVariantList& values = {});
// The year in course of the body's options (ESERCORSO); the working date's year when the body has none.
QString YearInCourse();

// The captions of the data set's fields as the look-ups show them, by field name, in the source
// language of "corvan::ColumnTitles" (QT_TRANSLATE_NOOP); fields the data set lacks are left out.
void LabelFields(TDataSet* dataSet, std::initializer_list<std::pair<const char*, const char*>> labels);

class TDMEconomato;

// The invoices of the party with something still available (purchase ones for expense, sale ones
// for revenue) offered in the look-up; true with the one chosen in `id`, number, date and due date.
struct TChosenInvoice {
    QString id, number, date, due;
    QString amount; // IMPFATT, as the row holds it
};
bool ChooseInvoice(QWidget* parent, TDMEconomato* dm, bool expense, const QString& party, const QString& caption, TChosenInvoice& chosen);

// The cost centres the line's chapter offers: its own when it has any, else all of them.
void OfferCentresOf(TDMEconomato* dm, const QString& chapter);

// A box's cash position in a year as the server computes it: for a spending box what was drawn less
// what was deposited, the vouchers refunded, those not refunded and what is available; for a revenue
// box the vouchers discharged and what the box holds. Empty when the call failed (its message shown).
QStringList CashPosition(TCVStoredProc* proc, bool revenue, const QString& box, const QString& year);

// The labels of a line's commitment (revenue: assessment): number, year, date, amount, act, chapter
// and article, the chapter's description. ShowMovement fills them for the movement (empty when it is
// not among the side's movements) and returns its chapter id.
struct TMovementLabels {
    QLabel *number = nullptr, *year = nullptr, *date = nullptr, *amount = nullptr, *act = nullptr, *chapter = nullptr, *description = nullptr;
};
QString ShowMovement(TDMEconomato* dm, bool expense, const QString& id, const TMovementLabels& labels);

// The commitment (expense, through the commitment picker with `editFlag`) or assessment (revenue) of a
// voucher line, the picker opened on the voucher's `year`; true with the chosen one's id.
bool ChooseMovement(bool expense, const QString& editFlag, const QString& year, QString& id);

// A wizard's side picture: `file` of the program's "Immagini" folder, else the picture of its kind
// that the program ships (the little one for "AutoComposLittle..."), scaled to `width` when given;
// hidden when there is none, so no empty frame stands beside the pages.
QLabel* WizardPicture(QWidget* parent, const char* name, const QString& file, int width = 0);

// The note a successful write left (a voucher line beyond its box's cash), shown as a warning under
// `caption`; nothing without one.
void ShowWriteNote(const QString& caption);

// True when the sibling product's schema is named and the line's commitment (expense) or
// assessment (revenue) has a split over its centres.
bool ZorakSplitOn(bool expense, const QString& movement);

// Leaving the first of two "dd/mm/yyyy" edits: when both hold a date and the second lies before the
// first, "Attenzione le date scelte sono incoerenti" under the form's caption; nothing else changes.
void WarnOfIncoherentDates(QWidget* form, controls::TCVEdit* from, controls::TCVEdit* to);

} // namespace corvan::petty_cash
