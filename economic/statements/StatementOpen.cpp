/*
 * Gates the opening of a statement's form on the budget approval option and lends the form a data
 * module for just that run.
 */
#include "economic/statements/StatementOpen.h"

#include "base/MsgDlg.h"
#include "economic/DMEconomica.h"
#include "print/FrmStampaTabBase.h"

#include <QCoreApplication>
#include <memory>

namespace corvan::economic {

bool BudgetApprovalGuard(const QString& caption)
{
    const std::optional<QString> year = print::PrintOptions().option(QStringLiteral("ANNOAPPBIL"));
    if (!year)
        return false;
    bool whole = false;
    // Trimming comes first, so a blank option counts as not a number and is reported.
    year->trimmed().toLongLong(&whole);
    if (!whole) {
        ShowMsgDlg(caption, QCoreApplication::translate("corvan::economic::StatementOpen", "Data di approvazione del bilancio non avvalorata"),
                   IconWarning, BtnOk);
        return false;
    }
    return true;
}

void RunWithEconomicData(const QString& caption, const std::function<void(TDMEconomica*)>& show)
{
    // Owned here: freed on return, even when the guard refuses.
    auto dm = std::make_unique<TDMEconomica>();
    if (BudgetApprovalGuard(caption))
        show(dm.get());
}

QString StatementOption(const char* name)
{
    // A caller cannot tell a missing option from an empty one.
    return print::PrintOptions().option(QString::fromUtf8(name)).value_or(QString()).trimmed();
}

} // namespace corvan::economic
