/*
 * Records the approval of a year's final account, and registers the openers of the final-account
 * forms. The dialog adds a year field to the shared council-approval form, proposes the year after
 * the last approved one each time it is shown, and passes year, date and number to a stored
 * function once the user confirms. The status panel is both the source of the proposal and the
 * place where the outcome appears, so it is reloaded before the one and after the other.
 * Registration ties a name to a small function that opens the form with the arguments from the
 * menu.
 */
#include "final_accounts/FrmApprConsuntivo.h"
#include "final_accounts/FrmAvDisav.h"
#include "final_accounts/FrmDatiAggQDiff.h"
#include "final_accounts/FrmStampaContoTesoriere.h"
#include "final_accounts/FrmStampaParamDeficit.h"
#include "final_accounts/FrmStampaCons118.h"
#include "final_accounts/FrmPredCons118.h"
#include "final_accounts/FrmStampaQuadriRias.h"
#include "final_accounts/FrmStampaQuadriRiasGest.h"
#include "final_accounts/FrmMonitoraggio.h"
#include "final_accounts/FrmRiepGen.h"
#include "final_accounts/FrmStampaResidui.h"
#include "final_accounts/FrmContoBilancio.h"
#include "final_accounts/FrmStampaElRisorseXml.h"
#include "final_accounts/FrmTracciatiCert.h"

#include "budget/preparation/FrQuadroConsuntivo.h"
#include "budget/structure/DMTabBase.h"
#include "base/MsgDlg.h"
#include "core/controls/CVDBDateTime.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVStatusBar.h"
#include "core/controls/Captions.h"
#include "core/data/StoredCall.h"
#include "core/forms/FrameGestAttesa.h"
#include "core/menu/CommandDispatcher.h"
#include "final_accounts/FrmGestBilCons.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace corvan::final_accounts {

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }

} // namespace

// The title is only marked for translation here, under the base class's context, because the base
// class receives the untranslated text.
TFormApprConsuntivo::TFormApprConsuntivo(QWidget* parent)
    : TFormCouncilApproval(QT_TRANSLATE_NOOP("corvan::budget::TFormCouncilApproval", " Approvazione del Conto del Bilancio "), parent)
{
    setObjectName(L("FormApprConsuntivo"));
    // The new label and field need the same parent as the base form's own fields, since they join
    // the same grid.
    QWidget* box = EdtNumDel->parentWidget();
    ApprovalGrid()->addWidget(TrCaption(new QLabel(box), QT_TR_NOOP("Esercizio da Approvare"), tr), 2, 0);
    EdtEser = new controls::TCVEdit(box);
    EdtEser->setObjectName(L("EdtEser"));
    EdtEser->SetEditMask(L("9999;1;_"));
    EdtEser->setMaxLength(4);
    // Marks the field as required; btnEseguiClick still tests for an empty year itself.
    EdtEser->SetMandatory(true);
    ApprovalGrid()->addWidget(EdtEser, 2, 1);
    // Comes after the last control is created, so that the new label and field are covered as
    // well.
    forms::ApplySessionLanguage(this);
    // While the base constructor ran, a virtual call could not reach this class's override, so the
    // texts are set once more here.
    retranslateUi();
}

TFormApprConsuntivo::~TFormApprConsuntivo() = default;

// Opens the dialog modally: exec() returns when it is closed, and the form on the stack is then
// destroyed. The caller does not learn whether an approval took place.
void TFormApprConsuntivo::ShowForm(const QString& caption, const QString& user, const QString& rights)
{
    TFormApprConsuntivo form;
    form.Setup(caption, user, rights, false);
    form.exec();
}

void TFormApprConsuntivo::retranslateUi()
{
    TFormCouncilApproval::retranslateUi();
    // A caption given by the caller takes precedence; the default title is used only when there is
    // none, also after a change of language.
    if (m_caption.isEmpty())
        setWindowTitle(tr("Approvazione Consuntivo"));
}

void TFormApprConsuntivo::showEvent(QShowEvent* event)
{
    TFormCouncilApproval::showEvent(event);
    // Must run before the label is read below, as it brings the displayed state up to date.
    FrQuadroConsuntivo->MostraStatoConsuntivo();
    bool ok = false;
    const int approved = FrQuadroConsuntivo->LblEserApp->text().trimmed().toInt(&ok);
    // With 2022 as the last approved year the field proposes 2023. If the label holds no number,
    // for instance before any approval, the field is left empty and the user must type the year.
    // Showing the form again overwrites what was typed.
    EdtEser->SetText(ok ? QString::number(approved + 1) : QString());
    forms::HideWaitFrame();
}

// Returns true only when the stored function reports success; answering No or leaving a field
// empty returns false before the server is called.
bool TFormApprConsuntivo::btnEseguiClick()
{
    const QString question = tr("L'esercizio indicato verrà memorizzato come approvato. ") + L("\n\r") + tr("Si desidera continuare ?");
    if (ShowMsgDlg(windowTitle(), question, IconWarning, BtnSi | BtnNo) != ResultYes)
        return false;
    // The fields are read after the confirmation. Only emptiness is tested here; whether the
    // values make sense is left to the server.
    const QString number = EdtNumDel->GetText().trimmed(), date = EdtDataAppBil->GetText(), year = EdtEser->GetText().trimmed();
    if (number.isEmpty() || date.isEmpty() || year.isEmpty()) {
        ShowMsgDlg(windowTitle(), tr("Attenzione.Dati obbligatori non inseriti o errati"), IconWarning, BtnOk);
        return false;
    }
    // Lets the closed message box disappear from the screen before the server call blocks the
    // event loop.
    QApplication::processEvents();
    forms::ShowWaitFrame(fcStatusBar, forms::WaitWorking);
    // Draws at once; an ordinary update would wait for the event loop, which does not run during
    // the call below.
    repaint();
    // number and date go twice, as the server checks them against each other
    QStringList args{year, date, number, date, number, GetSessionCode()};
    // The arguments go by position, so their order in the list must follow that of the stored
    // function, with the session code last.
    const bool approved = CallStoredFunction(budget::BudgetProc(), L("PKContPEG"), L("fnApprovCons"), args);
    // Options and status panel are reloaded whatever the result, so after a refusal the form also
    // shows what the server really holds.
    RefreshOptions();
    FrQuadroConsuntivo->MostraStatoConsuntivo();
    forms::HideWaitFrame();
    return approved;
}

// The names are lookup keys and must match those the menu uses, letter for letter; renaming a
// class does not change them. These openers give no result, hence the empty QVariant. Forms that
// take the user's rights get them as the third argument, while the others receive just caption and
// user.
void RegisterFinalAccountForms()
{
    CommandDispatcher::instance().RegisterShowForm(L("TFormAvDisav.ShowForm"), [](const ShowFormArgs& a) {
        TFormAvDisav::ShowForm(a.caption, a.user, a.rights);
        return QVariant();
    });
    CommandDispatcher::instance().RegisterShowForm(L("TFormStampaCons118.ShowForm"), [](const ShowFormArgs& a) {
        TFormStampaCons118::ShowForm(a.caption, a.user);
        return QVariant();
    });
    CommandDispatcher::instance().RegisterShowForm(L("TFormPredCons118.ShowForm"), [](const ShowFormArgs& a) {
        TFormPredCons118::ShowForm(a.caption, a.user, a.rights);
        return QVariant();
    });
    CommandDispatcher::instance().RegisterShowForm(L("TFormStampaQuadriRias.ShowForm"), [](const ShowFormArgs& a) {
        TFormStampaQuadriRias::ShowForm(a.caption, a.user);
        return QVariant();
    });
    // the menu's STPQUADRIASGEST and CODVEND
    CommandDispatcher::instance().RegisterShowForm(L("TFormStampaQuadriRiasGest.ShowForm"), [](const ShowFormArgs& a) {
        TFormStampaQuadriRiasGest::ShowForm(a.caption, a.user);
        return QVariant();
    });
    CommandDispatcher::instance().RegisterShowForm(L("TFormStampaParamDeficit.ShowForm"), [](const ShowFormArgs& a) {
        TFormStampaParamDeficit::ShowForm(a.caption, a.user);
        return QVariant();
    });
    CommandDispatcher::instance().RegisterShowForm(L("TFormStampaContoTesoriere.ShowForm"), [](const ShowFormArgs& a) {
        TFormStampaContoTesoriere::ShowForm(a.caption, a.user);
        return QVariant();
    });
    CommandDispatcher::instance().RegisterShowForm(L("TFormDatiAggQDiff.ShowForm"), [](const ShowFormArgs& a) {
        TFormDatiAggQDiff::ShowForm(a.caption, a.user, a.rights);
        return QVariant();
    });
    CommandDispatcher::instance().RegisterShowForm(L("TFormGestBilCons.ShowForm"), [](const ShowFormArgs& a) {
        TFormGestBilCons::ShowForm(a.caption, a.user, a.rights);
        return QVariant();
    });
    CommandDispatcher::instance().RegisterShowForm(L("TFormApprConsuntivo.ShowForm"), [](const ShowFormArgs& a) {
        TFormApprConsuntivo::ShowForm(a.caption, a.user, a.rights);
        return QVariant();
    });
    CommandDispatcher::instance().RegisterShowForm(L("TFormStampaRiepGenSpese.ShowForm"), [](const ShowFormArgs& a) {
        TFormStampaRiepGenSpese::ShowForm(a.caption, a.user);
        return QVariant();
    });
    CommandDispatcher::instance().RegisterShowForm(L("TFormStampaMonitoraggio.ShowForm"), [](const ShowFormArgs& a) {
        TFormStampaMonitoraggio::ShowForm(a.caption, a.user);
        return QVariant();
    });
    CommandDispatcher::instance().RegisterShowForm(L("TFormStampaResidui.ShowForm"), [](const ShowFormArgs& a) {
        TFormStampaResidui::ShowForm(a.caption, a.user);
        return QVariant();
    });
    // This key does not follow the "class.ShowForm" pattern of the others, so it cannot be derived
    // from the class name.
    CommandDispatcher::instance().RegisterShowForm(L("ShowFormStampaEntr_Spese"), [](const ShowFormArgs& a) {
        TFormStampaEntr_Spese::ShowForm(a.caption, a.user);
        return QVariant();
    });
    CommandDispatcher::instance().RegisterShowForm(L("TFormStampaElRisorseXml.ShowForm"), [](const ShowFormArgs& a) {
        TFormStampaElRisorseXml::ShowForm(a.caption, a.user, a.rights);
        return QVariant();
    });
    // TRACCERTPREV with "B", TRACCERTBIL with "C"
    CommandDispatcher::instance().RegisterShowForm(L("TFormTracciatiCert.ShowForm"), [](const ShowFormArgs& a) {
        // The first constant of the menu entry selects the variant. value(0) gives an empty
        // QVariant when there is no constant, so the form then receives an empty text and no index
        // error occurs.
        TFormTracciatiCert::ShowForm(a.caption, a.user, a.rights, a.constants.value(0).toString());
        return QVariant();
    });
}

} // namespace corvan::final_accounts
