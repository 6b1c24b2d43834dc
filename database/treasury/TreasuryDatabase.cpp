#include "database/treasury/TreasuryDatabase.h"

#include "database/engine/ColumnList.h"
#include "database/creditors/CreditorsDatabase.h"
#include "database/engine/Session.h"
#include "database/expenditure/ExpenditureDatabase.h"
#include "database/invoices/InvoicesDatabase.h"
#include "database/movements/MovementsDatabase.h"
#include "database/revenue/RevenueDatabase.h"
#include "database/treasury/BudgetFiles.h"
#include "database/treasury/CashSides.h"
#include "database/treasury/Freccia.h"
#include "database/treasury/OrderFlow.h"
#include "database/treasury/OrderFlowRegister.h"
#include "database/treasury/OrderPrint.h"
#include "database/treasury/OrderRecords.h"
#include "database/treasury/Payroll.h"
#include "database/treasury/ReturnFiles.h"
#include "database/treasury/Staging.h"
#include "database/treasury/TreasuryTables.h"

#include <mutex>

namespace corvan::db
{

void RegisterImportedLineStaging();

void RegisterTreasuryDatabase()
{
    static std::once_flag once;
    std::call_once(once, [] {
        RegisterEngineDatabase();
        // the payments and collections of their orders; the creditors declare the movements' tables
        // right after their own
        RegisterCreditorsDatabase();
        RegisterExpenditureDatabase();
        RegisterRevenueDatabase();
        // the treasury accounts and their look-ups
        RegisterMovementsDatabase();
        // the payment-slip flows' tables and the invoices they are tied to
        RegisterInvoicesDatabase();
        Module& m = DeclareModule(QStringLiteral("treasury"), 1);
        // The initial cash balance of a year (the fund at its 1 January), written by the financial
        // situation's dialog; the harmonised budget prints read it beside the previous year's.
        Columns(m.table(QStringLiteral("CFSALDICASSA")), QStringLiteral("*ESER:i IMPORTO:a"))
            .lockStamp(QStringLiteral("CODSES"));
        DeclareCashViews(m);
        DeclareStaging(m);
        RegisterImportedLineStaging();
        DeclareFreccia(m);
        RegisterBudgetFiles();
        DeclareReturnFiles(m);
        DeclareTreasuryTables(m);
        RegisterCashMovementFunctions();
        RegisterCashListPrint();
        RegisterFinancialSituation();
        RegisterOrderPrintDatabase();
        RegisterOrderRecordFunctions();
        RegisterOrderFlowDatabase();
        RegisterOrderFlowRegister();
        DeclarePayroll(m);
    });
}

} // namespace corvan::db
