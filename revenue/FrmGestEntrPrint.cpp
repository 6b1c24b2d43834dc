// The revenue form's print of the assessment shown: the server writes its print rows for the session
// (pkGestStampeEntrate.fnStampaDettAcc), the form's print table reads them and RptDettAcc.rtm shows
// them in the preview; and the personal variant of that layout.

#include "revenue/FrmGestEntr.h"

#include "base/MsgDlg.h"
#include "core/controls/CVStatusBar.h"
#include "core/data/StoredCall.h"
#include "core/forms/FrameGestAttesa.h"
#include "movements/MovementPrint.h"
#include "print/FrmStampaTabBase.h"
#include "print/PersonalLayout.h"
#include "print/PrintClass.h"
#include "revenue/RevenuePrintSupport.h"
#include "revenue/data/DMGestEntrata.h"

#include <QAction>
#include <QToolButton>

namespace corvan::revenue {

namespace {

QString L(const char* s) { return QString::fromLatin1(s); }

const char* const kTemplate = "RptDettAcc.rtm";

} // namespace

QChar TFormGestEntr::PrintLanguage() const { return PrintLanguageOf(findChild<forms::TFrmFramLang*>()); }

bool TFormGestEntr::AssessmentPrintClick()
{
    // the print right, on the assessment page, with an assessment shown
    if (!btnStampa->isEnabled() || CurrentPage() != 0)
        return false;
    const QString id = CurrentAssessmentId();
    if (id.isEmpty()) {
        ShowMsgDlg(tr("Gestione Accertamenti"), tr("Nessun accertamento selezionato"), IconInfo, BtnOk);
        return false;
    }
    movements::MovementPrint p;
    p.caption = FormCaption;
    p.statusBar = StatusBar;
    p.waitKind = forms::WaitWorking;
    p.proc = proc();
    p.package = L("pkGestStampeEntrate");
    p.function = L("fnStampaDettAcc");
    p.args = {id, GetSessionCode(), L("?")};
    p.table = m_data->CFTestata;
    p.keyFields = L("NUMDETTACC");
    p.languageFields = {L("TIT"),       L("CAT"),  L("RIS"),         L("VOCE"),       L("OGGETTO"), L("ATTO"), L("DESCITTA"),
                        L("INDIRIZZO"), L("DESCDR"), L("DESANAGRCAP"), L("OGGETTOTEST")};
    p.amountFields = {L("IMPACC"), L("IMPDETT"), L("STANZASS"), L("TOTACCPREC"), L("TOTREVEM"), L("DISP"), L("ULTDISP")};
    p.dateFields = {L("DATAACC"), L("DTAATTO")};
    p.templateFile = L(kTemplate);
    p.language = PrintLanguage();
    p.custom = StampaPers->isChecked();
    return movements::PrintMovement(this, print::PrintOptions(), p) != nullptr;
}

void TFormGestEntr::StampaStdClick()
{
    StampaStd->setChecked(true);
    StampaPers->setChecked(false);
    AssessmentPrintClick();
}

void TFormGestEntr::StampaPersClick()
{
    StampaPers->setChecked(true);
    StampaStd->setChecked(false);
    AssessmentPrintClick();
}

void TFormGestEntr::ModificaReportClick()
{
    // only for users with custom prints: the item is shown to them alone
    if (!ModificaReport->isVisible())
        return;
    print::EditPersonalLayout(FormCaption, print::PrintOptions(), L(kTemplate), PrintLanguage());
    RefreshPersonalPrint();
}

void TFormGestEntr::RefreshPersonalPrint()
{
    const print::LanguageMenu menu = print::LanguageMenu::forLanguage(PrintLanguage());
    movements::SetPersonalPrintItems(StampaStd, StampaPers, print::EsisteReportPers(print::PrintOptions(), L(kTemplate), &menu, false));
}

} // namespace corvan::revenue
