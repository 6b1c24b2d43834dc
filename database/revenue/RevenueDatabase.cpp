#include "database/revenue/RevenueDatabase.h"

#include "database/expenditure/ChapterPosition.h"

#include <mutex>

namespace corvan::db {

void RegisterRevenueDetailFunctions();

void RegisterRevenueDatabase()
{
    static std::once_flag once;
    std::call_once(once, [] {
        RegisterChapterPositionFunction(QStringLiteral("pkGestEntrateAcc"), QStringLiteral("fnCFAccertamentiCap"), QStringLiteral("E"));
        RegisterRevenueDetailFunctions();
    });
}

} // namespace corvan::db
