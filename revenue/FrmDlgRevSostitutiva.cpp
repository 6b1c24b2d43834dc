/*
 * Fits the shared substitution dialog to collection orders. Kind() supplies the package, table,
 * view, field and query names the base class works with, kindTexts() supplies the wording, and
 * ShowForm builds one dialog for the call and passes it the order to link.
 */
#include "revenue/FrmDlgRevSostitutiva.h"

namespace corvan::revenue {

namespace {
QString L(const char* s) { return QString::fromUtf8(s); }

// The values are matched by position, so their order must follow the fields of TSubstituteKind;
// two swapped texts would still compile and fail only at run time.
movements::TSubstituteKind Kind()
{
    // IMPINI: the detail's own amount (the view's is its assessment detail's)
    return {"Rev",
            L("pkGestEntrateRev"),
            L("CFREVERSALI"),
            L("VWFRMCFREV"),
            L("IDREV"),
            L("NUMREV"),
            L("DTAREV"),
            L("IDREVSOST"),
            L("CFReversali"),
            L("CFDettRev"),
            L("SELECT ID, IDREV, NUMDETTREV, IDCREDDEB, DENOMINAZIONE, DTAMOV, IMPDETTREV AS IMPINI FROM VWFRMCFDETTREV "
              "WHERE IDREV = :IDREV ORDER BY NUMDETTREV"),
            L("IDREV;NUMDETTREV"),
            L("DENOMINAZIONE"),
            L("fnCFRevCFAccRlkDph"),
            {L("S"), L("?"), L("?")},
            L("fnCfRevCfAccRls"),
            L("fnCFReversaliSostUpd")};
}
} // namespace

TFormDlgRevSostitutiva::TFormDlgRevSostitutiva(QWidget* parent) : TFormDlgSostitutivo(L("FormDlgRevSostitutiva"), Kind(), parent) {}

movements::TSubstituteTexts TFormDlgRevSostitutiva::kindTexts() const
{
    // Built at each call, so tr() uses the language in force then.
    return {tr("Reversale N°"),           tr("ANNULLATA"),
            tr("DEBITORI"),               tr("REVERSALI SOSTITUTIVE"),
            tr("Gestione Reversali"),     tr("Nessuna reversale selezionata"),
            tr("E' necessario scegliere una reversale da associare.")};
}

void TFormDlgRevSostitutiva::ShowForm(const QString& eser, const QString& idRev, const QString& tmsLock, const QString& idRevSost,
                                      int page, const QString& caption, const QString& user, const QString& rights)
{
    // The dialog is destroyed on return, so nothing may keep a pointer to it.
    TFormDlgRevSostitutiva dialog;
    dialog.runForm(eser, idRev, tmsLock, idRevSost, page, caption, user, rights);
}

} // namespace corvan::revenue
