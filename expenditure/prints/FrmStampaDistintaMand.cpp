/*
 * Opens the payment order list on an expenditure data module, either its own or the existing one,
 * and registers the procedures that open the expenditure prints under the names the menu calls.
 * The prints that need constants from the menu get a lambda that unpacks them; those that take
 * only caption and user go through one shared table. Registration has to run before the dispatcher
 * can resolve these names.
 */
#include "expenditure/prints/FrmStampaDistintaMand.h"

#include "core/menu/CommandDispatcher.h"
#include "expenditure/data/DMGestSpese.h"
#include "expenditure/prints/FrmStampaAvvisoPag.h"
#include "expenditure/prints/FrmStampaDispImpegni.h"
#include "expenditure/prints/FrmStampaComunicazImp.h"
#include "expenditure/prints/FrmStampaElencoLiq.h"
#include "expenditure/prints/FrmStampaElencoMandImp.h"
#include "expenditure/prints/FrmStampaElencoOrdini.h"
#include "expenditure/prints/FrmStampaMastroImp.h"
#include "expenditure/prints/FrmStampaSpeseCalc.h"
#include "expenditure/prints/FrmStampaGiornaleSpese.h"
#include "expenditure/prints/FrmStampaMandCodMec.h"
#include "movements/DMGestGenerale.h"

namespace corvan::expenditure {

TFormStampaDistintaMand::TFormStampaDistintaMand(TDMGestSpese* data, QWidget* parent)
    : movements::TFormStampaDistinta(movements::PaymentListSide(), {data->CFMandDist, data->DSMandDist, data->CFTestata, data->CFDettaglio, data->DSTestata},
                                     parent)
{
}

void TFormStampaDistintaMand::ShowForm(const QString& caption, const QString& user, bool createData)
{
    // Declared before the form, so an owned module outlives the form that works on it; it stays
    // empty when the existing module is used.
    std::unique_ptr<TDMGestSpese> own;
    TDMGestSpese* data = TDMGestSpese::instance();
    // With no module alive the form gets its own even when createData is false, so data is not
    // null below.
    if (createData || !data) {
        movements::TDMGestGenerale* g = movements::TDMGestGenerale::instance();
        own = std::make_unique<TDMGestSpese>(g ? g->Session() : nullptr);
        data = own.get();
    }
    TFormStampaDistintaMand form(data);
    Run(form, caption, user);
}

void RegisterExpenditurePrintForms()
{
    auto& d = CommandDispatcher::instance();
    // the menu passes 1: the list holds an expenditure data module of its own
    d.RegisterShowForm(QStringLiteral("TFormStampaDistintaMand.ShowForm"), [](const ShowFormArgs& a) {
        // An empty list counts as 1. A first constant of 0 gives false, and the list then works on
        // the existing module if there is one.
        TFormStampaDistintaMand::ShowForm(a.caption, a.user, a.constants.isEmpty() || a.constants.first().toInt() == 1);
        return QVariant();
    });
    // the menu passes the kind ("I" commitments, "M" payment orders) and 1: a data module of its own
    d.RegisterShowForm(QStringLiteral("TFormStampaElencoMandImp.ShowForm"), [](const ShowFormArgs& a) {
        // An empty list gives an empty kind, which the form takes as commitments. With "M" alone
        // the size test already gives true; with "M" and 0 the existing module is used.
        TFormStampaElencoMandImp::ShowForm(a.caption, a.user, a.constants.value(0).toString(), a.constants.size() < 2 || a.constants.at(1).toInt() == 1);
        return QVariant();
    });
    // the menu passes the kind: "M" payment notices, "I" collection notices
    d.RegisterShowForm(QStringLiteral("TFormStampaAvvisoPag.ShowForm"), [](const ShowFormArgs& a) {
        TFormStampaAvvisoPag::ShowForm(a.caption, a.user, a.constants.value(0).toString());
        return QVariant();
    });
    print::RegisterPrintForms({{"TFormStampaGiornaleSpese.ShowForm", &TFormStampaGiornaleSpese::ShowForm},
                               {"TFormStampaMandCodMec.ShowForm", &TFormStampaMandCodMec::ShowForm},
                               {"TFormStampaDispImpegni.ShowForm", &TFormStampaDispImpegni::ShowForm},
                               {"TFormStampaElencoLiq.ShowForm", &TFormStampaElencoLiq::ShowForm},
                               {"TFormStampaMastroImp.ShowForm", &TFormStampaMastroImp::ShowForm},
                               {"TFormStampaElencoOrdini.ShowForm", &TFormStampaElencoOrdini::ShowForm},
                               {"TFormStampaComunicazImp.ShowForm", &TFormStampaComunicazImp::ShowForm},
                               {"TFormStampaSpeseCalc.ShowForm", &TFormStampaSpeseCalc::ShowForm},
                               {"TFormStampaEntrateCalc.ShowForm", &TFormStampaEntrateCalc::ShowForm}});
}

} // namespace corvan::expenditure
