/*
 * Ties menu command codes to the budget structure forms. One registration function hands the
 * shared command dispatcher a handler for each code; nothing is opened at that point. When a
 * handler is run, it unpacks the caption, user and, for most forms, the rights from the arguments
 * and passes them to the form's static ShowForm. Two codes also turn the first command constant
 * into a flag.
 */
#include "budget/structure/BudgetStructureForms.h"

#include "budget/structure/FrmAnagrCap.h"
#include "budget/structure/FrmCCostoRicavo.h"
#include "budget/structure/FrmCapitoliPEG.h"
#include "budget/structure/FrmCResponsabilita.h"
#include "budget/structure/FrmProgProget.h"
#include "budget/structure/FrmAperturaEser.h"
#include "budget/structure/FrmClassificazioni.h"
#include "budget/structure/FrmGruppiCdC.h"
#include "budget/structure/FrmInitCodiciGest.h"
#include "budget/structure/FrmInitPEG.h"
#include "budget/structure/FrmServPeg.h"
#include "budget/structure/FrmStampaPEGResp.h"
#include "budget/structure/FrmResponsabili.h"
#include "budget/structure/FrmVincDest.h"
#include "budget/structure/FrmVoci118.h"
#include "budget/structure/FrmVociBE.h"
#include "budget/structure/FrmVociBS.h"
#include "core/menu/CommandDispatcher.h"

namespace corvan {

void RegisterBudgetStructureForms()
{
    auto& d = CommandDispatcher::instance();
    // Fits only a ShowForm taking exactly three strings; a form with other parameters needs its
    // own handler, as the last two have. The inner lambda copies the pointer `show` because the
    // handler outlives this call, so a reference would dangle.
    auto reg = [&](const char* code, void (*show)(const QString&, const QString&, const QString&)) {
        d.RegisterCommand(QString::fromLatin1(code), [show](const ShowFormArgs& a) {
            show(a.caption, a.user, a.rights);
            // An invalid QVariant: the handler has no result to give back.
            return QVariant();
        });
    };
    reg("VOCIBE", &budget::TFormVociBE::ShowForm);
    reg("VOCIBS", &budget::TFormVociBS::ShowForm);
    reg("VOCIBE118", &budget::TFormVociBE118::ShowForm);
    reg("VOCIBS118", &budget::TFormVociBS118::ShowForm);
    reg("DESVINC", &budget::TFormVincDest::ShowForm);
    reg("CENTRIRESP", &budget::TFormCResponsabilita::ShowForm);
    reg("RESP", &budget::TFormResponsabili::ShowForm);
    reg("COSTORIC", &budget::TFormCCostoRicavo::ShowForm);
    reg("TIPICDC", &budget::TFormTipiCdC::ShowForm);
    reg("GRUPPICDC", &budget::TFormGruppiCdC::ShowForm);
    reg("ANAGCAP", &budget::TFormAnagrCap::ShowForm);
    reg("PROGPROGET", &budget::TFormProgProget::ShowForm);
    reg("CLASSFIN", &budget::TFormClassificazioni::ShowForm);
    reg("INIASSANNOPREC", &budget::TFormInitPEG::ShowForm);
    reg("APERTESER", &budget::TFormAperturaEser::ShowForm);
    reg("GENCAPRES", &budget::TFormServPeg::ShowForm);
    reg("INICODGEST", &budget::TFormInitCodiciGest::ShowForm);
    // the menu passes 1: the plan print holds a TDMTabBase of its own
    d.RegisterCommand(QStringLiteral("PEGCDR"), [](const ShowFormArgs& a) {
        // No constants counts as 1 here: an empty list or "1" gives true, "0" or non-numeric text
        // gives false. The isEmpty test must come first, since first() needs a non-empty list.
        budget::TFormStampaPEGResp::ShowForm(a.caption, a.user, a.constants.isEmpty() || a.constants.first().toInt() == 1);
        return QVariant();
    });
    // the menu passes 1 as the opened-from-menu flag; other openers keep the session's views
    d.RegisterCommand(QStringLiteral("CAPITOLIPEG"), [](const ShowFormArgs& a) {
        // The opposite default from PEGCDR: an empty list gives false, and only a first constant
        // equal to 1 gives true.
        budget::TFormCapitoliPEG::ShowForm(a.caption, a.user, a.rights, !a.constants.isEmpty() && a.constants.first().toInt() == 1);
        return QVariant();
    });
}

} // namespace corvan
