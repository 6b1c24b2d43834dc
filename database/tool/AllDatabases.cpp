#include "database/tool/AllDatabases.h"

#include "database/core/CoreDatabase.h"
#include "database/core/ReminderSchema.h"
#include "database/login/LoginDatabase.h"
#include "database/creditors/CreditorsDatabase.h"
#include "database/menu/MenuDatabase.h"
#include "database/print/CatalogueDatabase.h"
#include "database/print/FirmeDatabase.h"

namespace corvan::db {

// In the order the schemas are built: a module's views may read the tables of those before it.
void RegisterAllDatabases()
{
    RegisterCoreDatabase();
    RegisterReminderDatabase();
    RegisterLoginDatabase();
    RegisterMenuDatabase();
    RegisterCreditorsDatabase();
    RegisterPrintDatabase();
    RegisterCatalogueDatabase();
}

} // namespace corvan::db
