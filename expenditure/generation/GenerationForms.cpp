/*
 * Links menu commands to the generation wizards. RegisterGenerationForms() stores one handler for
 * each command name; when a command is dispatched, its handler unpacks the arguments, runs the
 * wizard's static ShowForm() and hands the int result back in a QVariant.
 */
#include "core/menu/CommandDispatcher.h"
#include "expenditure/generation/FrmGeneraManImpAut.h"
#include "expenditure/generation/FrmSpeseACalc.h"

namespace corvan::expenditure {

void RegisterGenerationForms()
{
    auto& d = CommandDispatcher::instance();
    d.RegisterShowForm(QStringLiteral("TFormGeneraManImpAut.ShowForm"), [](const ShowFormArgs& a) {
        return QVariant(TFormGeneraManImpAut::ShowForm(a.caption, a.user, a.rights));
    });
    d.RegisterShowForm(QStringLiteral("TFormGeneraRevAccAut.ShowForm"), [](const ShowFormArgs& a) {
        return QVariant(TFormGeneraRevAccAut::ShowForm(a.caption, a.user, a.rights));
    });
    // the menu passes the kind: 1 commitments from purchase invoices, 0 assessments from sale invoices
    d.RegisterShowForm(QStringLiteral("TFormSpeseACalc.ShowForm"), [](const ShowFormArgs& a) {
        // A missing or non-numeric first constant reads as 0, which opens the wizard for
        // assessments.
        return QVariant(TFormSpeseACalc::ShowForm(a.caption, a.user, a.rights, a.constants.value(0).toInt()));
    });
}

} // namespace corvan::expenditure
