/*
 * Ties the names by which the application opens the budget cycle's forms to the forms' own
 * ShowForm procedures. The shared CommandDispatcher receives one small function per name, and no
 * form is created until the dispatcher calls that function with its ShowFormArgs. Short codes go
 * in through RegisterCommand, names of the shape class.ShowForm through RegisterShowForm. The
 * handlers pass on caption and user, the working forms at the top also the rights, and return an
 * empty QVariant.
 */
#include "budget/preparation/BudgetPreparationForms.h"

#include "budget/preparation/FrmApprBilancio.h"
#include "budget/preparation/FrmConfPeg.h"
#include "budget/preparation/FrmDuplicaPeg.h"
#include "budget/preparation/FrmGeneraBilancio.h"
#include "budget/preparation/FrmPredBilPrev.h"
#include "budget/preparation/FrmStampaBilaPlur118.h"
#include "budget/preparation/FrmStampaBilPrev.h"
#include "budget/preparation/FrmStampaBilaPrev118.h"
#include "budget/preparation/FrmStampaBilPlurien.h"
#include "budget/preparation/FrmStampaCodMeccan.h"
#include "budget/preparation/FrmStampaControlloPEG.h"
#include "budget/preparation/FrmStampaMastri.h"
#include "budget/preparation/FrmStampaPEG.h"
#include "budget/preparation/FrmStampaPEGCCosto.h"
#include "budget/preparation/FrmStampaPEGManuale.h"
#include "budget/preparation/FrmStampaPRO.h"
#include "budget/preparation/FrmStampaQuadEqBil.h"
#include "core/menu/CommandDispatcher.h"

namespace corvan {

// The handlers capture nothing and take what they need from ShowFormArgs, so they can be kept and
// called long after this function has returned. It has to run before the dispatcher is asked for
// one of these names.
void RegisterBudgetPreparationForms()
{
    // This handler and the four after it pass a.rights on as well; a form added to this group
    // needs a ShowForm that accepts the caller's rights.
    CommandDispatcher::instance().RegisterCommand(QStringLiteral("DUPLPEG"), [](const ShowFormArgs& a) {
        budget::TFormDuplicaPeg::ShowForm(a.caption, a.user, a.rights);
        // An invalid QVariant, since ShowForm gives nothing back that the dispatcher's caller
        // could use.
        return QVariant();
    });
    CommandDispatcher::instance().RegisterCommand(QStringLiteral("CONFPEG"), [](const ShowFormArgs& a) {
        budget::TFrmConfPeg::ShowForm(a.caption, a.user, a.rights);
        return QVariant();
    });
    CommandDispatcher::instance().RegisterCommand(QStringLiteral("GENBILPEG"), [](const ShowFormArgs& a) {
        budget::TFormGeneraBilancio::ShowForm(a.caption, a.user, a.rights);
        return QVariant();
    });
    CommandDispatcher::instance().RegisterCommand(QStringLiteral("APPRBILPREV"), [](const ShowFormArgs& a) {
        budget::TFormApprBilancio::ShowForm(a.caption, a.user, a.rights);
        return QVariant();
    });
    CommandDispatcher::instance().RegisterCommand(QStringLiteral("PREDBILPREV"), [](const ShowFormArgs& a) {
        budget::TFormPredBilPrev::ShowForm(a.caption, a.user, a.rights);
        return QVariant();
    });
    // From here on the forms are opened with caption and user only; the rights in ShowFormArgs are
    // not handed over.
    CommandDispatcher::instance().RegisterCommand(QStringLiteral("STAMPAPEG"), [](const ShowFormArgs& a) {
        budget::TFormStampaPEG::ShowForm(a.caption, a.user);
        return QVariant();
    });
    CommandDispatcher::instance().RegisterCommand(QStringLiteral("CONTRPEG"), [](const ShowFormArgs& a) {
        budget::TFormStampaControlloPEG::ShowForm(a.caption, a.user);
        return QVariant();
    });
    CommandDispatcher::instance().RegisterCommand(QStringLiteral("PEGCDC"), [](const ShowFormArgs& a) {
        budget::TFormStampaPEGCCosto::ShowForm(a.caption, a.user);
        return QVariant();
    });
    CommandDispatcher::instance().RegisterCommand(QStringLiteral("STAMPAPREDPEG"), [](const ShowFormArgs& a) {
        // the menu gives no owner window
        budget::TFormStampaPEGManuale::ShowForm(nullptr, a.caption, a.user);
        return QVariant();
    });
    CommandDispatcher::instance().RegisterCommand(QStringLiteral("MASTRIES"), [](const ShowFormArgs& a) {
        budget::TFormStampaMastri::ShowForm(a.caption, a.user);
        return QVariant();
    });
    CommandDispatcher::instance().RegisterCommand(QStringLiteral("PEGPRO"), [](const ShowFormArgs& a) {
        budget::TFormStampaPRO::ShowForm(a.caption, a.user);
        return QVariant();
    });
    // Opened by a short code like its neighbours, but its ShowForm takes an owner window first,
    // hence the nullptr.
    CommandDispatcher::instance().RegisterCommand(QStringLiteral("SALDICODMECC"), [](const ShowFormArgs& a) {
        budget::TFormStampaCodMeccan::ShowForm(nullptr, a.caption, a.user);
        return QVariant();
    });
    // the menu (BILPLURI) and the forecast preparation form open it by its procedure
    CommandDispatcher::instance().RegisterShowForm(QStringLiteral("TFormStampaBilPlurien.ShowForm"), [](const ShowFormArgs& a) {
        // The owner stays null also when the forecast preparation form asks for it, because the
        // handler passes on only caption and user.
        budget::TFormStampaBilPlurien::ShowForm(nullptr, a.caption, a.user);
        return QVariant();
    });
    // The key is plain text that the compiler does not tie to the class: after a rename of the
    // class, the string must still match what the callers ask for.
    CommandDispatcher::instance().RegisterShowForm(QStringLiteral("TFormStampaQuadEqBil.ShowForm"), [](const ShowFormArgs& a) {
        budget::TFormStampaQuadEqBil::ShowForm(a.caption, a.user);
        return QVariant();
    });
    CommandDispatcher::instance().RegisterShowForm(QStringLiteral("TFormStampaBilPrev.ShowForm"), [](const ShowFormArgs& a) {
        // the menu gives no owner window
        budget::TFormStampaBilPrev::ShowForm(nullptr, a.caption, a.user);
        return QVariant();
    });
    CommandDispatcher::instance().RegisterShowForm(QStringLiteral("TFormStampaBilaPrev118.ShowForm"), [](const ShowFormArgs& a) {
        // the menu gives no owner window
        budget::TFormStampaBilaPrev118::ShowForm(nullptr, a.caption, a.user);
        return QVariant();
    });
    CommandDispatcher::instance().RegisterShowForm(QStringLiteral("TFormStampaBilaPlur118.ShowForm"), [](const ShowFormArgs& a) {
        // the menu gives no owner window
        budget::TFormStampaBilaPlur118::ShowForm(nullptr, a.caption, a.user);
        return QVariant();
    });
}

} // namespace corvan
