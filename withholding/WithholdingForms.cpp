/*
 * Links command names to the withholding forms, so that a form can be opened through the
 * dispatcher by its name alone. Each name is registered with a small function that passes the
 * caller's arguments to the form's static ShowForm. Registration opens nothing; a form appears
 * only when its function is called.
 */
#include "withholding/WithholdingForms.h"

#include "core/menu/CommandDispatcher.h"
#include "withholding/Frm770RecH.h"
#include "withholding/FrmCodTributo.h"
#include "withholding/FrmFront770.h"
#include "withholding/FrmGeneraMandRevRit.h"
#include "withholding/FrmSostImpPrev.h"
#include "withholding/FrmStampaCertVersRit.h"
#include "withholding/FrmStampaElContrRit.h"
#include "withholding/FrmStampaLettVersRit.h"
#include "withholding/FrmStampaRitPerCred.h"
#include "withholding/FrmTipiRitenute.h"

namespace corvan::withholding {

// Must run before any of these names is dispatched. The names are plain strings that the compiler
// doesn't check against the classes, so renaming one here means changing whoever asks for it.
void RegisterWithholdingForms()
{
    CommandDispatcher& d = CommandDispatcher::instance();
    // The lambdas capture nothing and work only on the arguments of the call, so they can outlive
    // this function. An invalid QVariant stands for "no result".
    d.RegisterShowForm(QStringLiteral("TFormCodTributo.ShowForm"), [](const ShowFormArgs& a) {
        TFormCodTributo::ShowForm(a.caption, a.user, a.rights);
        return QVariant();
    });
    d.RegisterShowForm(QStringLiteral("TForm770RecH.ShowForm"), [](const ShowFormArgs& a) {
        TForm770RecH::ShowForm(a.caption, a.user, a.rights);
        return QVariant();
    });
    d.RegisterShowForm(QStringLiteral("TFormFront770.ShowForm"), [](const ShowFormArgs& a) {
        TFormFront770::ShowForm(a.caption, a.user, a.rights);
        return QVariant();
    });
    // The one form here whose ShowForm result is handed back to the caller, wrapped in a QVariant.
    d.RegisterShowForm(QStringLiteral("TFormGeneraMandRevRit.ShowForm"), [](const ShowFormArgs& a) {
        return QVariant(TFormGeneraMandRevRit::ShowForm(a.caption, a.user, a.rights));
    });
    // This print form takes no rights, so a.rights is dropped; the same holds for the next four
    // registrations.
    d.RegisterShowForm(QStringLiteral("TFormStampaCertVersRit.ShowForm"), [](const ShowFormArgs& a) {
        TFormStampaCertVersRit::ShowForm(a.caption, a.user);
        return QVariant();
    });
    d.RegisterShowForm(QStringLiteral("TFormStampaLettVersRit.ShowForm"), [](const ShowFormArgs& a) {
        TFormStampaLettVersRit::ShowForm(a.caption, a.user);
        return QVariant();
    });
    d.RegisterShowForm(QStringLiteral("TFormSostImpPrev.ShowForm"), [](const ShowFormArgs& a) {
        TFormSostImpPrev::ShowForm(a.caption, a.user);
        return QVariant();
    });
    d.RegisterShowForm(QStringLiteral("TFormStampaRitPerCred.ShowForm"), [](const ShowFormArgs& a) {
        TFormStampaRitPerCred::ShowForm(a.caption, a.user);
        return QVariant();
    });
    d.RegisterShowForm(QStringLiteral("TFormStampaElContrRit.ShowForm"), [](const ShowFormArgs& a) {
        TFormStampaElContrRit::ShowForm(a.caption, a.user);
        return QVariant();
    });
    d.RegisterShowForm(QStringLiteral("TFormTipiRitenute.ShowForm"), [](const ShowFormArgs& a) {
        TFormTipiRitenute::ShowForm(a.caption, a.user, a.rights);
        return QVariant();
    });
}

} // namespace corvan::withholding
