/*
 * Lets the user choose a year and one of two operations, then has the server set the management
 * codes accordingly. The constructor hands the choices to the base form, Prepare proposes the
 * year, and Run receives both as text and passes them on with the session code.
 */
#include "budget/structure/FrmInitCodiciGest.h"

#include "budget/structure/DMTabBase.h"
#include "base/MsgDlg.h"
#include "core/data/StoredCall.h"

namespace corvan::budget {

TFormInitCodiciGest::TFormInitCodiciGest(QWidget* parent) : TFormYearChoice(parent)
{
    setObjectName(QStringLiteral("FormInitCodiciGest"));
    // The letters are the codes Run passes to the server; the last argument, "E", is the choice
    // proposed at the start and must be one of them. The year matters for "T" as well, as the
    // reference the other years are set from.
    SetOperations({{QStringLiteral("E"), tr("Inizializzazione dell'esercizio di riferimento"),
                    tr("Viene impostato il codice gestionale dei capitoli di PEG dell'esercizio di riferimento con il Massimo codice "
                       "gestionale ammissibile in base al D.M. del 18 Feb. 2005.")},
                   {QStringLiteral("T"), tr("Inizializzazione di tutti gli esercizi"),
                    tr("Su tutti gli esercizi viene impostato il codice gestionale dei capitoli di PEG in base a quello del relativo "
                       "capitolo dell'esercizio di riferimento. Per tutti i capitoli non presenti nell'esercizio di riferimento verrà "
                       "impostato il Massimo codice gestionale ammissibile.")}},
                  QStringLiteral("E"));
}

void TFormInitCodiciGest::ShowForm(const QString& caption, const QString& user, const QString& rights)
{
    TFormInitCodiciGest form;
    form.Setup(caption, user, rights, true);
    form.Prepare();
    form.exec();
}

void TFormInitCodiciGest::Prepare() { ProposeFrom(QStringLiteral("ANNOAPPBIL")); }

bool TFormInitCodiciGest::Run(const QString& year, const QString& code)
{
    QStringList args{year, code, GetSessionCode()};
    // On failure the success message is skipped and the caller gets false.
    if (!CallStoredFunction(BudgetProc(), QStringLiteral("PkUtilityCont"), QStringLiteral("fnInizializCodGest"), args))
        return false;
    ShowMsgDlg(windowTitle(), tr("Inizializzazione conclusa con successo."), IconInfo, BtnOk);
    return true;
}

} // namespace corvan::budget
