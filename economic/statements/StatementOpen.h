#pragma once
// What the open procedures of the statements' forms share: the guard on the budget approval year
// and the data module they create for the form and free after it.

#include <QDialog>
#include <QString>
#include <functional>

namespace corvan::economic {

class TDMEconomica;

// True when the option ANNOAPPBIL holds a whole number. Otherwise false: said ("Data di approvazione
// del bilancio non avvalorata") when the option is empty or not a number, silently when it is missing.
bool BudgetApprovalGuard(const QString& caption);
// Creates the data module, runs `show` with it when the guard passes and frees it afterwards.
void RunWithEconomicData(const QString& caption, const std::function<void(TDMEconomica*)>& show);
// The open procedure of a statement's form: the form on the data module, shown modally, or run by a
// test's driver in place of the user.
template <class Form>
void RunStatementForm(typename Form::Kind kind, const QString& caption, const QString& user, const QString& rights,
                      const std::function<void(Form&)>& driver)
{
    RunWithEconomicData(caption, [&](TDMEconomica* dm) {
        Form form(kind, dm, caption, user, rights);
        form.FormShow();
        if (driver) {
            form.show();
            driver(form);
            form.done(QDialog::Rejected);
        } else {
            form.exec();
        }
    });
}
// The option's text, trimmed; empty when it is missing.
QString StatementOption(const char* name);

} // namespace corvan::economic
