#include "database/tool/AllDatabases.h"

#include "database/core/CoreDatabase.h"

namespace corvan::db {

void RegisterAllDatabases()
{
    RegisterCoreDatabase();
}

} // namespace corvan::db
