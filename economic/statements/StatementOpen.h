#pragma once
// What the open procedures of the statements' forms share: the guard on the budget approval year
// and the data module they create for the form and free after it.

#include <QString>
#include <functional>

namespace corvan::economic {

class TDMEconomica;

// True when the option ANNOAPPBIL holds a whole number. Otherwise false: said ("Data di approvazione
// del bilancio non avvalorata") when the option is empty or not a number, silently when it is missing.
bool BudgetApprovalGuard(const QString& caption);
// Creates the data module, runs `show` with it when the guard passes and frees it afterwards.
void RunWithEconomicData(const QString& caption, const std::function<void(TDMEconomica*)>& show);
// The option's text, trimmed; empty when it is missing.
QString StatementOption(const char* name);

} // namespace corvan::economic
