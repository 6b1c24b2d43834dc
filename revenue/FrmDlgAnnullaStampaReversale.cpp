/*
 * Supplies the shared order print cancellation dialog with what makes it one for collection
 * orders: package and function names, query, key and number fields, and message texts, all in a
 * single constant; the work itself is done in the base class.
 */
#include "revenue/FrmDlgAnnullaStampaReversale.h"

#include <QCoreApplication>

namespace corvan::revenue {

namespace {

// the texts are translated in the dialog's own context
const movements::TOrderPrintCancelDialog::Kind kCollections{
    "FormDlgAnnullaStampaReversale",
    "pkGestEntrateRev",
    "fnCFReversaliDtaStampaUpd",
    "fnCFRevAnnullaDtaStampaUpd",
    "CFElencoRev",
    "select cfreversali.idrev ID, cfreversali.*\nfrom cfreversali",
    "IDREV",
    "NUMREV",
    "GrpReversali",
    QT_TRANSLATE_NOOP("corvan::movements::TOrderPrintCancelDialog", "Gestione Annullamento Stampa Reversale"),
    QT_TRANSLATE_NOOP("corvan::movements::TOrderPrintCancelDialog", "Reversale singola"),
    QT_TRANSLATE_NOOP("corvan::movements::TOrderPrintCancelDialog", "Gruppo Reversali"),
    QT_TRANSLATE_NOOP("corvan::movements::TOrderPrintCancelDialog", "Reversali"),
    QT_TRANSLATE_NOOP("corvan::movements::TOrderPrintCancelDialog", "La reversale non è stata stampata."),
    QT_TRANSLATE_NOOP("corvan::movements::TOrderPrintCancelDialog", "La reversale n. %1 non esiste nell'esercizio %2."),
    QT_TRANSLATE_NOOP("corvan::movements::TOrderPrintCancelDialog", "Annullamento Stampa Reversale terminata correttamente."),
    QT_TRANSLATE_NOOP("corvan::movements::TOrderPrintCancelDialog", "Annullamento Stampa Reversale non eseguita."),
};

} // namespace

// kCollections has static storage, so the base may refer to it for as long as a dialog lives.
TFormDlgAnnullaStampaReversale::TFormDlgAnnullaStampaReversale(QWidget* parent) : TOrderPrintCancelDialog(kCollections, parent) {}

int TFormDlgAnnullaStampaReversale::ShowForm(const QString& idRev, const QString& year, const QString& printDate)
{
    // The dialog lives only for this call; open gets the order, year and print date before
    // runDialog, whose result is returned unchanged.
    TFormDlgAnnullaStampaReversale dialog;
    dialog.open(idRev, year, printDate);
    return dialog.runDialog();
}

} // namespace corvan::revenue
