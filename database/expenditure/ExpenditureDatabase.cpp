#include "database/expenditure/ExpenditureDatabase.h"

#include "database/expenditure/ChapterPosition.h"

#include <mutex>

namespace corvan::db {

void RegisterExpenditureDetailFunctions();

void RegisterExpenditureDatabase()
{
    static std::once_flag once;
    std::call_once(once, [] {
        RegisterChapterPositionFunction(QStringLiteral("pkGestSpeseImp"), QStringLiteral("fnCFImpegniCap"), QStringLiteral("S"));
        RegisterExpenditureDetailFunctions();
    });
}

} // namespace corvan::db
