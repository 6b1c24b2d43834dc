/*
 * Asks for a range of years or for the whole plan, using the years box inherited from TPlurDialog.
 * ShowForm fills the box, runs the dialog through RunDialog with the installed driver and
 * translates the box's state into its three reference parameters.
 */
#include "expenditure/FrmDlgDelDettImpPlur.h"

#include "core/controls/CVEdit.h"
#include "core/controls/Captions.h"
#include "core/forms/FrameGestAttesa.h"
#include "expenditure/PlurDialogs.h"
#include "expenditure/PlurYears.h"

#include <QCheckBox>
#include <QEvent>
#include <QPushButton>
#include <QVBoxLayout>
#include <utility>

namespace corvan::expenditure {

namespace {
TFormDlgDelDettImpPlur::Driver g_driver;
}

// Installs a driver for later ShowForm calls and returns the one it replaces, so a caller can put
// that back afterwards.
TFormDlgDelDettImpPlur::Driver TFormDlgDelDettImpPlur::SetDriver(Driver driver) { return std::exchange(g_driver, std::move(driver)); }

TFormDlgDelDettImpPlur::TFormDlgDelDettImpPlur(QWidget* parent) : TPlurDialog(parent, "FormDlgDelDettImpPlur")
{
    auto* main = new QVBoxLayout(this);
    addYearsBox(main);
    main->addLayout(ConfirmCancelRow(this, QT_TR_NOOP("Conferma"), QT_TR_NOOP("Annulla"), &TFormDlgDelDettImpPlur::tr, &BtnConferma,
                                     &BtnAnnulla));
    connectButtons();
    retranslateUi();
    forms::ApplySessionLanguage(this);
}

TFormDlgDelDettImpPlur::~TFormDlgDelDettImpPlur() = default;

void TFormDlgDelDettImpPlur::retranslateUi()
{
    RetranslateCaptions(this);
    setWindowTitle(tr("Cancella dettaglio impegni pluriennali"));
}

bool TFormDlgDelDettImpPlur::BtnConfermaClick()
{
    // Returning false leaves the dialog open with the years as typed, so they can be completed.
    if (!GBEsercizio->BothOrAll())
        return false;
    done(1);
    return true;
}

int TFormDlgDelDettImpPlur::ShowForm(QString& AllYears, QString& FirstYear, QString& LastYear)
{
    // Set before the dialog runs, so a cancelled call also comes back with "N"; only the two years
    // are then as the caller gave them.
    AllYears = QStringLiteral("N");
    TFormDlgDelDettImpPlur dialog;
    dialog.GBEsercizio->SetYears(FirstYear, LastYear);
    const int result = RunDialog(dialog, g_driver);
    if (result != 1)
        return result;
    if (dialog.GBEsercizio->AllYears()) {
        AllYears = QStringLiteral("S");
    } else {
        FirstYear = dialog.GBEsercizio->First();
        LastYear = dialog.GBEsercizio->Last();
    }
    return result;
}

} // namespace corvan::expenditure
