#pragma once
// The year-end economic statements: the conto economico (of the body or of one own cost centre) and
// the conto del patrimonio formed from the year's journal, the reconciliation of the financial and the
// economic results, their print rows in the statements' fixed layouts, the corrections under lock and
// the body lines of their XML certificates (pkStampeXML).

namespace corvan::db {

// Declares the module "economic_statements" (and the modules it reads). Idempotent.
void RegisterEconomicStatementsDatabase();

} // namespace corvan::db
