// The expenditure form's print of the movement shown: the server writes the print rows of the
// commitment or liquidation for the session (pkGestStampeSpese), the form's print table reads them
// and RptDettImp.rtm / RptDettLiq.rtm show them in the preview; and the personal variant of those
// layouts. The payment-orders page keeps its own print.

#include "expenditure/FrmGestSpesa.h"

#include "core/base/MsgDlg.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/StoredCall.h"
#include "core/forms/FrameGestAttesa.h"
#include "expenditure/data/DMGestSpese.h"
#include "movements/MovementPrint.h"
#include "print/FrmStampaTabBase.h"
#include "print/PrintClass.h"

#include <QAction>
#include <QToolButton>

namespace corvan::expenditure {

namespace {

QString L(const char* s) { return QString::fromLatin1(s); }

// The language columns both print tables share.
const QStringList kLanguageFields{L("LTIT"),        L("LFNZ"),    L("LSER"), L("LINT"),     L("LVOCE"),     L("DESANAGRCAP"),
                                  L("OGGETTOTEST"), L("OGGETTO"), L("ATTO"), L("DESCITTA"), L("INDIRIZZO"), L("DESCDR")};

} // namespace

QString TFormGestSpesa::MovementTemplate() const
{
    switch (CurrentKind()) {
    case KindCommitment:
        return L("RptDettImp.rtm");
    case KindLiquidation:
        return L("RptDettLiq.rtm");
    default:
        return QString();
    }
}

QChar TFormGestSpesa::PrintLanguage() const
{
    // the form has no language menu of its own: the standard one's first language
    const print::LanguageMenu menu = print::LanguageMenu::standard();
    return print::GetLinguaMenu(&menu);
}

bool TFormGestSpesa::MovementPrintClick()
{
    const int kind = CurrentKind();
    if (!btnStampa->isEnabled())
        return false;
    if (kind == KindPaymentOrder) {
        PaymentOrderPrintClick();
        return true;
    }
    const bool commitment = kind == KindCommitment;
    const QString id = commitment ? fieldText(m_data->CfImpegni, "IDIMP") : fieldText(m_data->CfLiquidazioni, "IDLIQ");
    if (id.isEmpty()) {
        ShowMsgDlg(FormCaption, tr("Nessun movimento selezionato"), IconInfo, BtnOk);
        return false;
    }
    movements::MovementPrint p;
    p.caption = FormCaption;
    p.statusBar = fcStatusBar;
    p.waitKind = commitment ? forms::WaitPrinting : forms::WaitWorking;
    p.proc = proc();
    p.package = L("pkGestStampeSpese");
    p.function = commitment ? L("fnStampaDettImpegno") : L("fnStampaDettLiq");
    p.args = {id, GetSessionCode(), L("?")};
    p.table = m_data->CFTestata;
    p.languageFields = kLanguageFields;
    p.dateFields = {L("DTAATTO")};
    if (commitment) {
        p.keyFields = L("NUMDETTIMP");
        p.amountFields = {L("IMPIMP"), L("IMPDETT"), L("TOTIMP"), L("TOTBEC"), L("TOTSTORNI"), L("DISPIMP"), L("TOTMANDEM"), L("TOTMANDDAEM")};
        p.dateFields << L("DATAIMP");
    } else {
        p.keyFields = L("NUMDETTLIQ");
        p.languageFields << L("ATTOTEST");
        p.amountFields = {L("IMPLIQ"), L("IMPDETT"), L("TOTLIQIMP"), L("DISPLIQ"), L("TOTMANDEM"), L("TOTMANDDAEM")};
        p.dateFields << L("DATALIQ");
    }
    p.templateFile = MovementTemplate();
    p.language = PrintLanguage();
    p.custom = StampaPers->isChecked();
    return movements::PrintMovement(this, print::PrintOptions(), p) != nullptr;
}

// The treasury's print of payment orders; it may stamp the print date, which shows at once.
void TFormGestSpesa::PaymentOrderPrintClick()
{
    forms::ShowWaitFrame(fcStatusBar, forms::WaitWorking);
    // the details stay as they are shown while the print reads the same data module
    m_data->CfDettMan->disableControls();
    QStringList io{FormCaption, FormUser, L("M")};
    OpenDialog(Dialog::StampaRevMand, io);
    m_data->CfDettMan->enableControls();
    refreshKeep(m_data->CfMandati);
    ShowCurrentMovement();
    forms::HideWaitFrame();
}

void TFormGestSpesa::StampaStdClick()
{
    StampaStd->setChecked(true);
    StampaPers->setChecked(false);
    MovementPrintClick();
}

void TFormGestSpesa::StampaPersClick()
{
    StampaPers->setChecked(true);
    StampaStd->setChecked(false);
    MovementPrintClick();
}

void TFormGestSpesa::ModificaReportClick()
{
    // only for users with custom prints, and only the two movement layouts
    const QString file = MovementTemplate();
    if (!ModificaReport->isVisible() || file.isEmpty())
        return;
    movements::EditPersonalLayout(FormCaption, print::PrintOptions(), file, PrintLanguage());
    RefreshPersonalPrint();
}

void TFormGestSpesa::RefreshPersonalPrint()
{
    const QString file = MovementTemplate();
    const print::LanguageMenu menu = print::LanguageMenu::forLanguage(PrintLanguage());
    movements::SetPersonalPrintItems(StampaStd, StampaPers,
                                     !file.isEmpty() && print::EsisteReportPers(print::PrintOptions(), file, &menu, false));
}

} // namespace corvan::expenditure
