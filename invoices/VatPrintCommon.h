#pragma once
// What the VAT print forms share: the views of a stored call opened on a holder of TDMStampeIva, the
// server's period mask applied to the month and quarter buttons, the body's heading on a template and
// the way a finished report goes to the screen or to the printer.

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

class QDialog;
class QGroupBox;
class QRadioButton;
class QToolBar;
class QVBoxLayout;
class QWidget;

namespace corvan {
class TCVOraDataSet;
class TCVOraTable;
namespace controls {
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

// The amount columns of the VAT views typed as amounts (cents shown with two decimals).
void TypeVatAmounts(TCVOraDataSet* d);

// Points a holder at a view of the session; false (left closed) for a name that is no plain identifier.
bool OpenVatView(TCVOraTable* t, const QString& name, const QString& order, const QString& key, const QStringList& languages);

// The caption of month 1-12 (" Gennaio " ... "Dicembre") and of quarter 1-4 ("  1°  Trimestre  ( Gennaio-Febbraio-Marzo )").
QString VatMonthCaption(int month);
QString VatQuarterCaption(int quarter);

// The quarter group " Periodo " (GBTrimestre with RB1..RB4).
QGroupBox* AddVatQuarters(QWidget* form, QList<QRadioButton*>& buttons);

// The two period groups " Periodo " (GBMese with RG1..RG12 in two columns, GBTrimestre with RB1..RB4),
// their captions set by the form's retranslateUi() through VatMonthCaption and VatQuarterCaption.
void AddVatPeriodGroups(QWidget* parent, QGroupBox*& months, QList<QRadioButton*>& monthButtons, QGroupBox*& quarters,
                        QList<QRadioButton*>& quarterButtons);

// A mask of "0"/"1": length 12 shows the months and hides the quarters, length 4 the reverse, any
// other length hides both. In the group shown, button k is enabled exactly when character k is "1"
// and the first enabled one is checked; with none enabled none is checked.
void ApplyVatPeriodMask(const QString& mask, QGroupBox* months, const QList<QRadioButton*>& monthButtons, QGroupBox* quarters,
                        const QList<QRadioButton*>& quarterButtons);

// The 1-based position of the checked button ("" when none is).
QString CheckedPosition(const QList<QRadioButton*>& buttons);

// Coat of arms and heading of the body in the language of the print, and where the template has them
// the address (INDENTE), "Cod.Fisc. " CODFISCENTE and "Partita I.V.A. " PARTIVAENTE, each only when its
// option exists.
void SetVatHeading(report::ReportDefinition& r, QChar language);

// A preview (false), or the printer's dialog: true only when the job went to the printer or a file;
// a failure is shown on `form`.
bool SendVatReport(QWidget* form, bool toPrinter, const std::shared_ptr<report::Document>& doc);

} // namespace corvan::invoices
