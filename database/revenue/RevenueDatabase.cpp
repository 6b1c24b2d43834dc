#include "database/revenue/RevenueDatabase.h"

#include "database/expenditure/ChapterChange.h"
#include "database/expenditure/ChapterPosition.h"

#include <mutex>

namespace corvan::db {

void RegisterRevenueDetailFunctions();
void DeclareRevenueDemo();

void RegisterRevenueDatabase()
{
    static std::once_flag once;
    std::call_once(once, [] {
        DeclareRevenueDemo();
        RegisterChapterPositionFunction(QStringLiteral("pkGestEntrateAcc"), QStringLiteral("fnCFAccertamentiCap"), QStringLiteral("E"),
            ChapterTotal::Assessments);
        RegisterChapterPositionFunction(QStringLiteral("pkGestEntrateRev"), QStringLiteral("fnCFReversaliCap"), QStringLiteral("E"),
            ChapterTotal::CollectionOrders, false);
        RegisterHarmonisedPositionFunction(QStringLiteral("pkGestEntrateAcc"), QStringLiteral("fnCFAccertamentiCap118"), QStringLiteral("E"));
        RegisterChapterChangeFunction(QStringLiteral("pkGestEntrateAcc"), QStringLiteral("fnCFAccertamentiCapUpd"), QStringLiteral("E"));
        RegisterRevenueDetailFunctions();
    });
}

} // namespace corvan::db
