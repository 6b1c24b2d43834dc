/*
 * Ties the names of the menu's procedures to the static ShowForm of each cash form. The forms
 * differ in what they take: two receive the caption, user and rights, the list receives a kind in
 * place of the rights, and the financial situation needs the user alone.
 */
#include "treasury/TreasuryCashForms.h"

#include "core/menu/CommandDispatcher.h"
#include "core/menu/CommandTable.h"
#include "treasury/FrmGestIncE.h"
#include "treasury/FrmGestPagS.h"
#include "treasury/FrmSitFinanz.h"
#include "treasury/FrmStampaElencoIncPag.h"

namespace corvan::treasury {

void RegisterTreasuryCashForms()
{
    auto& d = CommandDispatcher::instance();
    const auto withRights = [&d](const char* name, void (*show)(const QString&, const QString&, const QString&)) {
        // `show` is captured by value because the dispatcher keeps this function after the helper
        // has returned.
        d.RegisterShowForm(QString::fromLatin1(name), [show](const ShowFormArgs& a) {
            show(a.caption, a.user, a.rights);
            return QVariant();
        });
    };
    withRights("TFormGestPagS.ShowForm", &TFormGestPagS::ShowForm);
    withRights("TFormGestIncE.ShowForm", &TFormGestIncE::ShowForm);
    // the menu passes the kind: 0 collections (ELINCASSI), 1 payments (ELPAGAMENTI)
    d.RegisterShowForm(QStringLiteral("TFormStampaElencoIncPag.ShowForm"), [](const ShowFormArgs& a) {
        // A missing constant converts to 0, so the list then opens for collections.
        TFormStampaElencoIncPag::ShowForm(a.caption, a.user, a.constants.value(0).toInt());
        return QVariant();
    });
    // the main window's "Situazione Finanziaria"
    d.RegisterShowForm(SitFinanzProcedure, [](const ShowFormArgs& a) {
        TFormSitFinanz::ShowForm(a.user);
        return QVariant();
    });
}

} // namespace corvan::treasury
