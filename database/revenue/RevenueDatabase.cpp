#include "database/revenue/RevenueDatabase.h"

#include "database/expenditure/ChapterPosition.h"

#include <mutex>

namespace corvan::db {

void RegisterRevenueDatabase()
{
    static std::once_flag once;
    std::call_once(once, [] {
        RegisterChapterPositionFunction(QStringLiteral("pkGestEntrateAcc"), QStringLiteral("fnCFAccertamentiCap"), QStringLiteral("E"));
    });
}

} // namespace corvan::db
