/*
 * Ties each loan command code to a function that opens its window, through the shared command
 * dispatcher. RegisterLoansForms has to run before any of these codes can be dispatched. Every
 * handler returns an empty QVariant, as the windows yield no result to the caller.
 */
#include "loans/LoansForms.h"

#include "core/menu/CommandDispatcher.h"
#include "loans/FrmAnagrMutuo.h"
#include "loans/FrmEntiMut.h"
#include "loans/FrmGenMandRatScad.h"
#include "loans/FrmImportMutui.h"
#include "loans/FrmStampaMutui.h"
#include "loans/FrmStampaMutuiQuote.h"

namespace corvan::loans {

void RegisterLoansForms()
{
    auto& d = CommandDispatcher::instance();
    // The register, the lenders and the warrant generation receive the user's rights along with
    // caption and user.
    d.RegisterCommand(QStringLiteral("ANGRMUTUO"), [](const ShowFormArgs& a) {
        TFormAnagrMutuo::ShowForm(a.caption, a.user, a.rights);
        return QVariant();
    });
    d.RegisterCommand(QStringLiteral("ANENTEMUT"), [](const ShowFormArgs& a) {
        TFormEntiMut::ShowForm(a.caption, a.user, a.rights);
        return QVariant();
    });
    d.RegisterCommand(QStringLiteral("GENMANDRATSCAD"), [](const ShowFormArgs& a) {
        TFormGenMandRatScad::ShowForm(a.caption, a.user, a.rights);
        return QVariant();
    });
    // The three prints take only caption and user; their ShowForm has no parameter for rights.
    d.RegisterCommand(QStringLiteral("STPMUTUI"), [](const ShowFormArgs& a) {
        TFormStampaMutui::ShowForm(a.caption, a.user);
        return QVariant();
    });
    d.RegisterCommand(QStringLiteral("STPMUTUICODMEC"), [](const ShowFormArgs& a) {
        TFormStampaMutuiUEB::ShowForm(a.caption, a.user);
        return QVariant();
    });
    d.RegisterCommand(QStringLiteral("STPMUTUICAP"), [](const ShowFormArgs& a) {
        TFormStampaMutuiCap::ShowForm(a.caption, a.user);
        return QVariant();
    });
    // the window keeps its own caption: the command passes nothing
    d.RegisterCommand(QStringLiteral("IMPORTMUTUI"), [](const ShowFormArgs&) {
        TFormImportMutui::ShowForm();
        return QVariant();
    });
}

} // namespace corvan::loans
