#include "database/tool/AllDatabases.h"

#include "database/core/CoreDatabase.h"
#include "database/creditors/CreditorsDatabase.h"
#include "database/menu/MenuDatabase.h"

namespace corvan::db {

// In the order the schemas are built: a module's views may read the tables of those before it.
void RegisterAllDatabases()
{
    RegisterCoreDatabase();
    RegisterMenuDatabase();
    RegisterCreditorsDatabase();
}

} // namespace corvan::db
