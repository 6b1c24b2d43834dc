/*
 * Registers the program's database modules, one call each, in one fixed sequence. The sequence
 * carries meaning twice over: it is the order in which the schemas are built, so a view finds the
 * tables of earlier modules, and a later registration can replace functions of an earlier one. A
 * new module therefore goes after those whose tables its views read.
 */
#include "database/tool/AllDatabases.h"

#include "database/admin/AdminDatabase.h"
#include "database/archive/ArchiveDatabase.h"
#include "database/core/CoreDatabase.h"
#include "database/core/ReminderSchema.h"
#include "database/login/LoginDatabase.h"
#include "database/creditors/CreditorsDatabase.h"
#include "database/budget/structure/BudgetStructureDatabase.h"
#include "database/budget/preparation/BudgetPreparationDatabase.h"
#include "database/budget/variations/BudgetVariationsDatabase.h"
#include "database/loans/LoansDatabase.h"
#include "database/economic/EconomicDatabase.h"
#include "database/economic/journal/JournalDatabase.h"
#include "database/economic/cost_centres/CostCentresDatabase.h"
#include "database/economic/statements/StatementsDatabase.h"
#include "database/expenditure/ExpenditureDatabase.h"
#include "database/final_accounts/FinalAccountsDatabase.h"
#include "database/expenditure/prints/ExpenditurePrintsDatabase.h"
#include "database/expenditure/generation/BulkGenerationDatabase.h"
#include "database/revenue/RevenueDatabase.h"
#include "database/movements/MovementsDatabase.h"
#include "database/petty_cash/PettyCashDatabase.h"
#include "database/treasury/TreasuryDatabase.h"
#include "database/invoices/InvoicesDatabase.h"
#include "database/inventory/assets/InventoryAssetsDatabase.h"
#include "database/inventory/real_estate/RealEstateDatabase.h"
#include "database/final_accounts/pact/PactDatabase.h"
#include "database/menu/MenuDatabase.h"
#include "database/print/CatalogueDatabase.h"
#include "database/print/FirmeDatabase.h"

namespace corvan::db {

// In the order the schemas are built: a module's views may read the tables of those before it.
void RegisterAllDatabases()
{
    // The order of the calls counts, not that of the includes above, which differs from it. Core
    // comes first, so its own views cannot rely on the tables of another module.
    RegisterCoreDatabase();
    RegisterReminderDatabase();
    RegisterLoginDatabase();
    RegisterMenuDatabase();
    RegisterCreditorsDatabase();
    RegisterEconomicDatabase();
    RegisterBudgetStructureDatabase();
    RegisterBudgetPreparationDatabase();
    RegisterBudgetVariationsDatabase();
    RegisterLoansDatabase();
    RegisterMovementsDatabase();
    RegisterExpenditureDatabase();
    RegisterRevenueDatabase();
    RegisterExpenditurePrintsDatabase();
    RegisterPettyCashDatabase();
    RegisterTreasuryDatabase();
    RegisterInvoicesDatabase();
    RegisterBulkGenerationDatabase();
    // The journal, the cost centres and, further down, the statements are registered apart from
    // the economic module, well after it. Keep them in place when tidying up.
    RegisterEconomicJournalDatabase();
    RegisterCostCentresDatabase();
    RegisterFinalAccountsDatabase();
    RegisterPactDatabase();
    RegisterInventoryAssetsDatabase();
    RegisterRealEstateDatabase();
    RegisterEconomicStatementsDatabase();
    RegisterPrintDatabase();
    RegisterCatalogueDatabase();
    // last: its rights functions replace the narrower ones of the print module
    RegisterAdminDatabase();
    // Comes even after the admin module, so it must not register rights functions of the same
    // name, or its own would be the ones to remain.
    RegisterArchiveDatabase();
}

} // namespace corvan::db
