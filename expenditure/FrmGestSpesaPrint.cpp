// The expenditure form's print of the movement shown: the server writes the print rows of the
// commitment or liquidation for the session (pkGestStampeSpese), the form's print table reads them
// and RptDettImp.rtm / RptDettLiq.rtm show them in the preview; and the personal variant of those
// layouts. The payment-orders page keeps its own print. The purchase order chosen on the orders
// page prints the same way from the server's view of it (pkStampeMagazzino) with RptOrdine.rtm, its
// body's data and its signatures.

#include "expenditure/FrmGestSpesa.h"

#include "base/MsgDlg.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/StoredCall.h"
#include "core/forms/FrameGestAttesa.h"
#include "expenditure/data/DMGestSpese.h"
#include "movements/MovementPrint.h"
#include "print/DMFirme.h"
#include "print/FrmStampaTabBase.h"
#include "print/PersonalLayout.h"
#include "print/PrintClass.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

namespace corvan::expenditure {

namespace {

QString L(const char* s) { return QString::fromLatin1(s); }

// The language columns both print tables share.
const QString kOrderTemplate = QStringLiteral("RptOrdine.rtm");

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
    print::EditPersonalLayout(FormCaption, print::PrintOptions(), file, PrintLanguage());
    RefreshPersonalPrint();
}

void TFormGestSpesa::RefreshPersonalPrint()
{
    const QString file = MovementTemplate();
    const print::LanguageMenu menu = print::LanguageMenu::forLanguage(PrintLanguage());
    movements::SetPersonalPrintItems(StampaStd, StampaPers,
                                     !file.isEmpty() && print::EsisteReportPers(print::PrintOptions(), file, &menu, false));
}

bool TFormGestSpesa::OrderPrintClick()
{
    const QString id = fieldText(m_data->CMOrdini, "IDORDINE");
    if (id.isEmpty()) {
        ShowMsgDlg(FormCaption, tr("Ordine non specificato"), IconWarning, BtnOk);
        return false;
    }
    movements::MovementPrint p;
    p.caption = FormCaption;
    p.statusBar = fcStatusBar;
    p.waitKind = forms::WaitPrinting;
    p.proc = proc();
    p.package = L("pkStampeMagazzino");
    p.function = L("fnVwPRNCMOrdini");
    p.args = {id, GetSessionCode(), L("?")};
    p.table = m_data->CFTestata;
    p.keyFields = L("NUMDETTORD");
    p.languageFields = {L("OGGETTO"), L("DESCITTA"), L("DESORDINE"), L("DESDETTORD")};
    p.amountFields = {L("IMPTOTORD"), L("IMPUNITA"), L("IMPDETTORD")};
    p.dateFields = {L("DTAORDINE")};
    p.templateFile = kOrderTemplate;
    p.language = PrintLanguage();
    p.custom = StampaOrdPers->isChecked();
    p.pipeline = L("DBReportOrdine");
    p.headingLabel = L("LblComuneOrdine");
    p.coatOfArms = L("StemmaComuneOrdine");
    p.adapt = [this](report::ReportDefinition& r) {
        // a missing option leaves its label as the layout has it
        const print::OptionSource& options = print::PrintOptions();
        const auto body = [&](const char* label, const QString& prefix, const char* option) {
            report::Component* c = r.component(L(label));
            const std::optional<QString> value = options.option(L(option));
            if (c && value)
                c->text = prefix + *value;
        };
        body("IndEnte", QString(), "INDENTE");
        body("CodFisc", tr("Cod.Fisc. "), "CODFISCENTE");
        body("PAEnte", tr("Partita I.V.A. "), "PARTIVAENTE");
        if (print::TDMFirme* signatures = print::TDMFirme::instance())
            signatures->ImpostaFirmeOrdine(m_data->DSTestata, r, r.band(report::BandKind::Summary));
    };
    return movements::PrintMovement(this, print::PrintOptions(), p) != nullptr;
}

void TFormGestSpesa::StampaOrdStdClick()
{
    StampaOrdStd->setChecked(true);
    StampaOrdPers->setChecked(false);
    OrderPrintClick();
}

void TFormGestSpesa::StampaOrdPersClick()
{
    StampaOrdPers->setChecked(true);
    StampaOrdStd->setChecked(false);
    OrderPrintClick();
}

void TFormGestSpesa::ModificaReportOrdClick()
{
    if (!ModificaReportOrd->isVisible())
        return;
    const bool personal = print::EditPersonalLayout(FormCaption, print::PrintOptions(), kOrderTemplate, PrintLanguage());
    movements::SetPersonalPrintItems(StampaOrdStd, StampaOrdPers, personal);
}

void TFormGestSpesa::ConnectOrderPrint()
{
    // the layout items are those of the print button's menu too
    auto* menu = new QMenu(BtnRptOrdinePers);
    menu->addAction(StampaOrdStd);
    menu->addAction(StampaOrdPers);
    menu->addAction(ModificaReportOrd);
    BtnRptOrdinePers->setMenu(menu);
    BtnRptOrdinePers->setPopupMode(QToolButton::InstantPopup);
    connect(BtnStampaOrdine, &QPushButton::clicked, this, [this] { OrderPrintClick(); });
    connect(StampaOrdStd, &QAction::triggered, this, [this] { StampaOrdStdClick(); });
    connect(StampaOrdPers, &QAction::triggered, this, [this] { StampaOrdPersClick(); });
    connect(ModificaReportOrd, &QAction::triggered, this, [this] { ModificaReportOrdClick(); });
}

} // namespace corvan::expenditure
