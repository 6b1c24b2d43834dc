/*
 * Ties six command names to the ShowForm functions of the statement forms, so that the dispatcher
 * can open them by name with the caption, user and rights of the call.
 */
#include "core/menu/CommandDispatcher.h"
#include "economic/statements/StatementFormation.h"
#include "economic/statements/StatementForms.h"

namespace corvan::economic {

void RegisterEconomicStatementForms()
{
    CommandDispatcher& d = CommandDispatcher::instance();
    // The handler keeps its own copy of the function pointer, so it stays valid after this
    // function returns; the reference to the dispatcher serves only during registration.
    const auto rights = [&d](const char* procedure, void (*show)(const QString&, const QString&, const QString&)) {
        d.RegisterShowForm(QString::fromUtf8(procedure), [show](const ShowFormArgs& a) {
            show(a.caption, a.user, a.rights);
            return QVariant();
        });
    };
    rights("TFormFormazioneContoEc.ShowForm", &TFormFormazioneContoEc::ShowForm);
    rights("TFormFormazioneContoPat.ShowForm", &TFormFormazioneContoPat::ShowForm);
    rights("TFormFormProspConc.ShowForm", &TFormFormProspConc::ShowForm);
    rights("TFormContoEconomico.ShowForm", &TFormContoEconomico::ShowForm);
    rights("TFormContoPatrimonio.ShowForm", &TFormContoPatrimonio::ShowForm);
    rights("TFormProspConciliazione.ShowForm", &TFormProspConciliazione::ShowForm);
}

} // namespace corvan::economic
