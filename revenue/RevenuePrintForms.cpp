#include "revenue/RevenuePrintForms.h"

#include "core/menu/CommandDispatcher.h"
#include "revenue/FrmStampaDispAccertamenti.h"
#include "revenue/FrmStampaDestUso.h"
#include "revenue/FrmStampaDistintaRev.h"
#include "revenue/FrmStampaElMandRevCop.h"
#include "revenue/FrmStampeAccertamenti.h"
#include "revenue/FrmStampeReversali.h"

namespace corvan::revenue {

void RegisterRevenuePrintForms()
{
    auto& d = CommandDispatcher::instance();
    d.RegisterShowForm(QStringLiteral("TFormStampaDispAccertamenti.ShowForm"), [](const ShowFormArgs& a) {
        TFormStampaDispAccertamenti::ShowForm(a.caption, a.user);
        return QVariant();
    });
    // the menu passes 1: the list holds a revenue data module of its own
    d.RegisterShowForm(QStringLiteral("TFormStampaDistintaRev.ShowForm"), [](const ShowFormArgs& a) {
        TFormStampaDistintaRev::ShowForm(a.caption, a.user, a.constants.isEmpty() || a.constants.first().toInt() == 1);
        return QVariant();
    });
    // the lists of orders and assessments, the destinations of use and the covering orders
    const auto plain = [&d](const char* name, void (*show)(const QString&, const QString&)) {
        d.RegisterShowForm(QString::fromLatin1(name), [show](const ShowFormArgs& a) {
            show(a.caption, a.user);
            return QVariant();
        });
    };
    plain("TFormStampaElencoRev.ShowForm", &TFormStampaElencoRev::ShowForm);
    plain("TFormStampaRiscCodMec.ShowForm", &TFormStampaRiscCodMec::ShowForm);
    plain("TFormStampaGiornaleEntrate.ShowForm", &TFormStampaGiornaleEntrate::ShowForm);
    plain("TFormStampaElencoAcc.ShowForm", &TFormStampaElencoAcc::ShowForm);
    plain("TFormStampaMastroAcc.ShowForm", &TFormStampaMastroAcc::ShowForm);
    plain("TFormStampaDestUso.ShowForm", &TFormStampaDestUso::ShowForm);
    // the menu passes the kind: "R" collection orders, "M" payment orders
    d.RegisterShowForm(QStringLiteral("TFormStampaElMandRevCop.ShowForm"), [](const ShowFormArgs& a) {
        TFormStampaElMandRevCop::ShowForm(a.caption, a.user, a.constants.value(0).toString().trimmed().toUpper());
        return QVariant();
    });
}

} // namespace corvan::revenue
