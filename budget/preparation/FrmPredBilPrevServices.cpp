// The forecast preparation form's services: the server rebuilds the rows of the year (new budget
// units, the print's data, the service summary, the doubtful-debt fund); the form asks, waits and
// reads the rows again.

#include "budget/preparation/FrmDlgPredBilPrev.h"
#include "budget/preparation/FrmPredBilPrev.h"

#include "budget/structure/DMPEG.h"
#include "budget/structure/DMTabBase.h"
#include "base/MsgDlg.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/StoredCall.h"
#include "core/forms/FrameGestAttesa.h"

namespace corvan::budget {

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }

} // namespace

bool TFormPredBilPrev::InserisciUEB()
{
    forms::ShowWaitFrame(StatusBar, forms::WaitPrinting);
    QStringList args{EdtAnno->LookupValue(), GetSessionCode(), L("?")};
    const bool done = CallStoredFunction(BudgetProc(), L("pkCONTPEG"), L("fnCFBilPrevIns"), args);
    // an output that comes back says the server has more to tell: no success then
    const bool updated = done && args.value(2).trimmed().isEmpty();
    forms::HideWaitFrame();
    if (updated) {
        ShowMsgDlg(AppMessageCaption, tr("Aggiornamento UEB effettuato"), IconInfo, BtnOk);
        refresh(PageQuery(CurrentPage()));
    }
    return updated;
}

bool TFormPredBilPrev::AggiornaDatiStampa()
{
    forms::ShowWaitFrame(StatusBar, forms::WaitPrinting);
    QStringList args{EdtAnno->LookupValue(), L("S"), GetSessionCode()};
    const bool done = CallStoredFunction(BudgetProc(), L("PKContPEG"), L("fnPrnBilancioPrev"), args);
    if (done) {
        QStringList cleanUp{EdtAnno->LookupValue(), L("S"), GetSessionCode()};
        CallStoredFunction(BudgetProc(), L("PKContPEG"), L("fnPrnBilPrevDelReg"), cleanUp);
    }
    forms::HideWaitFrame();
    if (done)
        ShowMsgDlg(AppMessageCaption, tr("Aggiornamento Stampa effettuato"), IconInfo, BtnOk);
    return done;
}

bool TFormPredBilPrev::RibaltaSpeseServizi()
{
    const QString question =
        tr(" Gli importi delle prime due colonne della stampa delle 'Spese per Servizi' verranno inizializzati con gli importi presenti "
           "nella stampa del 'Bilancio di Previsione' considerando i titoli 1 e 3 come  Consolidato e il titolo 2 come Sviluppo. ") +
        L("\n") + tr("Sicuri di voler proseguire?");
    if (ShowMsgDlg(FormCaption, question, IconWarning, BtnOk | BtnAnnulla) != ResultOk)
        return false;
    QStringList args{EdtAnno->LookupValue(), GetSessionCode()};
    if (!CallStoredFunction(BudgetProc(), L("PKContPEG"), L("fnRibaltaImpSer"), args))
        return false;
    // the service rows are the ones rewritten, whichever page is shown
    refresh(PageQuery(CurrentPage()));
    if (PageQuery(CurrentPage()) != m_peg->CFPrnSpeseServRiep)
        refresh(m_peg->CFPrnSpeseServRiep);
    return true;
}

bool TFormPredBilPrev::RicalcolaFSC()
{
    QStringList args{ESER, GetSessionCode()};
    const bool done = CallStoredFunction(BudgetProc(), L("pkContPeg"), L("fnGenerazBil118FSC"), args);
    // a failure has shown its diagnostic; the rows are read again all the same
    refresh(m_peg->CFBilPrev118FSC);
    MostraRiga();
    return done;
}

void TFormPredBilPrev::BtnCreaEndofunzionaliClick() { TFormDlgPredBilPrev::ShowForm(this); }

} // namespace corvan::budget
