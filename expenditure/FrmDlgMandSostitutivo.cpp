/*
 * Supplies the payment-order variant of the substitute dialog: the inherited form does the work,
 * while this code hands it one set of database names and one set of translated texts. ShowForm
 * builds the dialog on the stack and runs it with the caller's values.
 */
#include "expenditure/FrmDlgMandSostitutivo.h"

namespace corvan::expenditure {

namespace {
QString L(const char* s) { return QString::fromUtf8(s); }

movements::TSubstituteKind Kind()
{
    // The values are matched to the struct by position, and as nearly all are plain strings, two
    // swapped entries would still compile.
    return {"Mand",
            L("pkGestSpeseMand"),
            L("CFMANDATI"),
            L("VWFRMCFMAND"),
            L("IDMAND"),
            L("NUMMAND"),
            L("DTAMAND"),
            L("IDMANDSOST"),
            L("CFMandati"),
            L("CFDettMand"),
            L("SELECT * FROM VWFRMCFDETTMAND WHERE IDMAND = :IDMAND ORDER BY DENOMINAZ"),
            L("IDMAND;NUMDETTMAND"),
            L("DENOMINAZ"),
            L("fnCFMandCFLiqCFImpRLkDph"),
            {L("S"), L("?")},
            L("fnCFMandCFLiqCFImpRls"),
            L("fnCFMandatiSostUpd")};
}
} // namespace

TFormDlgMandSostitutivo::TFormDlgMandSostitutivo(QWidget* parent) : TFormDlgSostitutivo(L("FormDlgMandSostitutivo"), Kind(), parent) {}

movements::TSubstituteTexts TFormDlgMandSostitutivo::kindTexts() const
{
    // Positional as well; tr runs at each call, so the texts follow the current language.
    return {tr("Mandato N°"),         tr("ANNULLATO"),
            tr("CREDITORI"),          tr("MANDATI SOSTITUTIVI"),
            tr("Gestione Mandati"),   tr("Nessun mandato selezionato"),
            tr("E' necessario scegliere un madato da associare.")};
}

void TFormDlgMandSostitutivo::ShowForm(const QString& eser, const QString& idMand, const QString& tmsLock, const QString& idMandSost,
                                       int page, const QString& caption, const QString& user, const QString& rights)
{
    TFormDlgMandSostitutivo dialog;
    dialog.runForm(eser, idMand, tmsLock, idMandSost, page, caption, user, rights);
}

} // namespace corvan::expenditure
