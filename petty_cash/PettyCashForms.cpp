#include "petty_cash/PettyCashForms.h"

#include "core/menu/CommandDispatcher.h"
#include "movements/DMGestGenerale.h"
#include "petty_cash/FrmCausaliEconomato.h"

#include <QDialog>

namespace corvan::petty_cash {

namespace {
FormDriver g_driver;
}

void RegisterPettyCashForms()
{
    CommandDispatcher::instance().RegisterShowForm(QStringLiteral("TFormCausaliEconomato.ShowForm"), [](const ShowFormArgs& a) {
        TFormCausaliEconomato::ShowForm(a.caption, a.user, a.rights);
        return QVariant();
    });
}

TCVOraSession* PettyCashSession()
{
    movements::TDMGestGenerale* g = movements::TDMGestGenerale::instance();
    return g ? g->Session() : nullptr;
}

TCVStoredProc* PettyCashProc()
{
    movements::TDMGestGenerale* g = movements::TDMGestGenerale::instance();
    return g ? g->Proc() : nullptr;
}

FormDriver SetFormDriver(FormDriver driver)
{
    FormDriver old = std::move(g_driver);
    g_driver = std::move(driver);
    return old;
}

int RunForm(QDialog& form)
{
    if (!g_driver)
        return form.exec();
    form.show();
    const int result = g_driver(form);
    if (form.isVisible())
        form.reject();
    return result;
}

} // namespace corvan::petty_cash
