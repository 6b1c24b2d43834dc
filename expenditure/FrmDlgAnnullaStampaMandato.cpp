/*
 * Adapts the shared dialog for cancelling order prints to payment orders. The constant kPayments
 * carries all that differs, namely the query, field and function names and the texts, and the
 * class passes it to its base, which does the work.
 */
#include "expenditure/FrmDlgAnnullaStampaMandato.h"

#include <QCoreApplication>

namespace corvan::expenditure {

namespace {

// the texts are translated in the dialog's own context
const movements::TOrderPrintCancelDialog::Kind kPayments {
    "FormDlgAnnullaStampaMandato",
    "pkGestSpeseMand",
    "fnCFMandatiDtaStampaUpd",
    "fnCFMandAnnullaDtaStampaUpd",
    "CFElencoMandati",
    "SELECT m.*, m.IDMAND AS ID FROM CFMANDATI m",
    "IDMAND",
    "NUMMAND",
    "GrpMandati",
    QT_TRANSLATE_NOOP("corvan::movements::TOrderPrintCancelDialog", "Gestione Annullamento Stampa Mandato"),
    QT_TRANSLATE_NOOP("corvan::movements::TOrderPrintCancelDialog", "Mandato singolo"),
    QT_TRANSLATE_NOOP("corvan::movements::TOrderPrintCancelDialog", "Gruppo Mandati"),
    QT_TRANSLATE_NOOP("corvan::movements::TOrderPrintCancelDialog", "Mandati"),
    QT_TRANSLATE_NOOP("corvan::movements::TOrderPrintCancelDialog", "Il mandato non è stato stampato."),
    QT_TRANSLATE_NOOP(
        "corvan::movements::TOrderPrintCancelDialog", "Il mandato n. %1 non esiste nell'esercizio %2."),
    QT_TRANSLATE_NOOP(
        "corvan::movements::TOrderPrintCancelDialog", "Annullamento Stampa Mandato terminata correttamente."),
    QT_TRANSLATE_NOOP(
        "corvan::movements::TOrderPrintCancelDialog", "Annullamento Stampa Mandato non eseguita."),
};

} // namespace

// kPayments has static storage, so it outlives the dialog. The reference members in the header are
// bound once the base is built and are second names for its fields, not copies.
TFormDlgAnnullaStampaMandato::TFormDlgAnnullaStampaMandato(QWidget* parent) : TOrderPrintCancelDialog(kPayments, parent) {}

int TFormDlgAnnullaStampaMandato::ShowForm(const QString& idMand, const QString& eser, const QString& printDate)
{
    TFormDlgAnnullaStampaMandato dialog;
    // The order, year and print date are handed over before the dialog runs; its result is
    // returned unchanged.
    dialog.open(idMand, eser, printDate);
    return dialog.runDialog();
}

} // namespace corvan::expenditure
