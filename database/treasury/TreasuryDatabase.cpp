#include "database/treasury/TreasuryDatabase.h"

#include "database/engine/ColumnList.h"
#include "database/engine/Session.h"

#include <mutex>

namespace corvan::db
{

void RegisterTreasuryDatabase()
{
    static std::once_flag once;
    std::call_once(once, [] {
        RegisterEngineDatabase();
        Module& m = DeclareModule(QStringLiteral("treasury"), 1);
        // The cash balance of a year (the fund at 1 January of the next), written by the functions of
        // the financial situation; the harmonised budget prints read it beside the previous year's.
        Columns(m.table(QStringLiteral("CFSALDICASSA")), QStringLiteral("*ESER:i IMPORTO:a"))
            .lockStamp(QStringLiteral("CODSES"));
    });
}

} // namespace corvan::db
